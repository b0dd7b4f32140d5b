/*
 * Turns the Vudurir tab's control events into edits of the game-state slots, and shows a loaded
 * game's slots on the controls again. An event is mapped to an edit, which writes its slots,
 * directly or through the shared water cache, and then brings dependent controls and slots into
 * line. A refresh goes the other way, and the controls it moves can run the same edits. Two holds
 * on the context govern that: quiet drops events, updating stops the guarded edits. Both halves of
 * the cache must therefore be loaded before a full refresh moves its first control.
 */
#include "app/model/state_rules/vudurir_rules.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_slots.h"
#include "core/log.h"

namespace vt {

namespace {

using C = TVVudurirControl;
using Hold = TVUpdatingCounter::Scope;
using namespace vudurir_slots;

// w4_z05_121
constexpr TVStateSlot kKeySuccess = StateSlot("w4_z05_121", "is_age_key_success");
constexpr TVStateSlot kKeyGone = StateSlot("w4_z05_121", "is_age_key_gone");
// mainage_general
constexpr TVStateSlot kAnyaGreets = StateSlot("mainage_general", "is_shaman_n10");
constexpr TVStateSlot kAnyaRingsBell = StateSlot("mainage_general", "is_shaman_n20");
constexpr TVStateSlot kAnyaFeeds = StateSlot("mainage_general", "is_shaman_n90");
constexpr TVStateSlot kAnyaTalks = StateSlot("mainage_general", "is_shaman_first_time_n90");
constexpr TVStateSlot kHarvesterBroken = StateSlot("mainage_general", "is_bathisphere_broken");
constexpr TVStateSlot kZezuzuFirst = StateSlot("mainage_general", "is_shaman_z04_n020");
constexpr TVStateSlot kZezuzuFirstTalks = StateSlot("mainage_general", "is_shaman_first_time_z04_n020");
constexpr TVStateSlot kZezuzuSecond = StateSlot("mainage_general", "is_shaman_z04_n090");
constexpr TVStateSlot kZezuzuSecondTalks = StateSlot("mainage_general", "is_shaman_first_time_z04_n090");
constexpr TVStateSlot kDozivazRoot = StateSlot("mainage_general", "is_dozivaz_n50");
constexpr TVStateSlot kTrapDoor = StateSlot("mainage_general", "w4_z05_n040_n060_trappe_ouverte_variable");
constexpr TVStateSlot kZizurodo = StateSlot("mainage_general", "is_zizurodo_n130");
constexpr TVStateSlot kZizurodoTalks = StateSlot("mainage_general", "is_zizurodo_first_time_n130");
constexpr TVStateSlot kProtectorsSleeping = StateSlot("mainage_general", "is_shaman_hotel_n50");
constexpr TVStateSlot kTestReady = StateSlot("mainage_general", "is_test_personality_begin_n50");
constexpr TVStateSlot kDoorsOpen = StateSlot("mainage_general", "is_z04_door_open");
constexpr TVStateSlot kAnyaClosesDoors = StateSlot("mainage_general", "is_shaman_first_time_z04_n050");
constexpr TVStateSlot kZanikaPresent = StateSlot("mainage_general", "is_shaman_first_time_z04_n200");
constexpr TVStateSlot kBridgeUp = StateSlot("mainage_general", "w4_z06_n140_bridgeUp");
// live_action_main_age
constexpr TVStateSlot kDozivazRunsAway = StateSlot("live_action_main_age", "firstTimeInNode_w4_z02_n010");
constexpr TVStateSlot kWillMeetRevavo = StateSlot("live_action_main_age", "firstTimeInNode_w4_z06_n230");
// Holds the visit count itself; VudurirSetStairsClimbed keeps kStairsFirstTime in step, true for a
// count other than 0.
constexpr TVStateSlot kStairsVisits = StateSlot("live_action_main_age", "number_visits_w4_z06_n200");  // u8
constexpr TVStateSlot kStairsFirstTime = StateSlot("live_action_main_age", "firstTimeInNode_w4_z06_n200");
// Holds the lever list's entry index less one, so -1 is "No lever" and a plain 0 is already the
// amber lever.
constexpr TVStateSlot kLeverPulled = StateSlot("live_action_main_age", "w4_z06_n210_manette_pulled");  // s8
constexpr TVStateSlot kLeverFirstTime = StateSlot("live_action_main_age", "firstTimeInNode_w4_z06_n210");
constexpr TVStateSlot kSawFlower = StateSlot("live_action_main_age", "cinematic_w4_z06_n161_has_played");
// others
constexpr TVStateSlot kOfferingGiven = StateSlot("3guides_puzzle", "3guidesPuzzle_won");
constexpr TVStateSlot kCurtains = StateSlot("dream_world_puzzle", "isLiveActionFinishStartDream");
constexpr TVStateSlot kFirstTimeInDream = StateSlot("dream_world_puzzle", "isDreamworldPuzzleFirstTime");
constexpr TVStateSlot kDreamSolved = StateSlot("dream_world_puzzle", "isDreamworldPuzzleFinish");
constexpr TVStateSlot kSawCode = StateSlot("revavokey_puzzle", "is_revavo_key_visited");
constexpr TVStateSlot kWorkshopSolved = StateSlot("revavokey_puzzle", "is_puzzle_solved");
// Each slot holds one of the codes in kBallCodes. The order must match kBallControls, because an
// edit uses one ball index for the slot, the control and the remembered colour.
constexpr std::array<TVStateSlot, kVudurirBallCount> kBalls{
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_3"),
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_7"),
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_11"),
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_15"),
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_19"),
    StateSlot("revavokey_puzzle", "good_sol_ball_color_at_23"),
};
// vudurir_puzzle_visited
constexpr TVStateSlot kIrrigation3Visited = StateSlot("vudurir_puzzle_visited", "m_irrigation3_visited");
constexpr TVStateSlot kIrrigation2Visited = StateSlot("vudurir_puzzle_visited", "m_irrigation2_visited");
constexpr TVStateSlot kIrrigation1Visited = StateSlot("vudurir_puzzle_visited", "m_irrigation1_visited");
constexpr TVStateSlot kDozivazKeyVisited = StateSlot("vudurir_puzzle_visited", "m_dozivaz_key_visited");
constexpr TVStateSlot kDreamworldVisited = StateSlot("vudurir_puzzle_visited", "m_dreamworld_visited");
constexpr TVStateSlot kBathysphereVisited = StateSlot("vudurir_puzzle_visited", "m_batysphere_visited");
constexpr TVStateSlot kFinalGameVisited = StateSlot("vudurir_puzzle_visited", "m_final1_game_visited");

// The ten pieces' slots of a Viduzi group: "icon01_" + suffix to "icon10_" + suffix.
consteval std::array<TVStateSlot, kViduziPieceCount> PieceSlots(std::string_view group, std::string_view suffix)
{
    // Runs while compiling, so the name search costs nothing when the program runs. Element 0
    // belongs to piece 1, and every later lookup uses piece - 1 in the same way.
    std::array<TVStateSlot, kViduziPieceCount> slots{};
    for (int piece = 1; piece <= kViduziPieceCount; ++piece) {
        // The number in the name has two digits: piece 3 gives '0' and '3', piece 10 gives '1' and
        // '0'.
        const char digits[2] = {static_cast<char>('0' + piece / 10), static_cast<char>('0' + piece % 10)};
        bool found = false;
        for (std::size_t i = 0; i < kStateSlotCount && !found; ++i) {
            const std::string_view name = kStateSlotNames[i].name;
            // The size is tested before the single characters are read, so name[6] is always
            // inside the name. "icon" plus two digits plus '_' makes the 7: for piece 3 and the
            // suffix "object" only the 13 characters of "icon03_object" match.
            if (kStateSlotNames[i].group == group && name.size() == 7 + suffix.size() && name.substr(0, 4) == "icon" &&
                name.substr(4, 2) == std::string_view(digits, 2) && name[6] == '_' && name.substr(7) == suffix) {
                slots[static_cast<std::size_t>(piece - 1)] = TVStateSlot(static_cast<std::uint16_t>(i));
                found = true;
            }
        }
        // A throw cannot be evaluated in a consteval function, so a misspelt group or suffix stops
        // the build instead of leaving a default slot in the array.
        if (!found)
            throw "no such game-state slot";
    }
    return slots;
}

// One of the two piece lists of the puzzle. objects[i] holds the category of piece i + 1, counted
// from 0, and positions[i] its place inside that category. The span does not own the titles; it
// points at the constant arrays below.
struct ViduziPart {
    std::array<TVStateSlot, kViduziPieceCount> objects;
    std::array<TVStateSlot, kViduziPieceCount> positions;
    std::span<const char* const> categories;
    C list;
};
// The order is part of the file format: a piece's stored object value is the index of its title
// here, so 2 means "-- Picture --". Moving a title would show saved pieces under another header.
constexpr const char* kPart1Categories[] = {"-- Chess --", "-- Figurine --", "-- Picture --", "-- Book --",
                                            "-- Crest --"};
constexpr const char* kPart2Categories[] = {"-- Globe --", "-- Chair --", "-- Book --", "-- System --"};
constexpr ViduziPart kViduziParts[] = {
    {PieceSlots("final_puzzle_w4_z06_n310", "object"), PieceSlots("final_puzzle_w4_z06_n310", "position"),
     kPart1Categories, C::Part1},
    {PieceSlots("final_puzzle_w4_z06_n320", "object"), PieceSlots("final_puzzle_w4_z06_n320", "position"),
     kPart2Categories, C::Part2},
};

// In the order of kBalls. VudurirControlChanged gets the ball index by subtracting enum values, so
// the enum must list these six in this order without a gap.
constexpr std::array<C, kVudurirBallCount> kBallControls{C::BallAt3,  C::BallAt7,  C::BallAt11,
                                                         C::BallAt15, C::BallAt19, C::BallAt23};
// Indexed by colour: red, green and blue are 1, 10 and 100, then cyan, magenta and yellow 2, 20
// and 200. The first three and the last three form the two groups that clicking and generating
// keep apart. 0 is not a code, which lets it stand for no colour.
constexpr std::array<std::uint8_t, kVudurirBallCount> kBallCodes{1, 10, 100, 2, 20, 200};
// The colour index is added to this, so the six ball pictures must be numbered 210 to 215 in the
// order of kBallCodes.
constexpr int kFirstBallPicture = 210;
constexpr int kDryStreamPicture = 200;
constexpr int kWaterStreamPicture = 201;

constexpr TVControlSlot Entry(C control, TVStateSlot slot)
{
    return {ControlId(control), slot};
}

// Pairs controls with the slots behind them. The relation is many to many: both carriage bars
// share kDevice2, while the outlet, the stairs, the lever and the test results each stand on two
// slots. A new control needs its pair here as well as its case in VudurirControlChanged and its
// line in a refresh.
constexpr TVControlSlot kSimpleSlots[] = {
    Entry(C::Handle, kDevice3),
    Entry(C::CarriageVertical, kDevice2),
    Entry(C::CarriageHorizontal, kDevice2),
    Entry(C::StreamBlock, kDevice2Block),
    Entry(C::WheelTurned, kDevice1),
    Entry(C::KeySolved, kKeySuccess),
    Entry(C::KeyGone, kKeyGone),
    Entry(C::Outlet, kDevice4),
    Entry(C::Outlet, kIrrigation),
    Entry(C::Stream1, kStreams[0]),
    Entry(C::Stream2, kStreams[1]),
    Entry(C::Stream3, kStreams[2]),
    Entry(C::Stream4, kStreams[3]),
    Entry(C::Stream5, kStreams[4]),
    Entry(C::Stream6, kStreams[5]),
    Entry(C::Stream7, kStreams[6]),
    Entry(C::Stream8, kStreams[7]),
    Entry(C::Stream9, kStreams[8]),
    Entry(C::DozivazRunsAway, kDozivazRunsAway),
    Entry(C::AnyaGreets, kAnyaGreets),
    Entry(C::AnyaRingsBell, kAnyaRingsBell),
    Entry(C::AnyaFeedsButterflies, kAnyaFeeds),
    Entry(C::AnyaTalks, kAnyaTalks),
    Entry(C::HarvesterDestroyed, kHarvesterBroken),
    Entry(C::ZezuzuFirstLocation, kZezuzuFirst),
    Entry(C::ZezuzuFirstTalks, kZezuzuFirstTalks),
    Entry(C::ZezuzuSecondLocation, kZezuzuSecond),
    Entry(C::ZezuzuSecondTalks, kZezuzuSecondTalks),
    Entry(C::DozivazInRootChamber, kDozivazRoot),
    Entry(C::TrapDoorOpened, kTrapDoor),
    Entry(C::ZizurodoOnAltar, kZizurodo),
    Entry(C::ZizurodoTalks, kZizurodoTalks),
    Entry(C::ProtectorsSleeping, kProtectorsSleeping),
    Entry(C::TestReady, kTestReady),
    Entry(C::Results, kPersonalityGuideSlot),
    Entry(C::Results, kPersonalityDoneSlot),
    Entry(C::OfferingGiven, kOfferingGiven),
    Entry(C::DoorsOpened, kDoorsOpen),
    Entry(C::AnyaClosesDoors, kAnyaClosesDoors),
    Entry(C::ZanikaPresent, kZanikaPresent),
    Entry(C::Curtains, kCurtains),
    Entry(C::FirstTimeInDream, kFirstTimeInDream),
    Entry(C::DreamSolved, kDreamSolved),
    Entry(C::BridgeUp, kBridgeUp),
    Entry(C::WillMeetRevavo, kWillMeetRevavo),
    Entry(C::BathysphereUp, kBathysphere),
    Entry(C::BathyDoorOpened, kBathyDoor),
    Entry(C::BathyFilled, kFilled),
    Entry(C::DrainOpened, kDrain),
    Entry(C::WaterLevel, kWaterLevel),
    Entry(C::SawCodeInVizev, kSawCode),
    Entry(C::BallAt3, kBalls[0]),
    Entry(C::BallAt7, kBalls[1]),
    Entry(C::BallAt11, kBalls[2]),
    Entry(C::BallAt15, kBalls[3]),
    Entry(C::BallAt19, kBalls[4]),
    Entry(C::BallAt23, kBalls[5]),
    Entry(C::WorkshopSolved, kWorkshopSolved),
    Entry(C::Stairs, kStairsVisits),
    Entry(C::Stairs, kStairsFirstTime),
    Entry(C::Lever, kLeverPulled),
    Entry(C::Lever, kLeverFirstTime),
    Entry(C::SawDozivazWithFlower, kSawFlower),
};

// Joins the simple pairs and the Viduzi pieces into one constant table. The 4 is two parts with
// two slot arrays each, so 40 pairs are added. A third part needs a larger factor; without it the
// index would run past the array, which a constant expression does not allow.
constexpr auto kAllControlSlots = [] {
    std::array<TVControlSlot, std::size(kSimpleSlots) + 4 * kViduziPieceCount> all{};
    std::size_t n = 0;
    for (const TVControlSlot& e : kSimpleSlots)
        all[n++] = e;
    for (const ViduziPart& part : kViduziParts) {
        for (TVStateSlot slot : part.objects)
            all[n++] = Entry(part.list, slot);
        for (TVStateSlot slot : part.positions)
            all[n++] = Entry(part.list, slot);
    }
    return all;
}();

using namespace tab_controls;

// A file value that no entry or position stands for: said once per refresh
// of its section, and kept.
void LogKept(TVStateSlot slot, long long value, std::string_view shownAs)
{
    TVLog::WarningLine("The game's global.state." + StateSlotFullName(slot) + " holds " + std::to_string(value) +
                       ", which the editor cannot show; it is shown as " + std::string(shownAs) + " and kept.");
}

// A control shows a file value: with its edit when the value is one the
// control has, without any edit (and logged) when it is shown only nearby.
template <typename Show>
void ShowValue(TVVudurirContext& v, bool known, TVStateSlot slot, long long value, std::string_view shownAs,
               Show&& show)
{
    // The move may raise an event that runs the control's edit. That is harmless for a value the
    // control can show, since the edit writes the same value back, and it brings the dependent
    // controls into line.
    if (known) {
        show();
        return;
    }
    // Quiet lasts until the return, so VudurirControlChanged drops the event of the approximate
    // position. A wheel value of 5 is logged and shown as a checked box, and the file keeps 5
    // where the edit would have written 1.
    LogKept(slot, value, shownAs);
    const Hold quiet(v.Quiet());
    show();
}

// A choice list shows a file value as the entry of that index, or as none
// (logged).
void ChooseValue(TVVudurirTabView& tab, C control, TVStateSlot slot, long long stored, long long index, int entries)
{
    // The stored value and the entry index can differ: a lever value of 4 arrives as index 5, is
    // outside the three entries and is logged as 4.
    const bool known = index >= 0 && index < entries;
    if (!known)
        LogKept(slot, stored, "no entry");
    // Choosing -1 needs no quiet hold: the edits of these lists refuse a negative index, so the
    // stored value survives even when the list reports the change.
    Choose(tab, control, known ? static_cast<int>(index) : -1);
}

// Guards the casts to std::uint8_t in the edits below. Without it 256 would be stored as 0 and -1
// as 255.
bool IsU8(int value)
{
    return value >= 0 && value <= 0xFF;
}

}  // namespace

// The table goes to the base, which is complete before the members are built from this context.
// The generator is seeded once, so repeated key solutions continue one random sequence instead of
// starting over.
TVVudurirContext::TVVudurirContext(StateSlotTable& table)
    : TVStateTabContext(table), m_water(*this), m_random(std::random_device{}())
{
}

// The same view is kept here under its own type and passed to the base, so the tab must be changed
// through this call to keep the two alike. With no tab the edits still write their slots and only
// skip the controls.
void TVVudurirContext::SetVudurirTab(TVVudurirTabView* tab)
{
    m_view = tab;
    SetTab(tab);
}

// --- events ---

void VudurirControlChanged(TVVudurirContext& v, TVVudurirControl control, int value)
{
    // Quiet stops every edit here. The updating hold does not: under it events still pass, and
    // just the edits that test IsUpdating, the water level and the seen code, hold back.
    if (v.IsQuiet())
        return;
    const bool on = value != 0;
    switch (control) {
    case C::Handle: VudurirSetHandle(v, value); break;
    // Either bar moves one shared value, and the event carries the position of one bar, so both
    // are read from the tab. Vertical 0 and horizontal 2 give (1 - 0) * 3 + 2 = 5; vertical 1 and
    // horizontal 0 give 0. With no tab there is no place to read and nothing is written.
    case C::CarriageVertical:
    case C::CarriageHorizontal:
        // Row 1 is at the top of the vertical bar (its position 0).
        if (const TVVudurirTabView* tab = v.VudurirTab())
            VudurirSetCarriage(v, (1 - tab->Position(ControlId(C::CarriageVertical))) * 3 +
                                      tab->Position(ControlId(C::CarriageHorizontal)));
        break;
    case C::StreamBlock: VudurirSetStreamBlock(v, value); break;
    case C::WheelTurned: VudurirSetWheelTurned(v, on ? 1 : 0); break;
    case C::KeySolved: VudurirSetKeySolved(v, on); break;
    case C::KeyGone: VudurirSetKeyGone(v, on); break;
    case C::Outlet: VudurirSetIrrigationOutlet(v, value); break;
    case C::DozivazRunsAway: VudurirSetDozivazRunsAway(v, on); break;
    case C::AnyaGreets: VudurirSetAnyaGreets(v, on); break;
    case C::AnyaRingsBell: VudurirSetAnyaRingsBell(v, on); break;
    case C::AnyaFeedsButterflies: VudurirSetAnyaFeedsButterflies(v, on); break;
    case C::AnyaTalks: VudurirSetAnyaTalks(v, on); break;
    case C::HarvesterDestroyed: VudurirSetHarvesterDestroyed(v, on); break;
    case C::ZezuzuFirstLocation: VudurirSetZezuzuFirstLocation(v, on); break;
    case C::ZezuzuFirstTalks: VudurirSetZezuzuFirstTalks(v, on); break;
    case C::ZezuzuSecondLocation: VudurirSetZezuzuSecondLocation(v, on); break;
    case C::ZezuzuSecondTalks: VudurirSetZezuzuSecondTalks(v, on); break;
    case C::DozivazInRootChamber: VudurirSetDozivazInRootChamber(v, on); break;
    case C::TrapDoorOpened: VudurirSetTrapDoorOpened(v, on); break;
    case C::ZizurodoOnAltar: VudurirSetZizurodoOnAltar(v, on); break;
    case C::ZizurodoTalks: VudurirSetZizurodoTalks(v, on); break;
    case C::ProtectorsSleeping: VudurirSetProtectorsSleeping(v, on); break;
    case C::TestReady: VudurirSetTestReady(v, on); break;
    case C::OfferingGiven: VudurirSetOfferingGiven(v, on); break;
    case C::DoorsOpened: VudurirSetDoorsOpened(v, on); break;
    case C::AnyaClosesDoors: VudurirSetAnyaClosesDoors(v, on); break;
    case C::ZanikaPresent: VudurirSetZanikaPresent(v, on); break;
    case C::Curtains: VudurirSetCurtains(v, on); break;
    case C::FirstTimeInDream: VudurirSetFirstTimeInDream(v, on); break;
    case C::DreamSolved: VudurirSetDreamSolved(v, on); break;
    case C::BridgeUp: VudurirSetBridgeUp(v, on); break;
    case C::WillMeetRevavo: VudurirSetWillMeetRevavo(v, on); break;
    case C::BathysphereUp: VudurirSetBathysphereUp(v, on); break;
    case C::BathyDoorOpened: VudurirSetBathyDoorOpened(v, on); break;
    case C::BathyFilled: VudurirSetBathyFilled(v, on); break;
    case C::DrainOpened: VudurirSetDrainOpened(v, on); break;
    case C::WaterLevel: VudurirSetWaterLevel(v, value); break;
    case C::SawCodeInVizev: VudurirSetSawCodeInVizev(v, on); break;
    case C::BallAt3:
    case C::BallAt7:
    case C::BallAt11:
    case C::BallAt15:
    case C::BallAt19:
    case C::BallAt23:
        // The event's value is not used: a click moves the ball to its next colour. BallAt11 gives
        // ball 2, provided the six enum values are consecutive.
        VudurirClickBall(v, static_cast<int>(control) - static_cast<int>(C::BallAt3));
        break;
    case C::WorkshopSolved: VudurirSetWorkshopSolved(v, on); break;
    case C::Stairs: VudurirSetStairsClimbed(v, value & 0xFF); break;
    case C::Lever: VudurirSetLeverPulled(v, value); break;
    case C::SawDozivazWithFlower: VudurirSetSawDozivazWithFlower(v, on); break;
    // Controls that merely display, such as the stream pictures, have no edit, and an event from
    // them changes nothing.
    default: break;
    }
}

void VudurirCoverClicked(TVVudurirContext& v, TVVudurirControl section)
{
    // The section letters do not follow the numbers in the slot names: A is irrigation 3, B is 2,
    // C is 1, and D is the Dozivaz key.
    void (*visited)(TVVudurirContext&, bool) = nullptr;
    switch (section) {
    case C::IrrigationA: visited = VudurirSetIrrigation3Visited; break;
    case C::IrrigationB: visited = VudurirSetIrrigation2Visited; break;
    case C::IrrigationC: visited = VudurirSetIrrigation1Visited; break;
    case C::IrrigationD: visited = VudurirSetDozivazKeyVisited; break;
    case C::Dreamworld: visited = VudurirSetDreamworldVisited; break;
    case C::Bathysphere: visited = VudurirSetBathysphereVisited; break;
    case C::Viduzi: visited = VudurirSetFinalGameVisited; break;
    default: return;
    }
    // Uncovering needs a tab, but the visited flag is written either way, so the next refresh
    // opens the section again.
    if (TVVudurirTabView* tab = v.VudurirTab())
        tab->Uncover(ControlId(section), true);
    visited(v, true);
}

// --- edits of one bool variable ---

void VudurirSetDozivazRunsAway(TVVudurirContext& v, bool value) { v.WriteBool(kDozivazRunsAway, value); }
void VudurirSetAnyaGreets(TVVudurirContext& v, bool value) { v.WriteBool(kAnyaGreets, value); }
void VudurirSetAnyaRingsBell(TVVudurirContext& v, bool value) { v.WriteBool(kAnyaRingsBell, value); }
void VudurirSetAnyaFeedsButterflies(TVVudurirContext& v, bool value) { v.WriteBool(kAnyaFeeds, value); }
void VudurirSetAnyaTalks(TVVudurirContext& v, bool value) { v.WriteBool(kAnyaTalks, value); }
// Also called by VudurirSetHarvesterDestroyed, which clears this flag when the harvester is whole
// again.
void VudurirSetZezuzuFirstLocation(TVVudurirContext& v, bool value) { v.WriteBool(kZezuzuFirst, value); }
void VudurirSetZezuzuFirstTalks(TVVudurirContext& v, bool value) { v.WriteBool(kZezuzuFirstTalks, value); }
void VudurirSetZezuzuSecondLocation(TVVudurirContext& v, bool value) { v.WriteBool(kZezuzuSecond, value); }
void VudurirSetZezuzuSecondTalks(TVVudurirContext& v, bool value) { v.WriteBool(kZezuzuSecondTalks, value); }
void VudurirSetDozivazInRootChamber(TVVudurirContext& v, bool value) { v.WriteBool(kDozivazRoot, value); }
void VudurirSetTrapDoorOpened(TVVudurirContext& v, bool value) { v.WriteBool(kTrapDoor, value); }
void VudurirSetZizurodoOnAltar(TVVudurirContext& v, bool value) { v.WriteBool(kZizurodo, value); }
void VudurirSetZizurodoTalks(TVVudurirContext& v, bool value) { v.WriteBool(kZizurodoTalks, value); }
// Also called by VudurirSetProtectorsSleeping, which clears this flag when the protectors wake.
void VudurirSetTestReady(TVVudurirContext& v, bool value) { v.WriteBool(kTestReady, value); }
void VudurirSetOfferingGiven(TVVudurirContext& v, bool value) { v.WriteBool(kOfferingGiven, value); }
void VudurirSetDoorsOpened(TVVudurirContext& v, bool value) { v.WriteBool(kDoorsOpen, value); }
void VudurirSetAnyaClosesDoors(TVVudurirContext& v, bool value) { v.WriteBool(kAnyaClosesDoors, value); }
void VudurirSetZanikaPresent(TVVudurirContext& v, bool value) { v.WriteBool(kZanikaPresent, value); }
void VudurirSetCurtains(TVVudurirContext& v, bool value) { v.WriteBool(kCurtains, value); }
void VudurirSetFirstTimeInDream(TVVudurirContext& v, bool value) { v.WriteBool(kFirstTimeInDream, value); }
void VudurirSetDreamSolved(TVVudurirContext& v, bool value) { v.WriteBool(kDreamSolved, value); }
void VudurirSetBridgeUp(TVVudurirContext& v, bool value) { v.WriteBool(kBridgeUp, value); }
void VudurirSetWillMeetRevavo(TVVudurirContext& v, bool value) { v.WriteBool(kWillMeetRevavo, value); }
void VudurirSetWorkshopSolved(TVVudurirContext& v, bool value) { v.WriteBool(kWorkshopSolved, value); }
void VudurirSetSawDozivazWithFlower(TVVudurirContext& v, bool value) { v.WriteBool(kSawFlower, value); }

// --- visited edits ---

void VudurirSetIrrigation3Visited(TVVudurirContext& v, bool value) { v.WriteBool(kIrrigation3Visited, value); }
void VudurirSetIrrigation2Visited(TVVudurirContext& v, bool value) { v.WriteBool(kIrrigation2Visited, value); }
void VudurirSetIrrigation1Visited(TVVudurirContext& v, bool value) { v.WriteBool(kIrrigation1Visited, value); }
void VudurirSetDozivazKeyVisited(TVVudurirContext& v, bool value) { v.WriteBool(kDozivazKeyVisited, value); }
void VudurirSetDreamworldVisited(TVVudurirContext& v, bool value) { v.WriteBool(kDreamworldVisited, value); }
void VudurirSetBathysphereVisited(TVVudurirContext& v, bool value) { v.WriteBool(kBathysphereVisited, value); }
void VudurirSetFinalGameVisited(TVVudurirContext& v, bool value) { v.WriteBool(kFinalGameVisited, value); }

// --- irrigation edits ---

void VudurirSetHandle(TVVudurirContext& v, int position)
{
    if (!IsU8(position))
        return;
    // The order matters: the streams are drawn from the cache after the new position is in it, and
    // the level is fitted last, against the maximum just computed. Fitting it earlier would
    // compare it with the limit of the old position.
    v.Water().SetDevice3(static_cast<std::uint8_t>(position));
    VudurirRefreshStreamMarkers(v);
    v.Water().UpdateMaxWaterLevel();
    VudurirKeepWaterLevel(v);
}

void VudurirSetCarriage(TVVudurirContext& v, int value)
{
    // Takes any byte, although the two bars can produce only 0 to 5. A value outside a byte is
    // ignored and the old place stays.
    if (IsU8(value))
        v.Water().SetDevice2(static_cast<std::uint8_t>(value));
}

void VudurirSetStreamBlock(TVVudurirContext& v, int index)
{
    if (!IsU8(index))
        return;
    // The same sequence as for the handle: store, redraw the streams, compute the maximum, then
    // fit the level. The -1 of a list with no entry has already been refused, so it never reaches
    // the cache.
    v.Water().SetDevice2Block(static_cast<std::uint8_t>(index));
    VudurirRefreshStreamMarkers(v);
    v.Water().UpdateMaxWaterLevel();
    VudurirKeepWaterLevel(v);
}

void VudurirSetWheelTurned(TVVudurirContext& v, int turned)
{
    if (!IsU8(turned))
        return;
    v.Water().SetDevice1(static_cast<std::uint8_t>(turned));
    VudurirRefreshStreamMarkers(v);
}

void VudurirSetIrrigationOutlet(TVVudurirContext& v, int index)
{
    if (!IsU8(index))
        return;
    v.Water().SetDevice4(static_cast<std::uint8_t>(index));
    // This flag repeats the outlet as a bool and must be written with it: entry 1 gives true,
    // entry 0 false. An edit that changed kDevice4 alone would leave the two contradicting each
    // other.
    v.WriteBool(kIrrigation, index != 0);
    VudurirRefreshStreamMarkers(v);
    v.Water().UpdateMaxWaterLevel();
    VudurirKeepWaterLevel(v);
}

void VudurirSetKeySolved(TVVudurirContext& v, bool value)
{
    v.WriteBool(kKeySuccess, value);
    // The box is unchecked before it is disabled. If that raises an event, VudurirSetKeyGone runs
    // from there; the direct call at the end covers a missing tab or a box that was already
    // unchecked. Running it twice writes the same values.
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        if (!value)
            Check(*tab, C::KeyGone, false);
        Enable(*tab, C::KeyGone, value);
    }
    // A key that is not solved cannot be gone.
    if (!value)
        VudurirSetKeyGone(v, false);
}

