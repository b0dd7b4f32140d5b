/*
 * Checks TM4BPathIndex, which maps a path string to an item pointer, first with a short fixed
 * script and then against a std::map driven by the same random calls. Items are addresses inside a
 * deque of raw storage, so answers are judged by pointer identity alone. Both tests hold the index
 * to one rule: the first item added under a path stays, and a removal takes effect when it names
 * that same item.
 */
#include "core/file/archive_path_index.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>

#include "core/file/archive_fs.h"

namespace vt {
namespace {

// Items are only compared by address here, never read: any distinct places
// aligned as an item serve.
struct alignas(TM4BItem) ItemPlace {
    std::byte bytes[sizeof(TM4BItem)];
};

const TM4BItem* Item(std::deque<ItemPlace>& store, std::size_t n)
{
    // A deque grows at its end without moving its elements, so addresses handed out earlier stay
    // valid while later calls add places.
    while (store.size() <= n)
        store.emplace_back();
    return reinterpret_cast<const TM4BItem*>(&store[n]);
}

TEST(ArchivePathIndex, TheFirstItemOfAPathStaysAndOnlyItsOwnRemovalFreesThePath)
{
    std::deque<ItemPlace> store;
    TM4BPathIndex index;
    EXPECT_EQ(index.Find("/a.bin"), nullptr);
    index.Add("/a.bin", *Item(store, 0));
    index.Add("/a.bin", *Item(store, 1));
    EXPECT_EQ(index.Find("/a.bin"), Item(store, 0));
    index.Remove("/a.bin", *Item(store, 1));
    EXPECT_EQ(index.Find("/a.bin"), Item(store, 0));
    index.Remove("/a.bin", *Item(store, 0));
    EXPECT_EQ(index.Find("/a.bin"), nullptr);
    EXPECT_EQ(index.Size(), 0u);
    index.Add("", *Item(store, 2));
    EXPECT_EQ(index.Find(""), Item(store, 2));
    EXPECT_EQ(index.Find("/"), nullptr);
}

// Random adds and removals, checked against an ordered map, across growth,
// removed slots and the rebuilds that drop them.
TEST(ArchivePathIndex, AnswersAsAMapThroughAddsRemovalsAndRebuilds)
{
    std::deque<ItemPlace> store;
    TM4BPathIndex index;
    std::map<std::string, const TM4BItem*> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 200000; ++step) {
        const std::string path = "/f" + std::to_string(random() % 50) + "/item" + std::to_string(random() % 400) + ".bin";
        const TM4BItem* item = Item(store, random() % 8);
        if (random() % 3 != 0) {
            index.Add(path, *item);
            // try_emplace leaves an existing entry as it is, which models the index keeping the
            // first item of a path.
            expected.try_emplace(path, item);
        } else {
            index.Remove(path, *item);
            auto it = expected.find(path);
            if (it != expected.end() && it->second == item)
                expected.erase(it);
        }
        if (step % 1000 == 0) {
            ASSERT_EQ(index.Size(), expected.size()) << step;
            for (const auto& [p, i] : expected)
                ASSERT_EQ(index.Find(p), i) << p;
        }
    }
    // Walks all 20,000 possible paths, so absent ones are looked up too; the periodic check above
    // asks for present paths only.
    for (int f = 0; f < 50; ++f)
        for (int n = 0; n < 400; ++n) {
            const std::string path = "/f" + std::to_string(f) + "/item" + std::to_string(n) + ".bin";
            auto it = expected.find(path);
            EXPECT_EQ(index.Find(path), it != expected.end() ? it->second : nullptr) << path;
        }
}

}  // namespace
}  // namespace vt
