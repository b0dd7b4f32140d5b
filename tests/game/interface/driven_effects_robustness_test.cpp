// The driven effects through the real catalog (3-D only) and the robustness
// table over each one's member manifest: no lines, members naming nothing
// or an object of another class, variables of another type, list sizes and
// node indices out of range; each case loads, runs, reloads and leaves its
// node without a crash, and the full manifest binds without a word.

#include <gtest/gtest.h>

#include "core/loading/class_catalog.h"
#include "game/interface/fader_markers_sets.h"
#include "game/interface/geometry_color_controllers.h"
#include "game/interface/list_size.h"
#include "game/interface/spline_paths.h"
#include "game/interface/video_state_machines.h"
#include "game/viewer_engine.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/device_registries.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

// Builds a valid member manifest for each driven effect, then checks creation through the catalog,
// runs with damaged manifests and a quiet bind of the full one. DrivenCases gives each manifest
// the same node, scene objects and state variables, so the names in a manifest have to match what
// Objects creates and what the state list sets. The other helpers write the member lines that
// variants of one effect share. The last test leaves the manifests aside and loads single
// oversized list sizes. A new effect needs an entry both in kKeys and in DrivenCases, since
// nothing here compares the two.
constexpr TVNodeLocation kNode{1, 1, 310};
// Member values name objects with this prefix, while Objects creates them without it. It has to
// agree with the 1, 1, 310 of kNode: change one alone and the manifests name objects the node does
// not hold.
const std::string kPrefix = "w1_z01_n310.";

const std::string_view kKeys[] = {
    kStateMachineKey,
    kStateMachineSaveKey,
    kStateMachineKeyFrameKey,
    kGeometryColorControllerKey,
    kGeometryColorControllerModulateVertexAlphaKey,
    kGeometryColorControllerVertexAlphaKey,
    kGeometryColorControllerPsSpriteKey,
    kSplinePathKey,
    kSplinePathLoadWaypointKey,
    kSequenceFaderKey,
    kVideoMarkersKey,
    kDrowsyKey,
    kHerbivoreClickKey,
};

// The objects the manifests refer to, of several classes so that a name can also lead to the wrong
// one. The video is an argument of the panel's call, so it is created before the panel that takes
// its address.
void Objects(NodeBuilder& b)
{
    b.Panel("panel", &b.Video("video", 4));
    b.Video("empty", 0);
    b.Interpolator("ramp", 0, 1, 200);
    b.LinkNode("link");
    b.NodeDrawable("mesh");
    // The "or 0" lets the first run work while the global is still nil: it then becomes 0 + 1 = 1,
    // and 2 on the second run.
    b.CommandBlock("block", {"marks = (marks or 0) + 1"});
    b.ParticleSystem("smoke");
}

// A machine of two nodes: node 0 has two entries, leading to node 1 and back to node 0, and node 1
// has one entry leading to node 0. The type is a parameter because several types are run under the
// same key. With keyFrames, each entry also names its first and last key frame.
MemberManifest MachineMembers(std::uint32_t type, bool keyFrames)
{
    // The fourth number goes with list sizes and node indices. For a size it repeats the size
    // itself, for an index it is the number of nodes, here 2, so that valid indices are 0 and 1.
    // It has to follow when nodes or entries are added.
    MemberManifest members = {{"m_CCNodeVectorSize", "u32", "2", 2},
                              {"m_CC_type", "u32", std::to_string(type)},
                              {"m_min_time", "u32", "0"},
                              {"m_max_time", "u32", "1"},
                              {"m_fps_interpolator", "string", kPrefix + "ramp"},
                              {"m_starting_node", "u32", "0", 2},
                              {"NbrVideosInNode[0]", "u32", "2", 2},
                              {"NbrVideosInNode[1]", "u32", "1", 1}};
    // Writes the lines of entry e of node n, each name ending in both indices: entry(0, 1, ...)
    // gives "panneau[0][1]", "video[0][1]" and so on. The NbrVideosInNode sizes above are written
    // by hand, so another call here needs the matching size raised too.
    const auto entry = [&](int n, int e, const std::string& panel, const std::string& video, int next) {
        const std::string at = "[" + std::to_string(n) + "][" + std::to_string(e) + "]";
        members.push_back({"panneau" + at, "string", panel});
        members.push_back({"video" + at, "string", video});
        members.push_back({"next_state" + at, "u32", std::to_string(next), 2});
        members.push_back({"probability" + at, "f32", "0.5"});
        members.push_back({"optimization" + at, "u32", "0"});
        if (keyFrames) {
            // These values are names of state variables, not frame numbers. DrivenCases sets the
            // two variables to 2 and 3.
            members.push_back({"start_kf" + at, "string", "global.state.test.first"});
            members.push_back({"stop_kf" + at, "string", "global.state.test.last"});
        }
    };
    entry(0, 0, kPrefix + "panel", kPrefix + "video", 1);
    entry(0, 1, kPrefix + "panel", kPrefix + "empty", 0);
    // Without key frames, node 1 gets a panel and a video value that are not prefixed object
    // names, so this form of entry is loaded and run as well. The key frame variant keeps real
    // objects in all its entries.
    if (keyFrames)
        entry(1, 0, kPrefix + "panel", kPrefix + "video", 0);
    else
        entry(1, 0, "NULL", "40", 0);
    return members;
}

