#include "core/object/resource.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/file/stream.h"

namespace vt {
namespace {

// Records its own destruction so the tests can see when the count freed it.
class CountedThing : public TVResource {
public:
    explicit CountedThing(std::vector<std::string>* freed) : m_freed(freed) {}
    CountedThing(const CountedThing& source) : TVResource(source), m_freed(source.m_freed) {}
    ~CountedThing() override { m_freed->push_back(Name()); }
    void LoadFromStream(TVStream& /*stream*/) override {}

private:
    std::vector<std::string>* m_freed;
};

class DerivedThing : public CountedThing {
public:
    using CountedThing::CountedThing;
};

TEST(Resource, TheLastReleaseFreesTheObject)
{
    std::vector<std::string> freed;
    auto ref = MakeResource<CountedThing>(&freed);
    CountedThing* thing = ref.Detach();
    thing->SetName("texture");
    EXPECT_EQ(thing->RefCount(), 1);
    EXPECT_TRUE(thing->Name() == "texture");

    AddRef(thing);
    EXPECT_EQ(thing->RefCount(), 2);
    Release(thing);
    EXPECT_EQ(thing->RefCount(), 1);
    EXPECT_TRUE(freed.empty());
    Release(thing);
    EXPECT_EQ(freed, std::vector<std::string>{"texture"});

    // Nothing to count.
    AddRef(nullptr);
    Release(nullptr);
}

TEST(Resource, ACopyTakesTheNameAndStartsItsOwnCount)
{
    std::vector<std::string> freed;
    auto original = MakeResource<CountedThing>(&freed);
    original->SetName("vertices");
    AddRef(original.Get());
    auto copy = MakeResource<CountedThing>(*original);
    EXPECT_TRUE(copy->Name() == "vertices");
    EXPECT_EQ(copy->RefCount(), 1);
    EXPECT_EQ(original->RefCount(), 2);
    Release(original.Get());
}

TEST(Resource, HoldersCountTheirReferences)
{
    std::vector<std::string> freed;
    {
        TVResourceRef<CountedThing> first = MakeResource<CountedThing>(&freed);
        first->SetName("task");
        {
            TVResourceRef<CountedThing> second = first;  // copy: one more
            EXPECT_EQ(first->RefCount(), 2);
            TVResourceRef<CountedThing> third = std::move(second);  // move: the same
            EXPECT_EQ(first->RefCount(), 2);
            EXPECT_FALSE(second);  // the moved-from holder is empty
            TVResourceRef<CountedThing> shared(first.Get());  // a new reference to a held object
            EXPECT_EQ(first->RefCount(), 3);
        }
        EXPECT_EQ(first->RefCount(), 1);
        const TVResourceRef<CountedThing>& same = first;
        first = same;  // assigning a holder to itself keeps the reference
        EXPECT_EQ(first->RefCount(), 1);
        EXPECT_TRUE(freed.empty());
    }
    EXPECT_EQ(freed, std::vector<std::string>{"task"});

    // A holder of the base takes a derived holder's reference over.
    TVResourceRef<TVResource> base = MakeResource<DerivedThing>(&freed);
    EXPECT_EQ(base->RefCount(), 1);
    base.Reset();
    EXPECT_EQ(freed.size(), 2u);
}

}  // namespace
}  // namespace vt