void VudurirSetKeyGone(TVVudurirContext& v, bool value)
{
    v.WriteBool(kKeyGone, value);
    // Putting the key back resets the outlet to entry 1 and locks it. Taking the key only unlocks
    // the list and leaves the stored outlet as it is, so switching the key off and on does not
    // bring back an earlier choice of entry 0.
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        if (!value)
            Choose(*tab, C::Outlet, 1);
        Enable(*tab, C::Outlet, value);
    }
    // Without the key the outlet stays on the right, sending the water to the basin.
    if (!value)
        VudurirSetIrrigationOutlet(v, 1);
}

// --- coupled edits ---

void VudurirSetHarvesterDestroyed(TVVudurirContext& v, bool value)
{
    v.WriteBool(kHarvesterBroken, value);
    // Zezuzu's first location depends on the destroyed harvester. Setting the box true only
    // enables the dependent one; setting it false clears it on the tab and then in the file, and a
    // later true does not restore it.
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        Enable(*tab, C::ZezuzuFirstLocation, value);
        if (!value)
            Check(*tab, C::ZezuzuFirstLocation, false);
    }
    if (!value)
        VudurirSetZezuzuFirstLocation(v, false);
}

void VudurirSetProtectorsSleeping(TVVudurirContext& v, bool value)
{
    v.WriteBool(kProtectorsSleeping, value);
    // The same dependence as between the harvester and Zezuzu's first location: the test can be
    // ready only while the protectors sleep, and the direct call below clears the flag even when
    // no tab is open.
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        Enable(*tab, C::TestReady, value);
        if (!value)
            Check(*tab, C::TestReady, false);
    }
    if (!value)
        VudurirSetTestReady(v, false);
}

