/*
 * Checks TVTransformState, which keeps the world, view, projection and texture matrices and passes
 * each change on to a TVTransformSink. RecordingSink stores the calls, so the tests can compare
 * what was sent with what was kept. The sink is optional: without one a matrix is only stored.
 */
#include "core/hierarchy/transform_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

struct SetCall {
    TVTransformKind kind;
    Matrix matrix;
};

class RecordingSink : public TVTransformSink {
public:
    void SetTransform(TVTransformKind kind, const Matrix& matrix) override { calls.push_back({kind, matrix}); }
    std::vector<SetCall> calls;
};

// The 16 elements all differ, so a transposed matrix or one with a different base does not compare
// equal.
Matrix Filled(float base)
{
    Matrix m;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            m.m[i][j] = base + static_cast<float>(i * 4 + j);
    return m;
}

TEST(TransformState, EachSetterStoresAndSendsWithTheDeviceCode)
{
    TVTransformState state;
    RecordingSink sink;
    state.SetSink(&sink);
    state.SetWorld(Filled(100));
    state.SetView(Filled(200));
    state.SetTextureTransform(0, Filled(300));
    state.SetTextureTransform(7, Filled(400));

    ASSERT_EQ(sink.calls.size(), 4u);
    // The kind is the device's own number: 256 for world, 2 for view, 3 for projection and 16 plus
    // the stage for textures, so stage 7 is 23.
    EXPECT_EQ(static_cast<std::uint32_t>(sink.calls[0].kind), 256u);
    EXPECT_EQ(static_cast<std::uint32_t>(sink.calls[1].kind), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(sink.calls[2].kind), 16u);
    EXPECT_EQ(static_cast<std::uint32_t>(sink.calls[3].kind), 23u);
    EXPECT_EQ(sink.calls[0].matrix, Filled(100));
    EXPECT_EQ(sink.calls[3].matrix, Filled(400));
    EXPECT_EQ(state.World(), Filled(100));
    EXPECT_EQ(state.View(), Filled(200));
    EXPECT_EQ(state.TextureTransform(7), Filled(400));

    // Stage 8 does not exist: nothing stored, nothing sent.
    state.SetTextureTransform(8, Filled(500));
    EXPECT_EQ(sink.calls.size(), 4u);
}

TEST(TransformState, ProjectionKeepsThePixelOffset)
{
    TVTransformState state;
    RecordingSink sink;
    state.SetSink(&sink);
    state.SetPixelOffsetScale(1);  // the classic device's half-pixel offset
    state.SetPixelOffset(800, 600);
    ASSERT_EQ(sink.calls.size(), 1u);  // the projection goes to the device again
    EXPECT_EQ(static_cast<std::uint32_t>(sink.calls[0].kind), 3u);

    state.SetProjection(Filled(1));
    // The offset replaces the element and is not added to it: Filled(1) has 9 here, and the result
    // is 1 / 800. The second one is negative, -1 / 600, and the elements checked after it keep
    // their values.
    EXPECT_FLOAT_EQ(state.Projection().m[2][0], 0.00125f);
    EXPECT_FLOAT_EQ(state.Projection().m[2][1], -1.0f / 600);
    EXPECT_EQ(state.Projection().m[2][2], Filled(1).m[2][2]);
    EXPECT_EQ(state.Projection().m[3][2], Filled(1).m[3][2]);
    EXPECT_EQ(sink.calls.back().matrix, state.Projection());
}

TEST(TransformState, OurDeviceNeedsNoPixelOffset)
{
    TVTransformState state;
    EXPECT_EQ(state.PixelOffsetScale(), 0.0f);
    state.SetPixelOffset(800, 600);
    // With a scale of 0 the two elements are still overwritten, so they become 0 and not the 9 and
    // 10 of Filled(1).
    Matrix p = Filled(1);
    p.m[2][0] = 0;
    p.m[2][1] = 0;
    state.SetProjection(Filled(1));
    EXPECT_EQ(state.Projection(), p);
}

TEST(TransformState, ResetRestoresTheIdentityWithoutTheDevice)
{
    TVTransformState state;
    RecordingSink sink;
    state.SetWorld(Filled(1));  // no sink yet: stored only
    EXPECT_EQ(state.World(), Filled(1));
    state.SetSink(&sink);
    state.SetTextureTransform(3, Filled(2));
    sink.calls.clear();
    state.Reset();
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(state.World(), kIdentityMatrix);
    EXPECT_EQ(state.Projection(), kIdentityMatrix);
    EXPECT_EQ(state.TextureTransform(3), kIdentityMatrix);
}

}  // namespace
}  // namespace vt
