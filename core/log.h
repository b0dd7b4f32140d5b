#pragma once
// The program's single text log: one file per run, written from any thread.
// Process-wide by nature (every module writes to it, from any thread), so its
// operations are static; Open and Close bracket the program's life.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

enum class TVMessageIcon { Error, Warning, Information };

// Where Error and Warning show their message box: the program fills it with a
// dialog, tests with a recorder. Without a sink nothing is shown.
class TVMessageSink {
public:
    virtual ~TVMessageSink() = default;
    virtual void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon icon) = 0;
};

class TVLog {
public:
    // Creates "<baseFolder>/logs/" and a file named after the local start time.
    // Returns false (and stays closed) when the folder or file cannot be made.
    static bool Open(const std::filesystem::path& baseFolder);
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();

    static void SetLevel(std::uint8_t level);
    static std::uint8_t Level();
    // The level rules every writer of such lines follows.
    static bool WritesErrors() { return Level() >= 2; }
    static bool WritesWarnings() { return Level() >= 3; }

    static void WriteLine(std::string_view text, bool flush = false);
    // Puts what has been written so far into the file.
    static void Flush();
    static void Error(std::string_view text, std::string_view caption);
    static void Warning(std::string_view text, std::string_view caption);
    // "WARNING: " + text, flushed, at level 3 or more; no message box.
    static void WarningLine(std::string_view text);
    // "ERROR: " + text, flushed, at level 2 or more; no message box.
    static void ErrorLine(std::string_view text);

    // Not owned; nullptr removes it. Set before other threads exist.
    static void SetMessageSink(TVMessageSink* sink);

    // The clock the log stamps lines with; tests replace it to cross midnight.
    using Clock = std::chrono::system_clock::time_point (*)();
    static void SetClockForTesting(Clock clock);
};

}  // namespace vt
