#pragma once
// Serves "ccstatemachine", "ccstatemachinesave" and "ccstatemachinekf":
// ambient video loops played on panels as a small machine of random
// transitions. Each node of the machine offers entries; an entry is a video
// to play on a panel (or, in the first two, a pause when the panel is
// "NULL"), the weight of taking it and the node to go to when it ends.
//
// What the game's lines may get wrong is held here: a node index at or past
// the node count (a "next_state", node 0 of an empty machine, a start asked
// for before activation) is a node without entries, said once per machine;
// list sizes go through the shell's bounded reader, so every node and entry
// index stays below 65536 and a stop tag (node x 65536 + entry) decodes. A
// video shared by several entries keeps its first stop subscription only, so
// a stop hides the panel of the entry that plays, whichever tag it carries.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/watch_ptr.h"

namespace vt {

struct TVBehaviourContext;
class TVVideoSurface;

inline constexpr std::string_view kStateMachineKey = "ccstatemachine";
inline constexpr std::string_view kStateMachineSaveKey = "ccstatemachinesave";
inline constexpr std::string_view kStateMachineKeyFrameKey = "ccstatemachinekf";

// One transition of a node.
struct TCCStateEntry {
    TCCStateEntry() = default;
    TCCStateEntry(const TCCStateEntry&) = delete;
    TCCStateEntry& operator=(const TCCStateEntry&) = delete;
    // Stops the video it played (when it ever resolved one).
    ~TCCStateEntry();

    // The panel when it is one now; nullptr otherwise.
    TVVideoSurface* Panel() const;
    TVBase* Video() const;

    std::unique_ptr<TVBaseRef> panel;
    std::unique_ptr<TVBaseRef> video;  // null for a pause
    std::unique_ptr<TVVariableRef> startKeyFrame;
    std::unique_ptr<TVVariableRef> stopKeyFrame;
    std::uint32_t nextState = 0;
    float probability = 0;
    std::uint32_t optimization = 0;
    bool pause = false;
    std::uint32_t pauseMilliseconds = 0;
    std::uint32_t nominalFps = 0;
};

struct TCCStateNode {
    std::vector<std::unique_ptr<TCCStateEntry>> entries;
};

class TCCStateMachine : public TVAIObject {
public:
    // Machine types; any other value runs as kChoose.
    static constexpr std::uint32_t kWaitForView = 1;
    static constexpr std::uint32_t kChoose = 2;
    static constexpr std::uint32_t kStay = 3;
    static constexpr std::uint32_t kWaitBetween = 4;
    static constexpr std::uint32_t kFpsDriven = 5;
    static constexpr std::uint32_t kUnread = 255;

    explicit TCCStateMachine(const TVBehaviourContext& context);
    ~TCCStateMachine() override;

    void Create(std::string_view name) override;
    // The machine's own members; the nodes are read by the variants.
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;
    // The two timers, on the frame clock.
    void Tick() override;
    // Off: the current entry's video stops and its panel hides (a pause
    // runs out, and nothing follows). On: the machine starts again at its
    // starting node.
    void SetFlag(bool enabled) override;

    // Plays what the current node leads to.
    virtual void PlayNextState() = 0;

    // While enabled: the node becomes current and its next entry plays.
    void GoToState(std::uint32_t node);

    std::uint32_t NodeCount() const { return static_cast<std::uint32_t>(m_nodes.size()); }
    std::uint32_t Type() const { return m_type; }
    std::uint32_t StartingNode() const { return m_startingNode; }
    std::uint32_t CurrentNodeIndex() const { return m_currentNode; }
    const TCCStateEntry* CurrentEntry() const { return m_currentEntry; }
    const TCCStateNode* Node(std::uint32_t index) const;
    bool Enabled() const { return m_enabled; }
    bool Pausing() const { return m_pause.running; }
    bool Waiting() const { return m_wait.running; }
    float WaitDuration() const { return m_wait.duration; }

    // The handlers, as the events call them.
    void OnVideoStop(TVBase* sender, std::uint32_t tag);
    void OnPauseEnd();
    void OnWaitEnd();
    void OnFirstView(TVBase* sender);
    void OnFpsValue(TVInterpolatorValueKind kind, const void* value);

protected:
    struct Timer {
        float duration = 0;
        float elapsed = 0;
        bool running = false;
    };

    // Reads the node and entry members; `keyFrames` reads the two key-frame
    // variables of each entry and makes no pauses.
    void BindNodes(bool keyFrames);
    // The current node's entries; null, said once, for an index at or past
    // the node count.
    TCCStateNode* CurrentNode();
    // Picks the current node's next entry; it becomes current, and its next
    // state the current node.
    TCCStateEntry& ChooseEntry(TCCStateNode& node);
    // What an empty node does: type 4 waits, type 5 stops its interpolator,
    // the others stand still.
    void StandAtEmptyNode();
    void StartPause(const TCCStateEntry& entry);
    void SetStartingNode(std::uint32_t node) { m_startingNode = node; }

    const TVBehaviourContext& m_context;

private:
    TCCStateNode* NodeAt(std::uint32_t index);
    TVInterpolatorObject* FpsInterpolator();
    void StopFpsInterpolator();
    void WarnNodeOutOfRange(std::uint32_t index);

    std::uint32_t m_type = kUnread;
    std::unique_ptr<TVInterpolatorRef> m_fpsInterpolator;
    std::uint32_t m_minTime = 0;
    std::uint32_t m_maxTime = 0;
    std::uint32_t m_startingNode = 0;
    std::vector<TCCStateNode> m_nodes;
    TCCStateEntry* m_currentEntry = nullptr;
    std::uint32_t m_currentNode = 0;
    bool m_enabled = true;
    bool m_warnedNode = false;
    Timer m_wait;
    Timer m_pause;
    // The first panel of a type-1 machine while it waits to be seen.
    TVWatchPtr m_firstViewPanel;
};

class ccstatemachine : public TCCStateMachine {
public:
    using TCCStateMachine::TCCStateMachine;
    void BindReferences() override;
    void PlayNextState() override;
};

// Starts at the node a game-state variable holds. It never writes the
// variable back: the machine's node is not saved.
class ccstatemachinesave final : public ccstatemachine {
public:
    using ccstatemachine::ccstatemachine;
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_currentState;
};

// Plays each video between the key frames two game-state variables hold.
class ccstatemachinekf final : public TCCStateMachine {
public:
    using TCCStateMachine::TCCStateMachine;
    void BindReferences() override;
    void PlayNextState() override;
};

}  // namespace vt