void VudurirSetStairsClimbed(TVVudurirContext& v, int count)
{
    if (!IsU8(count))
        return;
    v.WriteU8(kStairsVisits, static_cast<std::uint8_t>(count));
    // Despite its name the flag is true once there has been a visit: a count of 3 writes 3 and
    // true, a count of 0 writes 0 and false. Both slots must change together.
    v.WriteBool(kStairsFirstTime, count != 0);
}

void VudurirSetLeverPulled(TVVudurirContext& v, int index)
{
    // "No lever", "Amber lever", "Silver lever": -1, 0, 1.
    if (index < 0 || index > 2)
        return;
    v.Slots().SetS8(kLeverPulled, static_cast<std::int8_t>(index - 1));
    // True for both levers: entry 1 stores 0 and true, entry 2 stores 1 and true, entry 0 stores
    // -1 and false.
    v.WriteBool(kLeverFirstTime, index - 1 >= 0);
}

// --- bathysphere edits ---

void VudurirKeepWaterLevel(TVVudurirContext& v)
{
    // Every edit that can change the limits ends here, as does the refresh of the bathysphere.
    // std::clamp requires that the lowest level is not above the highest, so the water cache has
    // to deliver its limits in that order.
    const TVVudurirWaterCache& water = v.Water();
    const int lowest = water.MinWaterLevel();
    const int highest = water.MaxWaterLevel();
    // Computed on the values, not through the control: the level moves into
    // the new range first, and only then does the control follow.
    const int level = std::clamp<int>(water.WaterLevel(), lowest, highest);
    // With limits 2 to 5 a level of 7 is written as 5. Under the updating hold
    // VudurirSetWaterLevel returns at once, so the cache and the file keep 7 and the control alone
    // goes to 5.
    if (level != water.WaterLevel())
        VudurirSetWaterLevel(v, level);
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        // The range is set before the position, so that the control is moved within its new limits
        // and not the old ones. The level was computed beforehand, so an event raised by the range
        // change cannot alter the position asked for.
        tab->SetRange(ControlId(C::WaterLevel), lowest, highest);
        Move(*tab, C::WaterLevel, level);
    }
}

