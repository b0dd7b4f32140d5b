/*
 * Writes widgets, a clip and behaviour member lines for the in-game interface, partly into the
 * common folder and partly into the menu node's file list. Behaviours refer to their widgets by
 * name, with the prefix "global." for common objects and the menu node's name for its own. Load
 * order matters for that reason: the common adder returns it with the resource paths, and the menu
 * adder takes its file names from the same list that callers get from SampleMenuItems.
 */
#include "testkit/sample/sample_interface_nodes.h"

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_interface_pages.h"
#include "testkit/sample/sample_particle_actors.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kQuadWidgetTypeId = 48;
constexpr std::int32_t kRootNodeTypeId = 22;

std::vector<std::byte> Quad(std::string_view name, float x, float y, float width, float height)
{
    return ObjectRecord(kQuadWidgetTypeId, QuadWidgetRecord({std::string(name), x, y, width, height}, {"", "", "", ""}));
}

std::vector<std::byte> Hand()
{
    RootNodeData root;
    root.name = std::string(kSampleHand);
    AnimClipData clip;
    clip.name = std::string(kSampleHandClip);
    clip.pack.length = kSampleHandClipSeconds;
    root.clips.push_back(std::move(clip));
    return ObjectRecord(kRootNodeTypeId, RootNodeRecord(root));
}

// Gives global.hand.wave: the root node's name, then the clip inside it. Hand writes both from the
// same constants, so a rename there reaches the user controls too.
std::string ClipPath() { return "global." + std::string(kSampleHand) + "." + std::string(kSampleHandClip); }

std::vector<std::byte> UserControls()
{
    MemberLines lines;
    lines.String("m_resCursorActor", "global." + std::string(kSampleHand))
        .F32("m_freeLookInertiaLevel", 1)
        .Integer("m_cursorTransitionAnim.size", "u32", 2);
    // The size written above must equal the number of pairs, as the loop writes one item for each:
    // item[0] goes from state 1 to 2, item[1] from 2 back to 1, both with the hand's clip.
    const std::pair<int, int> moves[] = {{1, 2}, {2, 1}};
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const std::string item = "m_cursorTransitionAnim.item[" + std::to_string(i) + "].";
        lines.Integer(item + "m_startState", "s32", moves[i].first)
            .Integer(item + "m_endState", "s32", moves[i].second)
            .String(item + "m_handAnim", ClipPath());
    }
    lines.Integer("m_cursorActionAnim.size", "u32", 1).String("m_cursorActionAnim.item[0].m_handAnim", ClipPath());
    return lines.Bytes();
}

}  // namespace

std::vector<std::string> AddSampleInterfaceObjects(M4BFolder& common)
{
    // The frame covers the bottom tenth of the view: full width, from 0.9 down to 1.
    common.AddFile("objects/" + std::string(kSampleBarFrame) + ".bin", Quad(kSampleBarFrame, 0, 0.9f, 1, 0.1f));
    common.AddFile("objects/" + std::string(kSampleHand) + ".bin", Hand());
    common.AddFile("ai/aiglobal/global_hook.ai", MemberLines().Bytes());
    common.AddFile("ai/aigameinterfacebar/interface_bar.ai",
                   MemberLines().String("m_frame", "global." + std::string(kSampleBarFrame)).Bytes());
    common.AddFile("ai/aiusercontrols/user_controls.ai", UserControls());
    // Named as the orbital actors look the volumes up.
    common.AddFile("ai/aiorbitalboundingvolumes/orbital_bounding_volumes.ai",
                   MemberLines()
                       .Integer("bounding_volumes.size", "u32", 2)
                       .String("bounding_volumes.item[0].m_modelName", "bug")
                       .F32("bounding_volumes.item[0].m_boundingSphereRadius", 0.5f)
                       .String("bounding_volumes.item[1].m_modelName", SampleSwarmVolumeName())
                       .F32("bounding_volumes.item[1].m_boundingSphereRadius", kSampleSwarmRadius)
                       .Bytes());
    // Objects are listed without their .bin ending, behaviours with the whole file name. The frame
    // and the hand stand first because the interface bar and the user controls name them.
    std::vector<std::string> resources = {"/common/objects/" + std::string(kSampleBarFrame),
                                          "/common/objects/" + std::string(kSampleHand),
                                          "/common/ai/aiglobal/global_hook.ai",
                                          "/common/ai/aigameinterfacebar/interface_bar.ai",
                                          "/common/ai/aiusercontrols/user_controls.ai",
                                          "/common/ai/aiorbitalboundingvolumes/orbital_bounding_volumes.ai"};
    // The call also writes the managers' files into the folder, so it is needed for more than the
    // paths. Its strings can be moved, since the returned vector lives just for this loop.
    for (std::string& resource : AddSampleInterfacePageObjects(common))
        resources.push_back(std::move(resource));
    return resources;
}

std::vector<std::string> SampleMenuItems()
{
    std::vector<std::string> items;
    for (std::string_view button : kSampleMenuButtons)
        items.push_back("menu_" + std::string(button) + ".bin");
    items.push_back("menu_canvas.bin");
    items.push_back("menu_icon.bin");
    items.push_back("ai/aimainmenu/main_menu.ai");
    items.push_back("ai/ailoading/loading.ai");
    return items;
}

void AddSampleMenu(std::vector<M4BFile>& nodeFiles)
{
    const std::string node(kSampleMenuNode);
    const std::vector<std::string> items = SampleMenuItems();
    std::size_t next = 0;
    // Names are taken by position, so the calls below must match SampleMenuItems in order and
    // number: three buttons, canvas, icon and two behaviours, seven in all. An eighth call would
    // read past the end of the list.
    auto add = [&](std::vector<std::byte> bytes) { nodeFiles.push_back({items[next++], std::move(bytes), {}, {}}); };
    // The tops fall at 0.3, 0.42 and 0.54; a height of 0.08 leaves gaps of 0.04. Left edge 0.35
    // and width 0.3 centre the column.
    float y = 0.3f;
    for (std::string_view button : kSampleMenuButtons) {
        const std::string states[] = {node + ".normal", node + ".dim"};
        add(ObjectRecord(static_cast<std::int32_t>(kStatePanelTypeId),
                         StatePanelRecord({std::string(button), 0.35f, y, 0.3f, 0.08f}, states)));
        y += 0.12f;
    }
    add(Quad("black_canvas", 0, 0, 1, 1));
    add(Quad(kSampleLoadingIcon, 0.9f, 0.9f, 0.05f, 0.05f));
    // The indices rely on the order of kSampleMenuButtons: resume, save, quit. Reordering that
    // array would tie these members to other buttons.
    add(MemberLines()
            .String("m_resumeGameButton", node + "." + std::string(kSampleMenuButtons[0]))
            .String("m_saveGameButton", node + "." + std::string(kSampleMenuButtons[1]))
            .String("m_quitButton", node + "." + std::string(kSampleMenuButtons[2]))
            .String("m_black_canvas", node + ".black_canvas")
            .Bytes());
    add(MemberLines().String("m_loadingIcon", node + "." + std::string(kSampleLoadingIcon)).Bytes());
}

}  // namespace vt::testkit
