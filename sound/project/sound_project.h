#pragma once
// snd::Project: the sounds of one ".snd" project file under "/sound".
//
// File: the game file header with version 4, the class name "snd::Project",
// a u32 count, 4 unused bytes, then count times a class name and, for
// "snd::Sound", a sound record followed by 4 unused bytes (other classes
// carry nothing).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/file/stream.h"
#include "sound/playback/sound.h"

namespace vt {

class TVSoundContext;

namespace snd {

class Project {
public:
    const std::vector<std::unique_ptr<Sound>>& Sounds() const { return m_sounds; }
    // The project id of its first sound.
    std::uint16_t ProjectId() const { return m_projectId; }

    // Reads the file from the stream's position. A wrong tag, version or
    // class name leaves the project empty (true). A record cut short or
    // broken keeps the sounds read before it, is logged and gives false.
    bool Load(TVStream& stream, TVSoundContext& context, SoundValueReader& values);

private:
    std::vector<std::unique_ptr<Sound>> m_sounds;
    std::uint16_t m_projectId = 0;
};

}  // namespace snd
}  // namespace vt
