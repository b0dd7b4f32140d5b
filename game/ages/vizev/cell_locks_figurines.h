#pragma once
// The splinter cell's four locks (0 quartz, 1 ruby, 2 roc, 3 nara) and its
// figurine container. "w3_sc_locks" shows the lock panels in the cell node,
// each playing the segment its state selects, and when the node is left
// publishes the states it read to the lock-state table; "w3_sc_subnodes", in
// each lock's sub-node, keeps the lock animations looping in their segments,
// its own lock by the table from the second loop on; "w3_sc_figurines" shows
// the figurine panels and the container's lights. None changes a variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class TVBase;

inline constexpr std::size_t kCellLocks = 4;

// The lock states the cell node published when it was last left, one byte a
// lock; not saved. The engine keeps one (TVEngineStore), so a fresh engine
// starts with every lock at 0.
struct TVCellLockTable {
    std::array<std::uint8_t, kCellLocks> states{};
};

// The lock states that select a segment; any other leaves the video still.
enum class TVCellLockState : std::uint8_t { First = 1, Second = 2, Resuming = 4 };

class w3_sc_locks final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_locks";
    static constexpr std::size_t kKeyFrames = 4;

    explicit w3_sc_locks(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;
    void Stop() override;

    void ShowLockPanels(bool visible) const;

private:
    void BindUnusedTables();

    RefList m_lockStateVariable;
    RefList m_lockCurrentFrameVariable;
    RefList m_lockPanel;
    RefList m_lockPanelState;
    RefList m_lockPanelStateKf;  // [lock][key frame]
    std::vector<float> m_unusedTables;
    std::array<std::uint8_t, kCellLocks> m_states{};
};

class w3_sc_subnodes final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_subnodes";
    static constexpr std::size_t kKeyFrames = 4;
    static constexpr float kFps = 15.0f;
    static constexpr std::int32_t kOwnLockGroup = 3;

    explicit w3_sc_subnodes(const TVBehaviourContext& context);
    ~w3_sc_subnodes() override;

    void BindMembers() override;
    void Start() override;

    std::uint8_t State(std::size_t lock) const { return m_states[lock]; }

private:
    // The material this sub-node shows in full; none above the last lock.
    bool HasOwnLock() const { return m_thisMaterial < kCellLocks; }
    bool IsOwn(std::size_t lock) const { return lock == m_thisMaterial; }
    void Subscribe(TVBaseRef& texture, std::uint32_t tag);
    void Unsubscribe(TVBaseRef& texture);
    // Goes to the segment's first frame (a resuming lock to `resume`) and
    // plays to its last.
    void PlaySegment(TVBase* video, const RefList& keyFrames, std::size_t first, std::uint8_t state,
                     std::uint32_t resume) const;
    void PlayLoop(TVBase* video, const RefList& keyFrames, std::size_t first, std::uint8_t state) const;
    void OnStopped(TVBase* sender, std::uint32_t lock);

    std::uint8_t m_thisMaterial = 0;
    std::unique_ptr<TVBaseRef> m_lockPanel;
    std::unique_ptr<TVBaseRef> m_lockPanelState;
    RefList m_lockPanelStateKf;
    RefList m_lockStateVariable;
    RefList m_lockCurrentFrameVariable;
    RefList m_sharedLockPanel;
    RefList m_sharedLockPanelState;
    RefList m_sharedLockPanelStateKf;  // [lock][key frame]
    std::array<std::uint8_t, kCellLocks> m_states{};
};

class w3_sc_figurines final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_sc_figurines";
    static constexpr std::size_t kLights = 3;

    explicit w3_sc_figurines(const TVBehaviourContext& context);

    void BindMembers() override;
    void Start() override;

    void ShowLights(bool visible) const;

    // Which container and statue lights show, by where the container stands
    // and which places hold a statue (the Nara intact).
    struct Lights {
        std::array<bool, kLights> container{};
        std::array<bool, kLights> statue{};
    };
    static Lights LightsFor(bool atNara, bool statueInPlace0, bool statueInPlace1);

private:
    bool Flag(TVBaseRef& variable) const;
    void RefreshLights() const;
    void HideLights() const;

    std::unique_ptr<TVBaseRef> m_isBacAtNaraVariable;
    RefList m_statueInContainerVariable;
    std::unique_ptr<TVBaseRef> m_naraRocIsBrokenVariable;
    RefList m_figurinesHautPanel;
    RefList m_figurinesHautPanelState;
    RefList m_figurinesBasPanel;
    RefList m_figurinesBasPanelState;
    RefList m_bacLight;
    RefList m_statueInBacLight;
    RefList m_flashPanel;
    RefList m_flashPanelState;
    std::unique_ptr<TVBaseRef> m_naraPanel;
    std::unique_ptr<TVBaseRef> m_naraPanelState;
    std::int32_t m_delayBeforeFlash = 0;
};

}  // namespace vt