void VudurirSetBathysphereUp(TVVudurirContext& v, bool value)
{
    // The state enters the cache before the level is fitted, because the limits are read from the
    // cache. The door, filling and drain edits below rely on the same order.
    v.Water().SetBathysphere(value);
    VudurirKeepWaterLevel(v);
}

void VudurirSetBathyDoorOpened(TVVudurirContext& v, bool value)
{
    v.Water().SetDoor(value);
    VudurirKeepWaterLevel(v);
}

void VudurirSetBathyFilled(TVVudurirContext& v, bool value)
{
    v.Water().SetFilled(value);
    VudurirKeepWaterLevel(v);
}

void VudurirSetDrainOpened(TVVudurirContext& v, bool value)
{
    v.Water().SetDrain(value);
    VudurirKeepWaterLevel(v);
}

void VudurirSetWaterLevel(TVVudurirContext& v, int level)
{
    // This guard is what lets a refresh show a clamped level without changing the game: the
    // control's own event and the call from VudurirKeepWaterLevel both end here while the hold
    // lasts.
    if (v.IsUpdating() || !IsU8(level))
        return;
    v.Water().SetWaterLevel(static_cast<std::uint8_t>(level));
}

// --- workshop puzzle ---

std::uint8_t VudurirBallCode(int colourIndex)
{
    // An index outside 0 to 5 gives 0, which VudurirBallIndexOfCode turns back into -1. Index 4
    // gives 20.
    return colourIndex >= 0 && colourIndex < kVudurirBallCount ? kBallCodes[static_cast<std::size_t>(colourIndex)]
                                                               : std::uint8_t{0};
}

