// The texture-stage combiner: every operation with every argument and
// modifier, against Direct3D's formulas evaluated on the CPU.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tests/platform/gfx/target_quad.h"

namespace vt::gfx::testing {
namespace {

// Limits each channel on its own to 0 to 1, as happens to a stage's result before the next stage
// can read it.
Rgba Saturate(const Rgba& c)
{
    auto s = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {s(c.r), s(c.g), s(c.b), s(c.a)};
}

// One stage as both sides take it: CpuCombiner evaluates it and CombinerTest::Draw turns it into
// device state. A default one has a disabled colour operation and so ends the chain.
struct StageSetup {
    TextureOp colorOp = TextureOp::Disable;
    std::array<std::uint32_t, 3> colorArgs{TextureArg::Texture, TextureArg::Current, TextureArg::Current};  // 1, 2, 0
    // Disabled here while the colour operation is active means that the stage passes on the alpha
    // of current.
    TextureOp alphaOp = TextureOp::Disable;
    std::array<std::uint32_t, 3> alphaArgs{TextureArg::Texture, TextureArg::Current, TextureArg::Current};
    bool toTemp = false;
};

// What the pixel sees: the iterated colours, the factor, and per stage its
// texel and constant.
struct Inputs {
    // Colours are packed as ARGB bytes. The sources differ from one another, so an argument that
    // reads the wrong one gives a different pixel. There are texels and constants for three stages
    // only, which limits how many active stages a test may use.
    std::uint32_t diffuse = 0xC0408040;
    std::uint32_t specular = 0x60C02090;
    std::uint32_t factor = 0xA05080F0;
    std::array<std::uint32_t, 3> texels{0x80FF8040, 0x40A0E010, 0xD0305070};
    std::array<std::uint32_t, 3> constants{0x90E04020, 0x3070B0F0, 0xF0102080};
};

// Direct3D's combiner.
class CpuCombiner {
public:
    // The inputs are held by reference and must outlive the combiner. Current starts as the
    // diffuse colour, so a first stage that reads it gets diffuse.
    explicit CpuCombiner(const Inputs& in) : m_in(in), m_current(Unpack(in.diffuse)) {}

