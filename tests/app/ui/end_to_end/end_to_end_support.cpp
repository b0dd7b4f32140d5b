/*
 * Runs the whole editor in a real window on a prepared folder and steers it from a timer in its
 * own event loop. PrepareMachine comes first, since it sets the environment the program starts
 * with; RunScript then starts the program, hands over its window and lets Script poll the steps
 * until the window closes. Steps act through the list, mouse and dialog helpers and read the scene
 * through SceneProbe. The window pointer is shared by reference, because steps and probes are set
 * up before the window exists.
 */
#include "end_to_end_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <fstream>

#include "app/model/services.h"
#include "app/ui/dialogs/saved_games_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/program.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_installation.h"

namespace vt::e2e {

namespace fs = std::filesystem;

// Looks at every seventh pixel in both directions, so something smaller than that grid can go
// unnoticed. The image must not be empty, as pixel (0, 0) is read first.
bool IsUniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The timer's handler holds `this`, so the script must stay in place while the program runs.
void Script::Start(TVMainWindow& window)
{
    m_window = &window;
    m_clock.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(10);
}

// Finishes at most one step per tick. A step that returns false is called again about 10 ms later,
// so whatever it does before returning false is repeated.
void Script::Poll()
{
    if (m_next < m_steps.size() && m_steps[m_next].step()) {
        ++m_next;
        // Restarting here gives each step its own 30 seconds; the script as a whole has no limit.
        m_clock.restart();
    }
    if (m_next == m_steps.size() || m_clock.elapsed() > 30000) {
        if (m_next < m_steps.size())
            m_failure = "timed out in: " + m_steps[m_next].name;
        // Stopped before closing, so that no further tick polls or closes again while the window
        // deals with the request.
        m_timer.stop();
        // A window that refuses to close (a question nobody answers) must
        // not keep a failed test running.
        if (!m_window->close())
            QCoreApplication::exit(2);
    }
}

// Takes a screen position and works out the widget's own. sendEvent delivers at once, so the
// widget has handled the event on return and the event can live on the stack.
void Send(QWidget& widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(widget.mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void AddOpenSampleGame(Script& script, win::TVMessageBoxRecorder& boxes, TVMainWindow*& window)
{
    script.Add("open", [&boxes, &window] {
        boxes.QueueAnswer(win::TVMessageResult::No);  // do not save the new game
        // Triggered from a timer so that this step returns before the modal dialog opens. The next
        // step can then be polled from inside the dialog's event loop.
        QTimer::singleShot(0, window, [&window] { window->Action(TVMenuItem::Open)->trigger(); });
        return true;
    });
    script.Add("the sample's game is picked", [] {
        auto* dialog = qobject_cast<TVQtSavedGamesDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return false;
        // An entry that is not listed yet is no failure: the step returns false and looks again on
        // the next tick.
        const QList<QListWidgetItem*> items = dialog->List()->findItems(QStringLiteral("Sample game"), Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        dialog->List()->setCurrentItem(items.front());
        dialog->OkButton()->click();
        return true;
    });
}

void RunScript(const testkit::TempDir& dir, win::TVMessageBoxes& boxes, Script& script, TVMainWindow*& window)
{
    const int exitCode = RunProgram(dir, boxes, [&](TVMainWindow& shown) {
        // Set before Start, because the steps reach the window through this reference.
        window = &shown;
        script.Start(shown);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(script.Failure(), "");
    EXPECT_TRUE(script.Finished());
}

// The order world, zone, node is needed, as each list is filled by the choice before it. When a
// text is missing, the earlier picks stay and "Change" is not pressed; a repeated call starts
// again from the world.
bool ChooseNode(TVMainWindow& window, const QString& world, const QString& zone, const QString& node)
{
    // Each choice fills the next list.
    for (auto [list, text] : {std::pair{window.WorldList(), &world}, {window.ZoneList(), &zone}, {window.NodeList(), &node}}) {
        const int index = list->findText(*text);
        if (index < 0)
            return false;
        Pick(*list, index);
    }
    QTest::mouseClick(window.ChangeButton(), Qt::LeftButton);
    return true;
}

// Places count from 0 and are not checked here, so the caller must know that the lists are filled.
void ChooseNodeAt(TVMainWindow& window, int world, int zone, int node)
{
    Pick(*window.WorldList(), world);
    Pick(*window.ZoneList(), zone);
    Pick(*window.NodeList(), node);
    QTest::mouseClick(window.ChangeButton(), Qt::LeftButton);
}

// Qt emits activated for a user's choice but not for setCurrentIndex, so both are needed to act
// like a user.
void Pick(QComboBox& list, int index)
{
    list.setCurrentIndex(index);
    emit list.activated(index);
}

void Click(QWidget& widget, QPoint global)
{
    Send(widget, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    // The last argument is the buttons still held after the event, hence none on release.
    Send(widget, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
}

std::string LastLogLine(const fs::path& logs)
{
    std::string last;
    for (const auto& entry : fs::directory_iterator(logs)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line != "\r")
                last = line;
    }
    return last;
}

// Changes the environment of the test process itself, replacing values already there, and must run
// before RunProgram. The sample is written first because its prefix goes into WINEPREFIX.
void PrepareMachine(const testkit::TempDir& dir)
{
    const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "sample");
    dir.WriteFile("program/extras.m4b", testkit::WriteExtrasArchive());
    fs::create_directories(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("WINEPREFIX", sample.prefix.c_str(), 1);
    // Removed so that a value from the tester's own shell does not reach the program.
    unsetenv("VANTORHUNE_GAME");
}

int RunProgram(const testkit::TempDir& dir, win::TVMessageBoxes& boxes, std::function<void(TVMainWindow&)> started)
{
    TVProgramOptions options;
    options.programFolder = dir / "program";
    options.messages = &boxes;
    options.started = std::move(started);
    // Qt's application object keeps using argv after it is built, so the array is static. The name
    // is a char array because argv takes writable strings.
    static char name[] = "vantorhune-editor";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return RunEditor(argc, argv, options);
}

void Screenshot(QWidget& window, const char* name)
{
    // Does nothing unless the variable is set. The folder must exist already, as saving an image
    // does not create it.
    if (const char* folder = std::getenv("VT_SCREENSHOTS"))
        window.screen()->grabWindow(window.winId()).save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

std::vector<std::string> LoggedProblemsNaming(const testkit::TempDir& dir, const std::vector<std::string_view>& names)
{
    std::vector<std::string> problems;
    // This is below the XDG_STATE_HOME that PrepareMachine sets. The iterator throws if the folder
    // is missing, so the program must have written logs first.
    for (const auto& log : fs::directory_iterator(dir / "state/vantorhune-editor/logs")) {
        std::ifstream in(log.path());
        for (std::string line; std::getline(in, line);) {
            if (line.find("WARNING") == std::string::npos && line.find("ERROR") == std::string::npos)
                continue;
            for (std::string_view name : names)
                if (line.find(name) != std::string::npos) {
                    problems.push_back(line);
                    // A line that contains several of the names is reported once.
                    break;
                }
        }
    }
    return problems;
}

namespace {

QString Text(std::string_view text)
{
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// Null until the window is set, so NodeShown can be polled from the start. Find uses the window
// without this check and needs it to be there.
TVNodeLoader* SceneProbe::Loader() const
{
    return m_window != nullptr ? m_window->Runtime()->NodeLoader() : nullptr;
}

bool SceneProbe::NodeShown(std::string_view node) const
{
    const TVNodeLoader* nodes = Loader();
    return nodes != nullptr && nodes->CurrentNodeName() == node && !nodes->IsFading();
}

// Objects are addressed as "node.name", and the typed lookups build on this. Their dynamic_cast
// turns a null result or an object of another type into null.
TVBase* SceneProbe::Find(std::string_view node, std::string_view name) const
{
    return m_window->EngineServices().scene->ResolvePath(std::string(node) + "." + std::string(name));
}

TVVideoSurface* SceneProbe::Panel(std::string_view node, std::string_view panel) const
{
    return dynamic_cast<TVVideoSurface*>(Find(node, panel));
}

TVVideo* SceneProbe::Video(std::string_view node, std::string_view video) const
{
    return dynamic_cast<TVVideo*>(Find(node, video));
}

bool SceneProbe::ShowsOn(std::string_view node, std::string_view panel, std::string_view video) const
{
    const TVVideoSurface* surface = Panel(node, panel);
    return surface != nullptr && surface->CurrentSource() == Find(node, video);
}

bool SceneProbe::Playing(std::string_view node, std::string_view video) const
{
    const TVVideo* v = Video(node, video);
    return v != nullptr && v->IsPlaying();
}

// 0 is also the answer for a missing video, so a step that waits for playback should wait for a
// higher number.
std::uint32_t SceneProbe::FrameOf(std::string_view node, std::string_view video) const
{
    const TVVideo* v = Video(node, video);
    return v != nullptr ? v->CurrentFrame() : 0u;
}

bool SceneProbe::Visible(std::string_view node, std::string_view drawable) const
{
    const auto* d = dynamic_cast<TVDrawable*>(Find(node, drawable));
    return d != nullptr && d->IsVisible();
}

bool SceneProbe::WayOpen(std::string_view node, std::string_view hotspot) const
{
    const auto* spot = dynamic_cast<TVHotspotNode*>(Find(node, hotspot));
    return spot != nullptr && spot->IsEnabled();
}

bool SceneProbe::Go(std::string_view world, std::string_view zone, std::string_view node) const
{
    return ChooseNode(*m_window, Text(world), Text(zone), Text(node));
}

}  // namespace vt::e2e
