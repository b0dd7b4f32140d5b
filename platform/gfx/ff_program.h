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

namespace vt::gfx {

enum class UniformGroup : std::uint8_t {
    Transforms,       // u_wvp, u_worldView, u_normalMatrix
    TextureMatrices,  // u_texMatrix
    Target,           // u_flipY, u_viewportRect
    TextureFactor,    // u_tfactor
    StageConstants,   // u_stageConstant
    AlphaRef,         // u_alphaRef
    Material,         // u_mat*, u_globalAmbient
    Lights,           // u_light*
    Count,
};
inline constexpr std::size_t kUniformGroupCount = static_cast<std::size_t>(UniformGroup::Count);

struct FfUniformLocations {
    std::int32_t wvp = -1, worldView = -1, normalMatrix = -1;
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
    // Compiles and links; a failure is a fault of the generator: the log is
    // kept in `error` and the program name is 0.
    explicit FfProgram(const FfProgramKey& key);
    ~FfProgram();
    FfProgram(const FfProgram&) = delete;
    FfProgram& operator=(const FfProgram&) = delete;

    std::uint32_t GlName() const { return m_program; }
    const FfUniformLocations& Locations() const { return m_locations; }
    const std::string& Error() const { return m_error; }

    // Serial of the values of a group last uploaded; 0 = never.
    std::uint64_t& Uploaded(UniformGroup group) { return m_uploaded[static_cast<std::size_t>(group)]; }

private:
    std::uint32_t m_program = 0;
    FfUniformLocations m_locations;
    std::array<std::uint64_t, kUniformGroupCount> m_uploaded{};
    std::string m_error;
};

class FfProgramCache {
public:
    // The program of the key, made on first use.
    FfProgram& Get(const FfProgramKey& key);
    std::size_t Size() const { return m_programs.size(); }
    void Clear() { m_programs.clear(); }

private:
    std::unordered_map<FfProgramKey, std::unique_ptr<FfProgram>, FfProgramKeyHash> m_programs;
};

}  // namespace vt::gfx
