// The three guides in their nodes: which guide's hotspot the test's result
// enables, where the savegame's places put each guide, which guides show in
// their node and the neighbouring one, data that would loop without end, the
// flare chain on the shared interpolators, and the dialog's choice reaching
// the node after a reload.
#include "game/ages/vudurir/three_guides.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/state_variable.h"
#include "game/interface/geometry_fader.h"
#include "game/interface/vertex_ripple.h"
#include "game/viewer_engine.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/device_registries.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

using Kind = TGuide::Kind;

// Three nodes of one zone: where the guides stand, where their twins stand, and one that no
// guide's data names.
constexpr TVNodeLocation kGuideNode{4, 3, 70};
constexpr TVNodeLocation kAdjacentNode{4, 3, 80};
constexpr TVNodeLocation kElsewhere{4, 3, 90};
// Object paths start with these names, which have to match the locations above: w4_z03_n070 is {4,
// 3, 70}.
const std::string kGuideName = "w4_z03_n070";
const std::string kAdjacentName = "w4_z03_n080";
// This table and the three below it, like kShown, are indexed by kind: 0 fire, 1 water, 2 wind.
// Their order has to stay the same in all of them.
constexpr std::string_view kKinds[] = {"fire", "water", "wind"};
constexpr std::string_view kLists[] = {"fireGuides", "waterGuides", "windGuides"};
constexpr std::string_view kTwins[] = {"m_adjacentFireGuide.", "m_adjacentWaterGuide.", "m_adjacentWindGuide."};
constexpr std::string_view kPlaces[] = {"FireGuidePosition", "WaterGuidePosition", "WindGuidePosition"};

std::string StatePath(std::string_view group, std::string_view name)
{
    return "global.state." + std::string(group) + "." + std::string(name);
}

std::string PlacePath(std::size_t kind)
{
    return StatePath("3guides_puzzle", kPlaces[kind]);
}

// Objects of guide i of a kind in a node: "<kind>_<i>_<what>".
std::string ObjectName(std::size_t kind, std::size_t i, std::string_view what)
{
    return std::string(kKinds[kind]) + "_" + std::to_string(i) + "_" + std::string(what);
}

// What the guides' visibility shows best: each kind's own drawable.
constexpr std::string_view kShown[] = {"geometry", "wave", "tornado"};

// The wind's orbital system, with the force its steps switch.
testkit::ParticleSystemData OrbitalSystem()
{
    testkit::ParticleSystemData data;
    data.forces = {{3, "orbit", {}, {}, 0, 0, 0, 1}};
    return data;
}

// As it stands, this gives one guide of each kind, fire chosen, the test done and the puzzle open,
// so that the fire hotspot is on and every guide shows. Tests change just the fields they are
// about.
struct Guides {
    // Per kind: the places, each valid at start or not.
    std::array<std::vector<bool>, 3> valid{{{true}, {true}, {true}}};
    // Index of each kind's guide in its list; -1 asks for a random place among those valid at the
    // start.
    std::array<std::int64_t, 3> places{0, 0, 0};
    std::int64_t personality = 2;
    bool done = true;
    bool won = false;
    // The first fire guide says it is an adjacent one.
    bool adjacentInList = false;
    // The fire twins say they are none.
    bool twinsDeny = false;
};

