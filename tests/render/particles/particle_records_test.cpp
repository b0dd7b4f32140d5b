// The particle records' readers on bytes alone: each reads back what the
// testkit wrote, and every reader meets a cut record, a huge count or a
// value no system holds with a clear error.
#include <gtest/gtest.h>

#include <functional>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "render/particles/particle_records.h"
#include "render/particles/particle_stream.h"
#include "testkit/particle_writer.h"

namespace vt {
namespace {

using testkit::ParticleSystemData;

// Neighbouring fields mostly get different values, so a reader that swaps or skips one shows up in
// a comparison. kind is not set here; the first test reads the default back as 1.
ParticleSystemData Full()
{
    ParticleSystemData data;
    data.name = "dust";
    data.shape = {8, 1, 2, 3, 2, 0.5f, 1.5f, 0.1f, 0.2f, {1, 2, 3}, {10, 20, 30}};
    data.maxCount = 40;
    data.rate = 12.5f;
    data.lifetime = {"life", true, true, false, {1, 2, 0}};
    data.growth = {"grow", true, false, true, {0.5f, 0.25f, 0}};
    data.spread = {"spread", false, true, true, {1, 2, 3}, {4, 5, 6}};
    data.bounce = {"floor", true, false, {0, 0, 1, 2}, 0.75f};
    data.death = {"sink", true, true, {0, 1, 0, 3}};
    data.orbital = {"orbital_0", true, true, {0, 0, 1}, 15, 16, 30};
    data.acceleration = {0, 0, -9.8f};
    data.colour = 0x11223344;
    // Rows are filled by position, and each type of force uses other trailing fields, so the zeros
    // pad up to the one that matters: 0.5f in the drag row lands in k, and the 7 in the "hold" row
    // lands in key.
    data.forces = {{1, "field", {1, 0, 0}, {0, 90, 0}, 2, 3},
                   {2, "hold", {}, {}, 0, 0, 0, 0, 7, 1, 2, 3},
                   {3, "drag", {}, {}, 0, 0, 0, 0.5f},
                   {4, "hand", {0, 1, 0}, {}, 4, 5, 6}};
    testkit::ParticleSavedStateData saved;
    saved.target = 9;
    saved.live = 1;
    saved.streams = {{particle_stream::kVelocity, testkit::Vector3Bytes({{1, 1, 1}})}};
    data.saved = saved;
    return data;
}

// The record must own what it holds: the first test passes a temporary vector that is gone before
// its checks run.
TVParticleSystemRecord Read(const std::vector<std::byte>& bytes)
{
    TVStream stream(bytes, "record.bin");
    return ReadParticleSystemRecord(stream);
}

TEST(ParticleRecordsTest, ReadBackWhatTheWriterWrote)
{
    const TVParticleSystemRecord r = Read(testkit::ParticleSystemRecord(Full()));
    EXPECT_EQ(r.name, "dust");
    const TVDescriptionRecord& d = r.description;
    EXPECT_EQ(d.kind, 1u);
    EXPECT_EQ(d.shape.kind, 8u);
    EXPECT_EQ(d.shape.velocityMode, 2u);
    EXPECT_EQ(d.shape.rotation.z, 30);
    EXPECT_EQ(d.maxCount, 40);
    EXPECT_EQ(d.rate, 12.5f);
    EXPECT_TRUE(d.lifetime.flags.enabled && d.lifetime.flags.initialise && !d.lifetime.flags.perFrame);
    EXPECT_EQ(d.lifetime.maximum, 2);
    EXPECT_EQ(d.growth.rate, 0.25f);
    EXPECT_EQ(d.spread.turbulence.z, 6);
    EXPECT_EQ(d.bounce.restitution, 0.75f);
    EXPECT_TRUE(d.death.kill);
    EXPECT_EQ(d.death.plane.d, 3);
    EXPECT_EQ(d.orbital.name, "orbital_0");
    EXPECT_EQ(d.orbital.second, 16);
    EXPECT_EQ(d.acceleration.z, -9.8f);
    EXPECT_EQ(d.tiling.colour, 0x11223344u);
    ASSERT_EQ(d.forces.size(), 4u);
    EXPECT_EQ(d.forces[0].radius, 3);
    EXPECT_EQ(d.forces[1].key, 7u);
    EXPECT_EQ(d.forces[1].offset, 3);
    EXPECT_EQ(d.forces[2].k, 0.5f);
    EXPECT_EQ(d.forces[3].length, 6);
    ASSERT_TRUE(r.saved.has_value());
    EXPECT_EQ(r.saved->target, 9u);
    ASSERT_EQ(r.saved->streams.size(), 1u);
    // One live particle's velocity is three 4-byte floats, hence 12 bytes.
    EXPECT_EQ(r.saved->streams[0].bytes.size(), 12u);

    ParticleSystemData mesh;
    mesh.kind = 2;
    mesh.meshByte = 1;
    mesh.scaleMax = 3;
    const TVDescriptionRecord m = Read(testkit::ParticleSystemRecord(mesh)).description;
    EXPECT_FALSE(m.storedMeshFlag) << "the byte is stored inverted";
    EXPECT_EQ(m.mesh.scaleMax, 3);
}

// Every cut of a record is an error of the stream, never a record read from
// bytes that are not there; the saved state is the one part a cut drops
// without failing the rest.
TEST(ParticleRecordsTest, EveryCutRecordFailsCleanly)
{
    ParticleSystemData data = Full();
    // Without a saved state the bytes end with the parts a reader can't do without, and their
    // length marks where the second loop starts cutting.
    data.saved.reset();
    const std::vector<std::byte> bytes = testkit::ParticleSystemRecord(data);
    // The last four bytes are outside this loop: for a 100-byte record the sizes run from 0 to 95,
    // since 96 + 4 is no longer below 100.
    for (std::size_t size = 0; size + 4 < bytes.size(); ++size) {
        const std::vector<std::byte> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(Read(cut), TVStreamError) << size << " of " << bytes.size();
    }
    const std::vector<std::byte> whole = testkit::ParticleSystemRecord(Full());
    // These cuts keep everything the shorter record held and end inside the saved state, so the
    // description with its four forces must survive while saved stays empty and savedDropped is
    // filled.
    for (std::size_t size = bytes.size(); size < whole.size(); ++size) {
        const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        const TVParticleSystemRecord r = Read(cut);
        EXPECT_FALSE(r.saved.has_value()) << size;
        EXPECT_FALSE(r.savedDropped.empty()) << size;
        EXPECT_EQ(r.description.forces.size(), 4u);
    }
}

TEST(ParticleRecordsTest, ValuesNoSystemHoldsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ParticleSystemData&)> change;
        // Missing bytes are the stream's error; a value that was read whole but is not allowed is
        // the record's.
        bool isStreamError;  // else a record error
    };
    // Each case spoils one field of a good record. Kinds 1 and 2 are read by the test above, so 0
    // and 3 are the nearest values on either side. The force count claims 1 << 30 entries while
    // four are written, so the bytes run out.
    const Case cases[] = {
        {"kind 0", [](ParticleSystemData& d) { d.kind = 0; }, false},
        {"kind 3", [](ParticleSystemData& d) { d.kind = 3; }, false},
        {"a negative maximum", [](ParticleSystemData& d) { d.maxCount = -5; }, false},
        {"a maximum past the limit", [](ParticleSystemData& d) { d.maxCount = kMaxParticleCount + 1; }, false},
        {"a force count past the end", [](ParticleSystemData& d) { d.claimedForceCount = 1 << 30; }, true},
    };
    for (const Case& c : cases) {
        ParticleSystemData data = Full();
        c.change(data);
        const std::vector<std::byte> bytes = testkit::ParticleSystemRecord(data);
        if (c.isStreamError)
            EXPECT_THROW(Read(bytes), TVStreamError) << c.what;
        else
            EXPECT_THROW(Read(bytes), TVParticleRecordError) << c.what;
    }
    ParticleSystemData none = Full();
    // The forces are cleared as well, because a count taken as none sends the reader straight on
    // to what follows, and force bytes there would be misread.
    none.claimedForceCount = -3;
    none.forces.clear();
    EXPECT_TRUE(Read(testkit::ParticleSystemRecord(none)).description.forces.empty()) << "a negative count is none";
}

