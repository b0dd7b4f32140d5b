/*
 * Turns a key into the GLSL text of a vertex and a fragment shader that act as Direct3D's
 * fixed-function pipeline. The vertex text transforms the position, lights it or passes its
 * colours on, and writes a coordinate for each stage that wants one. The fragment text runs the
 * texture stages as a chain over `current` or, when the key names a pixel shader, wraps that
 * shader's function. The helpers hold no state and return pieces of text; later pieces use local
 * names that earlier ones declare, such as `eyePosition`, so the order of appending matters.
 */
#include "platform/gfx/ff_program_generator.h"

#include <string_view>

namespace vt::gfx {

namespace {

std::string Str(std::uint32_t v) { return std::to_string(v); }

// A vertex's texture coordinates widened to a vec4: the components it lacks
// are 0 but for the one at `oneAt`, which is 1.
std::string WidenedTexCoord(std::uint32_t set, std::uint32_t components, std::uint32_t oneAt)
{
    const std::string a = "a_tex" + Str(set);
    if (components == 4)
        return a;
    // A count of 0 means the vertex lacks this set. VertexShader declares no attribute for it
    // then, so the text must be a constant that names none.
    if (components < 1 || components > 4)
        return "vec4(0.0, 0.0, 0.0, 1.0)";
    // For set 0 with two components, `oneAt` 2 gives `vec4(a_tex0.xy, 1.0, 0.0)` and `oneAt` 3
    // gives `vec4(a_tex0.xy, 0.0, 1.0)`.
    std::string s = "vec4(" + a + "." + std::string(std::string_view("xyz").substr(0, components));
    for (std::uint32_t i = components; i < 4; ++i)
        s += i == oneAt ? ", 1.0" : ", 0.0";
    return s + ")";
}

bool Blends(const FfProgramKey& key) { return key.blendMatrices > 0; }

// An indexed vertex may pick from the whole palette, so the arrays hold all of it; otherwise they
// hold just the matrices blended. FfProgram works out the same number as `blendCount`, and the two
// have to change together.
std::uint32_t BlendArraySize(const FfProgramKey& key) { return key.blendIndexed ? kMaxWorldMatrices : key.blendMatrices; }

// Camera-space position (`eye`, a vec4) and clip-space position of a vertex,
// blended over the world matrices when the key asks for it.
std::string TransformPosition(const FfProgramKey& key, bool eyeSpace)
{
    std::string s;
    // Without blending, one combined matrix gives the clip position. `eye` is declared only on
    // request, under the same condition on which VertexShader later reads it.
    if (!Blends(key)) {
        s += "  vec4 clip = u_wvp * position;\n";
        if (eyeSpace)
            s += "  vec4 eye = u_worldView * position;\n";
        return s;
    }
    const std::uint32_t n = key.blendMatrices;
    s += key.blendWeightInput ? "  vec4 givenWeights = a_blendWeight;\n" : "  vec4 givenWeights = vec4(0.0);\n";
    // Weights the vertex does not supply count as 0. With `blendWeightInput` 1, y, z and w are
    // cleared; this matters most for w, which GL fills with 1 when an attribute has fewer
    // components.
    for (std::uint32_t c = key.blendWeightInput; c < 4; ++c)
        s += std::string("  givenWeights.") + "xyzw"[c] + " = 0.0;\n";
    s += "  float weights[4];\n  float lastWeight = 1.0;\n";
    // The vertex gives the first n - 1 weights and the last is what remains up to 1. With n = 3
    // and given weights 0.5 and 0.3, the third is 0.2. With n = 1 the loop is empty and the single
    // matrix has weight 1.
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        s += "  weights[" + Str(i) + "] = givenWeights[" + Str(i) + "];\n  lastWeight -= weights[" + Str(i) + "];\n";
    s += "  weights[" + Str(n - 1) + "] = lastWeight;\n";
    if (key.blendIndexed) {
        // Normalized indices arrive as a byte over 255: 7 comes in as about 0.027 and is scaled
        // back. Adding 0.5 before the truncating conversion absorbs rounding errors, and the clamp
        // keeps a stray index inside the uniform array.
        s += std::string("  ivec4 blendIndex = clamp(ivec4(a_blendIndices") +
             (key.blendIndicesNormalized ? " * 255.0" : "") + " + 0.5), 0, " + Str(kMaxWorldMatrices - 1) + ");\n";
    } else {
        s += "  ivec4 blendIndex = ivec4(0, 1, 2, 3);\n";
    }
    s += "  vec4 eye = vec4(0.0);\n  vec3 blendedNormal = vec3(0.0);\n";
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string w = "weights[" + Str(i) + "]", m = "blendIndex[" + Str(i) + "]";
        s += "  eye += " + w + " * (u_blendWorldView[" + m + "] * position);\n";
        if (key.normal)
            s += "  blendedNormal += " + w + " * (u_blendNormal[" + m + "] * a_normal);\n";
    }
    // The sum is already in camera space, so the projection alone leads to clip space; `u_wvp` has
    // no part on this path. That is also why `eye` is declared here whatever `eyeSpace` says.
    s += "  vec4 clip = u_projection * eye;\n";
    return s;
}

std::string Lighting(const FfProgramKey& key)
{
    // 1 reads the first vertex colour, 2 the second, and other values the material. A key may
    // select a vertex colour only if it also sets `color0` or `color1`, because the attribute is
    // declared only then.
    auto source = [&](std::uint8_t src, const char* material) {
        return src == 1 ? std::string("a_color0") : src == 2 ? std::string("a_color1") : std::string(material);
    };
    std::string s;
    s += "  vec4 diffuseSource = " + source(key.diffuseSource, "u_matDiffuse") + ";\n";
    s += "  vec4 ambientSource = " + source(key.ambientSource, "u_matAmbient") + ";\n";
    s += "  vec4 specularSource = " + source(key.specularSource, "u_matSpecular") + ";\n";
    s += "  vec4 emissiveSource = " + source(key.emissiveSource, "u_matEmissive") + ";\n";
    s += "  vec3 ambientSum = u_globalAmbient.rgb;\n  vec3 diffuseSum = vec3(0.0);\n"
         "  vec3 specularSum = vec3(0.0);\n";
    // Camera space looks down +z: the viewer far away lies towards -z.
    if (key.specularLighting)
        s += key.localViewer ? "  vec3 toViewer = length(eyePosition) > 0.0 ? -normalize(eyePosition) : vec3(0.0, 0.0, -1.0);\n"
                             : "  vec3 toViewer = vec3(0.0, 0.0, -1.0);\n";
    // The index is the light's slot, not a running count: with lights in slots 0 and 2, elements 0
    // and 2 of the uniform arrays are read and slot 1 emits nothing. Braces around each light's
    // text let the next one declare the same names again.
    for (std::uint32_t i = 0; i < kMaxLights; ++i) {
        const auto type = static_cast<LightType>(key.lightTypes[i]);
        if (key.lightTypes[i] == 0)
            continue;
        const std::string n = Str(i);
        s += "  {\n";
        if (type == LightType::Directional) {
            s += "    vec3 toLight = -normalize(u_lightDirection[" + n + "]);\n    float attenuation = 1.0;\n";
        } else {
            // `at` holds the range in x, then the constant, linear and quadratic factors. With
            // range 10, factors 1, 0 and 0.25 and d = 2, the attenuation is 1 / (1 + 1) = 0.5;
            // beyond the range it is 0. The floor of 1e-6 prevents a division by zero when the
            // factors are all 0, and a vertex exactly at the light gets a zero direction instead
            // of dividing by d.
            s += "    vec3 offset = u_lightPosition[" + n + "] - eyePosition;\n"
                 "    float d = length(offset);\n"
                 "    vec3 toLight = d > 0.0 ? offset / d : vec3(0.0);\n"
                 "    vec4 at = u_lightAttenuation[" + n + "];\n"
                 "    float attenuation = d > at.x ? 0.0 : 1.0 / max(at.y + at.z * d + at.w * d * d, 1e-6);\n";
            if (type == LightType::Spot) {
                // `spot` holds the inner cosine, the outer cosine and the falloff exponent.
                // Between the cones the light fades: rho 0.8 with cosines 0.9 and 0.7 and falloff
                // 1 gives 0.1 / 0.2 = 0.5. The base is kept from going negative because GLSL
                // leaves pow undefined there.
                s += "    vec3 spot = u_lightSpot[" + n + "];\n"
                     "    float rho = dot(-toLight, normalize(u_lightDirection[" + n + "]));\n"
                     "    float spotFactor = rho > spot.x ? 1.0 : rho <= spot.y ? 0.0 :\n"
                     "        pow(max((rho - spot.y) / max(spot.x - spot.y, 1e-6), 0.0), spot.z);\n"
                     "    attenuation *= spotFactor;\n";
            }
        }
        // Ambient light is scaled by the attenuation alone, so it also reaches surfaces that face
        // away, whose nDotL is 0 and which get no diffuse light.
        s += "    float nDotL = max(dot(eyeNormal, toLight), 0.0);\n"
             "    ambientSum += attenuation * u_lightAmbient[" + n + "].rgb;\n"
             "    diffuseSum += attenuation * nDotL * u_lightDiffuse[" + n + "].rgb;\n";
        if (key.specularLighting) {
            // Surfaces facing away get no highlight, even where the half vector would still agree
            // with the normal. A power of 0 takes the constant 1, as GLSL does not define pow(0,
            // 0).
            s += "    if (nDotL > 0.0) {\n"
                 "      vec3 h = normalize(toLight + toViewer);\n"
                 "      float nDotH = max(dot(eyeNormal, h), 0.0);\n"
                 "      float highlight = u_matPower > 0.0 ? pow(nDotH, u_matPower) : 1.0;\n"
                 "      specularSum += attenuation * highlight * u_lightSpecular[" + n + "].rgb;\n    }\n";
        }
        s += "  }\n";
    }
    // The clamp comes after all lights are summed, so the order of the lights has no bearing on
    // it. Alpha is not lit: it comes straight from the diffuse and specular sources.
    s += "  v_diffuse = vec4(clamp(emissiveSource.rgb + ambientSource.rgb * ambientSum +\n"
         "                   diffuseSource.rgb * diffuseSum, 0.0, 1.0), clamp(diffuseSource.a, 0.0, 1.0));\n"
         "  v_specular = vec4(clamp(specularSource.rgb * specularSum, 0.0, 1.0), clamp(specularSource.a, 0.0, 1.0));\n";
    return s;
}

std::string VertexShader(const FfProgramKey& key)
{
    // Attributes are declared only when the key has them, at fixed locations, so leaving one out
    // does not shift the index of the others.
    std::string s = "#version 330 core\n";
    s += "layout(location = 0) in vec4 a_position;\n";
    if (Blends(key) && key.blendWeightInput)
        s += "layout(location = 1) in vec4 a_blendWeight;\n";
    if (Blends(key) && key.blendIndexed)
        s += "layout(location = 2) in vec4 a_blendIndices;\n";
    if (key.normal)
        s += "layout(location = 3) in vec3 a_normal;\n";
    if (key.color0)
        s += "layout(location = 4) in vec4 a_color0;\n";
    if (key.color1)
        s += "layout(location = 5) in vec4 a_color1;\n";
    unsigned setsDeclared = 0;
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        // Two stages may read the same set, and a second declaration would not compile, so the
        // mask records the sets already done. Set 1 gets location 7. Stages that generate their
        // coordinates need no attribute.
        if (k.texCoordOut && k.texCoordGen == 0 && k.texCoordInput && !(setsDeclared & (1u << k.texCoordSet))) {
            setsDeclared |= 1u << k.texCoordSet;
            s += "layout(location = " + Str(6 + k.texCoordSet) + ") in vec4 a_tex" + Str(k.texCoordSet) + ";\n";
        }
    }
    s += "uniform mat4 u_wvp;\nuniform mat4 u_worldView;\nuniform mat3 u_normalMatrix;\nuniform mat4 u_projection;\n"
         "uniform float u_flipY;\nuniform vec4 u_viewportRect;\nuniform mat4 u_texMatrix[8];\n";
    if (Blends(key)) {
        s += "uniform mat4 u_blendWorldView[" + Str(BlendArraySize(key)) + "];\n";
        if (key.normal)
            s += "uniform mat3 u_blendNormal[" + Str(BlendArraySize(key)) + "];\n";
    }
    // The generated coordinates below read `eyePosition` and `eyeNormal`, which are declared only
    // in this case. A key with `texCoordGen` 1 to 4 therefore has to set `needsEyeSpace` or
    // `lighting`.
    const bool eyeSpace = key.lighting || key.needsEyeSpace;
    if (key.lighting) {
        s += "uniform vec4 u_matDiffuse;\nuniform vec4 u_matAmbient;\nuniform vec4 u_matSpecular;\n"
             "uniform vec4 u_matEmissive;\nuniform float u_matPower;\nuniform vec4 u_globalAmbient;\n"
             "uniform vec4 u_lightDiffuse[8];\nuniform vec4 u_lightSpecular[8];\nuniform vec4 u_lightAmbient[8];\n"
             "uniform vec3 u_lightPosition[8];\nuniform vec3 u_lightDirection[8];\n"
             "uniform vec4 u_lightAttenuation[8];\nuniform vec3 u_lightSpot[8];\n";
    }
    s += "out vec4 v_diffuse;\nout vec4 v_specular;\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st)
        if (key.stages[st].texCoordOut)
            s += "out vec4 v_tc" + Str(st) + ";\n";