// Turns the settings into what the manager reads: its members, the state variables, and a builder
// for the objects that the members name.
BehaviourCase GuidesCase(const Guides& g = {})
{
    BehaviourCase c;
    c.key = std::string(TVAIGuidesManager::kKey);
    c.node = kGuideNode;
    const auto member = [&c](std::string name, std::string_view type, std::string value) {
        c.members.push_back({std::move(name), std::string(type), std::move(value)});
    };
    // Adds a state variable and the member that holds its path. The path has to be copied into the
    // member first, as the row is moved away after that.
    const auto variable = [&c, &member](std::string_view name, StateRow row) {
        member(std::string(name), "string", row.path);
        c.state.push_back(std::move(row));
    };
    variable("m_player_personality_var", {StatePath("personality_test", "player_personality_var"), TVValueKind::S8,
                                          g.personality});
    variable("m_player_personality_test_done_var",
             {StatePath("personality_test", "player_personality_testDone"), TVValueKind::Bool, g.done});
    variable("m_guidePuzzleWon_var", {StatePath("3guides_puzzle", "3guidesPuzzle_won"), TVValueKind::Bool, g.won});
    c.state.push_back({StatePath("sound", "personality_done"), TVValueKind::Bool, g.done});
    // The places go into the state alone; no member holds their paths. The index limit is the size
    // of that kind's list, 0 for an empty one.
    for (std::size_t kind = 0; kind < 3; ++kind)
        c.state.push_back({.path = PlacePath(kind), .kind = TVValueKind::S8, .value = g.places[kind],
                           .indexLimit = static_cast<std::int64_t>(g.valid[kind].size())});
    // These three have to name something that exists, but no test looks at them, so they share one
    // spare drawable.
    for (std::string_view unused : {"m_aiGeoColorController", "m_offrand_effect", "m_offrand_effect_emitter_dummy"})
        member(std::string(unused), "string", kGuideName + ".spare");

    std::vector<std::pair<std::string, std::string>> objects;  // node, kind of object + name
    for (std::size_t kind = 0; kind < 3; ++kind) {
        const std::string list(kLists[kind]);
        // The size comes before the items. An empty list writes a size of 0 and no items, which
        // one of the tests below relies on.
        member(list + ".size", "u32", std::to_string(g.valid[kind].size()));
        for (std::size_t i = 0; i < g.valid[kind].size(); ++i) {
            const std::string item = list + ".item[" + std::to_string(i) + "].";
            // Each guide is written twice: as itself under "fireGuides.item[0]." and as its twin
            // under "fireGuides.item[0].m_adjacentFireGuide.". The twin has the same members but
            // names the neighbouring node.
            for (const bool twin : {false, true}) {
                const std::string prefix = twin ? item + std::string(kTwins[kind]) : item;
                const std::string& node = twin ? kAdjacentName : kGuideName;
                // Adds the member that names an object and, for the guide itself, notes the object
                // to be built. With twins noted too, each name would be built twice in one node.
                const auto object = [&](std::string_view name, std::string_view what, std::string_view type) {
                    const std::string objectName = ObjectName(kind, i, what);
                    member(prefix + std::string(name), "string", node + "." + objectName);
                    // A twin's objects bear its guide's names in its own node.
                    if (!twin)
                        objects.emplace_back(std::string(type), objectName);
                };
                member(prefix + "m_guideNode", "string", node);
                // Normally a twin says it is adjacent and a listed guide says it is not. The two
                // switches turn this round, one for the fire twins and one for the first fire
                // guide.
                const bool adjacent = twin ? !(g.twinsDeny && kind == 0) : (g.adjacentInList && kind == 0 && i == 0);
                member(prefix + "m_isAnAdjacentNode", "bool", adjacent ? "1" : "0");
                member(prefix + "m_isValidAtStart", "bool", g.valid[kind][i] ? "1" : "0");
                object("m_guideHotspot", "hotspot", "hotspot");
                object("m_interpolatorLinearFade", "fade", "interpolator");
                object("m_flash_flare", "flare", "drawable");
                object("m_ps_sparks", "sparks", "particles");
                object("m_ps_flash", "flash", "particles");
                // Twins name the fader of the guide node too, not one in their own.
                member(prefix + "m_flashFlareAiGeoFaderRes", "string", kGuideName + ".aigeometryfader");
                // Water has no ripple. For the other two the path ends in "fire_ripple" or
                // "wind_ripple", the names under which RecipeOf adds the ripple behaviours.
                if (kind != 1)
                    member(prefix + (kind == 0 ? "m_aiRippleFire" : "m_aiRippleTornado"), "string",
                           node + "." + std::string(kKinds[kind]) + "_ripple");
                if (kind == 0) {
                    // The fire's geometry is a list of its own, here with a single item, while the
                    // wave and the tornado are plain members.
                    member(prefix + "geometry_fire.size", "u32", "1");
                    object("geometry_fire.item[0].m_geometry", "geometry", "drawable");
                    object("m_psSmoke", "smoke", "particles");
                } else if (kind == 1) {
                    object("m_wave", "wave", "drawable");
                    object("m_psGeyser", "geyser", "particles");
                } else {
                    object("m_tornado", "tornado", "drawable");
                    object("m_psOrbital", "orbital", "orbital");
                }
            }
        }
    }
    // The list is captured by copy, because the builder runs at node loads long after this
    // function has returned.
    c.objects = [objects](NodeBuilder& b) {
        b.NodeDrawable("spare");
        for (const auto& [type, name] : objects) {
            if (type == "hotspot")
                b.Hotspot(name);
            else if (type == "interpolator")
                b.Interpolator(name, 0, 1, 100);
            else if (type == "particles")
                b.ParticleSystem(name);
            else if (type == "orbital")
                b.ParticleSystem(name, OrbitalSystem());
            else
                b.NodeDrawable(name);
        }
    };
    return c;
}