TEST(ParticleRecordsTest, ASavedStatesCountsAreCheckedBeforeAnythingIsRead)
{
    struct Case {
        const char* what;
        std::uint32_t live;
        std::optional<std::uint32_t> streams;
        std::vector<testkit::ParticleSavedStreamData> data;
    };
    std::vector<std::byte> hugeDead(4, std::byte{0xFF});
    // Forty is the maximum the reader is given, so 41 live is one too many. With 2 live, a
    // position stream needs 2 x 12 = 24 bytes, and only one vector is written.
    const Case cases[] = {
        {"live above the maximum", 41, std::nullopt, {}},
        {"a stream count past the end", 1, 0x40000000u, {}},
        {"elements past the end", 2, std::nullopt, {{particle_stream::kPosition, testkit::Vector3Bytes({{}})}}},
        {"a dead list past the end", 1, std::nullopt, {{particle_stream::kDeadList, hugeDead}}},
    };
    for (const Case& c : cases) {
        testkit::ParticleSavedStateData saved;
        saved.live = c.live;
        saved.claimedStreamCount = c.streams;
        saved.streams = c.data;
        TVStreamWriter out;
        testkit::WriteParticleSavedState(out, saved);
        TVStream stream(out.Bytes(), "saved.bin");
        EXPECT_THROW(ReadSavedStateRecord(stream, 40), TVStreamError) << c.what;
    }
}

