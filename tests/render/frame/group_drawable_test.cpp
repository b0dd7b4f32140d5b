// The group drawable: its record, its children's drawing, and its place in
// the sprite overlay.
#include <gtest/gtest.h>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/hierarchy/transform_state.h"
#include "render/frame/group_drawable.h"
#include "render/frame/sprite_overlay.h"
#include "tests/render/recording_drawable.h"

namespace vt {
namespace {

using testing::Log;
using testing::RecordingDrawable;

// Makes drawables of type 7 whose record is a u32 visibility flag; other
// types are unknown.
class ChildFactory final : public TVDataEntryFactory {
public:
    ChildFactory(TVEventRegistry& events, Log& log) : m_events(events), m_log(log) {}
    TVBase* CreateDataEntryWithOwner(std::uint32_t typeId, TVStream& stream, TVBase& owner) override
    {
        // Counted before the type check, so a refused type counts as a call too.
        ++calls;
        if (typeId != 7)
            return nullptr;
        // The name uses the count before the child is added: with no children yet, the first
        // becomes child1.
        auto child = std::make_unique<RecordingDrawable>(m_events, TVDrawableDeps{}, m_log,
                                                         "child" + std::to_string(owner.GetChildCount() + 1));
        // Only a known type reads its flag; for any other type the stream stays just after the
        // type.
        child->SetVisible(stream.ReadU32() != 0);
        // Ownership passes to the group; the caller gets a plain pointer.
        return owner.AddChild(std::move(child));
    }
    int calls = 0;

private:
    TVEventRegistry& m_events;
    Log& m_log;
};

struct Child {
    std::uint32_t type;
    std::uint32_t visible;
};

// Builds a record: a u32, the encrypted name, the child count, then a type and flag for each
// child. The count is written as given and not taken from the list, so a test can make the two
// disagree.
std::vector<std::byte> GroupRecord(std::string_view name, std::uint32_t count, std::initializer_list<Child> children)
{
    TVStreamWriter w;
    w.WriteU32(0xDEADBEEF);
    WriteCryptedString(w, name);
    w.WriteU32(count);
    for (const Child& c : children) {
        w.WriteU32(c.type);
        w.WriteU32(c.visible);
    }
    return w.Take();
}

class GroupDrawableTest : public ::testing::Test {
protected:
    std::unique_ptr<TVGroupDrawable> Make()
    {
        return std::make_unique<TVGroupDrawable>(events, TVDrawableDeps{}, &overlay, &factory);
    }

    TVEventRegistry events;
    Log log;
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVSpriteOverlay overlay{cache, transforms};
    ChildFactory factory{events, log};
};

TEST_F(GroupDrawableTest, LoadsItsChildrenAndDrawsTheVisibleOnesInOrder)
{
    auto group = Make();
    // Construction alone enters the group in the overlay, without a render layer.
    EXPECT_EQ(overlay.Drawables(), std::vector<TVDrawable*>{group.get()});
    EXPECT_TRUE(group->IsPathContainer());
    EXPECT_EQ(group->GetRenderLayer(), TVDrawable::kNoLayer);

    TVStream stream =
        TVStream::FromBytes(GroupRecord("w1_sprites", 3, {{7, 1}, {7, 0}, {7, 1}}), "group.bin");
    group->LoadFromStream(stream);
    // The load must consume the record exactly, with nothing left over.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(group->Name(), "w1_sprites");
    EXPECT_TRUE(group->IsVisible());
    EXPECT_EQ(group->GetChildCount(), 3u);

    overlay.Draw();
    // The middle child was loaded with flag 0, so child2 is skipped and the order of the rest is
    // kept.
    EXPECT_EQ(log, (Log{"draw child1", "draw child3"}));

    log.clear();
    group->SetVisible(false);
    overlay.Draw();
    EXPECT_TRUE(log.empty());

    group.reset();
    // A destroyed group takes itself off the overlay, which holds plain pointers.
    EXPECT_TRUE(overlay.Drawables().empty());
}

TEST_F(GroupDrawableTest, MalformedRecordsFailBeforeReadingPastThemselves)
{
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        // Shows how far the load came before it threw.
        int factoryCalls;
    };
    auto cut = [](std::vector<std::byte> bytes, std::size_t n) {
        bytes.resize(bytes.size() - n);
        return bytes;
    };
    // Cutting 6 bytes removes the 4-byte count and the last 2 bytes of the name. The huge count
    // has one child behind it but must fail before the factory is asked. Cutting 2 bytes from the
    // last flag lets the first child load and makes the second call throw while reading.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"truncated name", cut(GroupRecord("sprites", 0, {}), 6), 0},
        {"huge count", GroupRecord("g", 0xFFFFFFFF, {{7, 1}}), 0},
        {"child record cut", cut(GroupRecord("g", 2, {{7, 1}, {7, 1}}), 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        factory.calls = 0;
        // A fresh group for each case, so children from an earlier partial load cannot carry over.
        auto group = Make();
        TVStream stream = TVStream::FromBytes(c.bytes, "group.bin");
        EXPECT_THROW(group->LoadFromStream(stream), TVStreamError);
        EXPECT_EQ(factory.calls, c.factoryCalls);
    }
}

TEST_F(GroupDrawableTest, AChildThatCannotBeMadeEndsTheLoad)
{
    auto group = Make();
    TVStream stream = TVStream::FromBytes(GroupRecord("g", 3, {{7, 1}, {99, 1}, {7, 1}}), "group.bin");
    group->LoadFromStream(stream);
    // Type 99 yields null, so the load stops without throwing. The first child stays, and the
    // valid third one is never asked for, which leaves the calls at 2.
    EXPECT_EQ(group->GetChildCount(), 1u);
    EXPECT_EQ(factory.calls, 2);
}

}  // namespace
}  // namespace vt
