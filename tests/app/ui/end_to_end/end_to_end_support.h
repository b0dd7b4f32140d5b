#pragma once
// What the tests of the program in a real window share: a user's machine
// with the sample installation, the program run on it, steps driven from the
// event loop, synthetic mouse input and the log's last line.

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/message_box.h"
#include "testkit/support/temp_dir.h"

class QComboBox;
class QWidget;

namespace vt {

class TVBase;
class TVMainWindow;
class TVNodeLoader;
class TVVideo;
class TVVideoSurface;

namespace e2e {

// Whether every sampled pixel has one colour (nothing drawn).
bool IsUniform(const QImage& image);

// Steps run one after another from the event loop; each is polled until it
// reports that it is done. The window is closed when all are done or one
// takes longer than 30 s.
class Script {
public:
    using Step = std::function<bool()>;
    void Add(std::string name, Step step) { m_steps.push_back({std::move(name), std::move(step)}); }

    void Start(TVMainWindow& window);
    const std::string& Failure() const { return m_failure; }
    bool Finished() const { return m_next == m_steps.size(); }

private:
    void Poll();

    struct Named {
        std::string name;
        Step step;
    };
    std::vector<Named> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    TVMainWindow* m_window = nullptr;
    std::string m_failure;
};

void Send(QWidget& widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons);
void Click(QWidget& widget, QPoint global);

// Steps that open the sample installation's saved game from the running
// program's Open dialog, answering no to saving the game shown before.
void AddOpenSampleGame(Script& script, win::TVMessageBoxRecorder& boxes, TVMainWindow*& window);

// The list's entry at `index` picked as a user picks it.
void Pick(QComboBox& list, int index);

// The viewer's lists choose the world, zone and node by the texts they show,
// and "Change" is pressed; false while a list lacks its text.
bool ChooseNode(TVMainWindow& window, const QString& world, const QString& zone, const QString& node);
// The same by the entries' places in the lists.
void ChooseNodeAt(TVMainWindow& window, int world, int zone, int node);

// The warning and error lines of the program's logs on the machine in `dir`
// that contain one of `names`: a behaviour that missed what its lines name
// says so there.
std::vector<std::string> LoggedProblemsNaming(const testkit::TempDir& dir, const std::vector<std::string_view>& names);

// The last non-empty line of the logs below `logs`.
std::string LastLogLine(const std::filesystem::path& logs);

// A user's machine with the sample installation in a Wine prefix and the
// program's own archive beside the program; HOME and the XDG folders point
// into `dir`.
void PrepareMachine(const testkit::TempDir& dir);

// Runs the program on that machine; returns its exit code.
int RunProgram(const testkit::TempDir& dir, win::TVMessageBoxes& boxes, std::function<void(TVMainWindow&)> started);

// Runs the program with the script and expects it to end cleanly with every
// step done; `window` is the program's window while it runs.
void RunScript(const testkit::TempDir& dir, win::TVMessageBoxes& boxes, Script& script, TVMainWindow*& window);

// What the running program's scene shows, read off its objects by node and
// name; every reading is false, null or 0 while the object is missing or of
// another kind, so a step polls it until the node is up.
class SceneProbe {
public:
    explicit SceneProbe(TVMainWindow*& window) : m_window(window) {}

    TVNodeLoader* Loader() const;
    // The node is the current one and no fade is under way.
    bool NodeShown(std::string_view node) const;
    TVBase* Find(std::string_view node, std::string_view name) const;
    TVVideoSurface* Panel(std::string_view node, std::string_view panel) const;
    TVVideo* Video(std::string_view node, std::string_view video) const;
    bool ShowsOn(std::string_view node, std::string_view panel, std::string_view video) const;
    bool Playing(std::string_view node, std::string_view video) const;
    std::uint32_t FrameOf(std::string_view node, std::string_view video) const;
    bool Visible(std::string_view node, std::string_view drawable) const;
    bool WayOpen(std::string_view node, std::string_view hotspot) const;
    // ChooseNode on the viewer's lists, from plain texts.
    bool Go(std::string_view world, std::string_view zone, std::string_view node) const;

private:
    TVMainWindow*& m_window;
};

// VT_SCREENSHOTS names a folder for pictures of the window, to look at.
void Screenshot(QWidget& window, const char* name);

}  // namespace e2e
}  // namespace vt
