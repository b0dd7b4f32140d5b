// Serves the keys "w4_dreamworld" and "w4_dreamworld_final_part_a".
#include "game/ages/vudurir/dream_world_scenes.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/script/engine_procedures.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/node_drawable.h"
#include "render/particles/particle_desc.h"
#include "render/particles/particle_modifiers.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_system.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// Source alpha over one: the cores glow over what lies behind them.
constexpr std::uint32_t kSourceAlpha = 5;
constexpr std::uint32_t kOne = 2;
// Hidden, the cores orbit far out, where a script's reveal draws them in.
constexpr float kCoreRange[2] = {15.0f, 16.0f};

// The number is padded to two digits to match the script's member names: Numbered("m_swoosh", 1)
// gives "m_swoosh01" and Numbered("m_sound_p", 14) gives "m_sound_p14". A changed padding would
// make the names miss their members.
std::string Numbered(std::string_view prefix, std::size_t i, std::string_view suffix = {})
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02zu", i);
    return std::string(prefix) + digits + std::string(suffix);
}

}  // namespace

// --- the shared steps --------------------------------------------------------------------

void DreamSceneBehaviour::BindLightGuide()
{
    // HideLightGuide dereferences each ref bound here, so a scene calls this from its BindMembers
    // before any set-up step runs.
    m_lightGuide = Bind("m_lightGuide");
    m_lightGuideMask = Bind("m_lightGuideMask");
    m_sparks = {Bind("m_lightGuideSparks01"), Bind("m_lightGuideSparks02"), Bind("m_lightGuideSparksOrbital01"),
                Bind("m_lightGuideSparksOrbital02")};
    m_orbitalPositions = {Bind("m_lightGuideOrbitalPosition01"), Bind("m_lightGuideOrbitalPosition02")};
}

// The sparks are halted as well as hidden, while the guide, its mask and the orbital positions
// have no simulation to stop.
void DreamSceneBehaviour::HideLightGuide() const
{
    SetVisible(*m_lightGuide, false);
    SetVisible(*m_lightGuideMask, false);
    for (const Ref& system : m_sparks)
        HideAndHalt(*system);
    for (const Ref& position : m_orbitalPositions)
        HideNode(*position);
}

void DreamSceneBehaviour::HideAndHalt(TVBaseRef& system) const
{
    SetVisible(system, false);
    // Visibility and simulation are separate switches: a hidden system can go on running, as the
    // cores do after PrepareCore, so the stop is needed besides the hiding.
    ParticleSystemStop(As<TVParticleSystem>(system));
}

// This works on the scene node through SetNodeVisible, not on the drawable's own flag as
// SetVisible is asked to do. A ref that holds no node drawable is passed over.
void DreamSceneBehaviour::HideNode(TVBaseRef& drawable) const
{
    if (auto* node = As<TVNodeDrawable>(drawable))
        node->SetNodeVisible(false);
}

// A ref that holds no interpolator object is passed over, so a scene may lack one without
// upsetting the rest of the set-up.
void DreamSceneBehaviour::StopInterpolator(TVBaseRef& interpolator) const
{
    if (auto* object = As<TVInterpolatorObject>(interpolator))
        object->Stop();
}

void DreamSceneBehaviour::Rewind(TVBaseRef& animation, TVBaseRef& clip) const
{
    auto* root = As<TVRootNode>(animation);
    // The clip goes on before the time is set, so that time 0 and the stop apply to this clip and
    // not to whatever the object held before.
    AnimApply(root, As<TVAnimClip>(clip));
    if (root != nullptr) {
        root->SetClipTime(0.0f);
        root->Stop();
    }
}

// Visibility is left as it stands, so the caller hides the core itself. The orbit range is written
// to the system's description, which is why a system without one keeps its range but is still
// started and blended.
void DreamSceneBehaviour::PrepareCore(TVBaseRef& system) const
{
    auto* core = As<TVParticleSystem>(system);
    ParticleSystemStart(core);
    ParticleSystemSetBlend(core, kSourceAlpha, kOne);
    if (core != nullptr && core->Description() != nullptr)
        core->Description()->Orbital().SetRange(kCoreRange[0], kCoreRange[1]);
}

// --- the dream world ---------------------------------------------------------------------

namespace {

// Row t of the table fills m_travellers[t], so the rows must keep the order of TravellerIndex:
// Tick picks out kBlueGeo and kTeleport by that index. The name is the prefix of the traveller's
// other members, and systems counts its particle systems.
struct TravellerMembers {
    std::string_view name;
    std::size_t systems;
    // The emit dummies' suffixes after "<name>_emit_dummy".
    std::initializer_list<std::string_view> dummies;
};

// In the order the set-up hides them.
const TravellerMembers kTravellerMembers[] = {
    {"m_traveller_qtips", 3, {"", "2"}},
    {"m_traveller_blue_geo", 1, {""}},
    {"m_traveller_teleport", 1, {""}},
    {"m_traveller_explo_rect", 5, {"01", "02", "03", "04", "05"}},
    {"m_traveller_jaune_baveux", 2, {""}},
};

}  // namespace

