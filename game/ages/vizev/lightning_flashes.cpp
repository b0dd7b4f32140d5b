// Serves the key "w3_lightning".
#include "game/ages/vizev/lightning_flashes.h"

#include <algorithm>
#include <cmath>

#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "game/interface/list_size.h"
#include "game/interface/vertex_ripple.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/panorama/lightset.h"
#include "render/texture/texture.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace {

// The prefix ends in a dot, so a member name or a nested list can be appended: "light_sets." and 2
// give "light_sets.item[2].", and BindLightning goes on to names such as
// "lightnings.item[0].scroll_elements.item[1].m_stage".
std::string Item(std::string_view list, std::size_t i)
{
    return std::string(list) + "item[" + std::to_string(i) + "].";
}

}  // namespace

w3_lightning::w3_lightning(const TVBehaviourContext& context) : VizevNodeBehaviour(context) {}

// ScheduleFlash's callback captures this, so a pause still waiting in the clock would otherwise
// call StartFlash on a destroyed object.
w3_lightning::~w3_lightning()
{
    // Only this behaviour's pause: the calls of the node's other objects
    // stay.
    m_context.clock.RemoveDelayedCallsOf(this);
}

void w3_lightning::BindMembers()
{
    const std::uint32_t lightSets = ReadListSize(*this, "light_sets.size");
    for (std::size_t i = 0; i < lightSets; ++i)
        m_lightSets.push_back(Bind(Item("light_sets.", i) + "m_lightSet"));
    // The lightsets start dark, the same state EndFlash leaves behind, so a lightset shines only
    // while a flash drives it.
    for (const std::unique_ptr<TVBaseRef>& reference : m_lightSets)
        SetBrightness(As<TVLightset>(*reference), 0.0f);
    m_intervalMin = MemberOr<float>("m_intervalMin", 0.0f);
    m_intervalMax = MemberOr<float>("m_intervalMax", 0.0f);
    ReadUnusedNumbers({"m_nbrLightningAnimInTexture", "m_nbrPixelsPerAnimation"});
    const std::uint32_t lightnings = ReadListSize(*this, "lightnings.size");
    for (std::size_t k = 0; k < lightnings; ++k)
        BindLightning(k);
    // StartFlash draws an index below the list's size and uses it unchecked. Returning here,
    // before the first pause is scheduled, keeps it from running on an empty list.
    if (m_lightnings.empty()) {
        TVLog::WarningLine(Name() + ": no lightnings; none flashes");
        return;
    }
    // This comes last because the pause needs both interval bounds and the flash after it needs
    // the complete list.
    ScheduleFlash();
}

// BindMembers calls this with k counting up from 0, so the entry appended here lands at index k.
void w3_lightning::BindLightning(std::size_t k)
{
    const std::string prefix = Item("lightnings.", k);
    Lightning& lightning = m_lightnings.emplace_back();
    lightning.lightSetIndex = MemberOr<std::int32_t>(prefix + "m_lightSetIndex", 0);
    lightning.ripple = Bind(prefix + "m_ripple");
    lightning.animationShaderName = MemberOr<std::string>(prefix + "m_animationShaderName", {});
    lightning.animationStage = MemberOr<std::int32_t>(prefix + "m_animationTextureStage", 0);
    // A bad index is kept as it is, so StartFlash and LightsetOf test the range again before they
    // use it.
    if (lightning.lightSetIndex < 0 || static_cast<std::size_t>(lightning.lightSetIndex) >= m_lightSets.size())
        TVLog::WarningLine(Name() + ": lightning " + std::to_string(k) + " names lightset " +
                           std::to_string(lightning.lightSetIndex) + " of " + std::to_string(m_lightSets.size()) +
                           "; it flashes without one");
    const std::string scrolls = prefix + "scroll_elements.";
    const std::uint32_t count = ReadListSize(*this, scrolls + "size");
    for (std::size_t j = 0; j < count; ++j) {
        const std::string element = Item(scrolls, j);
        lightning.scrolls.push_back({MemberOr<std::string>(element + "m_shaderName", {}),
                                     MemberOr<std::int32_t>(element + "m_stage", 0),
                                     MemberOr<float>(element + "m_scrollSpeedU", 0.0f),
                                     MemberOr<float>(element + "m_scrollSpeedV", 0.0f)});
    }
}

