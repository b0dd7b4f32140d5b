#pragma once
// The program's main window, built in code: the menus, the page control with
// the Viewer page (the rendered view, the world, zone and node lists and
// "Change") and the four state pages that appear once a game is loaded, and
// the per-edition enabling of all of it. Its creation starts the devices and
// subsystems (TVViewerRuntime, which it hosts); its close asks whether to
// save, and its destruction frees the view and writes the settings.

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/model/edition_mounts.h"
#include "app/model/game_installation.h"
#include "app/ui/viewer/viewer_control.h"
#include "core/services/shell_services.h"
#include "platform/win/message_box.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace vt {

class Services;
class TVAboutDialog;
class TVCameraOptionsDialog;
class TVOptionsManager;
class TVTotemWindow;
class TVViewerPanel;
class TVViewerRuntime;
struct TVViewerRuntimeOptions;

// What the File menu runs; the game flows fill it. Each returns whether the
// flow went through.
class TVFileCommands {
public:
    virtual ~TVFileCommands() = default;
    virtual bool NewGame(bool askToSaveFirst) = 0;
    virtual bool OpenGame() = 0;
    virtual bool SaveGame() = 0;
    virtual bool ConfirmQuit() = 0;
    virtual bool IsGameLoaded() const = 0;
    // The edition switch leaves the loaded game.
    virtual void ClearGame() {}
};

// The loaded game's saved variables that the node loader's state rules set
// before every load; the game flows' owner fills it.
class TVNodeRuleVariables {
public:
    virtual ~TVNodeRuleVariables() = default;
    // The saved cell; nullptr while no game is loaded or when it lacks the variable.
    virtual TVValue* NodeRuleVariable(TVNodeRuleVariable which) = 0;
    // The saved cell into its live game-state variable.
    virtual void ApplyNodeRuleVariable(TVNodeRuleVariable which) = 0;
    // The same for any saved variable by group and name.
    virtual TVValue* SavedVariable(std::string_view /*group*/, std::string_view /*name*/) { return nullptr; }
    virtual void ApplySavedVariable(std::string_view /*group*/, std::string_view /*name*/) {}
};

// The menu items, for handlers and tests.
enum class TVMenuItem : std::uint8_t {
    New, Open, SaveAs, Quit,
    UseFullVersion, UseLongDemo, UseShortDemo,
    Flares, Lightsets, Meshes, Particles, Panels, Sprites, Water, Music, Sounds, Camera,
    UserGuide, About,
};
inline constexpr std::size_t kMenuItemCount = 19;

enum class TVStateTab : std::uint8_t { Zazuvur = 1, Vorer = 2, Vizev = 3, Vudurir = 4 };

class TVMainWindow final : public QMainWindow, private TVViewerRuntimeHost {
    Q_OBJECT
public:
    // Services must hold the engine (StartUp ran) and outlive the window;
    // the boxes are not owned. `extrasArchive`: the program's own archive,
    // mounted over every edition's.
    TVMainWindow(Services& services, win::TVMessageBoxes& boxes, std::filesystem::path extrasArchive,
                 QWidget* parent = nullptr);
    ~TVMainWindow() override;

    // --- creation and end (run by the program entry) ---
    // Starts everything after the window is shown: settings, devices,
    // class tables, mouse, node loader, the edition, the first load.
    void Create(const TVViewerRuntimeOptions& options);
    // Frees the view's resources and writes the settings; once.
    void Destroy();

    // --- what the node loader and flows call ---
    void SelectWorldZoneNode(int world, int zone, int node) override;
    void SetSaveAsEnabled(bool enabled) override;
    void EnableGameUI();
    void EnableLongDemoUI();
    void EnableShortDemoUI();
    // Empties the three lists and lists the worlds, none selected.
    void FillWorldList();

    // --- handlers, also pressed from code ---
    void WorldListChange();
    void ZoneListChange();
    void ChangeButtonClick();
    void SelectEditionFromMenu(TVEdition edition);
    void FileNewClick();
    void FileOpenClick();
    void FileSaveAsClick();

    // The settings' check marks of the option items.
    void ShowOptionsFromSettings();

