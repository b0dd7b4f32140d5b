#pragma once
// One node load, run step by step in the node loader's order, so a behaviour
// test can stop after any step (a behaviour activated whose node has not
// finished loading, one freed before its Deactivate) and go on later:
//
//   ClearDelayedCalls  every pending delayed call of the clock goes
//   EnterNode          the previous node := the current one, the current one
//                      := the new node; the sound hears of the new node;
//                      NodeJumpLoad as the load asks
//   NodeLeaving        under the old node's name: its "_deinit" blocks, then
//                      the scene's node-leaving event
//   Deactivate         the old node's active behaviours, in their order
//   Unload             the old node's objects are freed
//   Create             the new node's objects: those built in code first,
//                      then each behaviour made by its key from its member
//                      lines (BindReferences runs), as the registry loads it;
//                      a captured mouse is let go
//   BindMembers        the new behaviours bind their members, in order
//   Activate           the new behaviours (quality-off value 0) activate
//   CameraReset        the sound's node settings, the music (the music
//                      player's choice unless NodeJumpLoad is set),
//                      NodeJumpLoad cleared, then the camera's reset
//   NodeLoaded         the "_init" blocks, the scene's node-loaded event, the
//                      node's world clock and the accumulator
//
// What the loader does besides (mounting, the special lists, the fade) has no
// part in a behaviour's life and is left out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/node_location.h"
#include "testkit/object_stream_writer.h"

namespace vt {
class TVCameraController;
class TVClassRegistry;
class TVClock;
class TVInputManager;
class TVNodeLoader;
class TVObjectList;
class TVScene;
class TVSoundServices;
}  // namespace vt

namespace vt::gametest {

class NodeBuilder;

enum class LoadStep : std::uint8_t {
    ClearDelayedCalls,
    EnterNode,
    NodeLeaving,
    Deactivate,
    Unload,
    Create,
    BindMembers,
    Activate,
    CameraReset,
    NodeLoaded,
};

// A behaviour of a node: its class key, its member lines and the name it is
// loaded under (the key when empty).
struct BehaviourLines {
    std::string key;
    testkit::MemberLines lines;
    std::string name;
};

// What a node holds. Every load of the node builds it afresh, as a reload of
// the node's archive would.
struct NodeRecipe {
    std::function<void(NodeBuilder&)> objects;
    std::vector<BehaviourLines> behaviours;

    NodeRecipe& Objects(std::function<void(NodeBuilder&)> build)
    {
        objects = std::move(build);
        return *this;
    }
    NodeRecipe& Behaviour(std::string key, testkit::MemberLines lines = {}, std::string name = {})
    {
        behaviours.push_back({std::move(key), std::move(lines), std::move(name)});
        return *this;
    }
};

struct LoadOptions {
    // NodeJumpLoad for this load: the editor jumped to the node (a new or
    // opened game, the viewer's "Change") rather than the player walking in.
    bool jump = false;
};

// What a load works on; the test bed fills it. Nothing is owned.
struct NodeLoadDeps {
    TVScene& scene;
    TVClassRegistry& registry;
    TVNodeLoader& loader;
    TVClock& clock;
    TVCameraController& cameras;
    TVInputManager& input;
    TVSoundServices& sound;
    NodeBuilder& builder;
    // The behaviours active now, which the next load deactivates.
    TVObjectList& active;
};

// The node loader's flag of a load the editor jumped to.
void SetNodeJumpLoad(TVNodeLoader& loader, bool jump);
bool NodeJumpLoadOf(const TVNodeLoader& loader);

// One load at a time: a load left unfinished stays where it stopped.
class NodeLoad {
public:
    NodeLoad(NodeLoadDeps deps, TVNodeLocation node, NodeRecipe recipe, LoadOptions options);
    NodeLoad(NodeLoad&&) noexcept;
    ~NodeLoad();

    // Runs every step not run yet, up to and including `last`.
    NodeLoad& Through(LoadStep last);
    NodeLoad& Finish() { return Through(LoadStep::NodeLoaded); }
    // The last step run; nothing before the first.
    std::optional<LoadStep> LastStep() const { return m_last; }
    bool Done() const { return m_last == LoadStep::NodeLoaded; }

private:
    void Run(LoadStep step);
    void CreateObjects();
    void ActivateBehaviours();

    NodeLoadDeps m_deps;
    TVNodeLocation m_node;
    NodeRecipe m_recipe;
    LoadOptions m_options;
    std::optional<LoadStep> m_last;
    // The behaviours this load made, while they live.
    std::unique_ptr<TVObjectList> m_made;
};

}  // namespace vt::gametest
