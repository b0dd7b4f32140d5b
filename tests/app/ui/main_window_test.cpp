/*
 * Drives the main window the way a user and the game flows would, and checks its menus, tabs,
 * lists, message boxes and the calls it makes on the viewer. ProgramFixture supplies the window
 * and its services; Create then tries the render devices, reports failures as recorded boxes and
 * settles the edition, which fills the world, zone and node lists. A selection there becomes a
 * load through ChangeButtonClick, which hands the node to the viewer control and sets pendingLoad;
 * the runtime's next tick does the loading. Tests that only care about the requests swap in a
 * recorder for the viewer after Create.
 */
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "ui_test_support.h"

namespace vt {
namespace {

using testing_ui::ProgramFixture;

// The viewer's run-time side as a recorder.
class RecordingViewer final : public TVViewerControl {
public:
    // Calls are kept as plain strings in one vector, so a single comparison checks their content,
    // order and number.
    void SetFrameClockEnabled(bool enabled) override { calls.push_back(enabled ? "clock on" : "clock off"); }
    // The parts arrive already formatted: world 1, zone 1, node 20 is recorded as "node w1 z01
    // n020".
    bool SetNodeFromText(std::string_view w, std::string_view z, std::string_view n) override
    {
        // The views are copied into strings because operator+ joins strings, and because the
        // record must outlive the caller's buffers.
        calls.push_back("node " + std::string(w) + " " + std::string(z) + " " + std::string(n));
        return true;
    }
    void SetListsFollowLoad(bool follow) override { calls.push_back(follow ? "follow" : "stay"); }
    void LoadNode() override { calls.push_back("load"); }
    void ResetNodeLoader() override { calls.push_back("reset"); }
    // Leaves no entry, so the expected call lists neither demand nor forbid it.
    void MakeDeviceCurrent() override {}
    void MarkJumpLoad() override { calls.push_back("jump"); }
    void ResumeMouseLook() override { calls.push_back("look"); }
    std::vector<std::string> calls;
};

// Answers the window's file commands without any game behind them. Attaching it is enough to
// enable the File entries, although it reports that no game is loaded.
class RecordingFiles final : public TVFileCommands {
public:
    // The comma operator counts the call and then yields true as the result.
    bool NewGame(bool) override { return ++news, true; }
    bool OpenGame() override { return true; }
    bool SaveGame() override { return true; }
    bool ConfirmQuit() override { return quitAllowed; }
    bool IsGameLoaded() const override { return false; }
    int news = 0;
    // The answer to the close question; a test may flip it between two calls of close().
    bool quitAllowed = true;
};

// Separators become "-", so one list comparison also checks how the entries are grouped. The texts
// keep their ampersands, which mark the keyboard mnemonics.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Reads the entries by index and leaves the selection alone, so it can be used between two
// selection checks.
QStringList Texts(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// Forbids both kinds of device, so Create takes both failure paths whatever graphics the test
// machine has.
TVViewerRuntimeOptions NoDevices()
{
    TVViewerRuntimeOptions options;
    options.allowHardware = false;
    options.allowSoftware = false;
    return options;
}

// Create is not called here, so the marks and enabled states are those the window is built with.
TEST(MainWindow, MenusOffersTheirItemsInOrderWithTheirStartingMarks)
{
    ProgramFixture program;
    ASSERT_TRUE(program.window);
    TVMainWindow& window = *program.window;
    const QList<QAction*> menus = window.menuBar()->actions();
    // An ASSERT, because the checks below index the list up to 2 and must not run on a shorter
    // one.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(Captions(*menus[0]->menu()),
              (QStringList{"&New", "&Open...", "-", "Save &As...", "-", "&Quit"}));
    EXPECT_EQ(menus[1]->text(), "&Options");
    EXPECT_EQ(Captions(*menus[1]->menu()),
              (QStringList{"Game", "-", "Flares", "Lightsets", "Meshes", "Particles", "Panels", "Sprites", "Water",
                           "-", "Music", "Sounds", "-", "Camera..."}));
    // "Game" is a submenu of its own, reached through the first action of the Options menu.
    EXPECT_EQ(Captions(*menus[1]->menu()->actions()[0]->menu()),
              (QStringList{"Use full version", "Use long demo", "Use short demo"}));
    EXPECT_EQ(menus[2]->text(), "&Help");
    EXPECT_EQ(Captions(*menus[2]->menu()), (QStringList{"&User guide", "-", "&About"}));

    for (auto item : {TVMenuItem::Flares, TVMenuItem::Lightsets, TVMenuItem::Meshes, TVMenuItem::Particles,
                      TVMenuItem::Panels, TVMenuItem::Sprites, TVMenuItem::Water})
        EXPECT_TRUE(window.Action(item)->isChecked());
    EXPECT_FALSE(window.Action(TVMenuItem::Music)->isChecked());
    EXPECT_FALSE(window.Action(TVMenuItem::Sounds)->isChecked());
    EXPECT_FALSE(window.Action(TVMenuItem::UserGuide)->isEnabled());
    // Without the game flows the File entries have nothing to run.
    for (auto item : {TVMenuItem::New, TVMenuItem::Open, TVMenuItem::SaveAs})
        EXPECT_FALSE(window.Action(item)->isEnabled());
    RecordingFiles files;
    window.SetFileCommands(&files);
    // New becomes available with the commands attached, even though IsGameLoaded answers false.
    EXPECT_TRUE(window.Action(TVMenuItem::New)->isEnabled());
}

TEST(MainWindow, TheViewerPageIsLaidOutAndTheStatePagesHidden)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    EXPECT_EQ(window.windowTitle(), "Vantorhune Editor");
    // The pages leave a margin of 8 pixels at the left, top and right and 7 at the bottom: 832 - 8
    // - 816 = 8 and 599 - 8 - 584 = 7.
    EXPECT_EQ(window.centralWidget()->size(), QSize(832, 599));
    QTabWidget& pages = *window.Pages();
    EXPECT_EQ(pages.geometry(), QRect(8, 8, 816, 584));
    ASSERT_EQ(pages.count(), 5);
    EXPECT_EQ(pages.tabText(0), "Viewer");
    const QStringList ages{"Zazuvur", "Vorer", "Vizev", "Vudurir"};
    for (int i = 1; i < 5; ++i) {
        // Page 0 is the viewer, so page i carries the age name at i - 1. The hidden pages still
        // count and keep their indexes, which lets an edition show them later without renumbering.
        EXPECT_EQ(pages.tabText(i), ages[i - 1]);
        EXPECT_FALSE(pages.isTabVisible(i));
    }
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(window.ViewerPanel()->geometry(), QRect(4, 3, 800, 450));
    EXPECT_EQ(window.WorldList()->geometry(), QRect(87, 470, 266, 21));
    EXPECT_EQ(window.NodeList()->geometry(), QRect(87, 524, 266, 21));
    EXPECT_EQ(window.ChangeButton()->geometry(), QRect(384, 495, 75, 25));
    EXPECT_EQ(window.ChangeButton()->text(), "Change");
}

TEST(MainWindow, WithoutAnyDeviceBothFailuresAreToldAndTheOnlyEditionIsSelected)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    // The hardware device is tried first and the software device after it, so the boxes come in
    // that order.
    window.Create(NoDevices());
    const auto& shown = program.boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Error initializing Direct3D.");
    EXPECT_EQ(shown[1].text, "Error initializing DirectDraw.");
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.kind, win::TVMessageKind::Error);
        EXPECT_EQ(box.owner, win::TVMessageOwner::None);
    }
    // find returns npos when the text is absent, so this checks that the failure also reached the
    // log file.
    EXPECT_NE(testkit::ReadFileText(TVLog::FilePath()).find("ERROR: Error initializing DirectDraw."),
              std::string::npos);
    EXPECT_FALSE(window.DeviceRunning());
    // With no device to draw on, the frame clock stays off.
    EXPECT_FALSE(program.services.clock->IsEnabled());

    // The default fixture holds only the full version, so its item alone is enabled and the
    // edition is taken without asking.
    EXPECT_TRUE(window.Action(TVMenuItem::UseFullVersion)->isEnabled());
    EXPECT_FALSE(window.Action(TVMenuItem::UseLongDemo)->isEnabled());
    EXPECT_FALSE(window.Action(TVMenuItem::UseShortDemo)->isEnabled());
    EXPECT_EQ(program.services.installation->Edition(), TVEdition::Full);
    // The reset node's world has no name of its own.
    EXPECT_EQ(Texts(*window.WorldList()),
              (QStringList{"Zazuvur (night)", "Vorer", "Vizev", "Interface", "Vudurir", "Zazuvur (day)", "w0"}));
    // Without the game's start the lists show the first node; "Change" had
    // no device to load it with.
    EXPECT_EQ(window.WorldList()->currentText(), "Zazuvur (night)");
    EXPECT_EQ(Texts(*window.ZoneList()), (QStringList{"Exterior", "Observatory", "Davur' study", "Gardens",
                                                      "Davur' bedroom", "Linking chamber", "Kitchen",
                                                      "Viduzi's bedroom"}));
    // The nodes are not sorted by number: 200 and 310 stand before 270.
    EXPECT_EQ(Texts(*window.NodeList()), (QStringList{"10", "20", "30", "200", "310", "270", "290", "140"}));
    // The value -1 means that no load is waiting. A successful change sets 0, and the tick that
    // performs the load puts -1 back.
    EXPECT_EQ(window.Globals().pendingLoad, -1);
    // Sound does not need the render device: the output starts (on SDL's
    // dummy driver here) and its items are enabled.
    EXPECT_TRUE(window.Action(TVMenuItem::Sounds)->isEnabled());
    EXPECT_TRUE(window.Action(TVMenuItem::Music)->isEnabled());
}

