/*
 * Writes a texture record whose fields depend on the file version; the second overload wraps the
 * first in its own stream.
 */
#include "testkit/texture_record_writer.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {

void WriteTextureRecord(TVStreamWriter& out, const TextureRecord& record, std::int32_t fileVersion)
{
    // Version 7, for example, has the name but not the channel kind, which begins at 10.
    if (fileVersion >= 5)
        WriteString(out, record.name);
    WriteShortString(out, record.format);
    out.WriteZeros(8);
    if (fileVersion >= 10)
        out.WriteU32(record.channelKind);
    out.WriteU8(0);
    // A claimedSize changes this number only; the whole picture still follows.
    out.WriteU32(record.claimedSize.value_or(static_cast<std::uint32_t>(record.picture.size())));
    out.WriteBytes(record.picture);
}

std::vector<std::byte> WriteTextureRecord(const TextureRecord& record, std::int32_t fileVersion)
{
    TVStreamWriter out;
    WriteTextureRecord(out, record, fileVersion);
    return out.Take();
}

}  // namespace vt::testkit