int VudurirBallIndexOfCode(std::uint32_t code)
{
    // The code is compared at its full 32 bits, so 257 is unknown and is not taken for the 1 of
    // red.
    const auto* it = std::find(kBallCodes.begin(), kBallCodes.end(), code);
    return it == kBallCodes.end() ? -1 : static_cast<int>(it - kBallCodes.begin());
}

void VudurirSetSawCodeInVizev(TVVudurirContext& v, bool value)
{
    // A refresh checks this box for a game that has already seen the code. Without the guard that
    // event would draw a new solution over the saved one.
    if (v.IsUpdating())
        return;
    v.WriteBool(kSawCode, value);
    if (TVVudurirTabView* tab = v.VudurirTab()) {
        for (C ball : kBallControls) {
            tab->SetVisible(ControlId(ball), value);
            Enable(*tab, ball, value);
        }
    }
    // Each time the user checks the box a new solution is drawn, replacing the old codes.
    // Unchecking hides the balls and leaves their codes in the file.
    if (value)
        VudurirGenerateKeySolution(v);
}

void VudurirSetBall(TVVudurirContext& v, int ball, int colourIndex)
{
    // One constant bounds both arguments, as there are six balls and also six colours. An index of
    // -1, a ball with no known colour, writes nothing.
    if (ball < 0 || ball >= kVudurirBallCount || colourIndex < 0 || colourIndex >= kVudurirBallCount)
        return;
    v.WriteU8(kBalls[static_cast<std::size_t>(ball)], VudurirBallCode(colourIndex));
}