// The geometry is a parameter because the variants are given different kinds of target: the mesh,
// the panel or the particle system's renderer. The four interpolator states all name the one
// "ramp", so a single object is shared by the three lists.
MemberManifest ControllerMembers(const std::string& geometry)
{
    return {{"m_geometry", "string", geometry},
            {"numAlphaInterpolatorState", "u32", "1", 1},
            {"alphaInterpolatorState[0]", "string", kPrefix + "ramp"},
            {"numDiffuseColorInterpolatorState", "u32", "2", 2},
            {"diffuseColorInterpolatorState[0]", "string", kPrefix + "ramp"},
            {"diffuseColorInterpolatorState[1]", "string", kPrefix + "ramp"},
            {"numEmittedColorInterpolatorState", "u32", "1", 1},
            {"emittedColorInterpolatorState[0]", "string", kPrefix + "ramp"}};
}

// The lines both spline path keys have in common; DrivenCases adds the waypoint list for the
// variant that loads one.
MemberManifest PathMembers()
{
    return {{"m_bGenerateSmoothPath", "bool", "true"},
            {"m_speed", "f32", "4"},
            {"m_accel", "f32", "1"},
            {"m_min_cylinder_ray", "f32", "0.5"},
            {"m_max_cylinder_ray", "f32", "1"},
            {"m_geometry", "string", kPrefix + "mesh"}};
}

// Fifteen cases for the thirteen keys: the plain state machine appears three times, with types 1,
// 3 and 5.
std::vector<BehaviourCase> DrivenCases()
{
    auto make = [](std::string_view key, MemberManifest members) {
        BehaviourCase c;
        c.key = std::string(key);
        c.node = kNode;
        c.members = std::move(members);
        c.objects = Objects;
        // The variable "node" holds 1 and carries the bound 2, like an index into the machine's
        // two nodes; the saving variant names it as its current state. "faded" holds 1, fewer than
        // the fader's two geometries.
        c.state = {{"global.state.test.node", TVValueKind::U32, std::int64_t{1}, 2},
                   {"global.state.test.first", TVValueKind::U32, std::int64_t{2}},
                   {"global.state.test.last", TVValueKind::U32, std::int64_t{3}},
                   {"global.state.test.faded", TVValueKind::S32, std::int64_t{1}}};
        return c;
    };
    // A copy of the common machine lines plus the one member that the saving variant adds.
    MemberManifest save = MachineMembers(4, false);
    save.push_back({"m_currentState", "string", "global.state.test.node"});
    MemberManifest waypoints = PathMembers();
    waypoints.push_back({"num_waypoint", "s32", "2", 2});
    // Two waypoints of different classes, a drawable and a link node.
    waypoints.push_back({"waypoint[0]", "string", kPrefix + "mesh"});
    waypoints.push_back({"waypoint[1]", "string", kPrefix + "link"});
    return {
        make(kStateMachineKey, MachineMembers(1, false)),
        make(kStateMachineKey, MachineMembers(3, false)),
        make(kStateMachineKey, MachineMembers(5, false)),
        make(kStateMachineSaveKey, save),
        make(kStateMachineKeyFrameKey, MachineMembers(2, true)),
        make(kGeometryColorControllerKey, ControllerMembers(kPrefix + "mesh")),
        make(kGeometryColorControllerModulateVertexAlphaKey, ControllerMembers(kPrefix + "mesh")),
        make(kGeometryColorControllerVertexAlphaKey, ControllerMembers(kPrefix + "panel")),
        make(kGeometryColorControllerPsSpriteKey, ControllerMembers(kPrefix + "smoke.renderer")),
        make(kSplinePathKey, PathMembers()),
        make(kSplinePathLoadWaypointKey, waypoints),
        make(kSequenceFaderKey, {{"m_geometryCount", "s32", "2", 2},
                                 {"m_invertCount", "bool", "false"},
                                 {"m_visibilityVariable", "string", "global.state.test.faded"},
                                 {"m_geometry[0]", "string", kPrefix + "mesh"},
                                 {"m_geometry[1]", "string", kPrefix + "panel"}}),
        make(kVideoMarkersKey, {{"m_capacity", "s32", "2", 2},
                                {"m_video", "string", kPrefix + "video"},
                                {"frame[0]", "s32", "2"},
                                {"enable[0]", "bool", "true"},
                                {"command[0]", "string", kPrefix + "block"},
                                {"name[0]", "string", "first"},
                                {"frame[1]", "s32", "2"},
                                {"enable[1]", "bool", "true"},
                                {"command[1]", "string", kPrefix + "block"},
                                {"name[1]", "string", "second"}}),
        make(kDrowsyKey, {{"m_geo.size", "u32", "2", 2},
                          {"m_geo.item[0].m_geometry", "string", kPrefix + "link"},
                          {"m_geo.item[1].m_geometry", "string", kPrefix + "link"},
                          {"m_interpolator", "string", kPrefix + "ramp"}}),
        make(kHerbivoreClickKey, {{"m_herbivore_panel[0]", "string", kPrefix + "panel"},
                                  {"m_herbivore_panel[1]", "string", kPrefix + "panel"},
                                  {"m_herbivore_panel_state[0]", "string", kPrefix + "video"},
                                  {"m_herbivore_panel_state[1]", "string", kPrefix + "video"},
                                  {"m_probability_of_seeing_herbivore", "f32", "0.5"},
                                  {"m_hotspot_behind", "string", kPrefix + "panel"}}),
    };
}

