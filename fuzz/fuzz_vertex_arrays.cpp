// Reads the input as vertex-array records: a selector byte picks the kind
// (positions of 12 bytes a vertex or texture coordinates) and the object
// stream's version, then one record follows; records repeat to the end. The
// arrays live in system memory only.
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "render/mesh/vertex_buffer.h"
#include "render/mesh/vertex_buffer_texcoord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    vt::TVVertexBuffer positions(nullptr, 12);
    vt::TVArrayVertexTexCoord uv(nullptr);
    try {
        while (!s.AtEnd()) {
            const std::uint8_t selector = s.ReadU8();
            const std::uint32_t version = (selector & 2) ? 5 : 4;
            if (selector & 1) {
                uv.LoadFromStream(s, version);
                vt::TVArrayVertexTexCoord copy(uv);
                if (copy.Copy().size() != uv.Copy().size())
                    __builtin_trap();
            } else {
                positions.LoadFromStream(s, version);
            }
        }
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    TVStreamWriter w;
    w.WriteU8(2);
    WriteString(w, "positions");
    w.WriteU32(2);
    for (float f : {0.f, 1.f, 2.f, 3.f, 4.f, 5.f})
        w.WriteF32(f);
    w.WriteU8(1);
    w.WriteU32(2);
    for (float f : {0.f, 0.25f, 1.f, 0.75f})
        w.WriteF32(f);
    return {w.Take()};
}
