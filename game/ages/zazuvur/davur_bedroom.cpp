// Serves the keys "w1_z09_n010", "w1_z09_n020", "w1_z09_n030", "w1_z09_n040",
// "w1_z09_n050", "w1_z09_n060", "w1_z09_n070" and "w1_z09_plants".
#include "game/ages/zazuvur/davur_bedroom.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>

#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "game/interface/geometry_fader.h"
#include "core/loading/node_loader.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// Sets a bedroom's lamps, necklace, cabinet, key board and plants to match the game state as each
// node is activated. BindReferences resolves the data's members, and Activate then reads the
// variables through On and shows the result. Lamps and necklace are small helpers shared by the
// nodes; they silence a halo by giving its fader an alpha range of zero through SavedFader, which
// gets at the object with FaderOf. Two nodes also look at the previous node to choose between a
// fresh and a continued scene. The plants differ: they go on changing after activation, driven by
// interpolator callbacks.
TVAIGeometryFader* FaderOf(TVBaseRef* reference)
{
    TVBase* found = reference != nullptr ? reference->Resolve() : nullptr;
    if (found == nullptr)
        return nullptr;
    if (auto* fader = dynamic_cast<TVAIGeometryFader*>(found))
        return fader;
    // A missing object is accepted as null, but an object of another type is an error in the data
    // and is thrown with the reference's name and both types.
    throw TVInvalidCastError(reference->Name(), typeid(*found), typeid(TVAIGeometryFader));
}

// When there is no fader the stored range stays as it was.
void SavedFader::Save(TVBaseRef* reference)
{
    if (TVAIGeometryFader* fader = FaderOf(reference)) {
        m_alphaMin = fader->AlphaMin();
        m_alphaMax = fader->AlphaMax();
    }
}

// This leaves the stored range alone, so a Restore can follow it.
void SavedFader::Zero(TVBaseRef* reference) const
{
    if (TVAIGeometryFader* fader = FaderOf(reference))
        fader->SetAlphaRange(0.0f, 0.0f);
}

// This puts back what Save stored, so a caller that wants the fader's own range must have called
// Save before.
void SavedFader::Restore(TVBaseRef* reference) const
{
    if (TVAIGeometryFader* fader = FaderOf(reference))
        fader->SetAlphaRange(m_alphaMin, m_alphaMax);
}

DavurBedroomNode::DavurBedroomNode(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context)
{
}

bool DavurBedroomNode::On(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(Typed(variable), m_context.warnings);
}

// The order of the two geometries matters: Show treats entry 0 as the lamp and entry 1 as its
// glow.
void DrawableLamp::Bind(const TVAIObject& behaviour, std::string_view variableMember, std::string_view geometryMember,
                        std::string_view faderMember)
{
    behaviour.BindRef(variable, variableMember);
    geometry = BindArrayOf<TVDrawableRef>(behaviour, geometryMember, 2);
    behaviour.BindRef(fader, faderMember);
}

// The lamp is switched by its visible flag, but the glow by its alpha. When off, the fader's range
// also becomes 0 to 0, so that it has no brighter value to bring the glow back to. When on, the
// fader is touched only if the caller asks for it, which needs an earlier Save.
void DrawableLamp::Show(bool on, bool restoreFader)
{
    TVDrawableRef* lamp = Element(geometry, 0);
    TVDrawableRef* glow = Element(geometry, 1);
    GeometrySetVisibility(lamp != nullptr ? lamp->Get() : nullptr, on);
    WidgetSetAlpha(glow != nullptr ? glow->Get() : nullptr, on ? 1.0f : 0.0f);
    if (!on)
        saved.Zero(fader.get());
    else if (restoreFader)
        saved.Restore(fader.get());
}

void Necklace::Bind(const TVAIObject& behaviour, std::string_view groundVariable)
{
    behaviour.BindRef(panel, "m_necklace_panel");
    behaviour.BindRef(state, "m_necklace_panel_state");
    behaviour.BindRef(onGround, groundVariable);
}

// The argument is handed back so that a caller can read the variable, show the panel and decide
// about the halo in one condition. When the necklace does not lie there, the panel is not touched.
bool Necklace::Show(bool lies)
{
    if (lies)
        PanelSetStateVideo(Typed(panel), Resolved(state));
    return lies;
}

