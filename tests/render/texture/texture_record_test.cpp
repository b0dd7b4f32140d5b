// "ares::Texture" records: the layout per file version, the channel kinds and
// format words, damaged and lying records, the texture the record holds, and
// loading one through the class registry.
#include "render/texture/texture_record.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/texture/render_target.h"
#include "testkit/image_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/temp_dir.h"
#include "testkit/texture_record_writer.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

using gfx::Format;
using testkit::TextureRecord;

// Written behind a record so that reading it back intact proves the loader stopped exactly on the
// record's last byte, neither short of it nor past it.
constexpr std::uint32_t kTrailer = 0xC0FFEE42;

std::vector<std::byte> Picture()
{
    testkit::TgaPicture p;
    // The sixteen channel bytes all differ, so a swapped channel or pixel would show. The first
    // one, blue 1, is the value the GetInfo test looks for.
    p.width = 2;
    p.height = 2;
    p.pixels = {testkit::TgaBgra(1, 2, 3, 4), testkit::TgaBgra(5, 6, 7, 8), testkit::TgaBgra(9, 10, 11, 12),
                testkit::TgaBgra(13, 14, 15, 16)};
    return testkit::WriteTga(p);
}

TextureRecord StoneRecord(std::uint32_t channelKind = 0, std::string format = "TGA")
{
    // The empty last field is the claimed picture size. Left empty, it counts as the real size of
    // the picture; tests that need a lying record fill it in.
    return {"stone", std::move(format), channelKind, Picture(), {}};
}

// The record followed by a trailer, so that a test sees where reading stopped.
TVStream RecordStream(const TextureRecord& record, std::int32_t version, std::string name = "record.bin")
{
    TVStreamWriter out;
    testkit::WriteTextureRecord(out, record, version);
    out.WriteU32(kTrailer);
    return out.ToStream(std::move(name));
}

TEST(TextureRecordFormatWord, EachWordPicksItsPictureType)
{
    // Case does not matter, but the whole word has to match: a trailing space or a missing letter
    // gives -1, just like an unknown word.
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"PNG", 0}, {"JPG", 1}, {"JPEG", 1}, {"JFIF", 1}, {"ZAP", 2}, {"TGA", 4},
        {"tga", 4}, {"Jpeg", 1}, {"BMP", -1}, {"", -1}, {"PNG ", -1}, {"TG", -1},
    };
    for (const auto& [word, type] : cases)
        EXPECT_EQ(PictureTypeOfFormatWord(word), type) << word;
}

class TextureRecordTest : public testing::RenderDeviceTest {
protected:
    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        // An ASSERT or a skip in the base SetUp only returns from that function, so this one has
        // to check before it touches a device that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        context.device = &device();
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the log file is closed while its
        // folder logDir still stands.
        TVLog::Close();
    }

    // Whether a line starting with `kind` holds the text.
    static bool Logged(std::string_view kind, std::string_view text)
    {
        const std::string log = testkit::ReadFileText(TVLog::FilePath());
        // Tries each occurrence of the kind and searches only from there to the end of that line,
        // so a kind on one line and the text on another do not count as a match. On a last line
        // without a newline, find gives npos and substr clamps the huge length to what is left.
        for (auto at = log.find(kind); at != std::string::npos; at = log.find(kind, at + 1))
            if (log.substr(at, log.find('\n', at) - at).find(text) != std::string::npos)
                return true;
        return false;
    }

    testkit::TempDir logDir;
    TVTextureContext context;
};

