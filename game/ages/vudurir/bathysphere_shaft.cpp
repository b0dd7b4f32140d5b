// Serves the keys "w4_z06_n030", "w4_z06_n070", "w4_z06_n080", "w4_z06_n110",
// "w4_z06_n250" and "w4_z06_n290".
#include "game/ages/vudurir/bathysphere_shaft.h"

#include "core/hierarchy/hierarchy_rail.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The strings are read by index and kept in order, so entry L belongs to water level L. With a
// count of 6 the result holds entries 0 to 5, and a caller must check the level against that count
// before indexing.
std::vector<std::string> LayerStates(const TVAIObject& object, std::size_t count)
{
    std::vector<std::string> states;
    for (std::size_t i = 0; i < count; ++i)
        states.push_back(object.GetMemberString(TVAIObject::ElementName("m_state", {i})));
    return states;
}

// Moves a video inside its own range: 0 is the range's start, 1 its end. The reference is resolved
// at the call, so no pointer to the video is kept here.
void ToFraction(TVBaseRef& video, float t)
{
    VideoGotoFractionOfRange(video.Resolve(), t);
}

}  // namespace

// --- the shared variables ------------------------------------------------------------

TVVudurirShaftNode::TVVudurirShaftNode(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    // Done here once for all the shaft's classes, so a derived constructor adds a subscription
    // only for something beyond Start, as the bathysphere's interior does for Stop.
    SubscribeStart();
}

// The readers in the header dereference these references without a check. A class must therefore
// call this from its BindMembers before its Start uses them, or bind the one it needs itself.
void TVVudurirShaftNode::BindShaftVariables()
{
    m_bathyState = Bind("m_bathy_state");
    m_bathydoorState = Bind("m_bathydoor_state");
    m_waterLevel = Bind("m_water_level");
    m_drainState = Bind("m_drain_state");
    m_irrigationZ05 = Bind("m_irrigation_z05");
    m_irrigationZ02 = Bind("m_irrigation_z02");
    m_bathyWater = Bind("m_bathy_water");
}

// Time and point are set together so that the rail's two notions of position agree. With 4 points
// the index is 3; with 0 points the unsigned subtraction wraps to the largest value. A reference
// that is no rail gets no point at all.
void TVVudurirShaftNode::RailToEnd(TVBaseRef& rail) const
{
    SetRailTime(rail, 1.0f);
    // A rail without points refuses the wrapped index: it keeps its point.
    if (auto* r = As<TVRail>(rail))
        SetRailPoint(rail, static_cast<std::uint32_t>(r->PointCount()) - 1u);
}

// --- the door above the empty shaft ---------------------------------------------------

w4_z06_n030::w4_z06_n030(const TVBehaviourContext& context) : TVVudurirShaftNode(context) {}

void w4_z06_n030::BindMembers()
{
    // This class skips BindShaftVariables, so WaterLevel is the one reader it may call; the other
    // references stay unset.
    m_waterLevel = Bind("m_water_level");
    m_doorPanel = Bind("m_door_panel");
    m_doorPanelState = Bind("m_door_panel_state");
}

void w4_z06_n030::Start()
{
    // At another level nothing is touched, and the panel keeps the state the node was loaded with.
    if (WaterLevel() == 0)
        Show(*m_doorPanel, *m_doorPanelState);
}

// --- the shaft from above --------------------------------------------------------------

w4_z06_n070::w4_z06_n070(const TVBehaviourContext& context) : TVVudurirShaftNode(context) {}

void w4_z06_n070::BindMembers()
{
    BindShaftVariables();
    m_hotspotPrec = Bind("m_hotspot_prec");
    m_hotspotNext = Bind("m_hotspot_next");
    m_layerDefault = Bind("m_layer_default");
    // The layer names are copied once at binding, while the water level that picks one of them is
    // read later, in Start.
    m_state = LayerStates(*this, kLevels);
    // One geometry for each level 0 to 5, indexed by the level itself. The drain's node differs:
    // it has none for level 0 and indexes by level minus one.
    m_waterGeometry = BindArray("m_waterGeometry", kLevels);
    m_doorPanel = Bind("m_door_panel");
    m_doorPanelState = Bind("m_door_panel_state");
    m_evacuationPanel = Bind("m_evacuation_panel");
    m_evacuationPanelState = Bind("m_evacuation_panel_state");
}