// --- n010 ------------------------------------------------------------------------------

w1_z09_n010::w1_z09_n010(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n010::BindReferences()
{
    m_lamp60.Bind(*this, "m_lamp60Open_variable", "m_lamp60geo", "m_lamp60faders_name");
    BindUnusedRefs(*this, m_unused, {"m_fullscreen_panel", "m_fullscreen_panel_state", "m_hotspot"});
}

// Nothing here saves the fader, so a lamp that is on leaves it as it is.
void w1_z09_n010::Activate()
{
    SubscribeStart();
    m_lamp60.Show(On(m_lamp60.variable), false);
}

// --- n020, n070 ------------------------------------------------------------------------

void BothLampsNode::BindReferences()
{
    BindRef(m_lamp40Open, "m_lamp40Open_variable");
    BindRef(m_lamp60Open, "m_lamp60Open_variable");
    BindRef(m_lamp40geo, "m_lamp40geo");
    BindRef(m_lamp60geo, "m_lamp60geo");
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
    BindRef(m_necklaceFader, "m_necklacefader_name");
}

void BothLampsNode::ShowNecklace()
{
    // Zero uses nothing of the stored range, so a temporary is enough here; the fader's former
    // range is not kept.
    if (!m_necklace.Show(On(m_necklace.onGround)))
        SavedFader{}.Zero(m_necklaceFader.get());
}

w1_z09_n020::w1_z09_n020(const TVBehaviourContext& context) : BothLampsNode(context) {}

void w1_z09_n020::Activate()
{
    SubscribeStart();
    // A lamp that is on is left as it stands and one that is off is hidden; nothing here makes a
    // lamp visible again, unlike w1_z09_n070.
    if (!On(m_lamp40Open))
        GeometrySetVisibility(Typed(m_lamp40geo), false);
    if (!On(m_lamp60Open))
        GeometrySetVisibility(Typed(m_lamp60geo), false);
    ShowNecklace();
}

w1_z09_n070::w1_z09_n070(const TVBehaviourContext& context) : BothLampsNode(context) {}

void w1_z09_n070::Activate()
{
    SubscribeStart();
    // Both lamps are set either way, so this node does not depend on how their geometry was left.
    GeometrySetVisibility(Typed(m_lamp40geo), On(m_lamp40Open));
    GeometrySetVisibility(Typed(m_lamp60geo), On(m_lamp60Open));
    ShowNecklace();
}

// --- n050 ------------------------------------------------------------------------------

w1_z09_n050::w1_z09_n050(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n050::BindReferences()
{
    BindRef(m_lamp40Open, "m_lamp40Open_variable");
    BindRef(m_lamp40geo, "m_lamp40geo");
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
}

void w1_z09_n050::Activate()
{
    SubscribeStart();
    if (!On(m_lamp40Open))
        GeometrySetVisibility(Typed(m_lamp40geo), false);
    // The result is dropped because this node binds no fader for the necklace.
    m_necklace.Show(On(m_necklace.onGround));
}

// --- n040 ------------------------------------------------------------------------------

w1_z09_n040::w1_z09_n040(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n040::BindReferences()
{
    m_day = MemberOr<bool>("m_day", false);
    BindUnusedRefs(*this, m_unused, {"m_lampclick_panel", "m_lampclick_cmdblk"});
    // By day the necklace and lamp references stay unbound. Activate leaves on the same flag, and
    // the two tests must stay alike.
    if (m_day)
        return;
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
    m_lamp40.Bind(*this, "m_lamp40Open_variable", "m_lamp40geo", "m_lamp40faders_name");
}

// The fader is saved before the lamp can zero it, so a later visit with the
// lamp on gives the halo its own range back.
void w1_z09_n040::Activate()
{
    if (m_day)
        return;
    m_lamp40.saved.Save(m_lamp40.fader.get());
    m_lamp40.Show(On(m_lamp40.variable), true);
    m_necklace.Show(On(m_necklace.onGround));
}

// --- n060 ------------------------------------------------------------------------------

w1_z09_n060::w1_z09_n060(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n060::BindReferences()
{
    m_day = MemberOr<bool>("m_day", false);
    BindRef(m_panel, "m_panel");
    BindRef(m_video, "m_video");
    BindRef(m_buttonPanel, "m_button_panel");
    BindRef(m_buttonState, "m_button_panel_state");
    BindRef(m_doorsPanel, "m_doors_panel");
    BindRef(m_doorsState, "m_doors_panel_state");
    BindRef(m_doorsOpenFrame, "m_doors_panel_state_kf_open");
    for (std::string_view member : {"m_videoKeyframeOpen", "m_videoKeyframeHalfOpened", "m_videoKeyframeHalfClosed"}) {
        m_keyFrames.emplace_back();
        BindRef(m_keyFrames.back(), member);
    }
    // The order is used later as an index: hotspot 0 goes with the big door, hotspots 1 and 2 with
    // the inner doors.
    for (std::string_view member : {"m_subnodeHotspot", "m_subnodeHotspot2", "m_subnodeHotspot3"}) {
        m_subnodeHotspots.emplace_back();
        BindRef(m_subnodeHotspots.back(), member);
    }
    for (std::string_view member : {"m_subnodeName", "m_subnodeName2", "m_subnodeName3"})
        m_subnodeNames.push_back(GetMemberString(member));
    m_railHotspot = BindArrayOf<TVLinkNodeRef>(*this, "m_railHotspot", 2);
    m_rail = BindArrayOf<TVRailRef>(*this, "m_rail", 2);
    m_returnSpeed = MemberOr<float>("m_returnSpeed", 0.0f);
    BindRef(m_doorsOpen, "m_doorsOpen_variable");
    BindRef(m_bigDoorOpen, "m_bigDoorOpen_variable");
    BindUnusedRefs(*this, m_unused,
                   {"m_hand", "m_railGrabStartClip", "m_railGrabEndClip", "m_lampclick_panel", "m_lampclick_cmdblk"});
    // The lamp is bound by night only, which is why Activate tests the same flag before it uses
    // the lamp.
    if (!m_day)
        m_lamp60.Bind(*this, "m_lamp60Open_variable", "m_lamp60geo", "m_lamp60faders_name");
}

void w1_z09_n060::Activate()
{
    // The button starts disabled because ShowClosedCabinet does not touch it; only
    // ShowCabinetAsLeft can enable it again.
    EnableObject(Typed(m_buttonPanel), false);
    m_bigDoorIsOpen = false;
    GeometryEnable(At(m_subnodeHotspots, 0), false);
    PanelSetStateVideo(Typed(m_buttonPanel), Resolved(m_buttonState));
    // The game reads the key frames here and keeps nothing of them; the read
    // is what reports a variable of another type.
    for (const auto& keyFrame : m_keyFrames)
        GetVariableU32(Typed(keyFrame), m_context.warnings);
    if (!m_day) {
        m_lamp60.saved.Save(m_lamp60.fader.get());
        m_lamp60.Show(On(m_lamp60.variable), true);
    }
    PanelSetStateVideo(Typed(m_panel), Resolved(m_video));
    // The player's return from one of the three close views must find the cabinet as it was left;
    // an arrival from elsewhere finds it shut.
    if (BackFromASubNode())
        ShowCabinetAsLeft();
    else
        ShowClosedCabinet();
}

// The previous node's name must equal one of the three names from the data. Without a loader the
// answer is no, and the cabinet is shown closed.
bool w1_z09_n060::BackFromASubNode() const
{
    if (m_context.nodes == nullptr)
        return false;
    const std::string& previous = m_context.nodes->PreviousNodeName();
    return std::find(m_subnodeNames.begin(), m_subnodeNames.end(), previous) != m_subnodeNames.end();
}

// No variable is read here, so the picture is a closed cabinet whatever the door variables hold.
// Rail 0, which serves the closed big door, is enabled and put at its start.
void w1_z09_n060::ShowClosedCabinet()
{
    EnableObject(At(m_railHotspot, 0), true);
    EnableObject(At(m_rail, 0), true);
    RailSetPosition(At(m_rail, 0), 0.0f);
    GeometryEnable(At(m_subnodeHotspots, 0), false);
    PanelSetStateVideo(Typed(m_doorsPanel), Resolved(m_doorsState));
    GeometryEnable(At(m_subnodeHotspots, 1), false);
    GeometryEnable(At(m_subnodeHotspots, 2), false);
}

// Exactly one of the two rails is left enabled together with its hotspot: rail 0 while the big
// door is closed, rail 1 while it is open.
void w1_z09_n060::ShowCabinetAsLeft()
{
    const bool open = On(m_bigDoorOpen);
    m_bigDoorIsOpen = open;
    GeometryEnable(At(m_subnodeHotspots, 0), open);
    EnableObject(Typed(m_buttonPanel), open);
    EnableObject(At(m_railHotspot, 0), !open);
    EnableObject(At(m_rail, 0), !open);
    EnableObject(At(m_railHotspot, 1), open);
    EnableObject(At(m_rail, 1), open);
    // Only the rail now in use goes to its start; the disabled one keeps its position.
    RailSetPosition(At(m_rail, open ? 1 : 0), 0.0f);

    // The inner doors have a variable of their own and are shown from it alone, not from the big
    // door's.
    const bool doors = On(m_doorsOpen);
    GeometryEnable(At(m_subnodeHotspots, 1), doors);
    GeometryEnable(At(m_subnodeHotspots, 2), doors);
    // Open doors need the frame named by the variable; closed ones are shown by setting the video
    // without a frame.
    if (doors)
        PanelSetStateVideoFromVariable(Typed(m_doorsPanel), Resolved(m_doorsState), Typed(m_doorsOpenFrame));
    else
        PanelSetStateVideo(Typed(m_doorsPanel), Resolved(m_doorsState));
}

// --- n030 ------------------------------------------------------------------------------

namespace {

// The descent down to the key board's solution ends in w1_z06_n050.
constexpr TVNodeLocation kBelowTheBoard{1, 6, 50};

}  // namespace

w1_z09_n030::w1_z09_n030(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n030::BindReferences()
{
    BindRef(m_lamp40.variable, "m_lamp40Open_variable");
    BindRef(m_lamp60.variable, "m_lamp60Open_variable");
    m_lamp40.geometry = BindArrayOf<TVLinkNodeRef>(*this, "m_lamp40geo", 2);
    m_lamp60.geometry = BindArrayOf<TVLinkNodeRef>(*this, "m_lamp60geo", 2);
    m_lamp40.faders = BindArrayOf<TVBaseRef>(*this, "m_lamp40faders_name", 2);
    m_lamp60.faders = BindArrayOf<TVBaseRef>(*this, "m_lamp60faders_name", 2);
    m_keyPanel = BindArray2DOf<TVVideoSurfaceRef>(*this, "m_key_panel", kRows, kColumns);
    m_keyVideo = BindArray2DOf<TVBaseRef>(*this, "m_key_panel_video", kRows, kColumns);
    // Each key has two frame variables side by side, so the table holds kKeys * 2 slots, and they
    // must exist before BindRefArray3D gets the table.
    m_keyFrames = std::vector<std::unique_ptr<TVVariableRef>>(kKeys * 2);
    BindRefArray3D<TVVariableRef>(m_keyFrames, kRows, kColumns, 2, "m_key_panel_video_kf");
    // The solution is read with the same rows and columns as the panels, so one flat key index
    // fits both in ShowKeys.
    ReadArray2D<bool>(std::span<bool>(m_solution), kRows, kColumns, "solutionArray");
    BindRef(m_descentPanel, "m_descente_panel");
    BindRef(m_descentVideo, "m_descente_panel_video");
    BindRef(m_fireplaceButton, "m_fplacebutton_panel");
    BindRef(m_fireplaceButtonVideo, "m_fplacebutton_panel_video");
    BindRef(m_controlWindow, "m_ctrlpnwin_panel");
    m_controlWindowVideo = BindArrayOf<TVBaseRef>(*this, "m_ctrlpnwin_panel_video", 2);
    m_necklace.Bind(*this, "m_amuletOnFloor_variable");
    BindRef(m_necklaceFader, "m_necklacefader_name");
    BindRef(m_toN020, "m_h_to_w1_z09_n020");
    ReadMember(m_worldToGo, "m_worldToGo", 0u);
    ReadMember(m_zoneToGo, "m_zoneToGo", 0u);
    ReadMember(m_nodeToGo, "m_nodeToGo", 0u);
    BindUnusedRefs(*this, m_unused, {"m_puzzleSolved_variable", "m_lastNode_variable", "m_soundGrabAmulet"});
    for (auto& keyFrame : BindArrayOf<TVBaseRef>(*this, "m_descente_panel_video_kf", 2))
        m_unused.push_back(std::move(keyFrame));
}

void w1_z09_n030::Activate()
{
    MakeFixedReferences();
    if (!m_necklace.Show(On(m_necklace.onGround)))
        SavedFader{}.Zero(m_necklaceFader.get());
    PanelSetStateVideo(Typed(m_fireplaceButton), Resolved(m_fireplaceButtonVideo));
    // All keys are put up first. The branch after the descent then presses the ones that belong to
    // the solution.
    ShowKeys(false);
    for (const auto& key : m_keyPanel)
        EnableObject(Typed(key), false);
    // The descent panel gets its video at frame 1 but is hidden straight after, so nothing of it
    // shows on arrival.
    PanelSetStateVideoAtFrame(Typed(m_descentPanel), Resolved(m_descentVideo), 1);
    GeometrySetVisibility(Typed(m_descentPanel), false);
    for (LaserLamp* lamp : {&m_lamp40, &m_lamp60})
        for (std::size_t i = 0; i < lamp->saved.size(); ++i)
            lamp->saved[i].Save(Element(lamp->faders, i));
    const bool l40 = On(m_lamp40.variable);
    const bool l60 = On(m_lamp60.variable);
    // An ordinary arrival gets the control window's first video, an open way to w1_z09_n020 and
    // lasers that follow the two lamp variables.
    if (!AfterTheDescent()) {
        PanelSetStateVideo(Typed(m_controlWindow), ResolvedAt(m_controlWindowVideo, 0));
        GeometryEnable(Typed(m_toN020), true);
        ShowLasers(l40, l60);
        return;
    }
    // Coming back from below, the board shows its solution, the control window has its second
    // video, and the fireplace button and the way to w1_z09_n020 are shut off. The lasers are dark
    // here even if the lamp variables are on.
    ShowKeys(true);
    PanelSetStateVideo(Typed(m_controlWindow), ResolvedAt(m_controlWindowVideo, 1));
    EnableObject(Typed(m_fireplaceButton), false);
    GeometryEnable(Typed(m_toN020), false);
    ShowLasers(false, false);
}

// A second activation lets go of the old references before it names the
// objects again.
void w1_z09_n030::MakeFixedReferences()
{
    // A plain assignment from make_unique would build the new reference while the old one still
    // lived; the resets make sure the two never exist together.
    m_startLeftLaser.reset();
    m_startRightLaser.reset();
    m_toW1Z06N050.reset();
    m_startLeftLaser = std::make_unique<TVCommandBlockRef>(Scene(), "w1_z09_n030.snd_startleftlazer");
    m_startRightLaser = std::make_unique<TVCommandBlockRef>(Scene(), "w1_z09_n030.snd_startrightlazer");
    m_toW1Z06N050 = std::make_unique<TVBaseRef>(Scene(), "w1_z09_n030.tr_w1_z06_n050");
}

bool w1_z09_n030::AfterTheDescent() const
{
    // World, zone and node must all match. Without a loader the arrival counts as an ordinary one.
    return m_context.nodes != nullptr && m_context.nodes->Previous() == kBelowTheBoard;
}

// `solved` shows the solution's keys pressed; otherwise every key is up.
void w1_z09_n030::ShowKeys(bool solved)
{
    for (std::size_t key = 0; key < kKeys; ++key) {
        TVVideoSurface* panel = At(m_keyPanel, key);
        TVBase* video = ResolvedAt(m_keyVideo, key);
        // The second of a key's two frame variables is the pressed one: key 5 reads slot 5 * 2 + 1
        // = 11. Keys outside the solution are put at frame 1 even when the board is solved.
        if (solved && m_solution[key])
            PanelSetStateVideoFromVariable(panel, video, At(m_keyFrames, key * 2 + 1));
        else
            PanelSetStateVideoAtFrame(panel, video, 1);
    }
}

// Both geometries of a lamp switch together, unlike DrawableLamp, which fades its second one. The
// stored ranges and the faders share one index, so entry i must belong to fader i in both.
void w1_z09_n030::ShowLaser(LaserLamp& lamp, bool on, const std::unique_ptr<TVCommandBlockRef>& start)
{
    for (const auto& geometry : lamp.geometry)
        GeometrySetVisibility(Typed(geometry), on);
    for (std::size_t i = 0; i < lamp.saved.size(); ++i) {
        if (on)
            lamp.saved[i].Restore(Element(lamp.faders, i));
        else
            lamp.saved[i].Zero(Element(lamp.faders, i));
    }
    // The command block is started only for a laser that is on; switching one off starts nothing
    // and sends no stop.
    if (on)
        CommandBlockStart(Typed(start));
}

// Lamp 040 starts the right-hand laser, lamp 060 the left-hand one, in that
// order.
void w1_z09_n030::ShowLasers(bool l40, bool l60)
{
    ShowLaser(m_lamp40, l40, m_startRightLaser);
    ShowLaser(m_lamp60, l60, m_startLeftLaser);
}

// --- plants ----------------------------------------------------------------------------

w1_z09_plants::w1_z09_plants(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_plants::BindReferences()
{
    m_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_plant_panel", kPlants);
    m_video = BindArrayOf<TVBaseRef>(*this, "m_plant_panel_state", kPlants);
    m_interpolator = BindArrayOf<TVInterpolatorRef>(*this, "m_interpolator", kPlants);
    ReadArray<std::uint32_t>(std::span<std::uint32_t>(m_maxFps), "m_maxFPS");
    ReadArray<std::uint32_t>(std::span<std::uint32_t>(m_minFps), "m_minFPS");
}

// Both plants on one interpolator keep one handler record (the event keeps
// one per object and method), so only plant 0 follows it then. The handler
// leaves with whichever of plant and interpolator dies first.
void w1_z09_plants::Activate()
{
    SubscribeStart();
    SubscribeStop();
    for (std::size_t i = 0; i < kPlants; ++i) {
        TVBase* video = ResolvedAt(m_video, i);
        // Panel, looping and playing come before the interpolator is looked at, so a plant without
        // one still moves, just with no speed set from here.
        PanelSetStateVideo(At(m_panel, i), video);
        VideoSetLooping(video, true);
        VideoPlay(video);
        VideoSetOptimizationType(video, 3);
        if (TVInterpolatorObject* interpolator = At(m_interpolator, i)) {
            // The plant's index travels with the handler and comes back as the last argument of
            // OnValue, so one method can serve both plants. It is added before the interpolator
            // plays, so that it is in place for the first values.
            interpolator->AddValueHandler<&w1_z09_plants::OnValue>(this, static_cast<std::uint32_t>(i));
            InterpolatorPlay(interpolator);
            InterpolatorLoop(interpolator, true);
        }
    }
}

// Kept in double so that no value, however wild, passes through an integer;
// the video holds its frame at a speed of 0 or less, or NaN.
double w1_z09_plants::PlantSpeed(std::uint32_t minFps, std::uint32_t maxFps, double v)
{
    // The maximum limits what is added and not the sum. With a minimum of 10 and a maximum of 20,
    // a value of 0.5 gives 10 + 10 = 20, and a value of 3 would add 60, is held to 20 and gives
    // 30. Negative values are not held: -1 gives -10.
    const double max = maxFps;
    const double added = max * v;
    // The comparison is written so that NaN fails it and passes through as the result. By default
    // nearbyint rounds halves to the even number, so 12.5 becomes 12.
    return std::nearbyint(static_cast<double>(minFps) + (max < added ? max : added));
}

void w1_z09_plants::OnValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t plant)
{
    // The index is tested before it reaches the two speed arrays.
    if (plant >= kPlants)
        return;
    const double speed = PlantSpeed(m_minFps[plant], m_maxFps[plant], InterpolatorValue(kind, value));
    // The speed becomes a float only here, after the limit and the rounding were worked out in
    // double.
    VideoSetFPS(ResolvedAt(m_video, plant), static_cast<float>(speed));
}

}  // namespace vt
