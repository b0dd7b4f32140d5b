// Serves the key "w3_splinter_cell_lights".
#include "game/ages/vizev/statuette_nodes_cell_lights.h"

#include <algorithm>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/animation/interpolator_pack.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/base_ref.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/frame/drawable.h"

namespace vt {

namespace {

// The consoles whose powers the lights share, by their game paths.
constexpr std::string_view kPowerPaths[] = {
    "global.state.rockship_puzzle.n070_power",
    "global.state.rockship_puzzle.n230_power",
    "global.state.rockship_puzzle.z04n130_power",
};

// The lights whose lighting brings side pair 0, 1, 2 and 3 along.
constexpr std::uint32_t kSideLights[w3_splinter_cell_lights::kSidePairs] = {0, 3, 10, 35};

constexpr float kSideOffBelow = 0.02f;
constexpr float kSideOnAbove = 0.48f;

}  // namespace

w3_splinter_cell_lights::w3_splinter_cell_lights(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeTick();
}

w3_splinter_cell_lights::~w3_splinter_cell_lights() = default;

void w3_splinter_cell_lights::BindMembers()
{
    m_lights = BindArray("m_lights", kLights);
    m_sideGlows = BindArray2D("m_side_glows", kSidePairs, 2);
    m_tuningGlow = Bind("m_tuning_glow");
    m_referenceInterpolator = Bind("m_reference_interpolator");
    MakeCopies();

    // Summed in eight bits, as the game keeps it; the tab writes no powers
    // whose sum wraps.
    std::uint8_t sum = 0;
    for (std::string_view path : kPowerPaths) {
        TVBaseRef power(Scene(), std::string(path));
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(ReadState(power, TVValueKind::S8)));
    }
    m_totalPower = static_cast<std::int8_t>(sum);
}

void w3_splinter_cell_lights::MakeCopies()
{
    m_lightCopies = {};
    m_sideCopies = {};
    m_referenceDuration = 0;
    // Nothing to copy leaves every light as it stands; the hooks skip the
    // missing copies.
    const auto* reference = As<TVInterpolatorObject>(*m_referenceInterpolator);
    if (reference == nullptr || reference->Interpolator() == nullptr) {
        TVLog::WarningLine(Name() + ": \"" + m_referenceInterpolator->Name() +
                           "\" is no interpolator; the lights stay as they are");
        return;
    }
    if (reference->PackInterpolator() == nullptr)
        TVLog::WarningLine(Name() + ": \"" + m_referenceInterpolator->Name() +
                           "\" holds no pack interpolator; the lights keep one animation");
    m_referenceDuration = reference->Interpolator()->Duration();
    for (std::size_t i = 0; i < kLights; ++i) {
        m_lightCopies[i] = reference->CreateCopy();
        m_lightCopies[i]->SetClock(&m_context.clock);
        m_lightCopies[i]->AddValueHandler<&w3_splinter_cell_lights::OnLightValue>(this, static_cast<std::uint32_t>(i));
    }
    for (std::size_t j = 0; j < kSidePairs; ++j) {
        m_sideCopies[j] = reference->CreateCopy();
        m_sideCopies[j]->SetClock(&m_context.clock);
        m_sideCopies[j]->AddValueHandler<&w3_splinter_cell_lights::OnSideValue>(this, static_cast<std::uint32_t>(j));
    }
}

void w3_splinter_cell_lights::Start()
{
    auto startOutOfPhase = [this](const Copy& copy) {
        if (!copy)
            return;
        copy->Interpolator()->SetElapsed(m_context.random.NextFloat() * m_referenceDuration / 1000.0);
        SetAnimation(copy, kDark);
        copy->Start();
    };
    std::for_each(m_lightCopies.begin(), m_lightCopies.end(), startOutOfPhase);
    std::for_each(m_sideCopies.begin(), m_sideCopies.end(), startOutOfPhase);
}

void w3_splinter_cell_lights::Tick()
{
    for (const Copy& copy : m_lightCopies)
        if (copy)
            copy->Update();
    for (const Copy& copy : m_sideCopies)
        if (copy)
            copy->Update();
}

void w3_splinter_cell_lights::LightsOff()
{
    for (const Copy& copy : m_lightCopies)
        SetAnimation(copy, kDark);
    for (const Copy& copy : m_sideCopies)
        SetAnimation(copy, kDark);
}

void w3_splinter_cell_lights::LightsOn(std::uint32_t count)
{
    if (m_totalPower > static_cast<std::int8_t>(kLights))
        return;
    const std::uint32_t power = static_cast<std::uint32_t>(std::max<int>(m_totalPower, 0));
    const std::uint32_t lit = std::min(count, power);
    for (std::uint32_t i = 0; i < lit; ++i) {
        SetAnimation(m_lightCopies[i], kLit);
        for (std::size_t j = 0; j < kSidePairs; ++j)
            if (kSideLights[j] == i)
                SetAnimation(m_sideCopies[j], kLit);
    }
}

std::int32_t w3_splinter_cell_lights::LightAnimation(std::size_t light) const
{
    return AnimationOf(m_lightCopies[light]);
}

std::int32_t w3_splinter_cell_lights::SideAnimation(std::size_t pair) const
{
    return AnimationOf(m_sideCopies[pair]);
}

void w3_splinter_cell_lights::SetAnimation(const Copy& copy, std::int32_t animation) const
{
    if (TVPackInterpolator* pack = copy ? copy->PackInterpolator() : nullptr)
        pack->SetCurrentPackIndex(animation);
}

std::int32_t w3_splinter_cell_lights::AnimationOf(const Copy& copy)
{
    const TVPackInterpolator* pack = copy ? copy->PackInterpolator() : nullptr;
    return pack != nullptr ? pack->CurrentPackIndex() : -1;
}

void w3_splinter_cell_lights::SetAlpha(TVBaseRef& drawable, float alpha) const
{
    // Bind and Start warned of a member of another class; each frame leaves
    // it out quietly.
    if (auto* geometry = dynamic_cast<TVDrawable*>(drawable.Resolve()))
        geometry->SetAlpha(alpha);
}

void w3_splinter_cell_lights::OnLightValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t light)
{
    SetAlpha(*m_lights[light], static_cast<float>(InterpolatorValue(kind, value)));
}

void w3_splinter_cell_lights::OnSideValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t pair)
{
    const float alpha = static_cast<float>(InterpolatorValue(kind, value));
    SetAlpha(*m_sideGlows[pair * 2], alpha);
    SetAlpha(*m_sideGlows[pair * 2 + 1], alpha);
    if (pair == kSidePairs - 1)
        SetAlpha(*m_tuningGlow, alpha);
    if (m_sideOn[pair] && alpha <= kSideOffBelow) {
        SetAnimation(m_sideCopies[pair], kDark);
        m_sideOn[pair] = false;
    } else if (!m_sideOn[pair] && alpha >= kSideOnAbove) {
        SetAnimation(m_sideCopies[pair], kLit);
        m_sideOn[pair] = true;
    }
}

}  // namespace vt
