// Reads the input as one of the hierarchy records, chosen by its first byte:
// a transform node (type 8), a root node with its clips (22), a link node (12)
// or a rail (31). What loads is then animated, blended and moved.
#include <memory>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "testkit/animation_writer.h"

namespace {

void Exercise(vt::TVRootNode& root)
{
    // The second argument grows with the index: the seed's two clips get 0 and 0.1.
    for (std::size_t i = 0; i < root.ClipCount(); ++i)
        root.ApplyTransition(*root.Clip(i), 0.1f * static_cast<float>(i), 0.2f);
    // Six steps of 0.15 add up to 0.9, which stays inside the seed clips' length of 1.
    for (int frame = 0; frame < 6; ++frame) {
        const auto steps = root.Mixer().Advance(0.15f);
        (void)steps;
    }
    // A record may give no top node, hence the test. The root is attached to its own top node, not
    // to a foreign one.
    if (vt::TVHierarchyNode* top = root.Top())
        root.Attach(*top);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.bin");
    vt::TVEventRegistry events;
    try {
        // Every byte picks a record: 7 % 4 = 3 gives the rail.
        switch (data[0] % 4) {
        case 0: {
            vt::TVHierarchyNode node(events);
            node.LoadFromStream(stream);
            // Blending is done on the clone, so the animated nodes have to be found in the copied
            // tree, not in the one that was loaded.
            auto copy = node.CloneTree();
            std::vector<vt::TVHierarchyNode*> animated;
            copy->CollectAnimatedNodes(animated);
            // The empty argument tries a blend with no clips to take values from.
            for (vt::TVHierarchyNode* n : animated)
                n->BlendClips({});
            break;
        }
        case 1: {
            vt::TVRootNode root(events);
            root.LoadFromStream(stream);
            Exercise(root);
            break;
        }
        case 2: {
            vt::TVLinkNode link(events);
            link.LoadFromStream(stream);
            // The callback gives a fresh, empty node for any name, so the link can be attached
            // without a file.
            link.AttachLoaded([&](std::string_view) { return std::make_unique<vt::TVHierarchyNode>(events); });
            break;
        }
        default: {
            vt::TVRail rail(events);
            rail.LoadFromStream(stream);
            vt::TVHierarchyNode follower(events);
            rail.SetFollower(&follower);
            // Runs from -1 in steps of 0.7 up to about 4.6, so positions fall before, between and
            // after the seed rail's points at 0, 1 and 2.
            for (float t = -1; t < 5; t += 0.7f)
                rail.SetPosition(t);
            // Three points give index 1. A rail without points gives 0, so the call is made on an
            // empty rail too.
            rail.GotoPoint(rail.PointCount() / 2);
            rail.SetSegmentValue(-1, 1);
            // Drags within a range the record's own points give, crossed.
            const float first = rail.PointTime(0).value_or(0), last = rail.PointTime(rail.PointCount() / 2).value_or(1);
            // With the three seed points the range is 0 to 1. Where a point has no time, the
            // fallbacks give the same range.
            rail.SetCursorRange(first, last);
            // A small step forward, then one far back and one far forward, both longer than the
            // seed's range.
            for (float delta : {0.25f, -3.0f, 7.5f})
                rail.Drag(delta);
            break;
        }
        }
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    // The names tie the node to the tracks below: "arm_pos" and "arm_rotZ" have a track, while the
    // other two angles and the scale name one that does not exist.
    AnimatedTransformData animated;
    animated.name = "arm";
    animated.positionName = "arm_pos";
    animated.rotationCode = 2;
    animated.angleNames = {"arm_rotX", "arm_rotY", "arm_rotZ"};
    animated.scaleCode = 0;
    animated.scaleName = "arm_scale";
    HierarchyNodeData arm;
    arm.name = "arm";
    arm.animated = animated;
    HierarchyNodeData body;
    body.name = "body";
    body.children = {arm, HierarchyNodeData{"leg"}};

    RootNodeData root;
    root.name = "actor";
    root.form = 1;
    root.hierarchy = body;
    AnimPackData wave;
    wave.length = 1;
    AnimTrackData position;
    position.code = 8;
    position.name = "arm_pos";
    // Two keys at 0 and 1 span the clip's whole length.
    position.keys = {{0, {0, 0, 0, 0}, {}, {1, 0, 0, 0}, 0, 0}, {1, {1, 2, 3, 0}, {0, 1, 0, 0}, {}, 0, 0}};
    AnimTrackData angle;
    angle.code = 10;
    angle.name = "arm_rotZ";
    angle.keys = {{0, {0}, {}, {}, 0.3f, 0.3f}, {1, {1.5f}, {}, {}, 0, 0}};
    wave.tracks = {position, angle};
    // Both clips hold the same tracks and differ just in name and flag.
    root.clips = {{"wave", true, wave}, {"once", false, wave}};

    RailData rail;
    rail.name = "rail";
    rail.points = {{{0, 0, 0}, {}, {1, 0, 0}, 0}, {{2, 0, 0}, {-1, 1, 0}, {}, 1}, {{2, 2, 0}, {}, {}, 2}};
    // The selectors 0 to 3 must follow the cases of the switch above.
    return {fuzz::SelectedSeed(0, HierarchyNodeRecord(body)), fuzz::SelectedSeed(1, RootNodeRecord(root)),
            fuzz::SelectedSeed(2, LinkNodeRecord("link", "z03")), fuzz::SelectedSeed(3, RailRecord(rail))};
}
