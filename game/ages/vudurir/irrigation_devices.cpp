// Serves the keys "w4_z01_n070", "w4_z02_n160", "w4_z02_n190", "w4_z02_n200",
// "w4_z02_n290", "w4_z02_n300" and "w4_z05_n120".
#include "game/ages/vudurir/irrigation_devices.h"

#include <optional>
#include <string>
#include <utility>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/math/frame_fraction.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace irrigation = vudurir_irrigation;

namespace {

// The position in this list is the index used throughout the base class, so the order must agree
// with kDevice1 to kStream1: device 1, device 2, its block, devices 3 and 4, then the nine
// streams. The streams have to stay together at the end, because ReadCopy finds a stream by
// subtracting kStream1.
constexpr std::string_view kVariableMembers[] = {
    "m_IrrigationDevice1State_variable", "m_IrrigationDevice2State_variable",
    "m_IrrigationDevice2BlockState_variable", "m_IrrigationDevice3State_variable",
    "m_IrrigationDevice4State_variable", "m_Ruisseau1State_variable", "m_Ruisseau2State_variable",
    "m_Ruisseau3State_variable", "m_Ruisseau4State_variable", "m_Ruisseau5State_variable",
    "m_Ruisseau6State_variable", "m_Ruisseau7State_variable", "m_Ruisseau8State_variable",
    "m_Ruisseau9State_variable",
};

// The value is unsigned, so the upper bound is the whole test. The nodes use it before a state
// indexes a list of videos, as the states come from game variables and may hold a number that has
// no picture.
bool InRange(std::uint8_t value, std::size_t count)
{
    return value < count;
}

}  // namespace

// --- the shared base ---------------------------------------------------------------

TVudurirIrrigationNode::TVudurirIrrigationNode(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    // Subscribing here covers all the nodes below, whose own constructors do nothing but call this
    // one.
    SubscribeStart();
    SubscribeStop();
}

bool TVudurirIrrigationNode::Stream(int number) const
{
    // Streams are numbered from 1 while the array starts at 0, so Stream(3) reads m_streams[2].
    // The range tests stand before the indexing, and a number outside the range reads as a stream
    // that is off.
    return number >= 1 && number <= irrigation::kStreamCount && m_streams[static_cast<std::size_t>(number - 1)];
}

void TVudurirIrrigationNode::BindMembers()
{
    // This ties the number of names to the number of variables, so the loop cannot run past
    // either. It does not check the order, which stays the maintainer's care.
    static_assert(std::size(kVariableMembers) == std::tuple_size_v<decltype(m_variables)>);
    for (std::size_t i = 0; i < m_variables.size(); ++i) {
        m_variables[i] = Bind(kVariableMembers[i]);
        auto* variable = As<TVStateVariable>(*m_variables[i]);
        // The handler is attached only when the member is a state variable that has a value cell.
        // Any other member is skipped here, and its copy is then refreshed by Start alone.
        if (TVValue* cell = variable != nullptr ? variable->Value() : nullptr)
            cell->AddChangeHandler<&TVudurirIrrigationNode::OnStateChanged>(this);
    }
}

// Each node's Start calls this one first, because the pictures are chosen from the copies and not
// from the variables. Without it a node would be set up from whatever the copies held before the
// load.
void TVudurirIrrigationNode::Start()
{
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        ReadCopy(i);
}

const TVValue* TVudurirIrrigationNode::CopyCell(std::size_t variable) const
{
    // A variable whose reference has not been bound yields a null cell here instead of being
    // dereferenced.
    return m_variables[variable] != nullptr ? CellOf(*m_variables[variable]) : nullptr;
}

// The number copies and the stream flags live in separate members, so the index decides both the
// destination and the type that is read.
void TVudurirIrrigationNode::ReadCopy(std::size_t variable)
{
    const TVValue* cell = CopyCell(variable);
    switch (variable) {
    case kDevice1: m_device1 = GetU8Value(cell); break;
    case kDevice2: m_device2 = GetU8Value(cell); break;
    case kDevice2Block: m_device2Block = GetU8Value(cell); break;
    case kDevice3: m_device3 = GetU8Value(cell); break;
    case kDevice4: m_device4 = GetU8Value(cell); break;
    // Every index without a case of its own is taken for a stream: kStream1 goes to m_streams[0],
    // the one after it to m_streams[1]. A new variable that is not a stream needs its own case
    // above, or it would land in the flags.
    default: m_streams[variable - kStream1] = GetBoolValue(cell); break;
    }
}

