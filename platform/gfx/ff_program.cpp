/*
 * Builds GL programs from generated shader text and keeps them by key. FfProgramCache::Get looks a
 * key up and, on a miss, constructs an FfProgram, which compiles both shaders, links them, records
 * the uniform locations and assigns the texture units. The constructor needs a current GL context
 * and changes the bound program when it succeeds.
 */
#include "platform/gfx/ff_program.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "platform/gfx/ff_program_generator.h"

namespace vt::gfx {

namespace {

// Returns the shader name even when compilation fails. The failure shows as text added to `error`,
// which the constructor tests after linking, so both shaders' logs end up in one message.
GLuint Compile(GLenum stage, const std::string& source, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error += log + "\n" + source;
    }
    return shader;
}

}  // namespace

FfProgram::FfProgram(const FfProgramKey& key, const PixelShader* pixelShader) : m_key(key)
{
    const FfShaderSource source = GenerateFfProgram(key);
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, m_error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, m_error);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The key can name a shader whose object is absent. The message set here makes the program
    // fail below, whatever the link says.
    const bool shaderMissing = key.pixelShader && (!pixelShader || !pixelShader->GlShader());
    if (shaderMissing)
        m_error += "the pixel shader has no compiled object\n";
    else if (key.pixelShader)
        glAttachShader(program, pixelShader->GlShader());
    glLinkProgram(program);
    // The pixel shader's object belongs to PixelShader and may serve other programs; detaching
    // keeps this program from holding on to it.
    if (key.pixelShader && !shaderMissing)
        glDetachShader(program, pixelShader->GlShader());
    // Attached shaders are only marked here and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok || !m_error.empty()) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        m_error += log;
        glDeleteProgram(program);
        std::fprintf(stderr, "vt::gfx: a generated fixed-function program failed:\n%s\n", m_error.c_str());
        // Leaves the program name at 0 and the locations at -1.
        return;
    }
    m_program = program;
    // GL answers -1 for a uniform the shader lacks or does not use, and ignores uploads to that
    // location.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    FfUniformLocations& l = m_locations;
    l.wvp = at("u_wvp");
    l.worldView = at("u_worldView");
    l.normalMatrix = at("u_normalMatrix");
    l.projection = at("u_projection");
    l.blendWorldView = at("u_blendWorldView");
    l.blendNormal = at("u_blendNormal");
    // Has to match the array size the generator declares: 3 blended matrices give 3, but indexed
    // blending gives the whole palette.
    l.blendCount = key.blendMatrices == 0 ? 0 : key.blendIndexed ? kMaxWorldMatrices : key.blendMatrices;
    l.bumpEnv = at("u_bumpEnv");
    l.bumpLuminance = at("u_bumpLuminance");
    l.psConst = at("u_psConst");
    l.flipY = at("u_flipY");
    l.viewportRect = at("u_viewportRect");
    l.texMatrix = at("u_texMatrix");
    l.tfactor = at("u_tfactor");
    l.stageConstant = at("u_stageConstant");
    l.alphaRef = at("u_alphaRef");
    l.matDiffuse = at("u_matDiffuse");
    l.matAmbient = at("u_matAmbient");
    l.matSpecular = at("u_matSpecular");
    l.matEmissive = at("u_matEmissive");
    l.matPower = at("u_matPower");
    l.globalAmbient = at("u_globalAmbient");
    l.lightDiffuse = at("u_lightDiffuse");
    l.lightSpecular = at("u_lightSpecular");
    l.lightAmbient = at("u_lightAmbient");
    l.lightPosition = at("u_lightPosition");
    l.lightDirection = at("u_lightDirection");
    l.lightAttenuation = at("u_lightAttenuation");
    l.lightSpot = at("u_lightSpot");

    // Samplers are fixed: stage n reads texture unit n. The program stays
    // bound; the device forgets which program its shadow holds.
    glUseProgram(program);
    for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
        const std::string name = "u_sampler" + std::to_string(s);
        const GLint location = at(name.c_str());
        if (location >= 0)
            glUniform1i(location, static_cast<GLint>(s));
    }
}

FfProgram::~FfProgram()
{
    if (m_program)
        glDeleteProgram(m_program);
}

FfProgram& FfProgramCache::Get(const FfProgramKey& key, const PixelShader* pixelShader)
{
    if (m_last && *m_lastKey == key)
        return *m_last;
    auto it = m_programs.find(key);
    if (it == m_programs.end()) {
        // A failed program is stored too, so a bad key is compiled and reported once, not at each
        // draw.
        it = m_programs.emplace(key, std::make_unique<FfProgram>(key, pixelShader)).first;
        ++m_made;
    }
    // Map nodes do not move on a rehash, so this pointer stays good until the entry is erased.
    m_lastKey = &it->first;
    m_last = it->second.get();
    return *m_last;
}

void FfProgramCache::ForgetPixelShader(std::uint32_t serial)
{
    // Serial 0 marks the keys without a pixel shader; going on would erase all of those programs.
    if (serial == 0)
        return;
    std::erase_if(m_programs, [serial](const auto& entry) { return entry.first.pixelShader == serial; });
    // The remembered program may be among those just erased.
    m_last = nullptr;
    m_lastKey = nullptr;
}

}  // namespace vt::gfx
