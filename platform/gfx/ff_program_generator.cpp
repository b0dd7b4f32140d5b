#include "platform/gfx/ff_program_generator.h"

#include <string_view>

namespace vt::gfx {

namespace {

std::string Str(std::uint32_t v) { return std::to_string(v); }

// Input padding for the texture transform: the first missing component is 1,
// the others 0, so the translation of two-component coordinates comes from
// the matrix's third row.
std::string PaddedTexCoord(std::uint32_t set, std::uint32_t components)
{
    const std::string a = "a_tex" + Str(set);
    switch (components) {
    case 1:
        return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + a + ".xyz, 1.0)";
    case 4:
        return a;
    default:
        return "vec4(0.0)";
    }
}

std::string VertexShader(const FfProgramKey& key)
{
    std::string s = "#version 330 core\n";
    s += "layout(location = 0) in vec4 a_position;\n";
    if (key.lighting && key.normal)
        s += "layout(location = 3) in vec3 a_normal;\n";
    if (key.color0)
        s += "layout(location = 4) in vec4 a_color0;\n";
    if (key.color1)
        s += "layout(location = 5) in vec4 a_color1;\n";
    unsigned setsDeclared = 0;
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        if (k.sampled && k.texCoordGen == 0 && k.texCoordInput && !(setsDeclared & (1u << k.texCoordSet))) {
            setsDeclared |= 1u << k.texCoordSet;
            s += "layout(location = " + Str(6 + k.texCoordSet) + ") in vec4 a_tex" + Str(k.texCoordSet) + ";\n";
        }
    }
    s += "uniform mat4 u_wvp;\nuniform mat4 u_worldView;\nuniform mat3 u_normalMatrix;\n"
         "uniform float u_flipY;\nuniform vec4 u_viewportRect;\nuniform mat4 u_texMatrix[8];\n";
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
        if (key.stages[st].sampled)
            s += "out vec4 v_tc" + Str(st) + ";\n";