// When more than one edition is found, Create selects none and leaves the lists empty until a menu
// item decides.
TEST(MainWindow, WithTwoEditionsTheUserChooses)
{
    // The last argument adds the long demo beside the full version, as the enabled items below
    // show.
    ProgramFixture program(testkit::SampleEdition::Full, {}, true);
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    EXPECT_TRUE(window.Action(TVMenuItem::UseFullVersion)->isEnabled());
    EXPECT_TRUE(window.Action(TVMenuItem::UseLongDemo)->isEnabled());
    EXPECT_FALSE(window.Action(TVMenuItem::UseShortDemo)->isEnabled());
    EXPECT_EQ(program.services.installation->Edition(), TVEdition::None);
    EXPECT_EQ(window.WorldList()->count(), 0);

    window.Action(TVMenuItem::UseLongDemo)->trigger();
    EXPECT_EQ(program.services.installation->Edition(), TVEdition::LongDemo);
    EXPECT_EQ(Texts(*window.WorldList()),
              (QStringList{"Zazuvur (night)", "Vorer", "Vizev", "Interface", "Vudurir", "Zazuvur (day)", "w0"}));
}

// NoDevices would make a hardware attempt fail with a box of its own, so the single box shows that
// the setting prevented the attempt.
TEST(MainWindow, UseD3DOffSkipsTheHardwareDevice)
{
    ProgramFixture program(testkit::SampleEdition::Full, "[Global]\nUseD3D=0\n");
    program.window->Create(NoDevices());
    ASSERT_EQ(program.boxes.Shown().size(), 1u);
    EXPECT_EQ(program.boxes.Shown()[0].text, "Error initializing DirectDraw.");
}

