/*
 * Checks how a single saved variable is tied to its live counterpart and how the live groups and
 * variables are looked up by name. BindLive makes the tie; ApplyToGame then carries the saved
 * value to the live cell and CopyFromGame brings it back, each reporting whether it was written,
 * mismatched or not bound. The tie ends when either side is destroyed, and both orders are tried.
 * The lookup part builds a small scene and records the paths that are asked for, so a name refused
 * outright can be told from one that was not found.
 */
#include "app/model/savegame/state_binding.h"

#include <gtest/gtest.h>

#include "core/object/base.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"

namespace vt {
namespace {

class SceneResolver final : public TVStatePathResolver {
public:
    explicit SceneResolver(TVScene& scene) : m_scene(scene) {}
    TVBase* ResolvePath(std::string_view path) override
    {
        // Recorded before the lookup, so failed lookups show up in the list as well.
        paths.emplace_back(path);
        return m_scene.ResolvePath(path);
    }
    std::vector<std::string> paths;

private:
    // Held by reference, so the scene has to outlive the resolver.
    TVScene& m_scene;
};

struct ChangeCounter {
    int count = 0;
    void Changed(TVValue*) { ++count; }
};

TEST(StateBindingTest, ApplyAndCopyBackFollowTheType)
{
    struct Case {
        TVValueKind saved;
        TVValueKind live;
        TVApplyResult result;
    };
    // Name and String can stand in for each other, as both hold text. A Bool does not go into an
    // S32, although it would fit.
    const Case cases[] = {
        {TVValueKind::Bool, TVValueKind::Bool, TVApplyResult::Written},
        {TVValueKind::F32, TVValueKind::F32, TVApplyResult::Written},
        {TVValueKind::Name, TVValueKind::String, TVApplyResult::Written},  // a name string goes through the text setter
        {TVValueKind::String, TVValueKind::Name, TVApplyResult::Written},
        {TVValueKind::Bool, TVValueKind::S32, TVApplyResult::TypeMismatch},
        {TVValueKind::Vector3, TVValueKind::F32, TVApplyResult::TypeMismatch},
    };
    TVEventRegistry events;
    for (const Case& c : cases) {
        // Packs both kinds into one number for the failure message: saved kind 3 and live kind 7
        // would print 307.
        SCOPED_TRACE(static_cast<int>(c.saved) * 100 + static_cast<int>(c.live));
        TVStateVariable live(events);
        TVValue& liveCell = live.CreateValue(c.live);
        liveCell.SetString("7");
        TVSavedVariable saved("v", std::make_unique<TVValue>(c.saved));
        saved.Value().SetString("5");
        saved.Value().SetBool(true);
        saved.BindLive(&live);
        const std::string before = liveCell.GetString();
        EXPECT_EQ(saved.ApplyToGame(), c.result);
        if (c.result == TVApplyResult::Written) {
            // Cells of the same kind can be identical. A Name and a String cell may not count as
            // such, so equal text is enough for those pairs.
            EXPECT_TRUE(liveCell.IdenticalTo(saved.Value()) || liveCell.GetString() == saved.Value().GetString());
            liveCell.SetString("8");
            EXPECT_EQ(saved.CopyFromGame(), TVApplyResult::Written);
            EXPECT_EQ(saved.Value().GetString(), liveCell.GetString());
        } else {
            // A mismatch must leave the live cell as it was, and copying back is refused for the
            // same reason.
            EXPECT_EQ(liveCell.GetString(), before);
            EXPECT_EQ(saved.CopyFromGame(), TVApplyResult::TypeMismatch);
        }
    }
}

TEST(StateBindingTest, EqualValueFiresNoChangeAndAnUnboundVariableWritesNothing)
{
    TVEventRegistry events;
    TVStateVariable live(events);
    TVValue& cell = live.CreateValue(TVValueKind::U16);
    cell.SetU16(12);
    ChangeCounter counter;
    cell.AddChangeHandler<&ChangeCounter::Changed>(&counter);
    TVSavedVariable saved("v", std::make_unique<TVValue>(TVValueKind::U16));
    saved.Value().SetU16(12);
    EXPECT_EQ(saved.ApplyToGame(), TVApplyResult::NotBound);
    saved.BindLive(&live);
    EXPECT_EQ(saved.ApplyToGame(), TVApplyResult::Written);
    // Both cells held 12. The apply counts as written but raises no event, so handlers in the game
    // do not run for a value that stayed the same.
    EXPECT_EQ(counter.count, 0);
    saved.Value().SetU16(13);
    saved.ApplyToGame();
    EXPECT_EQ(counter.count, 1);
    // `counter` is destroyed before `live`, so the handler is taken off while both still exist.
    cell.RemoveChangeHandler<&ChangeCounter::Changed>(&counter);
}

TEST(StateBindingTest, DyingLiveVariableDropsTheBinding)
{
    TVEventRegistry events;
    TVSavedVariable saved("v", std::make_unique<TVValue>(TVValueKind::S8));
    {
        auto live = std::make_unique<TVStateVariable>(events);
        live->CreateValue(TVValueKind::S8);
        saved.BindLive(live.get());
        EXPECT_EQ(saved.LiveVariable(), live.get());
    }
    // The live variable died at the end of the block. Its destroy event cleared the pointer, which
    // would otherwise point at freed memory.
    EXPECT_EQ(saved.LiveVariable(), nullptr);
    EXPECT_EQ(saved.ApplyToGame(), TVApplyResult::NotBound);

    // And a saved variable that dies first leaves no handler behind.
    TVStateVariable live(events);
    live.CreateValue(TVValueKind::S8);
    {
        TVSavedVariable shortLived("w", std::make_unique<TVValue>(TVValueKind::S8));
        shortLived.BindLive(&live);
        ASSERT_TRUE(live.HasDestroyEvent());
        EXPECT_EQ(live.DestroyEvent()->Count(), 1u);
    }
    // The event object outlives its handler. Had the handler stayed registered, destroying `live`
    // would call into the dead saved variable.
    EXPECT_EQ(live.DestroyEvent()->Count(), 0u);
}

TEST(StateBindingTest, GroupNamesAreLookedUpAsStateGroupsOnly)
{
    TVEventRegistry events;
    TVScene scene(events);
    auto state = std::make_unique<TVBase>(events);
    state->SetName("state");
    state->SetPathContainer(true);
    TVBase* stateObject = scene.AddObject(std::move(state), TVSceneList::Global);
    auto group = std::make_unique<TVBase>(events);
    group->SetName("zip");
    TVBase* zip = stateObject->AddChild(std::move(group));
    auto variable = std::make_unique<TVStateVariable>(events);
    variable->SetName("from_zip");
    variable->CreateValue(TVValueKind::Bool);
    TVBase* fromZip = zip->AddChild(std::move(variable));
    auto other = std::make_unique<TVBase>(events);
    other->SetName("widget");
    zip->AddChild(std::move(other));

    SceneResolver resolver(scene);
    EXPECT_EQ(FindLiveStateGroup(resolver, "zip"), zip);
    EXPECT_EQ(resolver.paths.back(), "global.state.zip");
    // These are turned down before the resolver is asked, which the empty path list proves. With a
    // dot let through, "zip.from_zip" would become "global.state.zip.from_zip" and reach a
    // variable instead of a group.
    for (std::string_view bad : {"", "NULL", "zip.from_zip", ".zip", "zip."}) {
        resolver.paths.clear();
        EXPECT_EQ(FindLiveStateGroup(resolver, bad), nullptr) << bad;
        EXPECT_TRUE(resolver.paths.empty()) << bad;
    }
    EXPECT_EQ(FindLiveStateVariable(zip, "from_zip"), fromZip);
    // Live names match whatever their case, unlike the names in the slot table, which must match
    // exactly.
    EXPECT_EQ(FindLiveStateVariable(zip, "FROM_ZIP"), fromZip);
    EXPECT_EQ(FindLiveStateVariable(zip, "widget"), nullptr);  // not a state variable
    EXPECT_EQ(FindLiveStateVariable(zip, "missing"), nullptr);
    EXPECT_EQ(FindLiveStateVariable(nullptr, "from_zip"), nullptr);
}

}  // namespace
}  // namespace vt
