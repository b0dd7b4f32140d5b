/*
 * Lays out the Vorer page at fixed pixel positions and connects its inputs to rule functions that
 * work on m_rules. Check boxes, sliders, spin boxes and choice lists report through Binding(); the
 * pins, the nest list and the help button use their own Qt signals and are registered as plain
 * widgets. In the other direction the rules hold the tab as their view, whose Show methods and
 * PinState pass straight on to child widgets. Those methods use the child pointers unchecked, so
 * BuildControls has to run before the tab is handed to the rules.
 */
#include "app/ui/tabs/vorer_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <array>
#include <vector>

#include "app/ui/tabs/vorer_nest_list.h"
#include "app/ui/tabs/vorer_pictures.h"

namespace vt {

namespace {

using C = TVVorerControl;

constexpr TVControlId Id(C control)
{
    return ControlId(control);
}

}  // namespace

TVVorerTab::TVVorerTab(TVVorerContext& rules, QWidget* parent) : TVFrame(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("VorerTab"));
    BuildControls();
    m_rules.SetVorerTab(&Binding(), this);
}

TVVorerTab::~TVVorerTab()
{
    // A different binding here means that another tab has taken over, and clearing would cut that
    // one off. Binding and view are set and cleared as a pair.
    if (m_rules.Tab() == &Binding())
        m_rules.SetVorerTab(nullptr, nullptr);
}

void TVVorerTab::RefreshAll()
{
    VorerRefreshAll(m_rules);
}

void TVVorerTab::ShowGateOpen(bool open)
{
    m_gateStatus->setText(open ? QStringLiteral("Gate is open") : QStringLiteral("Gate is closed"));
    // The two texts differ in length, so the label is fitted again; at the size of the shorter one
    // the longer would be clipped.
    m_gateStatus->adjustSize();
}

int TVVorerTab::PinState(int pin) const
{
    // The picture itself holds the pin's state; the tab keeps no copy that could differ from it.
    return Pin(pin)->State();
}

void TVVorerTab::ShowPin(int pin, int state)
{
    // SetState emits no clicked(), so showing a pin does not set off another flip.
    Pin(pin)->SetState(state);
}

void TVVorerTab::ShowNestOrder(std::uint32_t word)
{
    // ShowOrder emits no dragEnded, so an order shown this way does not come back as an edit.
    m_nests->ShowOrder(word);
}

