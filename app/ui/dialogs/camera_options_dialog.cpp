/*
 * Edits the mouse look settings on a working copy held in the widgets and two flags.
 * LoadFromSettings fills them from the configuration, the handlers record whether the user moved
 * the bar or asked for the default, and OkClicked turns that record into at most one change of the
 * speed. Run must be used, or LoadFromSettings called, before the dialog is shown, since the
 * constructor reads no settings.
 */
#include "app/ui/dialogs/camera_options_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/model/config.h"
#include "app/model/savegame/options_file.h"

namespace vt {

TVCameraOptionsDialog::TVCameraOptionsDialog(TVConfig& config, OptionsManagerSource optionsManager, QWidget* parent)
    : QDialog(parent), m_config(config), m_optionsManager(std::move(optionsManager))
{
    setWindowTitle(QStringLiteral("Camera Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(345, 178);

    auto* speedLabel = new QLabel(QStringLiteral("&Speed:"), this);
    speedLabel->move(28, 16);
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("speed"));
    m_speed->setGeometry(19, 35, 305, 30);
    m_speed->setRange(0, kCameraTrackPositions);
    m_speed->setTickPosition(QSlider::NoTicks);
    speedLabel->setBuddy(m_speed);
    (new QLabel(QStringLiteral("Slow"), this))->move(21, 65);
    (new QLabel(QStringLiteral("Fast"), this))->move(301, 65);

    m_invert = new QCheckBox(QStringLiteral("&Invert mouse Y axis."), this);
    m_invert->setGeometry(28, 96, 125, 17);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setGeometry(249, 136, 75, 25);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setGeometry(168, 136, 75, 25);
    m_default = new QPushButton(QStringLiteral("&Default"), this);
    m_default->setGeometry(19, 136, 75, 25);

    connect(m_speed, &QSlider::valueChanged, this, [this] { SpeedMoved(); });
    connect(m_default, &QPushButton::clicked, this, [this] { DefaultClicked(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// setValue emits valueChanged before it returns, so the flag is held just around the call and
// SpeedMoved can tell a move made by the program from one made by the user.
void TVCameraOptionsDialog::SetBarQuietly(int position)
{
    m_settingBar = true;
    m_speed->setValue(position);
    m_settingBar = false;
}

void TVCameraOptionsDialog::LoadFromSettings()
{
    m_invert->setChecked(m_config.InvertY());
    SetBarQuietly(CameraSpeedToTrackPosition(m_config.GetCameraSpeed()));
    m_speedChanged = false;
    // A "&Default" pressed in an earlier opening that ended with Cancel must
    // not reset the speed at the next OK.
    m_defaultRequested = false;
    // The way back is offered only when there is something to undo: an inverted axis or an
    // explicit speed.
    m_default->setVisible(m_invert->isChecked() || m_config.SpeedExplicit());
}

int TVCameraOptionsDialog::Run()
{
    LoadFromSettings();
    return exec();
}

// The last action wins: moving the bar after Default withdraws the request, so OK stores the bar's
// speed.
void TVCameraOptionsDialog::SpeedMoved()
{
    if (m_settingBar)
        return;
    m_speedChanged = true;
    m_defaultRequested = false;
    m_default->setVisible(true);
}

// The manager is asked for at each click because it may be null until a game's options are loaded;
// the click then changes nothing. Otherwise the bar shows the game's speed, but the settings stay
// as they are until OK.
void TVCameraOptionsDialog::DefaultClicked()
{
    const TVOptionsManager* options = m_optionsManager ? m_optionsManager() : nullptr;
    if (options == nullptr)
        return;
    SetBarQuietly(CameraSpeedToTrackPosition(options->Current().cameraSpeed));
    m_defaultRequested = true;
    m_invert->setChecked(false);
    m_speedChanged = false;
    m_default->setVisible(false);
}

// With neither flag set the stored speed is left alone, rather than being replaced by one
// converted to a track position and back. The inverted axis is written in either case.
void TVCameraOptionsDialog::OkClicked()
{
    m_config.SetInvertY(m_invert->isChecked());
    if (m_defaultRequested)
        m_config.ResetCameraSpeed();
    else if (m_speedChanged)
        m_config.SetCameraSpeed(true, TrackPositionToCameraSpeed(m_speed->value()));
    accept();
}

}  // namespace vt
