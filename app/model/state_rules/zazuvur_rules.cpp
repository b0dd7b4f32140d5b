/*
 * Ties the saved variables of the Zazuvur sections to the controls of an editor tab, in both
 * directions. Constant slots name each variable, edits write the variables and whatever follows
 * from them, and refreshes read the variables back into the controls. All of them share the
 * context, which carries the variables, an optional tab, the short demo flag and the updating
 * count. Edits also run without a tab, while refreshes then do nothing. Row and float edits are
 * ignored while updates are held, so a refresh can move those controls without writing back. The
 * three refresh-all functions choose the sections to show and cover them again before the single
 * refreshes uncover the visited ones.
 */
#include "app/model/state_rules/zazuvur_rules.h"

namespace vt {

namespace {

using C = TVZazuvurControl;
using Hold = TVUpdatingCounter::Scope;

// sound_puzzle (puzzle_status, davur_status: u32)
constexpr TVStateSlot kPuzzleStatus = StateSlot("sound_puzzle", "puzzle_status");
constexpr TVStateSlot kDavurStatus = StateSlot("sound_puzzle", "davur_status");
constexpr TVStateSlot kSoundSolved = StateSlot("sound_puzzle", "is_solved");
constexpr TVStateSlot kSoundEnabled = StateSlot("sound_puzzle", "is_enable");
// personality_test
constexpr TVStateSlot kDoneSoundPuzzle =
    StateSlot("personality_test", "player_personality_w5_z02_n030_DoneSoundPuzzle");
constexpr TVStateSlot kSeeZizidaGecko = StateSlot("personality_test", "player_personality_w5_z04_n050_SeeZizidaGecko");
constexpr TVStateSlot kSeeViduziFlute = StateSlot("personality_test", "player_personality_w5_z04_n130_SeeViduziFlute");
// live_action_zazuvur
constexpr TVStateSlot kDavurLeftLab = StateSlot("live_action_zazuvur", "Davur_AsLeaveLab");
constexpr TVStateSlot kViduziInGarden = StateSlot("live_action_zazuvur", "viduzi_in_garden");
constexpr TVStateSlot kViduziInGarden2 = StateSlot("live_action_zazuvur", "viduzi_in_garden2");
// The firstTime variables behind a check box are stored inverted: a checked box means false. The
// edits negate on the way in and the refreshes negate on the way out, so both sides must change
// together.
constexpr TVStateSlot kFirstTimeGarden2View = StateSlot("live_action_zazuvur", "firstTime_w5_z04_n040");
constexpr TVStateSlot kFirstTimeGardenSpeech = StateSlot("live_action_zazuvur", "firstTime_w5_z04_n050");
constexpr TVStateSlot kViduziHappy = StateSlot("live_action_zazuvur", "viduzi_happy_w5_z04_n050");
constexpr TVStateSlot kFirstTimeStudy = StateSlot("live_action_zazuvur", "firstTime_w5_z04_n090");
constexpr TVStateSlot kViduziInStudy = StateSlot("live_action_zazuvur", "viduzi_in_study");
constexpr TVStateSlot kViduziAtVivarium = StateSlot("live_action_zazuvur", "viduzi_at_vivarium");
constexpr TVStateSlot kFirstTimeGarden2Speech = StateSlot("live_action_zazuvur", "firstTime_w5_z04_n130");
constexpr TVStateSlot kFirstTimeBook = StateSlot("live_action_zazuvur", "firstTime_w1_z06_n010");
// zazuvur_general
constexpr TVStateSlot kElectricityOn = StateSlot("zazuvur_general", "electricity_on");
constexpr TVStateSlot kLensState = StateSlot("zazuvur_general", "microscope_lens_state");  // u8
constexpr TVStateSlot kBeetlesOut = StateSlot("zazuvur_general", "butterflys_out");
constexpr TVStateSlot kStudyDoorOpen = StateSlot("zazuvur_general", "z04_n120_door_open");
constexpr TVStateSlot kBridgeAt200 = StateSlot("zazuvur_general", "bridge_at200");
constexpr TVStateSlot kElevatorMiddle = StateSlot("zazuvur_general", "z01_n040_elevator");
constexpr TVStateSlot kElevatorBottom = StateSlot("zazuvur_general", "z01_n190_elevator");
constexpr TVStateSlot kDesordre = StateSlot("zazuvur_general", "z07_desordre");
constexpr TVStateSlot kDeskDoorOpen = StateSlot("zazuvur_general", "z09_n060_door_open");
constexpr TVStateSlot kDeskDrawerOpen = StateSlot("zazuvur_general", "z09_n060_drawer_open");
constexpr TVStateSlot kNecklaceOnGround = StateSlot("zazuvur_general", "necklace_on_ground");
constexpr TVStateSlot kDomeOpen = StateSlot("zazuvur_general", "dome_door_open");
constexpr TVStateSlot kFireStarted = StateSlot("zazuvur_general", "z05_n020_fire_started");
// The dials and lamps marked f32 hold game values, not control positions. The refreshes convert
// them through a scale's PositionOf, while their edits expect a value that is already converted.
constexpr TVStateSlot kOvenDial1 = StateSlot("zazuvur_general", "z05_n051_dial1_pos");  // f32
constexpr TVStateSlot kOvenDial2 = StateSlot("zazuvur_general", "z05_n051_dial2_pos");  // f32
constexpr TVStateSlot kOvenDial3 = StateSlot("zazuvur_general", "z05_n051_dial3_pos");  // f32
constexpr TVStateSlot kPillowMoved = StateSlot("zazuvur_general", "z07_n020_pillow_moved");
constexpr TVStateSlot kDeskLampOpen = StateSlot("zazuvur_general", "z09_n060_lamp_open");
constexpr TVStateSlot kBedLampOpen = StateSlot("zazuvur_general", "z09_n040_lamp_open");
constexpr TVStateSlot kSphereDoorOpened = StateSlot("zazuvur_general", "z06_n020_door_opened");
constexpr TVStateSlot kSpherePivoted = StateSlot("zazuvur_general", "z06_n010_sphere_pivoted");
constexpr TVStateSlot kOilLamp = StateSlot("zazuvur_general", "davur_desk_lamp_position");  // f32
// others
constexpr TVStateSlot kSeenDozivaz = StateSlot("sound", "seen_dozivaz");
constexpr TVStateSlot kAmuletFound = StateSlot("amulet", "is_found");
constexpr TVStateSlot kGarden2LampOn = StateSlot("family_tree", "lamp_is_on");
constexpr TVStateSlot kGarden2Lamp = StateSlot("family_tree", "lamp_position");  // f32
constexpr TVStateSlot kFamilySolved = StateSlot("family_tree", "puzzle_solved");
constexpr TVStateSlot kAntennaActivated = StateSlot("antenna_puzzle", "is_activated");
constexpr TVStateSlot kFireplaceSolved = StateSlot("fireplace_puzzle", "puzzle_solved");
// zazuvur_puzzle_visited
constexpr TVStateSlot kSoundVisited = StateSlot("zazuvur_puzzle_visited", "m_sound_visited");
constexpr TVStateSlot kPowerVisited = StateSlot("zazuvur_puzzle_visited", "m_power_visited");
constexpr TVStateSlot kWaterwheelVisited = StateSlot("zazuvur_puzzle_visited", "m_waterwheel_visited");
constexpr TVStateSlot kTelescopeVisited = StateSlot("zazuvur_puzzle_visited", "m_telescope_visited");
constexpr TVStateSlot kFireplaceVisited = StateSlot("zazuvur_puzzle_visited", "m_fire_place_visited");
constexpr TVStateSlot kFamilyVisited = StateSlot("zazuvur_puzzle_visited", "m_family_visited");
// power_puzzle (row levels: u8)
constexpr TVStateSlot kLever = StateSlot("power_puzzle", "waterwheel_button_on");
// clap1 belongs to row 3 and clap2 to row 4. The button is shown as pressed only when both are
// closed; the other four rows have no clap.
constexpr TVStateSlot kClap1 = StateSlot("power_puzzle", "clap1_open");
constexpr TVStateSlot kClap2 = StateSlot("power_puzzle", "clap2_open");
// The row arrays here and below run in parallel and count from 0, so index 2 is row 3 and index 3
// is row 4. Reordering one of them alone would pair a row with another row's level, flag or
// control.
constexpr std::array<TVStateSlot, 6> kRowLevels{
    StateSlot("power_puzzle", "row1_powerlevel"), StateSlot("power_puzzle", "row2_powerlevel"),
    StateSlot("power_puzzle", "row3_powerlevel"), StateSlot("power_puzzle", "row4_powerlevel"),
    StateSlot("power_puzzle", "row5_powerlevel"), StateSlot("power_puzzle", "row6_powerlevel"),
};
constexpr std::array<TVStateSlot, 6> kRowOn{
    StateSlot("power_puzzle", "row1_on"), StateSlot("power_puzzle", "row2_on"), StateSlot("power_puzzle", "row3_on"),
    StateSlot("power_puzzle", "row4_on"), StateSlot("power_puzzle", "row5_on"), StateSlot("power_puzzle", "row6_on"),
};
constexpr std::array<C, 6> kRowControls{C::Row1, C::Row2, C::Row3, C::Row4, C::Row5, C::Row6};

constexpr TVControlSlot Entry(C control, TVStateSlot slot)
{
    return {ControlId(control), slot};
}

// What each edition shows: the long demo only the Davur Puzzle and the
// elevator, the short demo the fireplace, Davur' room, the linking chamber,
// the bridge and the book; the full edition everything.
constexpr TVControlSlot kLongDemoSlots[] = {
    Entry(C::DavurStatus, kPuzzleStatus),  Entry(C::DavurState, kDavurStatus),
    Entry(C::Elevator, kElevatorMiddle),   Entry(C::Elevator, kElevatorBottom),
};
// A control that shows two variables needs one entry for each, as the elevator has in the list
// above. This list and that one share no control.
constexpr TVControlSlot kShortDemoSlots[] = {
    Entry(C::Bridge, kBridgeAt200),
    Entry(C::VudurirBook, kFirstTimeBook),
    Entry(C::DeskDoorOpened, kDeskDoorOpen),
    Entry(C::DeskCompartmentsOpened, kDeskDrawerOpen),
    Entry(C::NecklaceOnGround, kNecklaceOnGround),
    Entry(C::DeskLampOn, kDeskLampOpen),
    Entry(C::BedLampOn, kBedLampOpen),
    Entry(C::FireplaceSolved, kFireplaceSolved),
    Entry(C::SphereOpened, kSphereDoorOpened),
};
// Holds only what neither demo list has, so the full edition needs all three lists together.
// ViduziWhere and WaterwheelButton appear twice because each is worked out from two variables.
constexpr TVControlSlot kFullEditionSlots[] = {
    Entry(C::GardenViduzi, kViduziInGarden),
    Entry(C::SeenFromGarden2, kFirstTimeGarden2View),
    Entry(C::GardenSpeechDone, kFirstTimeGardenSpeech),
    Entry(C::Gecko, kViduziHappy),
    Entry(C::LensSize, kLensState),
    Entry(C::ViduziWhere, kViduziInStudy),
    Entry(C::ViduziWhere, kViduziAtVivarium),
    Entry(C::BeetlesOut, kBeetlesOut),
    Entry(C::StudyDoorUnlocked, kStudyDoorOpen),
    Entry(C::Garden2Viduzi, kViduziInGarden2),
    Entry(C::Garden2SpeechDone, kFirstTimeGarden2Speech),
    Entry(C::Garden2LampOn, kGarden2LampOn),
    Entry(C::Garden2LampPosition, kGarden2Lamp),
    Entry(C::WaterwheelLever, kLever),
    Entry(C::Row1, kRowLevels[0]),
    Entry(C::Row2, kRowLevels[1]),
    Entry(C::Row3, kRowLevels[2]),
    Entry(C::Row4, kRowLevels[3]),
    Entry(C::Row5, kRowLevels[4]),
    Entry(C::Row6, kRowLevels[5]),
    Entry(C::WaterwheelButton, kClap1),
    Entry(C::WaterwheelButton, kClap2),
    Entry(C::DomeOpened, kDomeOpen),
    Entry(C::AntennaActivated, kAntennaActivated),
    Entry(C::FireStarted, kFireStarted),
    Entry(C::OvenDial1, kOvenDial1),
    Entry(C::OvenDial2, kOvenDial2),
    Entry(C::OvenDial3, kOvenDial3),
    Entry(C::PillowMoved, kPillowMoved),
    Entry(C::FamilyPuzzleSolved, kFamilySolved),
    Entry(C::OilLamp, kOilLamp),
};

// Joined at compile time by a lambda that is called on the spot. The size is the sum of the three
// lists, 4 + 9 + 31 = 44, so a new entry in one of them grows the array without further changes; a
// new list must be added to both the size and the loops.
constexpr auto kAllControlSlots = [] {
    std::array<TVControlSlot, std::size(kLongDemoSlots) + std::size(kShortDemoSlots) + std::size(kFullEditionSlots)>
        all{};
    std::size_t n = 0;
    for (const TVControlSlot& e : kLongDemoSlots)
        all[n++] = e;
    for (const TVControlSlot& e : kShortDemoSlots)
        all[n++] = e;
    for (const TVControlSlot& e : kFullEditionSlots)
        all[n++] = e;
    return all;
}();

// The covered sections.
constexpr C kCoveredSections[] = {C::DavurPuzzle, C::Power, C::Fireplace, C::Observatory, C::ViduziRoom};

using namespace tab_controls;
void Show(TVStateTabView& tab, std::initializer_list<C> controls, bool visible)
{
    for (C c : controls)
        tab.SetVisible(ControlId(c), visible);
}

// The rows to these levels: with the tab by moving the row up-downs, whose
// events run the row edits; without it by running the row edits directly.
void SetRows(TVZazuvurContext& z, const std::array<std::uint8_t, 6>& levels)
{
    // The row edit counts rows from 1, hence the i + 1. Either way the edit is skipped while
    // updates are held, so calling this under a hold changes no saved level.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (TVStateTabView* tab = z.Tab())
            Move(*tab, kRowControls[i], levels[i]);
        else
            ZazuvurSetRowPower(z, static_cast<int>(i) + 1, levels[i]);
    }
}

// What either fireplace lamp does after its own write.
void FireplaceLampChanged(TVZazuvurContext& z, bool on, bool otherLampOn)
{
    TVStateTabView* tab = z.Tab();
    // Switching one lamp off is enough to take back the solved state, and the variable is cleared
    // even without a tab. Switching a lamp on never solves the puzzle: it only makes the box
    // available again, and only if the other lamp is already on.
    if (!on) {
        if (tab) {
            Check(*tab, C::FireplaceSolved, false);
            Enable(*tab, C::FireplaceSolved, false);
        }
        ZazuvurSetFireplaceSolved(z, false);
    } else if (otherLampOn && tab) {
        Enable(*tab, C::FireplaceSolved, true);
    }
}

// Keeps a refresh from changing what it shows: while the updating count is held, a moved control
// must not replace the saved float with one derived from its position.
void WriteGuardedF32(TVZazuvurContext& z, TVStateSlot slot, float value)
{
    if (z.IsUpdating())
        return;
    z.WriteF32(slot, value);
}

}  // namespace