// The two shared flare interpolators, 0 to 1 over 200 ms.
void AddSharedFlares(BehaviourTestBed& bed)
{
    // Call this before the node is loaded: the guides look for these two under "shared." and hang
    // their handlers on them. The scene owns them, so they outlast the nodes.
    for (std::string_view name : {"i_guide_flare_fade_in", "i_guide_flare_fade_out"}) {
        auto flare = std::make_unique<TVInterpolatorObject>(bed.events, &bed.clock);
        flare->SetName(std::string(name));
        flare->SetKinds(0, 0);
        flare->Interpolator()->SetRange(0.0, 1.0);
        flare->Interpolator()->SetDuration(200);
        // Without looping each comes to an end, and the end is what moves the flare chain on.
        flare->SetLooping(false);
        bed.scene.AddObject(std::move(flare), TVSceneList::Shared);
    }
}

TVInterpolatorObject* Flare(BehaviourTestBed& bed, bool fadeIn)
{
    return dynamic_cast<TVInterpolatorObject*>(
        bed.scene.ResolvePath(fadeIn ? "shared.i_guide_flare_fade_in" : "shared.i_guide_flare_fade_out"));
}

NodeRecipe RecipeOf(const BehaviourCase& c)
{
    // The two ripples have the same key and are told apart by their instance names, which the
    // members of the fire and wind guides refer to.
    NodeRecipe recipe;
    recipe.Objects(c.objects)
        .Behaviour(c.key, LinesOf(c.members))
        .Behaviour("aigeometryfader")
        .Behaviour("airipple", {}, "fire_ripple")
        .Behaviour("airipple", {}, "wind_ripple");
    return recipe;
}

std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, TVNodeLocation node = kGuideNode)
{
    // Flares and state must be there before the load that reads them. The one frame after it lets
    // the guides make their first choice of what shows.
    auto bed = std::make_unique<BehaviourTestBed>();
    AddSharedFlares(*bed);
    bed->SetState(c.state);
    bed->Load(node, RecipeOf(c));
    bed->Frame();
    return bed;
}

TVAIGuidesManager* Manager(BehaviourTestBed& bed)
{
    return bed.Find<TVAIGuidesManager>(TVAIGuidesManager::kKey);
}

// A hotspot that is not in the loaded node counts as off, so a wrong name fails only where a test
// expects it on.
bool HotspotOn(BehaviourTestBed& bed, std::size_t kind, std::size_t i = 0)
{
    auto* hotspot = bed.Find<TVHotspotNode>(ObjectName(kind, i, "hotspot"));
    return hotspot != nullptr && hotspot->IsEnabled();
}

bool Shown(BehaviourTestBed& bed, std::size_t kind, std::size_t i = 0)
{
    auto* drawable = bed.Find<TVDrawable>(ObjectName(kind, i, kShown[kind]));
    return drawable != nullptr && drawable->IsVisible();
}

// The index of the current guide of that kind in its list; none without one.
std::optional<std::size_t> CurrentPlace(BehaviourTestBed& bed, Kind kind)
{
    // Found by comparing pointers, since the manager gives out the guide and not its index. No
    // manager and no current guide both read as none.
    TVAIGuidesManager* manager = Manager(bed);
    if (manager == nullptr || manager->Current(kind) == nullptr)
        return std::nullopt;
    const auto& guides = manager->Guides(kind);
    for (std::size_t i = 0; i < guides.size(); ++i)
        if (guides[i].get() == manager->Current(kind))
            return i;
    return std::nullopt;
}

