/*
 * Builds the tab's controls and carries edits between them and the state rules. A user's change
 * goes from the widget through the binding to VudurirControlChanged with the control's id and an
 * int. The rules answer through View, which passes plain state on to the binding and itself looks
 * after spin box ranges, pictures and the entries of the two Viduzi lists. Two kinds of input
 * bypass the binding's handlers: ball clicks arrive through eventFilter, and a finished list drag
 * hands its order to VudurirApplyViduziOrder. The view must exist before BuildControls fills it,
 * and the rules are given it after that.
 */
#include "app/ui/tabs/vudurir_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <optional>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/dialogs/personality_test_dialog.h"
#include "core/log.h"

namespace vt {

namespace {

using C = TVVudurirControl;

constexpr TVControlId Id(C control)
{
    return ControlId(control);
}

// The order pairs each ball with the entry of kBallPlaces at the same index, so both arrays must
// be changed together. The event filter and the destructor walk this array too.
constexpr std::array<C, kVudurirBallCount> kBallControls{C::BallAt3,  C::BallAt7,  C::BallAt11,
                                                         C::BallAt15, C::BallAt19, C::BallAt23};
// Inside the workshop puzzle's box, counter-clockwise from the upper left.
constexpr std::array<QPoint, kVudurirBallCount> kBallPlaces{QPoint(27, 71),  QPoint(27, 111), QPoint(64, 135),
                                                            QPoint(104, 111), QPoint(104, 71), QPoint(64, 47)};
// The picture each stream marker is built with; a rule replaces it through View::ShowPicture.
constexpr int kDryStreamPicture = 200;

}  // namespace

// --- Viduzi lists ---

TVViduziList::TVViduziList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own item dragging stays off because the mouse handlers below move the entries
    // themselves.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setUniformItemSizes(true);
}

// Replaces the whole list without calling the drag callback, so a refresh by the rules does not
// come back to them as a new order.
void TVViduziList::SetEntries(std::span<const TVViduziEntry> entries)
{
    // This deletes the old items, so no item pointer may be kept across a call.
    clear();
    for (const TVViduziEntry& entry : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.text));
        // An entry without a number gets no data at all. Entries() can then tell "no number" from
        // the number 0 and return exactly what was put in.
        if (entry.number)
            item->setData(Qt::UserRole, *entry.number);
        addItem(item);
    }
}

// Reads the rows from top to bottom, so the vector's order is the order on screen after any
// dragging.
std::vector<TVViduziEntry> TVViduziList::Entries() const
{
    std::vector<TVViduziEntry> entries;
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* entry = item(row);
        const QVariant number = entry->data(Qt::UserRole);
        entries.push_back({entry->text().toStdString(), number.isValid() ? std::optional<int>(number.toInt())
                                                                         : std::nullopt});
    }
    return entries;
}

// Takes a point in viewport coordinates, as the mouse events deliver it. Blank space below the
// last entry, or a point outside the list, gives -1.
int TVViduziList::RowAt(const QPoint& point) const
{
    const QListWidgetItem* entry = itemAt(point);
    return entry ? row(entry) : -1;
}

// Notes where a possible drag starts. The base class goes first so that the click still selects
// the entry. The state of an earlier drag is cleared before the early return, so a press on blank
// space leaves nothing armed.
void TVViduziList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_point = event->position().toPoint();
    m_dragged = RowAt(m_point);
    m_dragging = false;
    m_armed = false;
    if (m_dragged < 0)
        return;
    // Headers cannot be picked up.
    const QListWidgetItem* entry = item(m_dragged);
    const QVariant number = entry->data(Qt::UserRole);
    // A header has no positive number and a text starting with a dash. "--Chess--" without a
    // number is one; "Piece 3" without a number is not, and neither is a text with a leading dash
    // that carries the number 4.
    const bool header = (!number.isValid() || number.toInt() <= 0) && entry->text().startsWith(QLatin1Char('-'));
    m_armed = !header;
}