// --- edits of one variable ---

void ZazuvurSetSoundPuzzleVisited(TVZazuvurContext& z, bool value) { z.WriteBool(kSoundVisited, value); }
void ZazuvurSetViduziInGarden(TVZazuvurContext& z, bool value) { z.WriteBool(kViduziInGarden, value); }
void ZazuvurSetSeenFromGarden2(TVZazuvurContext& z, bool value) { z.WriteBool(kFirstTimeGarden2View, !value); }

// The variable is a single byte. A negative index, such as -1 for no choice, is ignored, and so is
// anything above 255, because the cast would wrap 256 to 0.
void ZazuvurSetLensSize(TVZazuvurContext& z, int index)
{
    if (index < 0 || index > 0xFF)
        return;
    z.WriteU8(kLensState, static_cast<std::uint8_t>(index));
}

void ZazuvurSetBeetlesOut(TVZazuvurContext& z, bool value) { z.WriteBool(kBeetlesOut, value); }
void ZazuvurSetStudyDoorUnlocked(TVZazuvurContext& z, bool value) { z.WriteBool(kStudyDoorOpen, value); }
// The list order is the reverse of the variable: entry 0 stands for true. Any other index, -1
// included, writes false.
void ZazuvurSetBridge(TVZazuvurContext& z, int index) { z.WriteBool(kBridgeAt200, index == 0); }
void ZazuvurSetViduziInGarden2(TVZazuvurContext& z, bool value) { z.WriteBool(kViduziInGarden2, value); }
void ZazuvurSetGarden2LampOn(TVZazuvurContext& z, bool value) { z.WriteBool(kGarden2LampOn, value); }
void ZazuvurSetGarden2LampPosition(TVZazuvurContext& z, float value) { WriteGuardedF32(z, kGarden2Lamp, value); }
void ZazuvurSetDeskDoorOpened(TVZazuvurContext& z, bool value) { z.WriteBool(kDeskDoorOpen, value); }
void ZazuvurSetDeskCompartmentsOpened(TVZazuvurContext& z, bool value) { z.WriteBool(kDeskDrawerOpen, value); }
void ZazuvurSetDomeOpened(TVZazuvurContext& z, bool value) { z.WriteBool(kDomeOpen, value); }
void ZazuvurSetAntennaActivated(TVZazuvurContext& z, bool value) { z.WriteBool(kAntennaActivated, value); }
void ZazuvurSetObservatoryVisited(TVZazuvurContext& z, bool value) { z.WriteBool(kTelescopeVisited, value); }
void ZazuvurSetFireplaceSolved(TVZazuvurContext& z, bool value) { z.WriteBool(kFireplaceSolved, value); }
void ZazuvurSetFireplaceVisited(TVZazuvurContext& z, bool value) { z.WriteBool(kFireplaceVisited, value); }
void ZazuvurSetFireStarted(TVZazuvurContext& z, bool value) { z.WriteBool(kFireStarted, value); }
void ZazuvurSetOvenDial1(TVZazuvurContext& z, float value) { WriteGuardedF32(z, kOvenDial1, value); }
void ZazuvurSetOvenDial2(TVZazuvurContext& z, float value) { WriteGuardedF32(z, kOvenDial2, value); }
void ZazuvurSetOvenDial3(TVZazuvurContext& z, float value) { WriteGuardedF32(z, kOvenDial3, value); }
void ZazuvurSetPillowMoved(TVZazuvurContext& z, bool value) { z.WriteBool(kPillowMoved, value); }
void ZazuvurSetFamilyPuzzleSolved(TVZazuvurContext& z, bool value) { z.WriteBool(kFamilySolved, value); }
void ZazuvurSetFamilyVisited(TVZazuvurContext& z, bool value) { z.WriteBool(kFamilyVisited, value); }
void ZazuvurSetOilLampPosition(TVZazuvurContext& z, float value) { WriteGuardedF32(z, kOilLamp, value); }

