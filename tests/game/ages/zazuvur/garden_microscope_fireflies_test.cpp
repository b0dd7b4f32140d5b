// The garden's microscope, the door towards the lamp and the door of node
// 122 with its fireflies, loaded in their nodes: the lens's picture and
// close-ups, the door's way through, the fireflies riding their carriers'
// boxes from their own phases, the layer groups; the tab's edits reaching the
// nodes; and bad data.
#include "game/ages/zazuvur/garden_microscope_fireflies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/animation/animation_pack.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/video/video.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/mesh_nodes.h"

namespace vt::gametest {
namespace {

constexpr std::string_view kLensPath = "global.state.zazuvur_general.microscope_lens_state";
constexpr std::string_view kDoorPath = "global.state.zazuvur_general.z04_n120_door_open";
constexpr std::string_view kButterfliesPath = "global.state.zazuvur_general.butterflys_out";
constexpr TVNodeLocation kMicroscopeNode{1, 4, 110};
constexpr TVNodeLocation kDoorNode{1, 4, 120};
constexpr TVNodeLocation kFirefliesNode{1, 4, 122};
constexpr float kScaling = 0.5f;
constexpr float kGlowClipSeconds = 2;
// Fly-in clip i lasts 4 + i seconds.
constexpr float kFlyInSeconds = 4;

std::string Indexed(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// Builds the microscope with the lens value in the state. Values past the last lens, such as 3 and
// 255, are accepted here so that the tests can see the fallback.
BehaviourCase MicroscopeCase(std::int64_t lens)
{
    NightCaseWriter w(w1_z04_n110a::kKey, kMicroscopeNode);
    w.Object("m_microscope_panel", NightObject::Panel).Object("m_microscope_panel_state", NightObject::Video);
    // The order of the KeyFrame calls matters, because the tests expect the frames to count up
    // from kKeyFrameBase: 7, 8 and 9 for lens 0, 1 and 2. A key frame added before this loop would
    // shift them, so the lever's comes after.
    for (std::size_t i = 0; i < w1_z04_n110a::kLensStates; ++i)
        w.KeyFrame(Indexed("m_microscope_panel_state_kf", i));
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.KeyFrame("m_lever_panel_state_kf");
    w.Unused({"m_microscopeRail", "m_microscopeHotspot"});
    w.Variable("m_lensState_variable", kLensPath, TVValueKind::U8, lens);
    w.Number("m_microscopeSubnode", "string", "w1_z04_n111");
    // Lens 0, 1 and 2 get vertices 1, 2 and 3, so index and vertex never coincide and a mix-up of
    // the two would show.
    for (std::size_t i = 0; i < w1_z04_n110a::kLensStates; ++i)
        w.Number(Indexed("m_vertexForLensState", i), "u8", std::to_string(i + 1));
    w.Number("m_railContextualState", "u32", "2").Number("m_railGrabState", "u32", "3");
    for (std::string_view hotspot : {"m_hotspotTo112", "m_hotspotTo113", "m_hotspotTo114"})
        w.Object(hotspot, NightObject::Hotspot);
    BehaviourCase c = w.Done();
    // The limit is put on the state entry once the case is finished, since the Variable call above
    // passes only path, type and value.
    StateOf(c, kLensPath).indexLimit = w1_z04_n110a::kLensStates;
    return c;
}

BehaviourCase DoorCase(bool open)
{
    NightCaseWriter w(w1_z04_n120::kKey, kDoorNode);
    w.Object("m_hotspotTo130", NightObject::Hotspot).Unused({"m_doorHotspot"});
    w.Variable("m_doorOpen_variable", kDoorPath, TVValueKind::Bool, open);
    w.Objects("m_door_panel", NightObject::Panel, 2).Objects("m_door_panel_state", NightObject::Video, 2);
    return w.Done();
}

// A clip of that length, looping or not.
NodeBuilder::ObjectMaker Clip(float seconds, bool looping)
{
    // Length and looping flag are copied into the maker, so it can run after this function has
    // returned, and each run makes a clip of its own.
    return [seconds, looping](TVEventRegistry& events) {
        auto clip = std::make_unique<TVAnimClip>(events);
        auto pack = MakeResource<TAnimationPack>();
        // The length has to be set before the pack is moved into the clip, because the local
        // handle must not be used after the move.
        pack->SetLength(seconds);
        clip->SetPack(std::move(pack));
        clip->SetLooping(looping);
        return clip;
    };
}

// The size and shape of a fireflies test: how many carriers and glows there are, and whether the
// carrier model holds the box a glow is hung on.
struct Swarm {
    std::uint32_t carriers = 3;
    std::uint32_t glows = 3;
    bool box = true;
};

// The carriers copy a model holding "firefly_box01" below its top node,
// the glows a bare model; the fly-out clips loop until told otherwise.
BehaviourCase FirefliesCase(bool out, Swarm swarm = {})
{
    NightCaseWriter w(w1_z04_n122::kKey, kFirefliesNode);
    w.Object("m_door_panel", NightObject::Panel).Object("m_door_panel_state", NightObject::Video);
    w.KeyFrame("m_door_panel_state_kf_open");
    w.Variable("m_butterflysOut_variable", kButterfliesPath, TVValueKind::Bool, out);
    w.Object("m_rail", NightObject::Rail).Object("m_railHotspot", NightObject::Link);
    w.Build([swarm](NodeBuilder& b) {
        TVRootNode& carrier = b.Model("carrier_model");
        // The box hangs under the node attached to the model's top, where BoxOf looks for it in a
        // copy, and it is added before the carriers group is made from the model.
        if (swarm.box)
            carrier.Top()->AttachedNode()->AddChild(EmptyNode("firefly_box01", MatTranslation({0, 0, 1})));
        b.Model("glow_model");
        // The groups name their models by full name, the node's name and a dot in front, unlike
        // the short names given to b.Model.
        const std::string prefix = TVNodeLoader::NodeName(1, 4, 122) + ".";
        b.InstancedClipGroup("carriers", swarm.carriers, prefix + "carrier_model");
        b.InstancedClipGroup("glows", swarm.glows, prefix + "glow_model");
        // The glow clip starts without looping, so a test that finds it looping knows the
        // behaviour switched it on.
        b.Object("clip", Clip(kGlowClipSeconds, false));
        // The flight clips are made for the full number of paths whatever the swarm's size, so a
        // swarm of eleven runs out of paths and not of objects.
        for (std::size_t i = 0; i < w1_z04_n122::kMaxFireflies; ++i) {
            // The looping flags start as the opposite of what a flying firefly ends with: fly-in
            // off, fly-out on. A behaviour that touched neither would fail the checks.
            b.Object("fly_in_" + std::to_string(i), Clip(kFlyInSeconds + static_cast<float>(i), false));
            b.Object("fly_out_" + std::to_string(i), Clip(1, true));
        }
    });
    w.Refer("m_multiActor", "carriers").Refer("m_multiActorLuci", "glows").Refer("m_clip", "clip");
    for (std::size_t i = 0; i < w1_z04_n122::kMaxFireflies; ++i)
        w.Refer(Indexed("m_clip_fly_in", i), "fly_in_" + std::to_string(i))
            .Refer(Indexed("m_clip_fly_out", i), "fly_out_" + std::to_string(i));
    w.Number("m_luci_scaling_factor", "f32", std::to_string(kScaling));
    // The name is given even though this case builds no such object. The plain swarm of three
    // expects no warning about that, and the test of the glow behaviour adds one under this very
    // name.
    w.Refer("m_glowAi", "glow_ai");
    return w.Done();
}

// The cast gives null for a child of another type. The tests use it on the "carriers" and "glows"
// groups, whose children are copies of a model.
TVRootNode* CopyIn(BehaviourTestBed& bed, std::string_view group, std::size_t i)
{
    return dynamic_cast<TVRootNode*>(bed.Find<TVClipGroup>(group)->GetChild(static_cast<std::uint32_t>(i)));
}

// Searches the given carrier's own copy of the model, so two carriers give two different boxes and
// a glow hung on the wrong carrier is noticed.
TVSceneNode* BoxOf(TVRootNode& carrier)
{
    return carrier.Top()->AttachedNode()->FindNode(w1_z04_n122::kBoxNode);
}

TVAnimClip* ClipNamed(BehaviourTestBed& bed, std::string_view name)
{
    return bed.Find<TVAnimClip>(name);
}

// The clip the root was last told to play and where it started, or null.
const TVClipPlayer* LastPlayer(TVRootNode& root)
{
    // The count is unsigned, so n - 1 with no players would wrap to a huge index; the zero case is
    // answered first.
    const std::size_t n = root.Mixer().PlayerCount();
    return n == 0 ? nullptr : root.Mixer().Player(n - 1);
}

// Looks for any text in the log since the start, not only warnings: the tests pass "WARNING: ",
// "ERROR: " or part of a message.
bool Warned(BehaviourTestBed& bed, std::string_view text)
{
    return bed.LogSinceStart().find(text) != std::string::npos;
}

TEST(GardenMicroscope, TheLensPicksThePictureAndTheOneCloseUpItOpens)
{
    struct Case {
        std::int64_t lens;
        std::int32_t frame;  // -1: the video's start
        bool to112, to113, to114;
    };
    // Key frames 7, 8, 9 for lens 0, 1, 2.
    const Case cases[] = {
        {0, 7, false, true, false},  {1, 8, true, false, false},    {2, 9, false, false, true},
        {3, -1, false, false, false}, {255, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lens " + std::to_string(c.lens));
        auto bed = LoadedCase(MicroscopeCase(c.lens));
        EXPECT_EQ(ShownOn(*bed, "m_microscope_panel"), ObjectNamed(*bed, "m_microscope_panel_state"));
        auto* video = bed->Find<TVVideo>(ObjectOf("m_microscope_panel_state"));
        // The mark -1 cannot be a frame number, so it stands for the start of the video's range,
        // where an unknown lens value leaves the picture.
        EXPECT_EQ(video->CurrentFrame(), c.frame < 0 ? video->RangeStart() : static_cast<std::uint32_t>(c.frame));
        // The close-ups do not follow the lens in number order: lens 0 opens 113, lens 1 opens 112
        // and lens 2 opens 114. An unknown value opens none of them.
        EXPECT_EQ(HotspotOn(*bed, "m_hotspotTo112"), c.to112);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspotTo113"), c.to113);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspotTo114"), c.to114);
        auto* lever = bed->Find<TVVideo>(ObjectOf("m_lever_panel_state"));
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), lever);
        // The lever rests at its start for all the lens values, although the manifest gives it a
        // key frame too.
        EXPECT_EQ(lever->CurrentFrame(), lever->RangeStart());
        EXPECT_EQ(Warned(*bed, "is none of 0, 1 and 2"), c.lens > 2);
    }
}

