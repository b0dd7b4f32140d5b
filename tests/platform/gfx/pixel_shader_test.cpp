// Pixel shaders: our assembler against malformed text, assembled shaders of
// every version drawn on the device against the same arithmetic on the CPU,
// and the assembler binding with its shader objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/gfx/pixel_shader_assembler.h"
#include "platform/gfx/shader_assembler.h"
#include "tests/platform/gfx/target_quad.h"

namespace vt::gfx::testing {
namespace {

// The lightmap form "one mod, one add": base x (1 - mod x c0) + add x c1.
constexpr const char* kLightmap11 = R"(ps.1.1
// base, mod lightmap, add lightmap
tex t0
tex t1
tex t2
mul r0, t1, c0
mul r0, t0, 1-r0
mad r0, t2, c1, r0
)";

// The same formula as kLightmap11 in 2.0 syntax. The 1-r0 modifier does not exist there, so the
// ones come from c7, defined in the text itself, and sub does the inversion. The caller still
// supplies just c0 and c1. Each t and s register needs its dcl, or the assembler refuses the texld
// that reads it.
constexpr const char* kLightmap20 = R"(ps_2_0
dcl t0.xy
dcl t1.xy
dcl t2.xy
dcl_2d s0
dcl_2d s1
dcl_2d s2
def c7, 1.0, 1.0, 1.0, 1.0
texld r0, t0, s0
texld r1, t1, s1
texld r2, t2, s2
mul r1, r1, c0
sub r1, c7, r1
mul r0, r0, r1
mad r0, r2, c1, r0
mov oC0, r0
)";

TEST(PixelShaderAssemblerTest, ValidShadersReportTheirInputs)
{
    // One error object serves three calls. ASSERT is needed after each because the next lines
    // dereference the result.
    ShaderAssemblyError error;
    const auto old = AssemblePixelShader(kLightmap11, &error);
    ASSERT_TRUE(old) << error.Text();
    // The version holds the major number in the high byte and the minor in the low one: 1.1 is
    // 0x101, 1.4 is 0x104, 2.0 is 0x200.
    EXPECT_EQ(old->version, 0x101u);
    EXPECT_EQ(old->texCoordMask, 0x7u);
    EXPECT_EQ(old->projectedTexCoordMask, 0x7u);  // tex of 1.1 follows the stage's projection flag
    EXPECT_EQ(old->samplerMask, 0x7u);
    EXPECT_EQ(old->textureCount, 3u);
    // Texture and arithmetic instructions are counted apart: three tex lines, then mul, mul and
    // mad.
    EXPECT_EQ(old->arithmeticCount, 3u);

    const auto modern = AssemblePixelShader(kLightmap20, &error);
    ASSERT_TRUE(modern) << error.Text();
    EXPECT_EQ(modern->version, 0x200u);
    EXPECT_EQ(modern->texCoordMask, 0x7u);
    // texld of 2.0 does not follow the stage's projection flag, so no coordinate is marked
    // although the same three sets are read.
    EXPECT_EQ(modern->projectedTexCoordMask, 0u);

    // Case, spacing, comments of every kind and both version spellings.
    const auto loose = AssemblePixelShader("  PS_1_4 ; a comment\n/* a block\n comment */ TEXLD r0 , T0\n"
                                           "\tMOV_SAT r0.rgb , r0 // trailing\n+mov r0.a, c0\n",
                                           &error);
    ASSERT_TRUE(loose) << error.Text();
    EXPECT_EQ(loose->version, 0x104u);
}

