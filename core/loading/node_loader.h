#pragma once
// TVNodeLoader goes to a node of the game (world, zone, node number): it keeps
// the requested and the current node, mounts the node's archive, unloads what
// belonged to the previous node, loads, binds and activates the new node's
// objects through the loader registry, tells sound, music, camera, cursor and
// clock, and times the half-second cross-fade from the old node's last frame
// to the new node. The renderer keeps and draws the captured picture
// (TVNodeFadeSink); the loader keeps the fade's weight and timing.
//
// The shell stores a request with SetNodeFromText or SetNode and, in the tick
// in which it is pending, calls CaptureFrame after drawing, then LoadNode after
// presenting; every 3-D frame calls UpdateFade after the render layers.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/loading/node_location.h"
#include "core/services/interface_services.h"
#include "core/services/shell_services.h"
#include "core/services/sound_services.h"

namespace vt {

class TM4BFileSystem;
class TVCameraController;
class TVClassCatalog;
class TVClassRegistry;
class TVClock;
class TVCommandBlockRunner;
class TVInputManager;
class TVLoaderRegistry;
class TVNodeFadeSink;
class TVScene;

// What a node load asks of the renderer besides the fade picture. Every call
// does nothing until the renderer fills it in.
class TVNodeRenderServices {
public:
    virtual ~TVNodeRenderServices() = default;
    // The render-layer manager exists after this call.
    virtual void EnsureRenderLayers() {}
    // The shadow effect forgets the geometry of the node being left.
    virtual void ClearShadowGeometry() {}
    // Re-sorts render layer 8 once the new node's drawables are in.
    virtual void SortLayer8() {}
    // The click dispatcher is blocked and at once unblocked on the first fade
    // step, which drops a click that arrived during the load.
    virtual void BlockClicks() {}
    virtual void UnblockClicks() {}
};

// What the loader works with; nothing is owned and everything must outlive
// the loader. The optional parts may be null.
struct TVNodeLoaderDeps {
    TVScene* scene = nullptr;
    TM4BFileSystem* files = nullptr;
    TVClassRegistry* registry = nullptr;
    TVLoaderRegistry* loaders = nullptr;
    TVClock* clock = nullptr;
    TVSoundServices* sound = nullptr;           // null: sound off
    TVShellServices* shell = nullptr;           // null: no shell, full edition
    TVInterfaceServices* gameInterface = nullptr;  // null: no interface behaviours
    TVCameraController* camera = nullptr;
    TVInputManager* input = nullptr;
    TVNodeRenderServices* render = nullptr;
    // The picture of the fade (3-D mode only); null: nothing is captured or drawn.
    TVNodeFadeSink* fade = nullptr;
    // The scene's post-load pass: link and root nodes join their hierarchies
    // once every object of the node is loaded and bound.
    std::function<void()> postLoad;
    // A 3-D device runs: the fade is captured and drawn, and the cursor's
    // action is ended on every load.
    bool threeD = false;
};

// A world, zone or node text that is not a number.
class TVNodeTextError : public std::invalid_argument {
public:
    explicit TVNodeTextError(std::string_view text);
};

class TVNodeLoader {
public:
    // The name of the reset node, and the one under which shared objects load.
    static constexpr std::string_view kResetNodeName = "w0_z00_n000";
    static constexpr std::string_view kSharedLoadNodeName = "w9_z99_n999";
    // The fade's speed: it runs from 0 to 1 in half a second.
    static constexpr double kFadeRate = 2.0;
    static constexpr double kFirstFadeStep = 0.001;

    // Scene, files, registry, loaders and clock are required.
    explicit TVNodeLoader(TVNodeLoaderDeps deps);
    TVNodeLoader(const TVNodeLoader&) = delete;
    TVNodeLoader& operator=(const TVNodeLoader&) = delete;

    // "w%d_z%.2d_n%.3d": "w1_z01_n020".
    static std::string NodeName(std::uint8_t world, std::uint8_t zone, std::uint16_t node);

    // The last character of the world text, the last two of the zone text and
    // the last three of the node text, each converted strictly (decimal, or
    // hexadecimal after "$"); "w4", "z06", "n260" give 4, 6, 260. A text that
    // is no number in range throws TVNodeTextError and keeps the request.
    void SetNodeFromText(std::string_view world, std::string_view zone, std::string_view node);
    void SetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node);
    std::uint8_t RequestedWorld() const { return m_requestedWorld; }
    std::uint8_t RequestedZone() const { return m_requestedZone; }
    std::uint16_t RequestedNode() const { return m_requestedNode; }