    TVShellGlobals& Globals() override { return m_globals; }
    const TVShellGlobals& Globals() const { return m_globals; }
    // The hardware device (Direct3DMode) or the software one runs.
    bool DeviceRunning() const;
    // Not owned; null: nothing to control (the window alone, in tests).
    void SetViewerControl(TVViewerControl* control) { m_viewer = control; }
    // The next load is an editor jump (a game flow started or opened a game).
    void MarkJumpLoad()
    {
        if (m_viewer != nullptr)
            m_viewer->MarkJumpLoad();
    }
    void ResetWorldHandlerFlag()
    {
        if (m_viewer != nullptr)
            m_viewer->ResetWorldHandlerFlag();
    }
    // Not owned; null leaves "&New", "&Open..." and "Save &As..." disabled.
    void SetFileCommands(TVFileCommands* commands);
    void SetOptionsManagerSource(std::function<const TVOptionsManager*()> source);
    // Not owned; null: no saved game answers the node loader.
    void SetNodeRuleVariables(TVNodeRuleVariables* variables) { m_nodeRules = variables; }
    // What the node loader asks of the shell about the loaded game.
    TVValue* NodeRuleVariable(TVNodeRuleVariable which) const override
    {
        return m_nodeRules != nullptr ? m_nodeRules->NodeRuleVariable(which) : nullptr;
    }
    void ApplyNodeRuleVariable(TVNodeRuleVariable which) const override
    {
        if (m_nodeRules != nullptr)
            m_nodeRules->ApplyNodeRuleVariable(which);
    }
    TVValue* SavedVariable(std::string_view group, std::string_view name) const override
    {
        return m_nodeRules != nullptr ? m_nodeRules->SavedVariable(group, name) : nullptr;
    }
    void ApplySavedVariable(std::string_view group, std::string_view name) const override
    {
        if (m_nodeRules != nullptr)
            m_nodeRules->ApplySavedVariable(group, name);
    }
    bool IsGameLoaded() const override { return m_files != nullptr && m_files->IsGameLoaded(); }

    Services& EngineServices() const { return m_services; }
    TVEditionSwitch* Editions() const { return m_editions.get(); }
    TVViewerRuntime* Runtime() const { return m_runtime.get(); }
    TVViewerPanel* ViewerPanel() const override { return m_viewerPanel; }
    QTabWidget* Pages() const { return m_pages; }
    QComboBox* WorldList() const { return m_worldList; }
    QComboBox* ZoneList() const { return m_zoneList; }
    QComboBox* NodeList() const { return m_nodeList; }
    QPushButton* ChangeButton() const { return m_changeButton; }
    QAction* Action(TVMenuItem item) const { return m_actions[static_cast<std::size_t>(item)]; }
    QWidget* StateTabPage(TVStateTab tab) const;
    TVAboutDialog* AboutBox() const { return m_about; }
    TVCameraOptionsDialog* CameraDialog() const { return m_camera; }
    TVTotemWindow* TotemWindow() const { return m_totems.get(); }

    // The window's caption before any mode is appended.
    static QString BaseCaption() { return QStringLiteral("Vantorhune Editor"); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class EditionHost;

    // The rest of what the viewer's run-time side asks of its window.
    bool ViewerPageShown() const override;
    bool IsActiveWindow() const override { return isActiveWindow(); }

    void BuildMenus();
    void BuildViewerPage();
    void CreateStateTabs();
    QAction* AddItem(QMenu& menu, TVMenuItem item, const QString& caption, std::function<void()> handler);
    QAction* AddToggle(QMenu& menu, TVMenuItem item, const QString& caption, bool checked,
                       std::function<void(bool)> handler);
    void FillZoneList();
    void FillNodeList();
    void ShowDvdMessage();
    // New and Open: `takeUp` starts or opens a game (false: the user gave
    // up), after which the viewer loads the game's node.
    void TakeUpGame(const std::function<bool()>& takeUp);
    void SetPerEditionInterface(bool fileItems, bool allTabs);
    void UpdateFileItems();
    // The first node of the lists, for a start without the game's own start.
    void SelectFirstNode();
    void ApplyDeviceAvailability();

    Services& m_services;
    win::TVMessageBoxes& m_boxes;
    TVShellGlobals m_globals;
    TVViewerControl* m_viewer = nullptr;
    TVFileCommands* m_files = nullptr;
    TVNodeRuleVariables* m_nodeRules = nullptr;
    std::unique_ptr<EditionHost> m_editionHost;
    std::unique_ptr<TVEditionSwitch> m_editions;
    std::unique_ptr<TVViewerRuntime> m_runtime;
    bool m_fileItemsAllowed = true;
    bool m_destroyed = false;

    std::array<QAction*, kMenuItemCount> m_actions{};
    QTabWidget* m_pages = nullptr;
    TVViewerPanel* m_viewerPanel = nullptr;
    QComboBox* m_worldList = nullptr;
    QComboBox* m_zoneList = nullptr;
    QComboBox* m_nodeList = nullptr;
    QPushButton* m_changeButton = nullptr;
    std::array<QWidget*, 4> m_stateTabs{};
    TVAboutDialog* m_about = nullptr;
    TVCameraOptionsDialog* m_camera = nullptr;
    std::unique_ptr<TVTotemWindow> m_totems;
};

// The program's font: the system's sans-serif at 11 pixels.
QFont ProgramFont();

}  // namespace vt