    s += "void main() {\n";
    // A screen-space position must not keep its fourth component as w, since that holds a
    // reciprocal; positions with fewer than four components get 1.
    s += key.positionComponents == 4 && !key.positionT ? "  vec4 position = a_position;\n"
                                                       : "  vec4 position = vec4(a_position.xyz, 1.0);\n";
    // With a viewport at 0 and 640 wide, x = 320 gives 320 / 640 * 2 - 1 = 0, and y = 0 gives 1,
    // the top edge. Everything is multiplied by w because GL divides by it again: the point stays
    // where it was, while the outputs are interpolated with perspective.
    if (key.positionT) {
        // Screen-space vertices: x, y in pixels of the render target, z in
        // 0..1, w holding 1/w.
        s += "  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n"
             "  vec2 ndc = vec2((a_position.x - u_viewportRect.x) / u_viewportRect.z * 2.0 - 1.0,\n"
             "                  1.0 - (a_position.y - u_viewportRect.y) / u_viewportRect.w * 2.0);\n"
             "  gl_Position = vec4(ndc.x * w, ndc.y * u_flipY * w, (2.0 * a_position.z - 1.0) * w, w);\n";
        if (eyeSpace)
            s += "  vec4 eye = position;\n";
    } else {
        s += TransformPosition(key, eyeSpace);
        // Direct3D keeps visible depth in 0..w and GL in -w..w, hence 2z - w: with w = 2, a z of 0
        // becomes -2 and a z of 2 stays 2. The flip is a uniform rather than part of the key, so a
        // target of the other orientation needs no second program.
        s += "  gl_Position = vec4(clip.x, clip.y * u_flipY, 2.0 * clip.z - clip.w, clip.w);\n";
    }
    if (eyeSpace) {
        s += "  vec3 eyePosition = eye.xyz;\n";
        // A zero normal makes nDotL 0 for each light, which leaves only the ambient and emissive
        // parts. `blendedNormal` exists only if TransformPosition ran its blending path, so
        // screen-space vertices go through `u_normalMatrix`.
        if (!key.normal)
            s += "  vec3 eyeNormal = vec3(0.0);\n";
        else if (Blends(key) && !key.positionT)
            s += "  vec3 eyeNormal = blendedNormal;\n";
        else
            s += "  vec3 eyeNormal = u_normalMatrix * a_normal;\n";
        // The test spares a zero normal, which normalize could not handle.
        if (key.normalize)
            s += "  if (dot(eyeNormal, eyeNormal) > 0.0) eyeNormal = normalize(eyeNormal);\n";
    }
    const std::string vertexColor0 = key.color0 ? "a_color0" : "vec4(1.0)";
    const std::string vertexColor1 = key.color1 ? "a_color1" : "vec4(0.0)";
    // A missing diffuse colour counts as white and a missing specular one as black, the values
    // that change nothing when multiplied or added later.
    if (!key.lighting)
        s += "  v_diffuse = " + vertexColor0 + ";\n  v_specular = " + vertexColor1 + ";\n";
    else
        s += Lighting(key);

    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        if (!k.texCoordOut)
            continue;
        const std::string out = "v_tc" + Str(st);
        std::string input;
        // The eye looks along +z; far away it lies towards -z.
        const std::string incident =
            key.localViewer ? "(length(eyePosition) > 0.0 ? normalize(eyePosition) : vec3(0.0, 0.0, 1.0))"
                            : "vec3(0.0, 0.0, 1.0)";
        switch (k.texCoordGen) {
        case 1:
            input = "vec4(eyeNormal, 1.0)";
            break;
        case 2:
            input = "vec4(eyePosition, 1.0)";
            break;
        case 3:
            input = "vec4(reflect(" + incident + ", eyeNormal), 1.0)";
            break;
        case 4:
            // A reflection of (1, 0, 0) gives m = 2 * sqrt(2), about 2.83, and an x of about 0.85.
            // A reflection straight along +z gives m = 0, so the text falls back to the centre,
            // 0.5. The stage number in the names lets several stages declare theirs in the same
            // main.
            s += "  vec3 r" + Str(st) + " = reflect(" + incident + ", eyeNormal);\n"
                 "  float m" + Str(st) + " = 2.0 * sqrt(r" + Str(st) + ".x * r" + Str(st) + ".x + r" + Str(st) +
                 ".y * r" + Str(st) + ".y + (r" + Str(st) + ".z - 1.0) * (r" + Str(st) + ".z - 1.0));\n";
            input = "vec4(m" + Str(st) + " > 0.0 ? r" + Str(st) + ".xy / m" + Str(st) +
                    " + 0.5 : vec2(0.5), 0.0, 1.0)";
            break;
        default:
            // Before the texture transform the first missing component is
            // 1, so the translation of two-component coordinates comes from
            // the matrix's third row and that of three-component ones from
            // the fourth; untransformed coordinates end in 1.
            input = WidenedTexCoord(k.texCoordSet, k.texCoordInput, k.transformCount ? k.texCoordInput : 3);
            break;
        }
        // The fragment shader samples with x and y, so after a transform to one component the
        // others are reset rather than left with what the matrix put there.
        if (k.transformCount) {
            s += "  " + out + " = u_texMatrix[" + Str(st) + "] * " + input + ";\n";
            if (k.transformCount == 1)
                s += "  " + out + " = vec4(" + out + ".x, 0.0, 0.0, 1.0);\n";
        } else {
            s += "  " + out + " = " + input + ";\n";
        }
    }
    s += "}\n";
    return s;
}

