// The final puzzle's layout in its node: the icons regrouped by their
// variables into columns, each sorted by position and centred on a pitch of
// -18 degrees at its object's yaw; ids that name no object leave the icon
// out until a later load finds it a place; damaged counts; a Viduzi piece
// moved on the Vudurir tab reaching its column.
#include "game/ages/vudurir/final_puzzle_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/widget/widget_quad.h"
#include "tests/game/ages/vudurir/dream_world_case.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// A missing behaviour is recorded by EXPECT_NE, which does not end the test, so null can come
// back. A test that must stop there asserts on the result itself.
w4_final_puzzle* PuzzleOf(BehaviourTestBed& bed)
{
    auto* puzzle = bed.Find<w4_final_puzzle>(std::string(w4_final_puzzle::kKey));
    EXPECT_NE(puzzle, nullptr);
    return puzzle;
}

// The dummies of each object's column, by the names the case gave them.
std::vector<std::vector<TVBase*>> Columns(w4_final_puzzle& puzzle)
{
    std::vector<std::vector<TVBase*>> columns;
    for (const auto& object : puzzle.Objects()) {
        // The column is added before its shapes are walked, so an object without icons still gives
        // an empty entry and the outer index stays the object's index.
        columns.emplace_back();
        for (const auto& shape : object->shapes)
            columns.back().push_back(shape->shapeDummy->Resolve());
    }
    return columns;
}

// The dummy of icon i of a case with that many objects.
TVBase* DummyOf(BehaviourTestBed& bed, std::size_t objects, std::size_t i)
{
    // Icons are dealt to the objects in turn: the remainder picks the object and the quotient the
    // slot in its list. With 3 objects, icon 4 is item[1] of object 1. This is the place where the
    // icon is listed, which the layout does not change, so the dummy can be found by it wherever
    // the icon ends up.
    const std::string member = "m_puzzle_object_vector.item[" + std::to_string(i % objects) +
                               "].m_shape_vector.item[" + std::to_string(i / objects) + "].m_shape_dummy";
    TVBase* dummy = DreamObject(bed, member);
    EXPECT_NE(dummy, nullptr) << member;
    return dummy;
}

TEST(FinalPuzzleLayout, TheVariablesRegroupAndOrderTheColumns)
{
    constexpr std::int64_t kMinS32 = std::numeric_limits<std::int32_t>::min();
    struct Row {
        const char* name;
        std::size_t objects;
        std::vector<PuzzleIcon> icons;
        // Per object, the icons of its column in order.
        std::vector<std::vector<std::size_t>> columns;
        std::size_t unplaced;
    };
    // An icon is {object id, position}. In the third row icons 0 and 1 go to object 2 at positions
    // 1 and 0, giving {1, 0}, while icon 2 goes to object 0 and object 1 stays empty. In the tie
    // row icons 0 and 2 are listed under object 0 and icon 1 under object 1; walking object by
    // object collects 0, 2, 1, and equal positions keep that order. A position only ranks: 5 is
    // fine in a column of one.
    const Row rows[] = {
        {"each icon where it is listed", 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 2}, {1, 3}}, 0},
        {"positions reverse the listing", 1, {{0, 2}, {0, 1}, {0, 0}}, {{2, 1, 0}}, 0},
        {"icons moved to another object", 3, {{2, 1}, {2, 0}, {0, 0}}, {{2}, {}, {1, 0}}, 0},
        {"ties keep the collected order", 2, {{1, 0}, {1, 0}, {1, 0}}, {{}, {0, 2, 1}}, 0},
        {"a negative position sorts last", 1, {{0, -1}, {0, 3}}, {{1, 0}}, 0},
        {"id -1 is dropped", 2, {{-1, 0}, {0, 0}}, {{1}, {}}, 1},
        {"id = count is dropped", 2, {{2, 0}, {1, 0}}, {{}, {1}}, 1},
        {"id -2^31 is dropped", 2, {{kMinS32, 0}, {0, 5}, {1, 0}}, {{1}, {2}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(FinalPuzzleCase(row.objects, row.icons));
        w4_final_puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_NE(puzzle, nullptr);
        // The expected columns hold the dummies themselves, so the comparison is by identity and
        // fails when the right number of icons stands in the wrong order.
        std::vector<std::vector<TVBase*>> expected;
        for (const auto& column : row.columns) {
            expected.emplace_back();
            for (std::size_t i : column)
                expected.back().push_back(DummyOf(*bed, row.objects, i));
        }
        EXPECT_EQ(Columns(*puzzle), expected);
        EXPECT_EQ(puzzle->Unplaced().size(), row.unplaced);
        // The log must name the dropped ids exactly when something was dropped; a layout that
        // places every icon stays silent about it.
        EXPECT_EQ(bed->LogSinceStart().find("name no puzzle object") != std::string::npos, row.unplaced > 0);
    }
}