    // Carries current and temp from stage to stage and returns current. A stage indexes the texels
    // and constants by its own number, so at most three stages may be active.
    Rgba Run(const std::vector<StageSetup>& stages)
    {
        for (std::size_t s = 0; s < stages.size(); ++s) {
            const StageSetup& st = stages[s];
            // The colour operation alone decides this: a disabled one stops the chain even if the
            // alpha operation is set.
            if (st.colorOp == TextureOp::Disable)
                break;
            const Rgba tex = Unpack(m_in.texels[s]);
            // Only PreModulate uses the next stage's texel. Without a next stage it is white, so
            // the operation then returns arg1 unchanged; that is what happens to a stage tested
            // last in the chain.
            const Rgba next = s + 1 < stages.size() && s + 1 < m_in.texels.size() ? Unpack(m_in.texels[s + 1]) : Rgba{1, 1, 1, 1};
            auto arg = [&](std::uint32_t a) {
                Rgba v;
                // The mask strips the modifier bits, which are applied after the source has been
                // picked.
                switch (a & TextureArg::SelectMask) {
                case TextureArg::Diffuse:
                    v = Unpack(m_in.diffuse);
                    break;
                case TextureArg::Current:
                    v = m_current;
                    break;
                case TextureArg::Texture:
                    v = tex;
                    break;
                case TextureArg::TFactor:
                    v = Unpack(m_in.factor);
                    break;
                case TextureArg::Specular:
                    v = Unpack(m_in.specular);
                    break;
                case TextureArg::Temp:
                    v = m_temp;
                    break;
                case TextureArg::Constant:
                    v = Unpack(m_in.constants[s]);
                    break;
                }
                // With both modifiers every channel becomes 1 - alpha: an alpha of 0.25 gives 0.75
                // throughout.
                if (a & TextureArg::AlphaReplicate)
                    v = {v.a, v.a, v.a, v.a};
                if (a & TextureArg::Complement)
                    v = {1 - v.r, 1 - v.g, 1 - v.b, 1 - v.a};
                return v;
            };
            // All six arguments are read before the result is stored, so a stage that writes
            // current or temp still computes from their old values.
            const Rgba c1 = arg(st.colorArgs[0]), c2 = arg(st.colorArgs[1]), c0 = arg(st.colorArgs[2]);
            const Rgba a1 = arg(st.alphaArgs[0]), a2 = arg(st.alphaArgs[1]), a0 = arg(st.alphaArgs[2]);
            Rgba out;
            // The blend operations take their weight from a fixed source and not from an argument,
            // so these alphas are needed even when no argument selects diffuse or the factor.
            const double diffuseAlpha = Unpack(m_in.diffuse).a, factorAlpha = Unpack(m_in.factor).a;
            // Works out one channel. x1, x2 and x0 are that channel of arg1, arg2 and arg0, alpha1
            // is the alpha of arg1 and next1 is the channel of the next texel. Results may leave 0
            // to 1 here; the whole stage is clamped once at its end.
            auto channel = [&](TextureOp op, double x1, double x2, double x0, double alpha1, double next1) {
                switch (op) {
                case TextureOp::SelectArg1: return x1;
                case TextureOp::SelectArg2: return x2;
                case TextureOp::Modulate: return x1 * x2;
                case TextureOp::Modulate2x: return 2 * x1 * x2;
                case TextureOp::Modulate4x: return 4 * x1 * x2;
                case TextureOp::Add: return x1 + x2;
                case TextureOp::AddSigned: return x1 + x2 - 0.5;
                case TextureOp::AddSigned2x: return 2 * (x1 + x2 - 0.5);
                case TextureOp::Subtract: return x1 - x2;
                case TextureOp::AddSmooth: return x1 + x2 - x1 * x2;
                case TextureOp::BlendDiffuseAlpha: return x1 * diffuseAlpha + x2 * (1 - diffuseAlpha);
                case TextureOp::BlendTextureAlpha: return x1 * tex.a + x2 * (1 - tex.a);
                case TextureOp::BlendFactorAlpha: return x1 * factorAlpha + x2 * (1 - factorAlpha);
                case TextureOp::BlendTextureAlphaPM: return x1 + x2 * (1 - tex.a);
                case TextureOp::BlendCurrentAlpha: return x1 * m_current.a + x2 * (1 - m_current.a);
                case TextureOp::PreModulate: return x1 * next1;
                case TextureOp::ModulateAlphaAddColor: return x1 + alpha1 * x2;
                case TextureOp::ModulateColorAddAlpha: return x1 * x2 + alpha1;
                case TextureOp::ModulateInvAlphaAddColor: return (1 - alpha1) * x2 + x1;
                case TextureOp::ModulateInvColorAddAlpha: return (1 - x1) * x2 + alpha1;
                // The third argument plays a different part in each of these two. MultiplyAdd
                // multiplies arg2 by it and adds arg1, while Lerp uses it as the weight of arg1:
                // x0 = 0.25, x1 = 1, x2 = 0 gives 0.25.
                case TextureOp::MultiplyAdd: return x1 + x2 * x0;
                case TextureOp::Lerp: return x0 * x1 + (1 - x0) * x2;
                default: return x1;
                }
            };
            // Each component stands for a signed value, 2 (x - 0.5), and the two factors of 2 make
            // the 4. The sum goes to all four channels, so the alpha operation isn't looked at.
            if (st.colorOp == TextureOp::DotProduct3) {
                const double d = 4 * ((c1.r - 0.5) * (c2.r - 0.5) + (c1.g - 0.5) * (c2.g - 0.5) + (c1.b - 0.5) * (c2.b - 0.5));
                out = {d, d, d, d};
            } else {
                out.r = channel(st.colorOp, c1.r, c2.r, c0.r, c1.a, next.r);
                out.g = channel(st.colorOp, c1.g, c2.g, c0.g, c1.a, next.g);
                out.b = channel(st.colorOp, c1.b, c2.b, c0.b, c1.a, next.b);
                // When only the alpha operation is a dot product, it sums the colour channels of
                // the alpha arguments and not their alphas.
                if (st.alphaOp == TextureOp::Disable)
                    out.a = m_current.a;
                else if (st.alphaOp == TextureOp::DotProduct3)
                    out.a = 4 * ((a1.r - 0.5) * (a2.r - 0.5) + (a1.g - 0.5) * (a2.g - 0.5) + (a1.b - 0.5) * (a2.b - 0.5));
                else
                    out.a = channel(st.alphaOp, a1.a, a2.a, a0.a, a1.a, next.a);
            }
            (st.toTemp ? m_temp : m_current) = Saturate(out);
        }
        // Whatever was last written to temp is lost unless a later stage read it.
        return m_current;
    }

private:
    const Inputs& m_in;
    Rgba m_current;
    Rgba m_temp;
};

class CombinerTest : public TargetQuadTest {
protected:
    // Draws the stages over the whole target and returns one pixel.
    std::uint32_t Draw(const std::vector<StageSetup>& stages, const Inputs& in)
    {
        // This is the device's side of each comparison: the same stages and inputs that
        // CpuCombiner gets, set as render and stage state and drawn with one colour over the whole
        // quad.
        Device& d = device();
        BeginTargetDraw();
        d.SetRenderState(RenderState::TextureFactor, in.factor);
        // Every stage is set, not just the ones in use, so nothing from an earlier draw remains.
        // The unused ones get the default setup, whose disabled colour operation ends the chain.
        for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
            const bool used = s < stages.size();
            const StageSetup st = used ? stages[s] : StageSetup{};
            d.SetTextureStageState(s, TextureStageState::ColorOp, Value(st.colorOp));
            d.SetTextureStageState(s, TextureStageState::ColorArg1, st.colorArgs[0]);
            d.SetTextureStageState(s, TextureStageState::ColorArg2, st.colorArgs[1]);
            d.SetTextureStageState(s, TextureStageState::ColorArg0, st.colorArgs[2]);
            d.SetTextureStageState(s, TextureStageState::AlphaOp, Value(st.alphaOp));
            d.SetTextureStageState(s, TextureStageState::AlphaArg1, st.alphaArgs[0]);
            d.SetTextureStageState(s, TextureStageState::AlphaArg2, st.alphaArgs[1]);
            d.SetTextureStageState(s, TextureStageState::AlphaArg0, st.alphaArgs[2]);
            d.SetTextureStageState(s, TextureStageState::ResultArg, st.toTemp ? TextureArg::Temp : TextureArg::Current);
            d.SetTextureStageState(s, TextureStageState::TexCoordIndex, 0);
            // Inputs has entries for the first three stages only; the ones after them are left
            // without a texture.
            if (s < in.texels.size()) {
                d.SetTextureStageState(s, TextureStageState::Constant, in.constants[s]);
                d.SetTexture(s, SolidTexture(in.texels[s]));
            } else {
                d.SetTexture(s, nullptr);
            }
        }
        EXPECT_TRUE(DrawTargetQuad(in.diffuse, in.specular, {0, 0, 1, 1}));
        // Textures, vertex colours and constants are uniform, so one pixel stands for the whole
        // target.
        return ReadTarget().At(1, 1);
    }
};

// Stage 0 puts texture - specular into temp, stage 1 makes current
// texture x diffuse, so that every argument of stage 2 reads something else.
std::vector<StageSetup> Prepared(const StageSetup& tested)
{
    // The tested stage ends up as stage 2 and therefore reads the third texel and constant. Stage
    // 0 writes only temp, which leaves current at diffuse until stage 1 replaces it.
    StageSetup toTemp;
    toTemp.colorOp = toTemp.alphaOp = TextureOp::Subtract;
    toTemp.colorArgs = toTemp.alphaArgs = {TextureArg::Texture, TextureArg::Specular, TextureArg::Current};
    toTemp.toTemp = true;
    StageSetup current;
    current.colorOp = current.alphaOp = TextureOp::Modulate;
    current.colorArgs = current.alphaArgs = {TextureArg::Texture, TextureArg::Diffuse, TextureArg::Current};
    return {toTemp, current, tested};
}

TEST_F(CombinerTest, EveryOperationWithEveryArgumentAndModifierMatchesDirect3D)
{
    namespace A = TextureArg;
    // Argument sets (arg1, arg2, arg0): every selector, with and without the
    // complement and alpha-replicate modifiers.
    const std::array<std::array<std::uint32_t, 3>, 5> argumentSets{{
        {A::Texture, A::Current, A::Diffuse},
        {A::TFactor | A::Complement, A::Specular, A::Texture | A::AlphaReplicate},
        {A::Constant, A::Temp, A::TFactor},
        {A::Current | A::AlphaReplicate | A::Complement, A::Texture, A::Constant | A::Complement},
        {A::Diffuse, A::Temp | A::AlphaReplicate, A::Specular},
    }};
    // The default inputs serve every case, so only the operation and the arguments vary.
    const Inputs in;
    int cases = 0;
    // Walks the numeric values of the enumeration, so each value between the two ends must be an
    // operation. One without a case in CpuCombiner would be compared as if it returned arg1.
    for (std::uint32_t op = Value(TextureOp::SelectArg1); op <= Value(TextureOp::Lerp); ++op) {
        const auto textureOp = static_cast<TextureOp>(op);
        if (textureOp == TextureOp::BumpEnvMap || textureOp == TextureOp::BumpEnvMapLuminance)
            continue;  // below
        // These four combine the colour of one argument with its alpha and so make sense for
        // colour only. The alpha side runs Lerp instead, which uses all three arguments.
        const bool colourOnly = op >= Value(TextureOp::ModulateAlphaAddColor) && op <= Value(TextureOp::ModulateInvColorAddAlpha);
        for (std::size_t set = 0; set < argumentSets.size(); ++set) {
            StageSetup tested;
            tested.colorOp = textureOp;
            tested.colorArgs = argumentSets[set];
            tested.alphaOp = colourOnly ? TextureOp::Lerp : textureOp;
            // Alpha takes the set two places further on, wrapping round, so that colour and alpha
            // never share arguments: set 4 pairs with set (4 + 2) % 5 = 1.
            tested.alphaArgs = argumentSets[(set + 2) % argumentSets.size()];
            const auto stages = Prepared(tested);
            const std::uint32_t expected = Pack(CpuCombiner(in).Run(stages));
            SCOPED_TRACE(::testing::Message() << "operation " << op << ", argument set " << set);
            // The tolerance of 2 leaves room for rounding in the device's stages, which the
            // reference computes in doubles.
            EXPECT_TRUE(NearArgb(Draw(stages, in), expected, 2));
            ++cases;
        }
    }
    // Catches a loop that silently covers less: 23 operations with 5 argument sets make 115 cases.
    EXPECT_EQ(cases, 23 * 5);
}

TEST_F(CombinerTest, StageResultsSaturateAndTheResultArgumentKeepsCurrent)
{
    namespace A = TextureArg;
    const Inputs in;
    struct Case {
        const char* name;
        std::vector<StageSetup> stages;
    };
    // Colour and alpha share one operation and its arguments, so each rule is checked on all four
    // channels. Arg0 is only a filler, as none of the operations used here reads it.
    auto stage = [](TextureOp op, std::uint32_t a1, std::uint32_t a2, bool toTemp = false) {
        StageSetup s;
        s.colorOp = s.alphaOp = op;
        s.colorArgs = s.alphaArgs = {a1, a2, A::Current};
        s.toTemp = toTemp;
        return s;
    };
    const Case cases[] = {
        // 4 x texture x diffuse goes past 1 and is cut at the stage, so the
        // next stage's subtraction starts from 1.
        {"saturated before the next stage",
         {stage(TextureOp::Modulate4x, A::Texture, A::Diffuse), stage(TextureOp::Subtract, A::Current, A::TFactor)}},
        // Negative results become 0 before they are added to.
        {"negative cut to zero",
         {stage(TextureOp::Subtract, A::Diffuse, A::Texture), stage(TextureOp::Add, A::Current, A::Texture)}},
        // A stage writing temp leaves current as it was; the pixel is current.
        {"temp is not the output",
         {stage(TextureOp::SelectArg1, A::TFactor, A::Current), stage(TextureOp::SelectArg1, A::Texture, A::Current, true)}},
        // The first stage's current is the diffuse colour.
        {"current starts as diffuse", {stage(TextureOp::Modulate, A::Current, A::Texture)}},
        // A disabled stage ends the chain even when a later one is set.
        {"disable ends the chain",
         {stage(TextureOp::SelectArg1, A::TFactor, A::Current), stage(TextureOp::Disable, A::Texture, A::Current),
          stage(TextureOp::SelectArg1, A::Texture, A::Current)}},
    };
    // In the first case alpha shows the cut: 4 x 0.50 x 0.75 is about 1.5, and 1 - 0.63 leaves
    // 0.37 where the uncut value would leave 0.88. In the second, red is 0.25 - 1, cut to 0, and
    // adding 0.63 gives 0.63 instead of staying below 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NearArgb(Draw(c.stages, in), Pack(CpuCombiner(in).Run(c.stages)), 2));
    }
}

