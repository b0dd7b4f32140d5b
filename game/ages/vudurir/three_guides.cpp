/*
 * Places the fire, water and wind guides in the age and switches their pictures, sounds and
 * hotspots as nodes load and leave. The manager builds one list of possible places per kind, and
 * its Activate then settles on one current place for each, stored or drawn. When a node starts it
 * sets the hotspots, activates the guides and waits for a frame event before it shows or hides
 * them. A guide changes its looks only while its own node is the current one, and may carry a twin
 * that stands for it at an adjacent node. BindReferences has to run first, since the other steps
 * use the lists and references it fills.
 */
#include "game/ages/vudurir/three_guides.h"

#include <algorithm>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "core/script/engine_procedures.h"
#include "game/interface/geometry_fader.h"
#include "game/interface/list_size.h"
#include "game/interface/vertex_ripple.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "game/kit/interpolator_value.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/panorama/heat_patch.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_renderers.h"
#include "render/particles/particle_system.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// These names are the same for all guides, so the guides share two interpolators. Handlers are
// therefore hooked per guide, and only by guides whose node is current.
constexpr std::string_view kFlareFadeIn = "shared.i_guide_flare_fade_in";
constexpr std::string_view kFlareFadeOut = "shared.i_guide_flare_fade_out";
// The render layer that takes the orbital system out of every layer.
constexpr std::int32_t kNoLayer = 33;

// Both tables are indexed by the kind's number, so their order must stay that of TGuide::Kind.
constexpr std::string_view kKindNames[] = {"fire", "water", "wind"};
constexpr std::string_view kPositionVariables[] = {"global.state.3guides_puzzle.FireGuidePosition",
                                                   "global.state.3guides_puzzle.WaterGuidePosition",
                                                   "global.state.3guides_puzzle.WindGuidePosition"};

// Water and "hide", for instance, give "shared.snd_w4_guides_water_guide_hide".
std::string SoundName(TGuide::Kind kind, std::string_view what)
{
    return "shared.snd_w4_guides_" + std::string(kKindNames[static_cast<std::size_t>(kind)]) + "_guide_" +
           std::string(what);
}

}  // namespace

// --- the once-checked reference ---------------------------------------------------------

TVGuideRef::TVGuideRef(TVScene& scene, std::string owner, std::string name)
    : m_ref(scene, std::move(name)), m_owner(std::move(owner))
{
}

// The flag belongs to the reference, so a wrongly typed object is logged once for each reference
// that names it, not again at each later use.
void TVGuideRef::WarnOnce(const std::type_info& found, const std::type_info& expected)
{
    if (m_warned)
        return;
    m_warned = true;
    WarnWrongClass(m_owner + ": \"" + m_ref.Name() + "\"", found, expected);
}

// --- the guide --------------------------------------------------------------------------

TGuide::TGuide(const TVBehaviourContext& context, Kind kind)
    : TVEventTarget(&context.scene.Events()), m_context(context), m_kind(kind)
{
}

TGuide::~TGuide()
{
    UnhookEvents();
}

std::unique_ptr<TGuide> TGuide::Make(const TVBehaviourContext& context, Kind kind)
{
    // LoadMembers and LoadList use the result without testing it, so a new kind needs its case
    // here before it is loaded.
    switch (kind) {
    case Kind::Fire: return std::make_unique<TFireGuide>(context);
    case Kind::Water: return std::make_unique<TWaterGuide>(context);
    case Kind::Wind: return std::make_unique<TWindGuide>(context);
    }
    return nullptr;
}

// Goes through two names: prefix and member form the key of a manager string, and that string is
// the object's name. With the prefix "fireGuides.item[0]." the member "m_psSmoke" is looked up as
// "fireGuides.item[0].m_psSmoke".
TGuide::GuideRef TGuide::Ref(std::string_view member) const
{
    return Fixed(m_loader->GetMemberString(m_prefix + std::string(member)));
}