TEST_F(TextureRecordTest, TheLayoutFollowsTheFileVersion)
{
    // The fields after the version are what is expected after loading, not what is written: each
    // record goes out as "stone" with channel kind 1. The versions sit on both sides of each
    // layout change, so 4 loses the name and 5 keeps it, while 9 reports kind 0 and 10 reports
    // kind 1 with an A8 texture.
    struct Case {
        std::int32_t version;
        std::string name;
        std::uint32_t channelKind;
        Format format;
    };
    // Before version 10 there is no channel kind: the picture keeps its own format.
    const Case cases[] = {
        {0, "", 0, Format::A8R8G8B8},         {4, "", 0, Format::A8R8G8B8},
        {5, "stone", 0, Format::A8R8G8B8},    {9, "stone", 0, Format::A8R8G8B8},
        {10, "stone", 1, Format::A8},         {14, "stone", 1, Format::A8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The writer and the loader must be given the same version, because the record itself does
        // not tell which fields it has.
        TVStream stream = RecordStream(StoneRecord(1), c.version);
        auto record = MakeResource<TVTextureRecord>(context);
        record->LoadFromStream(stream, c.version);
        EXPECT_EQ(record->Name(), c.name);
        EXPECT_EQ(record->FormatWord(), "TGA");
        EXPECT_EQ(record->ChannelKind(), c.channelKind);
        ASSERT_NE(record->ImageTexture(), nullptr);
        EXPECT_EQ(record->ImageTexture()->Format(), c.format);
        EXPECT_EQ(record->ImageTexture()->Width(), 2u);
        // A field read or left out by mistake for this version would shift the position, and the
        // trailer would not come back whole.
        EXPECT_EQ(stream.ReadU32(), kTrailer);
    }
    // Without a registry the newest layout is read.
    TVStream stream = RecordStream(StoneRecord(2), TVTextureRecord::kNewestFileVersion);
    // Kind 2 gives L8 only if the channel kind was read, so the format shows that the default
    // layout includes that field.
    auto record = MakeResource<TVTextureRecord>(context);
    record->LoadFromStream(stream);
    EXPECT_EQ(record->Name(), "stone");
    EXPECT_EQ(record->ImageTexture()->Format(), Format::L8);
}

TEST_F(TextureRecordTest, ChannelKindsPickTheTextureFormat)
{
    // Kind 7 stands for the values without a meaning of their own: the picture still loads in its
    // own format, as for kind 0, and only the warning tells the two apart.
    const std::pair<std::uint32_t, Format> cases[] = {
        {0, Format::A8R8G8B8}, {1, Format::A8}, {2, Format::L8}, {7, Format::A8R8G8B8}};
    for (const auto& [kind, format] : cases) {
        SCOPED_TRACE(kind);
        TVStream stream = RecordStream(StoneRecord(kind), 14);
        auto record = MakeResource<TVTextureRecord>(context);
        record->LoadFromStream(stream, 14);
        EXPECT_EQ(record->ImageTexture()->Format(), format);
    }
    EXPECT_TRUE(Logged("WARNING: ", "unknown channel kind 7"));
}

TEST_F(TextureRecordTest, APictureThatCannotBeShownIsPassedOverAndLeavesAnEmptyTexture)
{
    std::vector<std::byte> cut = Picture();
    // Twenty bytes hold the 18-byte TGA header and at most two bytes after it, so the header can
    // be read but the 2 x 2 pixels are missing.
    cut.resize(20);
    struct Case {
        const char* name;
        TextureRecord record;
        std::string_view kind;
        std::string logged;
    };
    // A format word that is not known gives a warning. A known word whose picture cannot be
    // decoded gives an error that names the stream and the record, which is why each stream is
    // named after its case.
    const Case cases[] = {
        {"unknown-word", StoneRecord(0, "BMP"), "WARNING: ", "unknown picture format \"BMP\""},
        {"wrong-word", StoneRecord(0, "PNG"), "ERROR: ", "wrong-word: stone"},
        {"cut-picture", {"stone", "TGA", 0, cut, {}}, "ERROR: ", "cut-picture: stone"},
        {"picture-claimed-short", {"stone", "TGA", 0, Picture(), 20}, "ERROR: ", "picture-claimed-short: stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVStreamWriter out;
        testkit::WriteTextureRecord(out, c.record, 14);
        // The end of the record follows the claimed size, not the real one. In
        // "picture-claimed-short" the claim is 20, so reading has to stop 20 bytes into the
        // picture; in the other cases the claim equals the picture and the end is the whole
        // record. It has to be worked out before the trailer adds to the size.
        const std::size_t claimed = c.record.claimedSize.value_or(static_cast<std::uint32_t>(c.record.picture.size()));
        const std::size_t end = out.Size() - c.record.picture.size() + claimed;
        out.WriteU32(kTrailer);
        TVStream stream = out.ToStream(c.name);
        auto record = MakeResource<TVTextureRecord>(context);
        record->LoadFromStream(stream, 14);
        // The record keeps a texture object even after a failure; it is the device texture inside
        // it that is missing.
        ASSERT_NE(record->ImageTexture(), nullptr);
        EXPECT_EQ(record->ImageTexture()->DeviceTexture(), nullptr);
        EXPECT_EQ(stream.Position(), end);
        EXPECT_TRUE(Logged(c.kind, c.logged));
    }
}

TEST_F(TextureRecordTest, ARecordCutShortOrClaimingMoreThanTheStreamIsAStreamError)
{
    const std::vector<std::byte> whole = testkit::WriteTextureRecord(StoneRecord(), 14);
    // Cuts the record at each possible length, from nothing to one byte short, so every field gets
    // its turn at being incomplete.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TVStream stream({whole.data(), size}, "cut.bin");
        auto record = MakeResource<TVTextureRecord>(context);
        EXPECT_THROW(record->LoadFromStream(stream, 14), TVStreamError) << size;
    }
    // These streams end with the picture, so even a claim of five bytes more runs past the end.
    // The largest 32-bit value would wrap round to a small one if it were added to a position in
    // 32 bits.
    for (const std::uint32_t claimed : {0xFFFFFFFFu, static_cast<std::uint32_t>(Picture().size() + 5)}) {
        TextureRecord lying = StoneRecord();
        lying.claimedSize = claimed;
        TVStream stream = TVStream::FromBytes(testkit::WriteTextureRecord(lying, 14), "lying.bin");
        auto record = MakeResource<TVTextureRecord>(context);
        EXPECT_THROW(record->LoadFromStream(stream, 14), TVStreamError) << claimed;
    }
}

TEST_F(TextureRecordTest, SetTextureSwapsReferencesAndReportsWhatTheOldOneKept)
{
    TVStream stream = RecordStream(StoneRecord(), 14);
    auto record = MakeResource<TVTextureRecord>(context);
    record->LoadFromStream(stream, 14);
    // A plain pointer that takes no reference, so the count of 1 below is the record's own.
    TVImageTexture* loaded = record->ImageTexture();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RefCount(), 1);
    EXPECT_EQ(record->GetFlag(), 1);

    record->Bind(2);
    EXPECT_EQ(device().GetTexture(2), loaded->DeviceTexture());

    TVTransformState transform;
    TVRenderTargetContext targets(device(), transform, nullptr);
    auto target = MakeResource<TVRenderTarget>(targets);
    // Raises the count from 1 to 2. Without it the swap below would free the loaded texture, and
    // the later checks through `loaded` would read a dead object.
    TVTextureRef<> keep(loaded);
    EXPECT_EQ(record->SetTexture(target.Get()), 1);  // our reference keeps the loaded one
    EXPECT_EQ(target->RefCount(), 2);
    // The record does hold a texture now, but a render target is not an image texture, so this
    // accessor gives null.
    EXPECT_EQ(record->ImageTexture(), nullptr);
    TVTextureInfo info;
    EXPECT_FALSE(record->GetInfo(info));
    EXPECT_EQ(record->GetFlag(), 0);  // the target has no format yet

    // The texture held already, handed in again, survives.
    EXPECT_EQ(record->SetTexture(target.Get()), 2);
    // SetTexture returns the count left on the texture it lets go. Here the record's reference
    // goes and the test's own stays, which makes 1.
    EXPECT_EQ(record->SetTexture(nullptr), 1);
    EXPECT_EQ(record->Texture(), nullptr);
    EXPECT_EQ(record->GetFlag(), 0);
    record->Bind(2);  // nothing held: the stage keeps what it had
    EXPECT_EQ(device().GetTexture(2), loaded->DeviceTexture());
    // The record let go of the target above, so this drops its last reference while the `targets`
    // context is still alive.
    target.Reset();
}