TEST(MainWindow, ListsFollowTheUsersChoiceAndNotChangesMadeFromCode)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    // QComboBox does not emit activated for a change made from code, so the zones of the first
    // world stay in place.
    window.WorldList()->setCurrentIndex(1);
    EXPECT_EQ(Texts(*window.ZoneList()), (QStringList{"Exterior", "Observatory", "Davur' study", "Gardens",
                                                      "Davur' bedroom", "Linking chamber", "Kitchen",
                                                      "Viduzi's bedroom"}));
    // Emitted by hand, since in Qt this signal otherwise comes from the user's interaction.
    emit window.WorldList()->activated(1);
    EXPECT_EQ(Texts(*window.ZoneList()), (QStringList{"Shipwreck", "Swamp", "Lakehouse", "Camoudile area", "Forest",
                                                      "Linking chamber", "Mangree area", "South forest"}));
    // A new world fills the zones but selects none and empties the nodes, so no node of the former
    // world can still be chosen.
    EXPECT_EQ(window.ZoneList()->currentIndex(), -1);
    EXPECT_EQ(window.NodeList()->count(), 0);
    // The index is set first because emitting activated does not itself move the selection.
    window.ZoneList()->setCurrentIndex(0);
    emit window.ZoneList()->activated(0);
    EXPECT_EQ(Texts(*window.NodeList()), (QStringList{"10", "20", "40", "80", "100", "150", "170"}));
    EXPECT_EQ(window.NodeList()->currentIndex(), -1);
}

