#pragma once
// The one place where a state tab's Qt controls get the events its rules were
// written for (state_tab_model.h describes them):
//   - check box: its handler runs on every real change of its checked
//     state, from code as from the user (QCheckBox::toggled);
//   - choice list: its handler runs on the user's choice only
//     (QComboBox::activated), never when code selects an entry;
//   - track bar: its handler runs on every real change of its position, from
//     code as from the user (QSlider::valueChanged);
//   - up-down: the same, and no value outside its range reaches the handler;
//   - toggle button: its handler runs on the user's press; it is disabled
//     while checked.
// The tab registers each control under the rules' number for it once the
// control is built, and the rules then see the tab through this binding.
// What a control shows at registration is what ResetControls restores.

#include <QMetaObject>

#include <functional>
#include <vector>

#include "app/model/state_rules/state_tab_model.h"

class QCheckBox;
class QComboBox;
class QSlider;
class QSpinBox;
class QWidget;

namespace vt {

class TVCoverPanel;
class TVToggleButton;

class TVStateControlBinding final : public TVStateTabView {
public:
    TVStateControlBinding() = default;
    ~TVStateControlBinding() override;
    TVStateControlBinding(const TVStateControlBinding&) = delete;
    TVStateControlBinding& operator=(const TVStateControlBinding&) = delete;

    // Each control once, after its range, entries and first value are set.
    void AddCheckBox(TVControlId id, QCheckBox* box, std::function<void(bool checked)> onClick);
    void AddChoiceList(TVControlId id, QComboBox* list, std::function<void(int index)> onChange);
    void AddTrackBar(TVControlId id, QSlider* bar, std::function<void(int position)> onChange);
    void AddUpDown(TVControlId id, QSpinBox* box, std::function<void(int value)> onChanging);
    void AddToggleButton(TVControlId id, TVToggleButton* button, std::function<void()> onClick);
    // Group boxes and labels: shown, hidden, enabled; no events.
    void AddWidget(TVControlId id, QWidget* widget);
    // A covered section: the group box under `id` (added with AddWidget),
    // its cover panel, and the controls that the panel hides. A click on
    // the panel runs `onClick`.
    void AddCover(TVControlId id, TVCoverPanel* cover, std::vector<QWidget*> members, std::function<void()> onClick);

    QWidget* Widget(TVControlId id) const;
    TVCoverPanel* Cover(TVControlId id) const;

    // TVStateTabView
    bool Checked(TVControlId control) const override;
    void SetChecked(TVControlId control, bool checked) override;
    int Index(TVControlId control) const override;
    void SetIndex(TVControlId control, int index) override;
    int Position(TVControlId control) const override;
    void SetPosition(TVControlId control, int position) override;
    bool Enabled(TVControlId control) const override;
    void SetEnabled(TVControlId control, bool enabled) override;
    void SetVisible(TVControlId control, bool visible) override;
    void Uncover(TVControlId section, bool show) override;
    void ResetControls() override;
    void SetSlotMissing(TVControlId control, bool missing) override;

private:
    enum class Kind : std::uint8_t { None, Plain, Check, Choice, Track, UpDown, Toggle };
    struct Control {
        Kind kind = Kind::None;
        QWidget* widget = nullptr;
        std::function<void(int)> handler;
        int builtValue = 0;
        bool builtEnabled = true;
        bool requestedEnabled = true;
        bool missing = false;
        TVCoverPanel* cover = nullptr;
        std::vector<QWidget*> members;
    };

    Control& Add(TVControlId id, Kind kind, QWidget* widget);
    Control* Find(TVControlId id);
    const Control* Find(TVControlId id) const;
    Control* Find(TVControlId id, Kind kind);
    const Control* Find(TVControlId id, Kind kind) const;
    int CurrentValue(const Control& control) const;
    void ApplyEnabled(Control& control);
    void Run(TVControlId id, int value);

    std::vector<Control> m_controls;
    std::vector<QMetaObject::Connection> m_connections;
};

}  // namespace vt