// The door variable decides only the hotspot. Both leaves show their videos at the start of the
// range whether the door is open or shut.
TEST(GardenDoor, TheWayToTheLampFollowsTheDoorAndTheLeavesStandAtTheirStart)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "shut");
        auto bed = LoadedCase(DoorCase(open));
        EXPECT_EQ(HotspotOn(*bed, "m_hotspotTo130"), open);
        for (std::size_t i = 0; i < 2; ++i) {
            auto* video = bed->Find<TVVideo>(ObjectOf(Indexed("m_door_panel_state", i)));
            EXPECT_EQ(ShownOn(*bed, Indexed("m_door_panel", i)), video);
            EXPECT_EQ(video->CurrentFrame(), video->RangeStart());
        }
    }
}

TEST(GardenFireflies, WithTheButterfliesOutTheDoorStandsOpenAndNoGlowIsDrawn)
{
    auto bed = LoadedCase(FirefliesCase(true));
    // Read before the first frame, so that the loop below can tell that the set-up left the
    // carriers' layer group alone.
    const std::int32_t carrierGroup = CopyIn(*bed, "carriers", 0)->GetLayerGroup();
    bed->Frame();
    EXPECT_EQ(ShownOn(*bed, "m_door_panel"), ObjectNamed(*bed, "m_door_panel_state"));
    // The open door's key frame is the first one FirefliesCase asks for, so it is kKeyFrameBase
    // itself.
    EXPECT_EQ(FrameOf(*bed, "m_door_panel_state"), kKeyFrameBase);
    EXPECT_TRUE(bed->Find(ObjectOf("m_railHotspot"))->Shown());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(CopyIn(*bed, "glows", i)->GetRenderLayer(), TVDrawable::kNoLayer);
        EXPECT_EQ(CopyIn(*bed, "carriers", i)->GetLayerGroup(), carrierGroup);
        // A glow hung on a carrier would have a parent here; with the butterflies out the glows
        // stay unattached.
        EXPECT_EQ(CopyIn(*bed, "glows", i)->CarrierNode()->Parent(), nullptr);
    }
    EXPECT_FALSE(ClipNamed(*bed, "clip")->IsLooping());
    EXPECT_NE(bed->Find<TVDrawable>(ObjectOf("m_door_panel"))->GetLayerGroup(), w1_z04_n122::kDoorGroup);
}

