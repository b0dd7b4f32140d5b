/*
 * Reads a project file into a list of sounds it owns, and turns a stream error into a log line and
 * a false result.
 */
#include "sound/project/sound_project.h"

#include "core/file/game_strings.h"
#include "core/log.h"
#include "sound/project/sound_file_header.h"

namespace vt::snd {
namespace {

// A class name's count at the least.
constexpr std::uint64_t kSmallestRecord = 4;

}  // namespace

bool Project::Load(TVStream& stream, TVSoundContext& context, SoundValueReader& values)
{
    try {
        // An empty optional is unequal to any number, so a wrong tag and a wrong version both
        // leave here.
        if (ReadSoundFileHeader(stream) != kSoundFileVersion)
            return true;
        if (ReadString(stream) != "snd::Project")
            return true;
        const std::uint32_t count = stream.ReadU32();
        stream.Skip(4);
        stream.RequireRecords(count, kSmallestRecord);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (ReadString(stream) != "snd::Sound")
                continue;
            // The sound joins the list only after its record and the trailing bytes are read; an
            // error before that discards it alone.
            auto sound = std::make_unique<Sound>(context);
            sound->Load(stream, values);
            stream.Skip(4);
            // Has to be asked before the push, while the list can still be empty.
            if (m_sounds.empty())
                m_projectId = sound->ProjectId();
            m_sounds.push_back(std::move(sound));
        }
        return true;
    } catch (const TVStreamError& e) {
        TVLog::ErrorLine("Error loading sound project " + stream.Name() + ": " + e.what());
        return false;
    }
}

}  // namespace vt::snd
