#pragma once
// "w3_lightning": lightning over the Vizev. After a random pause one of its
// lightnings flashes: its ripple geometry (the geometry its "airipple"
// ripples) shows and its textures scroll, and while the animation texture
// scrolls once through, one lightset's brightness follows the top row of
// that texture, read at the scroll's progress. Then all is undone and the
// next pause drawn. Nothing is hooked before the first pause is scheduled,
// and the per-frame step only while a flash runs.
//
// The lines may name lightsets, stages and behaviours that are not there: a
// lightning flashes without what it lacks (logged), one without an animation
// stage ends at its first frame, and without any lightning nothing is
// scheduled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class TVInternalEffect;
class TVLightset;
class TVNodeDrawable;
struct TVTextureInfo;

class w3_lightning final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_lightning";

    explicit w3_lightning(const TVBehaviourContext& context);
    ~w3_lightning() override;

    void BindMembers() override;
    void Tick() override;

    // How far the scroll has run through the texture: the u of (0, 1, 0)
    // under the stage's texture transform, 0 below 0 and when not a number.
    static float Progress(const Matrix& transform);
    // The brightness the row gives at progress q: the first byte of pixel
    // round(width q), held within the row, over 255; none for a row without
    // pixels.
    static std::optional<float> Brightness(const TVTextureInfo& row, float q);
    // The pause before a flash for a draw r in [0, 1): r (max - min) + min
    // seconds; below 0 or not a number, 0.
    static double Pause(float intervalMin, float intervalMax, double r);

    std::size_t LightningCount() const { return m_lightnings.size(); }
    // The lightning flashing now; none between flashes.
    std::optional<std::size_t> Flashing() const { return m_current; }

private:
    struct ScrollElement {
        std::string shaderName;
        std::int32_t stage = 0;
        float speedU = 0;
        float speedV = 0;
    };
    struct Lightning {
        std::int32_t lightSetIndex = 0;
        std::unique_ptr<TVBaseRef> ripple;
        std::string animationShaderName;
        std::int32_t animationStage = 0;
        std::vector<ScrollElement> scrolls;
    };

    void BindLightning(std::size_t k);
    void ScheduleFlash();
    void StartFlash();
    void EndFlash();
    // What a lightning works on, looked up each time (objects of the node
    // may die between flashes), without a word: StartFlash warns.
    TVNodeDrawable* GeometryOf(const Lightning& lightning) const;
    // The material of the geometry's effect of that name when the stage is
    // one of its stages (a material of no stage count has the device's
    // four); null otherwise.
    static TVInternalEffect* StageMaterial(const TVNodeDrawable* geometry, std::string_view shader,
                                           std::int32_t stage);
    TVLightset* LightsetOf(const Lightning& lightning) const;
    static void SetBrightness(TVLightset* lightset, float brightness);

    RefList m_lightSets;
    std::vector<Lightning> m_lightnings;
    float m_intervalMin = 0;
    float m_intervalMax = 0;
    std::optional<std::size_t> m_current;
};

}  // namespace vt
