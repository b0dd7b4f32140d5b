/*
 * Builds the main window with its menus, viewer page and state tabs, and turns the user's choices
 * into calls on the viewer, the edition switch and the game flows. Choices run downward: a world
 * fills the zone list, a zone fills the node list, and Change passes the three folder names to the
 * viewer. The constructor makes the widgets; Create then loads the settings, starts the devices
 * and selects an edition, and Destroy ends the run-time side. The viewer, the flows and several
 * services may be missing, and the steps that need them are then skipped.
 */
#include "app/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <chrono>

#include "app/model/services.h"
#include "app/ui/dialogs/about_dialog.h"
#include "app/ui/dialogs/camera_options_dialog.h"
#include "app/ui/dialogs/totem_window.h"
#include "app/ui/program_pictures.h"
#include "app/ui/viewer/viewer_lists.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"

namespace vt {

namespace {

QString ToQt(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FolderOf(const QComboBox& list, int index)
{
    // The folder name travels as the item's data, apart from the text shown. An index of -1, Qt's
    // value for no selection, gives an empty string.
    return index < 0 ? std::string() : list.itemData(index).toString().toStdString();
}

std::string SelectedFolder(const QComboBox& list)
{
    return FolderOf(list, list.currentIndex());
}

void FillList(QComboBox& list, const std::vector<TVViewerListEntry>& entries)
{
    list.clear();
    for (const TVViewerListEntry& entry : entries)
        list.addItem(ToQt(entry.text), ToQt(entry.folder));
    // Qt selects the first item added to an empty combo box; this undoes it, so a refilled list
    // starts without a choice.
    list.setCurrentIndex(-1);
}

// The entry whose folder name ends in `count` characters that read as
// `number`; -1 when none does.
int FindEntry(const QComboBox& list, std::size_t count, int number)
{
    // With a count of 2 and a number of 7, a folder ending in 07 matches. A name without a
    // readable number gives an empty optional, which equals no number. The first match wins.
    for (int i = 0; i < list.count(); ++i)
        if (TrailingNumber(FolderOf(list, i), count) == number)
            return i;
    return -1;
}

int SelectedNumber(const QComboBox& list, std::size_t count)
{
    // An empty optional becomes 0, so 0 also stands for a name with no readable number.
    return TrailingNumber(SelectedFolder(list), count).value_or(0);
}

}  // namespace

QFont ProgramFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // Pixels and not points: the controls are placed by fixed pixel coordinates, and text scaled
    // by the screen's resolution would outgrow them.
    font.setPixelSize(11);
    return font;
}

// What the edition switch asks of the shell. The subsystems that are not
// part of the shell answer through the viewer's run-time side.
class TVMainWindow::EditionHost final : public TVEditionHost {
public:
    explicit EditionHost(TVMainWindow& window) : m_window(window) {}

