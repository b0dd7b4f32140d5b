/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls from the event loop by way of a pipe. The handler
 * writes the signal's number as one byte, the notifier sees the read end become readable, and
 * ReadSignals empties the pipe and passes each name to the callback. The pipe and notifier must
 * exist before the handlers are installed.
 */
#include "app/ui/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace vt {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe of the one object that owns the signals; the
// handler may touch nothing else.
volatile std::sig_atomic_t g_pipeWriteEnd = -1;
// Matches kSignals index for index; the constructor fills it and the destructor reinstalls from
// it.
struct sigaction g_earlier[kSignals.size()];

extern "C" void OnTerminationSignal(int number)
{
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request to end; one more changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipeWriteEnd, &byte, 1);
    errno = saved;
}

const char* NameOf(int number)
{
    switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

}  // namespace

TVTerminationSignals::TVTerminationSignals(std::function<void(const char* name)> onSignal)
    : m_onSignal(std::move(onSignal))
{
    // A descriptor here means another object is alive; a second one would save our own handler as
    // the earlier one.
    if (g_pipeWriteEnd >= 0)
        throw std::logic_error("the termination signals are owned already");
    // Non-blocking matters at both ends: the handler cannot hang on a full pipe, and the loop in
    // ReadSignals ends once the pipe is empty.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the termination signals");
    g_pipeWriteEnd = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { ReadSignals(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &g_earlier[i]);
}

TVTerminationSignals::~TVTerminationSignals()
{
    // The handlers go first, since a later signal would write to a closed descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_earlier[i], nullptr);
    m_notifier.reset();
    g_pipeWriteEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TVTerminationSignals::ReadSignals()
{
    unsigned char numbers[16];
    ssize_t n;
    while ((n = ::read(m_pipe[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            m_onSignal(NameOf(numbers[i]));
}

}  // namespace vt