w4_dreamworld::w4_dreamworld(const TVBehaviourContext& context) : DreamSceneBehaviour(context)
{
    // This class overrides no Start: its whole set-up hangs on the first Tick.
    SubscribeTick();
}

void w4_dreamworld::BindMembers()
{
    BindLightGuide();
    m_lightGuideInterpolator = Bind("m_lightGuideInterpolator");
    m_backgroundFade = Bind("m_interpolatorBackgroundFade");
    m_memory01Interpolator = Bind("m_interpolatorMemory01");
    m_memory02Interpolator = Bind("m_interpolatorMemory02");
    m_background = Bind("m_background");
    m_memoriesAnimMac = Bind("m_memoriesAnimMac");
    m_memories02AnimMac = Bind("m_memories02AnimMac");
    for (std::size_t t = 0; t < kTravellers; ++t) {
        const TravellerMembers& members = kTravellerMembers[t];
        // A std::string is needed because the names below are joined with +, which string_view
        // does not offer here.
        const std::string name(members.name);
        Traveller& traveller = m_travellers[t];
        traveller.drawable = Bind(name);
        // Systems are numbered from 1: "m_traveller_explo_rect" with 5 systems binds
        // "m_traveller_explo_rect_ps01" to "m_traveller_explo_rect_ps05".
        for (std::size_t s = 1; s <= members.systems; ++s)
            traveller.systems.push_back(Bind(Numbered(name + "_ps", s)));
        // The suffixes are written out in the table because they follow no single pattern: qtips
        // has "_emit_dummy" and "_emit_dummy2", explo_rect has "_emit_dummy01" to "_emit_dummy05".
        for (std::string_view dummy : members.dummies)
            traveller.emitDummies.push_back(Bind(name + "_emit_dummy" + std::string(dummy)));
        BindUnused({name + "_renderer", name + "_interpolator", name + "_appear_clip", name + "_loop_clip"});
        // The tick members carry the name without its prefix: "m_traveller_qtips" is cut to
        // "qtips", giving "m_tick_qtips_to_appear". Every row must therefore begin with
        // "m_traveller_"; a name shorter than that prefix would make substr throw.
        const std::string shortName = name.substr(std::string_view("m_traveller_").size());
        ReadUnusedFloats({"m_tick_" + shortName + "_to_appear", "m_tick_" + shortName + "_disappear"});
    }
    m_hotspotTeleport = Bind("m_hotspot_teleport");
    BindUnused({"m_isDreamworldPuzzleFinish", "m_isDreamworldPuzzleFirstTime", "m_isEnteringTheDreamWorld",
                "m_aiSplinePathLightGuideResPtr", "m_aiDepthFlareScalingResPtr", "m_dreamWorldPuzzleResPtr",
                "m_memoriesAnimClip", "m_memories02AnimClip", "m_commandBlockMemoryToWhite", "m_amuletButton"});
    ReadUnusedFloats({"m_tick_qtips_p05_to_appear", "m_timerLightGuideAppearanceTick",
                      "m_timerFromStartFadeOutBGToViduziTick"});
}

void w4_dreamworld::Tick()
{
    // Leaving the frame event makes this a single pass. If it stayed subscribed, every later frame
    // would hide again whatever the scripts have revealed.
    UnsubscribeTick();
    // The list holds pointers so that no Ref is copied; the double star below goes through the
    // pointer first and then through the Ref.
    for (const Ref* interpolator : {&m_backgroundFade, &m_lightGuideInterpolator, &m_memory01Interpolator,
                                    &m_memory02Interpolator})
        StopInterpolator(**interpolator);
    HideLightGuide();
    SetVisible(*m_background, false);
    SetVisible(*m_memoriesAnimMac, false);
    SetVisible(*m_memories02AnimMac, false);
    for (std::size_t t = 0; t < kTravellers; ++t) {
        Traveller& traveller = m_travellers[t];
        SetVisible(*traveller.drawable, false);
        // The travellers' systems are hidden without being stopped, unlike the light guide's
        // sparks, which go through HideAndHalt.
        for (const Ref& system : traveller.systems)
            HideSystem(*system);
        for (const Ref& dummy : traveller.emitDummies)
            HideNode(*dummy);
        // For this traveller hiding is not enough for the set-up: the object behind the ref is
        // disabled too, so showing it again takes both steps.
        if (t == kBlueGeo)
            EnableObject(traveller.drawable->Resolve(), false);
        // The teleport hotspot belongs with this traveller and is hidden in the same pass.
        if (t == kTeleport)
            SetVisible(*m_hotspotTeleport, false);
    }
}

// --- the final confrontation -------------------------------------------------------------

w4_dreamworld_final_part_a::w4_dreamworld_final_part_a(const TVBehaviourContext& context)
    : DreamSceneBehaviour(context)
{
    // Start does the set-up here, and the frame event serves for one short pass after it.
    SubscribeStart();
    SubscribeTick();
    SubscribeStop();
}

