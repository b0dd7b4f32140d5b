/*
 * Builds damaged variants of one behaviour description and runs each on its own fresh test bed. A
 * case is a name plus a function that edits a copy of the description, so RobustnessTable only
 * collects edits and RunRobustnessTable applies them. The edited description then becomes the
 * bed's state and a node recipe, whose member lines are written from the manifest.
 * ExpectManifestBindsQuietly takes the same path with the description unedited.
 */
#include "tests/game/support/robustness.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/loading/node_loader.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {

namespace {

constexpr std::string_view kNothingName = "nothing";

bool IsIntegerWord(std::string_view word)
{
    return word == "u8" || word == "s8" || word == "u16" || word == "s16" || word == "u32" || word == "s32";
}

std::string PathInNode(const BehaviourCase& behaviour, std::string_view name)
{
    return TVNodeLoader::NodeName(behaviour.node.world, behaviour.node.zone, behaviour.node.node) + "." +
           std::string(name);
}

// The target is kept as a view, so its text must outlive the case; both callers pass constants.
// The path is built when the case runs, from the node of the copy being changed.
RobustnessCase RenameStrings(std::string name, std::string_view target)
{
    return {std::move(name), [target](BehaviourCase& behaviour) {
                const std::string path = PathInNode(behaviour, target);
                for (ManifestMember& member : behaviour.members)
                    if (member.typeWord == "string")
                        member.value = path;
            }};
}

// A cell of another type, with a value of that type.
void ToOtherType(StateRow& row)
{
    // Kind and value change together, so the cell stays consistent in itself: a string becomes the
    // number 7, a float or vector becomes true, and the remaining kinds become the string
    // "strange".
    switch (row.kind) {
    case TVValueKind::String:
    case TVValueKind::Name:
        row.kind = TVValueKind::U32;
        row.value = std::int64_t{7};
        break;
    case TVValueKind::F32:
    case TVValueKind::Vector3:
    case TVValueKind::Vector2:
        row.kind = TVValueKind::Bool;
        row.value = true;
        break;
    default:
        row.kind = TVValueKind::String;
        row.value = std::string("strange");
        break;
    }
}

struct IndexValue {
    std::string label;
    std::int64_t value;
};

std::vector<IndexValue> IndexValues(std::int64_t limit)
{
    // The limit is a count of entries, so it is itself the first index past the end: for 4 entries
    // the values are -1, 4, 255 and 2147483648.
    return {{"-1", -1}, {"max + 1", limit}, {"255", 255}, {"2^31", std::int64_t{1} << 31}};
}

}  // namespace

testkit::MemberLines LinesOf(const MemberManifest& members)
{
    testkit::MemberLines lines;
    for (const ManifestMember& member : members)
        lines.Raw(member.name + ", " + member.typeWord + ", " + member.value);
    return lines;
}

std::vector<RobustnessCase> RobustnessTable(const BehaviourCase& behaviour)
{
    std::vector<RobustnessCase> cases;
    cases.push_back({"no lines", [](BehaviourCase& b) { b.members.clear(); }});
    cases.push_back(RenameStrings("members naming nothing", kNothingName));
    cases.push_back(RenameStrings("members of another class", kStrangerName));
    cases.push_back({"variables of another type", [](BehaviourCase& b) {
                         for (StateRow& row : b.state)
                             ToOtherType(row);
                     }});
    // Each edit holds the position and not a reference, because it is applied to a copy; the cases
    // must therefore run against a description with the same members and state rows in the same
    // order.
    for (std::size_t i = 0; i < behaviour.members.size(); ++i) {
        const ManifestMember& member = behaviour.members[i];
        if (!member.indexLimit || !IsIntegerWord(member.typeWord))
            continue;
        for (const IndexValue& index : IndexValues(*member.indexLimit))
            cases.push_back({member.name + " = " + index.label, [i, v = index.value](BehaviourCase& b) {
                                 b.members[i].value = std::to_string(v);
                             }});
    }
    for (std::size_t i = 0; i < behaviour.state.size(); ++i) {
        const StateRow& row = behaviour.state[i];
        if (!row.indexLimit)
            continue;
        for (const IndexValue& index : IndexValues(*row.indexLimit))
            cases.push_back({row.path + " = " + index.label,
                             [i, v = index.value](BehaviourCase& b) { b.state[i].value = v; }});
    }
    return cases;
}

namespace {

NodeRecipe RecipeOf(const BehaviourCase& behaviour)
{
    NodeRecipe recipe;
    recipe.Objects([objects = behaviour.objects](NodeBuilder& builder) {
              if (objects)
                  objects(builder);
              // Added in every case, so that a string member renamed to the stranger's path has an
              // object to name.
              builder.Stranger(kStrangerName);
          })
        .Behaviour(behaviour.key, LinesOf(behaviour.members));
    return recipe;
}

std::unique_ptr<BehaviourTestBed> PreparedBed(const BehaviourCase& behaviour)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    if (behaviour.prepare)
        behaviour.prepare(*bed);
    // State goes in after prepare, and the log is forgotten last to keep the setup's own lines out
    // of the later checks.
    bed->SetState(behaviour.state);
    bed->ForgetLog();
    return bed;
}

}  // namespace

void RunRobustnessTable(const BehaviourCase& behaviour, std::span<const RobustnessCase> cases,
                        const std::function<void(BehaviourTestBed&, const RobustnessCase&)>& check)
{
    for (const RobustnessCase& robustness : cases) {
        SCOPED_TRACE(robustness.name);
        BehaviourCase changed = behaviour;
        robustness.change(changed);
        std::unique_ptr<BehaviourTestBed> bed = PreparedBed(changed);
        bed->Load(changed.node, RecipeOf(changed));
        bed->Frames(5);
        bed->Drag({{8, 0}, {-16, 4}});
        bed->Reload();
        bed->Frames(5);
        check(*bed, robustness);
    }
}

void ExpectManifestBindsQuietly(const BehaviourCase& behaviour)
{
    std::unique_ptr<BehaviourTestBed> bed = PreparedBed(behaviour);
    bed->Load(behaviour.node, RecipeOf(behaviour));
    bed->Frame();
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    // The message, and with it front(), is evaluated only when the check fails, and then there is
    // a box to read.
    EXPECT_TRUE(bed->Boxes().empty()) << bed->Boxes().front().text;
}

}  // namespace vt::gametest
