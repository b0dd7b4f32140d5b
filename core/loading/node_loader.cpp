/*
 * A node change has two phases joined by the fade weight: LoadNode swaps the objects in one call
 * and sets the weight to 0, then UpdateFade raises it frame by frame until it reaches 1. SetNode
 * only stores numbers, so the shown node stays current until LoadNode takes the request over.
 * Within a load the scene's node name changes several times, because it decides where paths
 * resolve: the old name while leaving, a placeholder for shared objects, then the new name.
 * Services that were not supplied are replaced by null objects or skipped by a null test.
 */
#include "core/loading/node_loader.h"

#include <cassert>
#include <cstdio>
#include <limits>

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_fade_sink.h"
#include "core/object/member_lines.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "core/script/command_block_runs.h"

namespace vt {

namespace {

// The worlds whose games cannot be saved under another name.
constexpr std::uint8_t kNoSaveAsWorld = 6;

template <typename T>
T NodeNumber(std::string_view text)
{
    // The range is tested on the 64-bit value before it is narrowed; cast directly, -1 would
    // become zone 255.
    const std::optional<std::int64_t> value = ParseMemberInteger(text);
    if (!value || *value < 0 || *value > std::numeric_limits<T>::max())
        throw TVNodeTextError(text);
    return static_cast<T>(*value);
}

}  // namespace

TVNodeTextError::TVNodeTextError(std::string_view text)
    : std::invalid_argument("'" + std::string(text) + "' is not a valid integer value")
{
}

// The three service references bind either to the caller's objects or to null services held in
// this same object. They read m_deps and not the parameter, which has been moved from, so m_deps
// must stay declared ahead of them.
TVNodeLoader::TVNodeLoader(TVNodeLoaderDeps deps)
    : m_deps(std::move(deps)),
      m_sound(m_deps.sound != nullptr ? *m_deps.sound : m_noSound),
      m_shell(m_deps.shell != nullptr ? *m_deps.shell : m_noShell),
      m_interface(m_deps.gameInterface != nullptr ? *m_deps.gameInterface : m_noInterface),
      m_currentNodeName(kResetNodeName),
      m_previousNodeName(kResetNodeName)
{
    assert(m_deps.scene && m_deps.files && m_deps.registry && m_deps.loaders && m_deps.clock);
}

std::string TVNodeLoader::NodeName(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    // The widths are minimums, so large numbers lengthen the name. The longest,
    // "w255_z255_n65535", needs 17 bytes with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "w%u_z%02u_n%03u", unsigned{world}, unsigned{zone}, unsigned{node});
    return text;
}

void TVNodeLoader::SetNodeFromText(std::string_view world, std::string_view zone, std::string_view node)
{
    // All three are converted before any is stored, so a bad text keeps the
    // request as it was.
    const auto w = NodeNumber<std::uint8_t>(RightStr(world, 1));
    const auto z = NodeNumber<std::uint8_t>(RightStr(zone, 2));
    const auto n = NodeNumber<std::uint16_t>(RightStr(node, 3));
    SetNode(w, z, n);
}

void TVNodeLoader::SetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    m_requestedWorld = world;
    m_requestedZone = zone;
    m_requestedNode = node;
}

// Keeps the loader's name and the scene's in step. Assigning the member alone would leave the
// scene resolving paths under another node.
void TVNodeLoader::SetCurrentNodeName(std::string name)
{
    m_currentNodeName = std::move(name);
    m_deps.scene->SetCurrentNodeName(m_currentNodeName);
}

