// Reads the input as one particle component record, the first byte choosing
// which: the emitter shape, the three per-particle modifiers, the plane
// bounce, the death event, the orbital force, the tiling renderer, the
// tiled-mesh component, a force of code 1 to 4, the force list, a saved
// state, or a whole description.
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "render/particles/particle_records.h"
#include "testkit/particle_writer.h"

namespace {

// One more than the highest selector Read knows: cases 0 to 11, plus 12, which falls to the
// default. The entry point reduces the first byte modulo this count, so a case added without
// raising it would not be reached. A first byte of 13 wraps to 0 and reads a shape.
constexpr int kReaders = 13;

// The reader's result is dropped; only its walk over the stream matters. The case numbers are
// shared with the selectors written in Seeds, so the two have to change together.
void Read(int which, vt::TVStream& stream)
{
    switch (which) {
    case 0:
        vt::ReadShapeRecord(stream);
        break;
    case 1:
        vt::ReadLifetimeRecord(stream);
        break;
    case 2:
        vt::ReadGrowthRecord(stream);
        break;
    case 3:
        vt::ReadSpreadRecord(stream);
        break;
    case 4:
        vt::ReadPlaneBounceRecord(stream);
        break;
    case 5:
        vt::ReadDeathEventRecord(stream);
        break;
    case 6:
        vt::ReadOrbitalRecord(stream);
        break;
    case 7:
        vt::ReadTilingRendererRecord(stream);
        break;
    case 8:
        vt::ReadTiledMeshRecord(stream);
        break;
    // The reader takes the force code as an argument, so it is read from the stream first. Nothing
    // narrows it here: any 32-bit value reaches ReadForceRecord.
    case 9: {
        const std::int32_t code = stream.ReadS32();
        vt::ReadForceRecord(stream, code);
        break;
    }
    case 10: {
        vt::TVDescriptionRecord description;
        vt::ReadForceList(stream, description);
        break;
    }
    case 11:
        vt::ReadSavedStateRecord(stream, vt::kMaxParticleCount);
        break;
    default:
        vt::ReadDescriptionRecord(stream);
        break;
    }
}

// Mirrors how the entry point splits its input: selector byte first, record after. The selector
// has to stay below kReaders to survive the modulo: Tagged(9, out) starts with byte 9, and 9 % 13
// is 9 again.
std::vector<std::byte> Tagged(int which, const vt::TVStreamWriter& body)
{
    std::vector<std::byte> bytes;
    bytes.reserve(1 + body.Bytes().size());
    bytes.push_back(static_cast<std::byte>(which));
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no selector, and size - 1 below would wrap to a huge length.
    if (size == 0)
        return 0;
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.component");
    // Only TVDataError counts as an ordinary rejection of bad input; an exception of another type
    // escapes and ends the run.
    try {
        Read(data[0] % kReaders, stream);
    } catch (const vt::TVDataError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    ParticleSystemData system;
    system.forces = {{1, "field", {}, {}, 1, 2}, {4, "hand", {}, {}, 1, 1, 1}};
    std::vector<std::vector<std::byte>> seeds;
    {
        TVStreamWriter out;
        ParticleShapeData shape;
        shape.kind = 6;
        WriteParticleShape(out, shape);
        // The reader takes the record after the kind.
        std::vector<std::byte> bytes{std::byte{0}};
        // The body loses its first four bytes, the kind, so Tagged cannot be used and the selector
        // 0 is placed by hand above.
        bytes.insert(bytes.end(), out.Bytes().begin() + 4, out.Bytes().end());
        seeds.push_back(bytes);
    }
    {
        TVStreamWriter out;
        WriteParticleForce(out, {2, "hold", {}, {}, 0, 0, 0, 0, 3, 1, 0.5f, 0.25f});
        seeds.push_back(Tagged(9, out));
    }
    {
        TVStreamWriter out;
        // The count is written by hand and has to equal the number of entries in system.forces.
        out.WriteS32(2);
        for (const ParticleForceData& force : system.forces)
            WriteParticleForce(out, force);
        seeds.push_back(Tagged(10, out));
    }
    {
        TVStreamWriter out;
        ParticleSavedStateData saved;
        saved.live = 1;
        // With one live particle, the first stream carries one vector and the second is given four
        // zero bytes on the next line.
        saved.streams = {{0x41A00B40, Vector3Bytes({{1, 2, 3}})}, {0x45700658, {}}};
        saved.streams[1].bytes.assign(4, std::byte{0});
        WriteParticleSavedState(out, saved);
        seeds.push_back(Tagged(11, out));
    }
    {
        TVStreamWriter out;
        WriteParticleDescription(out, system);
        seeds.push_back(Tagged(12, out));
    }
    // The modifier and renderer records: a name, their bytes, their floats.
    struct Layout {
        int which;
        int bytes;
        int floats;
        int words;
    };
    // The row {1, 3, 2, 0} writes, after the name, three bytes of 1, the floats 0.5 and 1.0 and no
    // words, all for case 1. Row 7 has no bytes, the same two floats, then the words 0, 1 and 2.
    const Layout layouts[] = {{1, 3, 2, 0}, {2, 3, 2, 0}, {3, 3, 6, 0}, {4, 1, 5, 0},
                              {5, 2, 4, 0}, {6, 2, 6, 0}, {7, 0, 2, 3}, {8, 2, 3, 0}};
    for (const Layout& layout : layouts) {
        TVStreamWriter out;
        WriteCryptedString(out, "part");
        for (int i = 0; i < layout.bytes; ++i)
            out.WriteU8(1);
        for (int i = 0; i < layout.floats; ++i)
            out.WriteF32(0.5f * static_cast<float>(i + 1));
        for (int i = 0; i < layout.words; ++i)
            out.WriteU32(static_cast<std::uint32_t>(i));
        seeds.push_back(Tagged(layout.which, out));
    }
    return seeds;
}
