#pragma once
// The camera options: the speed of mouse look on a track bar, the inverted
// vertical axis, and a way back to the game's own speed (that of the game's
// options, once they are loaded). Changes reach the settings only with OK.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QSlider;

namespace vt {

class TVConfig;
class TVOptionsManager;

class TVCameraOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    // The game's options manager while a game's options are loaded; null
    // before. Not owned.
    using OptionsManagerSource = std::function<const TVOptionsManager*()>;

    // The settings are not owned and must outlive the dialog.
    TVCameraOptionsDialog(TVConfig& config, OptionsManagerSource optionsManager, QWidget* parent = nullptr);

    void SetOptionsManagerSource(OptionsManagerSource source) { m_optionsManager = std::move(source); }

    // Shows the settings' values and forgets what an earlier opening chose.
    void LoadFromSettings();
    // exec() with the dialog filled first.
    int Run();

    bool SpeedChanged() const { return m_speedChanged; }
    bool DefaultRequested() const { return m_defaultRequested; }
    QSlider* SpeedBar() const { return m_speed; }
    QCheckBox* InvertBox() const { return m_invert; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* DefaultButton() const { return m_default; }

private:
    void SpeedMoved();
    void DefaultClicked();
    void OkClicked();
    void SetBarQuietly(int position);

    TVConfig& m_config;
    OptionsManagerSource m_optionsManager;
    QSlider* m_speed;
    QCheckBox* m_invert;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_default;
    bool m_speedChanged = false;
    bool m_defaultRequested = false;
    bool m_settingBar = false;
};

}  // namespace vt
