#pragma once
// Opens the log in a fresh folder for the length of a test, so the test can
// count the lines the animation readers write. The log is one per process:
// captures must not overlap.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log.h"
#include "testkit/temp_dir.h"

namespace vt::testing_support {

class AnimationLogCapture {
public:
    explicit AnimationLogCapture(std::uint8_t level = 3)
    {
        TVLog::Open(m_dir.Path());
        TVLog::SetLevel(level);
    }
    ~AnimationLogCapture() { TVLog::Close(); }
    AnimationLogCapture(const AnimationLogCapture&) = delete;
    AnimationLogCapture& operator=(const AnimationLogCapture&) = delete;

    std::string Text() const { return testkit::ReadFileText(TVLog::FilePath()); }
    std::size_t Count(std::string_view text) const
    {
        const std::string log = Text();
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

private:
    testkit::TempDir m_dir;
};

}  // namespace vt::testing_support
