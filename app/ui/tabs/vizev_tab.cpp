/*
 * Builds a page of widgets at fixed pixel positions and ties its inputs to the Vizev state rules.
 * BuildControls registers the widgets in Binding() under TVControlId keys, so an edit goes from
 * the widget through the binding to a rule function working on m_rules. For the way back the tab
 * hands the rules its binding and itself as a view, whose SetText, SetEntries and ResetTexts
 * change labels and choice lists. Static labels are kept in m_texts with their first text, so that
 * a reset can restore them.
 */
#include "app/ui/tabs/vizev_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <array>
#include <initializer_list>

namespace vt {

namespace {

using C = TVVizevControl;

// The tables and the build code name controls by the Vizev enum, while the binding and the view
// methods are keyed by TVControlId.
constexpr TVControlId Id(C control)
{
    return ControlId(control);
}

// Ties a console to the ids of its three inputs. BuildControls makes a row of widgets from each
// entry, and ResetTexts walks the same table to empty the choice lists, so the two stay in step.
struct ConsoleRow {
    TVVizevConsole console;
    const char* name;
    C onBox;
    C step;
    C choice;
};
constexpr std::array<ConsoleRow, 3> kConsoleRows{{
    {TVVizevConsole::Garden, "Garden console", C::GardenConsoleOn, C::GardenStep, C::GardenChoice},
    {TVVizevConsole::Docking, "Docking station console", C::DockingConsoleOn, C::DockingStep, C::DockingChoice},
    {TVVizevConsole::Island, "Nearest island console", C::IslandConsoleOn, C::IslandStep, C::IslandChoice},
}};

// `width` is the slider's width in pixels, not its range: the highest position comes from
// VizevLockMaximum. The status text is placed from the width too, so it moves along when the width
// changes.
struct LockRow {
    TVVizevLock lock;
    const char* label;
    C slider;
    C status;
    int width;
};
constexpr std::array<LockRow, 4> kLockRows{{
    {TVVizevLock::Quartz, "Quartz:", C::QuartzFrame, C::QuartzStatus, 273},
    {TVVizevLock::Ruby, "Blue crystal:", C::RubyFrame, C::RubyStatus, 201},
    {TVVizevLock::Roc, "Rock:", C::RocFrame, C::RocStatus, 121},
    {TVVizevLock::Nara, "Nara:", C::NaraFrame, C::NaraStatus, 89},
}};

// The tab's texts: the system's sans-serif font at 11 pixels.
QFont TextFont(const QFont& base, bool bold)
{
    QFont font = base;
    // The family comes from `base`; only size and weight are replaced. A pixel size makes Qt drop
    // the point size, so the text does not grow with the screen's logical DPI.
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

}  // namespace

TVVizevTab::TVVizevTab(TVVizevContext& rules, QWidget* parent) : TVFrame(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("VizevTab"));
    BuildControls();
    // By now the controls are registered and m_texts is filled, so a rule that writes to the tab
    // from here on finds its targets.
    m_rules.SetTab(&Binding());
    m_rules.SetVizevView(this);
}

TVVizevTab::~TVVizevTab()
{
    // If another tab has registered its binding since, the rules' pointers belong to that tab and
    // must stay. Otherwise both are cleared together, since either would dangle once this tab is
    // gone.
    if (m_rules.Tab() == &Binding()) {
        m_rules.SetTab(nullptr);
        m_rules.SetVizevView(nullptr);
    }
}

void TVVizevTab::RefreshAll()
{
    VizevRefreshAll(m_rules);
}

QLabel* TVVizevTab::AddStaticText(QWidget* parent, C id, const QString& text, const QPoint& at, bool bold)
{
    QLabel* label = AddLabel(parent, text, at);
    // The font comes before adjustSize, which measures the text with the label's current font.
    label->setFont(TextFont(label->font(), bold));
    label->adjustSize();
    Binding().AddWidget(Id(id), label);
    // SetText and ResetTexts walk this list, so a label made with plain AddLabel keeps its text
    // for good.
    m_texts.push_back({Id(id), label, text});
    return label;
}

void TVVizevTab::SetText(TVControlId control, std::string_view text)
{
    for (StaticText& t : m_texts) {
        if (t.id == control) {
            // A string_view need not end in a null character, so its length is passed along. An id
            // that matches no static label changes nothing.
            t.label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            t.label->adjustSize();
        }
    }
}

void TVVizevTab::SetEntries(TVControlId control, std::span<const std::string_view> entries)
{
    // The cast is unchecked: `control` must be the id of a choice list.
    auto* list = static_cast<QComboBox*>(Binding().Widget(control));
    if (!list)
        return;
    // Only the user's choice runs a handler: refilling runs none.
    list->clear();
    for (std::string_view entry : entries)
        list->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    // Qt selects the first item by itself when an empty combo box gets one, so the selection is
    // cleared after filling.
    list->setCurrentIndex(-1);
}

// Puts the labels back to the text they were built with and the consoles' choice lists back to
// empty. Check boxes, sliders and the visibility of labels are not touched here.
void TVVizevTab::ResetTexts()
{
    for (StaticText& t : m_texts) {
        t.label->setText(t.built);
        t.label->adjustSize();
    }
    for (const ConsoleRow& row : kConsoleRows)
        SetEntries(Id(row.choice), {});
}

void TVVizevTab::BuildControls()
{
    TVStateControlBinding& b = Binding();
    TVVizevContext* v = &m_rules;
    // The handlers run after this method has returned, so they capture the context pointer and the
    // rule function by value. The box is returned so that a caller can also list it among a
    // section's members.
    auto check = [&](C id, QCheckBox* box, void (*edit)(TVVizevContext&, bool)) {
        b.AddCheckBox(Id(id), box, [v, edit](bool checked) { edit(*v, checked); });
        return box;
    };
    auto section = [&](C id, const QString& caption, const QRect& place) {
        return AddSection(Id(id), caption, place);
    };
    // Each handler carries its section's id, which lets the one function VizevCoverClicked tell
    // the covers apart.
    auto cover = [&](C id, QGroupBox* box, std::vector<QWidget*> members) {
        CoverSection(Id(id), box, std::move(members), [v, id] { VizevCoverClicked(*v, id); });
    };

    // --- Linking chamber and the loose controls on the left ---
    QGroupBox* linking = section(C::LinkingChamber, QStringLiteral("Linking chamber"), {16, 16, 185, 57});
    check(C::MailboxOpened, AddCheckBox(linking, QStringLiteral("Mailbox opened"), {10, 26}), VizevSetMailboxOpen);

    // A control beside its label stands clear of it, whatever the font makes of the label.
    auto besideLabel = [](QLabel* label, QWidget* control) {
        // A label at x 16 that comes out 120 pixels wide has its right edge at 135, so `left` is
        // 140 and a control placed at 136 moves to 140. With a width of 100 the limit is 120 and
        // the control stays. Its width never changes, so a move shifts its right edge as well.
        const int left = label->geometry().right() + 5;
        if (control->x() < left)
            control->move(left, control->y());
    };
    QComboBox* elevator = AddChoiceList(this, {"1", "2", "3"}, {136, 96, 65, 21});
    besideLabel(AddLabel(this, QStringLiteral("Elevator level:"), {16, 99}, elevator), elevator);
    // The rule gets the list index, not the level shown: choosing "1" passes 0.
    b.AddChoiceList(Id(C::ElevatorLevel), elevator, [v](int index) { VizevSetElevatorLevel(*v, index); });
    check(C::RockshipMusic, AddCheckBox(this, QStringLiteral("Music will play in rockship"), {16, 137}),
          VizevSetRockshipMusic);
    check(C::TrapDoorLocked, AddCheckBox(this, QStringLiteral("Trap door locked"), {16, 166}), VizevSetTrapDoorLocked);
    QComboBox* device = AddChoiceList(this, {"Left", "Right"}, {171, 197, 86, 21});
    besideLabel(AddLabel(this, QStringLiteral("Garden device cursor position: "), {16, 200}, device), device);
    b.AddChoiceList(Id(C::GardenDeviceCursor), device, [v](int index) { VizevSetGardenDeviceCursor(*v, index); });
    QSlider* labNut = AddTrackBar(this, Qt::Horizontal, kVizevLabNutScale.minimum, kVizevLabNutScale.maximum,
                                  kVizevLabNutScale.minimum, {112, 244, 121, 34});
    besideLabel(AddLabel(this, QStringLiteral("Lab nut position:"), {16, 249}, labNut), labNut);
    // A slider holds whole positions only, so the scale turns a position into the value the rule
    // takes. It must be the scale that gave the slider its range.
    b.AddTrackBar(Id(C::LabNut), labNut,
                  [v](int position) { VizevSetLabNutPosition(*v, kVizevLabNutScale.ValueOf(position)); });

    // --- Nearest island ---
    QGroupBox* island = section(C::NearestIsland, QStringLiteral("Nearest island"), {16, 279, 329, 53});
    check(C::SmallRockGone, AddCheckBox(island, QStringLiteral("Small rock gone"), {10, 24}), VizevSetSmallRockGone);
    check(C::BigRockUp, AddCheckBox(island, QStringLiteral("Big rock up"), {170, 24}), VizevSetBigRockUp);

    // --- Power: the three consoles ---
    QGroupBox* power = section(C::Power, QStringLiteral("Power"), {16, 338, 329, 201});
    std::vector<QWidget*> powerMembers;
    for (std::size_t i = 0; i < kConsoleRows.size(); ++i) {
        const ConsoleRow& row = kConsoleRows[i];
        // The rows' tops are 20, 70 and 120. The last row's boxes end at 120 + 17 + 22 = 159,
        // which leaves the line of totals at 172 free.
        const int top = 20 + static_cast<int>(i) * 50;
        const TVVizevConsole console = row.console;
        QLabel* name = AddLabel(power, QString::fromUtf8(row.name), {10, top});
        QCheckBox* on = AddCheckBox(power, QString(), {10, top + 21});
        QSpinBox* step = AddUpDown(power, 0, VizevConsoleLastStep(console), 0, {66, top + 17, 44, 22});
        QLabel* stepLabel = AddLabel(power, QStringLiteral("Step:"), {34, top + 21}, step);
        // Built without entries; they come in by id through SetEntries.
        QComboBox* choice = AddChoiceList(power, {}, {168, top + 17, 150, 22});
        QLabel* choiceLabel = AddLabel(power, QStringLiteral("Power:"), {124, top + 21}, choice);
        // A console starts off: nothing to step or choose.
        step->setEnabled(false);
        choice->setEnabled(false);
        b.AddCheckBox(Id(row.onBox), on, [v, console](bool checked) { VizevSetConsoleOn(*v, console, checked); });
        b.AddUpDown(Id(row.step), step, [v, console](int value) { VizevConsoleStepChanged(*v, console, value); });
        const TVControlId stepId = Id(row.step);
        // The rule needs the console's step along with the choice. The step is read from the
        // binding when the user chooses; a number captured here would stay at the 0 of the build.
        b.AddChoiceList(Id(row.choice), choice, [v, console, stepId, binding = &b](int index) {
            VizevSetConsoleChoice(*v, console, binding->Position(stepId), index);
        });
        // The braces mix pointer types, so the element type is spelled out to let each convert to
        // QWidget*.
        for (QWidget* w : std::initializer_list<QWidget*>{name, on, stepLabel, step, choiceLabel, choice})
            powerMembers.push_back(w);
    }
    QLabel* levelLabel = AddLabel(power, QStringLiteral("Rockship level:"), {10, 172});
    QLabel* level = AddStaticText(power, C::RockshipLevel, QStringLiteral("0"), {96, 172}, false);
    QLabel* totalLabel = AddLabel(power, QStringLiteral("Total power:"), {168, 172});
    QLabel* total = AddStaticText(power, C::TotalPower, QStringLiteral("0"), {240, 172}, false);
    for (QWidget* w : std::initializer_list<QWidget*>{levelLabel, level, totalLabel, total})
        powerMembers.push_back(w);
    // The member list is moved away here, so the three rows and the totals must be in it already.
    cover(C::Power, power, std::move(powerMembers));

    // --- Prison ---
    check(C::PrisonDoorOpened, AddCheckBox(this, QStringLiteral("Prison door opened"), {383, 64}),
          VizevSetPrisonDoorOpened);
    check(C::BreakerOk, AddCheckBox(this, QStringLiteral("Breaker ok"), {383, 98}), VizevSetBreakerOk);
    check(C::ControlPanelDown, AddCheckBox(this, QStringLiteral("Spider chair control panel down"), {383, 130}),
          VizevSetControlPanelDown);

    // --- Tuning Puzzle: the sliders left to right edit roulettes 3, 2 and 1 ---
    QGroupBox* tuning = section(C::Tuning, QStringLiteral("Tuning Puzzle"), {651, 16, 141, 153});
    std::vector<QWidget*> tuningMembers;
    constexpr std::array<std::pair<C, int>, 3> kRoulettes{
        std::pair{C::RouletteLeft, 3}, std::pair{C::RouletteMiddle, 2}, std::pair{C::RouletteRight, 1}};
    for (std::size_t i = 0; i < kRoulettes.size(); ++i) {
        // A copy for the handler to keep. For i = 0 the slider at x 22 edits roulette 3; the next
        // two stand at 60 and 98 and edit 2 and 1.
        const int roulette = kRoulettes[i].second;
        QSlider* bar = AddTrackBar(tuning, Qt::Vertical, 1, 9, 1, {22 + static_cast<int>(i) * 38, 22, 24, 96});
        b.AddTrackBar(Id(kRoulettes[i].first), bar,
                      [v, roulette](int position) { VizevSetRoulette(*v, roulette, position); });
        tuningMembers.push_back(bar);
    }
    // Starts hidden, and is left out of tuningMembers, unlike the sliders.
    AddStaticText(tuning, C::InstrumentTuned, QStringLiteral("Instrument tuned"), {22, 128}, true)->setVisible(false);
    cover(C::Tuning, tuning, std::move(tuningMembers));
    // The solved text stays above the cover: it shows whenever the puzzle is solved.
    b.Widget(Id(C::InstrumentTuned))->raise();

    // --- Frequency Locks Puzzle ---
    QGroupBox* locks = section(C::FrequencyLocks, QStringLiteral("Frequency Locks Puzzle"), {359, 175, 433, 219});
    std::vector<QWidget*> lockMembers;
    for (std::size_t i = 0; i < kLockRows.size(); ++i) {
        const LockRow& row = kLockRows[i];
        const int top = 22 + static_cast<int>(i) * 38;
        const int maximum = VizevLockMaximum(row.lock);
        QSlider* bar = AddTrackBar(locks, Qt::Horizontal, 1, maximum, 1, {90, top, row.width, 30}, maximum - 1);
        QLabel* label = AddLabel(locks, QString::fromUtf8(row.label), {10, top + 7}, bar);
        // Sliders start at x 90, so 96 + width leaves 6 pixels after their end: Quartz ends at 363
        // with its status at 369, Nara ends at 179 with its status at 185.
        QLabel* status = AddStaticText(locks, row.status, QStringLiteral("Vibrating"), {96 + row.width, top + 7}, false);
        const TVVizevLock lock = row.lock;
        b.AddTrackBar(Id(row.slider), bar, [v, lock](int position) { VizevSetLockFrame(*v, lock, position); });
        for (QWidget* w : std::initializer_list<QWidget*>{label, bar, status})
            lockMembers.push_back(w);
    }
    lockMembers.push_back(
        check(C::PuzzleSolved, AddCheckBox(locks, QStringLiteral("Puzzle solved"), {10, 182}), VizevSetPuzzleSolved));
    cover(C::FrequencyLocks, locks, std::move(lockMembers));

    // --- Bomb Factory ---
    QGroupBox* bombs = section(C::BombFactory, QStringLiteral("Bomb Factory"), {359, 400, 433, 137});
    check(C::StatueInRocContainer, AddCheckBox(bombs, QStringLiteral("Statue in rock container"), {10, 30}),
          VizevSetStatueInRocContainer);
    // A switch in slider form: its only positions are 0 and 1, passed on as they are.
    QSlider* statuette = AddTrackBar(bombs, Qt::Horizontal, 0, 1, 0, {186, 26, 40, 24});
    b.AddTrackBar(Id(C::Statuette), statuette, [v](int position) { VizevSetStatuettePosition(*v, position); });
    check(C::StatueInNaraContainer, AddCheckBox(bombs, QStringLiteral("Statue in nara container"), {240, 30}),
          VizevSetStatueInNaraContainer);
    check(C::BombsEnabled, AddCheckBox(bombs, QStringLiteral("Bombs enabled"), {10, 80}), VizevSetBombsEnabled);
    check(C::NaraGone, AddCheckBox(bombs, QStringLiteral("Nara gone"), {240, 70}), VizevSetNaraGone);
    check(C::ElevatorPresent, AddCheckBox(bombs, QStringLiteral("Elevator present"), {240, 96}),
          VizevSetElevatorPresent);
}

}  // namespace vt
