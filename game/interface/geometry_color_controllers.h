#pragma once
// Serves "aigeometrycolorcontroller" and its three variants
// ("aigeometrycolorcontrollermodulatevertexalpha",
// "aigeometrycolorcontrollervertexalpha", "aigeometrycolorcontrollerpssprite"):
// interpolator objects drive the alpha, diffuse colour and emitted colour of
// one geometry. Each of the three lists holds states, one interpolator each;
// activation plays state 0 of every list that has one, and from then on the
// colour follows the interpolators until the controller dies. The variants
// only route the alpha elsewhere: the geometry's blend alpha, its vertex
// diffuse alpha, or the opacity of a tiling particle renderer's sprites (which
// take no colour: that variant's diffuse and emitted states change nothing).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "render/frame/drawable.h"

namespace vt {

struct TVBehaviourContext;
class TVParticleRendererRef;

inline constexpr std::string_view kGeometryColorControllerKey = "aigeometrycolorcontroller";
inline constexpr std::string_view kGeometryColorControllerModulateVertexAlphaKey =
    "aigeometrycolorcontrollermodulatevertexalpha";
inline constexpr std::string_view kGeometryColorControllerVertexAlphaKey = "aigeometrycolorcontrollervertexalpha";
inline constexpr std::string_view kGeometryColorControllerPsSpriteKey = "aigeometrycolorcontrollerpssprite";

class aigeometrycolorcontroller : public TVAIObject {
public:
    explicit aigeometrycolorcontroller(const TVBehaviourContext& context);
    ~aigeometrycolorcontroller() override;

    void BindReferences() override;
    // With a geometry: state 0 of each list that has states.
    void Activate() override;

    // The interpolators' value handlers.
    virtual void OnAlphaValue(TVInterpolatorValueKind kind, const void* value);
    virtual void OnDiffuseValue(TVInterpolatorValueKind kind, const void* value);
    virtual void OnEmittedValue(TVInterpolatorValueKind kind, const void* value);

    // The state each list plays; -1 before activation.
    std::int32_t AlphaState() const { return m_alpha.index; }
    std::int32_t DiffuseState() const { return m_diffuse.index; }
    std::int32_t EmittedState() const { return m_emitted.index; }

protected:
    // Binds "m_geometry".
    virtual void BindGeometry();
    // Each list's next state plays (with `reset`, state 0).
    void StartStates(bool reset);
    TVDrawable* Geometry();

private:
    struct StateList {
        std::vector<std::unique_ptr<TVInterpolatorRef>> states;
        std::int32_t index = -1;
    };
    void BindList(StateList& list, std::string_view countMember, std::string_view stateMember);
    template <auto Handler>
    void StartList(StateList& list, bool reset);

    std::unique_ptr<TVDrawableRef> m_geometry;
    StateList m_alpha;
    StateList m_diffuse;
    StateList m_emitted;
};

// The alpha goes to the geometry's blend alpha.
class aigeometrycolorcontrollermodulatevertexalpha final : public aigeometrycolorcontroller {
public:
    using aigeometrycolorcontroller::aigeometrycolorcontroller;
    void OnAlphaValue(TVInterpolatorValueKind kind, const void* value) override;
};

// The alpha goes to the geometry's vertex diffuse alpha.
class aigeometrycolorcontrollervertexalpha final : public aigeometrycolorcontroller {
public:
    using aigeometrycolorcontroller::aigeometrycolorcontroller;
    void OnAlphaValue(TVInterpolatorValueKind kind, const void* value) override;
};

// "m_geometry" names a tiling particle renderer; the alpha is its sprites'
// opacity.
class aigeometrycolorcontrollerpssprite final : public aigeometrycolorcontroller {
public:
    explicit aigeometrycolorcontrollerpssprite(const TVBehaviourContext& context);
    ~aigeometrycolorcontrollerpssprite() override;

    void Activate() override;
    void OnAlphaValue(TVInterpolatorValueKind kind, const void* value) override;
    void OnDiffuseValue(TVInterpolatorValueKind kind, const void* value) override;
    void OnEmittedValue(TVInterpolatorValueKind kind, const void* value) override;

protected:
    void BindGeometry() override;

private:
    std::unique_ptr<TVParticleRendererRef> m_renderer;
};

}  // namespace vt