TEST_F(CombinerTest, DotProductReplicatesIntoAlphaWhateverTheAlphaOperation)
{
    namespace A = TextureArg;
    Inputs in;
    in.texels[0] = 0xFFFFC080;  // (1, 0.75, 0.5)
    in.diffuse = 0x10E08040;    // (0.88, 0.5, 0.25), alpha 0.06
    StageSetup dot;
    dot.colorOp = TextureOp::DotProduct3;
    dot.colorArgs = {A::Texture, A::Diffuse, A::Current};
    // Selects the diffuse alpha, 0x10, which is far from the dot product's value of about 193, so
    // an alpha operation that took effect would be plain to see.
    dot.alphaOp = TextureOp::SelectArg1;
    dot.alphaArgs = {A::Diffuse, A::Current, A::Current};
    const std::uint32_t pixel = Draw({dot}, in);
    EXPECT_TRUE(NearArgb(pixel, Pack(CpuCombiner(in).Run({dot})), 2));
    // 4 (0.5 x 0.38 + 0.25 x 0 + 0 x -0.25) = 0.76: grey, and alpha too.
    EXPECT_EQ(pixel >> 24, (pixel >> 16) & 0xFF);
    // Compared exactly, since one value is copied to the channels and each must round the same
    // way. Green is covered by the comparison with the reference above.
    EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
}