void VudurirClickBall(TVVudurirContext& v, int ball)
{
    if (ball < 0 || ball >= kVudurirBallCount)
        return;
    // Red, green, blue or cyan, magenta, yellow: a ball never leaves its
    // group, so the code keeps three balls of each. A ball whose saved code
    // was none of the six starts again at red.
    int index = v.BallIndex(ball) + 1;
    // The index is already one further: blue gives 3 and returns to 0, yellow gives 6 and returns
    // to 3. An unknown ball, -1, gives 0 and is red without entering either branch.
    if (index == 6)
        index = 3;
    else if (index == 3 || index < 0 || index > 6)
        index = 0;
    // The remembered index, the slot and the picture are changed together. The next click counts
    // on from the remembered index, so leaving it behind would repeat the same colour.
    v.SetBallIndex(ball, index);
    VudurirSetBall(v, ball, index);
    if (TVVudurirTabView* tab = v.VudurirTab())
        tab->ShowPicture(ControlId(kBallControls[static_cast<std::size_t>(ball)]), kFirstBallPicture + index);
}

void VudurirGenerateKeySolution(TVVudurirContext& v)
{
    // Three balls for each colour group. The quotas must add up to at least the number of balls,
    // or the loop that looks for a group with room would never end.
    std::array<int, 2> quotas{3, 3};
    std::uniform_int_distribution<int> group(0, 1);
    std::uniform_int_distribution<int> shade(0, 2);
    for (int ball = 0; ball < kVudurirBallCount; ++ball) {
        // Draws again until the group still has room. After three balls of group 0 the remaining
        // ones can only be of group 1.
        int g = group(v.Random());
        while (quotas[static_cast<std::size_t>(g)] == 0)
            g = group(v.Random());
        --quotas[static_cast<std::size_t>(g)];
        // Group 1 with shade 2 gives index 5, yellow, stored as 200. Shades are drawn
        // independently, so a group may hold the same colour more than once.
        const int index = g * 3 + shade(v.Random());
        v.SetBallIndex(ball, index);
        if (TVVudurirTabView* tab = v.VudurirTab())
            tab->ShowPicture(ControlId(kBallControls[static_cast<std::size_t>(ball)]), kFirstBallPicture + index);
        VudurirSetBall(v, ball, index);
    }
}

// --- Viduzi puzzle ---

void VudurirSetPiece(TVVudurirContext& v, int part, int piece, int category, int position)
{
    // Parts, pieces and categories count from 1, positions from 0. Category 0 means that no header
    // came before the piece, and such a piece is left as it was.
    if (part < 1 || part > 2 || piece < 1 || piece > kViduziPieceCount || category < 1 || position < 0)
        return;
    const ViduziPart& p = kViduziParts[part - 1];
    const auto i = static_cast<std::size_t>(piece - 1);
    // The file counts categories from 0, hence the subtraction. Category and position are both set
    // before either is applied, so the pair is complete by then.
    v.SetU32(p.objects[i], static_cast<std::uint32_t>(category - 1));
    v.SetU32(p.positions[i], static_cast<std::uint32_t>(position));
    v.Apply(p.objects[i]);
    v.Apply(p.positions[i]);
}

void VudurirApplyViduziOrder(TVVudurirContext& v, int part, std::span<const TVViduziEntry> entries)
{
    // The numbers -1, 3, 7, -2, 5 put piece 3 at position 0 and piece 7 at position 1 of the first
    // category, and piece 5 at position 0 of the second. Positions are thus renumbered without
    // gaps, whatever the file held before.
    int category = 0;
    int counter = 0;
    for (const TVViduziEntry& entry : entries) {
        // An entry without a number is skipped and uses up no position; an entry with the number 0
        // is passed over by the two tests below.
        if (!entry.number)
            continue;
        if (*entry.number < 0) {
            // A header carries its category as a negative number and starts the count of positions
            // again.
            category = -*entry.number;
            counter = 0;
        } else if (*entry.number > 0) {
            VudurirSetPiece(v, part, *entry.number, category, counter);
            ++counter;
        }
    }
}

