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
#include <functional>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "testkit/support/temp_dir.h"

class QWidget;

namespace vt {

class TVMainWindow;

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

// The viewer's lists choose the world, zone and node by the texts they show,
// and "Change" is pressed; false while a list lacks its text.
bool ChooseNode(TVMainWindow& window, const QString& world, const QString& zone, const QString& node);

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

// VT_SCREENSHOTS names a folder for pictures of the window, to look at.
void Screenshot(QWidget& window, const char* name);

}  // namespace e2e
}  // namespace vt
