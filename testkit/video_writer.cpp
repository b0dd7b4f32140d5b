/*
 * Builds byte images of video containers, timing files and object records, with each record
 * function filling its own TVStreamWriter field by field and handing the buffer over with Take.
 * The functions share no state, so a layout is defined solely by the order of the write calls in
 * it. Where a count or size field has an override, the override changes just the number written
 * and the real entries still follow. VideoEntry pairs a finished video record with its type id so
 * that AnimatedTextureRecord can embed it.
 */
#include "testkit/video_writer.h"

#include <string_view>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {

namespace {

// The signature and eight u32 fields, up to the frame rate's denominator: 4 + 8 * 4 = 36. The
// video flags and the track count come after it and are the extra 8 in the first frame's offset.
constexpr std::uint32_t kHeaderSize = 36;
constexpr std::uint32_t kFrameBytes = 16;

}  // namespace

std::vector<std::byte> WriteBinkVideo(const BinkVideo& video)
{
    const std::uint32_t offsets = video.offsetCount.value_or(video.frameCount);
    TVStreamWriter out;
    out.WriteBytes(std::string_view(video.signature.data(), video.signature.size()));
    const std::size_t sizeAt = out.Size();
    out.WriteU32(0);
    out.WriteU32(video.frameCountField.value_or(video.frameCount));
    out.WriteU32(kFrameBytes);
    out.WriteU32(video.frameCount);
    out.WriteU32(video.width);
    out.WriteU32(video.height);
    out.WriteU32(video.fpsNumerator);
    out.WriteU32(video.fpsDenominator);
    out.WriteU32(0);  // video flags
    out.WriteU32(video.audioTrackCountField.value_or(video.audioTracks));
    out.WriteZeros(std::size_t{video.audioTracks} * 12);
    // This equals the length of the file once the table is written, as no frame data follows. With
    // 2 tracks and 10 offsets it is 36 + 8 + 24 + 40 = 108, and the next frame is put at 124.
    const std::uint32_t firstFrame = kHeaderSize + 8 + video.audioTracks * 12 + offsets * 4;
    for (std::uint32_t index = 0; index < offsets; ++index) {
        std::uint32_t offset = firstFrame + index * kFrameBytes;
        // Bit 0 is free for the mark because each term of the offset is a multiple of 4. Key 1
        // marks index 0; a key of 0 or past the table matches nothing, and a repeated key changes
        // nothing.
        for (const std::uint32_t key : video.keyframes)
            if (key == index + 1)
                offset |= 1;
        out.WriteU32(offset);
    }
    // The size is known only now, so it replaces the placeholder before Take. It counts the whole
    // file, signature and size field included.
    out.PatchU32(sizeAt, static_cast<std::uint32_t>(out.Size()));
    return out.Take();
}

std::vector<std::byte> WriteAltFile(const AltTiming& timing)
{
    TVStreamWriter out;
    out.WriteU32(timing.frameCount);
    out.WriteU32(timing.fpsNumerator);
    out.WriteU32(timing.fpsDenominator);
    out.WriteU32(timing.keyframeCountField.value_or(static_cast<std::uint32_t>(timing.keyframes.size())));
    for (const std::uint32_t key : timing.keyframes)
        out.WriteU32(key);
    return out.Take();
}

std::vector<std::byte> VideoRecord(const VideoRecordFields& video)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, video.name);
    out.WriteU8(0);
    WriteString(out, video.fileName);
    out.WriteU8(video.looping);
    out.WriteU8(video.flag1);
    out.WriteU8(video.flag2);
    out.WriteU32(0);
    out.WriteU8(video.markerObject ? 1 : 0);
    if (video.markerObject) {
        out.WriteU32(video.markerObject->first);
        out.WriteBytes(video.markerObject->second);
    }
    return out.Take();
}

std::vector<std::byte> AnimatedTextureRecord(const AnimatedTextureFields& texture)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, texture.name);
    out.WriteU32(texture.textureFactor);
    out.WriteU32(texture.countField.value_or(static_cast<std::uint32_t>(texture.videos.size())));
    for (const EmbeddedObject& video : texture.videos) {
        out.WriteU32(video.typeId);
        out.WriteBytes(video.record);
    }
    return out.Take();
}

EmbeddedObject VideoEntry(const VideoRecordFields& video)
{
    return {kVideoTypeId, VideoRecord(video)};
}

std::vector<std::byte> VideoSurfaceRecord(const VideoSurfaceFields& panel)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, panel.name);
    WriteCryptedString(out, panel.sourcePath);
    for (const float value : panel.position)
        out.WriteF32(value);
    for (const float value : panel.orientation)
        out.WriteF32(value);
    out.WriteF32(panel.width);
    out.WriteF32(panel.height);
    out.WriteS32(panel.renderLayer);
    out.WriteS32(panel.layerGroup);
    out.WriteU8(panel.visible);
    return out.Take();
}

std::vector<std::byte> PictureTextureRecord(const PictureTextureFields& texture)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, texture.name);
    WriteShortString(out, texture.format);
    out.WriteU32(texture.claimedSize.value_or(static_cast<std::uint32_t>(texture.picture.size())));
    out.WriteBytes(texture.picture);
    return out.Take();
}

}  // namespace vt::testkit
