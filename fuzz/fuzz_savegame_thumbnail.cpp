// Reads the input as a saved game's file for its thumbnail, as the
// saved-games dialog does, and decodes what it finds: never a read past the
// file, never a thumbnail longer than what the file holds after its head.
#include <cstdlib>
#include <cstring>

#include "app/model/savegame/game_flows.h"
#include "fuzz/fuzz_target.h"
#include "render/image/image_jpeg.h"
#include "testkit/savegame_writer.h"

namespace {

// The fuzz input as the one file of a folder.
class OneFileFolder final : public vt::TVSavegameFolder {
public:
    explicit OneFileFolder(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::vector<std::string> ListSavegames() const override { return {"fuzz.m4s"}; }
    bool Exists(std::string_view name) const override { return name == "fuzz.m4s"; }
    std::optional<std::vector<std::byte>> Read(std::string_view name, std::size_t maxBytes,
                                               std::string& error) const override
    {
        if (!Exists(name)) {
            error = "no such file";
            return std::nullopt;
        }
        const std::span<const std::byte> part = m_bytes.first(std::min(maxBytes, m_bytes.size()));
        return std::vector<std::byte>(part.begin(), part.end());
    }
    bool Write(std::string_view, std::span<const std::byte>, std::string&) override { return false; }
    bool Remove(std::string_view, std::string&) override { return false; }

private:
    std::span<const std::byte> m_bytes;
};

std::vector<std::byte> Jpeg()
{
    vt::TVDecodedImage bitmap;
    bitmap.info = {8, 4, 24, 0, vt::TVImageFormat::Bgr};
    bitmap.pixels.assign(bitmap.info.ByteSize(), std::byte{0x40});
    vt::TVStreamWriter writer;
    vt::SaveBitmapAsJpeg(writer, bitmap, 0, 90);
    return writer.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const OneFileFolder folder(bytes);
    const std::vector<std::byte> jpeg = vt::ReadSavegameThumbnailJpeg(folder, "fuzz.m4s");
    if (!jpeg.empty()) {
        // The thumbnail is the file's own bytes after the title, the save
        // time and the length.
        std::uint32_t units = 0;
        std::memcpy(&units, data + 12, sizeof units);
        const std::size_t at = 16 + 2 * std::size_t{units} + 32 + 4;
        if (at + jpeg.size() > size || std::memcmp(jpeg.data(), data + at, jpeg.size()) != 0)
            std::abort();
        vt::TVStream stream(jpeg, "thumbnail");
        vt::TVDecodedImage bitmap;
        vt::LoadJpegToBitmap(stream, bitmap);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::SavegameContents with = testkit::MinimalSavegame();
    with.thumbnail = Jpeg();
    with.title = u"A thumbnail";
    return {testkit::WriteSavegame(with), testkit::WriteSavegame(testkit::MinimalSavegame())};
}