// Moves the held entry while the mouse is still down, one change of row at a time, so the list
// shows the order as it will be on release.
void TVViduziList::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    if (!m_armed)
        return;
    const QPoint point = event->position().toPoint();
    // The distance counts until the drag has begun; afterwards the smallest move is followed. With
    // a start distance of 10, a move by (4, 5) adds up to 9 and is still a click, while (6, 5)
    // adds up to 11 and starts the drag.
    if (!m_dragging && (point - m_point).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    // Outside the list (over the other one, say) no entry is hit: nothing moves.
    const int target = RowAt(point);
    // The lower bound of 1 rejects both the -1 of a miss and row 0, so an entry cannot be put
    // above the first one.
    if (target >= 1 && target != m_dragged) {
        // takeItem gives up ownership and insertItem takes it back, so nothing may return between
        // the two. The target needs no correction for the removed row: dragging from 2 to 5 first
        // shifts old rows 3 to 5 up to 2 to 4, and the insert at 5 lands just after them.
        QListWidgetItem* moved = takeItem(m_dragged);
        insertItem(target, moved);
        setCurrentRow(target);
        // The held entry now has a new row; the next move must compare with that one and take the
        // item from there.
        m_dragged = target;
        m_point = point;
    }
}

// Ends the drag and reports it. A plain click never sets m_dragging and reports nothing, whereas a
// drag that passed the start distance is reported even if the entry is back in its old row.
void TVViduziList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Remembered before the flags are cleared, because the callback runs last: it may refill the
    // list and must find Dragging() already false.
    const bool ended = m_dragging;
    m_armed = false;
    m_dragging = false;
    if (ended && m_dragEnded)
        m_dragEnded();
}

// --- what the rules see of the tab ---

class TVVudurirTab::View final : public TVVudurirTabView {
public:
    // Keeps a reference, so the binding must outlive the view. The tab reaches it through its base
    // class, which is built before the view and destroyed after it.
    explicit View(TVStateControlBinding& binding) : m_binding(binding) {}

    // Takes the box's present limits as the built range, so a box has to be added before any rule
    // narrows it.
    void AddRange(TVControlId id, QSpinBox* box) { m_ranges.push_back({id, box, box->minimum(), box->maximum()}); }
    void AddPicture(TVControlId id, TVImageControl* picture) { m_pictures.emplace_back(id, picture); }
    void AddList(TVControlId id, TVViduziList* list) { m_lists.emplace_back(id, list); }

    // These calls go straight to the binding, which knows the controls by the same ids.
    bool Checked(TVControlId control) const override { return m_binding.Checked(control); }
    void SetChecked(TVControlId control, bool checked) override { m_binding.SetChecked(control, checked); }
    int Index(TVControlId control) const override { return m_binding.Index(control); }
    void SetIndex(TVControlId control, int index) override { m_binding.SetIndex(control, index); }
    int Position(TVControlId control) const override { return m_binding.Position(control); }
    void SetPosition(TVControlId control, int position) override { m_binding.SetPosition(control, position); }
    bool Enabled(TVControlId control) const override { return m_binding.Enabled(control); }
    void SetEnabled(TVControlId control, bool enabled) override { m_binding.SetEnabled(control, enabled); }
    void SetVisible(TVControlId control, bool visible) override { m_binding.SetVisible(control, visible); }
    void Uncover(TVControlId section, bool show) override { m_binding.Uncover(section, show); }
    void SetSlotMissing(TVControlId control, bool missing) override { m_binding.SetSlotMissing(control, missing); }

    // Puts the controls back as they were built. Had a rule set the water level's range to 1..3,
    // restoring the value 0 before the range would leave the box at 1.
    void ResetControls() override
    {
        // The ranges first, so the built value fits when the binding restores it.
        for (const Range& range : m_ranges) {
            // Changing the range can clamp the value, and the signal of that would reach the rules
            // as if the user had edited the box.
            const QSignalBlocker quiet(range.box);
            range.box->setRange(range.minimum, range.maximum);
        }
        m_binding.ResetControls();
    }

    // Changes the limits of the box but not the recorded built ones, which ResetControls still
    // needs. Qt pulls a value outside the new range to the nearest limit: 5 becomes 2 under 0..2.
    // The rules are not told, so a rule that narrows a range has to allow for it. An id that was
    // not added as a range is ignored.
    void SetRange(TVControlId control, int minimum, int maximum) override
    {
        for (const Range& range : m_ranges) {
            if (range.id == control) {
                const QSignalBlocker quiet(range.box);
                range.box->setRange(minimum, maximum);
            }
        }
    }

    // A negative number empties the picture. A number without a program picture is logged and
    // otherwise passed over, and so the rule that asked goes on.
    void ShowPicture(TVControlId control, int number) override
    {
        TVImageControl* picture = Find(m_pictures, control);
        if (!picture)
            return;
        if (number < 0)
            picture->SetPicture(QImage());
        else if (!picture->LoadProgramPicture(number))
            TVLog::ErrorLine("Error: PNG Resource ID " + std::to_string(number) + " not found.");
    }