    bool IsGameLoaded() override { return m_window.m_files != nullptr && m_window.m_files->IsGameLoaded(); }
    // Without the flows there is no game to save, so this reports success and not a failed save.
    bool SaveGame() override { return m_window.m_files == nullptr || m_window.m_files->SaveGame(); }
    void ClearSavegame() override
    {
        if (m_window.m_files != nullptr)
            m_window.m_files->ClearGame();
    }
    void ResetNodeLoader() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.ResetNodeLoader(); });
    }
    bool Direct3DMode() const override { return m_window.m_services.nodeGlobals.direct3DMode; }
    void LoadCommonObjects() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.LoadCommonObjects(); });
    }
    void LoadSpecialList(TVEdition edition) override
    {
        WithViewer([edition](TVViewerControl& viewer) { viewer.LoadSpecialList(edition); });
    }
    void ClearFonts() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.ClearFonts(); });
    }
    void LoadFont(std::string_view name) override
    {
        // The step runs before WithViewer returns, so capturing the view without copying its text
        // is enough.
        WithViewer([name](TVViewerControl& viewer) { viewer.LoadFont(name); });
    }
    void InitShaderLoader() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.InitShaderLoader(); });
    }
    void PreloadShader(std::string_view name) override
    {
        WithViewer([name](TVViewerControl& viewer) { viewer.PreloadShader(name); });
    }
    void ClearShaders() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.ClearShaders(); });
    }
    void AttachHandCursor(TVBase* node) override
    {
        WithViewer([node](TVViewerControl& viewer) { viewer.AttachHandCursor(node); });
    }
    void DetachHandCursor() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.DetachHandCursor(); });
    }
    void ResetScreenEffects() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.ResetScreenEffects(); });
    }
    void EndCloseUp() override
    {
        WithViewer([](TVViewerControl& viewer) { viewer.EndCloseUp(); });
    }
    void FillWorldList() override { m_window.FillWorldList(); }
    void NewGameWithoutSaveQuestion() override
    {
        // Without the flows the first world, zone and node are selected instead, so the
        // ChangeButtonClick that follows an edition switch has a full selection where the lists
        // are not empty.
        if (m_window.m_files != nullptr)
            m_window.m_files->NewGame(false);
        else
            m_window.SelectFirstNode();
    }

private:
    // The window alone (in tests) has no viewer: its steps are skipped.
    template <typename Step>
    void WithViewer(Step step)
    {
        // Read at the time of the call: the host is made in the window's constructor, but the
        // viewer arrives later, in Create.
        if (m_window.m_viewer != nullptr)
            step(*m_window.m_viewer);
    }

    TVMainWindow& m_window;
};

TVMainWindow::TVMainWindow(Services& services, win::TVMessageBoxes& boxes, std::filesystem::path extrasArchive,
                           QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services),
      m_boxes(boxes)
{
    setWindowTitle(BaseCaption());
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    setBackgroundRole(QPalette::Button);

    // The order matters: CreateStateTabs adds its pages to the tab widget that BuildViewerPage
    // makes, and UpdateFileItems further down needs the actions from BuildMenus.
    BuildMenus();
    BuildViewerPage();
    CreateStateTabs();
    // The client area below the menu bar is 832 x 599 and never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window has not been shown yet, so its size hint serves for the centring. A hint of 832
    // by 620 moves the corner 416 left and 310 up from the screen's centre.
    if (const QScreen* screen = this->screen()) {
        const QSize size = sizeHint();
        move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }

    // The edition switch takes these four by reference, so it is made only when they all exist;
    // sound goes in as a pointer and may be null. Otherwise m_editions stays empty and the edition
    // entries switch nothing. The host is made first because the switch is given a reference to
    // it.
    if (m_services.installation && m_services.fileSystem && m_services.scene && m_services.cameraController) {
        m_editionHost = std::make_unique<EditionHost>(*this);
        m_editions = std::make_unique<TVEditionSwitch>(*m_services.installation, *m_services.fileSystem,
                                                       *m_services.scene, *m_services.cameraController, m_boxes,
                                                       *m_editionHost, std::move(extrasArchive), m_services.sound.get());
    }
    if (m_services.config) {
        m_camera = new TVCameraOptionsDialog(*m_services.config, {}, this);
    }
    m_about = new TVAboutDialog(this);
    // A window of its own, not the main window's child.
    m_totems = std::make_unique<TVTotemWindow>();
    // With the attribute off, an open chart does not count when Qt decides whether the last window
    // has closed, so closing the main window can still end the program.
    m_totems->setAttribute(Qt::WA_QuitOnClose, false);
    UpdateFileItems();
}

TVMainWindow::~TVMainWindow()
{
    Destroy();
}

QAction* TVMainWindow::AddItem(QMenu& menu, TVMenuItem item, const QString& caption, std::function<void()> handler)
{
    QAction* action = menu.addAction(caption);
    // An entry without a handler stays unconnected, since calling an empty std::function throws.
    // The user guide entry is made this way.
    if (handler)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    m_actions[static_cast<std::size_t>(item)] = action;
    return action;
}