// Takes the object's own name rather than a member's. The manager's name and the prefix serve as
// the owner in the warning, so the log tells which place is meant.
TGuide::GuideRef TGuide::Fixed(std::string_view name) const
{
    return std::make_unique<TVGuideRef>(m_context.scene, m_loader->Name() + " " + m_prefix, std::string(name));
}

void TGuide::LoadMembers(const TVAIGuidesManager& manager, const std::string& prefix)
{
    // Loader and prefix are set before anything else because Ref, Fixed and LoadOwnMembers all
    // read them.
    m_loader = &manager;
    m_prefix = prefix;
    const auto member = [&prefix](std::string_view name) { return prefix + std::string(name); };
    m_guideNode = manager.GetMemberString(member("m_guideNode"));
    m_isAdjacent = manager.MemberOr<bool>(member("m_isAnAdjacentNode"), false);
    m_isValidAtStart = manager.MemberOr<bool>(member("m_isValidAtStart"), false);
    m_fade = Ref("m_interpolatorLinearFade");
    m_pitch = manager.MemberOr<float>(member("m_pitch"), 0.0f);
    m_yaw = manager.MemberOr<float>(member("m_yaw"), 0.0f);
    m_hotspot = Ref("m_guideHotspot");
    m_splinePath = Ref("m_aiSplinePath");
    m_offrandHeight = manager.MemberOr<float>(member("m_offrandHeightLeavingHand"), 0.0f);
    m_offrandWaypoint = Ref("m_dummyOffrandWaypoint");
    m_psFlash = Ref("m_ps_flash");
    m_flashFlare = Ref("m_flash_flare");
    m_psSparks = Ref("m_ps_sparks");
    m_flareFader = Ref("m_flashFlareAiGeoFaderRes");
    m_flareFadeIn = Fixed(kFlareFadeIn);
    m_flareFadeOut = Fixed(kFlareFadeOut);
    m_loopSound = Fixed(SoundName(m_kind, "loop"));
    m_loopStopSound = Fixed(SoundName(m_kind, "loop_stop"));
    LoadOwnMembers();
    // A twin that said it is none would load twins without end: twins load none.
    if (!m_isAdjacent && prefix.find(AdjacentMember()) == std::string::npos) {
        // The twin is a complete guide of the same kind, with its own node and objects, read from
        // members nested under this guide's prefix.
        m_adjacent = Make(m_context, m_kind);
        m_adjacent->LoadMembers(manager, prefix + std::string(AdjacentMember()));
        // Set after loading, which overwrites the flag with what the data says, so a twin counts
        // as adjacent even when its data does not say so.
        m_adjacent->m_isAdjacent = true;
    }
}

bool TGuide::IsInCurrentNode() const
{
    return m_guideNode == m_context.scene.CurrentNodeName();
}

// There is no node check here: the manager switches the hotspots of all its listed guides,
// wherever they stand.
void TGuide::SetHotspotEnabled(bool flag)
{
    EnableObject(m_hotspot->Resolve(), flag);
}

void TGuide::StartSound(GuideRef& sound)
{
    CommandBlockStart(sound->Get<TVCommandBlock>());
}

void TGuide::SetVisible(bool flag)
{
    // The twin is told before the node check, because its node can be the current one when this
    // guide's is not. With the guide at node A and the twin at B, a player at B sees the twin's
    // part take effect while the rest is skipped.
    if (m_adjacent)
        m_adjacent->SetVisible(flag);
    if (!IsInCurrentNode())
        return;
    // Stopped first, so a fade still under way does not work against the visibility the derived
    // class sets after this call.
    InterpolatorStop(m_fade->Get<TVInterpolatorObject>());
    // The loop is ended by running a stop block of its own, not by halting the block that started
    // it.
    StartSound(flag ? m_loopSound : m_loopStopSound);
}

// Unlike SetVisible, this is not passed on to the twin.
void TGuide::StartFade(bool flag)
{
    if (!IsInCurrentNode())
        return;
    auto* fade = m_fade->Get<TVInterpolatorObject>();
    // Animation 0 is the fade in and 1 the fade out. It is chosen before the reset, so that the
    // reset and the play apply to the new choice.
    InterpolatorMoreCurrentAnim(fade, flag ? 0 : 1);
    InterpolatorReset(fade);
    InterpolatorPlay(fade);
}