TEST(MainWindow, SelectWorldZoneNodeComparesNumbers)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    // The arguments are world, zone and node numbers, not list positions: world 2 is the entry at
    // index 1, and node 20 is found by its number.
    window.SelectWorldZoneNode(2, 1, 20);
    EXPECT_EQ(window.WorldList()->currentText(), "Vorer");
    EXPECT_EQ(window.ZoneList()->currentText(), "Shipwreck");
    EXPECT_EQ(window.NodeList()->currentText(), "20");
    // A node the list does not hold leaves it without selection.
    window.SelectWorldZoneNode(2, 1, 999);
    // Only the node selection is lost; the zone that did match stays selected.
    EXPECT_EQ(window.ZoneList()->currentText(), "Shipwreck");
    EXPECT_EQ(window.NodeList()->currentIndex(), -1);
    // Going back to the other world refills the zone list before zone 2 is looked up in it, so the
    // result is "Observatory" and not a zone of "Vorer".
    window.SelectWorldZoneNode(1, 2, 10);
    EXPECT_EQ(window.ZoneList()->currentText(), "Observatory");
    EXPECT_EQ(window.NodeList()->currentText(), "10");
}

TEST(MainWindow, ChangeNeedsThreeSelectionsADeviceAndTheDisc)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    RecordingViewer viewer;
    // Attached after Create, so the record starts empty and holds nothing of the start-up.
    window.SetViewerControl(&viewer);

    // Create has already selected the first node, so the missing device is the only thing that
    // stops this call.
    window.ChangeButtonClick();  // no device
    EXPECT_TRUE(viewer.calls.empty());
    // Setting the flag is enough to make the window believe that a device runs; no renderer is
    // started.
    program.services.nodeGlobals.direct3DMode = true;
    window.NodeList()->setCurrentIndex(-1);
    window.ChangeButtonClick();  // no node
    EXPECT_TRUE(viewer.calls.empty());

    // Node and device are now in place, which leaves the disc as the only reason to refuse.
    window.NodeList()->setCurrentIndex(1);
    window.Globals().dvdMissing = true;
    window.ChangeButtonClick();
    EXPECT_TRUE(viewer.calls.empty());
    // Creation already showed two boxes for the failed devices, so the disc message is the third,
    // at index 2.
    ASSERT_EQ(program.boxes.Shown().size(), 3u);
    const win::TVMessageBox& dvd = program.boxes.Shown()[2];
    EXPECT_EQ(dvd.caption, "Missing DVD");
    EXPECT_EQ(dvd.text, "Please insert the Vidi IV: Vantorhune DVD 1 in its drive");
    EXPECT_EQ(dvd.owner, win::TVMessageOwner::MainWindow);
    EXPECT_EQ(window.Globals().pendingLoad, -1);

    window.Globals().dvdMissing = false;
    // Entry 1 of the node list is 20, hence "n020". No "load" is recorded: the click only sets the
    // node and marks the jump.
    window.ChangeButtonClick();
    // The load at the end of the next tick is an editor jump.
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"node w1 z01 n020", "jump"}));
    EXPECT_EQ(window.Globals().pendingLoad, 0);
    // The recorder is declared after the fixture and dies before it, so the window must let go of
    // it first.
    window.SetViewerControl(nullptr);
}