QAction* TVMainWindow::AddToggle(QMenu& menu, TVMenuItem item, const QString& caption, bool checked,
                                 std::function<void(bool)> handler)
{
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    action->setChecked(checked);
    // Qt emits triggered when the user picks the entry but not on setChecked, so code can correct
    // a check mark, even inside the handler, without running the handler again.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)](bool on) { handler(on); });
    m_actions[static_cast<std::size_t>(item)] = action;
    return action;
}

void TVMainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    AddItem(*file, TVMenuItem::New, QStringLiteral("&New"), [this] { FileNewClick(); });
    AddItem(*file, TVMenuItem::Open, QStringLiteral("&Open..."), [this] { FileOpenClick(); });
    file->addSeparator();
    AddItem(*file, TVMenuItem::SaveAs, QStringLiteral("Save &As..."), [this] { FileSaveAsClick(); });
    file->addSeparator();
    AddItem(*file, TVMenuItem::Quit, QStringLiteral("&Quit"), [this] { close(); });

    // The settings are fetched when an entry is used. Without them a toggle changes only its own
    // check mark.
    auto config = [this]() -> TVConfig* { return m_services.config.get(); };
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QMenu* game = options->addMenu(QStringLiteral("Game"));
    AddItem(*game, TVMenuItem::UseFullVersion, QStringLiteral("Use full version"),
            [this] { SelectEditionFromMenu(TVEdition::Full); });
    AddItem(*game, TVMenuItem::UseLongDemo, QStringLiteral("Use long demo"),
            [this] { SelectEditionFromMenu(TVEdition::LongDemo); });
    AddItem(*game, TVMenuItem::UseShortDemo, QStringLiteral("Use short demo"),
            [this] { SelectEditionFromMenu(TVEdition::ShortDemo); });
    options->addSeparator();
    // Each option item has toggled its check mark when its handler runs.
    auto plain = [config](bool TVConfig::*option) {
        // Makes the handler for an option that is a bare bool in TVConfig, with the member pointer
        // choosing the field. Options with a setter or an availability test have handlers of their
        // own.
        return [config, option](bool on) {
            if (TVConfig* c = config())
                c->*option = on;
        };
    };
    AddToggle(*options, TVMenuItem::Flares, QStringLiteral("Flares"), true, plain(&TVConfig::Flares));
    AddToggle(*options, TVMenuItem::Lightsets, QStringLiteral("Lightsets"), true, [this, config](bool on) {
        if (TVConfig* c = config()) {
            c->SetLightsets(on);
            // Lightsets stay off while the machine cannot draw them.
            Action(TVMenuItem::Lightsets)->setChecked(c->Lightsets());
        }
    });
    AddToggle(*options, TVMenuItem::Meshes, QStringLiteral("Meshes"), true, plain(&TVConfig::Meshes));
    AddToggle(*options, TVMenuItem::Particles, QStringLiteral("Particles"), true, plain(&TVConfig::Particles));
    AddToggle(*options, TVMenuItem::Panels, QStringLiteral("Panels"), true, plain(&TVConfig::Panels));
    AddToggle(*options, TVMenuItem::Sprites, QStringLiteral("Sprites"), true, plain(&TVConfig::Sprites));
    AddToggle(*options, TVMenuItem::Water, QStringLiteral("Water"), true, [this, config](bool on) {
        if (TVConfig* c = config()) {
            // Where water is not available, switching it on gives true && false: the setting stays
            // false and the next line takes the user's check mark back.
            c->Water = on && c->WaterAvailable();
            Action(TVMenuItem::Water)->setChecked(c->Water);
        }
    });
    options->addSeparator();
    AddToggle(*options, TVMenuItem::Music, QStringLiteral("Music"), false, [config](bool on) {
        if (TVConfig* c = config())
            c->SetMusic(on);
    });
    AddToggle(*options, TVMenuItem::Sounds, QStringLiteral("Sounds"), false, [config](bool on) {
        if (TVConfig* c = config())
            c->SetSounds(on);
    });
    options->addSeparator();
    AddItem(*options, TVMenuItem::Camera, QStringLiteral("Camera..."), [this] {
        if (m_camera != nullptr)
            m_camera->Run();
    });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddItem(*help, TVMenuItem::UserGuide, QStringLiteral("&User guide"), {})->setEnabled(false);
    help->addSeparator();
    // The dialog is made after the menus, so the handler reads m_about on the click and does not
    // capture its value here.
    AddItem(*help, TVMenuItem::About, QStringLiteral("&About"), [this] { m_about->exec(); });
}