std::vector<TVViduziEntry> VudurirViduziEntries(const TVVudurirContext& v, int part)
{
    if (part < 1 || part > 2)
        return {};
    const ViduziPart& p = kViduziParts[part - 1];
    const int categories = static_cast<int>(p.categories.size());
    struct Piece {
        std::int32_t position;
        int number;
    };
    // One list for each category, so a category without pieces still gets its header and remains a
    // place to drop a piece.
    std::vector<std::vector<Piece>> lists(p.categories.size());
    for (int number = 1; number <= kViduziPieceCount; ++number) {
        const auto i = static_cast<std::size_t>(number - 1);
        // Read as signed although VudurirSetPiece writes it unsigned: a stored value with the top
        // bit set appears negative here and is caught by the range test instead of becoming a huge
        // index.
        const std::int32_t object = v.Slots().GetS32(p.objects[i]);
        int category = object;
        if (object < 0 || object >= categories) {
            // Every piece must appear in some list. In part 2, with four categories, an object of
            // 9 is shown under "-- System --" and a negative one under "-- Globe --"; the file is
            // not changed.
            category = object < 0 ? 0 : categories - 1;
            const std::string shownAs = std::string("in category ") + p.categories[static_cast<std::size_t>(category)];
            LogKept(p.objects[i], object, shownAs);
        }
        lists[static_cast<std::size_t>(category)].push_back({v.Slots().GetS32(p.positions[i]), number});
    }
    std::vector<TVViduziEntry> entries;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        // The header always leads its block, whatever position a piece holds,
        // so no stored value moves a piece under another header; pieces were
        // added by number, so equal positions keep that order.
        std::stable_sort(lists[k].begin(), lists[k].end(),
                         [](const Piece& a, const Piece& b) { return a.position < b.position; });
        // The number is the index plus one, negated, as VudurirApplyViduziOrder expects. Without
        // the plus one the first header would be 0 and could not be told from an entry to ignore.
        entries.push_back({p.categories[k], -static_cast<int>(k + 1)});
        for (const Piece& piece : lists[k])
            entries.push_back({"Piece " + std::to_string(piece.number), piece.number});
    }
    return entries;
}

// --- refreshes ---

void VudurirRefreshStreamMarkers(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    // Streams count from 1. The control is found by adding to the first one's id, so the ids of
    // the nine stream pictures must be consecutive.
    for (int n = 1; n <= TVVudurirWaterCache::kStreamCount; ++n)
        tab->ShowPicture(static_cast<TVControlId>(ControlId(C::Stream1) + n - 1),
                         v.Water().Stream(n) ? kWaterStreamPicture : kDryStreamPicture);
}

void VudurirRefreshIrrigation(TVVudurirContext& v)
{
    // Loaded before the tab is looked for, so the cache holds the current game even when there is
    // nothing to show it on.
    v.Water().LoadIrrigation();
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    const TVVudurirWaterCache& water = v.Water();

    // A: the handle; moving it runs its edit and with it the handle's rules.
    if (v.GetBool(kIrrigation3Visited))
        tab->Uncover(ControlId(C::IrrigationA), true);
    const int handle = water.Device3();
    ShowValue(v, handle <= 2, kDevice3, handle, "the nearer end", [&] { Move(*tab, C::Handle, handle); });

    // B: the carriage, row * 3 + column; row 1 at the top of the vertical bar.
    if (v.GetBool(kIrrigation2Visited))
        tab->Uncover(ControlId(C::IrrigationB), true);
    // Copied before a bar moves, because the edits change the cache. With the bars at place 0 and
    // a stored 5, the first move can write 2, half old and half new; the second still aims at 5
    // and its edit ends with 5.
    const int carriage = water.Device2();
    ShowValue(v, carriage <= 5, kDevice2, carriage, "the nearer place", [&] {
        // The reverse of the sum in VudurirControlChanged: place 4 is column 1 and vertical
        // position 1 - 1 = 0, the top row.
        Move(*tab, C::CarriageHorizontal, carriage % 3);
        Move(*tab, C::CarriageVertical, 1 - carriage / 3);
    });
    ChooseValue(*tab, C::StreamBlock, kDevice2Block, water.Device2Block(), water.Device2Block(), 3);

    // C: the wheel.
    if (v.GetBool(kIrrigation1Visited))
        tab->Uncover(ControlId(C::IrrigationC), true);
    const int wheel = water.Device1();
    ShowValue(v, wheel <= 1, kDevice1, wheel, "turned", [&] { Check(*tab, C::WheelTurned, wheel != 0); });

    // D: the key and the outlet.
    if (v.GetBool(kDozivazKeyVisited))
        tab->Uncover(ControlId(C::IrrigationD), true);
    const bool solved = v.GetBool(kKeySuccess);
    Check(*tab, C::KeySolved, solved);
    // Shows the chain that VudurirSetKeySolved and VudurirSetKeyGone enforce: the outlet is free
    // only when the key is solved and gone, and otherwise stands disabled on entry 1.
    if (solved) {
        Enable(*tab, C::KeyGone, true);
        const bool gone = v.GetBool(kKeyGone);
        Check(*tab, C::KeyGone, gone);
        if (gone) {
            Enable(*tab, C::Outlet, true);
            ChooseValue(*tab, C::Outlet, kDevice4, water.Device4(), water.Device4(), 2);
        } else {
            Choose(*tab, C::Outlet, 1);
            Enable(*tab, C::Outlet, false);
        }
    } else {
        Check(*tab, C::KeyGone, false);
        Enable(*tab, C::KeyGone, false);
        Choose(*tab, C::Outlet, 1);
        Enable(*tab, C::Outlet, false);
    }
    // The edits redraw the streams too, but a control that already stood at the right value runs
    // none, and the pictures would still be those of the game before.
    VudurirRefreshStreamMarkers(v);
}

void VudurirRefreshDozivazRunsAway(TVVudurirContext& v)
{
    if (TVVudurirTabView* tab = v.VudurirTab())
        Check(*tab, C::DozivazRunsAway, v.GetBool(kDozivazRunsAway));
}

void VudurirRefreshAnya(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Check(*tab, C::AnyaGreets, v.GetBool(kAnyaGreets));
    Check(*tab, C::AnyaRingsBell, v.GetBool(kAnyaRingsBell));
    Check(*tab, C::AnyaFeedsButterflies, v.GetBool(kAnyaFeeds));
    Check(*tab, C::AnyaTalks, v.GetBool(kAnyaTalks));
}

void VudurirRefreshHarvester(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    const bool destroyed = v.GetBool(kHarvesterBroken);
    Check(*tab, C::HarvesterDestroyed, destroyed);
    Enable(*tab, C::ZezuzuFirstLocation, destroyed);
    // A stored true is shown unchecked while the harvester is whole, as the edits allow no such
    // pair. The box is also disabled then, so the user cannot set it.
    Check(*tab, C::ZezuzuFirstLocation, destroyed && v.GetBool(kZezuzuFirst));
    Check(*tab, C::ZezuzuFirstTalks, v.GetBool(kZezuzuFirstTalks));
    Check(*tab, C::ZezuzuSecondLocation, v.GetBool(kZezuzuSecond));
    Check(*tab, C::ZezuzuSecondTalks, v.GetBool(kZezuzuSecondTalks));
}

void VudurirRefreshRootChamber(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Check(*tab, C::DozivazInRootChamber, v.GetBool(kDozivazRoot));
    Check(*tab, C::TrapDoorOpened, v.GetBool(kTrapDoor));
}

void VudurirRefreshZizurodo(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Check(*tab, C::ZizurodoOnAltar, v.GetBool(kZizurodo));
    Check(*tab, C::ZizurodoTalks, v.GetBool(kZizurodoTalks));
}

