/*
 * Builds the tab's controls and gives each editable one a state rule of its own, called with the
 * context and the new value. There is no view in between: the rules get the binding itself through
 * SetTab and write to the controls by id. Sliders hold whole steps, which a scale turns into the
 * float their rule expects. The three refresh methods hand over to the rules for the full edition,
 * the long demo and the short demo. The binding is given to the rules once the controls exist and
 * is taken back in the destructor.
 */
#include "app/ui/tabs/zazuvur_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <array>
#include <vector>

namespace vt {

namespace {

using C = TVZazuvurControl;

constexpr TVControlId Id(C control)
{
    return ControlId(control);
}

}  // namespace

TVZazuvurTab::TVZazuvurTab(TVZazuvurContext& rules, QWidget* parent) : TVFrame(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("ZazuvurTab"));
    BuildControls();
    // Follows BuildControls, so the rules never see a binding that is still without its controls.
    m_rules.SetTab(&Binding());
}

TVZazuvurTab::~TVZazuvurTab()
{
    // Clears the registration if it is still this tab's own; one made by a later tab stays.
    if (m_rules.Tab() == &Binding())
        m_rules.SetTab(nullptr);
}

// The tab does not remember which edition is loaded, so the caller has to pick the matching one of
// the three refreshes.
void TVZazuvurTab::RefreshAll()
{
    ZazuvurRefreshAll(m_rules);
}

void TVZazuvurTab::RefreshLongDemo()
{
    ZazuvurRefreshLongDemo(m_rules);
}

void TVZazuvurTab::RefreshShortDemo()
{
    ZazuvurRefreshShortDemo(m_rules);
}

