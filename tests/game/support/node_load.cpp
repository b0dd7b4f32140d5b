/*
 * Takes a behaviour test through a node load step by step, so that a test can stop after a chosen
 * step, look at the state and go on. Through advances the steps in order, and Run does the work of
 * one on the scene, loader, registry, clock, sound and cameras it was given. The previous
 * behaviours are deactivated before the node lists are cleared; the new ones are created, bound
 * and activated in steps of their own. Between those steps m_made refers to the new behaviours
 * without owning them, and activation enters them in the active list, which the next load's
 * deactivation goes through.
 */
#include "tests/game/support/node_load.h"

#include <gtest/gtest.h>

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/clock/clock.h"
#include "core/file/stream.h"
#include "core/loading/class_registry.h"
#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "core/object/invalid_cast.h"
#include "core/object/scene.h"
#include "core/script/command_block_runs.h"
#include "core/services/sound_services.h"
#include "tests/game/support/node_builder.h"

namespace vt::gametest {

namespace {

std::vector<std::byte> Bytes(const std::string& text)
{
    std::vector<std::byte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<std::byte>(text[i]);
    return bytes;
}

// A default-constructed location counts as the reset node; the answer is passed on to the leaving
// and loaded command block runs.
bool IsResetNode(const TVNodeLocation& node) { return node == TVNodeLocation{}; }

}  // namespace

void SetNodeJumpLoad(TVNodeLoader& loader, bool jump) { loader.SetNodeJumpLoad(jump); }
bool NodeJumpLoadOf(const TVNodeLoader& loader) { return loader.NodeJumpLoad(); }

// The list is made from m_deps because deps has already been moved from, so m_deps must stay
// declared before m_made.
NodeLoad::NodeLoad(NodeLoadDeps deps, TVNodeLocation node, NodeRecipe recipe, LoadOptions options)
    : m_deps(std::move(deps)),
      m_node(node),
      m_recipe(std::move(recipe)),
      m_options(options),
      m_made(std::make_unique<TVObjectList>(m_deps.scene.Events(), TVObjectList::Ownership::Referring))
{
}

NodeLoad::NodeLoad(NodeLoad&&) noexcept = default;
NodeLoad::~NodeLoad() = default;

// Runs the steps after the last one done, up to and including `last`. A fresh load starts at value
// 0; if step 2 is done, asking for step 4 runs 3 and 4, and asking for 1 does nothing. This needs
// the enum's values to be contiguous and in load order.
NodeLoad& NodeLoad::Through(LoadStep last)
{
    while (!m_last || *m_last < last) {
        const auto next = static_cast<LoadStep>(m_last ? static_cast<int>(*m_last) + 1 : 0);
        Run(next);
        m_last = next;
    }
    return *this;
}

void NodeLoad::Run(LoadStep step)
{
    TVScene& scene = m_deps.scene;
    TVNodeLoader& loader = m_deps.loader;
    switch (step) {
    case LoadStep::ClearDelayedCalls:
        m_deps.clock.ClearDelayedCalls();
        break;
    case LoadStep::EnterNode:
        loader.SetNode(m_node.world, m_node.zone, m_node.node);
        loader.EnterRequestedNode();
        // Has to follow EnterRequestedNode, since it asks the loader for the node it is now in.
        m_deps.sound.LoadSoundFile(loader.Current());
        SetNodeJumpLoad(loader, m_options.jump);
        break;
    case LoadStep::NodeLeaving:
        // Behaviours that leave the node still find its objects under its name.
        scene.SetCurrentNodeName(loader.PreviousNodeName());
        // When the runs are claimed, only the command blocks are left out here; the event below
        // fires either way.
        if (!loader.CommandBlockRunsClaimed())
            RunNodeLeavingBlocks(scene, IsResetNode(m_node));
        scene.NodeLeavingEvent().Fire();
        // The new name is set only after the leaving blocks and the event's handlers have run
        // under the old one.
        scene.SetCurrentNodeName(loader.CurrentNodeName());
        break;
    case LoadStep::Deactivate:
        // Each Deactivate is wrapped on its own, so an invalid cast in one behaviour does not keep
        // the others from being deactivated.
        for (std::size_t i = 0; i < m_deps.active.Count(); ++i)
            if (auto* behaviour = dynamic_cast<TVAIObject*>(m_deps.active.At(i)))
                CallStoppingAtInvalidCast(behaviour->Name(), [behaviour] { behaviour->Deactivate(); });
        m_deps.active.Clear();
        break;
    case LoadStep::Unload:
        scene.ClearLists(kSceneNodeListsBit);
        break;
    case LoadStep::Create:
        CreateObjects();
        if (m_deps.input.HasCapture())
            m_deps.input.ReleaseCapture();
        break;
    case LoadStep::BindMembers:
        m_deps.registry.BindNewBehaviours();
        break;
    case LoadStep::Activate:
        ActivateBehaviours();
        break;
    case LoadStep::CameraReset:
        m_deps.sound.ApplyNodeSettings();
        // A jump's music follows the game interface's rules, which a
        // behaviour test has none of.
        if (!NodeJumpLoadOf(loader))
            m_deps.sound.SelectMusic();
        // The flag set on entering the node is cleared only after the music choice has read it,
        // and so does not carry over into the next load.
        SetNodeJumpLoad(loader, false);
        m_deps.cameras.ResetView();
        break;
    case LoadStep::NodeLoaded:
        if (!loader.CommandBlockRunsClaimed())
            RunNodeLoadedBlocks(scene, IsResetNode(m_node));
        scene.NodeLoadedEvent().Fire();
        m_deps.clock.EnableWorldClock(m_node.world);
        m_deps.clock.ResetAccumulator();
        m_deps.clock.Resync();
        break;
    }
}

void NodeLoad::CreateObjects()
{
    m_deps.registry.ResetLoadSerial();
    if (m_recipe.objects)
        m_recipe.objects(m_deps.builder);
    for (const BehaviourLines& behaviour : m_recipe.behaviours) {
        // A behaviour without a name takes its key: key "door" with no name gives
        // "/node/ai/door/door.ai".
        const std::string name = behaviour.name.empty() ? behaviour.key : behaviour.name;
        // The path the registry reads a behaviour's class key from.
        const std::string path = "/node/ai/" + behaviour.key + "/" + name + ".ai";
        TVStream stream = TVStream::FromBytes(Bytes(behaviour.lines.Text()), path);
        TVBase* made = m_deps.registry.LoadObjectStream(path, stream, TVLoadScope::Node);
        // This expectation fails the test without stopping it, so the remaining behaviours are
        // still created and the null result is kept out of m_made.
        EXPECT_NE(made, nullptr) << "no behaviour is offered under \"" << behaviour.key << "\"";
        if (made != nullptr)
            m_made->AddReference(*made);
    }
}

void NodeLoad::ActivateBehaviours()
{
    // By index: an activation may free objects, which leave the list.
    for (std::size_t i = 0; i < m_made->Count(); ++i) {
        auto* behaviour = dynamic_cast<TVAIObject*>(m_made->At(i));
        if (behaviour == nullptr || behaviour->QualityOff() != 0)
            continue;
        // As the loader's activation: a reference of another class stops
        // this behaviour's Activate alone.
        CallStoppingAtInvalidCast(behaviour->Name(), [behaviour] { behaviour->Activate(); });
        // Added even if Activate was cut short by an invalid cast, so the next load still
        // deactivates it.
        m_deps.active.AddReference(*behaviour);
    }
}

}  // namespace vt::gametest