// With bounds 2 and 5, a draw of 0.5 waits 0.5 * 3 + 2 = 3.5 seconds. Swapped bounds work too: 5
// and 2 give pauses from 5 down towards 2.
double w3_lightning::Pause(float intervalMin, float intervalMax, double r)
{
    const double pause = r * (static_cast<double>(intervalMax) - intervalMin) + intervalMin;
    // A comparison with NaN is false, so this form turns NaN into 0 along with the negative
    // results; bounds -1 and 1 with a draw of 0.25 give -0.5, hence 0.
    return pause > 0.0 ? pause : 0.0;
}

float w3_lightning::Progress(const Matrix& transform)
{
    const float q = Vec3TransformPoint(Vector3{0.0f, 1.0f, 0.0f}, transform).x;
    return q > 0.0f ? q : 0.0f;
}

// With width 64, 4 bytes per pixel and q 0.5, pixel 32 is read at byte offset 128; a byte of 51
// there gives 51 / 255 = 0.2.
std::optional<float> w3_lightning::Brightness(const TVTextureInfo& row, float q)
{
    // A width of 0 would also make the width - 1 below wrap round to a huge pixel index.
    if (row.width == 0 || row.bits == nullptr)
        return std::nullopt;
    // Near the end of the scroll, round(width q) reaches the width itself:
    // the last pixel is the one read then.
    const float held = q > 0.0f ? std::min(q, 1.0f) : 0.0f;  // NaN too reads the first pixel
    // At q 1 a width of 64 rounds to 64, which the next line brings back to pixel 63.
    const float x = std::round(static_cast<float>(row.width) * held);
    const auto pixel = std::min(static_cast<std::uint32_t>(x), row.width - 1);
    const auto byte = std::to_integer<unsigned>(row.bits[static_cast<std::size_t>(pixel) * row.bytesPerPixel]);
    return static_cast<float>(byte) / 255.0f;
}

void w3_lightning::ScheduleFlash()
{
    const double pause = Pause(m_intervalMin, m_intervalMax, m_context.random.NextFloat());
    m_context.clock.AddDelayedCall(pause, this, [this] { StartFlash(); });
}

// Runs when the pause ends. The lightning that flashed last is not excluded from the draw, so the
// same one may come twice in a row.
void w3_lightning::StartFlash()
{
    const std::size_t k = m_context.random.Next(static_cast<std::uint32_t>(m_lightnings.size()));
    m_current = k;
    const Lightning& lightning = m_lightnings[k];
    // A ripple or lightset of another class is told once a flash, not each
    // of its frames.
    As<TVAIRipple>(*lightning.ripple);
    if (lightning.lightSetIndex >= 0 && static_cast<std::size_t>(lightning.lightSetIndex) < m_lightSets.size())
        As<TVLightset>(*m_lightSets[static_cast<std::size_t>(lightning.lightSetIndex)]);
    // A null geometry needs no early return: StageMaterial then gives null for every stage, the
    // scrolls are skipped, and the first Tick ends the flash and schedules the next pause.
    TVNodeDrawable* geometry = GeometryOf(lightning);
    if (geometry == nullptr)
        TVLog::WarningLine(Name() + ": lightning " + std::to_string(k) + " has no ripple geometry");
    else
        geometry->SetVisible(true);
    // Each stage is reset before it gets its speed. If an element names the animation shader and
    // stage, this also sets back the scroll from which Tick reads its progress.
    for (const ScrollElement& scroll : lightning.scrolls)
        if (TVInternalEffect* material = StageMaterial(geometry, scroll.shaderName, scroll.stage)) {
            const auto stage = static_cast<std::uint32_t>(scroll.stage);
            material->ResetUV(stage);
            material->SetUVScrollSpeed(stage, scroll.speedU, scroll.speedV);
        }
    if (StageMaterial(geometry, lightning.animationShaderName, lightning.animationStage) == nullptr)
        TVLog::WarningLine(Name() + ": lightning " + std::to_string(k) + " has no stage " +
                           std::to_string(lightning.animationStage) + " in \"" + lightning.animationShaderName +
                           "\"; its flash ends at once");
    // m_current is already set here, so the first Tick finds its lightning. EndFlash takes the
    // subscription back.
    SubscribeTick();
}