void TGuide::Activate()
{
    if (!IsInCurrentNode())
        return;
    // Removed before it is added, so two loads without a frame between them leave one handler, not
    // two.
    m_context.scene.FrameEvent().Remove<&TGuide::OnFirstFrame>(this);
    m_context.scene.FrameEvent().Add<&TGuide::OnFirstFrame>(this);
    InterpolatorStop(m_fade->Get<TVInterpolatorObject>());
    // An adjacent guide takes no part in the flare: it hooks no handlers here and leaves the flare
    // alone in OnFirstFrame.
    if (m_isAdjacent)
        return;
    SubscribeFlare(m_flareFadeIn->Get<TVInterpolatorObject>(), true);
    SubscribeFlare(m_flareFadeOut->Get<TVInterpolatorObject>(), false);
}

// Unlike Activate this does not ask for the current node, so the handlers come off whichever node
// is current by then. The interpolators are shared, so stopping them here stops them for the other
// guides too.
void TGuide::Deactivate()
{
    for (GuideRef* flare : {&m_flareFadeIn, &m_flareFadeOut})
        if (auto* interpolator = (*flare)->Get<TVInterpolatorObject>()) {
            InterpolatorStop(interpolator);
            UnsubscribeFlare(interpolator);
        }
}

void TGuide::SubscribeFlare(TVInterpolatorObject* interpolator, bool fadeIn)
{
    if (interpolator == nullptr)
        return;
    // Once each, however often the node loads before it is left.
    UnsubscribeFlare(interpolator);
    // Both fades share the value handler and differ in what follows their end: the fade in leads
    // to the fade out, the fade out puts the flare away.
    interpolator->AddValueHandler<&TGuide::OnFlareValue>(this);
    if (fadeIn)
        interpolator->AddFinishedHandler<&TGuide::OnFadeInFinished>(this);
    else
        interpolator->AddFinishedHandler<&TGuide::OnFadeOutFinished>(this);
}

void TGuide::UnsubscribeFlare(TVInterpolatorObject* interpolator)
{
    if (interpolator == nullptr)
        return;
    // Removes both finished handlers although SubscribeFlare adds one per interpolator, so callers
    // need not say which fade they pass.
    interpolator->RemoveValueHandler<&TGuide::OnFlareValue>(this);
    interpolator->RemoveFinishedHandler<&TGuide::OnFadeInFinished>(this);
    interpolator->RemoveFinishedHandler<&TGuide::OnFadeOutFinished>(this);
}

// Runs once per load: it takes itself off the frame event before it hides the flare.
void TGuide::OnFirstFrame()
{
    m_context.scene.FrameEvent().Remove<&TGuide::OnFirstFrame>(this);
    if (!m_isAdjacent)
        GeometrySetVisibility(m_flashFlare->Get<TVDrawable>(), false);
}

// Serves both fades, so the fader's upper alpha follows whichever interpolator is running, scaled
// by kFlareFactor.
void TGuide::OnFlareValue(TVInterpolatorValueKind kind, const void* value)
{
    if (auto* fader = m_flareFader->Get<TVAIGeometryFader>())
        fader->SetAlphaMax(static_cast<float>(InterpolatorValue(kind, value)) * kFlareFactor);
}

void TGuide::OnFadeInFinished(TVBase* /*sender*/)
{
    auto* fadeIn = m_flareFadeIn->Get<TVInterpolatorObject>();
    // The handlers come off before the reset and stop, so neither can call back into this guide.
    // They return with the next Activate.
    UnsubscribeFlare(fadeIn);
    InterpolatorReset(fadeIn);
    InterpolatorStop(fadeIn);
    // The fade out still has the handlers from Activate, so its end reaches OnFadeOutFinished,
    // which brings the sparks started here down to none.
    InterpolatorPlay(m_flareFadeOut->Get<TVInterpolatorObject>());
    ParticleSystemStart(m_psSparks->Get<TVParticleSystem>());
}

