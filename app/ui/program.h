#pragma once
// The program entry: the application, the start-up checks and singletons,
// the main window and its dialogs, the event loop, and the shut-down in the
// reverse order. An exception that reaches the event loop is logged, shown
// and ends the program.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

class TVMainWindow;
namespace win {
class TVMessageBoxes;
}

struct TVProgramOptions {
    // Where the program's own files are looked for; empty: beside the
    // running program file.
    std::filesystem::path programFolder;
    // Answers the boxes instead of showing them (tests); not owned.
    win::TVMessageBoxes* messages = nullptr;
    // Runs from the event loop once the window is up (tests drive it).
    std::function<void(TVMainWindow&)> started;
    // Tests keep the hardware device off where no display exists.
    bool allowHardwareDevice = true;
};

// Returns the program's exit code.
int RunEditor(int argc, char** argv, const TVProgramOptions& options = {});

}  // namespace vt