    // Set by the shell: false for a load chosen in its lists (which follow the
    // node at the end of the fade), true for a load from a saved game.
    void SetNoSelect(bool noSelect) { m_noSelect = noSelect; }
    bool NoSelect() const { return m_noSelect; }

    // The scene's "_init" blocks run at the end of every load and its
    // "_deinit" blocks as the old node is left, each ahead of the event's
    // other handlers, until a behaviour takes those runs over (the game's
    // global node hook, which runs them from the same events): while it has
    // claimed them the loader runs none, so no block runs twice.
    void SetCommandBlockRunsClaimed(bool claimed) { m_blockRunsClaimed = claimed; }
    bool CommandBlockRunsClaimed() const { return m_blockRunsClaimed; }

    // Set before a load the user asked for ("Change", a new or an opened
    // game): the node is reached by an editor jump, not by walking.
    // Behaviours read it while they activate; the load then runs the
    // interface's music state rules instead of the music player's selection,
    // and clears it once the node's objects are active.
    void SetNodeJumpLoad(bool set) { m_nodeJumpLoad = set; }
    bool NodeJumpLoad() const { return m_nodeJumpLoad; }

    // Goes to the requested node and starts the fade.
    void LoadNode();
    // The load's step that makes the requested node current: the current
    // node and its name become the previous ones. Behaviour tests that drive
    // a load step by step take it alone.
    void EnterRequestedNode();
    // Keeps the frame just drawn as the old node's picture (3-D mode only).
    void CaptureFrame();
    // The fade's step for this frame: timed by the frame clock, it draws the
    // old picture over the new node and, in the frame it ends, enables
    // "Save As" (not in world 6) and moves the shell's lists to the node
    // (unless the load came from a saved game). Nothing while no fade runs.
    void UpdateFade();
    // 1 while no fade runs; 0 right after a load.
    double Fade() const { return m_fade; }
    bool IsFading() const { return m_fade < 1.0; }

    // No node loaded: the delayed calls go, both names are the reset name,
    // the six numbers 0, and the shared and node load lists forget their
    // entries (the objects stay where they are). The fade is left alone.
    void Reset();
    // A game opened from a file was not walked into from the node shown:
    // the previous node's name becomes the reset name.
    void ForgetPreviousNode() { m_previousNodeName = std::string(kResetNodeName); }

    // Before every load, in the full edition only: the saved variables that
    // follow the zone and the passage of w4_z06_n260. A variable the shell
    // does not have (no saved game) is left out; the passage is chosen only
    // when both of its variables exist.
    void ApplyNodeStateRules(std::uint8_t world, std::uint8_t zone, std::uint16_t node);

    // The node made current by the last load, and the one before it.
    std::uint8_t CurrentWorld() const { return m_current.world; }
    std::uint8_t CurrentZone() const { return m_current.zone; }
    std::uint16_t CurrentNode() const { return m_current.node; }
    const TVNodeLocation& Current() const { return m_current; }
    const TVNodeLocation& Previous() const { return m_previous; }
    // The name under which the scene resolves node paths; during a load it is
    // briefly the previous node's and the shared objects' placeholder.
    const std::string& CurrentNodeName() const { return m_currentNodeName; }
    const std::string& PreviousNodeName() const { return m_previousNodeName; }

private:
    void SetCurrentNodeName(std::string name);
    void SetRuleValue(TVNodeRuleVariable which, const std::function<void(TVValue&)>& set);

    TVNodeLoaderDeps m_deps;
    TVNullSoundServices m_noSound;
    TVNullShellServices m_noShell;
    TVNullInterfaceServices m_noInterface;
    TVSoundServices& m_sound;
    TVShellServices& m_shell;
    TVInterfaceServices& m_interface;

    // 1: no transition runs.
    double m_fade = 1.0;
    // The frame clock's time at the last fade step.
    double m_fadeStart = 0.0;
    std::uint8_t m_requestedWorld = 0;
    std::uint8_t m_requestedZone = 0;
    std::uint16_t m_requestedNode = 0;
    bool m_noSelect = false;
    bool m_nodeJumpLoad = false;
    bool m_blockRunsClaimed = false;

    TVNodeLocation m_current;
    TVNodeLocation m_previous;
    std::string m_currentNodeName;
    std::string m_previousNodeName;
};

// The classes of the node's object lists that the core holds beyond the
// state variable and the quality table: the command block (type id 6), whose
// lines run in the runner's script engine. The runner must outlive every
// block the registry creates.
void RegisterCommandBlockClass(TVClassCatalog& catalog, TVCommandBlockRunner& runner);

}  // namespace vt