void TVNodeLoader::LoadNode()
{
    TVScene& scene = *m_deps.scene;
    TVClock& clock = *m_deps.clock;
    TVLoaderRegistry& loaders = *m_deps.loaders;

    // Calls still waiting from the old node are dropped before its objects are freed further down.
    clock.ClearDelayedCalls();
    if (m_deps.render != nullptr)
        m_deps.render->EnsureRenderLayers();
    // The requested numbers are passed because m_current is still the old node here. The variables
    // are thus set before any object of the new node loads or activates.
    ApplyNodeStateRules(m_requestedWorld, m_requestedZone, m_requestedNode);

    EnterRequestedNode();

    // The mount must come before LoadNodeList, which reads its log from the "/node" path.
    m_deps.files->MountNode(m_current.world, m_current.zone, m_current.node);
    m_sound.LoadSoundFile(m_current);

    // Behaviours that leave the node still find its objects under its name.
    // The numbers are already the new node's: leaving for the reset node
    // cleans up the node's blocks alone.
    SetCurrentNodeName(m_previousNodeName);
    if (!m_blockRunsClaimed)
        RunNodeLeavingBlocks(scene, m_current == TVNodeLocation{});
    scene.NodeLeavingEvent().Fire();
    if (m_deps.render != nullptr)
        m_deps.render->ClearShadowGeometry();

    m_deps.registry->ResetLoadSerial();
    // These two calls mark the old entries and queue the new names. Deactivation goes by the marks
    // and runs while the objects still exist; freeing waits for the commits. A shared object that
    // the new node also lists loses its mark and stays loaded.
    loaders.LoadSharedList(m_current.world, m_current.zone, m_current.node);
    loaders.LoadNodeList();
    DeactivateLoadedObjects(loaders.SharedList());
    DeactivateLoadedObjects(loaders.NodeList());

    // Shared objects must not resolve paths into either node while they load.
    SetCurrentNodeName(std::string(kSharedLoadNodeName));
    loaders.SharedList().Commit();
    SetCurrentNodeName(NodeName(m_current.world, m_current.zone, m_current.node));
    loaders.NodeList().Commit();

    if (m_deps.input != nullptr && m_deps.input->HasCapture())
        m_deps.input->ReleaseCapture();
    // The registry's list of behaviours waiting for binding refers to them
    // only while they live: the commits above have freed the old node's.
    m_deps.registry->BindNewBehaviours();
    if (m_deps.postLoad)
        m_deps.postLoad();
    // Activation comes after binding, so behaviours start with their links in place. A shared
    // object kept from the previous node is still active and is passed over.
    ActivateLoadedObjects(loaders.SharedList());
    ActivateLoadedObjects(loaders.NodeList());

    m_sound.ApplyNodeSettings();
    if (m_shell.Edition() != TVEdition::ShortDemo) {
        if (m_nodeJumpLoad)
            m_interface.UpdateMusicState();
        else
            m_sound.SelectMusic();
    }
    m_nodeJumpLoad = false;
    if (m_deps.camera != nullptr)
        m_deps.camera->ResetView();
    if (m_deps.threeD)
        m_interface.EndCursorAction();
    if (m_deps.render != nullptr)
        m_deps.render->SortLayer8();
    if (!m_blockRunsClaimed)
        RunNodeLoadedBlocks(scene, m_current == TVNodeLocation{});
    scene.NodeLoadedEvent().Fire();

    clock.EnableWorldClock(m_current.world);
    clock.ResetAccumulator();
    // The fade runs on the frame clock, which only moves forward; the time of
    // day would wrap at midnight and leave the old frame on screen.
    m_fade = 0.0;
    m_fadeStart = clock.ClockTime();
    // The load's own time must not reach the next frame as one long step.
    clock.Resync();
    clock.Resync();
    if (m_deps.input != nullptr)
        m_deps.input->PollOnce();
}

// The old values are copied before they are overwritten. Loading the same node again therefore
// makes previous and current equal.
void TVNodeLoader::EnterRequestedNode()
{
    m_previous = m_current;
    m_current = {m_requestedWorld, m_requestedZone, m_requestedNode};
    m_previousNodeName = m_currentNodeName;
    SetCurrentNodeName(NodeName(m_current.world, m_current.zone, m_current.node));
}

void TVNodeLoader::CaptureFrame()
{
    if (m_deps.threeD && m_deps.fade != nullptr)
        m_deps.fade->CaptureFrame();
}