    s += "void main() {\n";
    s += key.positionComponents == 4 && !key.positionT ? "  vec4 position = a_position;\n"
                                                       : "  vec4 position = vec4(a_position.xyz, 1.0);\n";
    if (key.positionT) {
        // Screen-space vertices: x, y in pixels of the render target, z in
        // 0..1, w holding 1/w.
        s += "  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n"
             "  vec2 ndc = vec2((a_position.x - u_viewportRect.x) / u_viewportRect.z * 2.0 - 1.0,\n"
             "                  1.0 - (a_position.y - u_viewportRect.y) / u_viewportRect.w * 2.0);\n"
             "  gl_Position = vec4(ndc.x * w, ndc.y * u_flipY * w, (2.0 * a_position.z - 1.0) * w, w);\n";
    } else {
        s += "  vec4 clip = u_wvp * position;\n"
             "  gl_Position = vec4(clip.x, clip.y * u_flipY, 2.0 * clip.z - clip.w, clip.w);\n";
    }
    if (eyeSpace) {
        s += "  vec3 eyePosition = (u_worldView * position).xyz;\n";
        s += key.lighting && key.normal ? "  vec3 eyeNormal = u_normalMatrix * a_normal;\n"
                                        : "  vec3 eyeNormal = vec3(0.0);\n";
        if (key.normalize)
            s += "  if (dot(eyeNormal, eyeNormal) > 0.0) eyeNormal = normalize(eyeNormal);\n";
    }
    const std::string vertexColor0 = key.color0 ? "a_color0" : "vec4(1.0)";
    const std::string vertexColor1 = key.color1 ? "a_color1" : "vec4(0.0)";
    if (!key.lighting) {
        s += "  v_diffuse = " + vertexColor0 + ";\n  v_specular = " + vertexColor1 + ";\n";
    } else {
        auto source = [&](std::uint8_t src, const char* material) {
            return src == 1 ? std::string("a_color0") : src == 2 ? std::string("a_color1") : std::string(material);
        };
        s += "  vec4 diffuseSource = " + source(key.diffuseSource, "u_matDiffuse") + ";\n";
        s += "  vec4 ambientSource = " + source(key.ambientSource, "u_matAmbient") + ";\n";
        s += "  vec4 specularSource = " + source(key.specularSource, "u_matSpecular") + ";\n";
        s += "  vec4 emissiveSource = " + source(key.emissiveSource, "u_matEmissive") + ";\n";
        s += "  vec3 ambientSum = u_globalAmbient.rgb;\n  vec3 diffuseSum = vec3(0.0);\n"
             "  vec3 specularSum = vec3(0.0);\n";
        s += key.localViewer ? "  vec3 toViewer = normalize(-eyePosition);\n"
                             : "  vec3 toViewer = vec3(0.0, 0.0, 1.0);\n";
        for (std::uint32_t i = 0; i < kMaxLights; ++i) {
            const auto type = static_cast<LightType>(key.lightTypes[i]);
            if (key.lightTypes[i] == 0)
                continue;
            const std::string n = Str(i);
            s += "  {\n";
            if (type == LightType::Directional) {
                s += "    vec3 toLight = -normalize(u_lightDirection[" + n + "]);\n    float attenuation = 1.0;\n";
            } else {
                s += "    vec3 offset = u_lightPosition[" + n + "] - eyePosition;\n"
                     "    float d = length(offset);\n"
                     "    vec3 toLight = d > 0.0 ? offset / d : vec3(0.0);\n"
                     "    vec4 at = u_lightAttenuation[" + n + "];\n"
                     "    float attenuation = d > at.x ? 0.0 : 1.0 / max(at.y + at.z * d + at.w * d * d, 1e-6);\n";
                if (type == LightType::Spot) {
                    s += "    vec3 spot = u_lightSpot[" + n + "];\n"
                         "    float rho = dot(-toLight, normalize(u_lightDirection[" + n + "]));\n"
                         "    float spotFactor = rho > spot.x ? 1.0 : rho <= spot.y ? 0.0 :\n"
                         "        pow(max((rho - spot.y) / max(spot.x - spot.y, 1e-6), 0.0), spot.z);\n"
                         "    attenuation *= spotFactor;\n";
                }
            }
            s += "    float nDotL = max(dot(eyeNormal, toLight), 0.0);\n"
                 "    ambientSum += attenuation * u_lightAmbient[" + n + "].rgb;\n"
                 "    diffuseSum += attenuation * nDotL * u_lightDiffuse[" + n + "].rgb;\n";
            if (key.specularLighting) {
                s += "    if (nDotL > 0.0) {\n"
                     "      vec3 h = normalize(toLight + toViewer);\n"
                     "      specularSum += attenuation * pow(max(dot(eyeNormal, h), 0.0), u_matPower) * u_lightSpecular[" +
                     n + "].rgb;\n    }\n";
            }
            s += "  }\n";
        }
        s += "  v_diffuse = vec4(clamp(emissiveSource.rgb + ambientSource.rgb * ambientSum +\n"
             "                   diffuseSource.rgb * diffuseSum, 0.0, 1.0), diffuseSource.a);\n"
             "  v_specular = vec4(clamp(specularSource.rgb * specularSum, 0.0, 1.0), specularSource.a);\n";
    }
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        if (!k.sampled)
            continue;
        const std::string out = "v_tc" + Str(st);
        std::string input;
        switch (k.texCoordGen) {
        case 1:
            input = "vec4(eyeNormal, 1.0)";
            break;
        case 2:
            input = "vec4(eyePosition, 1.0)";
            break;
        case 3:
            input = "vec4(reflect(normalize(eyePosition), eyeNormal), 1.0)";
            break;
        case 4:
            input = "vec4(eyeNormal.xy * 0.5 + 0.5, 0.0, 1.0)";
            break;
        default:
            input = PaddedTexCoord(k.texCoordSet, k.texCoordInput);
            break;
        }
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
    if (arg & TextureArg::AlphaReplicate)
        v = "vec4(" + v + ".a)";
    if (arg & TextureArg::Complement)
        v = "(1.0 - " + v + ")";
    return v;
}

// The operation on one channel group: `sw` is ".rgb" or ".a".
std::string Operation(TextureOp op, const std::string& a1, const std::string& a2, const std::string& a0,
                      std::string_view sw)
{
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
    case TextureOp::AddSigned:
        return s1 + " + " + s2 + " - 0.5";
    case TextureOp::AddSigned2x:
        return "(" + s1 + " + " + s2 + " - 0.5) * 2.0";
    case TextureOp::Subtract:
        return s1 + " - " + s2;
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
    case TextureOp::BlendTextureAlphaPM:
        return s1 + " + " + s2 + " * (1.0 - tex.a)";
    case TextureOp::ModulateAlphaAddColor:
        return sw == ".a" ? s1 : s1 + " + " + a1 + ".a * " + s2;
    case TextureOp::ModulateColorAddAlpha:
        return sw == ".a" ? s1 : s1 + " * " + s2 + " + " + a1 + ".a";
    case TextureOp::ModulateInvAlphaAddColor:
        return sw == ".a" ? s1 : "(1.0 - " + a1 + ".a) * " + s2 + " + " + s1;
    case TextureOp::ModulateInvColorAddAlpha:
        return sw == ".a" ? s1 : "(1.0 - " + s1 + ") * " + s2 + " + " + a1 + ".a";
    case TextureOp::DotProduct3: {
        const std::string dot = "clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0)";
        return sw == ".a" ? dot : "vec3(" + dot + ")";
    }
    case TextureOp::MultiplyAdd:
        return s0 + " + " + s1 + " * " + s2;
    case TextureOp::Lerp:
        return s0 + " * " + s1 + " + (1.0 - " + s0 + ") * " + s2;
    default:
        // Premodulation and bump mapping come with the full combiner; until
        // then such a stage passes its first argument on.
        return s1;
    }
}