void TVVorerTab::BuildControls()
{
    TVStateControlBinding& b = Binding();
    TVVorerContext* v = &m_rules;
    // A plain function pointer is enough for rules that take just the context and the new value.
    // The handler copies it together with `v`, because it runs after this method's locals are
    // gone.
    auto check = [&](C id, QCheckBox* box, void (*edit)(TVVorerContext&, bool)) {
        b.AddCheckBox(Id(id), box, [v, edit](bool checked) { edit(*v, checked); });
        return box;
    };
    auto slide = [&](C id, QSlider* bar, void (*edit)(TVVorerContext&, int)) {
        b.AddTrackBar(Id(id), bar, [v, edit](int position) { edit(*v, position); });
        return bar;
    };
    // Capturing `scale` by value copies the scale itself, although the parameter is a reference,
    // so the handler does not depend on the caller's object.
    auto slideScaled = [&](C id, QSlider* bar, const TVTrackScale& scale, void (*edit)(TVVorerContext&, float)) {
        b.AddTrackBar(Id(id), bar, [v, edit, scale](int position) { edit(*v, scale.ValueOf(position)); });
        return bar;
    };
    // Takes a std::function, not a function pointer, because the bones' handlers capture a bone
    // number and such a lambda does not convert to a plain pointer.
    auto upDown = [&](C id, QSpinBox* box, std::function<void(int)> edit) {
        b.AddUpDown(Id(id), box, std::move(edit));
        return box;
    };
    // For widgets whose events do not go through the binding: it only makes them known by id.
    // Their signals are connected separately, or not at all, as with the gate status.
    auto plain = [&](C id, QWidget* widget) {
        b.AddWidget(Id(id), widget);
        return widget;
    };
    auto section = [&](C id, const QString& caption, const QRect& place) {
        return AddSection(Id(id), caption, place);
    };
    // The captured id tells VorerCoverClicked which section's cover was clicked.
    auto cover = [&](C id, QGroupBox* box, std::vector<QWidget*> members) {
        CoverSection(Id(id), box, std::move(members), [v, id] { VorerCoverClicked(*v, id); });
    };

    // --- Linking chamber ---
    QGroupBox* linking = section(C::LinkingChamber, QStringLiteral("Linking chamber"), {16, 15, 177, 74});
    check(C::WallBroken, AddCheckBox(linking, QStringLiteral("Wall broken"), {12, 22}), VorerSetWallBroken);
    check(C::MailboxOpened, AddCheckBox(linking, QStringLiteral("Mailbox opened"), {12, 46}), VorerSetMailboxOpened);

    // --- the crab and the rock (on the tab) ---
    check(C::CrabGone, AddCheckBox(this, QStringLiteral("Crab gone"), {16, 104}), VorerSetCrabGone);
    check(C::SmallRockMoved, AddCheckBox(this, QStringLiteral("Small rock moved"), {16, 127}),
          VorerSetSmallRockMoved);

    // --- Shipwreck Puzzle ---
    QGroupBox* shipwreck = section(C::Shipwreck, QStringLiteral("Shipwreck Puzzle"), {16, 160, 177, 116});
    // The spin box itself keeps the count within 0 to 4, so the handler passes it on as it comes.
    QSpinBox* basket = upDown(C::BasketBalls, AddUpDown(shipwreck, 0, 4, 0, {104, 20, 60, 22}),
                              [v](int count) { VorerSetBasketBalls(*v, count); });
    QLabel* basketLabel = AddLabel(shipwreck, QStringLiteral("Basket balls"), {12, 24}, basket);
    QSpinBox* crate = upDown(C::CrateBalls, AddUpDown(shipwreck, 0, 4, 0, {104, 48, 60, 22}),
                             [v](int count) { VorerSetCrateBalls(*v, count); });
    QLabel* crateLabel = AddLabel(shipwreck, QStringLiteral("Crate balls"), {12, 52}, crate);
    QComboBox* cratePosition = AddChoiceList(shipwreck, {"Elevator", "Down", "Up"}, {104, 80, 64, 21});
    // Selected before the handler is attached on the next line, so the starting choice runs no
    // rule.
    cratePosition->setCurrentIndex(0);
    b.AddChoiceList(Id(C::CratePosition), cratePosition, [v](int index) { VorerSetCratePosition(*v, index); });
    QLabel* crateMoveLabel = AddLabel(shipwreck, QStringLiteral("Crate position"), {12, 83}, cratePosition);
    cover(C::Shipwreck, shipwreck, {basketLabel, basket, crateLabel, crate, crateMoveLabel, cratePosition});

    check(C::KarnakOnBoat, AddCheckBox(this, QStringLiteral("Karnak will come on the boat"), {16, 297}, true),
          VorerSetKarnakComesOnBoat);
    check(C::ParasailJoyride, AddCheckBox(this, QStringLiteral("Parasail joyride done"), {16, 331}),
          VorerSetParasailJoyrideDone);

    // --- Mangree Puzzle ---
    QGroupBox* mangree = section(C::MangreePuzzle, QStringLiteral("Mangree Puzzle"), {16, 376, 177, 169});
    std::vector<QWidget*> mangreeMembers;
    QCheckBox* warning = AddCheckBox(mangree, QStringLiteral("Warning signal sent"), {12, 22});
    // The helpers return the widget they register, which lets a control be registered and listed
    // as a member in one step.
    mangreeMembers.push_back(check(C::WarningSent, warning, VorerSetWarningSent));
    mangreeMembers.push_back(AddLabel(mangree, QStringLiteral("Wheels"), {12, 48}));
    // A row of the wheels table. `scale` points to one of the shared scales, and `edit` takes the
    // scaled float, not the slider position.
    struct Wheel {
        C id;
        const char* caption;
        int maximum;
        const TVTrackScale* scale;
        void (*edit)(TVVorerContext&, float);
    };
    // The middle wheel has a scale of its own and one position fewer, 0 to 29 against 0 to 30, so
    // maximum and scale have to be changed together.
    const std::array<Wheel, 3> wheels{
        Wheel{C::WheelLeft, "Left", 30, &kVorerOuterWheelScale, VorerSetWheel1},
        Wheel{C::WheelMiddle, "Middle", 29, &kVorerMiddleWheelScale, VorerSetWheel2},
        Wheel{C::WheelRight, "Right", 30, &kVorerOuterWheelScale, VorerSetWheel3},
    };
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        // Tops are 66, 98 and 130; the last slider ends at 160, inside the box's height of 169.
        const int top = 66 + static_cast<int>(i) * 32;
        // Moving the middle wheel to position 12, for example, calls VorerSetWheel2 with
        // kVorerMiddleWheelScale.ValueOf(12).
        QSlider* bar = slideScaled(wheels[i].id, AddTrackBar(mangree, Qt::Horizontal, 0, wheels[i].maximum, 0,
                                                             {60, top, 105, 30}, 5),
                                   *wheels[i].scale, wheels[i].edit);
        mangreeMembers.push_back(AddLabel(mangree, QString::fromUtf8(wheels[i].caption), {12, top + 7}, bar));
        mangreeMembers.push_back(bar);
    }
    cover(C::MangreePuzzle, mangree, std::move(mangreeMembers));

    // --- Forest ---
    QGroupBox* forest = section(C::Forest, QStringLiteral("Forest"), {208, 15, 193, 77});
    check(C::KarnakEating, AddCheckBox(forest, QStringLiteral("Karnak is eating"), {12, 22}), VorerSetKarnakEating);
    check(C::ForestFruitOnGround, AddCheckBox(forest, QStringLiteral("Fruit on ground"), {12, 46}),
          VorerSetForestFruitOnGround);

    // --- Gate Puzzle ---
    QGroupBox* gate = section(C::Gate, QStringLiteral("Gate Puzzle"), {208, 98, 193, 254});
    std::vector<QWidget*> gateMembers;
    struct GatePart {
        C id;
        const char* caption;
        int maximum;
        void (*edit)(TVVorerContext&, int);
    };
    // The order here is the order on screen from the top. The pins' coordinates below rely on the
    // hammers being second and fourth.
    const std::array<GatePart, 5> parts{
        GatePart{C::Slider1, "Slider 1 :", 3, VorerSetSlider1}, GatePart{C::Hammer1, "Hammer 1 :", 5, VorerSetHammer1},
        GatePart{C::Slider2, "Slider 2 :", 3, VorerSetSlider2}, GatePart{C::Hammer2, "Hammer 2 :", 5, VorerSetHammer2},
        GatePart{C::Slider3, "Slider 3 :", 3, VorerSetSlider3},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int top = 20 + static_cast<int>(i) * 38;
        QSlider* bar = slide(parts[i].id,
                             AddTrackBar(gate, Qt::Horizontal, 0, parts[i].maximum, 0, {80, top, 86, 30}, 1),
                             parts[i].edit);
        gateMembers.push_back(AddLabel(gate, QString::fromUtf8(parts[i].caption), {12, top + 7}, bar));
        gateMembers.push_back(bar);
    }
    m_pin1 = new TVPinPicture(gate);
    // Row 1, Hammer 1, has its top at 20 + 38 = 58. The slider is 30 high and the pin 22, so 4
    // more pixels centre the pin beside it, at y 62. The x of 172 clears the slider's end at 80 +
    // 86 = 166.
    m_pin1->move(172, 20 + 38 + 4);
    m_pin2 = new TVPinPicture(gate);
    // The same sum for row 3, Hammer 2: 20 + 114 + 4 = 138. A change of the row spacing in the
    // loop must be repeated in both pins.
    m_pin2->move(172, 20 + 3 * 38 + 4);
    plain(C::Pin1, m_pin1);
    plain(C::Pin2, m_pin2);
    // The picture does not flip itself, so a click has no effect beyond what VorerFlipPin does.
    // The pins are numbered from 1.
    QObject::connect(m_pin1, &TVPinPicture::clicked, m_pin1, [v] { VorerFlipPin(*v, 1); });
    QObject::connect(m_pin2, &TVPinPicture::clicked, m_pin2, [v] { VorerFlipPin(*v, 2); });
    m_gateStatus = AddLabel(gate, QStringLiteral("Gate is closed"), {12, 216});
    QFont statusFont = m_gateStatus->font();
    statusFont.setBold(true);
    statusFont.setPointSize(8);
    m_gateStatus->setFont(statusFont);
    // Fitted again because the bold 8 point font was set after the label was made.
    m_gateStatus->adjustSize();
    plain(C::GateStatus, m_gateStatus);
    // The pins and the status text are members like the sliders, so they must be added before the
    // list is moved into cover.
    gateMembers.insert(gateMembers.end(), {m_pin1, m_pin2, m_gateStatus});
    cover(C::Gate, gate, std::move(gateMembers));

    // --- Hurt mangree ---
    QGroupBox* hurt = section(C::HurtMangree, QStringLiteral("Hurt mangree"), {208, 358, 193, 185});
    check(C::MangreeHurt, AddCheckBox(hurt, QStringLiteral("Mangree is hurt"), {12, 22}), VorerSetMangreeHurt);
    check(C::SeenIt, AddCheckBox(hurt, QStringLiteral("Seen it"), {28, 46}), VorerSetSeenIt);
    check(C::MangreeGone, AddCheckBox(hurt, QStringLiteral("Gone"), {44, 70}), VorerSetMangreeGone);
    check(C::FruitOnGround, AddCheckBox(hurt, QStringLiteral("Fruit on ground"), {44, 94}), VorerSetFruitOnGround);
    check(C::FruitEaten, AddCheckBox(hurt, QStringLiteral("Fruit eaten"), {44, 118}), VorerSetFruitEaten);
    // The whole positions 0 to 70 reach the rule as floats through kVorerFruitScale.
    slideScaled(C::FruitPosition, AddTrackBar(hurt, Qt::Horizontal, 0, 70, 0, {12, 144, 169, 30}, 10),
                kVorerFruitScale, VorerSetFruitPosition);

    // --- Camoudile area: shown only ---
    QGroupBox* area = section(C::CamoudileArea, QStringLiteral("Camoudile area"), {415, 15, 210, 114});
    // The three boxes of this section get an empty handler, as no rule takes an edit from them.
    // They are still registered, so they can be reached by id.
    b.AddCheckBox(Id(C::AttackedZephtyr), AddCheckBox(area, QStringLiteral("Camodile attacked the zephtyr"), {12, 24}),
                  {});
    b.AddCheckBox(Id(C::AttackedYou), AddCheckBox(area, QStringLiteral("Camoudile attacked you"), {12, 52}), {});
    b.AddCheckBox(Id(C::CamoudileOnGround), AddCheckBox(area, QStringLiteral("Camoudile on ground"), {12, 80}), {});

    // --- Totem puzzle ---
    QGroupBox* totem = section(C::Totem, QStringLiteral("Totem puzzle"), {415, 135, 210, 205});
    std::vector<QWidget*> totemMembers;
    m_totemHelp = new QPushButton(QStringLiteral("?"), totem);
    m_totemHelp->setGeometry(184, 14, 18, 18);
    m_totemHelp->setToolTip(QStringLiteral("Totems"));
    // m_showTotems is looked up at the click, not now, so it may be set after the tab is built.
    // While it is empty the button does nothing.
    QObject::connect(m_totemHelp, &QPushButton::clicked, m_totemHelp, [this] {
        if (m_showTotems)
            m_showTotems();
    });
    totemMembers.push_back(plain(C::TotemHelp, m_totemHelp));
    constexpr std::array<C, 5> kBones{C::Bone1, C::Bone2, C::Bone3, C::Bone4, C::Bone5};
    for (std::size_t i = 0; i < kBones.size(); ++i) {
        // Tops run from 38 to 150 in steps of 28, so the last box ends at 172, above the check box
        // at 178.
        const int top = 38 + static_cast<int>(i) * 28;
        // The rules and the captions count bones from 1, the array from 0: kBones[0] is bone 1.
        const int bone = static_cast<int>(i) + 1;
        QSpinBox* box = upDown(kBones[i], AddUpDown(totem, 0, 7, 0, {84, top, 56, 22}),
                               [v, bone](int position) { VorerSetBone(*v, bone, position); });
        totemMembers.push_back(AddLabel(totem, QStringLiteral("Bone %1 :").arg(bone), {12, top + 3}, box));
        totemMembers.push_back(box);
    }
    totemMembers.push_back(
        check(C::HandDown, AddCheckBox(totem, QStringLiteral("Hand down"), {12, 178}), VorerSetHandDown));
    cover(C::Totem, totem, std::move(totemMembers));

    // --- Camoudile Puzzle ---
    QGroupBox* camoudile = section(C::CamoudilePuzzle, QStringLiteral("Camoudile Puzzle"), {415, 346, 234, 199});
    QCheckBox* atLadder = check(C::CamoudileAtLadder,
                                AddCheckBox(camoudile, QStringLiteral("Camoudile at ladder"), {12, 22}),
                                VorerSetCamoudileAtLadder);
    QCheckBox* intro = check(C::IntroPlayed, AddCheckBox(camoudile, QStringLiteral("Intro played"), {150, 22}),
                             VorerSetIntroPlayed);
    m_nests = new TVNestList(camoudile);
    m_nests->setGeometry(12, 66, 122, 94);
    plain(C::NestList, m_nests);
    // The handler gets the whole order word, not the rows that moved, and it runs after each
    // finished drag, even one that left the order as it was.
    QObject::connect(m_nests, &TVNestList::dragEnded, m_nests,
                     [v](std::uint32_t order) { VorerSetNestOrder(*v, order); });
    QLabel* nestsLabel = AddLabel(camoudile, QStringLiteral("Nests (left to right):"), {12, 48}, m_nests);
    QLabel* dragLabel = AddLabel(camoudile, QStringLiteral("Drag items to reorder"), {142, 84});
    dragLabel->setWordWrap(true);
    // With word wrap on, the text breaks within these 84 pixels. They end at x 226, inside the
    // box's width of 234, and start 8 pixels right of the nest list's end at 134.
    dragLabel->setGeometry(142, 84, 84, 44);
    QComboBox* where = AddChoiceList(camoudile,
                                     {"with Mangree A", "with Mangree B", "with Mangree C", "with Mangree D",
                                      "in pit from left", "in pit from right"},
                                     {80, 168, 144, 21});
    // The index alone reaches the rule, so the order of the entries above carries the meaning:
    // "with Mangree C" passes 2. Moving or inserting an entry changes what a choice does.
    b.AddChoiceList(Id(C::Camoudile), where, [v](int index) { VorerSetCamoudilePosition(*v, index); });
    QLabel* whereLabel = AddLabel(camoudile, QStringLiteral("Camoudile:"), {12, 171}, where);
    cover(C::CamoudilePuzzle, camoudile, {atLadder, intro, nestsLabel, m_nests, dragLabel, whereLabel, where});

    check(C::MangreeNearCamoudile, AddCheckBox(this, QStringLiteral("Mangree near the camoudile"), {631, 175}, true),
          VorerSetMangreeNearCamoudile);

    // --- Creature Puzzle ---
    QGroupBox* creature = section(C::Creature, QStringLiteral("Creature Puzzle"), {635, 215, 154, 49});
    QCheckBox* solved = check(C::CreatureSolved, AddCheckBox(creature, QStringLiteral("Solved"), {12, 22}),
                              VorerSetCreatureSolved);
    // The braces make a member list of one; the box still needs it to go under the section's
    // cover.
    cover(C::Creature, creature, {solved});

    check(C::FinalJoyride, AddCheckBox(this, QStringLiteral("Final joyride done"), {676, 503}),
          VorerSetFinalJoyrideDone);
}

}  // namespace vt