TEST_F(TextureRecordTest, GetInfoLocksTheImageTextureUntilReload)
{
    TVStream stream = RecordStream(StoneRecord(), 14);
    auto record = MakeResource<TVTextureRecord>(context);
    record->LoadFromStream(stream, 14);
    TVTextureInfo info;
    ASSERT_TRUE(record->GetInfo(info));
    EXPECT_EQ(info.width, 2u);
    EXPECT_EQ(info.bytesPerPixel, 4);
    EXPECT_EQ(std::to_integer<int>(info.bits[0]), 1);  // B of the top-left pixel
    EXPECT_TRUE(record->ImageTexture()->IsLocked());
    // GetInfo leaves the texture locked so that info.bits stays readable; Reload on the record is
    // what ends that lock.
    record->Reload();
    EXPECT_FALSE(record->ImageTexture()->IsLocked());
}

TEST_F(TextureRecordTest, TheRegistryCreatesRecordsByTheEngineTypeName)
{
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVClassCatalog catalog;
    // The class has to be in the catalog before the registry is filled from it, or the lookup
    // below would find nothing.
    OfferTextureRecordClass(catalog, context);
    FillClassRegistry(registry, catalog, true);
    ASSERT_NE(registry.ObjectClasses().Find(kTextureRecordClassName), nullptr);

    testkit::M4BFolder archive;
    // One version from before the name and the channel kind were stored, and one from after. Each
    // record is written in the layout of the version its file declares.
    for (const std::int32_t version : {4, 14})
        archive.AddFile("geometry/tex" + std::to_string(version) + ".bin",
                        testkit::ExternalObjectFile(version, kTextureRecordClassName,
                                                    testkit::WriteTextureRecord(StoneRecord(2), version)));
    testkit::TempDir dir;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));

    for (const std::int32_t version : {4, 14}) {
        SCOPED_TRACE(version);
        TVStreamWriter out;
        // The holder stream contains only a path. It has to begin with the mount point "/node",
        // followed by the name the file has inside the archive.
        testkit::WriteExternalObject(out, "/node/geometry/tex" + std::to_string(version));
        TVStream stream = out.ToStream("holder.bin");
        TVResourceRef<TVResource> object = registry.ReadObjectReference(stream);
        // Borrowed from `object`, which owns the reference and has to outlive this pointer.
        auto* record = dynamic_cast<TVTextureRecord*>(object.Get());
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->ImageTexture(), nullptr);
        // Both files were written with kind 2, but the version 4 layout has no place for it, so
        // that picture keeps its own format. This shows that the version declared in the file
        // reaches the record's loader.
        EXPECT_EQ(record->ImageTexture()->Format(), version >= 10 ? Format::L8 : Format::A8R8G8B8);
        EXPECT_EQ(record->Name(), version >= 5 ? "stone" : "");
    }
}

}  // namespace
}  // namespace vt