const char* CompareExpression(Cmp func)
{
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

std::string FragmentShader(const FfProgramKey& key)
{
    std::string s = "#version 330 core\n";
    s += "in vec4 v_diffuse;\nin vec4 v_specular;\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st)
        if (key.stages[st].sampled)
            s += "in vec4 v_tc" + Str(st) + ";\nuniform sampler2D u_sampler" + Str(st) + ";\n";
    s += "uniform vec4 u_tfactor;\nuniform vec4 u_stageConstant[8];\nuniform float u_alphaRef;\n"
         "out vec4 o_color;\n";
    s += "void main() {\n"
         "  vec4 diffuse = v_diffuse;\n  vec4 specular = v_specular;\n"
         "  vec4 current = diffuse;\n  vec4 temp = vec4(0.0);\n  vec4 tex = vec4(1.0);\n";
    for (std::uint32_t st = 0; st < kMaxTextureStages; ++st) {
        const FfStageKey& k = key.stages[st];
        if (k.colorOp == 0)
            break;
        s += "  // stage " + Str(st) + "\n";
        if (k.sampled) {
            const std::string tc = "v_tc" + Str(st);
            std::string coord = tc + ".xy";
            if (k.projected) {
                const char* divisor = k.transformCount == 2 ? ".y" : k.transformCount == 3 ? ".z" : ".w";
                coord = "(" + tc + ".xy / " + tc + divisor + ")";
            }
            s += "  tex = texture(u_sampler" + Str(st) + ", " + coord + ");\n";
        }
        const auto colorOp = static_cast<TextureOp>(k.colorOp);
        const auto alphaOp = static_cast<TextureOp>(k.alphaOp);
        const std::string c1 = Argument(k.colorArgs[0], st), c2 = Argument(k.colorArgs[1], st),
                          c0 = Argument(k.colorArgs[2], st);
        const std::string a1 = Argument(k.alphaArgs[0], st), a2 = Argument(k.alphaArgs[1], st),
                          a0 = Argument(k.alphaArgs[2], st);
        s += "  {\n    vec3 rgb = " + Operation(colorOp, c1, c2, c0, ".rgb") + ";\n";
        // The dot product fills the alpha too, whatever the alpha operation.
        s += "    float a = " +
             (colorOp == TextureOp::DotProduct3 ? Operation(colorOp, c1, c2, c0, ".a")
                                                : Operation(alphaOp, a1, a2, a0, ".a")) +
             ";\n";
        s += std::string("    ") + (k.resultToTemp ? "temp" : "current") + " = clamp(vec4(rgb, a), 0.0, 1.0);\n  }\n";
    }
    if (key.specularAdd)
        s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    const auto func = static_cast<Cmp>(key.alphaFunc);
    if (func != Cmp::Always) {
        // Compared as 8-bit values, as the reference is one.
        s += "  int alpha = int(floor(current.a * 255.0 + 0.5));\n  int ref = int(u_alphaRef);\n";
        s += std::string("  if (!(") + CompareExpression(func) + ")) discard;\n";
    }
    s += "  o_color = current;\n}\n";
    return s;
}

}  // namespace

FfShaderSource GenerateFfProgram(const FfProgramKey& key) { return {VertexShader(key), FragmentShader(key)}; }

}  // namespace vt::gfx