// Gives a vec4 expression, wrapped where needed so that Operation can append `.rgb` or `.a` to it
// directly. A texture argument with both modifiers becomes `(1.0 - vec4(tex.a))`. An unlisted
// source reads as `current`.
std::string Argument(std::uint8_t arg, std::uint32_t stage)
{
    std::string v;
    switch (arg & TextureArg::SelectMask) {
    case TextureArg::Diffuse:
        v = "diffuse";
        break;
    case TextureArg::Current:
        v = "current";
        break;
    case TextureArg::Texture:
        v = "tex";
        break;
    case TextureArg::TFactor:
        v = "u_tfactor";
        break;
    case TextureArg::Specular:
        v = "specular";
        break;
    case TextureArg::Temp:
        v = "temp";
        break;
    case TextureArg::Constant:
        v = "u_stageConstant[" + Str(stage) + "]";
        break;
    default:
        v = "current";
        break;
    }
    // Replicating the alpha and taking the complement commute.
    if (arg & TextureArg::AlphaReplicate)
        v = "vec4(" + v + ".a)";
    if (arg & TextureArg::Complement)
        v = "(1.0 - " + v + ")";
    return v;
}

// The operation on one channel group: `sw` is ".rgb" or ".a". The colour-only
// operations (modulate-add of alpha and colour) pass argument 1 on in alpha.
std::string Operation(TextureOp op, const std::string& a1, const std::string& a2, const std::string& a0,
                      std::string_view sw)
{
    // The operations return bare expressions whose values may leave 0..1. The caller uses each as
    // a whole initializer and clamps afterwards, so anything that embeds one in a larger
    // expression has to add parentheses.
    const std::string s1 = a1 + std::string(sw), s2 = a2 + std::string(sw), s0 = a0 + std::string(sw);
    auto blend = [&](const std::string& alpha) { return s1 + " * " + alpha + " + " + s2 + " * (1.0 - " + alpha + ")"; };
    switch (op) {
    case TextureOp::SelectArg1:
        return s1;
    case TextureOp::SelectArg2:
        return s2;
    case TextureOp::Modulate:
        return s1 + " * " + s2;
    case TextureOp::Modulate2x:
        return s1 + " * " + s2 + " * 2.0";
    case TextureOp::Modulate4x:
        return s1 + " * " + s2 + " * 4.0";
    case TextureOp::Add:
        return s1 + " + " + s2;
    // Here 0.5 stands for zero: 0.7 and 0.4 give 0.6.
    case TextureOp::AddSigned:
        return s1 + " + " + s2 + " - 0.5";
    case TextureOp::AddSigned2x:
        return "(" + s1 + " + " + s2 + " - 0.5) * 2.0";
    case TextureOp::Subtract:
        return s1 + " - " + s2;
    // The sum less the product: 0.5 and 0.5 give 0.75, and inputs within 0..1 cannot pass 1.
    case TextureOp::AddSmooth:
        return s1 + " + " + s2 + " * (1.0 - " + s1 + ")";
    case TextureOp::BlendDiffuseAlpha:
        return blend("diffuse.a");
    case TextureOp::BlendTextureAlpha:
        return blend("tex.a");
    case TextureOp::BlendFactorAlpha:
        return blend("u_tfactor.a");
    case TextureOp::BlendCurrentAlpha:
        return blend("current.a");
    // Argument 1 counts as already multiplied by the texture's alpha, so only argument 2 is
    // scaled.
    case TextureOp::BlendTextureAlphaPM:
        return s1 + " + " + s2 + " * (1.0 - tex.a)";
    case TextureOp::PreModulate:
        // Argument 1 modulated by the next stage's texture.
        return s1 + " * nextTex" + std::string(sw);
    case TextureOp::ModulateAlphaAddColor:
        return sw == ".a" ? s1 : s1 + " + " + a1 + ".a * " + s2;
    case TextureOp::ModulateColorAddAlpha:
        return sw == ".a" ? s1 : s1 + " * " + s2 + " + " + a1 + ".a";
    case TextureOp::ModulateInvAlphaAddColor:
        return sw == ".a" ? s1 : "(1.0 - " + a1 + ".a) * " + s2 + " + " + s1;
    case TextureOp::ModulateInvColorAddAlpha:
        return sw == ".a" ? s1 : "(1.0 - " + s1 + ") * " + s2 + " + " + a1 + ".a";
    // A bump stage adds no colour of its own. Its texel moves the next stage's coordinate, and
    // `current` passes through unchanged.
    case TextureOp::BumpEnvMap:
    case TextureOp::BumpEnvMapLuminance:
        return "current" + std::string(sw);
    // Subtracting 0.5 and doubling maps each channel from 0..1 to -1..1; the two doublings make
    // the factor 4. Two inputs of (0.5, 0.5, 1.0) give 4 * 0.25 = 1.
    case TextureOp::DotProduct3: {
        const std::string dot = "4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5)";
        return sw == ".a" ? dot : "vec3(" + dot + ")";
    }
    case TextureOp::MultiplyAdd:
        return s1 + " + " + s2 + " * " + s0;
    case TextureOp::Lerp:
        return s0 + " * " + s1 + " + (1.0 - " + s0 + ") * " + s2;
    default:
        return s1;
    }
}

