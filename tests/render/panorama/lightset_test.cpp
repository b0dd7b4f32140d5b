// Lightsets: the record and its source path, the intensity an interpolator
// object drives over time on an injected clock, the lit and complement
// colours with their clamped packing, the change event, the source's life,
// the pixel-shader constants and damaged records.
#include "render/panorama/lightset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/material/effect.h"
#include "render/material/internal_effect.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/animation_writer.h"
#include "testkit/effect_record_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

// The three vectors grow together, so index i in all of them describes the same event and the size
// of one is the number of events fired.
struct Recorder {
    void OnChanged(TVLightset* sender, std::uint32_t lit, std::uint32_t complement)
    {
        senders.push_back(sender);
        lits.push_back(lit);
        complements.push_back(complement);
    }
    std::vector<TVLightset*> senders;
    std::vector<std::uint32_t> lits;
    std::vector<std::uint32_t> complements;
};

TVStream LightsetStream(const testkit::LightsetRecord& record)
{
    return TVStream::FromBytes(testkit::WriteLightsetRecord(record), "lightset.bin");
}

class LightsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
    }
    void TearDown() override { TVLog::Close(); }

    // A linear interpolator object from 0 to 1 over a second, in the global list.
    TVInterpolatorObject& AddSource(std::string_view name, std::uint8_t valueKind = 0)
    {
        auto object = std::make_unique<TVInterpolatorObject>(events, &clock);
        TVStream stream =
            TVStream::FromBytes(testkit::InterpolatorObjectRecord(name, 0, valueKind, {}), "interpolator.bin");
        object->LoadFromStream(stream);
        EXPECT_NE(object->Interpolator(), nullptr);
        return static_cast<TVInterpolatorObject&>(*scene.AddObject(std::move(object), TVSceneList::Global));
    }
    // The order matters: the clock reads `now` when it ticks, and the scene's objects then update
    // on the ticked time. Updating first would run the frame on the time before it.
    void Frame(double seconds)
    {
        now += seconds;
        clock.Tick();
        scene.Update();
    }

    testkit::TempDir logDir;
    TVEventRegistry events;
    double now = 0;
    // The clock's time source reads `now` through `this`, so `now` is declared above it and has
    // its value before the clock is constructed. Time stands still until a test calls Frame.
    TVClock clock{nullptr, [this] {
                      return TVClock::TimePoint{} + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(now));
                  }};
    // Declared last and so destroyed first: the interpolator objects it owns were given `events`
    // and `clock`, which must outlast them.
    TVScene scene{events};
};

TEST_F(LightsetTest, AnInterpolatorDrivesTheLitColourOverTime)
{
    // Added before the lightset loads, so the path "global.lamp" already finds it during
    // LoadFromStream.
    AddSource("lamp");
    TVLightset lightset(events, &scene);
    TVStream stream = LightsetStream({"hall", 1.0f, 0.5f, 0.25f, "global.lamp"});
    lightset.LoadFromStream(stream);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(lightset.Name(), "hall");
    ASSERT_NE(lightset.Source(), nullptr);
    Recorder recorder;
    // Subscribed after the load, so a change fired while the record is read would not enter the
    // count of events below.
    lightset.SubscribeChanged<&Recorder::OnChanged>(&recorder);

    lightset.SetActive(true);
    EXPECT_TRUE(lightset.Source()->IsPlaying());
    // Five frames of 0.1 s bring the one-second ramp to 0.5. Green is then 0.5 x 0.5 = 0.25, and
    // the complement of blue is 1 - 0.25 x 0.5 = 0.875.
    for (int frame = 0; frame < 5; ++frame)
        Frame(0.1);
    EXPECT_NEAR(lightset.Value().r, 0.5f, 1e-4f);
    EXPECT_NEAR(lightset.LitColor().g, 0.25f, 1e-4f);
    EXPECT_NEAR(lightset.ComplementColor().b, 1.0f - 0.125f, 1e-4f);
    EXPECT_FLOAT_EQ(lightset.LitColor().a, 0.0f);
    EXPECT_EQ(lightset.PackedLitColor(), PackArgb(lightset.LitColor()));
    EXPECT_EQ(lightset.PackedComplementColor(), PackArgb(lightset.ComplementColor()));
    // Green sits in bits 8 to 15. 0.25 x 255 is 63.75, close to 0x40 = 64, and the tolerance of 1
    // leaves room for rounding and the ramp's float error.
    EXPECT_NEAR(static_cast<double>(lightset.PackedLitColor() >> 8 & 0xFF), 0x40, 1);
    EXPECT_EQ(recorder.lits.size(), 5u);
    EXPECT_EQ(recorder.senders.back(), &lightset);
    EXPECT_EQ(recorder.lits.back(), lightset.PackedLitColor());
    EXPECT_EQ(recorder.complements.back(), lightset.PackedComplementColor());

    // Off, the source stops and the colour holds.
    lightset.SetActive(false);
    EXPECT_FALSE(lightset.Source()->IsPlaying());
    // A source still playing would reach 0.6 in this frame, so 0.5 shows that it has stopped.
    Frame(0.1);
    EXPECT_NEAR(lightset.Value().r, 0.5f, 1e-4f);
}

