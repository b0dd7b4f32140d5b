#include "app/ui/program.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTimer>

#include <exception>
#include <memory>
#include <string>

#include "app/model/edition_mounts.h"
#include "app/model/services.h"
#include "app/model/startup.h"
#include "app/ui/game_session.h"
#include "app/ui/main_window.h"
#include "app/ui/program_pictures.h"
#include "app/ui/qt_message_boxes.h"
#include "app/ui/termination_signals.h"
#include "app/ui/viewer/cursor_host.h"
#include "app/ui/viewer/idle_host.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/log.h"

namespace vt {

namespace {

// The exception funnel of the event loop: what escapes a handler is logged,
// shown, and ends the program (the shut-down still runs).
void HandleApplicationException(win::TVMessageBoxes* boxes, const std::string& message)
{
    TVLog::ErrorLine(message);
    if (boxes != nullptr)
        boxes->Show({message, "Vantorhune Editor", win::TVMessageKind::Error, win::TVMessageButtons::Ok,
                     win::TVMessageOwner::None});
    QCoreApplication::exit(1);
}

class TVApplication final : public QApplication {
public:
    TVApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Where the funnel shows what went wrong; not owned.
    void SetMessageBoxes(win::TVMessageBoxes* boxes) { m_boxes = boxes; }
    void HandleException(const std::string& message) { HandleApplicationException(m_boxes, message); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            HandleException(e.what());
        } catch (...) {
            HandleException("unknown exception");
        }
        return false;
    }

private:
    win::TVMessageBoxes* m_boxes = nullptr;
};

}  // namespace

int RunEditor(int argc, char** argv, const TVProgramOptions& options)
{
    // Every GL window of the program, and the composition of the view into
    // the window, use this format (vsync where offered).
    QSurfaceFormat::setDefaultFormat(ViewSurfaceFormat());
    TVApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantorhune-editor"));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setFont(ProgramFont());

    // Asked by the system to end (the session ends, kill, the terminal goes):
    // the program ends as when its window closes, with its log closed and
    // exit code 0, but asks nothing, as nobody may be there to answer.
    TVTerminationSignals termination([](const char* name) {
        TVLog::WriteLine(std::string("Ended by ") + name);
        QCoreApplication::exit(0);
    });

    TVQtMessageBoxes qtBoxes;
    win::TVMessageBoxes& boxes = options.messages != nullptr ? *options.messages : qtBoxes;
    app.SetMessageBoxes(&boxes);
    TVQtIdleHost idle;
    TVQtCursorHost cursor;

    TVStartUpSettings settings;
    settings.programFolder =
        options.programFolder.empty() ? RunningProgramFolder(argc > 0 ? argv[0] : "") : options.programFolder;
    for (int i = 1; i < argc; ++i)
        settings.arguments.emplace_back(argv[i]);
    settings.messages = &boxes;
    settings.hosts.idleHost = &idle;
    settings.hosts.cursorHost = &cursor;

    Services services;
    int exitCode = 1;
    if (StartUp(settings, services) == TVStartUpOutcome::Run) {
        auto window = std::make_unique<TVMainWindow>(services, boxes, ExtrasArchivePath(settings.programFolder));
        qtBoxes.SetMainWindow(window.get());
        // The game flows are in place before the window's creation selects
        // an edition, which starts a new game.
        auto session = std::make_unique<TVGameSession>(services, *window, boxes);
        window->show();
        TVViewerRuntimeOptions runtime;
        runtime.allowHardware = options.allowHardwareDevice;
        runtime.idleHost = &idle;
        runtime.cursorHost = &cursor;
        bool created = true;
        try {
            window->Create(runtime);
        } catch (const std::exception& e) {
            app.HandleException(e.what());
            created = false;
        }
        if (created) {
            if (options.started)
                QTimer::singleShot(0, window.get(), [&options, &window] { options.started(*window); });
            exitCode = QApplication::exec();
        }
        window->Destroy();
        window.reset();
        // The saved game lets go of the game's variables while they exist.
        session.reset();
    }
    ShutDown(services);
    return exitCode;
}

}  // namespace vt
