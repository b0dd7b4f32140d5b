// Two services the ages use of the root nodes: the clip time (a clip shown
// from a chosen time once the root plays again) and the point carried by
// the local matrix of the scene node a start object holds.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>

#include "core/animation/animation_pack.h"
#include "core/clock/clock.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/math/math_matrix.h"
#include "core/object/event.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/render_procedures.h"

namespace vt {
namespace {

TEST(RootNodeServices, SetClipTimeMovesThePlayingClipsAndTheRootGoesOnFromThere)
{
    TVEventRegistry events;
    TVClock::TimePoint now{};
    TVClock clock(&events, [&now] { return now; });
    TVRootNode root(events, &clock);
    TVAnimClip& clip = root.AddClip(std::make_unique<TVAnimClip>(events));
    auto pack = MakeResource<TAnimationPack>();
    pack->SetLength(4);
    clip.SetPack(std::move(pack));
    root.ApplyTransition(clip, 0, 0);
    root.ApplyTransition(clip, 1, 0);

    struct Case {
        float time;
        float stored;
    };
    const Case cases[] = {{2.5f, 2.5f}, {0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        root.SetClipTime(c.time);
        for (std::size_t i = 0; i < root.Mixer().PlayerCount(); ++i)
            EXPECT_EQ(root.Mixer().Player(i)->Time(), c.stored) << c.time << " player " << i;
    }

    // Stopped, the time holds; playing, the next frame goes on from it.
    root.Stop();
    root.SetClipTime(1.0f);
    now += std::chrono::milliseconds(50);
    clock.Tick();
    now += std::chrono::milliseconds(50);
    clock.Tick();
    root.Update();
    EXPECT_EQ(root.Mixer().Player(0)->Time(), 1.0f);
    root.Play();
    root.Update();
    EXPECT_FLOAT_EQ(root.Mixer().Player(0)->Time(), 1.0f + static_cast<float>(clock.Step()));

    // No clips: nothing to move.
    TVRootNode empty(events, &clock);
    empty.SetClipTime(3.0f);
    EXPECT_EQ(empty.Mixer().PlayerCount(), 0u);
}

TEST(RootNodeServices, TransformByRootNodeCarriesThePointByTheLocalMatrixWithoutADivide)
{
    TVEventRegistry events;
    TVNodeDrawable start(events, nullptr);
    const Vector4 point{1, 2, 3, 1};
    Vector4 out{9, 9, 9, 9};

    TransformByRootNode(nullptr, point, out);
    EXPECT_EQ(out, (Vector4{9, 9, 9, 9}));
    TransformByRootNode(&start, point, out);  // no scene node held
    EXPECT_EQ(out, (Vector4{9, 9, 9, 9}));

    auto node = MakeResource<TVSceneNode>();
    Matrix local = MatTranslation({10, 20, 30});
    local.m[3][3] = 2;  // a w the result keeps: no divide
    node->SetLocalMatrix(local);
    start.AttachNode(node);
    TransformByRootNode(&start, point, out);
    EXPECT_EQ(out, (Vector4{11, 22, 33, 2}));
}

}  // namespace
}  // namespace vt