void TVNodeLoader::UpdateFade()
{
    if (m_fade >= 1.0)
        return;
    const double now = m_deps.clock->ClockTime();
    const double dt = now - m_fadeStart;
    m_fadeStart = now;
    // The weight is exactly 0 only until the first step after a load. That step ignores dt and
    // moves off 0, so the branch is taken once per load. With frames 0.1 s apart the weight then
    // runs 0.001, 0.201, 0.401, 0.601, 0.801 and is capped at 1 on the sixth step.
    if (m_fade == 0.0) {
        m_fade = kFirstFadeStep;
        if (m_deps.render != nullptr) {
            m_deps.render->BlockClicks();
            m_deps.render->UnblockClicks();
        }
    } else {
        m_fade += kFadeRate * dt;
    }
    // The cap keeps the opacity from going below 0 and makes the exact comparison with 1.0 below
    // hold.
    if (m_fade > 1.0)
        m_fade = 1.0;

    if (m_deps.threeD && m_deps.fade != nullptr)
        m_deps.fade->DrawFade(static_cast<float>(1.0 - m_fade));

    // Reached once per fade, since the test at the top returns on later frames.
    if (m_fade == 1.0) {
        m_shell.SetSaveAsEnabled(m_current.world != kNoSaveAsWorld);
        if (!m_noSelect)
            m_shell.SelectWorldZoneNode(m_current.world, m_current.zone, m_current.node);
    }
}

// The common list keeps its entries and the stored request is untouched, so a following LoadNode
// still goes to the requested node.
void TVNodeLoader::Reset()
{
    m_deps.clock->ClearDelayedCalls();
    m_previousNodeName = std::string(kResetNodeName);
    SetCurrentNodeName(std::string(kResetNodeName));
    m_current = {};
    m_previous = {};
    m_deps.loaders->SharedList().Clear();
    m_deps.loaders->NodeList().Clear();
}

// The shell is told to apply the variable only after its cell has been written. Without a cell,
// neither the setter nor the apply step runs.
void TVNodeLoader::SetRuleValue(TVNodeRuleVariable which, const std::function<void(TVValue&)>& set)
{
    TVValue* cell = m_shell.NodeRuleVariable(which);
    if (cell == nullptr)
        return;
    set(*cell);
    m_shell.ApplyNodeRuleVariable(which);
}

void TVNodeLoader::ApplyNodeStateRules(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    if (m_shell.Edition() != TVEdition::Full)
        return;
    const bool inWorld3Zone4 = world == 3 && zone == 4;
    // Both variables are written on every load, not just on entering the zone: w3 zone 4 gives 4
    // and true, and any other zone puts back 2 and false.
    SetRuleValue(TVNodeRuleVariable::ZoneLevel, [&](TVValue& v) { v.SetU8(inWorld3Zone4 ? 4 : 2); });
    SetRuleValue(TVNodeRuleVariable::ZoneFlag, [&](TVValue& v) { v.SetBool(inWorld3Zone4); });

    if (world == 4 && zone == 6 && node == 260) {
        const TVValue* choice = m_shell.NodeRuleVariable(TVNodeRuleVariable::PassageChoice);
        if (choice == nullptr)
            return;
        const std::int32_t chosen = choice->GetS32();
        // 0 leads to n330 and 1 to n310; every other value, negative ones included, leads to n320.
        const std::string_view passage = chosen == 0 ? "w4_z06_n330" : chosen == 1 ? "w4_z06_n310" : "w4_z06_n320";
        SetRuleValue(TVNodeRuleVariable::Passage, [&](TVValue& v) { v.SetString(passage); });
    }
}

void RegisterCommandBlockClass(TVClassCatalog& catalog, TVCommandBlockRunner& runner)
{
    // The event registry comes from the context of each creation, while the runner is fixed here
    // by reference.
    catalog.AddTypeId(6, {"TVCommandBlock", [&runner](const TVClassContext& context) -> std::unique_ptr<TVBase> {
                              return std::make_unique<TVCommandBlock>(context.registry.Events(), runner);
                          }});
}

}  // namespace vt
