// The ripple, the glow cue, the billboard and the insect glows: offered by
// the catalog with a 3-D device only, and each run through the robustness
// table with its member manifest (counts below zero or far too large among
// the cases) and bound quietly from its full manifest.

#include <gtest/gtest.h>

#include "core/loading/class_catalog.h"
#include "game/viewer_engine.h"
#include "game/interface/billboards.h"
#include "game/interface/geometry_fader.h"
#include "game/interface/list_size.h"
#include "game/interface/vertex_ripple.h"
#include "render/mesh/render_task.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/mesh_nodes.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

// MeshCases() describes the same four behaviours in the same order, but neither list is built from
// the other. A key added in only one place is tested only there: here for being offered, there for
// loading and binding.
constexpr std::string_view kMeshKeys[] = {kRippleKey, kGeometryFaderKey, kBillboardingSphericalKey, kBugGlowsKey};

// Outlives every bed the table makes.
TVPrimitiveContext& Primitives()
{
    // A function-local static is built on the first call and destroyed at program exit, so the
    // meshes of all cases share one context.
    static TVPrimitiveContext primitives;
    return primitives;
}

// Water with a child holding a weighted mesh, a glow, a sprite, an insect
// model copied twice, its particles, an interpolator and a lightset.
void MeshObjects(BehaviourTestBed& bed, NodeBuilder& b)
{
    // One weight for each of the three vertices, falling from 1 through 0.5 to 0. They travel with
    // the mesh under the ripple's own key, and the ripple's manifest turns on useVertexWeight[0]
    // to have them used.
    const float weights[] = {1, 0.5f, 0};
    auto mesh = TriangleMesh(Primitives(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                             {FloatArray(TVAIRipple::kWeightKey, weights)});
    // The one triangle list is shared by the surface, the glow, the insect's body and its light.
    const TVResourceRef<TVIndexedTriangleList> meshes[] = {mesh};
    auto water = EmptyNode("water", kIdentityMatrix);
    // The node attached as "water" has no mesh of its own. The ripple's manifest names only
    // "water", so the mesh has to be found through this child.
    water->AddChild(MeshNode(Primitives(), "surface", MatTranslation({0, 6, 0}), meshes));
    b.NodeDrawable("water").AttachNode(water);
    b.NodeDrawable("glow").AttachNode(MeshNode(Primitives(), "glow", MatTranslation({0, 6, 0}), meshes));
    b.NodeDrawable("sprite").AttachNode(EmptyNode("sprite", MatTranslation({1, 5, 0})));
    auto insect = MeshNode(Primitives(), "body", MatTranslation({0, 8, 0}), meshes);
    // The bug glows' manifest names these two parts by their bare node names, "body" as the target
    // and "light" as the glow, so the names here and there must stay equal.
    insect->AddChild(MeshNode(Primitives(), "light", kIdentityMatrix, meshes));
    b.LinkNode("insect").AttachNode(insect);
    // This call works on the bed's scene and clock, which is why MeshObjects takes the bed as well
    // as the builder. The full path repeats the node {1, 3, 94} set in MeshCases and must change
    // with it.
    InstancedClipGroup(bed.scene, bed.clock, bed.contexts.hierarchies, "swarm", 2, "w1_z03_n094.insect");
    b.ParticleSystem("bugs");
    b.Interpolator("wave", 0, 1, 500);
    // Not the same as the insect's "light" node: the fader's manifest names this lightset by its
    // full path, while the bug glows name the model's part without one.
    b.Lightset("light");
}

std::vector<BehaviourCase> MeshCases()
{
    // The path form of c.node below, {1, 3, 94}, with its closing dot. Both must name the same
    // node, or the manifests would point at objects that MeshObjects did not put there.
    const std::string n = "w1_z03_n094.";
    // The state rows default to none; only the bug glows pass one, for the variable that their
    // m_condition names.
    auto make = [](std::string_view key, MemberManifest members, std::vector<StateRow> state = {}) {
        BehaviourCase c;
        c.key = std::string(key);
        c.node = {1, 3, 94};
        c.members = std::move(members);
        c.state = std::move(state);
        return c;
    };
    // The ripple asks for two modifiers and fills them unevenly: index 0 has the plain numbers and
    // an amplitude interpolator, index 1 only the factor and frequency interpolators. Its count
    // row alone carries a fourth value, the largest list size. Vector members write their numbers
    // inside the type text and leave the value text empty.
    return {
        make(kRippleKey, {{"m_geometryToRipple", "string", n + "water"},
                          {"m_numModifier", "u32", "2", kMaxMemberListSize},
                          {"isPlanar[0]", "bool", "1"},
                          {"amplitude[0]", "f32", "0.2"},
                          {"factor[0]", "f32", "0.004"},
                          {"frequency[0]", "f32", "3"},
                          {"useVertexWeight[0]", "bool", "1"},
                          {"invertAlpha[0]", "bool", "1"},
                          {"vectorNormalToPlane[0]", "vector3(0, 0, 1)", ""},
                          {"amplitudeInterpolator[0]", "string", n + "wave"},
                          {"factorInterpolator[1]", "string", n + "wave"},
                          {"frequencyInterpolator[1]", "string", n + "wave"}}),
        make(kGeometryFaderKey, {{"m_destinationGeometryResName", "string", n + "glow"},
                                 {"m_targetPitch", "f32", "10"},
                                 {"m_targetYaw", "f32", "20"},
                                 {"m_targetObjectResName", "string", n + "sprite"},
                                 {"m_angleMin", "f32", "40"},
                                 {"m_angleMax", "f32", "10"},
                                 {"m_speedIn", "f32", "1"},
                                 {"m_speedOut", "f32", "1"},
                                 {"m_exponent", "f32", "2"},
                                 {"m_constantIntensity", "vector3(1, 0.5, 0.25)", ""},
                                 {"m_interpolatorResName", "string", n + "light"},
                                 {"m_blendModeSrc", "u32", "5"},
                                 {"m_blendModeDest", "u32", "2"},
                                 {"m_alphaMin", "f32", "0"},
                                 {"m_alphaMax", "f32", "1"}}),
        make(kBillboardingSphericalKey, {{"m_geometry", "string", n + "sprite"}}),
        make(kBugGlowsKey, {{"m_multiActor", "string", n + "swarm"},
                            {"m_glowNodeName", "string", "light"},
                            {"m_targetNodeName", "string", "body"},
                            {"m_glowSize", "f32", "0.3"},
                            {"m_glowDistanceFromTarget", "f32", "0.5"},
                            {"m_condition", "string", "global.state.bugs.shown"},
                            {"m_particleSystem", "string", n + "bugs"}},
             {{"global.state.bugs.shown", TVValueKind::Bool, 1}}),
    };
}

TEST(MeshEffects, TheCatalogOffersTheFourKeysWithA3DDeviceOnly)
{
    BehaviourTestBed bed;
    TVClassCatalog catalog;
    OfferGameBehaviours(catalog, bed.context);
    for (const bool threeD : {true, false}) {
        // A new registry for each pass, so that nothing registered with the 3-D device is still
        // there when the same catalog is offered without one.
        TVClassRegistry registry{bed.scene, bed.files};
        FillClassRegistry(registry, catalog, threeD);
        for (std::string_view key : kMeshKeys) {
            SCOPED_TRACE(testing::Message() << key << (threeD ? " in 3-D" : " in software"));
            std::unique_ptr<TVAIObject> made = registry.CreateBehaviour(key, key);
            // One check for both directions: with threeD true the behaviour must be made, with
            // threeD false the result must be null.
            EXPECT_EQ(made != nullptr, threeD);
        }
    }
}

TEST(MeshEffectsRobustness, EveryCaseOfEveryBehaviourLoadsRunsAndLeavesItsNode)
{
    // Taken by value, because the loop sets the prepare and objects callbacks on it.
    for (BehaviourCase behaviour : MeshCases()) {
        SCOPED_TRACE(behaviour.key);
        // The clip group is made on the bed the table makes for each case.
        BehaviourTestBed* current = nullptr;
        // The objects callback receives only the builder, so prepare notes the bed first. It must
        // run before objects, which dereferences the pointer; both capture the local by reference
        // and are good for this round only.
        behaviour.prepare = [&current](BehaviourTestBed& bed) { current = &bed; };
        behaviour.objects = [&current](NodeBuilder& b) { MeshObjects(*current, b); };
        // The callback runs with the behaviour's node still current. It then loads another node
        // and runs three frames, so that leaving, and the frames after it, are exercised for each
        // case as well.
        RunRobustnessTable(behaviour, RobustnessTable(behaviour), [&behaviour](BehaviourTestBed& bed, const RobustnessCase&) {
            EXPECT_EQ(bed.CurrentNode(), behaviour.node);
            bed.Load({1, 1, 10});
            bed.Frames(3);
        });
    }
}

TEST(MeshEffectsRobustness, EveryFullManifestBindsQuietly)
{
    for (BehaviourCase behaviour : MeshCases()) {
        SCOPED_TRACE(behaviour.key);
        BehaviourTestBed* current = nullptr;
        behaviour.prepare = [&current](BehaviourTestBed& bed) { current = &bed; };
        behaviour.objects = [&current](NodeBuilder& b) { MeshObjects(*current, b); };
        // No altered members here: the manifest goes in as written, with the objects it names
        // supplied by MeshObjects. A complaint therefore points to a manifest row or an object
        // name that no longer matches.
        ExpectManifestBindsQuietly(behaviour);
    }
}

}  // namespace
}  // namespace vt::gametest