TEST(ThreeGuides, BothKeysMakeTheirClassesThroughTheCatalogWithA3DDeviceOnly)
{
    BehaviourTestBed bed;
    DeviceRegistries registries(bed);
    EXPECT_NE(dynamic_cast<TVAIGuidesManager*>(registries.threeD.CreateBehaviour(TVAIGuidesManager::kKey, "m").get()), nullptr);
    // The same key gives nothing from the registry without a 3D device, while the line above gets
    // an object of the right class.
    EXPECT_EQ(registries.software.CreateBehaviour(TVAIGuidesManager::kKey, "m"), nullptr);
}

TEST(ThreeGuides, OnlyTheAssignedGuidesHotspotIsEnabledBeforeThePuzzleIsWon)
{
    // Personality 0 is the wind guide (kind 2), 1 water (1), 2 fire (0).
    for (const std::int64_t personality : {-1, 0, 1, 2, 3})
        for (const bool done : {false, true})
            for (const bool won : {false, true}) {
                SCOPED_TRACE(::testing::Message() << personality << " done " << done << " won " << won);
                Guides g;
                g.personality = personality;
                g.done = done;
                g.won = won;
                auto bed = Loaded(GuidesCase(g));
                // Personality p enables kind 2 - p: 0 gives wind, 1 water, 2 fire. The range is
                // tested first, so -1 and 3 never reach the subtraction, where the unsigned type
                // would wrap around.
                const std::optional<std::size_t> enabled =
                    done && !won && personality >= 0 && personality <= 2
                        ? std::optional<std::size_t>(2 - static_cast<std::size_t>(personality))
                        : std::nullopt;
                // An empty optional equals no kind, so in those cases all three hotspots must be
                // off.
                for (std::size_t kind = 0; kind < 3; ++kind)
                    EXPECT_EQ(HotspotOn(*bed, kind), enabled == kind) << kKinds[kind];
            }
}

