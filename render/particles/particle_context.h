#pragma once
// TVParticleContext: what every particle system of one device shares. It
// holds the family's globals: the system being built (while a system is
// loaded, cloned or initialised its components find and create their streams
// through it; the scope that sets it clears it on every way out, a failed
// load included), the display toggles, the clock whose frame delta moves the
// particles, and the generator the emitter shapes and modifiers draw from.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>

#include "render/frame/drawable.h"


namespace vt {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class TVClock;
class TVParticleSystem;
class TVRenderStateCache;
class TVTransformState;

// A draw uniform in [0, 1), from the program's generator.
using TVUniformDraw = std::function<double()>;

struct TVParticleDeps {
    TVDrawableDeps host;
    TVEventRegistry* events = nullptr;
    const TVClock* clock = nullptr;
    // The quads of kind 1 are drawn with these; null device: nothing is drawn.
    gfx::Device* device = nullptr;
    TVRenderStateCache* cache = nullptr;
    TVTransformState* transforms = nullptr;
    // The configuration's "Particles" and "Meshes" toggles; empty: on.
    std::function<bool()> particlesShown;
    std::function<bool()> meshesShown;
    // Empty: a sequence of the context's own.
    TVUniformDraw uniform;
    // Called when the quads have set stage and blend states behind the
    // materials' backs.
    std::function<void()> statesReplaced;
};

class TVParticleContext {
public:
    explicit TVParticleContext(TVParticleDeps deps);
    ~TVParticleContext();
    TVParticleContext(const TVParticleContext&) = delete;
    TVParticleContext& operator=(const TVParticleContext&) = delete;

    const TVParticleDeps& Deps() const { return m_deps; }
    TVEventRegistry& Events() const { return *m_deps.events; }
    // The clock's step, 0 without a clock.
    float FrameDelta() const;
    bool ParticlesShown() const { return !m_deps.particlesShown || m_deps.particlesShown(); }
    bool MeshesShown() const { return !m_deps.meshesShown || m_deps.meshesShown(); }
    double NextUniform();
    void SetUniform(TVUniformDraw uniform) { m_deps.uniform = std::move(uniform); }

    // The system being built; null outside a load, clone or initialisation.
    TVParticleSystem* Building() const { return m_building; }

    class BuildingScope {
    public:
        BuildingScope(TVParticleContext& context, TVParticleSystem& system);
        ~BuildingScope();
        BuildingScope(const BuildingScope&) = delete;
        BuildingScope& operator=(const BuildingScope&) = delete;

    private:
        TVParticleContext& m_context;
        TVParticleSystem* m_outer;
    };

    // True the first time only: a call that does nothing is logged once.
    bool NoteEmitDirectionCalled() { return !std::exchange(m_emitDirectionNoted, true); }

    // The vertex layout of the tiling renderer's quads, made on first use.
    gfx::VertexDeclaration* QuadDeclaration();

private:
    TVParticleDeps m_deps;
    TVParticleSystem* m_building = nullptr;
    std::minstd_rand m_ownSequence{1};
    std::unique_ptr<gfx::VertexDeclaration> m_quadDeclaration;
    bool m_emitDirectionNoted = false;
};

}  // namespace vt