    // An id that belongs to no list gives an empty vector, the same as a list without entries.
    std::vector<TVViduziEntry> Entries(TVControlId list) const override
    {
        const TVViduziList* widget = Find(m_lists, list);
        return widget ? widget->Entries() : std::vector<TVViduziEntry>{};
    }

    void SetEntries(TVControlId list, std::span<const TVViduziEntry> entries) override
    {
        if (TVViduziList* widget = Find(m_lists, list))
            widget->SetEntries(entries);
    }

private:
    // The limits are the ones the box was built with, not those it has at the moment.
    struct Range {
        TVControlId id;
        QSpinBox* box;
        int minimum;
        int maximum;
    };
    // Serves the pictures and the lists alike. Callers must expect null, which is the answer for
    // an id that was never added.
    template <typename W>
    static W* Find(const std::vector<std::pair<TVControlId, W*>>& widgets, TVControlId id)
    {
        const auto it = std::find_if(widgets.begin(), widgets.end(), [id](const auto& w) { return w.first == id; });
        return it == widgets.end() ? nullptr : it->second;
    }

    TVStateControlBinding& m_binding;
    // The view does not own the widgets in these three vectors and never deletes them.
    std::vector<Range> m_ranges;
    std::vector<std::pair<TVControlId, TVImageControl*>> m_pictures;
    std::vector<std::pair<TVControlId, TVViduziList*>> m_lists;
};

// --- the tab ---

TVVudurirTab::TVVudurirTab(TVVudurirContext& rules, QWidget* parent)
    : TVFrame(parent), m_rules(rules), m_view(std::make_unique<View>(Binding()))
{
    setObjectName(QStringLiteral("VudurirTab"));
    // Needs m_view, which the initializer list has already made: the ranges, pictures and lists
    // are added to it here.
    BuildControls();
    m_personality = new TVPersonalityTestDialog(rules, this);
    // Comes last, so that a rule which finds a tab also finds its controls.
    m_rules.SetVudurirTab(m_view.get());
}

TVVudurirTab::~TVVudurirTab()
{
    // If another tab has registered its own view in the meantime, that registration is left alone.
    if (m_rules.VudurirTab() == m_view.get())
        m_rules.SetVudurirTab(nullptr);
    // The base class destroys the child widgets after this body has run. The balls stop sending
    // their events here first, while the tab is still complete.
    for (C ball : kBallControls)
        if (QWidget* picture = Control(ball))
            picture->removeEventFilter(this);
}

// The dialog is not one of the binding's controls, so the rules' refresh of the tab is followed by
// one of its own.
void TVVudurirTab::RefreshAll()
{
    VudurirRefreshAll(m_rules);
    m_personality->Refresh();
}

void TVVudurirTab::ShowResults()
{
    m_personality->Open();
}

// Turns the release of the left button over a ball into a control change. A picture has no changed
// value to send, so the rule gets 0 and has to go by the id. The event is not swallowed but passed
// on to the base class.
bool TVVudurirTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (C ball : kBallControls) {
            QWidget* picture = Control(ball);
            // A filter sees a mouse event before the widget can discard it for being disabled, so
            // that has to be tested here. Visibility is asked relative to the tab, which leaves
            // out a ball that is hidden itself or lies in a hidden box.
            if (picture == watched && picture->isEnabled() && picture->isVisibleTo(this))
                VudurirControlChanged(m_rules, ball, 0);
        }
    }
    return TVFrame::eventFilter(watched, event);
}