TEST(ThreeGuides, TheStoredPlacesPickTheGuidesAndPlacesOutOfRangeAreDrawnWithAWarning)
{
    struct Row {
        std::array<std::int64_t, 3> places;  // fire, water, wind
        std::array<std::size_t, 3> current;
        std::size_t warnings;
    };
    // One guide of each list may stand at the start: fire 2, water 0, wind 1.
    const Row rows[] = {
        {{1, 2, 0}, {1, 2, 0}, 0},   {{2, 0, 1}, {2, 0, 1}, 0},     {{-1, -1, -1}, {2, 0, 1}, 0},
        {{1, -1, 2}, {1, 0, 2}, 0},  {{3, 1, 0}, {2, 1, 0}, 1},     {{127, -2, 0}, {2, 0, 0}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.places[0] << " " << r.places[1] << " " << r.places[2]);
        Guides g;
        g.valid = {{{false, false, true}, {true, false, false}, {false, true, false}}};
        g.places = r.places;
        auto bed = Loaded(GuidesCase(g));
        EXPECT_EQ(CurrentPlace(*bed, Kind::Fire), r.current[0]);
        EXPECT_EQ(CurrentPlace(*bed, Kind::Water), r.current[1]);
        EXPECT_EQ(CurrentPlace(*bed, Kind::Wind), r.current[2]);
        // The count is exact: a warning for -1, or a second one for the same bad place, would
        // fail.
        EXPECT_EQ(bed->Warnings(), r.warnings) << bed->LogSinceStart();
        // The draws are never written back.
        for (std::size_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(GetS8Value(bed->State(PlacePath(kind))->Value()), static_cast<std::int8_t>(r.places[kind]));
    }
}

TEST(ThreeGuides, ARandomPlaceIsOneValidAtStart)
{
    Guides g;
    // Two fire guides, of which the second alone is valid. The other kinds have fixed places and
    // so take none of the scripted draws.
    g.valid = {{{false, true}, {true}, {true}}};
    g.places = {-1, 0, 0};
    BehaviourCase c = GuidesCase(g);
    auto bed = std::make_unique<BehaviourTestBed>();
    AddSharedFlares(*bed);
    bed->SetState(c.state);
    bed->ScriptNextDraw(2, 0);  // not valid: drawn again
    bed->ScriptNextDraw(2, 1);
    // No frame follows: the place is already chosen at the load, so the draws have to be scripted
    // before it.
    bed->Load(kGuideNode, RecipeOf(c));
    EXPECT_EQ(CurrentPlace(*bed, Kind::Fire), 1u);
}

TEST(ThreeGuides, GuidesShowWhereThePlayerCanSeeThemUnlessThePuzzleIsWon)
{
    struct Row {
        TVNodeLocation node;
        bool won;
        bool shown;
    };
    // The neighbouring node shows the guides as well, through their twins. A won puzzle takes them
    // away in both nodes.
    const Row rows[] = {{kGuideNode, false, true}, {kAdjacentNode, false, true}, {kElsewhere, false, false},
                        {kGuideNode, true, false},  {kAdjacentNode, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.node.node << " won " << r.won);
        Guides g;
        // Lists of unequal sizes: every guide of each kind is updated.
        g.valid = {{{true, true, true}, {true}, {true, true}}};
        g.places = {1, 0, 1};
        g.won = r.won;
        BehaviourCase c = GuidesCase(g);
        // Built by hand because Loaded already runs a frame, and here the drawables have to be
        // changed between the load and that frame.
        auto bed = std::make_unique<BehaviourTestBed>();
        AddSharedFlares(*bed);
        bed->SetState(c.state);
        bed->Load(r.node, RecipeOf(c));
        // Each starts the other way round, so the first frame's choice shows.
        for (std::size_t kind = 0; kind < 3; ++kind)
            for (std::size_t i = 0; i < g.valid[kind].size(); ++i)
                if (auto* drawable = bed->Find<TVDrawable>(ObjectName(kind, i, kShown[kind])))
                    drawable->SetVisible(!r.shown);
        bed->Frame();
        // Elsewhere, objects of the same names are none of the guides': untouched.
        const bool expected = r.node.node == kElsewhere.node ? !r.shown : r.shown;
        for (std::size_t kind = 0; kind < 3; ++kind)
            for (std::size_t i = 0; i < g.valid[kind].size(); ++i)
                EXPECT_EQ(Shown(*bed, kind, i), expected) << kKinds[kind] << " " << i;
    }
}

TEST(ThreeGuides, ShownFireAndWindGuidesTickTheirRipplesAtEachNodeLoad)
{
    // Counts the handlers on the node-loaded event once with the guides shown and once with the
    // puzzle won. The other handlers are the same in both runs and cancel out.
    std::array<std::size_t, 2> handlers{};
    for (const bool won : {false, true}) {
        Guides g;
        g.won = won;
        auto bed = Loaded(GuidesCase(g));
        // Without a ripple behaviour in the node the difference below would be missing for the
        // wrong reason.
        ASSERT_NE(bed->Find<TVAIRipple>("fire_ripple"), nullptr);
        handlers[won ? 1 : 0] = bed->scene.NodeLoadedEvent().Count();
    }
    // One handler for the fire ripple and one for the wind ripple. Water has none, so three here
    // would mean a handler too many.
    EXPECT_EQ(handlers[0], handlers[1] + 2);
}

TEST(ThreeGuides, DataThatWouldLoopWithoutEndLoadsAndEnds)
{
    // `warnings` is meant for one node load; each row is loaded twice.
    struct Row {
        std::string name;
        Guides guides;
        std::size_t warnings;
        bool fireCurrent;
    };
    Guides empty;
    // A draw from no guides has no possible result, so the manager has to give up with a warning
    // and go without a fire guide.
    empty.valid[0] = {};
    empty.places = {-1, 0, 0};
    Guides noneValid;
    // Draws are repeated until a valid guide comes up. With two invalid ones that would go on for
    // ever unless the manager checks for it first.
    noneValid.valid[0] = {false, false};
    noneValid.places = {-1, 0, 0};
    Guides nesting;
    // A guide that is not adjacent gets a twin. A twin that denies being one would ask for its own
    // twin, and so on without end.
    nesting.twinsDeny = true;
    Guides adjacentInList;
    // The opposite case: a guide in the list that claims to be a twin. It still has to serve as
    // the current fire guide.
    adjacentInList.adjacentInList = true;
    const Row rows[] = {{"an empty list", empty, 1, false},
                        {"none valid at start", noneValid, 1, false},
                        {"twins that say they are none", nesting, 0, true},
                        {"an adjacent guide in the list", adjacentInList, 0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto bed = Loaded(GuidesCase(r.guides));
        bed->Frames(3);
        // Loaded a second time from the neighbouring node, so that the same data has to end there
        // too. This doubles the warnings.
        bed->Load(kAdjacentNode, RecipeOf(GuidesCase(r.guides)));
        bed->Frames(3);
        EXPECT_EQ(bed->Warnings(), r.warnings * 2) << bed->LogSinceStart();
        TVAIGuidesManager* manager = Manager(*bed);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Current(Kind::Fire) != nullptr, r.fireCurrent);
        for (const auto& guide : manager->Guides(Kind::Fire)) {
            if (guide->Adjacent() != nullptr) {
                // Nesting stops after one level: a twin never has a twin of its own, whatever its
                // data says.
                EXPECT_EQ(guide->Adjacent()->Adjacent(), nullptr);
            }
        }
    }
}

TEST(ThreeGuides, TheFlareChainFollowsTheSharedInterpolatorsWhileTheGuideIsActive)
{
    auto bed = Loaded(GuidesCase());
    TVInterpolatorObject* fadeIn = Flare(*bed, true);
    TVInterpolatorObject* fadeOut = Flare(*bed, false);
    auto* fader = bed->Find<TVAIGeometryFader>("aigeometryfader");
    auto* sparks = bed->Find<TVParticleSystem>(ObjectName(0, 0, "sparks"));
    auto* flare = bed->Find<TVDrawable>(ObjectName(0, 0, "flare"));
    ASSERT_TRUE(fadeIn && fadeOut && fader && sparks && flare);
    // Both are set away from their final values, so that the chain has something to change: at its
    // end the flare is off and the sparks' target is 0.
    flare->SetVisible(true);
    sparks->SetTargetPartCount(7);

    fadeIn->Start();
    bed->Frames(5);  // 100 ms into 200
    // A frame is 20 ms, a tenth of the 200 ms fade. Five frames give 0.5, and the tolerance allows
    // for the fade being one frame early or late.
    EXPECT_NEAR(fader->AlphaMax(), 0.5f, 0.11f);
    EXPECT_TRUE(fader->Dirty());
    // 300 ms in all: the fade-in ended at about 200 and its end started the fade-out, which is now
    // about halfway.
    bed->Frames(10);
    EXPECT_FALSE(fadeIn->IsPlaying());
    EXPECT_TRUE(fadeOut->IsPlaying());
    EXPECT_TRUE(sparks->Started());
    // The flare has to stay visible through the fade-out; hiding it belongs to the end of the
    // chain.
    EXPECT_TRUE(flare->IsVisible());
    // Another 300 ms, well past the end of the fade-out.
    bed->Frames(15);
    EXPECT_FALSE(fadeOut->IsPlaying());
    EXPECT_FALSE(flare->IsVisible());
    EXPECT_EQ(sparks->TargetCount(), 0);
    // Both handlers are off again: a second run of the fade-in changes nothing.
    EXPECT_EQ(fadeIn->Interpolator()->ValueEvent().Count(), 0u);
    EXPECT_EQ(fadeOut->Interpolator()->ValueEvent().Count(), 0u);
}

TEST(ThreeGuides, NoGuideHearsTheFlaresAfterDeactivationOrDeath)
{
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "deactivated" : "destroyed without deactivation");
        BehaviourTestBed bed;
        AddSharedFlares(bed);
        const BehaviourCase c = GuidesCase();
        bed.SetState(c.state);
        // The node gets the objects but no behaviours. The manager is made apart, so that the test
        // owns it and can destroy it while the node stays loaded.
        bed.Load(kGuideNode, NodeRecipe().Objects(c.objects));
        std::unique_ptr<TVAIObject> manager = bed.Make(TVAIGuidesManager::kKey, LinesOf(c.members));
        ASSERT_NE(manager, nullptr);
        // The load is already over for a manager made afterwards, so it is activated and sent the
        // node-loaded event by hand to make it start its guides.
        manager->Activate();
        bed.scene.NodeLoadedEvent().Fire();
        TVInterpolatorObject* fadeIn = Flare(bed, true);
        // The guides must be listening first, or the zeros below would prove nothing.
        ASSERT_GT(fadeIn->Interpolator()->ValueEvent().Count(), 0u);
        // Leaving the node is the orderly way to deactivate. The other branch skips it, so the
        // destructor alone has to take the handlers off.
        if (deactivate)
            bed.scene.NodeLeavingEvent().Fire();
        else
            manager.reset();
        EXPECT_EQ(fadeIn->Interpolator()->ValueEvent().Count(), 0u);
        EXPECT_EQ(fadeIn->FinishedEvent().Count(), 0u);
        fadeIn->Start();
        // 300 ms, past the end of the fade-in. A guide still listening would start the fade-out at
        // that point, as in the chain test above.
        bed.Frames(15);
        EXPECT_FALSE(Flare(bed, false)->IsPlaying());
    }
}