// The number of flying fireflies is the smallest of carriers, glows and flight paths: 11 and 11
// give 10, 3 and 2 give 2. Those carriers are hidden and loop their fly-in clip, and the glows are
// drawn in their place.
TEST(GardenFireflies, WithTheButterfliesInEachGlowRidesItsCarriersBox)
{
    struct Case {
        std::string name;
        Swarm swarm;
        // How many carriers, counted from index 0, should get a flight.
        std::size_t flying;
        std::string_view warning;  // empty: none
    };
    const Case cases[] = {
        {"no carriers", {0, 0, true}, 0, ""},
        {"three", {3, 3, true}, 3, ""},
        {"ten", {10, 10, true}, 10, ""},
        {"eleven: one past the flight paths", {11, 11, true}, 10, "glows and flight paths for 10"},
        {"fewer glows than carriers", {3, 2, true}, 2, "glows and flight paths for 2"},
        {"no box", {3, 3, false}, 3, "has no \"firefly_box01\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bed = LoadedCase(FirefliesCase(false, c.swarm));
        bed->Frame();
        EXPECT_EQ(FrameOf(*bed, "m_door_panel_state"), bed->Find<TVVideo>(ObjectOf("m_door_panel_state"))->RangeStart());
        EXPECT_TRUE(bed->Find(ObjectOf("m_railHotspot"))->Shown());
        EXPECT_TRUE(ClipNamed(*bed, "clip")->IsLooping());
        EXPECT_EQ(bed->Find<TVDrawable>(ObjectOf("m_door_panel"))->GetLayerGroup(), w1_z04_n122::kDoorGroup);
        for (std::size_t i = 0; i < c.swarm.carriers; ++i) {
            SCOPED_TRACE("carrier " + std::to_string(i));
            TVRootNode* carrier = CopyIn(*bed, "carriers", i);
            EXPECT_EQ(carrier->GetLayerGroup(), w1_z04_n122::kFireflyGroup);
            const bool flies = i < c.flying;
            // A flying carrier is itself invisible and only moves the glow; a carrier left without
            // glow or path stays visible where it is.
            EXPECT_EQ(carrier->IsVisible(), !flies);
            // The eleventh carrier has no clips named after it, so its index must not be looked
            // up.
            if (i < w1_z04_n122::kMaxFireflies) {
                EXPECT_EQ(ClipNamed(*bed, "fly_in_" + std::to_string(i))->IsLooping(), flies);
                EXPECT_EQ(ClipNamed(*bed, "fly_out_" + std::to_string(i))->IsLooping(), !flies);
            }
            const TVClipPlayer* flight = LastPlayer(*carrier);
            // A carrier that does not fly has been told to play nothing, so null is expected on
            // both sides.
            EXPECT_EQ(flight != nullptr ? flight->Clip() : nullptr,
                      flies ? ClipNamed(*bed, "fly_in_" + std::to_string(i)) : nullptr);
            // In the swarm of three carriers and two glows there is no third glow to fetch.
            if (i >= c.swarm.glows)
                continue;
            TVRootNode* glow = CopyIn(*bed, "glows", i);
            // This holds for the eleventh glow as well, which stays visible though it has no
            // flight.
            EXPECT_EQ(glow->IsVisible(), true);
            if (!flies)
                continue;
            EXPECT_EQ(glow->CarrierNode()->GetLocalMatrix(), MatScaling({kScaling, kScaling, kScaling, 1}));
            // Without the box the glow still plays its clip and has its scale, but it hangs on
            // nothing.
            EXPECT_EQ(glow->CarrierNode()->Parent(), c.swarm.box ? BoxOf(*carrier) : nullptr);
            const TVClipPlayer* shine = LastPlayer(*glow);
            ASSERT_NE(shine, nullptr);
            EXPECT_EQ(shine->Clip(), ClipNamed(*bed, "clip"));
        }
        // Any warning at all counts here, so the rows with an empty text, the one without carriers
        // among them, must load quietly.
        EXPECT_EQ(Warned(*bed, "WARNING: "), !c.warning.empty()) << bed->LogSinceStart();
        if (!c.warning.empty()) {
            EXPECT_TRUE(Warned(*bed, c.warning)) << bed->LogSinceStart();
        }
    }
}

TEST(GardenFireflies, EachFireflyStartsFromItsOwnPhaseTheCarrierDrawingFirst)
{
    auto bed = LoadedCase(FirefliesCase(false));
    // The value is queued before the frame in which the set-up draws its phases. Frame(0) then
    // lets no time pass, so a player's time is still the drawn phase times the clip's length: 0.3
    // of 4 s is 1.2 s.
    bed->ScriptNextFloat(0.3);
    bed->Frame(0);
    // Carrier 0 draws first: 0.3 of its 4 s flight.
    EXPECT_NEAR(LastPlayer(*CopyIn(*bed, "carriers", 0))->Time(), 0.3f * kFlyInSeconds, 1e-4f);
    std::vector<float> phases;
    for (std::size_t i = 0; i < 3; ++i) {
        const float glow = LastPlayer(*CopyIn(*bed, "glows", i))->Time();
        EXPECT_GE(glow, 0.0f);
        EXPECT_LT(glow, kGlowClipSeconds);
        // Dividing by each clip's own length, 4, 5 and 6 s for the carriers and 2 s for the glows,
        // turns the times into fractions that can be compared with one another.
        phases.push_back(LastPlayer(*CopyIn(*bed, "carriers", i))->Time() / (kFlyInSeconds + static_cast<float>(i)));
        phases.push_back(glow / kGlowClipSeconds);
    }
    // After sorting, equal phases lie side by side, so one pass over neighbours finds any two of
    // the six that match.
    std::sort(phases.begin(), phases.end());
    EXPECT_EQ(std::adjacent_find(phases.begin(), phases.end()), phases.end()) << "two fireflies in step " << ::testing::PrintToString(phases);
    // The set-up runs once per activation.
    const std::size_t players = CopyIn(*bed, "glows", 0)->Mixer().PlayerCount();
    // A set-up repeated on later frames would add players to the glow. The check allows fewer, so
    // a player that ends does not break it.
    bed->Frames(3);
    EXPECT_LE(CopyIn(*bed, "glows", 0)->Mixer().PlayerCount(), players);
}

TEST(GardenFireflies, TheGlowBehaviourJoinsTheFirefliesGroup)
{
    const BehaviourCase c = FirefliesCase(false);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // The glow behaviour is not part of the case, so it is added to the recipe, in the same node
    // and under the name m_glowAi refers to.
    NodeRecipe recipe = RecipeOf(c);
    recipe.Behaviour("aibugglows",
                     testkit::MemberLines().String("m_multiActor", TVNodeLoader::NodeName(1, 4, 122) + ".glows"),
                     "glow_ai");
    bed.Load(c.node, recipe);
    bed.Frame();
    auto* glowAi = bed.Find<TVAIBugGlows>("glow_ai");
    ASSERT_NE(glowAi, nullptr);
    EXPECT_EQ(glowAi->GlowHolder()->GetLayerGroup(), w1_z04_n122::kFireflyGroup);
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(GardenFireflies, GlowsThatAreTheCarriersThemselvesStayInPlace)
{
    BehaviourCase c = FirefliesCase(false);
    // Both group members now name the carriers, so a copy would have to hang on a box inside its
    // own tree. The behaviour must refuse with a warning and leave the copies without a parent.
    MemberOf(c, "m_multiActorLuci").value = TVNodeLoader::NodeName(1, 4, 122) + ".carriers";
    auto bed = LoadedCase(c);
    bed->Frame();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(CopyIn(*bed, "carriers", i)->CarrierNode()->Parent(), nullptr);
    EXPECT_TRUE(Warned(*bed, "lies in its own glow's tree")) << bed->LogSinceStart();
}

// Each block has its own bed, so an edit in one cannot reach the next. The binding is made before
// the node is loaded, and the edit shows only after the reload.
TEST(GardenMicroscopeAndFireflies, TheZazuvurTabsEditsShowAfterAReload)
{
    {
        const BehaviourCase c = MicroscopeCase(1);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        TVZazuvurContext tab{binding.Slots()};
        // The lens goes from 1 to 2, so hotspot 112 must go off, 114 come on and the picture move
        // to the third key frame.
        ZazuvurSetLensSize(tab, 2);
        bed.Reload();
        EXPECT_FALSE(HotspotOn(bed, "m_hotspotTo112"));
        EXPECT_TRUE(HotspotOn(bed, "m_hotspotTo114"));
        EXPECT_EQ(FrameOf(bed, "m_microscope_panel_state"), kKeyFrameBase + 2);
    }
    {
        const BehaviourCase c = FirefliesCase(false);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        bed.Frame();
        // Shows that the glow was attached before the edit, so the checks after the reload prove a
        // change and not a starting state.
        EXPECT_NE(CopyIn(bed, "glows", 0)->CarrierNode()->Parent(), nullptr);
        TVZazuvurContext tab{binding.Slots()};
        // This setter speaks of beetles, but the checks below show it changes the variable the
        // fireflies read as butterflies out.
        ZazuvurSetBeetlesOut(tab, true);
        bed.Reload();
        bed.Frame();
        EXPECT_EQ(CopyIn(bed, "glows", 0)->GetRenderLayer(), TVDrawable::kNoLayer);
        EXPECT_EQ(FrameOf(bed, "m_door_panel_state"), kKeyFrameBase);
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    }
    {
        const BehaviourCase c = DoorCase(false);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        TVZazuvurContext tab{binding.Slots()};
        // The tab calls this the study door; it is the variable behind the way to node 130.
        ZazuvurSetStudyDoorUnlocked(tab, true);
        bed.Reload();
        EXPECT_TRUE(HotspotOn(bed, "m_hotspotTo130"));
    }
}

TEST(GardenMicroscopeAndFireflies, TheFullManifestsBindQuietly)
{
    ExpectManifestBindsQuietly(MicroscopeCase(1));
    ExpectManifestBindsQuietly(DoorCase(true));
    // Both states of the butterflies are bound, since they lead the behaviour down different
    // paths.
    ExpectManifestBindsQuietly(FirefliesCase(false));
    ExpectManifestBindsQuietly(FirefliesCase(true));
}

TEST(GardenMicroscopeAndFireflies, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase cases[] = {MicroscopeCase(1), DoorCase(true), FirefliesCase(false), FirefliesCase(true)};
    for (const BehaviourCase& base : cases) {
        SCOPED_TRACE(base.key);
        std::vector<RobustnessCase> rows = RobustnessTable(base);
        // StateOf hands out the entry for writing, as MicroscopeCase uses it, so it is asked on a
        // copy and the base case stays constant.
        BehaviourCase copy = base;
        // The key is compared first because only the fireflies' case has this variable; the other
        // cases never reach the lookup.
        const bool butterfliesIn =
            base.key == w1_z04_n122::kKey && !std::get<bool>(StateOf(copy, kButterfliesPath).value);
        // With the butterflies out no glow is hung on a carrier, so the messages these two rows
        // wait for are asked for only with them in.
        if (butterfliesIn) {
            rows.push_back({"the glow behaviour of another class", [](BehaviourCase& b) {
                                MemberOf(b, "m_glowAi").value = TVNodeLoader::NodeName(1, 4, 122) + ".m_door_panel";
                            }});
            rows.push_back({"clip groups naming the door", [](BehaviourCase& b) {
                                for (std::string_view m : {"m_multiActor", "m_multiActorLuci"})
                                    MemberOf(b, m).value = TVNodeLoader::NodeName(1, 4, 122) + ".m_door_panel";
                            }});
        }
        // The rows are recognised by their names, so a name changed above has to change here too,
        // or its check is silently skipped.
        RunRobustnessTable(base, rows, [](BehaviourTestBed& bed, const RobustnessCase& row) {
            if (row.name == "the glow behaviour of another class") {
                EXPECT_TRUE(Warned(bed, "which is not the glows' behaviour")) << bed.LogSinceStart();
            }
            if (row.name == "clip groups naming the door") {
                EXPECT_TRUE(Warned(bed, "ERROR: ")) << bed.LogSinceStart();
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