void w3_lightning::Tick()
{
    if (!m_current)
        return;
    const Lightning& lightning = m_lightnings[*m_current];
    TVInternalEffect* material =
        StageMaterial(GeometryOf(lightning), lightning.animationShaderName, lightning.animationStage);
    const auto stage = static_cast<std::uint32_t>(lightning.animationStage);
    // A missing material counts as a finished scroll. The flash therefore ends instead of hanging,
    // and below the return the material is known not to be null.
    const float q = material != nullptr ? Progress(material->GetTextureMatrix(stage)) : 1.0f;
    if (q >= 1.0f) {
        EndFlash();
        return;
    }
    TVTextureRecord* texture = material->GetTexture(stage);
    TVTextureInfo row;
    if (texture == nullptr || !texture->GetInfo(row))
        return;
    // The brightness is taken out as a plain float, so nothing reads row.bits once the texture has
    // been reloaded.
    const std::optional<float> brightness = Brightness(row, q);
    texture->Reload();
    if (brightness)
        SetBrightness(LightsetOf(lightning), *brightness);
}

// Needs m_current to be set, as it does not test it; Tick, its caller, has done so.
void w3_lightning::EndFlash()
{
    const Lightning& lightning = m_lightnings[*m_current];
    TVNodeDrawable* geometry = GeometryOf(lightning);
    for (const ScrollElement& scroll : lightning.scrolls)
        if (TVInternalEffect* material = StageMaterial(geometry, scroll.shaderName, scroll.stage))
            material->ResetUV(static_cast<std::uint32_t>(scroll.stage));
    if (geometry != nullptr)
        geometry->SetVisible(false);
    SetBrightness(LightsetOf(lightning), 0.0f);
    UnsubscribeTick();
    m_current.reset();
    // Scheduling only at the end of a flash keeps either one pause or one flash going at a time.
    ScheduleFlash();
}

// The plain dynamic_cast keeps this silent, which matters because Tick comes here every frame.
TVNodeDrawable* w3_lightning::GeometryOf(const Lightning& lightning) const
{
    auto* ripple = dynamic_cast<TVAIRipple*>(lightning.ripple->Resolve());
    return ripple != nullptr ? ripple->GeometryToRipple() : nullptr;
}

// Null passes through each lookup, so callers test only the result. A negative stage is refused
// before the cast to unsigned, and with a stage count of 2, stages 0 and 1 pass while 2 gives
// null.
TVInternalEffect* w3_lightning::StageMaterial(const TVNodeDrawable* geometry, std::string_view shader,
                                              std::int32_t stage)
{
    TVEffect* effect = geometry != nullptr ? geometry->FindEffect(shader) : nullptr;
    TVInternalEffect* material = effect != nullptr ? effect->Material() : nullptr;
    if (material == nullptr || stage < 0)
        return nullptr;
    const auto* stages = dynamic_cast<const TVMultiStageMaterial*>(material);
    const std::uint32_t count = stages != nullptr ? stages->StageCount() : TVMultiStageMaterial::kMaxStages;
    return static_cast<std::uint32_t>(stage) < count ? material : nullptr;
}

TVLightset* w3_lightning::LightsetOf(const Lightning& lightning) const
{
    if (lightning.lightSetIndex < 0 || static_cast<std::size_t>(lightning.lightSetIndex) >= m_lightSets.size())
        return nullptr;
    return dynamic_cast<TVLightset*>(m_lightSets[static_cast<std::size_t>(lightning.lightSetIndex)]->Resolve());
}

// Null is accepted, so callers can pass on whatever LightsetOf gives. Red, green and blue change
// together and the lightset's alpha is kept.
void w3_lightning::SetBrightness(TVLightset* lightset, float brightness)
{
    if (lightset != nullptr)
        lightset->SetColorFactor(brightness, brightness, brightness, lightset->ColorFactor().a);
}

}  // namespace vt