// The handler receives just the cell, so the copies it feeds are found by comparing pointers. It
// refreshes the copies and nothing else; the panels, layers and sounds chosen in Start are not
// redone from here.
void TVudurirIrrigationNode::OnStateChanged(TVValue* cell)
{
    // Two members may name the same variable: each copy of it follows.
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        if (CopyCell(i) == cell)
            ReadCopy(i);
}

// --- w4_z01_n070: device 3 ---------------------------------------------------------

w4_z01_n070::w4_z01_n070(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z01_n070::BindMembers()
{
    // The base binds the state variables, which PlaceCart and the Start methods depend on, before
    // the node adds its own members.
    TVudurirIrrigationNode::BindMembers();
    m_engInterDroitVideo = BindArray("m_engInterDroit_panel_video", kSideVideos);
    m_engInterGaucheVideo = BindArray("m_engInterGauche_panel_video", kSideVideos);
    m_fluxDroitVideo = BindArray("m_fluxDroit_panel_video", kSideVideos);
    m_fluxGaucheVideo = BindArray("m_fluxGauche_panel_video", kSideVideos);
    m_chariotPanel = Bind("m_Chariot_panel");
    m_engInterDroitPanel = Bind("m_engInterDroit_panel");
    m_engInterGauchePanel = Bind("m_engInterGauche_panel");
    m_fluxDroitPanel = Bind("m_fluxDroit_panel");
    m_fluxGauchePanel = Bind("m_fluxGauche_panel");
    m_roueAubePanel = Bind("m_roueAube_panel");
    m_transmissionPanel = Bind("m_transmission_panel");
    m_chariotVideo = Bind("m_Chariot_panel_video");
    m_roueAubeVideo = Bind("m_roueAube_panel_video");
    m_transmissionVideoLoop = Bind("m_transmission_panel_video_loop");
    m_rChariot = Bind("m_r_Chariot");
    m_layerDefault = Bind("m_layer_default");
    m_layerR1offR2onR3on = GetMemberString("m_layer_r1off_r2on_r3on");
    m_layerR1onR2onR3off = GetMemberString("m_layer_r1on_r2on_r3off");
    m_layerR1onR2onR3on = GetMemberString("m_layer_r1on_r2on_r3on");
    m_rightWaterSound = Bind("m_rightWater_sound");
    m_leftWaterSound = Bind("m_leftWater_sound");
    m_leftMechSound = Bind("m_leftMech_sound");
    m_rightMechSound = Bind("m_rightMech_sound");
    ReadUnusedNumbers({"m_railGrabState", "m_railContextualState"});
}

// The paddle wheel, the transmission and the cart are set in every state of device 3. The two
// sides and their sounds depend on that state, and the layer on the streams.
void w4_z01_n070::Start()
{
    TVudurirIrrigationNode::Start();
    // The six videos that may be run below are prepared before any of them starts. The still
    // pictures and the cart's video are not in the list.
    for (TVBaseRef* video : {m_engInterDroitVideo[kRunning].get(), m_engInterGaucheVideo[kRunning].get(),
                             m_fluxDroitVideo[kRunning].get(), m_fluxGaucheVideo[kRunning].get(),
                             m_roueAubeVideo.get(), m_transmissionVideoLoop.get()})
        Optimise(video->Resolve());
    Run(*m_roueAubePanel, *m_roueAubeVideo);
    Run(*m_transmissionPanel, *m_transmissionVideoLoop);
    Show(*m_chariotPanel, *m_chariotVideo);
    // The cart comes after its video has been put on the panel, since PlaceCart also moves that
    // video to the frame for the cart's position.
    PlaceCart();

    // State 0 runs the left gears and flow, state 2 the right ones, and state 1 both. In states 0
    // and 2 the other side is given its still picture, and just the running side's water and
    // mechanism sounds are started.
    switch (Device3()) {
    case 0:
        Run(*m_engInterGauchePanel, *m_engInterGaucheVideo[kRunning]);
        Show(*m_engInterDroitPanel, *m_engInterDroitVideo[kStill]);
        Run(*m_fluxGauchePanel, *m_fluxGaucheVideo[kRunning]);
        Show(*m_fluxDroitPanel, *m_fluxDroitVideo[kStill]);
        PlaySound(*m_leftWaterSound);
        PlaySound(*m_leftMechSound);
        break;
    case 1:
        Run(*m_engInterGauchePanel, *m_engInterGaucheVideo[kRunning]);
        Run(*m_engInterDroitPanel, *m_engInterDroitVideo[kRunning]);
        Run(*m_fluxGauchePanel, *m_fluxGaucheVideo[kRunning]);
        Run(*m_fluxDroitPanel, *m_fluxDroitVideo[kRunning]);
        PlaySound(*m_leftWaterSound);
        PlaySound(*m_leftMechSound);
        PlaySound(*m_rightWaterSound);
        PlaySound(*m_rightMechSound);
        break;
    case 2:
        Run(*m_engInterDroitPanel, *m_engInterDroitVideo[kRunning]);
        Show(*m_engInterGauchePanel, *m_engInterGaucheVideo[kStill]);
        Run(*m_fluxDroitPanel, *m_fluxDroitVideo[kRunning]);
        Show(*m_fluxGauchePanel, *m_fluxGaucheVideo[kStill]);
        PlaySound(*m_rightWaterSound);
        PlaySound(*m_rightMechSound);
        break;
    // An unknown state leaves the side panels and sounds as they were, but the method carries on:
    // the layer below is chosen all the same.
    default: WarnOutOfRange("the handle position", Device3()); break;
    }

    // Stream 1 is asked first and overrides stream 3: with stream 1 off the same layer is set
    // whatever stream 3 says. With stream 1 on, stream 3 picks between the other two. Stream 2 is
    // not consulted.
    if (!Stream(1))
        SetLayer(*m_layerDefault, m_layerR1offR2onR3on);
    else
        SetLayer(*m_layerDefault, Stream(3) ? m_layerR1onR2onR3on : m_layerR1onR2onR3off);
}

// The cart goes to the rail point the handle's variable names (a point the
// rail lacks is refused: it stays at its point), and its video follows.
void w4_z01_n070::PlaceCart()
{
    auto* rail = As<TVRail>(*m_rChariot);
    // Without a rail there is no position to derive a frame from, so the cart's video is left
    // alone too.
    if (rail == nullptr)
        return;
    // The state number is used directly as the index of the rail point, and it is read from the
    // variable itself, not from the copy.
    SetRailPoint(*m_rChariot, ReadU8(Device3Variable()));
    // Choosing the point is followed by moving the rail to that point's time. If the current point
    // has no time, value_or falls back to the present position and the rail does not move.
    rail->SetPosition(rail->PointTime(rail->CurrentPoint()).value_or(rail->Position()));
    // This must follow SetPosition, because the rail's position serves as the fraction of the
    // video: at 0.5 the cart's video goes to the middle of its range.
    VideoGotoFractionOfRange(m_chariotVideo->Resolve(), rail->Position());
}

// --- w4_z02_n160: device 1 and the wheels of stream 9 ---------------------------------

w4_z02_n160::w4_z02_n160(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z02_n160::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_eauDroitePanel = Bind("m_eauDroite_panel");
    m_irrig1DroitePanel = Bind("m_irrig1_droite_panel");
    m_irrig1GauchePanel = Bind("m_irrig1_gauche_panel");
    m_irrig1MilieuPanel = Bind("m_irrig1_milieu_panel");
    m_eauDroiteVideoLoop = Bind("m_eauDroite_panel_video_loop");
    m_irrig1DroiteVideo = BindArray("m_irrig1_droite_panel_video", irrigation::kDeviceStates);
    m_irrig1GaucheVideo = BindArray("m_irrig1_gauche_panel_video", irrigation::kDeviceStates);
    m_irrig1MilieuVideo = BindArray("m_irrig1_milieu_panel_video", irrigation::kDeviceStates);
    m_rWheel = BindArray("m_r_wheel", kWheels);
    m_layerDefault = Bind("m_layer_default");
    m_layerR7offR8offR9off = GetMemberString("m_layer_r7off_r8off_r9off");
    m_layerR7onR8onR9on = GetMemberString("m_layer_r7on_r8on_r9on");
    m_layerR7onR8onR9off = GetMemberString("m_layer_r7on_r8on_r9off");
    m_waterFx = Bind("m_water_fx");
    m_waterR9Sound = Bind("m_water_r9_sound");
    for (std::string_view unused : {"m_eauDroite_panel_video", "m_irrig1_droite_panel_video_kf_maxrail",
                                    "m_irrig1_gauche_panel_video_kf_maxrail", "m_irrig1_milieu_panel_video_kf_maxrail"})
        BindUnusedArray(unused, 2);
    ReadUnusedNumbers({"m_railContextualState", "m_railGrabState"});
}

// Device 1 and the streams are handled independently. An unknown device state is reported and its
// three panels are skipped, while the layer, the water and the wheels are still set.
void w4_z02_n160::Start()
{
    TVudurirIrrigationNode::Start();
    // The check also protects the subtraction below, which is unsigned and would wrap for a larger
    // state. With two states, state 0 gives entry 1 and state 1 gives entry 0.
    if (InRange(Device1(), irrigation::kDeviceStates)) {
        // The pair holds the video of state 1 first.
        const std::size_t k = irrigation::kDeviceStates - 1u - Device1();
        Show(*m_irrig1DroitePanel, *m_irrig1DroiteVideo[k]);
        Show(*m_irrig1GauchePanel, *m_irrig1GaucheVideo[k]);
        Show(*m_irrig1MilieuPanel, *m_irrig1MilieuVideo[k]);
    } else {
        WarnOutOfRange("device 1's state", Device1());
    }

    // With stream 7 off, stream 9 is not asked at all. The layer is the one thing set on this
    // path; the water effect, its sound and the wheels keep the state they had.
    if (!Stream(7)) {
        SetLayer(*m_layerDefault, m_layerR7offR8offR9off);
        return;
    }
    if (Stream(9)) {
        SetLayer(*m_layerDefault, m_layerR7onR8onR9on);
        SetVisible(*m_waterFx, true);
        PlaySound(*m_waterR9Sound);
        Run(*m_eauDroitePanel, *m_eauDroiteVideoLoop);
        for (const Ref& wheel : m_rWheel) {
            // The range is set before the time, so that time 0 falls on the lower end of the range
            // now in force. After a load with stream 9 off the range would otherwise still begin
            // at 0.45.
            SetRailRange(*wheel, 0.0f, 0.55f);
            SetRailTime(*wheel, 0.0f);
        }
    } else {
        SetLayer(*m_layerDefault, m_layerR7onR8onR9off);
        SetVisible(*m_waterFx, false);
        StopSound(*m_waterR9Sound);
        for (const Ref& wheel : m_rWheel) {
            // The counterpart of the branch above: the wheels are held to the upper part of the
            // rail and start at its far end. The two ranges overlap between 0.45 and 0.55.
            SetRailRange(*wheel, 0.45f, 1.0f);
            SetRailTime(*wheel, 1.0f);
        }
    }
}

// --- w4_z02_n190: device 2's cart, traps and rope ---------------------------------------

w4_z02_n190::w4_z02_n190(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z02_n190::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_chariotPanel = Bind("m_chariot_panel");
    // In carriage order: the front side's left, centre and right, then the back's.
    constexpr std::string_view kTextures[] = {"m_chariot_front_left_texture", "m_chariot_front_center_texture",
                                              "m_chariot_front_right_texture", "m_chariot_back_left_texture",
                                              "m_chariot_back_center_texture", "m_chariot_back_right_texture"};
    // One texture per carriage state is what lets Start index the array with device 2's state
    // after a single range check.
    static_assert(std::size(kTextures) == irrigation::kCarriageStates);
    for (std::size_t i = 0; i < m_chariotTextures.size(); ++i)
        m_chariotTextures[i] = Bind(kTextures[i]);
    m_leftTrapPanel = Bind("m_leftTrap_panel");
    m_ropePanel = Bind("m_rope_panel");
    m_rightTrapPanel = Bind("m_rightTrap_panel");
    m_leftTrapState = BindArray("m_leftTrap_panel_state", irrigation::kBlockStates);
    m_ropeState = BindArray("m_rope_panel_state", irrigation::kBlockStates);
    m_rightTrapState = BindArray("m_rightTrap_panel_state", irrigation::kBlockStates);
}

void w4_z02_n190::Start()
{
    TVudurirIrrigationNode::Start();
    // A carriage without a picture is reported but does not end the method, since the traps and
    // the rope depend on the block, which is a separate variable.
    if (InRange(Device2(), irrigation::kCarriageStates))
        Show(*m_chariotPanel, *m_chariotTextures[Device2()]);
    else
        WarnOutOfRange("the carriage", Device2());

    const std::uint8_t block = Device2Block();
    if (!InRange(block, irrigation::kBlockStates)) {
        WarnOutOfRange("the block", block);
        return;
    }
    // The block picks the same entry from all three lists, so they must be stored in the same
    // order: block 1 shows the second picture of the left trap, the rope and the right trap.
    Show(*m_leftTrapPanel, *m_leftTrapState[block]);
    Show(*m_ropePanel, *m_ropeState[block]);
    Show(*m_rightTrapPanel, *m_rightTrapState[block]);
}

// --- w4_z02_n200: device 2's jacks, trap doors and the water of streams 4 and 6 -------

namespace {

// The jacks' picture by carriage (rows) and block (columns).
constexpr std::uint8_t kJackTable[irrigation::kCarriageStates][irrigation::kBlockStates] = {
    {15, 11, 4}, {14, 1, 12}, {7, 10, 13}, {5, 6, 4}, {8, 0, 9}, {7, 3, 2},
};

// Carriage 1 with block 2 gives picture 12. Two pictures serve two combinations: 4 for carriages 0
// and 3 with block 2, and 7 for carriages 2 and 5 with block 0. The table's 18 cells therefore
// need just the 16 pictures 0 to 15.
std::optional<std::size_t> JackPicture(std::uint8_t carriage, std::uint8_t block)
{
    if (!InRange(carriage, irrigation::kCarriageStates) || !InRange(block, irrigation::kBlockStates))
        return std::nullopt;
    // Both indices have been checked by now. The result goes straight into the jacks' video lists,
    // so a new table value must stay below kJackPictures, the length those lists are bound with.
    return kJackTable[carriage][block];
}

}  // namespace

w4_z02_n200::w4_z02_n200(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z02_n200::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_cric1Panel = Bind("m_cric1_panel");
    m_cric2Panel = Bind("m_cric2_panel");
    m_cric3Panel = Bind("m_cric3_panel");
    m_cric1Video = BindArray("m_cric1_panel_video", kJackPictures);
    m_cric2Video = BindArray("m_cric2_panel_video", kJackPictures);
    m_cric3Video = BindArray("m_cric3_panel_video", kJackPictures);
    m_cric2Static = BindArray("m_cric2_panel_static", irrigation::kCarriagePositions);
    m_riviereDroitePanel = Bind("m_riviereDroite_panel");
    m_riviereDroiteVideoLoop = Bind("m_riviereDroite_panel_video_loop");
    m_trappeDroitePanel = Bind("m_trappeDroite_panel");
    m_trappeGauchePanel = Bind("m_trappeGauche_panel");
    m_trappeDroiteVideo = BindArray("m_trappeDroite_panel_video", 4);
    m_trappeGaucheVideo = BindArray("m_trappeGauche_panel_video", irrigation::kBlockStates);
    m_rPoignee = BindArray("m_r_poignee", 2);
    m_waterLeftR4Fx = Bind("m_waterLeftR4_fx");
    m_waterRightR6Fx = Bind("m_waterRightR6_fx");
    m_waterRightR6Sound = Bind("m_waterRightR6_sound");
    BindUnusedArray("m_cric1_panel_video_kfmax", kJackPictures);
    BindUnusedArray("m_riviereDroite_panel_video", 2);
    BindUnused({"m_layer_default", "m_layer_r3off_r4off_r5off_r6off", "m_layer_r3on_r4on_r5on_r6on",
                "m_layer_r3on_r4on_r5on_r6off", "m_layer_r3on_r4off_r5on_r6on"});
    ReadUnusedNumbers({"m_railContextualState", "m_railGrabState"});
}

void w4_z02_n200::Start()
{
    TVudurirIrrigationNode::Start();
    // Looping is set once here, ahead of ShowTrapsAndWater, which shows and plays the river when
    // stream 3 runs and the block lets water through to the right.
    Loop(m_riviereDroiteVideoLoop->Resolve());
    // Both handles go back to their first point and to time 0 on each load, whatever the device's
    // state.
    for (const Ref& handle : m_rPoignee) {
        SetRailPoint(*handle, 0);
        SetRailTime(*handle, 0.0f);
    }
    // ShowJacks goes first because it is the one that reports a block out of range;
    // ShowTrapsAndWater relies on that and stays silent about it.
    ShowJacks();
    ShowTrapsAndWater();
}

void w4_z02_n200::ShowJacks()
{
    const std::optional<std::size_t> picture = JackPicture(Device2(), Device2Block());
    // The two values are tested apart, although the missing picture already tells that one is
    // wrong, so that the warning names the right one, or both are reported.
    if (!InRange(Device2(), irrigation::kCarriageStates))
        WarnOutOfRange("the carriage", Device2());
    if (!InRange(Device2Block(), irrigation::kBlockStates))
        WarnOutOfRange("the block", Device2Block());
    if (picture) {
        // Jacks 1 and 3 use the same table entry, so their video lists must be in the same order.
        Show(*m_cric1Panel, *m_cric1Video[*picture]);
        Show(*m_cric3Panel, *m_cric3Video[*picture]);
    }
    // Jack 2 stands still on the front side, the stills of the positions
    // stored centre, right, left.
    constexpr std::size_t kFrontStill[irrigation::kCarriagePositions] = {2, 0, 1};
    // The still depends on the carriage alone, so on the front side jack 2 gets its picture even
    // when the block is out of range. On the back side it needs the table, like the other two
    // jacks. Position 0 takes still 2, position 1 still 0 and position 2 still 1.
    if (irrigation::CarriageSide(Device2()) == 0)
        Show(*m_cric2Panel, *m_cric2Static[kFrontStill[irrigation::CarriagePosition(Device2())]]);
    else if (picture)
        Show(*m_cric2Panel, *m_cric2Video[*picture]);
}

void w4_z02_n200::ShowTrapsAndWater()
{
    TVBase* river = m_riviereDroiteVideoLoop->Resolve();
    // The left trap's videos are stored by block, the right trap's are not: blocks 0, 1 and 2 take
    // its entries 1, 0 and 2. The doors are set whatever the water does.
    switch (Device2Block()) {
    case 2:
        Show(*m_trappeDroitePanel, *m_trappeDroiteVideo[2]);
        Show(*m_trappeGauchePanel, *m_trappeGaucheVideo[2]);
        // Block 2 sends the water to the left: the left effect is on, the right one and its sound
        // are off. As in the other cases, nothing about the water is touched while stream 3 is
        // off.
        if (Stream(3)) {
            SetVisible(*m_waterLeftR4Fx, true);
            SetVisible(*m_waterRightR6Fx, false);
            StopSound(*m_waterRightR6Sound);
        }
        break;
    case 1:
        Show(*m_trappeDroitePanel, *m_trappeDroiteVideo[0]);
        Show(*m_trappeGauchePanel, *m_trappeGaucheVideo[1]);
        // Block 1 feeds both sides, so both effects are on and the river on the right is shown and
        // played.
        if (Stream(3)) {
            Show(*m_riviereDroitePanel, *m_riviereDroiteVideoLoop);
            Play(river);
            SetVisible(*m_waterLeftR4Fx, true);
            SetVisible(*m_waterRightR6Fx, true);
            PlaySound(*m_waterRightR6Sound);
        }
        break;
    case 0:
        Show(*m_trappeDroitePanel, *m_trappeDroiteVideo[1]);
        Show(*m_trappeGauchePanel, *m_trappeGaucheVideo[0]);
        // Block 0 is the reverse of block 2: the river, its effect and its sound are on at the
        // right, and the left effect is hidden.
        if (Stream(3)) {
            Show(*m_riviereDroitePanel, *m_riviereDroiteVideoLoop);
            Play(river);
            SetVisible(*m_waterLeftR4Fx, false);
            SetVisible(*m_waterRightR6Fx, true);
            PlaySound(*m_waterRightR6Sound);
        }
        break;
    default: break;  // ShowJacks has said so
    }
}

// --- w4_z02_n290: device 2's cart from node 290 ---------------------------------------

namespace {

// The travel video's frame at position t: frames 1 to N - 3 of a video of N
// frames, and frame 1 for a video too short for that range.
std::uint32_t CartFrame(std::uint32_t frames, float t)
{
    constexpr std::uint32_t kTail = 3;
    // A video of 100 frames gives the range 1 to 97 and one of 5 frames the range 1 to 2. With 4
    // frames or fewer the range shrinks to frame 1, which also keeps the unsigned subtraction from
    // wrapping for counts below 3.
    return FrameAtFraction(1, frames > kTail + 1 ? frames - kTail : 1, t);
}

}  // namespace

w4_z02_n290::w4_z02_n290(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z02_n290::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_chariotPanel = Bind("m_chariot_panel");
    m_chariotVideo = Bind("m_chariot_panel_video");
    m_rRailDroite = Bind("m_r_railDroite");
    m_rRailGauche = Bind("m_r_railGauche");
    m_ropePanel = Bind("m_rope_panel");
    m_ropeState = BindArray("m_rope_panel_state", irrigation::kBlockStates);
    ReadUnusedNumbers({"m_railContextualState", "m_railGrabState"});
}

void w4_z02_n290::Start()
{
    TVudurirIrrigationNode::Start();
    // A wrong block costs just the rope's picture; the cart is still placed. A wrong carriage,
    // tested next, ends the method, as everything after it is derived from the carriage.
    if (InRange(Device2Block(), irrigation::kBlockStates))
        Show(*m_ropePanel, *m_ropeState[Device2Block()]);
    else
        WarnOutOfRange("the block", Device2Block());

    if (!InRange(Device2(), irrigation::kCarriageStates)) {
        WarnOutOfRange("the carriage", Device2());
        return;
    }
    const std::uint8_t position = irrigation::CarriagePosition(Device2());
    // The left position is the start of the travel, the right one its end, and the centre lies
    // halfway. Front and back are not told apart here.
    const float t = position == irrigation::kCarriageLeft ? 0.0f : position == irrigation::kCarriageRight ? 1.0f : 0.5f;
    TVBase* video = m_chariotVideo->Resolve();
    // The frame count is taken from the video that is about to be shown, so the stop fits its real
    // length.
    const std::uint32_t frame = CartFrame(GetVideoFrameCount(video), t);
    Show(*m_chariotPanel, *m_chariotVideo);
    VideoGotoFrame(video, frame);
    // Both rails get the same fraction that chose the video's frame, which keeps them in step with
    // the picture of the cart. Changing one of the three alone would part them.
    SetRailTime(*m_rRailGauche, t);
    SetRailTime(*m_rRailDroite, t);
    VideoSetFPS(video, kCartFps);
}

// --- w4_z02_n300: device 2's cart and hook from node 300 --------------------------------

w4_z02_n300::w4_z02_n300(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z02_n300::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_chariotPanel = Bind("m_chariot_panel");
    m_crochetPanel = Bind("m_crochet_panel");
    m_leftTrapPanel = Bind("m_leftTrap_panel");
    m_rightTrapPanel = Bind("m_rightTrap_panel");
    // The cart and the hook have one video per position, not per carriage state. The side, front
    // or back, is expressed in ShowCart by the frame the cart's video stands on.
    m_chariotVideo = BindArray("m_chariot_panel_video", irrigation::kCarriagePositions);
    m_crochetVideo = BindArray("m_crochet_panel_video", irrigation::kCarriagePositions);
    m_leftTrapStatic = BindArray("m_leftTrap_panel_static", irrigation::kBlockStates);
    m_rightTrapStatic = BindArray("m_rightTrap_panel_static", irrigation::kBlockStates);
    m_hToN290 = Bind("m_h_w4_z02_n290");
    m_rChariot = Bind("m_r_chariot");
    ReadUnusedNumbers({"m_railContextualState", "m_railGrabState"});
}

void w4_z02_n300::Start()
{
    TVudurirIrrigationNode::Start();
    // The trap doors follow the block and the cart follows the carriage, so an unknown block is
    // reported without keeping ShowCart from running.
    if (InRange(Device2Block(), irrigation::kBlockStates)) {
        Show(*m_leftTrapPanel, *m_leftTrapStatic[Device2Block()]);
        Show(*m_rightTrapPanel, *m_rightTrapStatic[Device2Block()]);
    } else {
        WarnOutOfRange("the block", Device2Block());
    }
    ShowCart();
}

void w4_z02_n300::ShowCart()
{
    // A carriage beyond the back side's right changes nothing, the way to
    // node 290 included.
    if (!InRange(Device2(), irrigation::kCarriageStates)) {
        WarnOutOfRange("the carriage", Device2());
        return;
    }
    // The pictures of each position stored centre, right, left.
    constexpr std::size_t kPicture[irrigation::kCarriagePositions] = {2, 0, 1};
    // Position 0 takes entry 2, position 1 entry 0 and position 2 entry 1. The cart and the hook
    // share the index, so both lists must keep that order.
    const std::size_t picture = kPicture[irrigation::CarriagePosition(Device2())];
    Show(*m_chariotPanel, *m_chariotVideo[picture]);
    Show(*m_crochetPanel, *m_crochetVideo[picture]);
    const bool back = irrigation::CarriageSide(Device2()) != 0;
    // The panel is asked after Show has given it the cart's video, so the frame set at the end
    // goes to the video now on it.
    TVBase* shown = ShownOn(*m_chariotPanel);
    // The side decides three things that have to agree. At the back the rail is at 0, the way to
    // node 290 is closed and the video stands on frame 1; at the front the rail is at 1, the way
    // is open and the video stands on its last frame.
    SetRailTime(*m_rChariot, back ? 0.0f : 1.0f);
    Enable(*m_hToN290, !back);
    // The frame count doubles as the number of the last frame: a video of 40 frames goes to frame
    // 40 for the front side.
    VideoGotoFrame(shown, back ? 1 : GetVideoFrameCount(shown));
}

// --- w4_z05_n120: device 4 and the age key --------------------------------------------

w4_z05_n120::w4_z05_n120(const TVBehaviourContext& context) : TVudurirIrrigationNode(context) {}

void w4_z05_n120::BindMembers()
{
    TVudurirIrrigationNode::BindMembers();
    m_rouePanel = Bind("m_roue_panel");
    m_rouePanelD = Bind("m_roue_panel_d");
    m_rouePanelG = Bind("m_roue_panel_g");
    m_roueVideo = BindArray("m_roue_panel_video", irrigation::kDeviceStates);
    m_roueVideoD = BindArray("m_roue_panel_video_d", irrigation::kDeviceStates);
    m_roueVideoG = BindArray("m_roue_panel_video_g", irrigation::kDeviceStates);
    m_keyPanel = Bind("m_dozivaz_key_panel");
    m_keyTexture = Bind("m_dozivaz_key_panel_texture");
    m_keyTextureFin = Bind("m_dozivaz_key_panel_texture_fin");
    m_isAgeKeySuccess = Bind("m_is_age_key_success_variable");
    m_ageKeyGone = Bind("m_AgeKeyGoneState");
    m_hToN121 = Bind("m_h_w4_z05_n121");
    m_waterSfx = Bind("m_water_sfx");
    m_mistSfx = Bind("m_mist_sfx");
    // Start loops entry 2 of this list, so kWaterVideos must not drop below 3.
    m_waterVideo = BindArray("m_water_video", kWaterVideos);
    m_rWheel = BindArray2D("m_r_wheel", kWheelRails, irrigation::kDeviceStates);
    BindUnused({"m_water_panel", "m_transitionagekey_panel", "m_transitionagekey_panel_state",
                "m_irrigClosed_variable", "m_ai_chute", "m_interpolatorFadeIn", "m_interpolatorFadeOut",
                "m_sunGlare"});
    ReadUnusedStrings({"m_gateCloseState", "m_gateOpenState"});
}

void w4_z05_n120::Start()
{
    TVudurirIrrigationNode::Start();
    ShowKey();
    // This test reads the variable itself and stands outside ShowWheels, so the early return there
    // for an unknown state cannot skip it.
    if (ReadBool(Device4Variable()))
        SetVisible(*m_waterSfx, false);
    ShowWheels();
    Loop(m_waterVideo[2]->Resolve());
}

void w4_z05_n120::ShowKey()
{
    // The key has three cases. Before the success it shows its first texture; after it, the final
    // texture as long as the key is still there. Once the key is gone no texture is set, and the
    // way to node 121 is closed instead. The gone variable is not read before the success.
    if (!ReadBool(*m_isAgeKeySuccess))
        Show(*m_keyPanel, *m_keyTexture);
    else if (ReadBool(*m_ageKeyGone))
        Enable(*m_hToN121, false);
    else
        Show(*m_keyPanel, *m_keyTextureFin);
}

void w4_z05_n120::ShowWheels()
{
    const std::uint8_t d = Device4();
    // The state indexes three video lists and the rails, so the method leaves before the first
    // access when it is out of range. The water and mist effects are then not touched here either.
    if (!InRange(d, irrigation::kDeviceStates)) {
        WarnOutOfRange("device 4's state", d);
        return;
    }
    const std::pair<TVBaseRef*, TVBaseRef*> wheels[] = {{m_rouePanel.get(), m_roueVideo[d].get()},
                                                        {m_rouePanelD.get(), m_roueVideoD[d].get()},
                                                        {m_rouePanelG.get(), m_roueVideoG[d].get()}};
    for (const auto& [panel, video] : wheels) {
        // Each panel is given its video before that video is put on frame 1, so the three wheels
        // begin from the same frame.
        Show(*panel, *video);
        VideoGotoFrame(video->Resolve(), 1);
    }
    for (std::size_t i = 0; i < kWheelRails; ++i) {
        // The list is flat, with a rail per state for each wheel: with two states, wheel rail 1 in
        // state 1 is entry 1 * 2 + 1 = 3. The rails of the other state are left alone.
        TVBaseRef& rail = *m_rWheel[i * irrigation::kDeviceStates + d];
        SetRailTime(rail, 0.0f);
        SetRailPoint(rail, 0);
    }
    // State 1 hides both the water and the mist. In state 0 neither is switched on here; they keep
    // the visibility they had.
    if (d == 1) {
        SetVisible(*m_waterSfx, false);
        SetVisible(*m_mistSfx, false);
    }
}

}  // namespace vt