TEST_F(LightsetTest, ASourceFoundLaterIsBoundWhenTheLightsetIsSwitchedOn)
{
    TVLightset lightset(events, &scene);
    TVStream stream = LightsetStream({"hall", 0.5f, 0.5f, 0.5f, "global.lamp"});
    lightset.LoadFromStream(stream);
    // Nothing found: the value stays 1, the lit colour is the factor.
    EXPECT_EQ(lightset.Source(), nullptr);
    EXPECT_EQ(lightset.SourcePath(), "global.lamp");
    EXPECT_FLOAT_EQ(lightset.LitColor().r, 0.5f);
    // 0.5 x 255 = 127.5 is rounded up to 0x80, and the alpha byte is 0.
    EXPECT_EQ(lightset.PackedLitColor(), 0x00808080u);

    TVInterpolatorObject& lamp = AddSource("lamp", 1);
    // Switching on looks the path up again, which is how an object added after the load gets
    // bound.
    lightset.SetActive(true);
    ASSERT_EQ(lightset.Source(), &lamp);
    Frame(0.1);
    Frame(0.1);
    // A double-precision source drives it as well.
    EXPECT_NEAR(lightset.Value().r, 0.2f, 1e-4f);

    // The source dies first: the lightset lets go of it.
    scene.RemoveObject(&lamp, TVSceneList::Global);
    EXPECT_EQ(lightset.Source(), nullptr);
    // Switching off must also work when the source that was started has gone.
    lightset.SetActive(false);
}

TEST_F(LightsetTest, TheSameColourFiresOnceAndPackingHoldsEachChannelInRange)
{
    // Made without a scene: the colours here come from SetColorFactor and SetValue, not from a
    // source.
    TVLightset lightset(events);
    Recorder recorder;
    lightset.SubscribeChanged<&Recorder::OnChanged>(&recorder);
    lightset.SetColorFactor(0.5f, 0.25f, 1.0f, 1.0f);
    lightset.SetColorFactor(0.5f, 0.25f, 1.0f, 1.0f);
    EXPECT_EQ(recorder.lits.size(), 1u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float r, g, b;
        std::uint32_t lit, complement;
    };
    // With the factor at 1 the lit colour is the value itself. In the first row red 2.0 is held at
    // 0xFF, and its complement 1 - 2 = -1 at 0. In the last row 0.2 x 255 = 51 = 0x33, and the
    // complement 0.8 x 255 = 204 = 0xCC. NaN needs its own rule because it compares false with
    // every bound, and 1 - NaN is NaN again.
    const Case cases[] = {
        {2.0f, 1.0f, 0.0f, 0x00FFFF00, 0x000000FF},     // above 1: lit fully, not into red's neighbour
        {-0.5f, 0.5f, 300.0f, 0x000080FF, 0x00FF8000},  // below 0: dark; the complement of 300 too
        {nan, 0.2f, 0.6f, 0x00003399, 0x0000CC66},      // NaN: dark, and so is its complement
    };
    for (const Case& c : cases) {
        lightset.SetColorFactor(1, 1, 1, 1);
        lightset.SetValue(c.r, c.g, c.b);
        EXPECT_EQ(lightset.PackedLitColor() & 0x00FFFFFF, c.lit & 0x00FFFFFF) << c.r;
        EXPECT_EQ(lightset.PackedComplementColor() & 0x00FFFFFF, c.complement & 0x00FFFFFF) << c.r;
        // Red lies just below alpha: an unclamped 2.0 would be 510 = 0x1FE and set the lowest
        // alpha bit.
        EXPECT_EQ(lightset.PackedLitColor() >> 24, 0u);
    }
}