TEST(FinalPuzzleLayout, EachColumnIsCentredOnMinusEighteenDegreesAtItsObjectsYaw)
{
    struct Row {
        std::size_t n;
        std::vector<float> pitches;
    };
    const float half = kPuzzlePitchOffset / 2;
    // The pitch of icon j out of n is -18 + ((n - 1) / 2 - j) * kPuzzlePitchOffset. For n = 2 that
    // is half a step above and half a step below, for n = 3 one step above, the centre and one
    // step below. Position 0 has the greatest pitch.
    const Row rows[] = {
        {1, {-18.0f}},
        {2, {-18.0f + half, -18.0f - half}},
        {3, {-18.0f + kPuzzlePitchOffset, -18.0f, -18.0f - kPuzzlePitchOffset}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        // All icons name object 1, though the case lists them under objects 0 and 1 in turn. With
        // three icons, 0 and 2 start under object 0, so the column checked here exists only after
        // the regrouping.
        std::vector<PuzzleIcon> icons;
        for (std::size_t j = 0; j < row.n; ++j)
            icons.push_back({1, static_cast<std::int64_t>(j)});
        auto bed = LoadedCase(FinalPuzzleCase(2, icons));
        const PuzzleObject& object = *PuzzleOf(*bed)->Objects()[1];
        ASSERT_EQ(object.shapes.size(), row.n);
        for (std::size_t j = 0; j < row.n; ++j) {
            SCOPED_TRACE(j);
            const PuzzleShape& shape = *object.shapes[j];
            EXPECT_FLOAT_EQ(shape.pitch, row.pitches[j]);
            EXPECT_FLOAT_EQ(shape.yaw, 30.0f);
            EXPECT_FLOAT_EQ(shape.depth, kPuzzleDepth);
            // The icon stands at the depth from the camera, at that
            // elevation, as a volumetric light.
            auto* dummy = dynamic_cast<TVNodeDrawable*>(shape.shapeDummy->Resolve());
            ASSERT_TRUE(dummy != nullptr && dummy->AttachedNode() != nullptr);
            const Matrix& m = dummy->AttachedNode()->GetLocalMatrix();
            // The translation is the fourth row of the local matrix, so these three cells are
            // where the icon stands relative to the node's origin.
            const Vector3 at{m.m[3][0], m.m[3][1], m.m[3][2]};
            const float length = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
            EXPECT_NEAR(length, kPuzzleDepth, 1e-4f);
            const float elevation = std::asin(at.z / length) * 180.0f / std::numbers::pi_v<float>;
            // Only the size of the angle is compared, so the check does not depend on which way
            // the z axis runs. The signed pitch was already checked on the shape above.
            EXPECT_NEAR(std::abs(elevation), std::abs(row.pitches[j]), 1e-3f);
            EXPECT_EQ(dummy->GetRenderLayer(), 0);
            EXPECT_FALSE(dummy->LayerFlag());
            auto* material = dynamic_cast<TVMultiStageMaterial*>(dummy->GetEffect(0)->Material());
            // The scroll is read from the second stage, so both the material and that stage must
            // exist before the speeds are compared.
            ASSERT_TRUE(material != nullptr && material->Stage(1) != nullptr);
            EXPECT_FLOAT_EQ(material->Stage(1)->transform.speedU, w4_final_puzzle::kIconScroll[0]);
            EXPECT_FLOAT_EQ(material->Stage(1)->transform.speedV, w4_final_puzzle::kIconScroll[1]);
        }
    }
}

TEST(FinalPuzzleLayout, EveryHaloIsShownTransparentEvenOverAnEmptyColumn)
{
    auto bed = LoadedCase(FinalPuzzleCase(3, {{0, 0}, {0, 1}}));
    // Both icons name object 0, which leaves objects 1 and 2 empty. The assertion pins that down,
    // as otherwise the loop would not cover a halo over an empty column.
    ASSERT_TRUE(PuzzleOf(*bed)->Objects()[2]->shapes.empty());
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto* halo = dynamic_cast<TVQuadWidget*>(
            DreamObject(*bed, "m_puzzle_object_vector.item[" + std::to_string(k) + "].m_halo"));
        ASSERT_NE(halo, nullptr);
        EXPECT_TRUE(halo->IsVisible());
        EXPECT_FLOAT_EQ(halo->Opacity(), 0.0f);
    }
}

