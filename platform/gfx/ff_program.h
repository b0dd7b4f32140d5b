#pragma once
// Linked fixed-function programs and their cache. Each program remembers,
// per group of uniforms, the serial of the values it last received, so a
// value reaches a program once however often programs are switched.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gfx/ff_program_key.h"
#include "platform/gfx/pixel_shader.h"

namespace vt::gfx {

enum class UniformGroup : std::uint8_t {
    Transforms,       // u_wvp, u_worldView, u_normalMatrix, u_projection
    TextureMatrices,  // u_texMatrix
    Target,           // u_flipY, u_viewportRect
    TextureFactor,    // u_tfactor
    StageConstants,   // u_stageConstant
    AlphaRef,         // u_alphaRef
    Material,         // u_mat*, u_globalAmbient
    Lights,           // u_light*
    BlendMatrices,    // u_blendWorldView, u_blendNormal
    BumpEnv,          // u_bumpEnv, u_bumpLuminance
    PixelConstants,   // u_psConst
    Count,
};
inline constexpr std::size_t kUniformGroupCount = static_cast<std::size_t>(UniformGroup::Count);

struct FfUniformLocations {
    std::int32_t wvp = -1, worldView = -1, normalMatrix = -1, projection = -1;
    std::int32_t blendWorldView = -1, blendNormal = -1;
    std::uint32_t blendCount = 0;  // matrices in the blend arrays
    std::int32_t bumpEnv = -1, bumpLuminance = -1;
    std::int32_t psConst = -1;
    std::int32_t flipY = -1, viewportRect = -1;
    std::int32_t texMatrix = -1;
    std::int32_t tfactor = -1, stageConstant = -1, alphaRef = -1;
    std::int32_t matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
    std::int32_t globalAmbient = -1;
    std::int32_t lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1,
                 lightAttenuation = -1, lightSpot = -1;
};

class FfProgram {
public:
    // Compiles and links, with the pixel shader's compiled object when the
    // key names one; a failure is a fault of the generator (or a shader the
    // device compiled but GL will not link): the log is kept in `Error()`
    // and the program name is 0.
    FfProgram(const FfProgramKey& key, const PixelShader* pixelShader);
    ~FfProgram();
    FfProgram(const FfProgram&) = delete;
    FfProgram& operator=(const FfProgram&) = delete;

    std::uint32_t GlName() const { return m_program; }
    const FfProgramKey& Key() const { return m_key; }
    const FfUniformLocations& Locations() const { return m_locations; }
    const std::string& Error() const { return m_error; }

    // Serial of the values of a group last uploaded; 0 = never.
    std::uint64_t& Uploaded(UniformGroup group) { return m_uploaded[static_cast<std::size_t>(group)]; }

private:
    FfProgramKey m_key;
    std::uint32_t m_program = 0;
    FfUniformLocations m_locations;
    std::array<std::uint64_t, kUniformGroupCount> m_uploaded{};
    std::string m_error;
};

class FfProgramCache {
public:
    // The program of the key, made on first use. `pixelShader` is the shader
    // whose serial the key holds (null when it holds none).
    FfProgram& Get(const FfProgramKey& key, const PixelShader* pixelShader = nullptr);
    bool Contains(const FfProgramKey& key) const { return m_programs.contains(key); }
    std::size_t Size() const { return m_programs.size(); }
    void Clear()
    {
        m_programs.clear();
        m_last = nullptr;
    }
    // Drops the programs linked with a pixel shader that goes.
    void ForgetPixelShader(std::uint32_t serial);
    // Programs made so far: making one leaves it bound in GL.
    std::uint64_t MadeCount() const { return m_made; }

private:
    std::unordered_map<FfProgramKey, std::unique_ptr<FfProgram>, FfProgramKeyHash> m_programs;
    // The last key asked for: a draw whose states changed and changed back
    // finds its program without hashing.
    const FfProgramKey* m_lastKey = nullptr;
    FfProgram* m_last = nullptr;
    std::uint64_t m_made = 0;
};

}  // namespace vt::gfx