void TGuide::OnFadeOutFinished(TVBase* /*sender*/)
{
    GeometrySetVisibility(m_flashFlare->Get<TVDrawable>(), false);
    if (auto* fadeOut = m_flareFadeOut->Get<TVInterpolatorObject>()) {
        UnsubscribeFlare(fadeOut);
        fadeOut->Rewind();
        fadeOut->Stop();
    }
    ParticleSystemSetTargetPartCount(m_psSparks->Get<TVParticleSystem>(), 0);
}

// --- fire -------------------------------------------------------------------------------

void TFireGuide::LoadOwnMembers()
{
    m_psSmoke = Ref("m_psSmoke");
    m_psSparkOrbital = Ref("m_psSparkOrbital");
    m_psSmokeRenderer = Ref("m_psSmokeRenderer");
    m_psSparkOrbitalDummy = Ref("m_psSparkOrbitalDummy");
    // ReadListSize needs the full key, so the prefix is written out here, while Ref puts it in
    // front by itself.
    const std::uint32_t count = ReadListSize(*m_loader, m_prefix + "geometry_fire.size");
    for (std::uint32_t i = 0; i < count; ++i)
        m_geometries.push_back(Ref("geometry_fire.item[" + std::to_string(i) + "].m_geometry"));
    m_ripple = Ref("m_aiRippleFire");
    m_heat = Ref("m_heat");
}

void TFireGuide::SetVisible(bool flag)
{
    TGuide::SetVisible(flag);
    if (!IsInCurrentNode())
        return;
    GeometrySetVisibility(m_psSmoke->Get<TVDrawable>(), flag);
    GeometrySetVisibility(m_psSparkOrbital->Get<TVDrawable>(), flag);
    for (GuideRef& geometry : m_geometries) {
        auto* drawable = geometry->Get<TVDrawable>();
        GeometrySetVisibility(drawable, flag);
        // Alpha returns to full when hiding as well, so a geometry that a fade left partly clear
        // is not still so when it is next shown.
        WidgetSetAlpha(drawable, 1.0f);
    }
    auto* ripple = m_ripple->Get<TVAIRipple>();
    auto* heat = m_heat->Get<TVHeatObject>();
    if (flag) {
        // The tick calls take the ripple by reference, hence the null check; the heat calls take
        // their pointer as it is.
        if (ripple != nullptr)
            AddTickOnNodeLoaded(*ripple);
        EnableHeatObject(heat);
    } else {
        if (ripple != nullptr)
            RemoveTickOnNodeLoaded(*ripple);
        DisableHeatObject(heat);
    }
}

void TFireGuide::StartFade(bool flag)
{
    TGuide::StartFade(flag);
    // The base plays no sound for a fade, so the loop is ended here, and only when fading out.
    if (IsInCurrentNode() && !flag)
        StartSound(m_loopStopSound);
}

// --- water ------------------------------------------------------------------------------

void TWaterGuide::LoadOwnMembers()
{
    m_hideSound = Fixed(SoundName(Kind::Water, "hide"));
    m_actor = Ref("m_actor");
    m_clipMoveLeftRight = Ref("m_clipMoveLeftRight");
    m_clipHide = Ref("m_clipHide");
    // The order matters: SetVisible treats the first two as geometry to show or hide and the rest
    // as link nodes.
    constexpr std::string_view kNodes[] = {"m_wave", "m_water_drip", "m_emit_splash01", "m_emit_splash02",
                                           "m_emit_splash03"};
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i] = Ref(kNodes[i]);
    constexpr std::string_view kSystems[] = {"m_psSplash01", "m_psSplash02", "m_psSplash03", "m_psGeyser"};
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i] = Ref(kSystems[i]);
        // A renderer's member is its system's name with a suffix, as "m_psGeyserRenderer" for
        // "m_psGeyser", so both arrays share one index.
        m_renderers[i] = Ref(std::string(kSystems[i]) + "Renderer");
    }
}