TEST(ThreeGuides, StartAndStopDoNothingWhileTheManagersActiveFlagIsSet)
{
    auto bed = Loaded(GuidesCase());
    ASSERT_TRUE(HotspotOn(*bed, 0));
    TVAIGuidesManager* manager = Manager(*bed);
    ASSERT_NE(manager, nullptr);
    // Set through the base class, whose flag is the one that start and stop look at.
    static_cast<TVBase*>(manager)->SetActive(true);
    // Personality 0 means wind, so a start that was not held back would move the enabled hotspot
    // from fire to wind.
    SetCell(*bed->State(StatePath("personality_test", "player_personality_var"))->Value(), std::int64_t{0});
    bed->scene.NodeLeavingEvent().Fire();
    bed->scene.NodeLoadedEvent().Fire();
    // Neither event had any effect: fire is still on from the first load, and the stop did not
    // switch it off.
    EXPECT_TRUE(HotspotOn(*bed, 0));
    EXPECT_FALSE(HotspotOn(*bed, 2));
    static_cast<TVBase*>(manager)->SetActive(false);
    // With the flag clear, the same event reads the changed personality and the hotspot moves from
    // kind 0 to kind 2.
    bed->scene.NodeLoadedEvent().Fire();
    EXPECT_FALSE(HotspotOn(*bed, 0));
    EXPECT_TRUE(HotspotOn(*bed, 2));
}

