/*
 * Ties the process-wide TVLog to a temporary folder: the constructor opens it there, the queries
 * reread the whole file on each call, and the destructor closes it.
 */
#include "testkit/support/log_capture.h"

#include <stdexcept>

#include "core/log.h"

namespace vt::testkit {

LogCapture::LogCapture(std::uint8_t level)
{
    if (!TVLog::Open(m_dir.Path()))
        throw std::runtime_error("cannot open the log in " + m_dir.Path().string());
    TVLog::SetLevel(level);
}

LogCapture::~LogCapture()
{
    // Runs before m_dir is destroyed, so the log is closed by the time its folder is removed.
    TVLog::Close();
}

std::string LogCapture::Text() const
{
    // Brings lines still buffered into the file before it is read.
    TVLog::Flush();
    return ReadFileText(TVLog::FilePath());
}

std::size_t LogCapture::Count(std::string_view text) const
{
    const std::string log = Text();
    std::size_t n = 0;
    // Steps on by one character, so overlapping matches count: "aa" stands twice in "aaa".
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

bool LogCapture::ErrorLogged(std::string_view text) const
{
    const std::string log = Text();
    // Searches from the marker to the end of its line; text before the marker does not count.
    for (auto at = log.find("ERROR: "); at != std::string::npos; at = log.find("ERROR: ", at + 1))
        if (log.substr(at, log.find('\n', at) - at).find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace vt::testkit