TEST(PixelShaderAssemblerTest, FaultyTextIsRefusedWithItsLine)
{
    struct Case {
        const char* text;
        // Counted from 1. A fault that belongs to the whole text rather than to one line, such as
        // empty source or r0 never being written, reports 0.
        std::uint32_t line;
        const char* words;  // a piece of the message
    };
    const Case cases[] = {
        {"", 0, "empty"},
        {"\n  // nothing but a comment\n", 0, "empty"},
        {"mov r0, v0\n", 1, "version"},
        {"ps_3_0\nmov oC0, v0\n", 1, "not supported"},
        {"vs_1_1\nmov oPos, v0\n", 1, "version"},
        {"ps_1_1\nfoo r0, v0\n", 2, "unknown instruction"},
        {"ps_1_1\nmov r0\n", 2, "operands"},
        {"ps_1_1\nmov r0, v0,\n", 2, "empty"},
        {"ps_1_1\nmov r2, v0\n", 2, "does not exist"},
        {"ps_1_1\nmov r0, c8\n", 2, "does not exist"},
        {"ps_2_0\nmov oC0, c32\n", 2, "does not exist"},
        {"ps_1_1\nmov c0, v0\n", 2, "cannot be written"},
        {"ps_1_1\nmov r0, v0\ntex t0\n", 3, "before the arithmetic"},
        {"ps_2_0\nmov oC0, t0\n", 2, "without a dcl"},
        {"ps_2_0\ndcl t0\ntexld r0, t0, s0\nmov oC0, r0\n", 3, "without a dcl"},
        {"ps_2_0\ndcl_cube s0\n", 2, "two-dimensional"},
        {"ps_1_1\nmov r0, v0.r\n", 2, "replicates only alpha"},
        {"ps_1_1\nmov r0.rg, v0\n", 2, "write only"},
        {"ps_1_1\nmov r0, v0_foo\n", 2, "modifier"},
        {"ps_1_1\nmov_x3 r0, v0\n", 2, "modifier"},
        {"ps_2_0\nmov_x2 oC0, c0\n", 2, "only in pixel shader 1.x"},
        {"ps_1_1\nmov r1, v0\n", 0, "never written"},
        {"ps_1_1\ndef c0, 1.0, zero, 0, 0\nmov r0, c0\n", 2, "not a number"},
        {"ps_1_1\ndef c0, 1, 0, 0\n", 2, "four numbers"},
        {"ps_1_1\n+mov r0.a, v0\n", 2, "pair with"},
        {"ps_1_1\nmov r0.rgb, v0\n+mov r0.rgb, v1\n", 3, "same components"},
        {"ps_1_1\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\n"
         "mov r0, v0\n",
         10, "too many arithmetic"},
        {"ps_2_0\ndcl v0\nrcp r0, v0\nmov oC0, r0\n", 3, "one component"},
        {"ps_2_0\ndcl t0\ndcl_2d s0\ntexld r0, s0, t0\nmov oC0, r0\n", 4, "sampler"},
        {"ps_1_1\ntexbem t1, t0\nmov r0, t1\n", 2, "not supported"},
        {"ps_1_1\nmov r0, v0\nps_1_1\n", 3, "second version"},
        {"ps_1_4\ntexld r0, t0\nphase\nphase\nmov r0, r0\n", 4, "second phase"},
        {"ps_1_4\ntexcrd r0, r1\nmov r0, r0\n", 2, "second phase"},
        {"ps_2_0\ndcl t0\nmov oDepth, t0.x\nmov oC0, t0\n", 3, "oDepth"},
        {"ps_2_0\ndcl v0\nmov oC0, 1-v0\n", 3, "invert"},
        {"ps_1_1\nmov r0.ar, v0\n", 2, "order"},
        {"ps_1_1\nmov r0, v0.rgbaa\n", 2, "selector"},
        {"ps_1_1\nmov r0, x0\n", 2, "not a register"},
        {"ps_1_1\nmov r0, r99999999999\n", 2, "not a register"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh object for each case, so a message left by the previous one cannot satisfy the
        // checks below.
        ShaderAssemblyError error;
        EXPECT_FALSE(AssemblePixelShader(c.text, &error));
        EXPECT_EQ(error.line, c.line) << error.message;
        // Just a fragment is compared, which lets the wording around it change without touching
        // the table.
        EXPECT_NE(error.message.find(c.words), std::string::npos) << error.message;
        std::string prefix = "(";
        prefix += std::to_string(c.line);
        prefix += "): ";
        EXPECT_EQ(error.Text().rfind(prefix, 0), 0u);
    }
}

TEST(PixelShaderAssemblerTest, TruncatedAndDamagedTextNeverBreaksTheAssembler)
{
    // Every prefix and a byte changed anywhere: an error or a shader, no
    // crash and no exception.
    const std::string source = kLightmap20;
    // The bound is inclusive, so both the empty text and the complete shader are tried.
    for (std::size_t length = 0; length <= source.size(); ++length) {
        ShaderAssemblyError error;
        // The view ends in the middle of a longer string, with no terminating null at the cut. An
        // assembler that looked for one instead of respecting the length would read on into the
        // rest of the shader.
        const auto code = AssemblePixelShader(std::string_view(source).substr(0, length), &error);
        EXPECT_TRUE(code || !error.message.empty());
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The null byte stays inside the text because std::string carries its length. '\xFF' is
        // negative where char is signed, which the character functions of the C library do not
        // accept unconverted. The others are characters with a meaning in the syntax.
        for (const char c : {'\0', '\xFF', ',', '.', '_', '9', '-'}) {
            std::string damaged = source;
            damaged[i] = c;
            ShaderAssemblyError error;
            const auto code = AssemblePixelShader(damaged, &error);
            // Damage may leave valid text, as when 1.0 becomes 9.0, so success is accepted too.
            // What is not accepted is a refusal without a message.
            EXPECT_TRUE(code || !error.message.empty());
        }
    }
}

// ---------------------------------------------------------------------------
// Drawn

Rgba Each(Rgba a, Rgba b, const std::function<double(double, double)>& f)
{
    // Applies f to matching components. Operations with one operand pass the same colour twice and
    // ignore the second argument.
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

// One set of inputs used both for the draw and for the expected value, so the two sides cannot
// drift apart. Draw sends these values to the device; the accessors give the same values to the
// arithmetic on the CPU.
struct ShaderInputs {
    // Packed as ARGB. The alpha of texel 1 is 0x80, that is 128 / 255 = 0.502, just above the 0.5
    // that cnd compares with, so the cnd case must pick its first source.
    std::array<std::uint32_t, 3> texels{0xFF8040C0, 0x80C0C0C0, 0x40206080};
    std::uint32_t diffuse = 0xC0A06020;
    std::uint32_t specular = 0x80204060;
    // c2 leaves the range -1 .. 1 on purpose of the 1.x cases: 2.0 and -2.0 must be cut there but
    // read in full by 2.0. The last four are zero, and Draw uploads them as well, so a def of c5
    // or c7 in a shader has to win over the device's zero for its case to pass.
    std::array<std::array<float, 4>, 8> constants{{{0.5f, 0.25f, 0.75f, 1.0f},
                                                    {0.8f, 0.6f, 0.4f, 0.5f},
                                                    {-0.5f, 2.0f, 0.3f, -2.0f},
                                                    {0.1f, 0.2f, 0.3f, 0.4f},
                                                    {},
                                                    {},
                                                    {},
                                                    {}}};
    Rgba Tex(int i) const { return Unpack(texels[static_cast<std::size_t>(i)]); }
    // A constant as 1.x reads it: -1 .. 1.
    Rgba Const1x(int i) const
    {
        const auto& c = constants[static_cast<std::size_t>(i)];
        // c2 = (-0.5, 2.0, 0.3, -2.0) is therefore read as (-0.5, 1, 0.3, -1).
        auto k = [](float v) { return std::clamp(static_cast<double>(v), -1.0, 1.0); };
        return {k(c[0]), k(c[1]), k(c[2]), k(c[3])};
    }
    // The 2.0 reading, without the cut.
    Rgba Const(int i) const
    {
        const auto& c = constants[static_cast<std::size_t>(i)];
        return {c[0], c[1], c[2], c[3]};
    }
};

class PixelShaderTest : public TargetQuadTest {
protected:
    // Draws the whole target with the shader (null: the combiner's default
    // stage 0) and returns one pixel.
    std::uint32_t Draw(PixelShader* shader, const ShaderInputs& in)
    {
        Device& d = device();
        BeginTargetDraw();
        // Solid textures make the sampled colour independent of the coordinates, and each stage is
        // pointed at coordinate set 0, the set the quad's values are meant for.
        for (std::uint32_t s = 0; s < in.texels.size(); ++s) {
            d.SetTexture(s, SolidTexture(in.texels[s]));
            d.SetTextureStageState(s, TextureStageState::TexCoordIndex, 0);
        }
        for (std::uint32_t c = 0; c < in.constants.size(); ++c)
            EXPECT_TRUE(d.SetPixelShaderConstantF(c, in.constants[c].data(), 1));
        d.SetPixelShader(shader);
        // The pixel read gets u = 0.25 and v = 0.75; the cases that output or add t0 count on
        // these numbers.
        EXPECT_TRUE(DrawTargetQuad(in.diffuse, in.specular, {0.25f, 0.75f, 0.25f, 0.75f}));
        return ReadTarget().At(2, 2);
    }

    // Assembles and compiles in one step. It returns a value, so the ASSERT macros cannot be used
    // here: failures are recorded with EXPECT and come back as null, which callers must check
    // before drawing.
    std::unique_ptr<PixelShader> Make(const char* text)
    {
        ShaderAssemblyError error;
        const auto code = AssemblePixelShader(text, &error);
        EXPECT_TRUE(code) << error.Text();
        if (!code)
            return nullptr;
        std::string log;
        auto shader = device().CreatePixelShader(*code, &log);
        // On failure the generated GLSL is printed after the driver's log, since the log's
        // positions refer to that text and not to the assembly.
        EXPECT_TRUE(shader) << log << "\n" << code->glsl;
        return shader;
    }
};

TEST_F(PixelShaderTest, AssembledShadersOfEveryVersionDrawWhatTheirArithmeticGives)
{
    const ShaderInputs in;
    const Rgba t0 = in.Tex(0), t1 = in.Tex(1), t2 = in.Tex(2), v0 = Unpack(in.diffuse), v1 = Unpack(in.specular);
    auto add = [](Rgba a, Rgba b) { return Each(a, b, [](double x, double y) { return x + y; }); };
    auto mul = [](Rgba a, Rgba b) { return Each(a, b, [](double x, double y) { return x * y; }); };
    auto sat = [](Rgba a) { return Each(a, a, [](double x, double) { return std::clamp(x, 0.0, 1.0); }); };
    auto splat = [](double x) { return Rgba{x, x, x, x}; };
    auto dot3 = [](Rgba a, Rgba b) { return a.r * b.r + a.g * b.g + a.b * b.b; };
    // The _bx2 modifier, which spreads 0 .. 1 over -1 .. 1: 0x40 is 0.251 and becomes -0.498.
    auto bx2 = [](Rgba a) { return Each(a, a, [](double x, double) { return 2 * (x - 0.5); }); };
    struct Case {
        const char* name;
        const char* text;
        Rgba expected;
    };
    const Rgba one = splat(1);
    // The expected colours are worked out by hand from the instructions, in doubles and without
    // using the assembler, so an error in the translation cannot appear on both sides.
    const Case cases[] = {
        {"lightmap 1.1", kLightmap11,
         add(mul(t0, Each(one, mul(t1, in.Const1x(0)), [](double a, double b) { return a - b; })), mul(t2, in.Const1x(1)))},
        {"lightmap 2.0", kLightmap20,
         add(mul(t0, Each(one, mul(t1, in.Const(0)), [](double a, double b) { return a - b; })), mul(t2, in.Const(1)))},
        {"1.1 colours, modifiers and a co-issued alpha",
         "ps_1_1\ntex t0\nmul_x2 r0.rgb, v0, t0_bx2\n+add r0.a, v1, -t0_bias\n",
         [&] {
             // Green goes below zero here: 2 x 0.376 x -0.498 is about -0.37, so the sign kept by
             // _bx2 matters.
             Rgba r = Each(v0, bx2(t0), [](double a, double b) { return 2 * a * b; });
             // Negation applies after the bias, giving v1.a - (t0.a - 0.5). The co-issued add
             // writes alpha alone and must leave the colour of the mul before it intact.
             r.a = v1.a - (t0.a - 0.5);
             return r;
         }()},
        {"1.1 constants are cut to -1..1; lrp and dp3", "ps_1_1\ntex t0\ntex t1\nlrp r0, c1, t0, t1\ndp3_sat r1, c2, t1\nmul r0.rgb, r0, r1\n",
         [&] {
             // lrp as k x (a - b) + b; the b is added in the next step.
             Rgba r = Each(in.Const1x(1), Each(t0, t1, [](double a, double b) { return a - b; }), [](double k, double d) { return k * d; });
             r = add(r, t1);
             // With c2 cut, the sum is (-0.5 + 1 + 0.3) x 0.753 = 0.602. Uncut it would be 1.355
             // and saturate to 1, so a missing cut changes the picture.
             const double d = std::clamp(dot3(in.Const1x(2), t1), 0.0, 1.0);
             // The last mul writes rgb only, so alpha keeps the value lrp gave it.
             return Rgba{r.r * d, r.g * d, r.b * d, r.a};
         }()},
        {"1.1 cnd on r0.a", "ps_1_1\ntex t0\ntex t1\nmov r0, t1\ncnd r0, r0.a, t0, v0\n", t1.a > 0.5 ? t0 : v0},
        {"1.2 cmp, dp4 and blue replicate", "ps_1_2\ntex t0\ndef c5, -0.5, 0.5, 0, -1\ncmp r0, c5, t0, v0.b\ndp4 r1, t0, v1\nadd r0.a, r0, r1\n",
         [&] {
             // cmp takes the first source where the condition is at least 0. With c5 = (-0.5, 0.5,
             // 0, -1) that is green and blue, the 0 included; red and alpha get the replicated
             // blue of v0.
             Rgba r{v0.b, t0.g, t0.b, v0.b};
             r.a = std::clamp(r.a + (t0.r * v1.r + t0.g * v1.g + t0.b * v1.b + t0.a * v1.a), -8.0, 8.0);
             return r;
         }()},
        {"1.3 texcoord reads the coordinates", "ps_1_3\ntexcoord t0\nmov r0, t0\n", Rgba{0.25, 0.75, 0, 1}},
        {"1.4 two phases, shifts and arbitrary masks",
         "ps_1_4\ntexld r0, t0\ntexld r1, t0\nmul_x4 r4.rg, r0, c3\nphase\ntexld r2, t0\nmov r0.b, r4.r\n"
         "add_d2 r0.ga, r1, r2\n",
         [&] {
             Rgba r = t0;
             // r4 is written before the phase marker and read after it, so its value has to
             // survive: 4 x 0.502 x 0.1 is about 0.2.
             r.b = std::clamp(4 * t0.r * in.Const1x(3).r, -8.0, 8.0);
             r.g = (t1.g + t2.g) / 2;
             r.a = (t1.a + t2.a) / 2;
             return r;
         }()},
        {"2.0 scalar and vector operations",
         "ps_2_0\ndcl v0\ndcl v1\ndcl t0\ndef c9, 0.25, 4.0, 0.5, 2.0\nrcp r0.x, c9.x\nrsq r0.y, c9.y\nexp r0.z, c9.z\n"
         "log r0.w, c9.y\nmul r0, r0, c3\nmax r1, v0, v1\nmin r1.xy, r1, c9.zzzz\nmad r0, r0, r1, t0\n"
         "frc r2, c2\nmul_sat oC0, r0, r2.yxzw\n",
         [&] {
             // rcp(0.25) = 4, rsq(4) = 0.5, exp(0.5) = the root of 2 and log(4) = 2, each
             // multiplied by its component of c3.
             Rgba r{4.0 * 0.1, 0.5 * 0.2, std::sqrt(2.0) * 0.3, 2.0 * 0.4};
             Rgba m = Each(v0, v1, [](double a, double b) { return std::max(a, b); });
             // The min is masked to xy, so just red and green are limited to 0.5.
             m.r = std::min(m.r, 0.5);
             m.g = std::min(m.g, 0.5);
             r = add(mul(r, m), Rgba{0.25, 0.75, 0, 1});
             // frc is x - floor(x), also for negative input: c2 gives (0.5, 0, 0.3, 0).
             const Rgba f = Each(in.Const(2), in.Const(2), [](double a, double) { return a - std::floor(a); });
             // The swizzle yxzw swaps the first two factors to (0, 0.5, 0.3, 0), so red and alpha
             // end at 0 whatever the mad produced.
             return sat(mul(r, Rgba{f.g, f.r, f.b, f.a}));
         }()},
        {"2.0 cmp, lrp, nrm, dp2add, swizzles and negation",
         "ps_2_0\ndcl t0\ndcl_2d s1\ntexld r1, t0, s1\ndef c10, 3, 4, 0, 1\nnrm r2, c10\ncmp r3, -c2, r1, r2\n"
         "lrp r4, c0, r3, r1.wzyx\ndp2add r5, c10, c10.yxzw, c0.x\nmul r5, r5, c3\nmov r4.w, r5.x\nmov oC0, r4\n",
         [&] {
             // nrm takes the length from xyz, here 5 for (3, 4, 0), but divides w by it too: 1 / 5
             // = 0.2.
             const Rgba n{0.6, 0.8, 0, 0.2};
             const Rgba k = in.Const(2);
             // The negated c2 is (0.5, -2, -0.3, 2), so red and alpha come from the texture, green
             // and blue from the normalised vector.
             Rgba c{-k.r >= 0 ? t1.r : n.r, -k.g >= 0 ? t1.g : n.g, -k.b >= 0 ? t1.b : n.b, -k.a >= 0 ? t1.a : n.a};
             const Rgba w{t1.a, t1.b, t1.g, t1.r};
             Rgba l = add(mul(in.Const(0), Each(c, w, [](double a, double b) { return a - b; })), w);
             // dp2add gives 3 x 4 + 4 x 3 + 0.5 = 24.5, and times c3.x that is 2.45, which the
             // final cut to 0 .. 1 turns into 1.
             l.a = (3.0 * 4 + 4.0 * 3 + 0.5) * 0.1;
             return sat(l);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shader = Make(c.text);
        ASSERT_TRUE(shader);
        // A small tolerance covers the GPU's precision and the rounding to 8 bits.
        EXPECT_TRUE(NearArgb(Draw(shader.get(), in), Pack(c.expected), 2));
    }
}

TEST_F(PixelShaderTest, AlphaTestAndStageCoordinatesStillApplyUnderAShader)
{
    ShaderInputs in;
    // Passes the diffuse colour straight through, so the alpha under test is the one in the
    // inputs.
    auto shader = Make("ps_1_1\nmov r0, v0\n");
    ASSERT_TRUE(shader);
    device().SetRenderState(RenderState::AlphaTestEnable, 1);
    device().SetRenderState(RenderState::AlphaFunc, Value(Cmp::Greater));
    device().SetRenderState(RenderState::AlphaRef, 0xC0);
    // The diffuse alpha is 0xC0: not greater, nothing drawn.
    EXPECT_EQ(Draw(shader.get(), in), 0u);
    // One below the diffuse alpha: 0xC0 > 0xBF passes, and the same draw now appears.
    device().SetRenderState(RenderState::AlphaRef, 0xBF);
    EXPECT_TRUE(NearArgb(Draw(shader.get(), in), in.diffuse, 1));
    device().SetRenderState(RenderState::AlphaTestEnable, 0);

    // Texture coordinates come from the stage of the register's number,
    // transformed and, for tex of 1.1 to 1.3, projected as the stage says.
    auto coordinates = Make("ps_1_1\ntexcoord t1\nmov r0, t1\n");
    auto projected = Make("ps_1_1\ntex t0\nmov r0, t0\n");
    ASSERT_TRUE(coordinates && projected);
    Matrix4 shift;
    shift.at(2, 0) = 0.5f;  // u' = u + 0.5, w' = 1 (two components padded to u, v, 1, 0)
    // The matrix is that of stage 1 although Draw feeds this stage from coordinate set 0. t1 must
    // therefore use the transform of its own stage, not that of the set it reads.
    device().SetTransform(TransformState::Texture1, shift);
    device().SetTextureStageState(1, TextureStageState::TextureTransformFlags, TextureTransformFlags::Count3);
    EXPECT_TRUE(NearArgb(Draw(coordinates.get(), in), 0xFFBFBFFF, 1));  // (0.75, 0.75, 1), alpha 1
    // A 2 x 1 texture, sampled at u = 0.25 / 0.5 = 0.5 + when projected by w = 0.5.
    Matrix4 halfW;
    // With Count3 and Projected the third component is the divisor, so u and v are doubled.
    halfW.at(2, 2) = 0.5f;  // w' = 0.5
    device().SetTransform(TransformState::Texture0, halfW);
    device().SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                  TextureTransformFlags::Count3 | TextureTransformFlags::Projected);
    ShaderInputs twoTexels = in;
    // With a solid texture the division cannot change the colour; this shows that a projected read
    // samples the bound texture. The strip below shows the division itself.
    const std::uint32_t first = Draw(projected.get(), twoTexels);
    EXPECT_TRUE(NearArgb(first, twoTexels.texels[0], 1));
    auto strip = MakeTexture(Format::A8R8G8B8, 2, 1, [](std::uint32_t x, std::uint32_t) { return x ? 0xFF00FF00u : 0xFFFF0000u; });
    // Drawn without Draw, which would put the solid textures back over the strip.
    BeginTargetDraw();
    device().SetTexture(0, strip.get());
    // Unprojected, u = 0.3 would fall into the first, red texel.
    ASSERT_TRUE(DrawTargetQuad(0, 0, {0.3f, 0.5f, 0.3f, 0.5f}));
    // u = 0.3 / 0.5 = 0.6: the second texel.
    EXPECT_EQ(ReadTarget().At(2, 2), 0xFF00FF00u);
}

TEST_F(PixelShaderTest, ConstantsRegistersAreBoundedAndAGoneShaderLeavesTheCombiner)
{
    const float four[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // There are 32 registers: 30 and 31 are the last two, so this write just fits, while two
    // registers from 31 on would run past the end.
    EXPECT_TRUE(device().SetPixelShaderConstantF(30, four, 2));
    EXPECT_FALSE(device().SetPixelShaderConstantF(31, four, 2));
    // The start is checked even when there is nothing to copy.
    EXPECT_FALSE(device().SetPixelShaderConstantF(33, four, 0));
    float back[8] = {};
    EXPECT_TRUE(device().GetPixelShaderConstantF(30, back, 2));
    // The last component of register 31, which shows that the whole range was stored and not just
    // its first register.
    EXPECT_EQ(back[7], 8.0f);

    // Code GL refuses gives no shader and says why.
    PixelShaderCode refused;
    refused.version = 0x200;
    // Well-formed GLSL but for the undeclared name, so the refusal comes from the driver's
    // compiler and the log has to be passed on.
    refused.glsl = "#version 330 core\nvec4 vt_pixel_shader() { return undefined_name; }\n";
    std::string log;
    EXPECT_FALSE(device().CreatePixelShader(refused, &log));
    EXPECT_FALSE(log.empty());

    ShaderInputs in;
    // Outputs the specular colour, which differs from the diffuse one in every channel. The later
    // draw can thus tell the combiner from a shader that is still in use.
    auto shader = Make("ps_1_1\nmov r0, v1\n");
    ASSERT_TRUE(shader);
    EXPECT_TRUE(NearArgb(Draw(shader.get(), in), in.specular, 1));
    EXPECT_EQ(device().GetPixelShader(), shader.get());
    // Destroyed while it is set on the device. The device must drop its pointer, or the next draw
    // would use a dead object.
    shader.reset();
    EXPECT_EQ(device().GetPixelShader(), nullptr);
    // The combiner's default stage 0 after UsePlainState: the diffuse colour.
    EXPECT_TRUE(NearArgb(Draw(nullptr, in), in.diffuse, 1));
}

TEST_F(PixelShaderTest, TheBindingBindsOnceAndShaderObjectsSelectAndFail)
{
    ShaderAssembler assembler;
    // The text is valid, so being unbound is the sole reason to fail.
    EXPECT_FALSE(assembler.Assemble(kLightmap11));  // unbound
    EXPECT_TRUE(assembler.Bind());
    // Binding again succeeds without work, so the count stays at 1.
    EXPECT_TRUE(assembler.Bind());
    EXPECT_EQ(assembler.BindCount(), 1u);
    EXPECT_TRUE(assembler.WasTried());

    ShaderSelection selection;
    AssembledShader broken("ps_broken");
    std::string error;
    // q0 names no register. The error has to come through the binding with its line prefix intact.
    EXPECT_FALSE(broken.Assemble(assembler, device(), "ps_1_1\nmov r0, q0\n", &error));
    EXPECT_EQ(error.rfind("(2): ", 0), 0u) << error;
    EXPECT_FALSE(broken.HasShader());
    broken.Select(device(), selection);  // without a shader: nothing
    EXPECT_EQ(selection.Current(), nullptr);
    EXPECT_EQ(device().GetPixelShader(), nullptr);

    {
        // The inner scope ends this object while it is selected; the checks after the block depend
        // on that.
        AssembledShader lightmap("ps_lightmap_1_mod_1_add");
        ASSERT_TRUE(lightmap.Assemble(assembler, device(), kLightmap11, &error)) << error;
        EXPECT_EQ(lightmap.Name(), "ps_lightmap_1_mod_1_add");
        ASSERT_NE(lightmap.Code(), nullptr);
        lightmap.Select(device(), selection);
        EXPECT_EQ(selection.Current(), &lightmap);
        EXPECT_EQ(device().GetPixelShader(), lightmap.Shader());
        selection.Deselect(device());
        EXPECT_EQ(selection.Current(), nullptr);
        EXPECT_EQ(device().GetPixelShader(), nullptr);
        // Selected once more so that the failing assembly below hits a shader in use.
        lightmap.Select(device(), selection);
        // A failed re-assembly leaves the object without code or shader,
        // and the device without it.
        EXPECT_FALSE(lightmap.Assemble(assembler, device(), "ps_1_1\n", &error));
        EXPECT_FALSE(lightmap.HasShader());
        EXPECT_EQ(lightmap.Code(), nullptr);
        EXPECT_EQ(selection.Current(), nullptr);
        EXPECT_EQ(device().GetPixelShader(), nullptr);
        // The same object can be used again after a failure, and is left selected for its
        // destructor.
        ASSERT_TRUE(lightmap.Assemble(assembler, device(), kLightmap11, &error));
        lightmap.Select(device(), selection);
    }
    // The selected object went: selection and device forget it.
    EXPECT_EQ(selection.Current(), nullptr);
    EXPECT_EQ(device().GetPixelShader(), nullptr);

    // Unbinding clears the tried flag but not the count, so the next Bind is a real one and raises
    // it to 2.
    assembler.Unbind();
    EXPECT_FALSE(assembler.IsAvailable());
    EXPECT_FALSE(assembler.WasTried());
    EXPECT_TRUE(assembler.Bind());
    EXPECT_EQ(assembler.BindCount(), 2u);
}

}  // namespace
}  // namespace vt::gfx::testing