void w4_z06_n070::Start()
{
    // The way back is open in one case of three: bathysphere up and its door open. Up with the
    // door closed shuts it and shows the door panel; down shuts it and shows no panel.
    if (!BathysphereUp()) {
        Enable(*m_hotspotPrec, false);
    } else if (DoorOpen()) {
        Enable(*m_hotspotPrec, true);
    } else {
        Enable(*m_hotspotPrec, false);
        Show(*m_doorPanel, *m_doorPanelState);
    }

    // Hiding the whole list first leaves at most one water visible, whatever the scene had set.
    for (Ref& water : m_waterGeometry)
        SetVisible(*water, false);
    const std::uint8_t level = WaterLevel();
    // Both lists have six entries, so 5 is the last level they can answer. A larger one keeps the
    // water hidden and the layer as it was.
    if (level < kLevels) {
        SetVisible(*m_waterGeometry[level], true);
        SetLayer(*m_layerDefault, m_state[level]);
    } else {
        WarnOutOfRange("water level", level);
    }

    // An empty shaft closes the way on. The evacuation picture runs here when either zone 05 or
    // zone 02 sends water.
    if (level == 0) {
        Enable(*m_hotspotNext, false);
        if (Inflow())
            Run(*m_evacuationPanel, *m_evacuationPanelState);
    }
}

// --- the pump room ------------------------------------------------------------------------

w4_z06_n080::w4_z06_n080(const TVBehaviourContext& context) : TVVudurirShaftNode(context) {}

void w4_z06_n080::BindMembers()
{
    BindShaftVariables();
    m_portePanel = BindArray("m_porte_panel", 2);
    m_portePanelState = BindArray("m_porte_panel_state", 2);
    m_porteRail = Bind("m_porte_r");
    m_barrePanel = BindArray("m_barre_panel", 2);
    // The two dimensions are stored flat, row by row: [i][j] lies at i * 2 + j.
    m_barrePanelState = BindArray2D("m_barre_panel_state", 2, 2);
    m_barreRail = Bind("m_barre_r");
    m_pompePanel = Bind("m_pompe_panel");
    m_pompePanelState = Bind("m_pompe_panel_state");
    m_chutePanel = BindArray("m_chute_panel", 2);
    m_chutePanelState = BindArray("m_chute_panel_state", 2);
    m_hublotPanel = BindArray("m_hublot_panel", kPortholes);
    // Eleven pictures for five portholes: the levels 0 to 4 pick the odd ones, 1, 3, 5, 7 and 9.
    m_hublotPanelState = BindArray("m_hublot_panel_state", kPortholePictures);
    BindUnused({"m_cache_panel", "m_cache_panel_state", "m_outside_h"});
}

void w4_z06_n080::Start()
{
    // Both door panels are put on the last picture of their videos, and the rail below goes to its
    // end with them, so that picture and rail show the same position.
    for (std::size_t i = 0; i < 2; ++i) {
        Show(*m_portePanel[i], *m_portePanelState[i]);
        ToFraction(*m_portePanelState[i], 1.0f);
    }
    RailToEnd(*m_porteRail);

    // [i][0] of each bar, row by row.
    Show(*m_barrePanel[0], *m_barrePanelState[0]);
    // Index 2 is [1][0], as 1 * 2 + 0 = 2; index 1 would be the first bar's second picture.
    Show(*m_barrePanel[1], *m_barrePanelState[2]);
    Run(*m_pompePanel, *m_pompePanelState);
    // Asks for zone 02 alone. Inflow would also answer true for water from zone 05 and start the
    // falls for it.
    if (InflowZ02())
        for (std::size_t i = 0; i < 2; ++i)
            Run(*m_chutePanel[i], *m_chutePanelState[i]);

    // Porthole L shows picture 2L + 1.
    const std::uint8_t level = WaterLevel();
    // Level 3 shows panel 3 with picture 7. A level of 5 or more would index past the panels, so
    // it is logged instead.
    if (level < kPortholes)
        Show(*m_hublotPanel[level], *m_hublotPanelState[2u * level + 1u]);
    else
        WarnOutOfRange("water level", level);
    // Picture 0 is set to loop whatever the level is, though the choice above, being odd, cannot
    // have shown it.
    Loop(m_hublotPanelState[0]->Resolve());
}

// --- the gear room ------------------------------------------------------------------------

w4_z06_n110::w4_z06_n110(const TVBehaviourContext& context) : TVVudurirShaftNode(context) {}

