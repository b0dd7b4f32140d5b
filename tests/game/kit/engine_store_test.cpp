// The engine's store of what the game keeps process-wide: one entry of a
// type per store, made on first use, freed with the store, the last made
// first; two stores share nothing.
#include "game/kit/engine_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

std::vector<std::string> g_freed;

struct BellCount {
    int rings = 0;
    ~BellCount() { g_freed.push_back("bell"); }
};
struct DefaultCube {
    const void* cube = nullptr;
    ~DefaultCube() { g_freed.push_back("cube"); }
};

TEST(EngineStore, OneEntryPerTypeAndStoreFreedInReverse)
{
    g_freed.clear();
    {
        TVEngineStore store;
        TVEngineStore other;
        store.Get<BellCount>().rings = 3;
        EXPECT_EQ(store.Get<BellCount>().rings, 3);
        EXPECT_EQ(&store.Get<BellCount>(), &store.Get<BellCount>());
        EXPECT_EQ(other.Get<BellCount>().rings, 0);
        EXPECT_EQ(store.Get<DefaultCube>().cube, nullptr);
        g_freed.clear();  // `other`'s entry goes first, with `other`
    }
    EXPECT_EQ(g_freed, (std::vector<std::string>{"bell", "cube", "bell"}));
}

}  // namespace
}  // namespace vt