TEST(ThreeGuides, TheDialogsGuideAndTheOfferingShowAfterAReload)
{
    Guides g;
    // With the test not done and no personality, no guide is assigned. The edit has to supply both
    // before a hotspot can come on.
    g.done = false;
    g.personality = -1;
    auto bed = Loaded(GuidesCase(g));
    for (std::size_t kind = 0; kind < 3; ++kind)
        EXPECT_FALSE(HotspotOn(*bed, kind));
    StateTabBinding binding(bed->scene);
    TVVudurirContext tab{binding.Slots()};
    // The dialog counts differently from the variable, where fire is 2. The hotspot check below
    // shows that the value was translated and the test marked as done.
    PersonalitySetGuide(tab, 3);  // "Fire"
    // The reload makes the node read the state again, and the frame lets the guides update what
    // they show.
    bed->Reload();
    bed->Frame();
    EXPECT_TRUE(HotspotOn(*bed, 0));
    EXPECT_FALSE(HotspotOn(*bed, 1));
    EXPECT_FALSE(HotspotOn(*bed, 2));
    EXPECT_TRUE(Shown(*bed, 0));

    // The offering ends the puzzle, so the state is the one the earlier tests call won: no
    // hotspots and no guides on show.
    VudurirSetOfferingGiven(tab, true);
    bed->Reload();
    bed->Frame();
    for (std::size_t kind = 0; kind < 3; ++kind) {
        EXPECT_FALSE(HotspotOn(*bed, kind));
        EXPECT_FALSE(Shown(*bed, kind));
    }
}

TEST(ThreeGuides, BindsItsManifestQuietlyAndSurvivesEveryRobustnessCase)
{
    BehaviourCase c = GuidesCase();
    // The helpers below build beds of their own, so the shared flares have to come from the case.
    // Without them the guides would find nothing under those names.
    c.prepare = [](BehaviourTestBed& bed) { AddSharedFlares(bed); };
    ExpectManifestBindsQuietly(c);
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& bed, const RobustnessCase&) {
        // Bad data may leave warnings in the log, but none of the cases may put up a message box.
        EXPECT_TRUE(bed.Boxes().empty());
    });
}

}  // namespace
}  // namespace vt::gametest