TEST_F(CombinerTest, BumpMappingMovesTheNextStagesCoordinatesByTheMatrix)
{
    // A 4 x 1 texture, one colour a texel, sampled at u = 0.125 (texel 0):
    // the bump texel (r = du, g = dv) through the matrix moves u by half.
    Device& d = device();
    auto strip = MakeTexture(Format::A8R8G8B8, 4, 1, [](std::uint32_t x, std::uint32_t) {
        const std::uint32_t colours[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        return colours[x];
    });
    // Red 0x80 is du, about 0.5, green 0 leaves dv at nothing, and blue 0xC0 is the luminance
    // input, about 0.75.
    auto bump = MakeTexture(Format::A8R8G8B8, 1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF8000C0u; });
    for (const bool luminance : {false, true}) {
        SCOPED_TRACE(luminance ? "with luminance" : "without luminance");
        UsePlainState();
        auto target = d.CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default);
        ASSERT_TRUE(d.SetRenderTarget(0, target->GetSurfaceLevel(0)));
        d.SetTexture(0, bump.get());
        d.SetTexture(1, strip.get());
        d.SetTextureStageState(0, TextureStageState::ColorOp,
                               Value(luminance ? TextureOp::BumpEnvMapLuminance : TextureOp::BumpEnvMap));
        // The matrix entries are floats handed over as their bit patterns. Only the first is set,
        // so u moves by exactly du and v stays where it is.
        d.SetTextureStageState(0, TextureStageState::BumpEnvMat00, FloatBits(1.0f));
        d.SetTextureStageState(0, TextureStageState::BumpEnvMat01, FloatBits(0.0f));
        d.SetTextureStageState(0, TextureStageState::BumpEnvMat10, FloatBits(0.0f));
        d.SetTextureStageState(0, TextureStageState::BumpEnvMat11, FloatBits(0.0f));
        // Luminance = blue (0.75) x 0.5 + 0.125 = 0.5.
        d.SetTextureStageState(0, TextureStageState::BumpEnvLScale, FloatBits(0.5f));
        d.SetTextureStageState(0, TextureStageState::BumpEnvLOffset, FloatBits(0.125f));
        // Stage 1 passes its texel through unchanged, so the pixel tells which texel of the strip
        // the moved coordinate hit.
        d.SetTextureStageState(1, TextureStageState::ColorOp, Value(TextureOp::SelectArg1));
        d.SetTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Texture);
        d.SetTextureStageState(1, TextureStageState::AlphaOp, Value(TextureOp::SelectArg1));
        d.SetTextureStageState(1, TextureStageState::AlphaArg1, TextureArg::Texture);
        d.SetTextureStageState(1, TextureStageState::TexCoordIndex, 0);
        // The whole quad at u = 0.125, v = 0.5.
        const Vertex quad[] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0.125f, 0.5f},
                               {1, 1, 0.5f, 0xFFFFFFFF, 0.125f, 0.5f},
                               {-1, -1, 0.5f, 0xFFFFFFFF, 0.125f, 0.5f},
                               {1, -1, 0.5f, 0xFFFFFFFF, 0.125f, 0.5f}};
        // All four corners share one coordinate, so every pixel samples the same spot and any
        // movement comes from the bump stage alone.
        EXPECT_TRUE(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex)));
        // du = 128/255: u = 0.627, texel 2 (green), halved by the luminance.
        EXPECT_TRUE(NearArgb(Read(target->GetSurfaceLevel(0)).At(1, 1), luminance ? 0xFF008000 : 0xFF00FF00, 1));
        // Takes the target off the device before its handle goes out of scope at the end of the
        // pass.
        d.SetRenderTarget(0, nullptr);
    }
}

}  // namespace
}  // namespace vt::gfx::testing
