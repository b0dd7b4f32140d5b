/*
 * Ties a tab's Qt controls to handlers that take an int, and lets the rules read and move those
 * controls by number. Each registration fills a record in a table indexed by that number, notes
 * what the control shows at that moment, and connects its Qt signal to a lookup of the stored
 * handler. The rules' calls go through the same table, so a number without a record reads as a
 * neutral value and ignores writes. The enabled state the rules ask for is kept apart from the
 * missing flag, and the widget shows the two combined.
 */
#include "app/ui/tabs/state_control_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cassert>

#include "app/ui/tabs/state_controls.h"

namespace vt {

// The connected lambdas capture this, but their context object is the widget, so Qt would drop
// them by itself only when the widget dies.
TVStateControlBinding::~TVStateControlBinding()
{
    // The widgets outlive the binding by a moment (a tab's children die in
    // its QWidget base, after its members): no event may reach a dead binding.
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

// Numbers skipped on the way stay as Kind::None records: registering 5 first gives six records, of
// which only the last is in use. The returned reference points into the vector, so it must not be
// kept past the next registration, which may move the records.
TVStateControlBinding::Control& TVStateControlBinding::Add(TVControlId id, Kind kind, QWidget* widget)
{
    assert(widget);
    // The id is widened first, so the sum is formed in std::size_t and not in the id's own type.
    if (m_controls.size() <= id)
        m_controls.resize(std::size_t{id} + 1);
    Control& c = m_controls[id];
    assert(c.kind == Kind::None && "a control is registered once");
    c.kind = kind;
    c.widget = widget;
    // The control's own setting, not what a disabled parent makes of it.
    c.builtEnabled = c.requestedEnabled = !widget->testAttribute(Qt::WA_ForceDisabled);
    return c;
}

// The index needs no check because the connections that call this are made after Add has created
// the record. They hold the id and not a pointer, so they stay valid when the table grows.
void TVStateControlBinding::Run(TVControlId id, int value)
{
    // A copy: the handler may move other controls, whose events run theirs.
    const std::function<void(int)> handler = m_controls[id].handler;
    // A control may be registered without a handler, and calling an empty std::function throws.
    if (handler)
        handler(value);
}

void TVStateControlBinding::AddCheckBox(TVControlId id, QCheckBox* box, std::function<void(bool)> onClick)
{
    Control& c = Add(id, Kind::Check, box);
    c.builtValue = box->isChecked();
    // Wrapped only when there is something to call: a lambda around an empty function would pass
    // the test in Run and then throw.
    if (onClick)
        c.handler = [f = std::move(onClick)](int checked) { f(checked != 0); };
    m_connections.push_back(
        QObject::connect(box, &QCheckBox::toggled, box, [this, id](bool checked) { Run(id, checked); }));
}

void TVStateControlBinding::AddChoiceList(TVControlId id, QComboBox* list, std::function<void(int)> onChange)
{
    Control& c = Add(id, Kind::Choice, list);
    // This is -1 for a list with no entry chosen, and ResetControls then returns the list to that
    // state.
    c.builtValue = list->currentIndex();
    c.handler = std::move(onChange);
    // activated: the user's choice only; code that selects an entry runs nothing.
    m_connections.push_back(
        QObject::connect(list, &QComboBox::activated, list, [this, id](int index) { Run(id, index); }));
}

void TVStateControlBinding::AddTrackBar(TVControlId id, QSlider* bar, std::function<void(int)> onChange)
{
    Control& c = Add(id, Kind::Track, bar);
    c.builtValue = bar->value();
    c.handler = std::move(onChange);
    m_connections.push_back(
        QObject::connect(bar, &QSlider::valueChanged, bar, [this, id](int position) { Run(id, position); }));
}

void TVStateControlBinding::AddUpDown(TVControlId id, QSpinBox* box, std::function<void(int)> onChanging)
{
    Control& c = Add(id, Kind::UpDown, box);
    c.builtValue = box->value();
    c.handler = std::move(onChanging);
    // The limits are read at each event and not at registration, so a range changed later is
    // respected.
    m_connections.push_back(QObject::connect(box, &QSpinBox::valueChanged, box, [this, id, box](int value) {
        if (value >= box->minimum() && value <= box->maximum())
            Run(id, value);
    }));
}

void TVStateControlBinding::AddToggleButton(TVControlId id, TVToggleButton* button, std::function<void()> onClick)
{
    Control& c = Add(id, Kind::Toggle, button);
    c.builtValue = button->isChecked();
    // Replaces what Add recorded. A button that is checked at registration is disabled by its own
    // rule, although its owner still allows it; Allowed() gives true there, where the widget's
    // attribute would give false.
    c.builtEnabled = c.requestedEnabled = button->Allowed();
    if (onClick)
        c.handler = [f = std::move(onClick)](int) { f(); };
    // clicked: the user's press only; code that checks the button runs nothing.
    m_connections.push_back(
        QObject::connect(button, &QAbstractButton::clicked, button, [this, id](bool) { Run(id, 0); }));
}

void TVStateControlBinding::AddWidget(TVControlId id, QWidget* widget)
{
    Add(id, Kind::Plain, widget);
}

// Extends the record that AddWidget made, so it has to be called after it. Nothing is hidden here:
// the caller sets the starting visibility, and Uncover switches it later.
void TVStateControlBinding::AddCover(TVControlId id, TVCoverPanel* cover, std::vector<QWidget*> members,
                                     std::function<void()> onClick)
{
    Control* section = Find(id);
    assert(section && "the section's group box is registered first");
    if (!section)
        return;
    section->cover = cover;
    section->members = std::move(members);
    if (onClick)
        m_connections.push_back(QObject::connect(cover, &TVCoverPanel::clicked, cover, std::move(onClick)));
}

// Null stands both for a number past the table and for a gap inside it. The pointer holds only
// until a registration grows the table.
TVStateControlBinding::Control* TVStateControlBinding::Find(TVControlId id)
{
    if (id >= m_controls.size() || m_controls[id].kind == Kind::None)
        return nullptr;
    return &m_controls[id];
}

const TVStateControlBinding::Control* TVStateControlBinding::Find(TVControlId id) const
{
    return const_cast<TVStateControlBinding*>(this)->Find(id);
}

// A toggle button may pass as a check box because both are used as QAbstractButton. An up-down may
// pass as a track bar, but the two classes share no base with a value, so Position and SetPosition
// must look at the kind. Only the assert tests the match; the casts in the callers depend on it.
TVStateControlBinding::Control* TVStateControlBinding::Find(TVControlId id, [[maybe_unused]] Kind kind)
{
    Control* c = Find(id);
    // A rule that addresses a control as another kind is a programming error.
    assert(!c || c->kind == kind || (kind == Kind::Check && c->kind == Kind::Toggle) ||
           (kind == Kind::Track && c->kind == Kind::UpDown));
    return c;
}

const TVStateControlBinding::Control* TVStateControlBinding::Find(TVControlId id, Kind kind) const
{
    return const_cast<TVStateControlBinding*>(this)->Find(id, kind);
}

QWidget* TVStateControlBinding::Widget(TVControlId id) const
{
    const Control* c = Find(id);
    return c ? c->widget : nullptr;
}

TVCoverPanel* TVStateControlBinding::Cover(TVControlId id) const
{
    const Control* c = Find(id);
    return c ? c->cover : nullptr;
}

bool TVStateControlBinding::Checked(TVControlId control) const
{
    const Control* c = Find(control, Kind::Check);
    return c && static_cast<const QAbstractButton*>(c->widget)->isChecked();
}

// Signals are not blocked: a real change of a check box runs its handler within this call, which
// may come back into the binding. A toggle button's handler stays quiet, as setChecked emits no
// clicked.
void TVStateControlBinding::SetChecked(TVControlId control, bool checked)
{
    if (Control* c = Find(control, Kind::Check))
        static_cast<QAbstractButton*>(c->widget)->setChecked(checked);
}

int TVStateControlBinding::Index(TVControlId control) const
{
    const Control* c = Find(control, Kind::Choice);
    return c ? static_cast<const QComboBox*>(c->widget)->currentIndex() : -1;
}

void TVStateControlBinding::SetIndex(TVControlId control, int index)
{
    Control* c = Find(control, Kind::Choice);
    if (!c)
        return;
    auto* list = static_cast<QComboBox*>(c->widget);
    // An index the list does not have clears the choice: with 4 entries, 4 becomes -1, the same as
    // a negative index.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int TVStateControlBinding::Position(TVControlId control) const
{
    const Control* c = Find(control, Kind::Track);
    if (!c)
        return 0;
    if (c->kind == Kind::UpDown)
        return static_cast<const QSpinBox*>(c->widget)->value();
    return static_cast<const QSlider*>(c->widget)->value();
}

void TVStateControlBinding::SetPosition(TVControlId control, int position)
{
    Control* c = Find(control, Kind::Track);
    if (!c)
        return;
    // A value beyond the range (a file's) is shown at the nearer end; its
    // event carries that end.
    if (c->kind == Kind::UpDown) {
        // In a range of 0 to 10, a position of 25 shows 10 and the handler gets 10. If the box
        // already stood at 10, nothing changes and no handler runs.
        auto* box = static_cast<QSpinBox*>(c->widget);
        box->setValue(std::clamp(position, box->minimum(), box->maximum()));
    } else {
        auto* bar = static_cast<QSlider*>(c->widget);
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    }
}

// Answers with the last request, not the widget's look: a control greyed by a missing slot, or a
// toggle button greyed because it is checked, can still report true.
bool TVStateControlBinding::Enabled(TVControlId control) const
{
    const Control* c = Find(control);
    return c && c->requestedEnabled;
}

void TVStateControlBinding::SetEnabled(TVControlId control, bool enabled)
{
    if (Control* c = Find(control)) {
        c->requestedEnabled = enabled;
        ApplyEnabled(*c);
    }
}

// A toggle button goes through SetAllowed because a plain setEnabled(true) would make it pressable
// while checked.
void TVStateControlBinding::ApplyEnabled(Control& c)
{
    const bool enabled = c.requestedEnabled && !c.missing;
    if (c.kind == Kind::Toggle)
        static_cast<TVToggleButton*>(c.widget)->SetAllowed(enabled);
    else
        c.widget->setEnabled(enabled);
}

void TVStateControlBinding::SetVisible(TVControlId control, bool visible)
{
    if (Control* c = Find(control))
        c->widget->setVisible(visible);
}

// The panel and the members are kept opposite: show = true hides the panel and shows the members.
// A section without a panel is left as it is.
void TVStateControlBinding::Uncover(TVControlId section, bool show)
{
    Control* c = Find(section);
    if (!c || !c->cover)
        return;
    c->cover->setVisible(!show);
    for (QWidget* member : c->members)
        member->setVisible(show);
}

// Must read each kind the way its Add function filled builtValue, since ResetControls compares the
// two.
int TVStateControlBinding::CurrentValue(const Control& c) const
{
    switch (c.kind) {
    case Kind::Check:
    case Kind::Toggle:
        return static_cast<const QAbstractButton*>(c.widget)->isChecked();
    case Kind::Choice:
        return static_cast<const QComboBox*>(c.widget)->currentIndex();
    case Kind::Track:
        return static_cast<const QSlider*>(c.widget)->value();
    case Kind::UpDown:
        return static_cast<const QSpinBox*>(c.widget)->value();
    case Kind::None:
    case Kind::Plain:
        break;
    }
    return 0;
}

// Restores values and enabled states only; visibility and covers stay as they are.
void TVStateControlBinding::ResetControls()
{
    for (Control& c : m_controls) {
        if (c.kind == Kind::None)
            continue;
        if (c.kind != Kind::Plain && CurrentValue(c) != c.builtValue) {
            // Without the blocker, restoring a check box, track bar or up-down would run its
            // handler as if the rules had moved it.
            const QSignalBlocker quiet(c.widget);
            switch (c.kind) {
            case Kind::Check:
            case Kind::Toggle:
                static_cast<QAbstractButton*>(c.widget)->setChecked(c.builtValue != 0);
                break;
            case Kind::Choice:
                static_cast<QComboBox*>(c.widget)->setCurrentIndex(c.builtValue);
                break;
            case Kind::Track:
                static_cast<QSlider*>(c.widget)->setValue(c.builtValue);
                break;
            case Kind::UpDown:
                static_cast<QSpinBox*>(c.widget)->setValue(c.builtValue);
                break;
            case Kind::None:
            case Kind::Plain:
                break;
            }
        }
        // The reset forgets missing slots, so they have to be reported again after it.
        c.missing = false;
        c.requestedEnabled = c.builtEnabled;
        // Needed for toggle buttons even when the request is unchanged: the blocker also silenced
        // the signal by which the button updates its own enabled state, and SetAllowed makes up
        // for it.
        ApplyEnabled(c);
    }
}

// The request survives underneath: SetEnabled(true) on a control with a missing slot is only
// stored, and shows once the slot is no longer missing.
void TVStateControlBinding::SetSlotMissing(TVControlId control, bool missing)
{
    if (Control* c = Find(control)) {
        c->missing = missing;
        ApplyEnabled(*c);
    }
}

}  // namespace vt