const char* CompareExpression(Cmp func)
{
    // The expressions use `alpha` and `ref`, which AlphaTest declares just before them, so the
    // names have to stay in step.
    switch (func) {
    case Cmp::Never:
        return "false";
    case Cmp::Less:
        return "alpha < ref";
    case Cmp::Equal:
        return "alpha == ref";
    case Cmp::LessEqual:
        return "alpha <= ref";
    case Cmp::Greater:
        return "alpha > ref";
    case Cmp::NotEqual:
        return "alpha != ref";
    case Cmp::GreaterEqual:
        return "alpha >= ref";
    default:
        return "true";
    }
}

std::string AlphaTest(const FfProgramKey& key)
{
    const auto func = static_cast<Cmp>(key.alphaFunc);
    // A test that passes everything emits no discard at all. Otherwise an alpha of 0.5 becomes
    // floor(127.5 + 0.5) = 128, so `u_alphaRef` has to be uploaded on a scale of 0 to 255.
    if (func == Cmp::Always)
        return {};
    // Compared as 8-bit values, as the reference is one.
    return std::string("  int alpha = int(floor(current.a * 255.0 + 0.5));\n  int ref = int(u_alphaRef);\n") +
           "  if (!(" + CompareExpression(func) + ")) discard;\n";
}