void w4_z06_n110::BindMembers()
{
    BindShaftVariables();
    m_bathy = BindArray("m_bathy", 2);
    // Two sides of eleven pictures in one flat list, which Bathy indexes: side 1, picture 8 is 1 *
    // 11 + 8 = 19.
    m_bathyStates = BindArray2D("m_bathy_states", 2, kBathyPictures);
    m_engrenage = Bind("m_engrenage");
    m_engrenageState = BindArray("m_engrenage_state", 2);
    m_rouePanel = Bind("m_roue_panel");
    m_rouePanelState = Bind("m_roue_panel_state");
    m_roueRail = BindArray("m_roue_rail", kWheelRails);
    m_porte = Bind("m_porte");
    m_porteState = Bind("m_porte_state");
    m_hTo120 = Bind("m_h_to_120");
    m_hTo060 = Bind("m_h_to_060");
    m_hTo290 = Bind("m_h_to_290");
    m_hTo300 = Bind("m_h_to_300");
    m_evacuationSound = Bind("m_evacuation_sound");
}

// The picture goes on the panel of the same side. Start asks for play with pictures 1, 2, 8 and 9,
// which it has set to loop, and not with 5 and 6.
void w4_z06_n110::ShowBathy(std::size_t side, std::size_t picture, bool play) const
{
    Show(*m_bathy[side], Bathy(side, picture));
    if (play)
        Play(Bathy(side, picture).Resolve());
}

void w4_z06_n110::Start()
{
    const bool inflow = Inflow();
    const bool drain = DrainOpen();
    Show(*m_rouePanel, *m_rouePanelState);
    // The wheel's rails follow the drain: all at their end when it is open, all at time 0 and
    // point 0 when it is shut.
    for (Ref& rail : m_roueRail)
        if (drain) {
            RailToEnd(*rail);
        } else {
            SetRailTime(*rail, 0.0f);
            SetRailPoint(*rail, 0);
        }
    if (drain && inflow)
        PlaySound(*m_evacuationSound);

    const std::uint8_t level = WaterLevel();
    Show(*m_engrenage, *m_engrenageState[level != 0 ? 1 : 0]);
    // One of these two ways is closed on each start: at level 5 the one to 120, below it the one
    // to 060, and then the door is shown as well.
    if (level >= 5) {
        Enable(*m_hTo120, false);
    } else {
        Enable(*m_hTo060, false);
        Show(*m_porte, *m_porteState);
    }

    // Level 0 counts as side 1 even with the bathysphere down. With water and the bathysphere
    // down, side 0 is used. The way closed matches the side, so the other of the two stays as
    // loaded.
    std::size_t side = 0;
    if (level == 0 || BathysphereUp()) {
        Enable(*m_hTo300, false);
        side = 1;
    } else {
        Enable(*m_hTo290, false);
    }
    // Looping is set on the chosen side before ShowBathy plays one of these pictures.
    for (std::size_t picture : {1, 2, 8, 9})
        Loop(Bathy(side, picture).Resolve());

    // With the drain open, level 3 gives picture 2, levels above it picture 5, and levels below it
    // none. With the drain shut, levels 0 and 1 give 8, level 2 gives 9, level 3 gives 1, and the
    // rest 6.
    if (drain) {
        if (level == 3) {
            // The sound may already run from the drain: playing it again
            // restarts it, as the game does.
            if (inflow)
                PlaySound(*m_evacuationSound);
            ShowBathy(side, 2, true);
        } else if (level > 3) {
            ShowBathy(side, 5, false);
        }
    } else if (level <= 1) {
        ShowBathy(side, 8, true);
    } else if (level == 2) {
        ShowBathy(side, 9, true);
    } else if (level == 3) {
        ShowBathy(side, 1, true);
    } else {
        ShowBathy(side, 6, false);
    }
}

// --- inside the bathysphere ---------------------------------------------------------------

w4_z06_n250::w4_z06_n250(const TVBehaviourContext& context) : TVVudurirShaftNode(context)
{
    SubscribeStop();
}