// The helper lambdas may capture locals by reference because they are used up in this call. The
// handlers they give to the binding live on after it, so those capture the rules' pointer and the
// id by value.
void TVVudurirTab::BuildControls()
{
    TVStateControlBinding& b = Binding();
    TVVudurirContext* v = &m_rules;
    auto handler = [v](C id) { return [v, id](int value) { VudurirControlChanged(*v, id, value); }; };
    auto check = [&](C id, QWidget* parent, const char* caption, const QPoint& at) {
        QCheckBox* box = AddCheckBox(parent, QString::fromUtf8(caption), at);
        // The bool becomes 1 or 0, so check boxes, lists, sliders and spin boxes all go through
        // the same rule function.
        b.AddCheckBox(Id(id), box, [v, id](bool checked) { VudurirControlChanged(*v, id, checked ? 1 : 0); });
        return box;
    };
    auto choose = [&](C id, QComboBox* list) { b.AddChoiceList(Id(id), list, handler(id)); };
    auto slide = [&](C id, QSlider* bar) { b.AddTrackBar(Id(id), bar, handler(id)); };
    // A spin box is registered twice, with the binding for its value and with the view for its
    // range. Without the second, SetRange would not find it.
    auto upDown = [&](C id, QSpinBox* box) {
        b.AddUpDown(Id(id), box, handler(id));
        m_view->AddRange(Id(id), box);
    };
    // Pictures get no change handler. The image is returned so that the ball loop can install the
    // event filter on it.
    auto picture = [&](C id, QWidget* parent, const QPoint& at, int number) {
        TVImageControl* image = AddImage(parent, {at, QSize(16, 16)});
        image->LoadProgramPicture(number);
        b.AddWidget(Id(id), image);
        m_view->AddPicture(Id(id), image);
        return image;
    };
    auto section = [&](C id, const char* caption, const QRect& place) {
        return AddSection(Id(id), QString::fromUtf8(caption), place);
    };
    // Called for the seven sections that have an Uncover method in the header; a newly covered
    // section needs both.
    auto cover = [&](C id, QGroupBox* box, std::vector<QWidget*> members) {
        CoverSection(Id(id), box, std::move(members), [v, id] { VudurirCoverClicked(*v, id); });
    };

    // --- Irrigation Puzzle A: the handle ---
    QGroupBox* a = section(C::IrrigationA, "Irrigation Puzzle A", {16, 16, 217, 65});
    QSlider* handle = AddTrackBar(a, Qt::Horizontal, 0, 2, 0, {70, 22, 130, 32}, 1);
    QLabel* handleLabel = AddLabel(a, QStringLiteral("Handle:"), {12, 30}, handle);
    slide(C::Handle, handle);
    cover(C::IrrigationA, a, {handleLabel, handle});

    // --- Irrigation Puzzle B: the carriage and the block ---
    QGroupBox* bBox = section(C::IrrigationB, "Irrigation Puzzle B", {16, 87, 217, 122});
    QSlider* horizontal = AddTrackBar(bBox, Qt::Horizontal, 0, 2, 2, {70, 26, 100, 32}, 1);
    // A vertical Qt slider has its minimum at the bottom. The inverted appearance changes where
    // position 0 is drawn, not the number the rules receive.
    QSlider* vertical = AddTrackBar(bBox, Qt::Vertical, 0, 1, 1, {180, 18, 24, 52}, 1);
    // Row 1 (position 0) at the top.
    vertical->setInvertedAppearance(true);
    QLabel* carriageLabel = AddLabel(bBox, QStringLiteral("Carriage:"), {12, 34}, horizontal);
    slide(C::CarriageHorizontal, horizontal);
    slide(C::CarriageVertical, vertical);
    // The rules receive the index, so the order of the captions matters: 0 closes the left stream,
    // 1 closes none and 2 closes the right one.
    QComboBox* block =
        AddChoiceList(bBox, {"Left stream closed", "No stream closed", "Right stream closed"}, {12, 84, 192, 21});
    choose(C::StreamBlock, block);
    cover(C::IrrigationB, bBox, {block, carriageLabel, vertical, horizontal});

    // --- Irrigation Puzzle C: the wheel ---
    QGroupBox* c = section(C::IrrigationC, "Irrigation Puzzle C", {16, 215, 217, 58});
    QCheckBox* wheel = check(C::WheelTurned, c, "Wheel turned", {12, 26});
    cover(C::IrrigationC, c, {wheel});

    // --- Irrigation Puzzle D: the key and the outlet ---
    QGroupBox* d = section(C::IrrigationD, "Irrigation Puzzle D", {16, 279, 217, 114});
    QCheckBox* keySolved = check(C::KeySolved, d, "Key solved", {12, 20});
    QCheckBox* keyGone = check(C::KeyGone, d, "Key gone", {28, 44});
    // There is no "No stream closed" here, so the right stream is index 1, not 2 as in the list of
    // puzzle B.
    QComboBox* outlet = AddChoiceList(d, {"Left stream closed", "Right stream closed"}, {12, 76, 192, 21});
    choose(C::Outlet, outlet);
    cover(C::IrrigationD, d, {outlet, keyGone, keySolved});

    // --- the stream markers ---
    for (int n = 1; n <= TVVudurirWaterCache::kStreamCount; ++n) {
        // Markers 5, 8 and 9 sit one pixel higher than the others. Marker 5 is placed at (113,
        // 398), marker 4 at (91, 399).
        const int top = n == 5 || n == 8 || n == 9 ? 398 : 399;
        // Counts on from Stream1, so the stream ids must be consecutive and in order: n = 3 gives
        // the id two after Stream1.
        picture(static_cast<C>(Id(C::Stream1) + n - 1), this, {25 + 22 * (n - 1), top}, kDryStreamPicture);
    }
    check(C::DozivazRunsAway, this, "Dozivaz will run away", {25, 429});

    // --- Anya ---
    QGroupBox* anya = section(C::Anya, "Anya", {16, 452, 217, 90});
    check(C::AnyaGreets, anya, "will greet you", {12, 20});
    check(C::AnyaRingsBell, anya, "is ringing the bell", {12, 42});
    check(C::AnyaFeedsButterflies, anya, "feeds the butterflies", {12, 64});
    check(C::AnyaTalks, anya, "will talk", {146, 64});

    // --- Harvester ---
    QGroupBox* harvester = section(C::Harvester, "Harvester", {248, 16, 177, 153});
    check(C::HarvesterDestroyed, harvester, "Harvester destroyed", {12, 20});
    check(C::ZezuzuFirstLocation, harvester, "Zezuzu is at first location", {12, 46});
    // Shares its caption with the box two lines below; the id tells them apart, and the indent
    // shows which location each belongs to.
    check(C::ZezuzuFirstTalks, harvester, "will talk", {28, 68});
    check(C::ZezuzuSecondLocation, harvester, "Zezuzu is at second location", {12, 96});
    check(C::ZezuzuSecondTalks, harvester, "will talk", {28, 118});

    check(C::DozivazInRootChamber, this, "Dozivaz is in the root chamber", {256, 177});
    check(C::TrapDoorOpened, this, "Trap door opened", {256, 200});

    // --- Zizurodo ---
    QGroupBox* zizurodo = section(C::Zizurodo, "Zizurodo", {248, 223, 177, 73});
    check(C::ZizurodoOnAltar, zizurodo, "is on the Ceremonial Altar", {12, 20});
    check(C::ZizurodoTalks, zizurodo, "will talk", {28, 44});

    // --- Hall of Spirits ---
    QGroupBox* hall = section(C::HallOfSpirits, "Hall of Spirits", {248, 302, 177, 106});
    check(C::ProtectorsSleeping, hall, "Protectors are sleeping", {12, 20});
    check(C::TestReady, hall, "Test ready", {28, 44});
    auto* results = new QPushButton(QStringLiteral("Results"), hall);
    results->setGeometry(51, 72, 75, 25);
    // Registered so that the rules can reach the button by its id. Its click opens the dialog and
    // is not reported as a control change.
    b.AddWidget(Id(C::Results), results);
    connect(results, &QPushButton::clicked, this, [this] { ShowResults(); });

    check(C::OfferingGiven, this, "Offering given", {256, 414});

    // --- Memory Chamber ---
    QGroupBox* memory = section(C::MemoryChamber, "Memory Chamber", {248, 437, 177, 105});
    check(C::DoorsOpened, memory, "Doors opened", {12, 20});
    check(C::AnyaClosesDoors, memory, "Anya will close them", {28, 44});
    check(C::ZanikaPresent, memory, "Zanika will be present", {12, 70});

    // --- Dreamworld Puzzle ---
    QGroupBox* dream = section(C::Dreamworld, "Dreamworld Puzzle", {440, 16, 153, 118});
    QCheckBox* curtains = check(C::Curtains, dream, "Curtains", {12, 22});
    QCheckBox* firstTime = check(C::FirstTimeInDream, dream, "First time in Dream", {12, 48});
    QCheckBox* dreamSolved = check(C::DreamSolved, dream, "Solved", {12, 74});
    cover(C::Dreamworld, dream, {curtains, firstTime, dreamSolved});

    check(C::BridgeUp, this, "Bridge up", {448, 140});
    check(C::WillMeetRevavo, this, "Will meet Revavo", {448, 163});

    // --- Bathysphere Puzzle ---
    QGroupBox* bathysphere = section(C::Bathysphere, "Bathysphere Puzzle", {440, 186, 153, 157});
    QCheckBox* up = check(C::BathysphereUp, bathysphere, "Up", {12, 20});
    QCheckBox* door = check(C::BathyDoorOpened, bathysphere, "Door opened", {12, 44});
    QCheckBox* filled = check(C::BathyFilled, bathysphere, "Filled", {28, 66});
    QCheckBox* drain = check(C::DrainOpened, bathysphere, "Drain opened", {12, 90});
    QSpinBox* level = AddUpDown(bathysphere, 0, 5, 0, {88, 120, 50, 21});
    QLabel* levelLabel = AddLabel(bathysphere, QStringLiteral("Water level:"), {12, 123}, level);
    // Records 0..5 as the built range that ResetControls returns to.
    upDown(C::WaterLevel, level);
    cover(C::Bathysphere, bathysphere, {up, door, filled, drain, levelLabel, level});

    // --- Workshop Puzzle ---
    QGroupBox* workshopPuzzle = section(C::WorkshopPuzzle, "Workshop Puzzle", {440, 349, 153, 193});
    check(C::SawCodeInVizev, workshopPuzzle, "Saw code in Vizev", {12, 20});
    // Index 0 puts BallAt3 at (27, 71) and index 3 puts BallAt15 at (104, 111). The filter is what
    // makes a ball clickable.
    for (std::size_t i = 0; i < kBallControls.size(); ++i)
        picture(kBallControls[i], workshopPuzzle, kBallPlaces[i], 210)->installEventFilter(this);
    check(C::WorkshopSolved, workshopPuzzle, "Solved", {12, 164});

    // --- Workshop ---
    QGroupBox* workshop = section(C::Workshop, "Workshop", {607, 16, 185, 133});
    QSpinBox* stairs = AddUpDown(workshop, 0, 255, 0, {96, 20, 52, 21});
    AddLabel(workshop, QStringLiteral("Climbed stairs:"), {12, 23}, stairs);
    AddLabel(workshop, QStringLiteral("time(s)"), {152, 23});
    upDown(C::Stairs, stairs);
    QComboBox* lever = AddChoiceList(workshop, {"No lever", "Amber lever", "Silver lever"}, {96, 54, 80, 21});
    AddLabel(workshop, QStringLiteral("Lever pulled:"), {12, 57}, lever);
    choose(C::Lever, lever);
    check(C::SawDozivazWithFlower, workshop, "Saw Dozivaz with the flower", {12, 94});

    // --- Viduzi Puzzle ---
    QGroupBox* viduzi = section(C::Viduzi, "Viduzi Puzzle", {607, 155, 185, 387});
    std::vector<QWidget*> viduziMembers;
    // Row i of the table is part i + 1 for the rules, so the rows must stay in this order.
    const struct {
        C id;
        const char* caption;
        QRect place;
        std::vector<const char*> headers;
    } parts[] = {
        {C::Part1, "Part 1", {16, 55, 73, 211}, {"--Chess--", "--Figurine--", "--Picture--", "--Book--", "--Crest--"}},
        {C::Part2, "Part 2", {95, 55, 74, 211}, {"-- Globe --", "-- Chair --", "-- Book --", "-- System --"}},
    };
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        auto* list = new TVViduziList(viduzi);
        list->setGeometry(parts[i].place);
        // The first refresh replaces these, which carry no numbers.
        std::vector<TVViduziEntry> placeholders;
        // The leading dash is what makes mousePressEvent refuse to pick these up, as they have no
        // number to go by.
        for (const char* header : parts[i].headers)
            placeholders.push_back({header, std::nullopt});
        for (int piece = 1; piece <= kViduziPieceCount; ++piece)
            placeholders.push_back({"Piece " + std::to_string(piece), std::nullopt});
        list->SetEntries(placeholders);
        const int part = static_cast<int>(i) + 1;
        // The callback is stored in the list it points to, so the pointer cannot outlast the list.
        list->SetDragEnded([v, list, part] {
            // A copy is taken first, because the rule may refill the list while it is still
            // reading the order.
            const std::vector<TVViduziEntry> entries = list->Entries();
            VudurirApplyViduziOrder(*v, part, entries);
        });
        // The binding handles the list as a plain widget; its entries are reached through the
        // view, hence the second registration below.
        b.AddWidget(Id(parts[i].id), list);
        m_view->AddList(Id(parts[i].id), list);
        QLabel* label = AddLabel(viduzi, QString::fromUtf8(parts[i].caption), {parts[i].place.left(), 36}, list);
        viduziMembers.push_back(label);
        viduziMembers.push_back(list);
    }
    cover(C::Viduzi, viduzi, std::move(viduziMembers));
}

}  // namespace vt