TEST(MainWindow, TheDvdMessageNamesTheFolderOfTheDisc)
{
    // Played from the DVD, the third volume of the mount table: the message
    // names its folder, not a letter counted from the table.
    ProgramFixture program(testkit::SampleEdition::Full, {}, false, true);
    ASSERT_EQ(program.outcome, TVStartUpOutcome::Run);
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    ASSERT_EQ(program.services.installation->Edition(), TVEdition::Dvd);
    RecordingViewer viewer;
    window.SetViewerControl(&viewer);
    program.services.nodeGlobals.direct3DMode = true;
    window.NodeList()->setCurrentIndex(0);
    window.Globals().dvdMissing = true;
    // Counted here because creation has shown boxes of its own; only the one added by the click
    // matters.
    const std::size_t before = program.boxes.Shown().size();
    window.ChangeButtonClick();
    EXPECT_TRUE(viewer.calls.empty());
    ASSERT_EQ(program.boxes.Shown().size(), before + 1);
    EXPECT_EQ(program.boxes.Shown().back().text,
              "Please insert the Vidi IV: Vantorhune DVD 1 in the drive " + program.DvdRoot().string());
    window.SetViewerControl(nullptr);
}

TEST(MainWindow, ChoosingTheEditionAgainStillPressesChange)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    RecordingViewer viewer;
    window.SetViewerControl(&viewer);
    // The software flag satisfies the device check just as direct3DMode does in the tests above.
    window.Globals().softwareMode = true;
    window.Action(TVMenuItem::UseFullVersion)->trigger();
    // The clock is stopped and started again before the node is set, and the node is the first one
    // of the freshly filled lists.
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"clock off", "clock on", "node w1 z01 n010", "jump"}));
    EXPECT_EQ(window.Globals().pendingLoad, 0);
    window.SetViewerControl(nullptr);
}

TEST(MainWindow, OptionItemsSetTheSettings)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    TVConfig& config = *program.services.config;
    // Trigger toggles a checkable item as a click does: Flares starts marked, so one trigger
    // clears both the mark and the setting.
    window.Action(TVMenuItem::Flares)->trigger();
    EXPECT_FALSE(config.Flares);
    window.Action(TVMenuItem::Meshes)->trigger();
    EXPECT_FALSE(config.Meshes);
    window.Action(TVMenuItem::Music)->trigger();
    EXPECT_TRUE(config.Music());

    // The mark is cleared first, so the trigger would set it. With lightsets unavailable the
    // setting stays false, and the window takes the mark back to match it.
    config.SetLightsetsAvailable(false);
    window.Action(TVMenuItem::Lightsets)->setChecked(false);
    window.Action(TVMenuItem::Lightsets)->trigger();
    EXPECT_FALSE(config.Lightsets());
    EXPECT_FALSE(window.Action(TVMenuItem::Lightsets)->isChecked());
}

