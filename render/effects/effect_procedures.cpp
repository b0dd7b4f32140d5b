/*
 * Builds the table that ties script command names to calls on the screen effects. Each row wraps a
 * small lambda that looks up its effect through the shared TVScreenEffects when the command runs
 * and passes the arguments on unchanged, so range checks and null handling are left to the
 * effects. Building the rows calls no effect; the finished vector is returned for the caller to
 * register.
 */
#include "render/effects/effect_procedures.h"

#include "render/effects/screen_effects.h"
#include "render/panorama/lightset.h"
#include "render/render_procedures.h"

namespace vt {

std::vector<TVCommandRow> EffectCommandRows(TVScreenEffects& effects)
{
    std::vector<TVCommandRow> rows;
    auto add = [&rows](std::string name, auto procedure) { rows.push_back(MakeCommand(std::move(name), procedure)); };
    // The lambdas copy this pointer, so the rows keep the address of the caller's object and
    // nothing local to this function.
    TVScreenEffects* fx = &effects;

    add("AfxShadowDisable", [fx] { fx->Shadow().SetEnabled(false); });
    add("AfxShadowEnable", [fx] { fx->Shadow().SetEnabled(true); });
    add("AfxShadowSetGeometry", [fx](TVDrawable* d) { fx->Shadow().SetGeometry(d); });
    add("AfxShadowSetIntensityOn", [fx](float r, float g, float b) { fx->Shadow().SetIntensityOn(r, g, b); });
    add("AfxShadowSetIntensityOff", [fx](float r, float g, float b) { fx->Shadow().SetIntensityOff(r, g, b); });

    // The projector gathers drawables one call at a time until AfxProjectorRemoveAllGeometries,
    // unlike the shadow and the lens, whose setters take a single geometry.
    add("AfxProjectorAddGeometry", [fx](TVDrawable* d) { fx->Projector().AddGeometry(d); });
    add("AfxProjectorSetIntensityOn", [fx](float r, float g, float b) { fx->Projector().SetIntensityOn(r, g, b); });
    add("AfxProjectorSetIntensityOff",
        [fx](float r, float g, float b) { fx->Projector().SetIntensityOff(r, g, b); });
    add("AfxProjectorSetPosition", [fx](float x, float y, float z) { fx->Projector().SetPosition(x, y, z); });
    add("AfxProjectorSetOrientation", [fx](float pitch, float yaw) { fx->Projector().SetOrientation(pitch, yaw); });
    add("AfxProjectorSetFov", [fx](float degrees) { fx->Projector().SetFov(degrees); });
    add("AfxProjectorEnable", [fx] { fx->Projector().SetEnabled(true); });
    add("AfxProjectorDisable", [fx] { fx->Projector().SetEnabled(false); });
    add("AfxProjectorSetLightset", [fx](TVLightset* l) { fx->Projector().SetLightset(l); });
    add("AfxProjectorRemoveAllGeometries", [fx] { fx->Projector().RemoveAllGeometries(); });

    add("AfxHazeDisable", [fx] { fx->Haze().SetEnabled(false); });
    add("AfxHazeEnable", [fx] { fx->Haze().SetEnabled(true); });
    add("AfxHazeSetAdditive", [fx](bool additive) { fx->Haze().SetAdditive(additive); });
    add("AfxHazeSetOpacity", [fx](float opacity) { fx->Haze().SetOpacity(opacity); });

    // Switching goes through TVChainEffect::SetEnabled, which makes the layers rebuild their
    // targets, while the value setters below just store numbers for the next draw. Scripts may
    // therefore set values before or after enabling.
    add("AfxAmuletDisable", [fx] { fx->Amulet().SetEnabled(false); });
    add("AfxAmuletEnable", [fx] { fx->Amulet().SetEnabled(true); });
    add("AfxAmuletSetBlurAlpha", [fx](float alpha) { fx->Amulet().SetBlurAlpha(alpha); });
    add("AfxAmuletSetFadeFactor", [fx](float factor) { fx->Amulet().SetFadeFactor(factor); });
    add("AfxAmuletSetSaturation", [fx](float saturation) { fx->Amulet().SetSaturation(saturation); });
    // The count stays signed up to the setter, which turns a negative one into 0.
    add("AfxAmuletSetNumberOfBlurPasses", [fx](std::int32_t passes) { fx->Amulet().SetNumberOfBlurPasses(passes); });

    add("AfxLensDisable", [fx] { fx->Lens().SetEnabled(false); });
    add("AfxLensEnable", [fx] { fx->Lens().SetEnabled(true); });
    add("AfxLensSetGeometry", [fx](TVDrawable* d) { fx->Lens().SetGeometry(d); });
    add("AfxLensSetHighlightGeometry", [fx](TVDrawable* d) { fx->Lens().SetHighlightGeometry(d); });
    add("AfxLensSetCameraDistance", [fx](float distance) { fx->Lens().SetCameraDistance(distance); });
    return rows;
}

}  // namespace vt