// --- edits with rules ---

void ZazuvurSetDavurPuzzleStatus(TVZazuvurContext& z, int index)
{
    if (index < 0)
        return;
    z.WriteU32(kPuzzleStatus, static_cast<std::uint32_t>(index));
    const bool done = index == 3;
    // The dependent cells are all set before the first of them is applied, so no apply runs while
    // one of the others still has its old value.
    z.SetBool(kSoundSolved, done);
    z.SetBool(kDoneSoundPuzzle, done);
    // Once the sound puzzle is done, the power follows the waterwheel's rows.
    z.SetBool(kElectricityOn, done ? !(z.GetBool(kRowOn[2]) && z.GetBool(kRowOn[3])) : true);
    z.Apply(kSoundSolved);
    z.Apply(kElectricityOn);
    z.Apply(kDoneSoundPuzzle);
}

// Translates the list entry through a table, because the saved status numbers have gaps: entry 1
// stores 2, entry 2 stores 3 and entry 3 stores 8. Only entry 3 disables the sound puzzle and
// marks Davur as having left the lab. That mark matters later, because the power edits cut the
// electricity only when it is set.
void ZazuvurSetDavurState(TVZazuvurContext& z, int index)
{
    struct State {
        std::uint32_t davurStatus;
        bool puzzleEnabled;
    };
    static constexpr State kStates[] = {{0, true}, {2, true}, {3, true}, {8, false}};
    // An index outside the table leaves both cells as they are; they are still applied, and the
    // lab flag below becomes false.
    if (index >= 0 && index < static_cast<int>(std::size(kStates))) {
        z.SetU32(kDavurStatus, kStates[index].davurStatus);
        z.SetBool(kSoundEnabled, kStates[index].puzzleEnabled);
    }
    z.Apply(kDavurStatus);
    z.Apply(kSoundEnabled);
    z.WriteBool(kDavurLeftLab, index == 3);
}