// The actor may be named through a link or directly as a root. A link is followed to its object,
// and one that leads to something other than a root gives null.
TVRootNode* TWaterGuide::ActorRoot()
{
    if (auto* link = dynamic_cast<TVLinkNode*>(m_actor->Resolve()))
        return dynamic_cast<TVRootNode*>(link->LinkedObject());
    return m_actor->Get<TVRootNode>();
}

void TWaterGuide::SetVisible(bool flag)
{
    TGuide::SetVisible(flag);
    if (!IsInCurrentNode())
        return;
    TVRootNode* root = ActorRoot();
    // Applied for either flag and before the visibility, so an actor that StartFade left in its
    // hide clip is back in its moving one when shown again.
    AnimApplyTransition(root, m_clipMoveLeftRight->Get<TVAnimClip>(), 0, 1.0f, 1.0f);
    GeometrySetVisibility(root, flag);
    GeometrySetVisibility(m_nodes[0]->Get<TVDrawable>(), flag);
    GeometrySetVisibility(m_nodes[1]->Get<TVDrawable>(), flag);
    for (GuideRef& system : m_systems)
        GeometrySetVisibility(system->Get<TVDrawable>(), flag);
    // From index 2 on these are the splash emitters, whose geometry stays off even when the guide
    // is shown.
    for (std::size_t i = 2; i < m_nodes.size(); ++i)
        LinkNodeSetGeometryFlag(m_nodes[i]->Get<TVLinkNode>(), false);
}

void TWaterGuide::StartFade(bool flag)
{
    TGuide::StartFade(flag);
    if (!IsInCurrentNode())
        return;
    // Fading in only brings back the moving clip; the sounds and the hide clip below belong to
    // fading out.
    if (flag) {
        AnimApplyTransition(ActorRoot(), m_clipMoveLeftRight->Get<TVAnimClip>(), 0, 0, 0);
        return;
    }
    StartSound(m_hideSound);
    StartSound(m_loopStopSound);
    AnimApplyTransition(ActorRoot(), m_clipHide->Get<TVAnimClip>(), 0, 1.0f, 1.0f);
}

// --- wind -------------------------------------------------------------------------------

void TWindGuide::LoadOwnMembers()
{
    // The orbital system must stay last: SetVisible handles the first three alike and index 3 by
    // itself.
    constexpr std::string_view kSystems[] = {"m_psDustOrbital", "m_psGeyser", "m_psPollenOrbital", "m_psOrbital"};
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i] = Ref(kSystems[i]);
        m_renderers[i] = Ref(std::string(kSystems[i]) + "Renderer");
    }
    m_tornado = Ref("m_tornado");
    m_ripple = Ref("m_aiRippleTornado");
}

void TWindGuide::SetVisible(bool flag)
{
    TGuide::SetVisible(flag);
    if (!IsInCurrentNode())
        return;
    for (std::size_t i = 0; i < 3; ++i)
        GeometrySetVisibility(m_systems[i]->Get<TVDrawable>(), flag);
    auto* tornado = m_tornado->Get<TVDrawable>();
    GeometrySetVisibility(tornado, flag);
    auto* orbital = m_systems[3]->Get<TVParticleSystem>();
    // The orbital system goes to kNoLayer for either flag, so it is kept from drawing by its layer
    // and not by a visibility switch.
    if (orbital != nullptr)
        orbital->SetRenderLayer(kNoLayer);
    GeometrySetVertexDiffuseAlpha(tornado, 1.0f);
    for (std::size_t i = 0; i < 3; ++i)
        SetTiledGeometryOpacity(m_renderers[i]->Get<TVTilingRenderer>(), 1.0f);
    // StartFade(false) turns this force off, so it is turned on again here whether the guide is
    // shown or hidden.
    ParticleSystemEnableForce(orbital, 0, true);
    if (auto* ripple = m_ripple->Get<TVAIRipple>()) {
        if (flag)
            AddTickOnNodeLoaded(*ripple);
        else
            RemoveTickOnNodeLoaded(*ripple);
    }
}