TEST(ParticleRecordsTest, EachComponentReaderFailsOnItsCutRecord)
{
    struct Case {
        const char* what;
        std::function<void(TVStream&)> read;
        std::size_t size;  // the whole record after a name of 4 bytes' length and "part"
    };
    // The first 8 bytes are the name, 4 for its length and 4 for "part"; a spread adds three flag
    // bytes and two vectors of 12, 35 in all. A changed record layout needs its size changed here
    // too.
    const Case cases[] = {
        {"lifetime", [](TVStream& s) { ReadLifetimeRecord(s); }, 8 + 3 + 8},
        {"growth", [](TVStream& s) { ReadGrowthRecord(s); }, 8 + 3 + 8},
        {"spread", [](TVStream& s) { ReadSpreadRecord(s); }, 8 + 3 + 24},
        {"bounce", [](TVStream& s) { ReadPlaneBounceRecord(s); }, 8 + 1 + 20},
        {"death", [](TVStream& s) { ReadDeathEventRecord(s); }, 8 + 2 + 16},
        {"orbital", [](TVStream& s) { ReadOrbitalRecord(s); }, 8 + 2 + 24},
        {"tiling", [](TVStream& s) { ReadTilingRendererRecord(s); }, 8 + 8 + 12},
        {"tiled mesh", [](TVStream& s) { ReadTiledMeshRecord(s); }, 8 + 2 + 12},
    };
    for (const Case& c : cases) {
        TVStreamWriter out;
        WriteCryptedString(out, "part");
        // Zeros will do for the rest because only the length is tested; c.size - 8 leaves out the
        // name already written.
        out.WriteZeros(c.size - 8);
        const std::vector<std::byte> bytes = out.Take();
        TVStream whole(bytes, "part.bin");
        c.read(whole);
        // Stopping exactly at the end shows that the size in the table isn't too large; the cuts
        // below show that every byte of it is needed.
        EXPECT_TRUE(whole.AtEnd()) << c.what;
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            // A span of the same bytes shortens the record without copying it; size 0 already
            // fails on the name's length.
            TVStream cut(std::span(bytes.data(), size), "part.bin");
            EXPECT_THROW(c.read(cut), TVStreamError) << c.what << " cut at " << size;
        }
    }
    std::vector<std::byte> hugeName(4, std::byte{0xFF});
    TVStream name(hugeName, "name.bin");
    EXPECT_THROW(ReadLifetimeRecord(name), TVStreamError) << "a name longer than the bytes left";
}

}  // namespace
}  // namespace vt
