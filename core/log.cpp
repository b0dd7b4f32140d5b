/*
 * Appends time-stamped lines to one text file and passes messages on to a sink. A single LogState,
 * reached through State(), holds the file, level, clock and sink for the whole process; the
 * operations that touch the file take its mutex and leave the formatting to WriteLocked. The mutex
 * is not recursive, so code that holds it must not call back into TVLog. A run goes Open,
 * SetLevel, writes, Close, and a write outside that span does nothing.
 */
#include "core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vt {

namespace {

std::uint32_t CurrentThreadId()
{
#if defined(__linux__)
    // The kernel's number for the thread, which system tools show as well.
    return static_cast<std::uint32_t>(::syscall(SYS_gettid));
#else
    return static_cast<std::uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
#endif
}

struct LocalTime {
    std::tm tm{};
    int milliseconds = 0;
};

LocalTime ToLocal(std::chrono::system_clock::time_point t)
{
    LocalTime out;
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    localtime_r(&seconds, &out.tm);
    auto sinceEpoch = t.time_since_epoch();
    out.milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    // For a time before 1970 the remainder is negative, so -250 becomes 750 and the field stays in
    // 0..999.
    if (out.milliseconds < 0)
        out.milliseconds += 1000;
    return out;
}

struct LogState {
    std::mutex mutex;
    bool open = false;
    std::uint8_t level = 0;
    std::FILE* file = nullptr;
    std::filesystem::path path;
    int lastYear = 0, lastMonth = 0, lastDay = 0;
    // The thread that called Open; lines from other threads carry their id.
    std::uint32_t ownerThread = 0;
    TVMessageSink* sink = nullptr;
    TVLog::Clock clock = &std::chrono::system_clock::now;
};

LogState& State()
{
    // Built on the first call, so a static object that logs from its constructor finds it ready.
    static LogState state;
    return state;
}

// Writes one line under the lock; the date line goes first when the day changed.
void WriteLocked(LogState& s, std::string_view text, bool withPrefix)
{
    // The clock runs with the mutex held, so a replacement clock must not use the log.
    LocalTime now = ToLocal(s.clock());
    const std::tm& tm = now.tm;
    if (withPrefix && (tm.tm_year != s.lastYear || tm.tm_mon != s.lastMonth || tm.tm_mday != s.lastDay)) {
        std::fprintf(s.file, "***%04d/%02d/%02d***\r\n", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        s.lastYear = tm.tm_year;
        s.lastMonth = tm.tm_mon;
        s.lastDay = tm.tm_mday;
    }
    if (withPrefix) {
        std::fprintf(s.file, "[%02d:%02d:%02d:%03d] ", tm.tm_hour, tm.tm_min, tm.tm_sec,
                     now.milliseconds);
        // A line from another thread reads "[09:05:03:007] (T:$00001A2B) text"; the opening
        // thread's lines go without the bracketed id.
        std::uint32_t thread = CurrentThreadId();
        if (thread != s.ownerThread)
            std::fprintf(s.file, "(T:$%08X) ", thread);
    }
    // Written by length, since a string_view need not end in a zero, and never as a format, so
    // percent signs in the text stay as they are.
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fputs("\r\n", s.file);
}

void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon icon)
{
    // Runs without the mutex, so a sink may itself write to the log.
    TVMessageSink* sink = State().sink;
    if (sink != nullptr)
        sink->ShowMessage(text, caption, icon);
}

}  // namespace

bool TVLog::Open(const std::filesystem::path& baseFolder)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A second Open keeps the current file and ignores the new folder.
    if (s.open)
        return true;
    std::error_code ec;
    std::filesystem::path folder = baseFolder / "logs";
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return false;
    LocalTime start = ToLocal(s.clock());
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d_%02d_%02d.txt", start.tm.tm_year + 1900,
                  start.tm.tm_mon + 1, start.tm.tm_mday, start.tm.tm_hour, start.tm.tm_min,
                  start.tm.tm_sec);
    s.path = folder / name;
    // Binary mode keeps the CR LF pairs as written; a file already bearing that name is emptied.
    s.file = std::fopen(s.path.c_str(), "wb");
    if (s.file == nullptr)
        return false;
    s.open = true;
    s.ownerThread = CurrentThreadId();
    // No date has day 0, so the first prefixed line is sure to put a date line before it.
    s.lastYear = s.lastMonth = s.lastDay = 0;
    WriteLocked(s, "--Beginning of file--", true);
    std::fflush(s.file);
    return true;
}

void TVLog::Close()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.open)
        return;
    WriteLocked(s, "--End of file--", false);
    std::fclose(s.file);
    s.file = nullptr;
    s.open = false;
    // The level does not outlive the file: the next Open starts at 0, where neither errors nor
    // warnings are written.
    s.level = 0;
}

bool TVLog::IsOpen()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.open;
}

std::filesystem::path TVLog::FilePath()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void TVLog::SetLevel(std::uint8_t level)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A level set while the log is closed is dropped, so this has to follow Open.
    if (s.open)
        s.level = level;
}

std::uint8_t TVLog::Level()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.level;
}

void TVLog::WriteLine(std::string_view text, bool flush)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.open)
        return;
    WriteLocked(s, text, true);
    if (flush)
        std::fflush(s.file);
}

void TVLog::Flush()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.open)
        std::fflush(s.file);
}

void TVLog::ErrorLine(std::string_view text)
{
    // The level check releases the mutex before WriteLine takes it again.
    if (WritesErrors())
        WriteLine("ERROR: " + std::string(text), true);
}

void TVLog::WarningLine(std::string_view text)
{
    if (WritesWarnings())
        WriteLine("WARNING: " + std::string(text), true);
}

void TVLog::Error(std::string_view text, std::string_view caption)
{
    // The sink gets the message whatever the level and even with the log closed; only the line in
    // the file depends on those.
    ShowMessage(text, caption, TVMessageIcon::Error);
    ErrorLine(text);
}

void TVLog::Warning(std::string_view text, std::string_view caption)
{
    ShowMessage(text, caption, TVMessageIcon::Warning);
    WarningLine(text);
}

void TVLog::SetMessageSink(TVMessageSink* sink)
{
    State().sink = sink;
}

void TVLog::SetClockForTesting(Clock clock)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = clock != nullptr ? clock : &std::chrono::system_clock::now;
}

}  // namespace vt