// Each key is asked of both registries, because a class registered for the software device as well
// would pass a check of the 3-D one alone.
TEST(DrivenEffects, EveryKeyMakesItsClassThroughTheCatalogWithA3DDeviceOnly)
{
    BehaviourTestBed bed;
    DeviceRegistries registries(bed);
    for (std::string_view key : kKeys) {
        SCOPED_TRACE(key);
        EXPECT_NE(registries.threeD.CreateBehaviour(key, "made"), nullptr);
        EXPECT_EQ(registries.software.CreateBehaviour(key, "made"), nullptr);
    }
}

TEST(DrivenEffects, EveryCaseOfEveryBehaviourLoadsRunsAndLeavesItsNode)
{
    for (const BehaviourCase& behaviour : DrivenCases()) {
        SCOPED_TRACE(behaviour.key);
        // The callback runs for each damaged manifest. It first checks that the bad members did
        // not keep the node from loading, then runs long enough for the effect to work with them.
        // Loading another node makes the behaviour leave, and the three frames after that would
        // reach anything still subscribed to frame events.
        RunRobustnessTable(behaviour, RobustnessTable(behaviour), [&behaviour](BehaviourTestBed& bed, const RobustnessCase&) {
            EXPECT_EQ(bed.CurrentNode(), behaviour.node);
            bed.Frames(20);
            bed.Load({1, 1, 10});
            bed.Frames(3);
        });
    }
}

TEST(DrivenEffects, EveryFullManifestBindsQuietly)
{
    for (const BehaviourCase& behaviour : DrivenCases()) {
        SCOPED_TRACE(behaviour.key);
        ExpectManifestBindsQuietly(behaviour);
    }
}

// Each case gives one line and no elements, and exactly one warning may come of it, so the absent
// members must stay silent while the cut size is reported by name. A fresh bed per case keeps the
// counts apart.
TEST(DrivenEffects, EveryListSizeFromTheLinesIsCutAtTheSharedLimitWithAWarning)
{
    struct Case {
        std::string_view key;
        const char* member;
        const char* typeWord;
    };
    const Case cases[] = {
        {kStateMachineKey, "m_CCNodeVectorSize", "u32"},
        {kGeometryColorControllerKey, "numDiffuseColorInterpolatorState", "u32"},
        {kSplinePathLoadWaypointKey, "num_waypoint", "s32"},
        {kSequenceFaderKey, "m_geometryCount", "s32"},
        {kVideoMarkersKey, "m_capacity", "s32"},
        {kDrowsyKey, "m_geo.size", "u32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        BehaviourTestBed bed;
        // 2000000000 still fits a signed 32-bit integer, whose largest value is 2147483647, so the
        // same text is a valid number for both u32 and s32 and the limit is what cuts it.
        bed.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(
                            std::string(c.key), LinesOf({{c.member, c.typeWord, "2000000000"}})));
        bed.Frames(3);
        EXPECT_EQ(bed.Warnings(), 1u);
        EXPECT_NE(bed.LogSinceStart().find(c.member), std::string::npos);
    }
    // The entries of one node too: every stop tag holds its node and entry.
    BehaviourTestBed bed;
    // One node with 70000 entries: the outer size is in range, so the cut seen below is that of
    // the inner list.
    bed.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(std::string(kStateMachineKey),
                                                             LinesOf({{"m_CCNodeVectorSize", "u32", "1"},
                                                                      {"NbrVideosInNode[0]", "u32", "70000"}})));
    auto* machine = bed.Find<TCCStateMachine>(kStateMachineKey);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->Node(0)->entries.size(), kMaxMemberListSize);
}

}  // namespace
}  // namespace vt::gametest