TEST_F(LightsetTest, DamagedRecordsFailAndTheLoaderDropsThem)
{
    const std::vector<std::byte> bytes = testkit::WriteLightsetRecord({"hall", 1, 1, 1, "global.lamp"});
    // Every length short of the full record must throw, from the empty stream to one byte missing,
    // so no field at the end is optional. A new lightset each time keeps one failed load from
    // affecting the next.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVLightset lightset(events, &scene);
        TVStream stream({bytes.data(), size}, "cut.bin");
        EXPECT_THROW(lightset.LoadFromStream(stream), TVStreamError) << size;
    }
    // Through the registry a damaged record leaves nothing in the scene.
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext context(cache, transforms);
    TVClassCatalog catalog;
    OfferMaterialClasses(catalog, context);
    FillClassRegistry(registry, catalog, true);
    std::vector<std::byte> cut = testkit::ObjectRecord(TVLightset::kTypeId, bytes);
    // The cut is made after wrapping, so the class id at the front stays while the record ends
    // three bytes short.
    cut.resize(cut.size() - 3);
    TVStream stream = TVStream::FromBytes(cut, "cut.bin");
    EXPECT_EQ(registry.LoadObjectStream("/node/lights.bin", stream, TVLoadScope::Node), nullptr);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
    // The same registry loads the uncut record, so the null above comes from the damage and not
    // from an unregistered class.
    TVStream whole = TVStream::FromBytes(testkit::ObjectRecord(TVLightset::kTypeId, bytes), "whole.bin");
    EXPECT_NE(dynamic_cast<TVLightset*>(registry.LoadObjectStream("/node/lights.bin", whole, TVLoadScope::Node)),
              nullptr);
}

class LightsetConstantTest : public testing::RenderDeviceTest {};

TEST_F(LightsetConstantTest, TheColoursGoToThePixelShaderConstants)
{
    TVEventRegistry events;
    TVLightset lightset(events, nullptr, &device());
    lightset.SetColorFactor(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_TRUE(lightset.SetLitConstant(3));
    ASSERT_TRUE(lightset.SetComplementConstant(4));
    float values[8] = {};
    // Reads registers 3 and 4 in one call, four floats each: values[0] to values[3] are the lit
    // colour, values[4] to values[7] the complement. Alpha is 0 although the factor's fourth
    // number was 1.
    ASSERT_TRUE(device().GetPixelShaderConstantF(3, values, 2));
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[2], 0.75f);
    EXPECT_FLOAT_EQ(values[3], 0.0f);
    EXPECT_FLOAT_EQ(values[4], 0.75f);
    EXPECT_FLOAT_EQ(values[6], 0.25f);
    // The register count is one past the last valid index, so the call is refused.
    EXPECT_FALSE(lightset.SetLitConstant(gfx::kMaxPixelShaderConstants));
    TVLightset withoutDevice(events);
    EXPECT_FALSE(withoutDevice.SetLitConstant(0));
}

}  // namespace
}  // namespace vt
