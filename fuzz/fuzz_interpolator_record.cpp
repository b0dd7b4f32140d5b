// Reads the input as an interpolator object's record (node object type 14)
// and, when it loads, runs its interpolator through a few frames, rewinds,
// samples and copies it.
#include <array>

#include "core/animation/interpolator_object.h"
#include "core/animation/interpolator_pack.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "testkit/animation_writer.h"

// Loads one interpolator object from the input, then drives it with times before, within and far
// beyond a usual run. A stream error ends the run quietly, while any other exception escapes and
// counts as a crash. The pack steps run only when the object holds a pack interpolator, and the
// copy is taken last, from the state all the earlier calls left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    vt::TVEventRegistry events;
    vt::TVInterpolatorObject object(events);
    try {
        object.LoadFromStream(stream);
    } catch (const vt::TVStreamError&) {
        return 0;
    }
    vt::TVInterpolator* interpolator = object.Interpolator();
    if (!interpolator)
        return 0;
    // The interpolator gets a bare address, so these bytes must outlive every update and apply
    // below.
    alignas(8) std::array<std::byte, 8> target{};
    interpolator->AddTarget(target.data());
    // The times run from -0.2 to 0.5 in steps of 0.1, so the first two are negative and the third
    // is zero.
    for (int frame = 0; frame < 8; ++frame)
        interpolator->Update(0.1 * frame - 0.2);
    interpolator->SetElapsed(-3);
    interpolator->Apply();
    interpolator->ApplyAt(1e6L);
    interpolator->SampleAt(0.5L);
    interpolator->GetCurrentValue();
    if (vt::TVPackInterpolator* pack = object.PackInterpolator()) {
        // Picks the last pack; with no packs the index becomes -1.
        pack->SetCurrentPackIndex(static_cast<std::int32_t>(pack->PackCount()) - 1);
        pack->SetElapsed(0.25L);
    }
    auto copy = object.CreateCopy();
    copy->Interpolator()->Apply();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    InterpolatorData linear;
    linear.duration = 500;
    linear.loop = true;
    linear.ownNumbers = {"-1.5", "2e1"};
    linear.modifiers = {{0, 0, {"1"}}, {1, 0, {"0.5"}}, {2, 0, {"0", "8"}}};
    InterpolatorData wave;
    wave.ownNumbers = {"10", "3"};
    // Counted backward, a run would never end.
    InterpolatorData backward;
    backward.speed = -1;
    InterpolatorData pack;
    AnimPackData ramp;
    ramp.length = 2;
    ramp.tracks = {AnimTrackData{4, "", true, {{0, {0}, {}, {}, 0, 0}, {2, {1}, {}, {}, 0, 0}}, std::nullopt}};
    // The ramp is given twice, so picking the last pack moves to index 1 rather than staying at 0.
    pack.ownData = PackInterpolatorData({ramp, ramp});
    pack.modifiers = {{1, 0, {"3"}}};
    return {InterpolatorObjectRecord("i_linear", 0, 0, linear), InterpolatorObjectRecord("i_wave", 1, 1, wave),
            InterpolatorObjectRecord("i_pack", 2, 0, pack), InterpolatorObjectRecord("i_back", 0, 0, backward)};
}