// The stage's texture coordinate, divided when projected, moved by the bump
// offsets of the stage before when that one maps bumps.
std::string StageCoordinate(const FfProgramKey& key, std::uint32_t st)
{
    const FfStageKey& k = key.stages[st];
    const std::string tc = "v_tc" + Str(st);
    std::string coord = tc + ".xy";
    // The divisor is the last component the transform produced: with a count of 3, (4, 2, 2)
    // becomes (2, 1). Counts other than 2 and 3 divide by w.
    if (k.projected) {
        const char* divisor = k.transformCount == 2 ? ".y" : k.transformCount == 3 ? ".z" : ".w";
        coord = "(" + tc + ".xy / " + tc + divisor + ")";
    }
    // The offset is added after the division, so projection does not scale it. Only the stage
    // directly before matters, and stage 0 has none.
    if (st > 0) {
        const auto previous = static_cast<TextureOp>(key.stages[st - 1].colorOp);
        if (previous == TextureOp::BumpEnvMap || previous == TextureOp::BumpEnvMapLuminance)
            coord = "(" + coord + " + bumpOffset)";
    }
    return coord;
}

std::string CombinerFragmentShader(const FfProgramKey& key)
{
    std::string s = "#version 330 core\n";
    s += "in vec4 v_diffuse;\nin vec4 v_specular;\n";
    // A sampled stage must also have `texCoordOut` set: GL refuses to link a fragment shader that
    // reads an input the vertex shader does not write.
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st)
        if (key.stages[st].sampled)
            s += "in vec4 v_tc" + Str(st) + ";\nuniform sampler2D u_sampler" + Str(st) + ";\n";
    s += "uniform vec4 u_tfactor;\nuniform vec4 u_stageConstant[8];\nuniform float u_alphaRef;\n"
         "uniform vec4 u_bumpEnv[8];\nuniform vec2 u_bumpLuminance[8];\n"
         "out vec4 o_color;\n";
    // These variables carry results from stage to stage, so they are declared outside the stages'
    // braces. With no stage active, `current` is still the diffuse colour and becomes the output.
    s += "void main() {\n"
         "  vec4 diffuse = v_diffuse;\n  vec4 specular = v_specular;\n"
         "  vec4 current = diffuse;\n  vec4 temp = vec4(0.0);\n  vec4 tex = vec4(1.0);\n"
         "  vec4 nextTex = vec4(1.0);\n  vec2 bumpOffset = vec2(0.0);\n  float bumpLuminance = 1.0;\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        // The first colour operation of 0 ends the chain, even if later stages are filled in.
        if (k.colorOp == 0)
            break;
        const auto colorOp = static_cast<TextureOp>(k.colorOp);
        const auto alphaOp = static_cast<TextureOp>(k.alphaOp);
        s += "  // stage " + Str(st) + "\n";
        // A stage without a texture sees opaque white, which is neutral in a product, instead of
        // the texel an earlier stage left in `tex`.
        if (k.sampled) {
            s += "  tex = texture(u_sampler" + Str(st) + ", " + StageCoordinate(key, st) + ");\n";
            if (st > 0 && key.stages[st - 1].colorOp == Value(TextureOp::BumpEnvMapLuminance))
                s += "  tex.rgb *= bumpLuminance;\n";
        } else {
            s += "  tex = vec4(1.0);\n";
        }
        const bool premodulates = colorOp == TextureOp::PreModulate || alphaOp == TextureOp::PreModulate;
        if (premodulates) {
            // The next stage's texture is fetched ahead of its turn, at that stage's own
            // coordinate. The last stage has no successor and multiplies by white.
            const bool nextSampled = st + 1 < kMaxTextureStages && key.stages[st + 1].sampled;
            s += nextSampled ? "  nextTex = texture(u_sampler" + Str(st + 1) + ", " + StageCoordinate(key, st + 1) + ");\n"
                             : std::string("  nextTex = vec4(1.0);\n");
        }
        // `u_bumpEnv` holds M00, M01, M10 and M11 in x, y, z and w. With x = 0.5 and the rest 0, a
        // tex.r of 0.2 moves u by 0.1. The text of the following stage reads both values set here.
        if (colorOp == TextureOp::BumpEnvMap || colorOp == TextureOp::BumpEnvMapLuminance) {
            // u' = u + M00 du + M10 dv, v' = v + M01 du + M11 dv.
            s += "  bumpOffset = vec2(u_bumpEnv[" + Str(st) + "].x * tex.r + u_bumpEnv[" + Str(st) +
                 "].z * tex.g, u_bumpEnv[" + Str(st) + "].y * tex.r + u_bumpEnv[" + Str(st) + "].w * tex.g);\n";
            if (colorOp == TextureOp::BumpEnvMapLuminance)
                s += "  bumpLuminance = clamp(tex.b * u_bumpLuminance[" + Str(st) + "].x + u_bumpLuminance[" + Str(st) +
                     "].y, 0.0, 1.0);\n";
        }
        const std::string c1 = Argument(k.colorArgs[0], st), c2 = Argument(k.colorArgs[1], st),
                          c0 = Argument(k.colorArgs[2], st);
        const std::string a1 = Argument(k.alphaArgs[0], st), a2 = Argument(k.alphaArgs[1], st),
                          a0 = Argument(k.alphaArgs[2], st);
        // Colour and alpha are both worked out before either is stored, so the alpha operation
        // still sees the `current` that entered the stage. The braces let each stage declare `rgb`
        // and `a` anew.
        s += "  {\n    vec3 rgb = " + Operation(colorOp, c1, c2, c0, ".rgb") + ";\n";
        // The dot product fills the alpha too, whatever the alpha operation.
        s += "    float a = " +
             (colorOp == TextureOp::DotProduct3 ? Operation(colorOp, c1, c2, c0, ".a")
                                                : Operation(alphaOp, a1, a2, a0, ".a")) +
             ";\n";
        // Clamping at each stage keeps an overflow from reaching the next: 0.7 + 0.6 goes on as
        // 1.0. A result sent to `temp` leaves `current` as it was for the stages that follow.
        s += std::string("    ") + (k.resultToTemp ? "temp" : "current") + " = clamp(vec4(rgb, a), 0.0, 1.0);\n  }\n";
    }
    // Added once, after the last stage, and to the colour alone, so the alpha test below is not
    // affected by it.
    if (key.specularAdd)
        s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    s += AlphaTest(key);
    s += "  o_color = current;\n}\n";
    return s;
}