// The handlers outlive this call, so they hold the rules' pointer, the rule function and any scale
// or row number by value.
void TVZazuvurTab::BuildControls()
{
    TVStateControlBinding& b = Binding();
    TVZazuvurContext* z = &m_rules;
    // Takes a plain function pointer, so the rule must have exactly this signature. One that needs
    // a further argument is bound directly instead, as the power rows are below.
    auto check = [&](C id, QCheckBox* box, void (*edit)(TVZazuvurContext&, bool)) {
        b.AddCheckBox(Id(id), box, [z, edit](bool checked) { edit(*z, checked); });
    };
    auto choose = [&](C id, QComboBox* list, void (*edit)(TVZazuvurContext&, int)) {
        b.AddChoiceList(Id(id), list, [z, edit](int index) { edit(*z, index); });
    };
    // The scale is copied into the handler, which converts the slider's whole position to the
    // rule's float at the moment of the edit.
    auto slide = [&](C id, QSlider* bar, const TVTrackScale& scale, void (*edit)(TVZazuvurContext&, float)) {
        b.AddTrackBar(Id(id), bar, [z, edit, scale](int position) { edit(*z, scale.ValueOf(position)); });
    };
    auto section = [&](C id, const QString& caption, const QRect& place) {
        return AddSection(Id(id), caption, place);
    };
    // Clicks on any cover end in the same rule function, which tells the sections apart by the id.
    auto cover = [&](C id, QGroupBox* box, std::vector<QWidget*> members) {
        CoverSection(Id(id), box, std::move(members), [z, id] { ZazuvurCoverClicked(*z, id); });
    };

    // --- Davur Puzzle ---
    QGroupBox* davurPuzzle = section(C::DavurPuzzle, QStringLiteral("Davur Puzzle"), {14, 15, 200, 82});
    // The rules receive the index, so the captions must keep their order: "Beginning" is 0 and
    // "Done" is 3.
    QComboBox* status = AddChoiceList(davurPuzzle, {"Beginning", "Vorer", "Vizev", "Done"}, {62, 20, 124, 21});
    QLabel* statusLabel = AddLabel(davurPuzzle, QStringLiteral("Status:"), {12, 23}, status);
    QComboBox* davur = AddChoiceList(davurPuzzle, {"Coming", "Attempt 1", "Attempt 2", "Gone"}, {62, 48, 124, 21});
    QLabel* davurLabel = AddLabel(davurPuzzle, QStringLiteral("Davur:"), {12, 51}, davur);
    choose(C::DavurStatus, status, ZazuvurSetDavurPuzzleStatus);
    choose(C::DavurState, davur, ZazuvurSetDavurState);
    cover(C::DavurPuzzle, davurPuzzle, {statusLabel, status, davurLabel, davur});

    // --- elevator (on the tab) ---
    QComboBox* elevator = AddChoiceList(this, {"Top", "Middle", "Bottom"}, {87, 119, 110, 21});
    // The label stands on the tab and not in a section's box, so it needs an id of its own for the
    // rules to reach it along with the list.
    b.AddWidget(Id(C::ElevatorLabel), AddLabel(this, QStringLiteral("Elevator:"), {34, 122}, elevator));
    choose(C::Elevator, elevator, ZazuvurSetElevator);

    // --- Garden ---
    QGroupBox* garden = section(C::Garden, QStringLiteral("Garden"), {14, 165, 200, 123});
    check(C::GardenViduzi, AddCheckBox(garden, QStringLiteral("Viduzi present"), {12, 20}), ZazuvurSetViduziInGarden);
    check(C::SeenFromGarden2, AddCheckBox(garden, QStringLiteral("Seen from garden 2"), {12, 42}),
          ZazuvurSetSeenFromGarden2);
    check(C::GardenSpeechDone, AddCheckBox(garden, QStringLiteral("Speech done"), {12, 64}),
          ZazuvurSetGardenSpeechDone);
    // The first entry is "with", so index 0 stands for having the gecko and 1 for being without
    // it, the reverse of what a bool would suggest.
    QComboBox* gecko = AddChoiceList(garden, {"with", "without"}, {28, 90, 80, 21});
    AddLabel(garden, QStringLiteral("gecko"), {114, 93}, gecko);
    choose(C::Gecko, gecko, ZazuvurSetGeckoChoice);

    // --- Vozarozud's study ---
    QGroupBox* study = section(C::VozarozudStudy, QStringLiteral("Vozarozud's study"), {14, 294, 200, 124});
    // The entries are not sorted by size: 0 is medium, 1 small and 2 large. Sorting them would
    // change what the rule receives.
    QComboBox* lens = AddChoiceList(study, {"Medium", "Small", "Large"}, {82, 20, 104, 21});
    AddLabel(study, QStringLiteral("Lens size:"), {12, 23}, lens);
    QComboBox* where = AddChoiceList(study, {"away", "in study", "at vivarium"}, {82, 47, 104, 21});
    AddLabel(study, QStringLiteral("Viduzi is"), {12, 50}, where);
    choose(C::LensSize, lens, ZazuvurSetLensSize);
    choose(C::ViduziWhere, where, ZazuvurSetViduziWhere);
    check(C::BeetlesOut, AddCheckBox(study, QStringLiteral("Beetles out"), {12, 75}), ZazuvurSetBeetlesOut);
    check(C::StudyDoorUnlocked, AddCheckBox(study, QStringLiteral("Door unlocked"), {12, 97}),
          ZazuvurSetStudyDoorUnlocked);

    // --- Garden 2 ---
    QGroupBox* garden2 = section(C::Garden2, QStringLiteral("Garden 2"), {14, 424, 200, 117});
    check(C::Garden2Viduzi, AddCheckBox(garden2, QStringLiteral("Viduzi present"), {12, 20}),
          ZazuvurSetViduziInGarden2);
    check(C::Garden2SpeechDone, AddCheckBox(garden2, QStringLiteral("Speech done"), {12, 42}),
          ZazuvurSetGarden2SpeechDone);
    check(C::Garden2LampOn, AddCheckBox(garden2, QStringLiteral("Lamp on"), {12, 74}), ZazuvurSetGarden2LampOn);
    // The positions 0 to 119 are steps, not the lamp's value. Slider and scale belong together, so
    // a change to the range calls for a look at the scale.
    slide(C::Garden2LampPosition, AddTrackBar(garden2, Qt::Horizontal, 0, 119, 60, {84, 68, 106, 32}, 10),
          kZazuvurGarden2LampScale, ZazuvurSetGarden2LampPosition);

    // --- Power puzzle ---
    QGroupBox* power = section(C::Power, QStringLiteral("Power puzzle"), {229, 15, 180, 260});
    // Collected while the rows are made in the loop, since the cover needs the whole set at the
    // end.
    std::vector<QWidget*> powerMembers;
    QCheckBox* lever = AddCheckBox(power, QStringLiteral("Waterwheel lever pulled"), {12, 20});
    check(C::WaterwheelLever, lever, ZazuvurSetWaterwheelLever);
    powerMembers.push_back(lever);
    constexpr std::array<C, 6> kRows{C::Row1, C::Row2, C::Row3, C::Row4, C::Row5, C::Row6};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Rows are 28 pixels apart: the first is at 48, the sixth at 188, which leaves room for
        // the button at 222.
        const int top = 48 + static_cast<int>(i) * 28;
        // The row's upper limit and its starting level come from two tables of the rules, both
        // read at the same index as kRows.
        QSpinBox* row = AddUpDown(power, 0, kZazuvurRowMaxima[i], kZazuvurRowsReleased[i], {72, top, 56, 22});
        // The rows start out disabled, and nothing in this tab enables them; that is left to the
        // rules.
        row->setEnabled(false);
        QLabel* label = AddLabel(power, QStringLiteral("Row %1").arg(i + 1), {24, top + 3}, row);
        // The rules count rows from 1. The number is a constant made anew in each pass, so each
        // handler keeps its own.
        const int rowNumber = static_cast<int>(i) + 1;
        b.AddUpDown(Id(kRows[i]), row, [z, rowNumber](int level) { ZazuvurSetRowPower(*z, rowNumber, level); });
        powerMembers.push_back(label);
        powerMembers.push_back(row);
    }
    // The handler takes no value: the rule learns that the button was pressed, not which way it
    // now stands.
    TVToggleButton* button = AddToggleButton(power, {136, 222, 18, 21});
    QLabel* buttonLabel = AddLabel(power, QStringLiteral("Waterwheel button"), {24, 225}, button);
    b.AddToggleButton(Id(C::WaterwheelButton), button, [z] { ZazuvurPressWaterwheelButton(*z); });
    powerMembers.push_back(buttonLabel);
    powerMembers.push_back(button);
    cover(C::Power, power, std::move(powerMembers));

    // --- Observatory ---
    QGroupBox* observatory = section(C::Observatory, QStringLiteral("Observatory"), {229, 281, 180, 85});
    QCheckBox* dome = AddCheckBox(observatory, QStringLiteral("Dome opened"), {12, 22});
    QCheckBox* antenna = AddCheckBox(observatory, QStringLiteral("Antenna activated"), {12, 46});
    check(C::DomeOpened, dome, ZazuvurSetDomeOpened);
    check(C::AntennaActivated, antenna, ZazuvurSetAntennaActivated);
    cover(C::Observatory, observatory, {dome, antenna});

    // --- Crystal viewer: shown, but unavailable; its controls never appear ---
    QGroupBox* crystal = AddGroupBox(this, QStringLiteral("Crystal viewer"), {229, 372, 564, 169});
    // In Qt this disables everything inside the box as well, including what is added to it below.
    crystal->setEnabled(false);
    b.AddWidget(Id(C::CrystalViewer), crystal);
    // These controls are laid out but get neither an id nor a handler, so the rules cannot reach
    // them and they change nothing in the game.
    for (int column = 0; column < 5; ++column) {
        // The columns start at 16, 126, 236, 346 and 456; the last is 74 wide and ends at 530,
        // inside the box's 564.
        const int left = 16 + column * 110;
        TVImageControl* picture = AddImage(crystal, {left, 20, 74, 74});
        picture->setToolTip(QStringLiteral("Click to change"));
        QComboBox* colour =
            AddChoiceList(crystal, {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta"}, {left, 100, 74, 21});
        // Index 5 is "Magenta", the last of the six colours.
        colour->setCurrentIndex(5);
        QCheckBox* door = AddCheckBox(crystal, QStringLiteral("Door open"), {left, 130});
        for (QWidget* w : std::initializer_list<QWidget*>{picture, colour, door})
            w->setVisible(false);
    }
    TVCoverPanel* unavailable = AddCoverPanel(crystal, QStringLiteral("(unavailable)"));
    // Disabled on its own account too: Qt keeps such a widget disabled even if the box around it
    // is enabled later.
    unavailable->setEnabled(false);

    // --- Davur' room ---
    QGroupBox* davurRoom = section(C::DavurRoom, QStringLiteral("Davur' room"), {421, 15, 209, 101});
    check(C::DeskDoorOpened, AddCheckBox(davurRoom, QStringLiteral("Door over desk opened"), {12, 20}),
          ZazuvurSetDeskDoorOpened);
    check(C::DeskCompartmentsOpened,
          AddCheckBox(davurRoom, QStringLiteral("Compartments over desk opened"), {12, 44}),
          ZazuvurSetDeskCompartmentsOpened);
    check(C::NecklaceOnGround, AddCheckBox(davurRoom, QStringLiteral("Necklace on ground"), {12, 68}),
          ZazuvurSetNecklaceOnGround);

    // --- bridge and book (on the tab) ---
    QComboBox* bridge = AddChoiceList(this, {"Davur' room", "Viduzi's room"}, {513, 124, 117, 21});
    // Registered for the same reason as the elevator's label: no section's box contains it.
    b.AddWidget(Id(C::BridgeLabel), AddLabel(this, QStringLiteral("Bridge to:"), {437, 127}, bridge));
    choose(C::Bridge, bridge, ZazuvurSetBridge);
    check(C::VudurirBook, AddCheckBox(this, QStringLiteral("Vudurir book available"), {437, 160}),
          ZazuvurSetVudurirBookAvailable);

    // --- Kitchen ---
    QGroupBox* kitchen = section(C::Kitchen, QStringLiteral("Kitchen"), {421, 192, 209, 174});
    check(C::FireStarted, AddCheckBox(kitchen, QStringLiteral("Fire started"), {12, 20}), ZazuvurSetFireStarted);
    AddLabel(kitchen, QStringLiteral("Oven controls:"), {12, 46});
    // Runs parallel to kDialEdits. Index 1 gives OvenDial2, the caption "Center:" and
    // ZazuvurSetOvenDial2, so a dial has to be moved in both arrays.
    const std::array<std::pair<C, const char*>, 3> dials{
        std::pair{C::OvenDial1, "Left:"}, std::pair{C::OvenDial2, "Center:"}, std::pair{C::OvenDial3, "Right:"}};
    constexpr std::array<void (*)(TVZazuvurContext&, float), 3> kDialEdits{ZazuvurSetOvenDial1, ZazuvurSetOvenDial2,
                                                                           ZazuvurSetOvenDial3};
    for (std::size_t i = 0; i < dials.size(); ++i) {
        // The three dials come to 64, 98 and 132. Their captions sit 8 pixels lower, to stand
        // beside the middle of the taller slider.
        const int top = 64 + static_cast<int>(i) * 34;
        // Positions run from 1 to 46, not from 0, and the one scale shared by the three dials is
        // applied to that number.
        QSlider* bar = AddTrackBar(kitchen, Qt::Horizontal, 1, 46, 1, {64, top, 134, 32}, 5);
        AddLabel(kitchen, QString::fromUtf8(dials[i].second), {12, top + 8}, bar);
        slide(dials[i].first, bar, kZazuvurOvenDialScale, kDialEdits[i]);
    }

    // --- Fireplace puzzle ---
    QGroupBox* fireplace = section(C::Fireplace, QStringLiteral("Fireplace puzzle"), {640, 15, 153, 100});
    QCheckBox* deskLamp = AddCheckBox(fireplace, QStringLiteral("Lamp on the desk on"), {10, 20});
    QCheckBox* bedLamp = AddCheckBox(fireplace, QStringLiteral("Lamp near the bed on"), {10, 44});
    QCheckBox* solved = AddCheckBox(fireplace, QStringLiteral("Solved"), {10, 68});
    solved->setEnabled(false);  // until both lamps are on
    // Each lamp's handler calls just its own rule. Nothing here enables the "Solved" box again, so
    // the rules have to do that.
    check(C::DeskLampOn, deskLamp, ZazuvurSetDeskLampOn);
    check(C::BedLampOn, bedLamp, ZazuvurSetBedLampOn);
    check(C::FireplaceSolved, solved, ZazuvurSetFireplaceSolved);
    cover(C::Fireplace, fireplace, {deskLamp, bedLamp, solved});

    // --- Linking chamber ---
    QGroupBox* linking = section(C::LinkingChamber, QStringLiteral("Linking chamber"), {640, 121, 153, 65});
    check(C::SphereOpened, AddCheckBox(linking, QStringLiteral("Sphere opened"), {10, 28}), ZazuvurSetSphereOpened);

    // --- Viduzi's room ---
    QGroupBox* viduziRoom = section(C::ViduziRoom, QStringLiteral("Viduzi's room"), {640, 192, 153, 76});
    QCheckBox* pillow = AddCheckBox(viduziRoom, QStringLiteral("Pillow moved"), {10, 22});
    QCheckBox* family = AddCheckBox(viduziRoom, QStringLiteral("Puzzle solved"), {10, 46});
    check(C::PillowMoved, pillow, ZazuvurSetPillowMoved);
    check(C::FamilyPuzzleSolved, family, ZazuvurSetFamilyPuzzleSolved);
    cover(C::ViduziRoom, viduziRoom, {pillow, family});

    // --- Davur' study ---
    QGroupBox* davurStudy = section(C::DavurStudy, QStringLiteral("Davur' study"), {640, 274, 153, 92});
    // Steps 1 to 51 with a scale of their own; the oven's scale, made for a slider ending at 46,
    // does not belong here.
    QSlider* oilLamp = AddTrackBar(davurStudy, Qt::Horizontal, 1, 51, 1, {10, 44, 133, 32}, 5);
    AddLabel(davurStudy, QStringLiteral("Oil lamp:"), {12, 24}, oilLamp);
    slide(C::OilLamp, oilLamp, kZazuvurOilLampScale, ZazuvurSetOilLampPosition);
}

}  // namespace vt