void w4_dreamworld_final_part_a::BindMembers()
{
    BindLightGuide();
    m_lightGuideInterpolator = Bind("m_lightGuideInterpolator");
    m_lightGuideSparkInterpolator = Bind("m_lightGuideSparkInterpolator");
    m_revavoInterpolator = Bind("m_revavoInterpolator");
    m_background = Bind("m_background");
    m_whiteFlash = Bind("m_whiteFlashOverlay");
    m_revavoAnim = Bind("m_revavo_anim");
    m_revavoBody = Bind("m_revavo_body");
    m_revavoCore = Bind("m_revavo_viduzi_core");
    m_viduziCore = Bind("m_viduzi_core");
    m_revavoAppear = Bind("m_revavo_clip_appear");
    m_revavoLoiter = Bind("m_revavo_clip_loiter");
    m_viduziAnim = Bind("m_viduzi_anim");
    m_viduziDie = Bind("m_viduzi_clip_die");
    m_blackHoleGood = Bind("m_blackHoleGood");
    m_blackHoleGoodClip = Bind("m_blackHoleGood_clip");
    m_blackHoleBad = Bind("m_blackHoleBad");
    // Binds "m_swoosh01" to "m_swoosh05"; raising kSwooshes calls for a further numbered member in
    // the script.
    for (std::size_t i = 1; i <= kSwooshes; ++i)
        m_swooshes.push_back(Bind(Numbered("m_swoosh", i)));
    BindUnused({"m_final_puzzle_state_variable", "m_lightGuideSparks01Renderer", "m_lightGuideSparks02Renderer",
                "m_lightGuideSparksOrbital01Renderer", "m_lightGuideSparksOrbital02Renderer",
                "m_aiSplinePathLightGuideResPtr"});
    // The three loops name 14, 3 and 4 sounds, 21 in all, from "m_sound_p01" to
    // "m_sound_partC_p04". No field keeps them, as no step of this class plays them.
    for (std::size_t i = 1; i <= 14; ++i)
        BindUnused({Numbered("m_sound_p", i)});
    for (std::size_t i = 1; i <= 3; ++i)
        BindUnused({Numbered("m_sound_partB_p", i)});
    for (std::size_t i = 1; i <= 4; ++i)
        BindUnused({Numbered("m_sound_partC_p", i)});
    ReadUnusedFloats({"m_viduzi_pitch", "m_viduzi_yaw", "m_pitch_revavo", "m_yaw_revavo", "m_little_joy_ride_pitch",
                      "m_little_joy_ride_yaw", "m_pitch_revavo_mouth", "m_yaw_revavo_mouth", "m_blackHoleGood_pitch",
                      "m_blackHoleGood_yaw"});
}

void w4_dreamworld_final_part_a::Start()
{
    SetVisible(*m_background, false);
    HideLightGuide();
    // Revavo is left at time 0 of the appear clip, so a script that starts the animation plays the
    // appearance from its beginning.
    Rewind(*m_revavoAnim, *m_revavoAppear);
    SetVisible(*m_revavoAnim, false);
    SetVisible(*m_revavoBody, false);
    SetVisible(*m_revavoCore, false);

    StopInterpolator(*m_lightGuideInterpolator);
    StopInterpolator(*m_lightGuideSparkInterpolator);

    // Looping is set on the clip itself and the clip is not applied here; the appear clip stays on
    // the animation object.
    if (auto* loiter = As<TVAnimClip>(*m_revavoLoiter))
        loiter->SetLooping(true);
    StopInterpolator(*m_revavoInterpolator);
    // The core was hidden above and is started only now, so it runs unseen from here on.
    PrepareCore(*m_revavoCore);

    SetVisible(*m_viduziAnim, false);
    SetVisible(*m_viduziCore, false);
    // The die clip is applied but held at time 0 and stopped, so none of it has played when the
    // scene opens.
    Rewind(*m_viduziAnim, *m_viduziDie);
    PrepareCore(*m_viduziCore);
    // The good black hole has a clip to rewind; the bad one has none bound in this class and is
    // only hidden.
    Rewind(*m_blackHoleGood, *m_blackHoleGoodClip);
    SetVisible(*m_blackHoleGood, false);
    SetVisible(*m_blackHoleBad, false);
    for (const Ref& swoosh : m_swooshes)
        SetVisible(*swoosh, false);

    // The flag and the alpha are both reset: with the flag alone, a script that shows the overlay
    // would begin at whatever alpha the last flash left.
    SetVisible(*m_whiteFlash, false);
    if (auto* flash = As<TVDrawable>(*m_whiteFlash))
        flash->SetAlpha(0.0f);
}

void w4_dreamworld_final_part_a::Tick()
{
    SetVisible(*m_revavoCore, false);
    // The core is hidden on one frame only. With the subscription kept, it would be hidden again
    // each frame and no script could keep it on screen.
    UnsubscribeTick();
}

}  // namespace vt
