// Feeds the input to the pixel-shader assembler as assembly text: every
// input gives a shader or an error with a line, never a crash.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/gfx/pixel_shader_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vt::gfx::ShaderAssemblyError error;
    const auto code = vt::gfx::AssemblePixelShader(text, &error);
    if (!code && error.message.empty())
        __builtin_trap();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // One shader of each version, with the instructions and modifiers the
    // assembler knows.
    const std::string_view shaders[] = {
        "ps.1.1\ntex t0\ntex t1\ntex t2\nmul r0, t1, c0\nmul r0, t0, 1-r0\nmad r0, t2, c1, r0\n",
        "ps_1_1\ndef c2, 0.5, -1.0, 0, 1\ntex t0\ntexcoord t1\nmul_x2 r0.rgb, v0, t0_bx2\n+add_sat r0.a, v1, -t0_bias\n"
        "cnd r0, r0.a, t1, c2\n",
        "ps_1_2\ntex t0\ntexm3x2pad t1, t0\ntexm3x2tex t2, t0\ncmp r0, c0, t2, v0.b\ndp4 r1, t0, v1\nlrp r0, r1, r0, c1\n",
        "ps_1_3\ntex t0\ntexreg2ar t1, t0\ntexdp3tex t2, t0\nadd_d2 r0, t1, t2\n",
        "ps_1_4\ntexld r0, t0\ntexcrd r1.rgb, t1_dz\nmul_x4 r2.rg, r0, c3\nphase\ntexld r3, r1\nmov r0.b, r2.r\n"
        "add_d2 r0.ga, r1, r3\n",
        "ps_2_0\ndcl t0.xy\ndcl v0\ndcl_2d s0\ndef c9, 0.25, 4.0, 0.5, 2.0\ntexld r0, t0, s0\ntexldp r1, t0, s0\n"
        "rcp r2.x, c9.x\nrsq r2.y, c9.y\nexp r2.z, c9.z\nlog r2.w, c9.w\nnrm r3, r0\ndp2add r4, r0, r1, c9.x\n"
        "sincos r5.xy, c9.x, c10, c11\nm4x4 r6, r0, c0\nmax r0, r0, -r1.yxzw\nmul_sat oC0, r0, r2\n",
        "/* block\ncomment */ PS_2_0 // upper case\nDCL v0\nMOV oC0, V0 ; semicolon comment\n",
    };
    std::vector<std::vector<std::byte>> seeds;
    for (const std::string_view s : shaders) {
        const auto* bytes = reinterpret_cast<const std::byte*>(s.data());
        seeds.emplace_back(bytes, bytes + s.size());
    }
    return seeds;
}