// The gecko personality flag needs two things at once: the speech done and gecko entry 0 chosen.
// This edit knows the first and reads the second from the tab; ZazuvurSetGeckoChoice does the
// opposite. Without a tab the other half is unknown and the flag is written as false.
void ZazuvurSetGardenSpeechDone(TVZazuvurContext& z, bool value)
{
    z.SetBool(kFirstTimeGardenSpeech, !value);
    const TVStateTabView* tab = z.Tab();
    z.WriteBool(kSeeZizidaGecko, value && tab && tab->Index(ControlId(C::Gecko)) == 0);
    z.Apply(kFirstTimeGardenSpeech);
}

// The counterpart of ZazuvurSetGardenSpeechDone. With the speech box checked, entry 0 sets the
// personality flag and entry 1 clears it; with the box unchecked, both entries leave it false.
void ZazuvurSetGeckoChoice(TVZazuvurContext& z, int index)
{
    z.WriteBool(kViduziHappy, index == 0);
    const TVStateTabView* tab = z.Tab();
    const bool speechDone = tab && tab->Checked(ControlId(C::GardenSpeechDone));
    z.WriteBool(kSeeZizidaGecko, speechDone && index == 0);
}

// Two flags encode three places: entry 0 clears both, entry 1 sets only the study and entry 2 only
// the vivarium. Both are set before either is applied, and they must never be true together
// through this edit. An unknown index changes no cell and just applies the present values.
void ZazuvurSetViduziWhere(TVZazuvurContext& z, int index)
{
    switch (index) {
    case 0:
        z.SetBool(kViduziInStudy, false);
        z.SetBool(kViduziAtVivarium, false);
        break;
    case 1:
        // Choosing the study also sets its first-time flag and choosing the vivarium clears it.
        // Entry 0 leaves that flag as it was.
        z.WriteBool(kFirstTimeStudy, true);
        z.SetBool(kViduziInStudy, true);
        z.SetBool(kViduziAtVivarium, false);
        break;
    case 2:
        z.WriteBool(kFirstTimeStudy, false);
        z.SetBool(kViduziInStudy, false);
        z.SetBool(kViduziAtVivarium, true);
        break;
    default:
        break;
    }
    z.Apply(kViduziInStudy);
    z.Apply(kViduziAtVivarium);
}

