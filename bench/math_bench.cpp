// The math every frame runs, against the same arithmetic written inline, and a
// camera update announcing to 100 listeners, against direct calls.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/math_matrix.h"
#include "core/math/math_quaternion.h"

namespace {

using vt::Matrix;
using vt::Quaternion;

// Elements handled in one pass of a timed loop. Each benchmark reports iterations times this
// number as items, so the library and inline versions compare per element. The partner index wraps
// with % kCount: element 1023 is paired with element 0.
constexpr std::size_t kCount = 1024;

// The matrices are built on the first call and shared by the matrix benchmarks. Callers fetch the
// reference before their timed loop, so the building is not measured.
const std::vector<Matrix>& Matrices()
{
    static const std::vector<Matrix> matrices = [] {
        std::vector<Matrix> m(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            const auto f = static_cast<float>(i);
            // With row vectors the rotation acts first and the translation after it. For i = 100
            // the angles are 1, 2 and 3 radians and the offset is (100, -100, 200).
            m[i] = vt::MatRotationXYZ(f * 0.01f, f * 0.02f, f * 0.03f) * vt::MatTranslation({f, -f, 2 * f});
            // For a rotation R, adding 0.5 to its first element makes the determinant 1 + 0.5 *
            // R[0][0], which lies between 0.5 and 1.5. The matrices therefore stay invertible, and
            // the inverse benchmarks do the full computation instead of the singular case.
            m[i].m[0][0] += 0.5f;  // not a pure rigid transform
        }
        return m;
    }();
    return matrices;
}

// Built once like the matrices. Elements seven apart differ by 0.07 and 0.021 radians in the two
// changing angles, which is the gap the slerp benchmarks blend across, except where the index
// wraps.
const std::vector<Quaternion>& Quaternions()
{
    static const std::vector<Quaternion> quats = [] {
        std::vector<Quaternion> q(kCount);
        for (std::size_t i = 0; i < kCount; ++i)
            q[i] = vt::QuatFromEuler(static_cast<float>(i) * 0.01f, static_cast<float>(i) * 0.003f, 0.2f);
        return q;
    }();
    return quats;
}

void BM_MatMultiply(benchmark::State& state)
{
    const auto& m = Matrices();
    // Allocated outside the timed loop and overwritten on each pass, so no allocation enters the
    // figure.
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i)
            out[i] = vt::MatMultiply(m[i], m[(i + 1) % kCount]);
        // Lets the buffer's address escape. Together with ClobberMemory this makes the compiler
        // treat the stored results as read; without the pair it could drop the loop, since nothing
        // else uses them.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_MatMultiply);

// Counterpart of BM_MatMultiply with the same pairs of inputs and the same output handling, so the
// difference left is the library call against the written-out loops.
void BM_MatMultiplyBaseline_Inline(benchmark::State& state)
{
    const auto& m = Matrices();
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t n = 0; n < kCount; ++n) {
            const auto& a = m[n].m;
            const auto& b = m[(n + 1) % kCount].m;
            Matrix r;
            // Row i of a times column j of b. The four products are summed in double and rounded
            // to float once per element, not after each addition.
            for (std::size_t i = 0; i < 4; ++i)
                for (std::size_t j = 0; j < 4; ++j)
                    r.m[i][j] = static_cast<float>(static_cast<double>(a[i][0]) * b[0][j] +
                                                   static_cast<double>(a[i][1]) * b[1][j] +
                                                   static_cast<double>(a[i][2]) * b[2][j] +
                                                   static_cast<double>(a[i][3]) * b[3][j]);
            out[n] = r;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_MatMultiplyBaseline_Inline);

void BM_MatInverse(benchmark::State& state)
{
    const auto& m = Matrices();
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i)
            out[i] = vt::MatInverse(m[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_MatInverse);

// Adjugate over determinant with the 2x2 sub-determinants shared, in double.
void BM_MatInverseBaseline_Inline(benchmark::State& state)
{
    const auto& mats = Matrices();
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t n = 0; n < kCount; ++n) {
            const auto& m = mats[n].m;
            double a[16];
            // Flattens the rows into doubles, so a[4 * row + column] is the element; a[6] is
            // m[1][2].
            for (std::size_t i = 0; i < 16; ++i)
                a[i] = m[i / 4][i % 4];
            // s0 to s5 are the 2x2 determinants of the top two rows, for the column pairs 01, 02,
            // 03, 12, 13 and 23.
            const double s0 = a[0] * a[5] - a[1] * a[4], s1 = a[0] * a[6] - a[2] * a[4];
            const double s2 = a[0] * a[7] - a[3] * a[4], s3 = a[1] * a[6] - a[2] * a[5];
            const double s4 = a[1] * a[7] - a[3] * a[5], s5 = a[2] * a[7] - a[3] * a[6];
            // c0 to c5 are the same column pairs taken from the bottom two rows. Each of the
            // twelve values is reused in several elements below.
            const double c5 = a[10] * a[15] - a[11] * a[14], c4 = a[9] * a[15] - a[11] * a[13];
            const double c3 = a[9] * a[14] - a[10] * a[13], c2 = a[8] * a[15] - a[11] * a[12];
            const double c1 = a[8] * a[14] - a[10] * a[12], c0 = a[8] * a[13] - a[9] * a[12];
            // Each term joins a column pair of the top rows with the remaining pair of the bottom
            // rows, hence s0 with c5. For the matrix of i = 0, diagonal (1.5, 1, 1, 1), s0 is 1.5,
            // c5 is 1 and det is 1.5.
            const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
            // An exactly zero determinant has no inverse. The identity is stored and the element
            // skipped before the division below could produce infinities.
            if (det == 0) {
                out[n] = vt::kIdentityMatrix;
                continue;
            }
            Matrix result;
            auto& r = result.m;
            // One division, then sixteen multiplications by the reciprocal.
            const double inv = 1.0 / det;
            // The first two columns of the result use the c values and the last two the s values.
            // For the diagonal (1.5, 1, 1, 1) this element is 1 * 1 / 1.5, about 0.667. The signs
            // and indices belong together, so a change to one term breaks the inverse.
            r[0][0] = static_cast<float>((a[5] * c5 - a[6] * c4 + a[7] * c3) * inv);
            r[0][1] = static_cast<float>((-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv);
            r[0][2] = static_cast<float>((a[13] * s5 - a[14] * s4 + a[15] * s3) * inv);
            r[0][3] = static_cast<float>((-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv);
            r[1][0] = static_cast<float>((-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv);
            r[1][1] = static_cast<float>((a[0] * c5 - a[2] * c2 + a[3] * c1) * inv);
            r[1][2] = static_cast<float>((-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv);
            r[1][3] = static_cast<float>((a[8] * s5 - a[10] * s2 + a[11] * s1) * inv);
            r[2][0] = static_cast<float>((a[4] * c4 - a[5] * c2 + a[7] * c0) * inv);
            r[2][1] = static_cast<float>((-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv);
            r[2][2] = static_cast<float>((a[12] * s4 - a[13] * s2 + a[15] * s0) * inv);
            r[2][3] = static_cast<float>((-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv);
            r[3][0] = static_cast<float>((-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv);
            r[3][1] = static_cast<float>((a[0] * c3 - a[1] * c1 + a[2] * c0) * inv);
            r[3][2] = static_cast<float>((-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv);
            r[3][3] = static_cast<float>((a[8] * s3 - a[9] * s1 + a[10] * s0) * inv);
            out[n] = result;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_MatInverseBaseline_Inline);

// Times two library calls as one item: the product of neighbouring quaternions and its conversion
// to a matrix.
void BM_QuatMultiplyToMatrix(benchmark::State& state)
{
    const auto& q = Quaternions();
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i)
            out[i] = vt::QuatToMatrix(vt::QuatMultiply(q[i], q[(i + 1) % kCount]));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_QuatMultiplyToMatrix);

void BM_QuatMultiplyToMatrixBaseline_Inline(benchmark::State& state)
{
    const auto& q = Quaternions();
    std::vector<Matrix> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            const Quaternion& a = q[i];
            const Quaternion& b = q[(i + 1) % kCount];
            const double ax = a.x, ay = a.y, az = a.z, aw = a.w, bx = b.x, by = b.y, bz = b.z, bw = b.w;
            // The product is rounded to float and widened again, as it would be when stored in a
            // Quaternion between the two library calls. The order of the cross terms makes a act
            // first and b second: a = (1, 0, 0, 0) and b = (0, 1, 0, 0) give z = -1.
            const double x = static_cast<float>(aw * bx + ax * bw + az * by - ay * bz);
            const double y = static_cast<float>(aw * by + ay * bw + ax * bz - az * bx);
            const double z = static_cast<float>(aw * bz + az * bw + ay * bx - ax * by);
            const double w = static_cast<float>(aw * bw - ax * bx - ay * by - az * bz);
            Matrix result;
            auto& r = result.m;
            // Rows for row vectors, valid for a unit quaternion. A quarter turn about z has z = w
            // = 0.7071, so row 0 becomes (0, 1, 0): the x axis lands on y.
            r[0] = {static_cast<float>(1 - 2 * (y * y + z * z)), static_cast<float>(2 * (x * y + z * w)),
                    static_cast<float>(2 * (x * z - y * w)), 0.0f};
            r[1] = {static_cast<float>(2 * (x * y - z * w)), static_cast<float>(1 - 2 * (x * x + z * z)),
                    static_cast<float>(2 * (y * z + x * w)), 0.0f};
            r[2] = {static_cast<float>(2 * (x * z + y * w)), static_cast<float>(2 * (y * z - x * w)),
                    static_cast<float>(1 - 2 * (x * x + y * y)), 0.0f};
            r[3] = {0.0f, 0.0f, 0.0f, 1.0f};
            out[i] = result;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_QuatMultiplyToMatrixBaseline_Inline);

// Blends each quaternion 0.3 of the way towards the one seven places on, wrapping at the end of
// the array.
void BM_QuatSlerp(benchmark::State& state)
{
    const auto& q = Quaternions();
    std::vector<Quaternion> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i)
            out[i] = vt::QuatSlerp(q[i], q[(i + 7) % kCount], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_QuatSlerp);

void BM_QuatSlerpBaseline_Inline(benchmark::State& state)
{
    const auto& q = Quaternions();
    std::vector<Quaternion> out(kCount);
    float blend = 0.3f;
    benchmark::DoNotOptimize(blend);  // a run-time value, as the library gets it
    // Read after the call above, so the sines below cannot be worked out at compile time from a
    // known blend.
    const double t = blend;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            const Quaternion& a = q[i];
            Quaternion b = q[(i + 7) % kCount];
            // The dot product of two unit quaternions, which is the cosine of the angle between
            // them.
            double c = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                       static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
            // q and -q stand for the same rotation, so a negative cosine is turned round to take
            // the shorter arc. With c = -0.8 the angle becomes 0.64 instead of 2.50 radians.
            if (c < 0) {
                b = {-b.x, -b.y, -b.z, -b.w};
                c = -c;
            }
            // Linear weights stay in force when the inputs nearly coincide. There sin(theta)
            // approaches zero and the division would lose its meaning, and a c rounded slightly
            // above 1 would make acos return NaN.
            double w0 = 1 - t, w1 = t;
            if (1 - c > 1e-7) {
                const double theta = std::acos(c);
                const double s = std::sin(theta);
                // For theta = 1 and t = 0.3 the weights are about 0.766 and 0.351. They add up to
                // more than 1 because they follow the arc, which keeps the result at unit length
                // without normalising it.
                w0 = std::sin((1 - t) * theta) / s;
                w1 = std::sin(t * theta) / s;
            }
            out[i] = {static_cast<float>(w0 * a.x + w1 * b.x), static_cast<float>(w0 * a.y + w1 * b.y),
                      static_cast<float>(w0 * a.z + w1 * b.z), static_cast<float>(w0 * a.w + w1 * b.w)};
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
BENCHMARK(BM_QuatSlerpBaseline_Inline);

// A listener that does what a cube face does first: read the camera.
class FaceLike : public vt::TVEventTarget {
public:
    explicit FaceLike(vt::TVEventRegistry* registry) : TVEventTarget(registry) {}
    // Adding the element to seen gives the read a lasting effect, which the benchmarks then expose
    // through the first listener.
    void OnChanged(vt::TVCamera* camera) { seen += camera->View().m[3][3]; }
    float seen = 0;
};

constexpr int kListeners = 100;

// One turned frame: the view and projection rebuilt and all three events
// announced to 100 listeners each.
void BM_CameraUpdate_100Listeners(benchmark::State& state)
{
    // Declared first and so destroyed last: the camera and the listeners are constructed with its
    // address.
    vt::TVEventRegistry registry;
    vt::TVTransformState transforms;
    vt::TVCameraController camera(&registry, transforms, nullptr);
    // Handlers are bound to raw listener addresses. Holding each listener by unique_ptr keeps
    // those addresses fixed while the vector grows.
    std::vector<std::unique_ptr<FaceLike>> faces;
    for (int i = 0; i < kListeners; ++i) {
        faces.push_back(std::make_unique<FaceLike>(&registry));
        camera.AddViewChangedHandler<&FaceLike::OnChanged>(faces.back().get());
        camera.AddProjectionChangedHandler<&FaceLike::OnChanged>(faces.back().get());
        camera.AddCameraChangedHandler<&FaceLike::OnChanged>(faces.back().get());
    }
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.5f;
        camera.SetYaw(yaw);
        // Yaw gains half a degree per pass, so the field of view is 90 up to pass 360, where yaw
        // is exactly 180, and 91 from pass 361. The direct-call version uses the same expression.
        camera.SetFieldOfView(90.0f + (yaw > 180 ? 1.0f : 0.0f));
        camera.Update();
        benchmark::DoNotOptimize(faces.front()->seen);
    }
}
BENCHMARK(BM_CameraUpdate_100Listeners);

// The same rebuild on a bare camera and 300 direct calls of the listeners.
void BM_CameraUpdateBaseline_DirectCalls(benchmark::State& state)
{
    // Needed here just to construct the listeners; no handler is attached, and the loop calls them
    // directly.
    vt::TVEventRegistry registry;
    vt::TVCamera camera;
    std::vector<std::unique_ptr<FaceLike>> faces;
    for (int i = 0; i < kListeners; ++i)
        faces.push_back(std::make_unique<FaceLike>(&registry));
    // Read as rows, this sends y to z and z to -y, so a view direction of -z becomes +y. It is a
    // compile-time constant and costs nothing to build in the loop.
    static constexpr Matrix kLookAlongY = vt::MatMake(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.5f;
        // Wraps the angle below 360 degrees before converting it: 400 becomes 40, about 0.698
        // radians.
        const float radians = std::fmod(yaw, 360.0f) * 3.14159265f / 180;
        // The two rotations by zero leave the result unchanged but belong to the rebuild being
        // compared: four factors and three products.
        camera.SetWorldMatrix(vt::MatRotationZ(0) * vt::MatRotationX(0) * kLookAlongY * vt::MatRotationZ(-radians));
        for (const auto& f : faces)
            f->OnChanged(&camera);
        camera.SetPerspective(0.75f, 90.0f + (yaw > 180 ? 1.0f : 0.0f), 0.1f, 2000);
        for (const auto& f : faces)
            f->OnChanged(&camera);
        // The third round of 100 calls, for the event that follows both the view and the
        // projection change.
        for (const auto& f : faces)
            f->OnChanged(&camera);
        benchmark::DoNotOptimize(faces.front()->seen);
    }
}
BENCHMARK(BM_CameraUpdateBaseline_DirectCalls);

}  // namespace