void VudurirRefreshHallOfSpirits(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    const bool sleeping = v.GetBool(kProtectorsSleeping);
    Check(*tab, C::ProtectorsSleeping, sleeping);
    Enable(*tab, C::TestReady, sleeping);
    // Follows the rule of VudurirSetProtectorsSleeping: a test marked ready counts only while the
    // protectors sleep.
    Check(*tab, C::TestReady, sleeping && v.GetBool(kTestReady));
}

void VudurirRefreshOffering(TVVudurirContext& v)
{
    if (TVVudurirTabView* tab = v.VudurirTab())
        Check(*tab, C::OfferingGiven, v.GetBool(kOfferingGiven));
}

void VudurirRefreshMemoryChamber(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Check(*tab, C::DoorsOpened, v.GetBool(kDoorsOpen));
    Check(*tab, C::AnyaClosesDoors, v.GetBool(kAnyaClosesDoors));
    Check(*tab, C::ZanikaPresent, v.GetBool(kZanikaPresent));
}

void VudurirRefreshDreamworld(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    // A section refresh only opens a cover and never closes one; VudurirRefreshAll closes them all
    // first.
    if (v.GetBool(kDreamworldVisited))
        tab->Uncover(ControlId(C::Dreamworld), true);
    Check(*tab, C::Curtains, v.GetBool(kCurtains));
    Check(*tab, C::FirstTimeInDream, v.GetBool(kFirstTimeInDream));
    Check(*tab, C::DreamSolved, v.GetBool(kDreamSolved));
}

void VudurirRefreshBridge(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Check(*tab, C::BridgeUp, v.GetBool(kBridgeUp));
    Check(*tab, C::WillMeetRevavo, v.GetBool(kWillMeetRevavo));
}

void VudurirRefreshBathysphere(TVVudurirContext& v)
{
    // Taken before the first control moves and held to the end, so that fitting the level here
    // never reaches the file, even when this section is refreshed alone.
    const Hold hold(v.Updating());
    v.Water().LoadBathysphere();
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    const TVVudurirWaterCache& water = v.Water();
    if (v.GetBool(kBathysphereVisited))
        tab->Uncover(ControlId(C::Bathysphere), true);
    // A box that changes runs its edit, whose keeping writes nothing while
    // the hold lasts.
    Check(*tab, C::BathysphereUp, water.BathysphereUp());
    Check(*tab, C::BathyDoorOpened, water.DoorOpened());
    Check(*tab, C::BathyFilled, water.Filled());
    Check(*tab, C::DrainOpened, water.Drain());
    // The range follows the rules of this game whether or not a box moved.
    const int level = water.WaterLevel();
    // Computed for the log only. With limits 0 to 6 a stored 9 is logged as shown at 6, and
    // VudurirKeepWaterLevel then moves the control there while the file keeps 9.
    const int shown = std::clamp<int>(level, water.MinWaterLevel(), water.MaxWaterLevel());
    if (shown != level)
        LogKept(kWaterLevel, level, std::to_string(shown));
    VudurirKeepWaterLevel(v);
}

void VudurirRefreshWorkshopPuzzle(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    // Must come before the box is checked, since VudurirSetSawCodeInVizev would otherwise replace
    // the saved balls with a new solution.
    const Hold hold(v.Updating());
    const bool seen = v.GetBool(kSawCode);
    Check(*tab, C::SawCodeInVizev, seen);
    for (std::size_t i = 0; i < kBallControls.size(); ++i) {
        tab->SetVisible(ControlId(kBallControls[i]), seen);
        Enable(*tab, kBallControls[i], seen);
        if (!seen)
            continue;
        // Until the code is seen the game keeps no code there: only a seen
        // one is checked.
        const std::uint32_t code = v.GetU32(kBalls[i]);
        const int index = VudurirBallIndexOfCode(code);
        if (index < 0)
            LogKept(kBalls[i], code, "no ball");
        // An unknown code is remembered as -1, so the first click on that ball starts at red, and
        // until then the stored code stays in place.
        v.SetBallIndex(static_cast<int>(i), index);
        tab->ShowPicture(ControlId(kBallControls[i]), index < 0 ? -1 : kFirstBallPicture + index);
    }
    Check(*tab, C::WorkshopSolved, v.GetBool(kWorkshopSolved));
}

void VudurirRefreshWorkshop(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    Move(*tab, C::Stairs, v.GetU8(kStairsVisits));
    // -1 no lever, 0 amber, 1 silver.
    const int lever = v.Slots().GetS8(kLeverPulled);
    // Shifts the stored -1 to 1 onto the entries 0 to 2, while the log still names the value from
    // the file.
    ChooseValue(*tab, C::Lever, kLeverPulled, lever, lever + 1, 3);
    Check(*tab, C::SawDozivazWithFlower, v.GetBool(kSawFlower));
}

void VudurirRefreshViduzi(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    if (v.GetBool(kFinalGameVisited))
        tab->Uncover(ControlId(C::Viduzi), true);
    // Each list is built anew from the slots. Its entries carry the numbers that
    // VudurirApplyViduziOrder reads back once the user has rearranged them.
    for (int part = 1; part <= 2; ++part)
        tab->SetEntries(ControlId(kViduziParts[part - 1].list), VudurirViduziEntries(v, part));
}

void VudurirRefreshAll(TVVudurirContext& v)
{
    TVVudurirTabView* tab = v.VudurirTab();
    if (!tab)
        return;
    v.BeginRefreshAll({kAllControlSlots});
    // The refreshes' control events run edits, and some of those keep the
    // water level: both caches must hold this game before the first of them.
    // The hold keeps the guarded edits from writing while the controls move.
    const Hold hold(v.Updating());
    v.Water().LoadIrrigation();
    v.Water().LoadBathysphere();
    // All covers are put back before any section is refreshed. Otherwise a section opened for the
    // previous game would stay open in a game that has not visited it.
    for (C section : {C::IrrigationC, C::IrrigationB, C::IrrigationA, C::Dreamworld, C::Bathysphere, C::Viduzi,
                      C::IrrigationD})
        tab->Uncover(ControlId(section), false);
    // The markers, the level and its range are derived from the cache filled above, not from the
    // other controls. The bathysphere refresh takes a second hold of its own, which ends before
    // this one does.
    VudurirRefreshIrrigation(v);
    VudurirRefreshDozivazRunsAway(v);
    VudurirRefreshAnya(v);
    VudurirRefreshHarvester(v);
    VudurirRefreshRootChamber(v);
    VudurirRefreshZizurodo(v);
    VudurirRefreshHallOfSpirits(v);
    VudurirRefreshOffering(v);
    VudurirRefreshMemoryChamber(v);
    VudurirRefreshDreamworld(v);
    VudurirRefreshBridge(v);
    VudurirRefreshBathysphere(v);
    VudurirRefreshWorkshopPuzzle(v);
    VudurirRefreshWorkshop(v);
    VudurirRefreshViduzi(v);
}

std::span<const TVControlSlot> VudurirControlSlots()
{
    // The span refers to a constant with static lifetime, so the caller may keep it for as long as
    // the program runs.
    return kAllControlSlots;
}

}  // namespace vt