// Entry 1 sets only the middle flag, entry 2 only the bottom flag, and entry 0 clears both, so the
// third position is the absence of the other two. Outside 0 to 2 the cells keep their values and
// are merely applied.
void ZazuvurSetElevator(TVZazuvurContext& z, int index)
{
    if (index >= 0 && index <= 2) {
        z.SetBool(kElevatorMiddle, index == 1);
        z.SetBool(kElevatorBottom, index == 2);
    }
    z.Apply(kElevatorMiddle);
    z.Apply(kElevatorBottom);
}

// One box drives up to three variables: making the book available clears its first-time flag and
// sets z07_desordre. The sound variable is left alone in the short demo, which relies on the flag
// that the last refresh-all stored in the context.
void ZazuvurSetVudurirBookAvailable(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kFirstTimeBook, !value);
    z.WriteBool(kDesordre, value);
    if (!z.ShortDemo())
        z.WriteBool(kSeenDozivaz, value);
}

void ZazuvurSetGarden2SpeechDone(TVZazuvurContext& z, bool value)
{
    z.SetBool(kFirstTimeGarden2Speech, !value);
    z.SetBool(kSeeViduziFlute, value);
    z.Apply(kFirstTimeGarden2Speech);
    z.Apply(kSeeViduziFlute);
}

// The necklace lies on the ground or the amulet has been found, never both: the two variables are
// written as opposites, and both are set before the first apply.
void ZazuvurSetNecklaceOnGround(TVZazuvurContext& z, bool value)
{
    z.SetBool(kAmuletFound, !value);
    z.SetBool(kNecklaceOnGround, value);
    z.Apply(kAmuletFound);
    z.Apply(kNecklaceOnGround);
}

// Opening the door also clears the pivoted flag, and closing it sets the flag, so the two stay
// opposite after every edit.
void ZazuvurSetSphereOpened(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kSphereDoorOpened, value);
    z.WriteBool(kSpherePivoted, !value);
}

// The section has two visited flags. They are written together here, while the refresh uncovers
// the section when either is set.
void ZazuvurSetPowerVisited(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kPowerVisited, value);
    z.WriteBool(kWaterwheelVisited, value);
}

// A row counts as on only at exactly its own on level; one step above or below is off. Going off
// has consequences that coming on does not undo: row 3 opens clap1, row 4 opens clap2, and any row
// unchecks the button. For example, moving row 4 off its level writes its level, clears row4_on
// and opens clap2, while clap1 stays as it was.
void ZazuvurSetRowPower(TVZazuvurContext& z, int row, int level)
{
    // ZazuvurRefreshPower moves the row controls under a hold. Without this test those moves would
    // be saved as edits and could open the claps.
    if (z.IsUpdating())
        return;
    if (row < 1 || row > 6 || level < 0 || level > 0xFF)
        return;
    const auto i = static_cast<std::size_t>(row - 1);
    const bool on = level == kZazuvurRowOnLevels[i];
    z.WriteU8(kRowLevels[i], static_cast<std::uint8_t>(level));
    z.WriteBool(kRowOn[i], on);
    // A row that reaches its on level stops here. Closing the claps and restoring the power are
    // left to ZazuvurPressWaterwheelButton.
    if (on)
        return;
    if (row == 3)
        z.WriteBool(kClap1, true);
    if (row == 4)
        z.WriteBool(kClap2, true);
    // A row going off cuts the electricity only after Davur has left the lab; before that the
    // power variable is not touched.
    if (z.GetBool(kDavurLeftLab))
        z.WriteBool(kElectricityOn, false);
    if (TVStateTabView* tab = z.Tab())
        Check(*tab, C::WaterwheelButton, false);
}

