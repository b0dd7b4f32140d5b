// Reads the input as a behaviour's member property lines and binds every kind
// of member from it, as a behaviour's BindMembers would.
#include <array>

#include "core/file/stream.h"
#include "core/object/ai_object.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

// A minimal behaviour whose BindMembers goes through the scalar, vector, array, reference and path
// readers in turn, each filling a local that is then dropped. The entry point creates it, loads
// the lines and only then binds, because binding looks the names up among the loaded lines. The
// scene and event registry are shared by all inputs, the Reader is not.
class Reader : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
    void BindMembers() override
    {
        float f = 0;
        // The default differs from the value f starts with, so a fallback to it can be told from
        // an untouched member; the next three reads do the same.
        ReadMember(f, "m_f", 1.0f);
        bool b = false;
        ReadMember(b, "m_b", true);
        std::uint8_t u8 = 0;
        ReadMember(u8, "m_u8", std::uint8_t{1});
        std::uint32_t u32 = 0;
        ReadMember(u32, "m_u32", 1u);
        Vector3 v3;
        ReadMember(v3, "m_v3", Vector3{});
        Vector2 v2;
        ReadMember(v2, "m_v2", Vector2{});
        std::array<std::uint32_t, 4> a{};
        ReadArray<std::uint32_t>(a, "m_a");
        // The flat storage has to match the dimensions passed: 2 * 3 = 6 here and 2 * 2 * 2 = 8
        // for m_c.
        std::array<bool, 6> b2{};
        ReadArray2D<bool>(b2, 2, 3, "m_b");
        std::array<std::uint8_t, 8> c3{};
        ReadArray3D<std::uint8_t>(c3, 2, 2, 2, "m_c");
        std::array<std::unique_ptr<TVBaseRef>, 3> refs;
        BindRefArray<TVBaseRef>(refs, "m_r");
        std::unique_ptr<TVBaseRef> ref;
        BindRef(ref, "m_ref", "global.none");
        // Used without a null check, so this relies on BindRef having filled ref even when the
        // input has no such line.
        ref->Resolve();
        GetMemberObject("m_path");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TVEventRegistry events;
    static TVScene scene(events);
    Reader reader(scene);
    reader.Create("fuzz");
    TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.ai");
    reader.LoadMembers(stream, static_cast<std::uint32_t>(size));
    reader.BindMembersAndRelease();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Index 7 of m_a lies outside its four elements, while m_b[1][2] and m_c[1][1][1] are the last
    // elements of theirs. The two raw lines have an odd type name and a missing value.
    testkit::MemberLines lines;
    lines.F32("m_f", 2.5f)
        .Bool("m_b", false)
        .Integer("m_u8", "u8", 200)
        .Integer("m_u32", "u32", 4000000000)
        .Vec3("m_v3", {1, 2, 3})
        .Vec2("m_v2", {4, 5})
        .Integer("m_a[1]", "u32", 9)
        .Integer("m_a[7]", "u32", 9)
        .Bool("m_b[1][2]", true)
        .Integer("m_c[1][1][1]", "u8", 3)
        .String("m_r[2]", "global.x")
        .String("m_ref", "shared.sound.rain")
        .String("m_path", "global.a.b.c")
        .Raw("m_bad, int, 5 ; comment")
        .Raw("m_half, f32");
    return {lines.Bytes()};
}