TEST(FinalPuzzleLayout, ADroppedIconIsPlacedByALaterStartOnceItsIdNamesAnObject)
{
    // With two objects an id of 7 is out of range, so icon 1 starts out unplaced.
    auto bed = LoadedCase(FinalPuzzleCase(2, {{0, 0}, {7, 0}}));
    w4_final_puzzle* puzzle = PuzzleOf(*bed);
    ASSERT_EQ(puzzle->Unplaced().size(), 1u);
    TVBase* dropped = DummyOf(*bed, 2, 1);
    bed->State(IconVariable(1, "object"))->Value()->SetS32(0);
    // A negative position sorts last, so the returning icon must stand after icon 0, which has
    // position 0.
    bed->State(IconVariable(1, "position"))->Value()->SetS32(-1);
    // Firing the event again runs the start on the same behaviour without rebuilding the node. The
    // icon is no longer in any column by then, so it can come back only if the start also goes
    // through the unplaced ones.
    bed->scene.NodeLoadedEvent().Fire();
    EXPECT_TRUE(puzzle->Unplaced().empty());
    EXPECT_EQ(Columns(*puzzle), (std::vector<std::vector<TVBase*>>{{DummyOf(*bed, 2, 0), dropped}, {}}));
}

TEST(FinalPuzzleLayout, CountsBelowZeroReadNoneAndCountsBeyondTheLinesAreCutLogged)
{
    struct Row {
        const char* name;
        const char* member;
        const char* value;
        std::size_t objects;
        std::size_t shapesOfFirst;
    };
    // The case has lines for two objects with two shapes each, so a count above 2 ends at 2,
    // however large it is. A negative count reads as an empty list.
    const Row rows[] = {
        {"objects -3", "m_puzzle_object_vector.size", "-3", 0, 0},
        {"objects 40", "m_puzzle_object_vector.size", "40", 2, 2},
        {"objects 2^31 - 1", "m_puzzle_object_vector.size", "2147483647", 2, 2},
        {"shapes -1", "m_puzzle_object_vector.item[0].m_shape_vector.size", "-1", 2, 0},
        {"shapes 9", "m_puzzle_object_vector.item[0].m_shape_vector.size", "9", 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = FinalPuzzleCase(2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Only the size is overwritten after the case is built; the lines of the items stay, so
        // count and lines disagree.
        MemberOf(c, row.member).value = row.value;
        auto bed = LoadedCase(c);
        w4_final_puzzle* puzzle = PuzzleOf(*bed);
        ASSERT_EQ(puzzle->Objects().size(), row.objects);
        // The sum needs the second object, whose two icons are the constant 2 below. With shapes
        // -1 the first object adds none and the total is 2; with shapes 9 it is 2 + 2 = 4. With no
        // objects there is nothing to add up.
        if (row.objects > 0) {
            std::size_t placed = 0;
            for (const auto& object : puzzle->Objects())
                placed += object->shapes.size();
            // The icons a cut list lost are not made up.
            EXPECT_EQ(placed + puzzle->Unplaced().size(), 2 + row.shapesOfFirst);
        }
        EXPECT_GE(bed->Warnings(), 1u);
    }
}

TEST(FinalPuzzleLayout, APieceMovedOnTheVudurirTabTakesItsColumnAtTheNextLoad)
{
    // The sample's layout: two pieces per object, in order.
    std::vector<PuzzleIcon> icons;
    // Icon i belongs to object i / 2 at position i % 2, so icon 7 is the second piece of object 3.
    // The case lists it under object 2, since 7 % 5 = 2, and the layout has to bring it over.
    for (std::int64_t i = 0; i < 10; ++i)
        icons.push_back({i / 2, i % 2});
    BehaviourCase c = FinalPuzzleCase(5, icons);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    TVVudurirContext tab{binding.Slots()};
    // Piece 1 (icon 0) into the fourth category, below its two pieces.
    VudurirSetPiece(tab, 1, 1, 4, 2);
    bed.Reload();
    // The tab counts categories from 1, so the fourth is index 3. It holds icons 6 and 7 at
    // positions 0 and 1, and icon 0 joins at position 2 as the last of three. The middle one of
    // three stands at -18 degrees, and object 0 keeps icon 1 alone.
    const PuzzleObject& fourth = *PuzzleOf(bed)->Objects()[3];
    ASSERT_EQ(fourth.shapes.size(), 3u);
    EXPECT_EQ(fourth.shapes[2]->shapeDummy->Resolve(), DummyOf(bed, 5, 0));
    EXPECT_FLOAT_EQ(fourth.shapes[1]->pitch, -18.0f);
    EXPECT_EQ(PuzzleOf(bed)->Objects()[0]->shapes.size(), 1u);
}

TEST(FinalPuzzleLayout, TheFullManifestBindsQuietlyAndEveryRobustnessCaseEndsLaidOutOrLeftOut)
{
    const BehaviourCase base = FinalPuzzleCase(3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}});
    ExpectManifestBindsQuietly(base);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase&) {
        if (w4_final_puzzle* puzzle = PuzzleOf(bed)) {
            std::size_t icons = puzzle->Unplaced().size();
            for (const auto& object : puzzle->Objects())
                icons += object->shapes.size();
            // Bad data may lose icons, but placed and unplaced together must never exceed the four
            // of the case. More would mean that one was counted twice or made up.
            EXPECT_LE(icons, 4u);
        }
    });
}

}  // namespace
}  // namespace vt::gametest