TEST(MainWindow, EachEditionShowsItsPagesAndFileEntries)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    RecordingFiles files;
    window.SetFileCommands(&files);
    QTabWidget& pages = *window.Pages();

    // The short demo shows one age page and keeps the File entries disabled, even with the
    // commands attached.
    window.EnableShortDemoUI();
    EXPECT_TRUE(pages.isTabVisible(1));
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(pages.isTabVisible(i));
    for (auto item : {TVMenuItem::New, TVMenuItem::Open, TVMenuItem::SaveAs})
        EXPECT_FALSE(window.Action(item)->isEnabled());

    window.EnableGameUI();
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(pages.isTabVisible(i));
    EXPECT_TRUE(window.Action(TVMenuItem::New)->isEnabled());
    // Stands on a page that the next edition hides, to see that the window returns to the viewer
    // page and not to another one.
    pages.setCurrentIndex(2);
    window.EnableLongDemoUI();
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_FALSE(pages.isTabVisible(2));
    EXPECT_TRUE(window.Action(TVMenuItem::SaveAs)->isEnabled());
}

TEST(MainWindow, TheCloseQuestionCanKeepTheWindowAndDestroyWritesTheSettings)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    window.Create(NoDevices());
    RecordingFiles files;
    files.quitAllowed = false;
    window.SetFileCommands(&files);
    window.show();
    // QWidget::close returns false when the close event is ignored, which is how a refused
    // question keeps the window open.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    files.quitAllowed = true;
    EXPECT_TRUE(window.close());

    // Closing alone has not written the settings, so the file found below comes from Destroy.
    ASSERT_FALSE(std::filesystem::exists(program.ConfigFile()));
    window.Destroy();
    EXPECT_TRUE(std::filesystem::exists(program.ConfigFile()));
    EXPECT_EQ(window.WorldList()->count(), 0);
    window.SetFileCommands(nullptr);
}

TEST(MainWindow, TheSoftwareDeviceLoadsTheChosenNodeInTheTick)
{
    ProgramFixture program;
    TVMainWindow& window = *program.window;
    TVViewerRuntimeOptions options;
    // Only hardware is forbidden, so Create reports that one failure and falls back to the
    // software device.
    options.allowHardware = false;
    window.Create(options);
    // Without a software rasteriser the fallback cannot start, and nothing below would apply.
    if (!window.Globals().softwareMode)
        GTEST_SKIP() << "no EGL software rasteriser";
    EXPECT_EQ(window.windowTitle(), "Vantorhune Editor - Software Mode");
    ASSERT_EQ(program.boxes.Shown().size(), 1u);
    EXPECT_EQ(program.boxes.Shown()[0].text, "Error initializing Direct3D.");
    EXPECT_TRUE(program.services.clock->IsEnabled());
    // Creation pressed "Change" for the first node.
    ASSERT_EQ(window.Globals().pendingLoad, 0);
    TVViewerRuntime& runtime = *window.Runtime();
    // The tick is called directly, so the test need not wait for a timer or run an event loop.
    runtime.MainTimerTick();
    EXPECT_EQ(window.Globals().pendingLoad, -1);
    ASSERT_NE(runtime.NodeLoader(), nullptr);
    // The loader joins the three parts with underscores: w1, z01 and n010 give "w1_z01_n010".
    EXPECT_EQ(runtime.NodeLoader()->CurrentNodeName(), "w1_z01_n010");
    EXPECT_NE(program.services.fileSystem->FindFolder("/node"), nullptr);

    // The user picks another node: it loads in the next tick.
    window.SelectWorldZoneNode(2, 1, 20);
    window.ChangeButtonClick();
    runtime.MainTimerTick();
    EXPECT_EQ(runtime.NodeLoader()->CurrentNodeName(), "w2_z01_n020");
    // The node loaded before becomes the previous one once the second load has run in its tick.
    EXPECT_EQ(runtime.NodeLoader()->PreviousNodeName(), "w1_z01_n010");
}

}  // namespace
}  // namespace vt