// Releasing the lever opens both claps and sends the rows to their released levels through the
// normal row edits, so the levels and on flags follow. Pulling it moves nothing: it only enables
// the row controls, and the claps stay open until the button is pressed.
void ZazuvurSetWaterwheelLever(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kLever, value);
    if (!value) {
        z.SetBool(kClap1, true);
        z.SetBool(kClap2, true);
        z.Apply(kClap1);
        z.Apply(kClap2);
        SetRows(z, kZazuvurRowsReleased);
    }
    if (TVStateTabView* tab = z.Tab())
        for (C row : kRowControls)
            Enable(*tab, row, value);
}

// Only rows 3 and 4 decide the outcome. Each clap closes if its row is on and opens if not: with
// row 3 on and row 4 off, clap1 closes, clap2 opens and the button springs back. With both on, the
// power comes on and the remaining rows are brought to their on levels too.
void ZazuvurPressWaterwheelButton(TVZazuvurContext& z)
{
    const bool row3On = z.GetBool(kRowOn[2]);
    const bool row4On = z.GetBool(kRowOn[3]);
    z.SetBool(kClap1, !row3On);
    z.SetBool(kClap2, !row4On);
    z.Apply(kClap1);
    z.Apply(kClap2);
    if (row3On && row4On) {
        z.WriteBool(kElectricityOn, true);
        // At these levels each row edit returns before its off branch, so this call neither
        // reopens a clap nor cuts the power written just above.
        SetRows(z, kZazuvurRowOnLevels);
        if (TVStateTabView* tab = z.Tab())
            Check(*tab, C::WaterwheelButton, true);
    } else {
        if (TVStateTabView* tab = z.Tab())
            Check(*tab, C::WaterwheelButton, false);
        if (z.GetBool(kDavurLeftLab))
            z.WriteBool(kElectricityOn, false);
    }
}

// The lamp is written first, then the shared rule receives its new value together with the other
// lamp's saved one. The bed lamp below mirrors this with the roles swapped.
void ZazuvurSetDeskLampOn(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kDeskLampOpen, value);
    FireplaceLampChanged(z, value, z.GetBool(kBedLampOpen));
}

void ZazuvurSetBedLampOn(TVZazuvurContext& z, bool value)
{
    z.WriteBool(kBedLampOpen, value);
    FireplaceLampChanged(z, value, z.GetBool(kDeskLampOpen));
}

// Clicking a cover is saved as a visit, so the next refresh uncovers the section again by itself.
// A section without a case is uncovered in the tab but nothing is saved for it.
void ZazuvurCoverClicked(TVZazuvurContext& z, TVZazuvurControl section)
{
    if (TVStateTabView* tab = z.Tab())
        tab->Uncover(ControlId(section), true);
    switch (section) {
    case C::DavurPuzzle:
        ZazuvurSetSoundPuzzleVisited(z, true);
        break;
    case C::Power:
        ZazuvurSetPowerVisited(z, true);
        break;
    case C::Fireplace:
        ZazuvurSetFireplaceVisited(z, true);
        break;
    case C::Observatory:
        ZazuvurSetObservatoryVisited(z, true);
        break;
    case C::ViduziRoom:
        ZazuvurSetFamilyVisited(z, true);
        break;
    default:
        break;
    }
}

// --- refreshes ---

void ZazuvurRefreshDavurPuzzle(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    if (z.GetBool(kSoundVisited))
        tab->Uncover(ControlId(C::DavurPuzzle), true);
    int davur = -1;
    // The reverse of the table in ZazuvurSetDavurState, with one addition: saved 1 and 2 both show
    // as entry 1, although choosing that entry stores 2. An unlisted value such as 4 leaves the
    // index at -1.
    switch (z.GetU32(kDavurStatus)) {
    case 0: davur = 0; break;
    case 1:
    case 2: davur = 1; break;
    case 3: davur = 2; break;
    case 8: davur = 3; break;
    default: break;
    }
    Choose(*tab, C::DavurState, davur);
    Choose(*tab, C::DavurStatus, EntryIndexOf(z.GetU32(kPuzzleStatus)));
}

void ZazuvurRefreshGarden(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    // The personality flag implies both of its conditions, so when it is set it overrides the two
    // separate variables: entry 0 and a checked speech box are shown whatever those say.
    if (z.GetBool(kSeeZizidaGecko)) {
        Choose(*tab, C::Gecko, 0);
        Check(*tab, C::GardenSpeechDone, true);
    } else {
        Choose(*tab, C::Gecko, z.GetBool(kViduziHappy) ? 0 : 1);
        Check(*tab, C::GardenSpeechDone, !z.GetBool(kFirstTimeGardenSpeech));
    }
    Check(*tab, C::SeenFromGarden2, !z.GetBool(kFirstTimeGarden2View));
    Check(*tab, C::GardenViduzi, z.GetBool(kViduziInGarden));
}

