/*
 * Checks when TVScreenSize calls its subscribers: on a size that differs from the stored one and
 * has no zero side. Each subscriber gets the tag it subscribed with.
 */
#include "core/camera/screen_size.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// The defaulted comparison lets whole lists of changes be compared at once.
struct Change {
    std::uint32_t width, height, tag;
    friend bool operator==(const Change&, const Change&) = default;
};

class SurfaceOwner : public TVEventTarget {
public:
    explicit SurfaceOwner(TVEventRegistry* registry) : TVEventTarget(registry) {}
    void OnSizeChanged(std::uint32_t width, std::uint32_t height, std::uint32_t tag)
    {
        changes.push_back({width, height, tag});
    }
    std::vector<Change> changes;
};

TEST(ScreenSize, FiresOnRealChangesToANonZeroSize)
{
    TVEventRegistry registry;
    TVScreenSize size(&registry);
    SurfaceOwner owner(&registry);
    size.Subscribe<&SurfaceOwner::OnSizeChanged>(&owner, 7);

    size.SetSize(800, 600);
    size.SetSize(800, 600);  // unchanged
    // The zero width is stored although nobody is told. That is why the following 800 x 600 counts
    // as a change and fires a second time.
    size.SetSize(0, 600);    // stored silently
    EXPECT_EQ(size.Width(), 0u);
    size.SetSize(800, 600);  // a change again
    size.SetSize(1024, 600);
    EXPECT_EQ(owner.changes, (std::vector<Change>{{800, 600, 7}, {800, 600, 7}, {1024, 600, 7}}));
}

// The owner never unsubscribes; its destruction alone has to bring the count back to 0.
TEST(ScreenSize, ADyingSubscriberIsUnhooked)
{
    TVEventRegistry registry;
    TVScreenSize size(&registry);
    {
        SurfaceOwner owner(&registry);
        size.Subscribe<&SurfaceOwner::OnSizeChanged>(&owner);
        EXPECT_EQ(size.Changed().Count(), 1u);
    }
    EXPECT_EQ(size.Changed().Count(), 0u);
    size.SetSize(640, 480);  // nobody to call, nothing freed called
}

}  // namespace
}  // namespace vt
