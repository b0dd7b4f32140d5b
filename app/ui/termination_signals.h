#pragma once
// The requests to end that the system sends a program (SIGTERM when the
// session ends or a user runs kill, SIGINT from the terminal, SIGHUP when the
// terminal goes), turned into a call on the GUI thread: a signal handler may
// do almost nothing, so it only writes the signal's number into a pipe that
// the event loop reads. While an object lives, it owns the three signals;
// its end gives them back their earlier handlers.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace vt {

class TVTerminationSignals final : public QObject {
public:
    // `onSignal` runs on the GUI thread, once for each signal received, with
    // its name ("SIGTERM").
    explicit TVTerminationSignals(std::function<void(const char* name)> onSignal);
    ~TVTerminationSignals() override;
    TVTerminationSignals(const TVTerminationSignals&) = delete;
    TVTerminationSignals& operator=(const TVTerminationSignals&) = delete;

private:
    void ReadSignals();

    std::function<void(const char* name)> m_onSignal;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace vt