void ZazuvurRefreshStudy(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    Choose(*tab, C::LensSize, z.GetU8(kLensState));
    // The edits never set both flags, but a savegame may have them so; the study then wins over
    // the vivarium. The elevator is read in the same way, with the middle winning over the bottom.
    Choose(*tab, C::ViduziWhere, z.GetBool(kViduziInStudy) ? 1 : z.GetBool(kViduziAtVivarium) ? 2 : 0);
    Check(*tab, C::BeetlesOut, z.GetBool(kBeetlesOut));
    Check(*tab, C::StudyDoorUnlocked, z.GetBool(kStudyDoorOpen));
}

void ZazuvurRefreshElevatorBridgeBook(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    Choose(*tab, C::Elevator, z.GetBool(kElevatorMiddle) ? 1 : z.GetBool(kElevatorBottom) ? 2 : 0);
    Choose(*tab, C::Bridge, z.GetBool(kBridgeAt200) ? 0 : 1);
    Check(*tab, C::VudurirBook, !z.GetBool(kFirstTimeBook));
}

void ZazuvurRefreshGarden2(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    Check(*tab, C::Garden2Viduzi, z.GetBool(kViduziInGarden2));
    Check(*tab, C::Garden2SpeechDone, !z.GetBool(kFirstTimeGarden2Speech));
    Check(*tab, C::Garden2LampOn, z.GetBool(kGarden2LampOn));
    // Held until the function ends, so that moving the lamp control does not write a converted
    // position over the saved float.
    const Hold hold(z.Updating());
    Move(*tab, C::Garden2LampPosition, kZazuvurGarden2LampScale.PositionOf(z.GetF32(kGarden2Lamp)));
}

void ZazuvurRefreshDavurRoom(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    Check(*tab, C::DeskDoorOpened, z.GetBool(kDeskDoorOpen));
    Check(*tab, C::DeskCompartmentsOpened, z.GetBool(kDeskDrawerOpen));
    Check(*tab, C::NecklaceOnGround, z.GetBool(kNecklaceOnGround));
}

// Unlike most refreshes, this one also writes. Rows flagged as on get their on level saved, and a
// released lever opens both claps. The hold covers the whole function, so the row moves themselves
// save nothing.
void ZazuvurRefreshPower(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    const Hold hold(z.Updating());
    if (z.GetBool(kWaterwheelVisited) || z.GetBool(kPowerVisited))
        tab->Uncover(ControlId(C::Power), true);
    // Kept in locals because the released-lever branch below overrides them; the final test must
    // see the claps as they are after that branch.
    bool clap1Open = z.GetBool(kClap1);
    bool clap2Open = z.GetBool(kClap2);
    // Must run before the rows are shown, since the pulled-lever branch reads the levels back. A
    // row flagged as on but saved with another level is thereby corrected, with the flag taken as
    // the truth.
    for (std::size_t i = 0; i < kRowOn.size(); ++i)
        if (z.GetBool(kRowOn[i]))
            z.WriteU8(kRowLevels[i], kZazuvurRowOnLevels[i]);
    const bool leverPulled = z.GetBool(kLever);
    Check(*tab, C::WaterwheelLever, leverPulled);
    if (leverPulled) {
        for (std::size_t i = 0; i < kRowLevels.size(); ++i)
            Move(*tab, kRowControls[i], z.GetU8(kRowLevels[i]));
    } else {
        z.SetBool(kClap1, true);
        z.SetBool(kClap2, true);
        z.Apply(kClap1);
        z.Apply(kClap2);
        // Only the display moves to the released levels. The row edits are held off, so the saved
        // levels and on flags remain.
        for (std::size_t i = 0; i < kRowControls.size(); ++i)
            Move(*tab, kRowControls[i], kZazuvurRowsReleased[i]);
        clap1Open = clap2Open = true;
    }
    const bool rowsEnabled = tab->Checked(ControlId(C::WaterwheelLever));
    for (C row : kRowControls)
        Enable(*tab, row, rowsEnabled);
    // One open clap is enough to show the button as not pressed. Only with both closed, which
    // requires a pulled lever here, are all six rows shown at their on levels, even where a saved
    // level differs.
    if (clap1Open || clap2Open) {
        Check(*tab, C::WaterwheelButton, false);
    } else {
        for (std::size_t i = 0; i < kRowControls.size(); ++i)
            Move(*tab, kRowControls[i], kZazuvurRowOnLevels[i]);
        Check(*tab, C::WaterwheelButton, true);
    }
}

void ZazuvurRefreshObservatory(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    if (z.GetBool(kTelescopeVisited))
        tab->Uncover(ControlId(C::Observatory), true);
    Check(*tab, C::DomeOpened, z.GetBool(kDomeOpen));
    Check(*tab, C::AntennaActivated, z.GetBool(kAntennaActivated));
}

void ZazuvurRefreshFireplace(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    if (z.GetBool(kFireplaceVisited))
        tab->Uncover(ControlId(C::Fireplace), true);
    // The lamp boxes have to be filled first, because the enabled state of the solved box is read
    // from them and not from the variables.
    Check(*tab, C::BedLampOn, z.GetBool(kBedLampOpen));
    Check(*tab, C::DeskLampOn, z.GetBool(kDeskLampOpen));
    Enable(*tab, C::FireplaceSolved,
           tab->Checked(ControlId(C::BedLampOn)) && tab->Checked(ControlId(C::DeskLampOn)));
    Check(*tab, C::FireplaceSolved, z.GetBool(kFireplaceSolved));
}