void TWindGuide::StartFade(bool flag)
{
    TGuide::StartFade(flag);
    if (!IsInCurrentNode())
        return;
    if (!flag)
        StartSound(m_loopStopSound);
    // Follows the flag in both directions, unlike the stop sound, which belongs to the fade out.
    ParticleSystemEnableForce(m_systems[3]->Get<TVParticleSystem>(), 0, flag);
}

// --- the manager ------------------------------------------------------------------------

TVAIGuidesManager::TVAIGuidesManager(const TVBehaviourContext& context) : VudurirBehaviour(context) {}

TVAIGuidesManager::~TVAIGuidesManager() = default;

void TVAIGuidesManager::BindReferences()
{
    m_personality = Bind("m_player_personality_var");
    m_testDone = Bind("m_player_personality_test_done_var");
    m_puzzleWon = Bind("m_guidePuzzleWon_var");
    BindUnused({"m_aiGeoColorController", "m_offrand_effect", "m_offrand_effect_emitter_dummy"});
    // The stored places are found under fixed global names, not through members of the manager's
    // data as the three variables above are.
    for (std::size_t i = 0; i < kKinds; ++i)
        m_positions[i] = std::make_unique<TVBaseRef>(Scene(), std::string(kPositionVariables[i]));
    LoadList(TGuide::Kind::Fire, "fireGuides");
    LoadList(TGuide::Kind::Wind, "windGuides");
    LoadList(TGuide::Kind::Water, "waterGuides");
    SubscribeStart();
    SubscribeStop();
}

void TVAIGuidesManager::LoadList(TGuide::Kind kind, std::string_view list)
{
    const std::string name(list);
    const std::uint32_t count = ReadListSize(*this, name + ".size");
    auto& guides = m_lists[Index(kind)];
    // A guide's index is the number its position variable stores, so the order of the data must be
    // kept. The prefix ends in a dot because member names are appended to it directly.
    for (std::uint32_t i = 0; i < count; ++i) {
        guides.push_back(TGuide::Make(m_context, kind));
        guides.back()->LoadMembers(*this, name + ".item[" + std::to_string(i) + "].");
    }
}

// DrawPlace takes a varying number of random values, so another order here would give other places
// from the same random sequence.
void TVAIGuidesManager::Activate()
{
    // Water, wind, fire: the order the draws come in.
    for (TGuide::Kind kind : {TGuide::Kind::Water, TGuide::Kind::Wind, TGuide::Kind::Fire})
        ChoosePlace(kind);
}

void TVAIGuidesManager::ChoosePlace(TGuide::Kind kind)
{
    const auto& guides = m_lists[Index(kind)];
    const std::int8_t stored = GetS8Value(CellOf(*m_positions[Index(kind)]));
    // With four places, 0 to 3 pick one directly. A stored -1 means none and leads quietly to a
    // draw, while 4 or -2 does so with a warning.
    if (stored >= 0 && static_cast<std::size_t>(stored) < guides.size()) {
        m_current[Index(kind)] = guides[static_cast<std::size_t>(stored)].get();
        return;
    }
    if (stored != -1)
        TVLog::WarningLine(Name() + ": the " + std::string(kKindNames[Index(kind)]) + " guide's place " +
                           std::to_string(stored) + " is none of its " + std::to_string(guides.size()) +
                           " places; it is drawn as if none were stored");
    // The outcome is kept in m_current alone; the position variable is not written here. It is
    // null when no place of the kind may be used at the start.
    m_current[Index(kind)] = DrawPlace(kind);
}

TGuide* TVAIGuidesManager::DrawPlace(TGuide::Kind kind)
{
    const auto& guides = m_lists[Index(kind)];
    // Searched for before drawing, both to know that a draw can succeed and to have a place to
    // fall back on.
    const auto valid = std::find_if(guides.begin(), guides.end(), [](const auto& g) { return g->IsValidAtStart(); });
    if (valid == guides.end()) {
        TVLog::WarningLine(Name() + ": no " + std::string(kKindNames[Index(kind)]) +
                           " guide may stand at the start; that guide is left out");
        return nullptr;
    }
    const auto range = static_cast<std::uint32_t>(guides.size());
    // Draws over the whole list and rejects places not valid at the start, which leaves the valid
    // ones equally likely. With two valid among five, a draw succeeds two times in five; the
    // budget bounds a run of misses.
    for (int draw = 0; draw < kDrawBudget; ++draw) {
        TGuide* guide = guides[m_context.random.Next(range)].get();
        if (guide->IsValidAtStart())
            return guide;
    }
    return valid->get();
}

