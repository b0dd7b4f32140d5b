// The viewer engine on the sample installation: Zazuvur's linking book stand
// node, loaded by the node loader, shows the book, keeps the fly-by hidden
// and shuts the link towards Vudurir.
#include <gtest/gtest.h>

#include <string>

#include "core/loading/node_loader.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_cliff.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

class SampleBookStandTest : public gametest::SampleEngineFixture {
protected:
    template <typename T>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(
            services.scene->ResolvePath(std::string(testkit::kSampleBookStandNode) + "." + std::string(name)));
    }
};

TEST_F(SampleBookStandTest, TheStandShowsTheBookWithTheFlyByHiddenAndTheLinkShut)
{
    engine->NodeLoader().SetNode(1, 1, 270);
    engine->NodeLoader().LoadNode();
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleBookStandNode);
    const auto* book = Find<TVVideoSurface>("book_panel");
    const auto* flyby = Find<TVVideoSurface>("flyby_panel");
    const auto* link = Find<TVLinkNode>("link_to_vudurir");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(flyby, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(book->CurrentSource(), Find<TVBase>("book_state"));
    EXPECT_EQ(flyby->CurrentSource(), Find<TVBase>("flyby_state"));
    EXPECT_FALSE(flyby->IsVisible());
    EXPECT_FALSE(link->Shown());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
