#pragma once
// Opens the log in a fresh folder for the length of a test, so the test can
// read and count the lines the code under test writes. The log is one per
// process: captures must not overlap.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "testkit/support/temp_dir.h"

namespace vt::testkit {

class LogCapture {
public:
    // Throws when the log cannot be opened.
    explicit LogCapture(std::uint8_t level = 3);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const;
    // How often the text stands in the log.
    std::size_t Count(std::string_view text) const;
    // Whether an "ERROR: " line holds the text.
    bool ErrorLogged(std::string_view text) const;

private:
    TempDir m_dir;
};

}  // namespace vt::testkit