void w4_z06_n250::BindMembers()
{
    BindShaftVariables();
    m_bathyPanel = Bind("m_bathy_panel");
    m_bathyPanelState = BindArray("m_bathy_panel_state", 8);
    m_engr2 = Bind("m_engr2");
    m_engr2State = Bind("m_engr2_state");
    m_engr3 = Bind("m_engr3");
    m_engr3State = BindArray("m_engr3_state", 2);
    m_engr4 = Bind("m_engr4");
    m_engr4State = BindArray("m_engr4_state", 6);
    m_porte = Bind("m_porte");
    m_porteState = BindArray("m_porte_state", 2);
    m_manetteBathy = Bind("m_manette_bathy");
    m_manetteBathyState = Bind("m_manette_bathy_state");
    m_manetteBathyRail = Bind("m_manette_bathy_r");
    m_manettePorte = Bind("m_manette_porte");
    m_manettePorteState = Bind("m_manette_porte_state");
    m_manettePorteRail = Bind("m_manette_porte_r");
    m_nextNodeHotspot = BindArray("m_next_node_h", 2);
    m_evacuation = Bind("m_evacuation");
    m_evacuationState = Bind("m_evacuation_state");
    m_ecoulement = Bind("m_ecoulement");
    m_ecoulementState = Bind("m_ecoulement_state");
}

void w4_z06_n250::Start()
{
    const bool inflow = Inflow();
    const std::uint8_t level = WaterLevel();
    const bool door = DoorOpen();
    const bool up = BathysphereUp();
    const bool drain = DrainOpen();
    static_cast<void>(BathyWater());

    Show(*m_evacuation, *m_evacuationState);
    Show(*m_manetteBathy, *m_manetteBathyState);
    Show(*m_manettePorte, *m_manettePorteState);
    Show(*m_engr2, *m_engr2State);
    // The flow needs water coming in and a shut drain; an open drain leaves it unstarted.
    if (inflow && !drain)
        Run(*m_ecoulement, *m_ecoulementState);

    // The base is 3 for up and 5 for down, and an open door adds one: up and closed 3, up and open
    // 4, down and closed 5, down and open 6.
    std::size_t view = up ? 3 : 5;
    Enable(*m_nextNodeHotspot[up ? 1 : 0], false);
    Show(*m_engr3, *m_engr3State[up ? 0 : 1]);
    // The lever's picture and its rail take the same fraction, so that what is drawn and where the
    // rail stands agree. The door's lever below follows the same rule.
    ToFraction(*m_manetteBathyState, up ? 0.0f : 1.0f);
    SetRailTime(*m_manetteBathyRail, up ? 0.0f : 1.0f);

    if (door)
        ++view;
    ToFraction(*m_manettePorteState, door ? 1.0f : 0.0f);
    SetRailTime(*m_manettePorteRail, door ? 1.0f : 0.0f);
    // Down gives 5 whatever the door does; the door decides between 2 and 0 only when the
    // bathysphere is up.
    const std::size_t gear = !up ? 5 : door ? 2 : 0;

    Show(*m_engr4, *m_engr4State[gear]);
    Show(*m_bathyPanel, *m_bathyPanelState[view]);
    Show(*m_porte, *m_porteState[level != 0 ? 1 : 0]);
}

// --- the drain ------------------------------------------------------------------------------

w4_z06_n290::w4_z06_n290(const TVBehaviourContext& context) : TVVudurirShaftNode(context) {}

void w4_z06_n290::BindMembers()
{
    BindShaftVariables();
    m_drainPanel = Bind("m_drain_panel");
    m_drainPanelState = Bind("m_drain_panel_state");
    m_hotspotPrec = Bind("m_hotspot_prec");
    m_layerDefault = Bind("m_layer_default");
    m_state = LayerStates(*this, kLevels);
    // Five waters for levels 1 to 5, so level L lies at L - 1, while the layer names above have an
    // entry for level 0 too.
    m_waterGeometry = BindArray("m_waterGeometry", kWaters);
    BindUnused({"m_evacuation", "m_evacuation_state"});
}

void w4_z06_n290::Start()
{
    const std::uint8_t level = WaterLevel();
    // The panel is left out only when the drain is open and the level is 0 or 1. An open drain at
    // level 2 still shows it.
    if (!(DrainOpen() && level < 2))
        Show(*m_drainPanel, *m_drainPanelState);
    for (Ref& water : m_waterGeometry)
        SetVisible(*water, false);
    // Must come before the lookups below, which have no entry for such a level. The waters are
    // already hidden by now.
    if (level >= kLevels)
        return;
    SetLayer(*m_layerDefault, m_state[level]);
    // Handling 0 apart also keeps level - 1u from wrapping. Level 5 shows index 4.
    if (level == 0)
        Enable(*m_hotspotPrec, false);
    else
        SetVisible(*m_waterGeometry[level - 1u], true);
}

}  // namespace vt