void TVMainWindow::BuildViewerPage()
{
    auto* client = new QWidget(this);
    client->setFixedSize(832, 599);
    setCentralWidget(client);

    m_pages = new QTabWidget(client);
    m_pages->setGeometry(8, 8, 816, 584);
    auto* viewer = new QWidget();
    // The viewer must be the first page: ViewerPageShown and SetPerEditionInterface rely on its
    // index being 0.
    m_pages->addTab(viewer, QStringLiteral("Viewer"));

    m_viewerPanel = new TVViewerPanel(viewer);
    m_viewerPanel->setGeometry(4, 3, 800, 450);

    auto makeList = [viewer](int top) {
        auto* list = new QComboBox(viewer);
        list->setEditable(false);
        list->setGeometry(87, top, 266, 21);
        return list;
    };
    m_worldList = makeList(470);
    m_worldList->setObjectName(QStringLiteral("worldList"));
    m_zoneList = makeList(497);
    m_zoneList->setObjectName(QStringLiteral("zoneList"));
    m_nodeList = makeList(524);
    m_nodeList->setObjectName(QStringLiteral("nodeList"));

    // The labels keep their right edges; a font wider than the original's
    // grows them to the left rather than cutting their colons off.
    auto makeLabel = [viewer](const QString& caption, QRect place, QWidget* buddy) {
        auto* label = new QLabel(caption, viewer);
        // For the World label the right edge is 46 + 32 = 78. If its text needs 40 pixels, the
        // label starts at 78 - 40 = 38 and still ends at 78.
        const int width = std::max(place.width(), label->sizeHint().width());
        label->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(buddy);
        return label;
    };
    makeLabel(QStringLiteral("World:"), QRect(46, 473, 32, 13), m_worldList);
    makeLabel(QStringLiteral("Zone:"), QRect(50, 500, 28, 13), m_zoneList);
    makeLabel(QStringLiteral("Node:"), QRect(48, 527, 29, 13), m_nodeList);

    m_changeButton = new QPushButton(QStringLiteral("Change"), viewer);
    m_changeButton->setGeometry(384, 495, 75, 25);

    QWidget::setTabOrder(m_worldList, m_zoneList);
    QWidget::setTabOrder(m_zoneList, m_nodeList);
    QWidget::setTabOrder(m_nodeList, m_changeButton);

    // The user's choice only: changes made from code do not refill the lists.
    connect(m_worldList, &QComboBox::activated, this, [this] { WorldListChange(); });
    connect(m_zoneList, &QComboBox::activated, this, [this] { ZoneListChange(); });
    connect(m_changeButton, &QPushButton::clicked, this, [this] { ChangeButtonClick(); });
}

void TVMainWindow::CreateStateTabs()
{
    const QString captions[] = {QStringLiteral("Zazuvur"), QStringLiteral("Vorer"), QStringLiteral("Vizev"),
                                QStringLiteral("Vudurir")};
    for (std::size_t i = 0; i < m_stateTabs.size(); ++i) {
        auto* sheet = new QWidget();
        sheet->setObjectName(captions[i].toLower() + QStringLiteral("Tab"));
        m_stateTabs[i] = sheet;
        const int index = m_pages->addTab(sheet, captions[i]);
        // State tabs start hidden until SetPerEditionInterface shows those the edition has. Entry
        // i of m_stateTabs becomes page i + 1, after the viewer.
        m_pages->setTabVisible(index, false);
    }
    m_pages->setCurrentIndex(0);
}