void TVAIGuidesManager::Deactivate()
{
    UnsubscribeStart();
    UnsubscribeStop();
}

void TVAIGuidesManager::Start()
{
    // Set only when something switches the manager's subtree on; the
    // loader activates behaviours through their own Activate.
    if (IsActive())
        return;
    UpdateHotspots();
    for (TGuide::Kind kind : {TGuide::Kind::Fire, TGuide::Kind::Wind, TGuide::Kind::Water})
        for (const auto& guide : m_lists[Index(kind)])
            guide->Activate();
    // Visibility waits for the frame event instead of being set during the load. Removing first
    // keeps a single handler when Start runs twice before a frame.
    Scene().FrameEvent().Remove<&TVAIGuidesManager::OnFirstFrame>(this);
    Scene().FrameEvent().Add<&TVAIGuidesManager::OnFirstFrame>(this);
}

void TVAIGuidesManager::Stop()
{
    if (IsActive())
        return;
    // Worked out afresh on leaving, so a test finished or a puzzle won at this node counts from
    // here on.
    UpdateHotspots();
    for (TGuide::Kind kind : {TGuide::Kind::Fire, TGuide::Kind::Wind, TGuide::Kind::Water})
        for (const auto& guide : m_lists[Index(kind)])
            guide->Deactivate();
}

void TVAIGuidesManager::UpdateHotspots()
{
    // All are switched off before one is chosen, so at most one listed guide has its hotspot
    // enabled afterwards, and none before the test is done or once the puzzle is won.
    for (TGuide::Kind kind : {TGuide::Kind::Fire, TGuide::Kind::Water, TGuide::Kind::Wind})
        for (const auto& guide : m_lists[Index(kind)])
            guide->SetHotspotEnabled(false);
    if (!ReadBool(*m_testDone) || ReadBool(*m_puzzleWon))
        return;
    TGuide* assigned = nullptr;
    // The personality's numbers run wind, water, fire, the reverse of the kind's own order, so the
    // value cannot be used as a kind directly. Other values leave all hotspots off.
    switch (GetS8Value(CellOf(*m_personality))) {
    case 0: assigned = Current(TGuide::Kind::Wind); break;
    case 1: assigned = Current(TGuide::Kind::Water); break;
    case 2: assigned = Current(TGuide::Kind::Fire); break;
    default: break;
    }
    // Null also when the matching kind has no current place.
    if (assigned != nullptr)
        assigned->SetHotspotEnabled(true);
}

void TVAIGuidesManager::OnFirstFrame()
{
    Scene().FrameEvent().Remove<&TVAIGuidesManager::OnFirstFrame>(this);
    UpdateGuideVisibility();
}

void TVAIGuidesManager::UpdateGuideVisibility()
{
    const bool won = ReadBool(*m_puzzleWon);
    for (TGuide::Kind kind : {TGuide::Kind::Fire, TGuide::Kind::Wind, TGuide::Kind::Water}) {
        const TGuide* current = Current(kind);
        // A guide is here when its current place or that place's twin stands at the current node.
        const bool here = current != nullptr && (current->IsInCurrentNode() ||
                                                 (current->Adjacent() != nullptr && current->Adjacent()->IsInCurrentNode()));
        // The whole list gets the same flag, and SetVisible skips places at other nodes. If the
        // current place is at B, a load of node A therefore hides the place at A. A won puzzle
        // hides them all.
        for (const auto& guide : m_lists[Index(kind)])
            guide->SetVisible(here && !won);
    }
}

}  // namespace vt