// The part of the fragment shader around a pixel shader: the projected
// coordinates its texture loads ask for, and the alpha test of its result.
std::string PixelShaderMain(const FfProgramKey& key)
{
    std::string s = "#version 330 core\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st)
        if (key.stages[st].texCoordOut)
            s += "in vec4 v_tc" + Str(st) + ";\n";
    // `vt_pixel_shader` is only declared here. Its body is in the object that FfProgram attaches
    // before linking, and without that object the link fails.
    s += "uniform float u_alphaRef;\nout vec4 o_color;\nvec4 vt_pixel_shader();\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        if (!k.texCoordOut)
            continue;
        const std::string tc = "v_tc" + Str(st);
        std::string body = tc;
        // Unlike StageCoordinate this keeps z, for loads that need three components: with a count
        // of 3, (4, 2, 2) becomes (2, 1, 1, 1).
        if (k.projected) {
            const char* divisor = k.transformCount == 2 ? ".y" : k.transformCount == 3 ? ".z" : ".w";
            body = "vec4(" + tc + ".xyz / " + tc + divisor + ", 1.0)";
        }
        // A function is made only for stages with `texCoordOut`, so a pixel shader that calls the
        // one of another stage will not link.
        s += "vec4 vt_projected_tc" + Str(st) + "() { return " + body + "; }\n";
    }
    // The clamp comes before the alpha test, so the test sees a value within 0..1, as it does
    // after the texture stages.
    s += "void main() {\n  vec4 current = clamp(vt_pixel_shader(), 0.0, 1.0);\n";
    s += AlphaTest(key);
    s += "  o_color = current;\n}\n";
    return s;
}

}  // namespace

FfShaderSource GenerateFfProgram(const FfProgramKey& key)
{
    // A nonzero shader serial replaces the texture stages; the vertex text is built the same way
    // in both cases.
    return {VertexShader(key), key.pixelShader ? PixelShaderMain(key) : CombinerFragmentShader(key)};
}

}  // namespace vt::gfx