void ZazuvurRefreshLinkingChamber(TVZazuvurContext& z)
{
    if (TVStateTabView* tab = z.Tab())
        Check(*tab, C::SphereOpened, z.GetBool(kSphereDoorOpened));
}

void ZazuvurRefreshKitchen(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    const Hold hold(z.Updating());
    Check(*tab, C::FireStarted, z.GetBool(kFireStarted));
    Move(*tab, C::OvenDial1, kZazuvurOvenDialScale.PositionOf(z.GetF32(kOvenDial1)));
    Move(*tab, C::OvenDial2, kZazuvurOvenDialScale.PositionOf(z.GetF32(kOvenDial2)));
    Move(*tab, C::OvenDial3, kZazuvurOvenDialScale.PositionOf(z.GetF32(kOvenDial3)));
}

void ZazuvurRefreshViduziRoom(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    if (z.GetBool(kFamilyVisited))
        tab->Uncover(ControlId(C::ViduziRoom), true);
    Check(*tab, C::PillowMoved, z.GetBool(kPillowMoved));
    Check(*tab, C::FamilyPuzzleSolved, z.GetBool(kFamilySolved));
}

void ZazuvurRefreshDavurStudy(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    const Hold hold(z.Updating());
    Move(*tab, C::OilLamp, kZazuvurOilLampScale.PositionOf(z.GetF32(kOilLamp)));
}

// --- refresh-all ---

void ZazuvurRefreshAll(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    z.SetShortDemo(false);
    z.BeginRefreshAll({kLongDemoSlots, kShortDemoSlots, kFullEditionSlots});
    Show(*tab,
         {C::Fireplace, C::ViduziRoom, C::CrystalViewer, C::DavurPuzzle, C::Power, C::Kitchen, C::Garden,
          C::VozarozudStudy, C::Garden2, C::DavurRoom, C::Observatory, C::LinkingChamber, C::DavurStudy,
          C::BridgeLabel, C::Bridge, C::VudurirBook, C::Elevator, C::ElevatorLabel},
         true);
    // Covers every section before the refreshes run. In the other order, the sections that a
    // refresh has just uncovered as visited would be hidden again.
    for (C section : kCoveredSections)
        tab->Uncover(ControlId(section), false);
    ZazuvurRefreshDavurPuzzle(z);
    ZazuvurRefreshGarden(z);
    ZazuvurRefreshStudy(z);
    ZazuvurRefreshElevatorBridgeBook(z);
    ZazuvurRefreshGarden2(z);
    ZazuvurRefreshDavurRoom(z);
    ZazuvurRefreshPower(z);
    ZazuvurRefreshObservatory(z);
    ZazuvurRefreshFireplace(z);
    ZazuvurRefreshLinkingChamber(z);
    ZazuvurRefreshKitchen(z);
    ZazuvurRefreshViduziRoom(z);
    ZazuvurRefreshDavurStudy(z);
}

// Leaves visible only the Davur puzzle and the elevator. The elevator shares its refresh with the
// bridge and the book, so those two are filled as well although they are hidden.
void ZazuvurRefreshLongDemo(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    z.SetShortDemo(false);
    z.BeginRefreshAll({kLongDemoSlots});
    Show(*tab,
         {C::Fireplace, C::ViduziRoom, C::CrystalViewer, C::Power, C::Kitchen, C::Garden, C::VozarozudStudy,
          C::Garden2, C::DavurRoom, C::Observatory, C::LinkingChamber, C::DavurStudy, C::BridgeLabel, C::Bridge,
          C::VudurirBook},
         false);
    Show(*tab, {C::DavurPuzzle, C::Elevator, C::ElevatorLabel}, true);
    tab->Uncover(ControlId(C::DavurPuzzle), false);
    ZazuvurRefreshDavurPuzzle(z);
    ZazuvurRefreshElevatorBridgeBook(z);
}

// The only refresh that sets the short demo flag, which stays set until one of the other two
// refresh-alls clears it. The fireplace is the one covered section shown here, so it alone is
// covered again. The shared refresh also fills the hidden elevator.
void ZazuvurRefreshShortDemo(TVZazuvurContext& z)
{
    TVStateTabView* tab = z.Tab();
    if (!tab)
        return;
    z.SetShortDemo(true);
    z.BeginRefreshAll({kShortDemoSlots});
    Show(*tab, {C::Fireplace, C::DavurRoom, C::LinkingChamber, C::BridgeLabel, C::Bridge, C::VudurirBook}, true);
    Show(*tab,
         {C::ViduziRoom, C::CrystalViewer, C::DavurPuzzle, C::Power, C::Kitchen, C::Garden, C::VozarozudStudy,
          C::Garden2, C::Observatory, C::DavurStudy, C::Elevator, C::ElevatorLabel},
         false);
    tab->Uncover(ControlId(C::Fireplace), false);
    ZazuvurRefreshElevatorBridgeBook(z);
    ZazuvurRefreshDavurRoom(z);
    ZazuvurRefreshFireplace(z);
    ZazuvurRefreshLinkingChamber(z);
}

// The returned view points into a constant with static lifetime, so callers may keep it. A control
// can occur in it more than once, so a search by control must not stop at the first match.
std::span<const TVControlSlot> ZazuvurControlSlots()
{
    return kAllControlSlots;
}

}  // namespace vt