QWidget* TVMainWindow::StateTabPage(TVStateTab tab) const
{
    // The state tabs are numbered from 1, so a value of 1 gives entry 0. A value of 0 would wrap
    // round to a huge index and must not be passed.
    return m_stateTabs[static_cast<std::size_t>(tab) - 1];
}

void TVMainWindow::SetFileCommands(TVFileCommands* commands)
{
    m_files = commands;
    // Runs for null as well, so the File entries are greyed out when the session takes its
    // commands back.
    UpdateFileItems();
}

void TVMainWindow::SetOptionsManagerSource(std::function<const TVOptionsManager*()> source)
{
    // The camera dialog is the source's sole user; without settings there is no dialog, and the
    // source is dropped.
    if (m_camera != nullptr)
        m_camera->SetOptionsManagerSource(std::move(source));
}

void TVMainWindow::UpdateFileItems()
{
    // Without the game flows the File entries have nothing to run.
    const bool enabled = m_files != nullptr && m_fileItemsAllowed;
    for (auto item : {TVMenuItem::New, TVMenuItem::Open, TVMenuItem::SaveAs})
        Action(item)->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Lists

void TVMainWindow::FillWorldList()
{
    // Zones and nodes belong to a chosen world, and a refilled world list has none chosen, so both
    // lists are emptied first.
    m_nodeList->clear();
    m_zoneList->clear();
    if (!m_services.fileSystem) {
        m_worldList->clear();
        return;
    }
    FillList(*m_worldList, WorldListEntries(*m_services.fileSystem));
}

void TVMainWindow::FillZoneList()
{
    // Without a chosen world there is no folder to look in, so the list is emptied and does not
    // keep the zones of an earlier choice.
    if (!m_services.fileSystem || m_worldList->currentIndex() < 0) {
        m_zoneList->clear();
        return;
    }
    FillList(*m_zoneList,
             ZoneListEntries(*m_services.fileSystem, SelectedFolder(*m_worldList), m_services.fileSystem->Table()));
}

void TVMainWindow::FillNodeList()
{
    if (!m_services.fileSystem || m_worldList->currentIndex() < 0 || m_zoneList->currentIndex() < 0) {
        m_nodeList->clear();
        return;
    }
    FillList(*m_nodeList, NodeListEntries(*m_services.fileSystem, SelectedFolder(*m_worldList),
                                          SelectedFolder(*m_zoneList)));
}

void TVMainWindow::WorldListChange()
{
    // The node list is emptied along with the zones. Otherwise a node of the former world could
    // stay selected under the new one and be passed on by Change.
    m_nodeList->clear();
    m_zoneList->clear();
    FillZoneList();
}

void TVMainWindow::ZoneListChange()
{
    m_nodeList->clear();
    FillNodeList();
}

void TVMainWindow::SelectWorldZoneNode(int world, int zone, int node)
{
    // Worked from the top down, since a zone can be found only once the list holds the new world's
    // zones. Setting an index from code does not emit activated, so the refill is called by hand.
    // Going from world 1, zone 2, node 30 to node 45 of the same zone changes the node list alone.
    // A number without an entry clears the selection, and the lists below then come out empty.
    if (SelectedNumber(*m_worldList, 1) != world) {
        m_worldList->setCurrentIndex(FindEntry(*m_worldList, 1, world));
        m_worldList->update();
        WorldListChange();
    }
    if (SelectedNumber(*m_zoneList, 2) != zone) {
        m_zoneList->setCurrentIndex(FindEntry(*m_zoneList, 2, zone));
        m_zoneList->update();
        ZoneListChange();
    }
    // No refill follows here, as no list depends on the node.
    if (SelectedNumber(*m_nodeList, 3) != node) {
        m_nodeList->setCurrentIndex(FindEntry(*m_nodeList, 3, node));
        m_nodeList->update();
    }
}

void TVMainWindow::SelectFirstNode()
{
    // Stops at the first empty list, leaving the choices made so far; the lists below it are empty
    // as well.
    if (m_worldList->count() == 0)
        return;
    m_worldList->setCurrentIndex(0);
    WorldListChange();
    if (m_zoneList->count() == 0)
        return;
    m_zoneList->setCurrentIndex(0);
    ZoneListChange();
    if (m_nodeList->count() > 0)
        m_nodeList->setCurrentIndex(0);
}

bool TVMainWindow::ViewerPageShown() const
{
    return m_pages->currentIndex() == 0;
}

void TVMainWindow::SetSaveAsEnabled(bool enabled)
{
    // Without the game flows, or in the short demo, there is nothing to save.
    Action(TVMenuItem::SaveAs)->setEnabled(enabled && m_files != nullptr && m_fileItemsAllowed);
}

// ---------------------------------------------------------------------------
// Commands

void TVMainWindow::ShowDvdMessage()
{
    // A drive is named by the folder its volume was mounted at: here a drive
    // has no letter, and the disc's place in the mount table is no name.
    std::string text = "Please insert the Vidi IV: Vantorhune DVD 1 in ";
    if (m_services.installation && !m_services.installation->DvdRoot().empty())
        text += "the drive " + m_services.installation->DvdRoot().string();
    else
        text += "its drive";
    m_boxes.Show({text, "Missing DVD", win::TVMessageKind::Error, win::TVMessageButtons::Ok,
                  win::TVMessageOwner::MainWindow});
}

bool TVMainWindow::DeviceRunning() const
{
    // Either kind of drawing counts as running, the hardware device or software mode.
    return m_services.nodeGlobals.direct3DMode || m_globals.softwareMode;
}

void TVMainWindow::ChangeButtonClick()
{
    // Also called after an edition switch and at start-up, where the lists may have no selection;
    // it then returns without a message.
    if (m_worldList->currentIndex() < 0 || m_zoneList->currentIndex() < 0 || m_nodeList->currentIndex() < 0)
        return;
    if (!DeviceRunning())
        return;
    // Tested before the viewer is given the node, so a missing disc leaves the current target and
    // the pending load as they were.
    if (m_globals.dvdMissing) {
        ShowDvdMessage();
        return;
    }
    if (m_viewer == nullptr ||
        !m_viewer->SetNodeFromText(SelectedFolder(*m_worldList), SelectedFolder(*m_zoneList),
                                   SelectedFolder(*m_nodeList)))
        return;
    // Reached only when the viewer has accepted the three names. A refused node returns above and
    // leaves the load state alone.
    m_globals.pendingLoad = 0;
    m_viewer->MarkJumpLoad();
}

void TVMainWindow::SelectEditionFromMenu(TVEdition edition)
{
    // Remembered before the switch, so the frame clock is started again exactly when it was
    // stopped here, whatever the switch does to the device state.
    const bool running = DeviceRunning();
    // The clock stands still during the switch, so its frames do not run while the edition's
    // objects, fonts and shaders are being replaced.
    if (running && m_viewer != nullptr)
        m_viewer->SetFrameClockEnabled(false);
    // The switch can load fonts and shaders through the host. This happens outside a frame, so the
    // device has to be made current by hand.
    if (m_viewer != nullptr)
        m_viewer->MakeDeviceCurrent();
    if (m_editions)
        m_editions->SelectEdition(edition);
    if (running && m_viewer != nullptr)
        m_viewer->SetFrameClockEnabled(true);
    // Loads the node that the switch left selected in the lists; with an incomplete selection it
    // does nothing.
    ChangeButtonClick();
}

void TVMainWindow::FileNewClick()
{
    // The lambda uses m_files unchecked because TakeUpGame tests it before calling. The argument
    // true makes the flows ask about saving first.
    TakeUpGame([this] { return m_files->NewGame(true); });
}

void TVMainWindow::FileOpenClick()
{
    TakeUpGame([this] { return m_files->OpenGame(); });
}

void TVMainWindow::TakeUpGame(const std::function<bool()>& takeUp)
{
    if (m_globals.dvdMissing) {
        ShowDvdMessage();
        return;
    }
    if (m_files == nullptr)
        return;
    if (m_viewer != nullptr)
        m_viewer->MakeDeviceCurrent();
    // A false result ends here, before the pending load, the mouse look or the lists are touched.
    if (!takeUp())
        return;
    // Taking up a game can set this to 0 through SetTargetNode, which asks the frame tick for a
    // load. It goes back to -1 because LoadNode below loads at once.
    m_globals.pendingLoad = -1;
    if (m_viewer != nullptr) {
        m_viewer->ResumeMouseLook();
        // Must come before LoadNode, so that the setting is already in force for this load.
        m_viewer->SetListsFollowLoad(true);
        m_viewer->LoadNode();
    }
}

void TVMainWindow::FileSaveAsClick()
{
    if (m_files != nullptr)
        m_files->SaveGame();
}

// ---------------------------------------------------------------------------
// Per-edition interface

void TVMainWindow::SetPerEditionInterface(bool fileItems, bool allTabs)
{
    // Kept as a member because UpdateFileItems and SetSaveAsEnabled consult it later too, for
    // example when the flows are registered after the edition was chosen.
    m_fileItemsAllowed = fileItems;
    UpdateFileItems();
    // Page 0 is the viewer, hence i + 1. With allTabs false only i = 0 passes, so page 1 stays
    // visible and the later ones are hidden.
    for (std::size_t i = 0; i < m_stateTabs.size(); ++i)
        m_pages->setTabVisible(static_cast<int>(i) + 1, i == 0 || allTabs);
    // The page in front may just have been hidden, so the viewer is brought forward.
    m_pages->setCurrentIndex(0);
}

void TVMainWindow::EnableGameUI()
{
    SetPerEditionInterface(true, true);
    m_pages->update();
}

void TVMainWindow::EnableLongDemoUI()
{
    // The long demo keeps the File entries but has only the first state tab.
    SetPerEditionInterface(true, false);
}

void TVMainWindow::EnableShortDemoUI()
{
    // The short demo has the same single tab, and New, Open and Save As are greyed out.
    SetPerEditionInterface(false, false);
}

// ---------------------------------------------------------------------------
// Creation and end

void TVMainWindow::ShowOptionsFromSettings()
{
    // Setting the marks from code does not trigger the entries' handlers, so nothing is written
    // back to the settings here.
    const TVConfig* c = m_services.config.get();
    if (c == nullptr)
        return;
    Action(TVMenuItem::Meshes)->setChecked(c->Meshes);
    Action(TVMenuItem::Flares)->setChecked(c->Flares);
    Action(TVMenuItem::Panels)->setChecked(c->Panels);
    Action(TVMenuItem::Particles)->setChecked(c->Particles);
    Action(TVMenuItem::Lightsets)->setChecked(c->Lightsets());
    Action(TVMenuItem::Sprites)->setChecked(c->Sprites);
    Action(TVMenuItem::Water)->setChecked(c->Water);
    Action(TVMenuItem::Sounds)->setChecked(c->Sounds());
    Action(TVMenuItem::Music)->setChecked(c->Music());
}

void TVMainWindow::ApplyDeviceAvailability()
{
    TVConfig* c = m_services.config.get();
    if (c == nullptr)
        return;
    // Only switches entries off. An available feature keeps the mark that ShowOptionsFromSettings
    // gave it, so this has to run after that.
    if (!c->LightsetsAvailable()) {
        Action(TVMenuItem::Lightsets)->setChecked(false);
        Action(TVMenuItem::Lightsets)->setEnabled(false);
    }
    if (!c->WaterAvailable()) {
        Action(TVMenuItem::Water)->setChecked(false);
        Action(TVMenuItem::Water)->setEnabled(false);
    }
    if (!c->SoundAvailable()) {
        for (auto item : {TVMenuItem::Sounds, TVMenuItem::Music}) {
            Action(item)->setChecked(false);
            Action(item)->setEnabled(false);
        }
    }
}

void TVMainWindow::Create(const TVViewerRuntimeOptions& options)
{
    // Numbers in the program's texts never follow the user's locale.
    QLocale::setDefault(QLocale::c());
    // No load is waiting until a node has been chosen; the ChangeButtonClick at the end can set it
    // to 0.
    m_globals.pendingLoad = -1;
    if (m_services.config) {
        // Loaded before the runtime is made, so the devices start with the user's settings in
        // place.
        m_services.config->Load();
        ShowOptionsFromSettings();
    }
    // The cast keeps the low 32 bits of the clock's count, the part that differs from one start to
    // the next.
    m_services.random.Seed(static_cast<std::uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));

    TVViewerRuntimeHost& host = *this;
    m_runtime = std::make_unique<TVViewerRuntime>(m_services, m_boxes, host, options);
    SetViewerControl(m_runtime.get());
    m_runtime->StartDevices();
    // Tested only after StartDevices, when the choice between hardware and software drawing has
    // been made.
    if (m_globals.softwareMode)
        setWindowTitle(BaseCaption() + QStringLiteral(" - Software Mode"));
    m_runtime->StartSubsystems();
    // Comes after the devices and subsystems have started, and takes back marks that the saved
    // settings put on features this machine lacks.
    ApplyDeviceAvailability();

    const std::uint8_t installed =
        m_services.installation ? m_services.installation->GetInstalledEditions() : std::uint8_t{0};
    // One bit for each edition: 4 for the full version, 2 for the long demo, 1 for the short demo.
    // A value of 5 enables the full version and the short demo.
    Action(TVMenuItem::UseFullVersion)->setEnabled((installed & 4) != 0);
    Action(TVMenuItem::UseLongDemo)->setEnabled((installed & 2) != 0);
    Action(TVMenuItem::UseShortDemo)->setEnabled((installed & 1) != 0);
    const auto edition = StartupEdition(installed);
    // The first edition is selected while the frame clock is still off, for the same reason that
    // SelectEditionFromMenu stops it. With nothing installed, or without an edition switch, this
    // step is skipped.
    if (edition && m_editions) {
        m_runtime->MakeDeviceCurrent();
        m_editions->SelectEdition(*edition);
    }
    if (DeviceRunning())
        m_runtime->SetFrameClockEnabled(true);
    // The lists are filled by now, so this asks for the start node; it needs a running device, as
    // on a click.
    if (edition)
        ChangeButtonClick();
}

void TVMainWindow::closeEvent(QCloseEvent* event)
{
    // The flows can refuse the close, and the window then stays open. Without flows it closes with
    // no question.
    if (m_files != nullptr && !m_files->ConfirmQuit()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TVMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Button releases made while another window is active may not arrive here, so the mouse feed
    // is told to let go of its input when the window loses activation.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_viewerPanel->MouseFeed().LoseInput();
}

void TVMainWindow::Destroy()
{
    // The destructor calls this too, so after an explicit call the second run must do nothing.
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_nodeList->clear();
    m_zoneList->clear();
    m_worldList->clear();
    if (m_runtime) {
        // The runtime is finalized while m_viewer still points to it. The pointer is cleared
        // before the object goes, so handlers that test m_viewer do not reach a deleted runtime.
        m_runtime->Finalize();
        SetViewerControl(nullptr);
        m_runtime.reset();
    }
    // Saved last, so changes made to the settings while the runtime shuts down are still written.
    if (m_services.config)
        m_services.config->Save();
}

}  // namespace vt
