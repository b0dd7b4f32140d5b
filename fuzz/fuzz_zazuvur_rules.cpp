// Reads the input as a savegame and runs the Zazuvur tab's refreshes and
// edits over whatever values (and types) it holds: no value of a file may
// reach a control as an index or position it does not have, and no edit may
// misbehave on a cell of another type or a missing one.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "app/model/savegame/savegame.h"
#include "app/model/savegame/state_slot_table.h"
#include "app/model/state_rules/zazuvur_rules.h"
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "testkit/savegame_writer.h"

namespace {

using C = vt::TVZazuvurControl;

// Aborts rather than asserts, so a broken rule ends the run as a crash in a build with NDEBUG too.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A tab that keeps what it is told and runs no events.
class PassiveView final : public vt::TVStateTabView {
public:
    // Check boxes, indices and positions share one map of ints, so a control set to true reads
    // back as 1 by any getter.
    bool Checked(vt::TVControlId c) const override { return Get(c) != 0; }
    void SetChecked(vt::TVControlId c, bool v) override { m_values[c] = v; }
    int Index(vt::TVControlId c) const override { return Get(c); }
    void SetIndex(vt::TVControlId c, int i) override
    {
        // -1 is the lowest index let through. There is no upper check, as the view holds no item
        // counts.
        Check(i >= -1);
        m_values[c] = i;
    }
    int Position(vt::TVControlId c) const override { return Get(c); }
    void SetPosition(vt::TVControlId c, int p) override
    {
        // These three controls have scales of their own, and a position must lie within its
        // control's scale, both ends included. Other controls meet only the 0 to 255 check below,
        // which holds for these three as well.
        for (auto [control, scale] : {std::pair{C::OilLamp, vt::kZazuvurOilLampScale},
                                      std::pair{C::OvenDial1, vt::kZazuvurOvenDialScale},
                                      std::pair{C::Garden2LampPosition, vt::kZazuvurGarden2LampScale}})
            if (c == vt::ControlId(control))
                Check(p >= scale.minimum && p <= scale.maximum);
        Check(p >= 0 && p <= 255);
        m_values[c] = p;
    }
    bool Enabled(vt::TVControlId) const override { return true; }
    void SetEnabled(vt::TVControlId, bool) override {}
    void SetVisible(vt::TVControlId, bool) override {}
    void Uncover(vt::TVControlId, bool) override {}
    void ResetControls() override { m_values.clear(); }
    void SetSlotMissing(vt::TVControlId, bool) override {}

private:
    // A control that was never set, or was cleared by ResetControls, reads as 0: unchecked, first
    // index, lowest position.
    int Get(vt::TVControlId c) const
    {
        auto it = m_values.find(c);
        return it == m_values.end() ? 0 : it->second;
    }
    std::map<vt::TVControlId, int> m_values;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    vt::TVSavegame model;
    std::string error;
    try {
        // Input can be refused in two ways, by a false return or by a thrown stream error. Both
        // end the run normally, so only accepted savegames reach the rules.
        vt::TVStream s(bytes, "fuzz.m4s");
        if (!model.Load(s, vt::kSavegameVersion3, error))
            return 0;
    } catch (const vt::TVStreamError&) {
        return 0;
    }
    // The table is bound to variables that the model holds, so the model is declared first and
    // outlives it.
    vt::StateSlotTable table;
    for (const auto& group : model.Groups())
        for (const auto& variable : group->Variables())
            table.BindStateVariable(*variable, group->Name(), variable->Name());

    vt::TVZazuvurContext z(table);
    PassiveView view;
    z.SetTab(&view);
    // The refreshes come before any edit, so the view's checks see values as the file gave them.
    vt::ZazuvurRefreshAll(z);
    vt::ZazuvurRefreshLongDemo(z);
    vt::ZazuvurRefreshShortDemo(z);
    // The last byte of the savegame also picks the edits' arguments. With 85, index is 85 % 6 - 1
    // = 0, value is NaN as 85 is odd, the row is 85 % 8 = 5, and bits 4 and 16 give true while 2
    // and 8 give false.
    const std::uint8_t pick = size ? data[size - 1] : 0;
    // Gives -1 to 4, so the setters also get a negative index.
    const int index = static_cast<int>(pick % 6) - 1;
    const float value = pick & 1 ? std::numeric_limits<float>::quiet_NaN() : pick / 7.0f;
    vt::TVStateTabView* const tabs[] = {&view, nullptr};
    // The second pass repeats the edits with no tab, on the cells as the first pass left them.
    for (vt::TVStateTabView* tab : tabs) {
        z.SetTab(tab);
        vt::ZazuvurSetDavurPuzzleStatus(z, index);
        vt::ZazuvurSetDavurState(z, index);
        vt::ZazuvurSetGeckoChoice(z, index);
        vt::ZazuvurSetViduziWhere(z, index);
        vt::ZazuvurSetElevator(z, index);
        vt::ZazuvurSetLensSize(z, index);
        vt::ZazuvurSetGardenSpeechDone(z, pick & 2);
        vt::ZazuvurSetVudurirBookAvailable(z, pick & 4);
        vt::ZazuvurSetWaterwheelLever(z, pick & 8);
        vt::ZazuvurSetRowPower(z, pick % 8, pick);
        vt::ZazuvurPressWaterwheelButton(z);
        vt::ZazuvurSetBedLampOn(z, pick & 16);
        vt::ZazuvurSetOilLampPosition(z, value);
        vt::ZazuvurCoverClicked(z, C::Power);
        vt::ZazuvurRefreshPower(z);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // The cells hold extremes such as NaN, 1e30 and -1, and a vector under bridge_at200, so even
    // the unmutated seed takes the rules to odd values.
    testkit::SavegameContents zazuvur;
    zazuvur.groups = {
        {"sound_puzzle", {{"puzzle_status", testkit::SaveU32(7)}, {"davur_status", testkit::SaveText("8")}}},
        {"zazuvur_general",
         {{"davur_desk_lamp_position", testkit::SaveF32(std::numeric_limits<float>::quiet_NaN())},
          {"z05_n051_dial1_pos", testkit::SaveF32(1e30f)},
          {"microscope_lens_state", testkit::SaveU8(200)},
          {"bridge_at200", testkit::SaveVector3(1, 2, 3)}}},
        {"family_tree", {{"lamp_position", testkit::SaveF32(-4.0f)}}},
        {"power_puzzle",
         {{"waterwheel_button_on", testkit::SaveBool(true)},
          {"row1_powerlevel", testkit::SaveS32(-1)},
          {"row3_on", testkit::SaveBool(true)},
          {"row4_on", testkit::SaveBool(true)}}},
    };
    // The reader's own target covers the rest of the format.
    return {testkit::WriteSavegame(zazuvur)};
}
