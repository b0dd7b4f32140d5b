/*
 * Builds the option values in two layers, the defaults from the behaviour's members and then the
 * fields of the options file, and checks each layer. BindMembers runs the sequence: ReadDefaults
 * fills m_defaults, LoadOptionsFile finds the file and passes its bytes to LoadOptionsBytes, and
 * that copies the defaults into m_current before ReadOptionsFile writes over them.
 * CheckOptionRanges then puts a default back where a file value is unusable. The defaults have to
 * be read first, because both the copy and the repair draw on them.
 */
#include "app/model/savegame/options_file.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app/model/config.h"
#include "core/log.h"
#include "core/object/value.h"
#include "platform/case_insensitive_path.h"

namespace vt {

namespace {

// Walks the file's bytes; a field that the bytes end in is not read.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    bool Skip(std::size_t n)
    {
        // m_at moves only after this test has passed, so it stays at or below the size and the
        // unsigned subtraction cannot wrap. Testing m_at + n against the size could overflow for a
        // huge n.
        if (m_bytes.size() - m_at < n)
            return false;
        m_at += n;
        return true;
    }
    template <typename T>
    bool Take(T& out)
    {
        if (m_bytes.size() - m_at < sizeof(T))
            return false;
        // Copied byte by byte because the fields are unaligned: the first one starts at offset 9,
        // right after the head. The file's byte order is taken as the machine's own.
        std::memcpy(&out, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    bool TakeFlag(bool& out)
    {
        std::uint8_t b = 0;
        if (!Take(b))
            return false;
        out = b != 0;
        return true;
    }
    bool TakeVector(Vector3& out)
    {
        // The three floats are taken together or not at all, so a cut inside the colour leaves the
        // caller's vector whole.
        if (m_bytes.size() - m_at < 12)
            return false;
        Take(out.x);
        Take(out.y);
        Take(out.z);
        return true;
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
};

bool Finite(float v)
{
    return std::isfinite(v);
}

// The values used when neither the file nor the game's defaults give a usable
// one.
TVOptionValues SafeOptionValues()
{
    // Zero lies inside every range that CheckOptionRanges tests except those of the two speeds, so
    // only the speeds need a value here.
    TVOptionValues v;
    v.cursorSpeed = 1;
    v.cameraSpeed = kDefaultCameraSpeed;
    return v;
}

template <typename T, typename Valid>
void CheckField(T& value, const T& fallback, const T& safe, Valid valid, std::string_view name,
                std::vector<std::string_view>& replaced)
{
    if (valid(value))
        return;
    // The fallback goes through the same test, so an unusable default cannot replace an unusable
    // value. The safe value is taken untested and must lie in range. With a camera speed of -2 and
    // a fallback of 0, the result is kDefaultCameraSpeed.
    value = valid(fallback) ? fallback : safe;
    replaced.push_back(name);
}

}  // namespace

std::size_t ReadOptionsFile(std::span<const std::byte> bytes, TVOptionsLayout layout, TVOptionValues& v,
                            TVOptionsFileExtras& extras)
{
    FieldReader r(bytes);
    if (bytes.size() < kOptionsFileHeadSize)
        return 0;
    std::memcpy(extras.head.data(), bytes.data(), kOptionsFileHeadSize);
    r.Skip(kOptionsFileHeadSize);

    const bool shortDemo = layout == TVOptionsLayout::ShortDemo;
    // The file's order: transparency before side, zip mode and the extra flag
    // before depth of field. Reading stops at the first field cut off.
    const std::function<bool()> fields[] = {
        [&] { return r.Take(v.cursorSpeed); },
        [&] { return r.Take(v.cameraSpeed); },
        [&] { return r.Take(v.cursorTransparency); },
        [&] { return r.Take(v.cursorSide); },
        [&] { return shortDemo ? r.TakeVector(v.cursorColorRgb) : r.Take(v.cursorColor); },
        [&] { return r.Take(v.overallVolume); },
        [&] { return r.Take(v.musicVolume); },
        [&] { return r.Take(v.frequencyOfMusic); },
        [&] { return r.TakeFlag(v.overallEnable); },
        [&] { return r.TakeFlag(v.musicEnable); },
        [&] { return r.TakeFlag(v.zipModeEnable); },
        [&] { return r.TakeFlag(extras.extraFlag); },
        [&] { return r.TakeFlag(v.DOFEnable); },
        [&] { return r.TakeFlag(v.waterEffectEnable); },
        [&] { return r.TakeFlag(v.crossFadeEnable); },
        [&] { return r.Take(v.gameResolution); },
        [&] { return r.Take(v.animationLevel); },
        [&] { return r.Take(v.lightingLevel); },
        [&] { return r.Take(v.gammaCorrection); },
        [&] { return r.Take(v.contrast); },
        [&] { return r.Take(v.brightness); },
        [&] { return r.TakeFlag(v.particleEnable); },
        [&] { return r.TakeFlag(v.antialiasingEnable); },
    };
    std::size_t n = 0;
    // No field can be skipped, since each one's offset depends on those before it. In the standard
    // layout a 50-byte file has 41 bytes after the head: eight 4-byte fields and seven flags use
    // 39, the resolution finds only 2, and 15 is returned. Going on would read those 2 bytes as
    // later flags.
    for (const auto& field : fields) {
        if (!field())
            break;
        ++n;
    }
    return n;
}

std::vector<std::string_view> CheckOptionRanges(TVOptionValues& v, const TVOptionValues& fallback)
{
    const TVOptionValues safe = SafeOptionValues();
    std::vector<std::string_view> replaced;
    const auto positive = [](float x) { return Finite(x) && x > 0; };
    const auto finite = [](float x) { return Finite(x); };
    const auto unit = [](float x) { return Finite(x) && x >= 0 && x <= 1; };
    const auto decibels = [](float x) { return Finite(x) && x >= -96 && x <= 0; };
    const auto upTo = [](std::int64_t max) {
        // The std::cmp functions compare by mathematical value, so one test serves the unsigned
        // and the signed fields: -1 fails the lower bound, and 0xFFFFFFFF in an unsigned field
        // fails the upper one.
        return [max](auto x) { return std::cmp_greater_equal(x, 0) && std::cmp_less_equal(x, max); };
    };
    const auto finiteVector = [](const Vector3& x) { return Finite(x.x) && Finite(x.y) && Finite(x.z); };

    CheckField(v.cursorSpeed, fallback.cursorSpeed, safe.cursorSpeed, positive, "cursor speed", replaced);
    CheckField(v.cameraSpeed, fallback.cameraSpeed, safe.cameraSpeed, positive, "camera speed", replaced);
    CheckField(v.cursorTransparency, fallback.cursorTransparency, safe.cursorTransparency, unit,
               "cursor transparency", replaced);
    CheckField(v.cursorSide, fallback.cursorSide, safe.cursorSide, upTo(1), "cursor side", replaced);
    CheckField(v.cursorColor, fallback.cursorColor, safe.cursorColor, upTo(8), "cursor colour", replaced);
    CheckField(v.cursorColorRgb, fallback.cursorColorRgb, safe.cursorColorRgb, finiteVector, "cursor colour",
               replaced);
    CheckField(v.overallVolume, fallback.overallVolume, safe.overallVolume, decibels, "overall volume", replaced);
    CheckField(v.musicVolume, fallback.musicVolume, safe.musicVolume, decibels, "music volume", replaced);
    CheckField(v.frequencyOfMusic, fallback.frequencyOfMusic, safe.frequencyOfMusic, finite, "frequency of music",
               replaced);
    CheckField(v.gameResolution, fallback.gameResolution, safe.gameResolution, upTo(2), "game resolution", replaced);
    CheckField(v.animationLevel, fallback.animationLevel, safe.animationLevel, upTo(3), "animation level", replaced);
    CheckField(v.lightingLevel, fallback.lightingLevel, safe.lightingLevel, upTo(3), "lighting level", replaced);
    CheckField(v.gammaCorrection, fallback.gammaCorrection, safe.gammaCorrection, finite, "gamma correction",
               replaced);
    CheckField(v.contrast, fallback.contrast, safe.contrast, finite, "contrast", replaced);
    CheckField(v.brightness, fallback.brightness, safe.brightness, finite, "brightness", replaced);
    return replaced;
}

void TVOptionsManager::ReadDefaults(const TVOptionMemberLookup& members)
{
    // Calling an empty std::function would throw; here it gives no cell for any name instead.
    const auto cell = [&](std::string_view name) { return members ? members(name) : nullptr; };
    TVOptionValues& d = m_defaults;
    d.cursorSpeed = GetF32Value(cell("m_def_cursorSpeed"));
    d.cameraSpeed = GetF32Value(cell("m_def_cameraSpeed"));
    d.cursorSide = GetU8Value(cell("m_def_cursorSide"));
    d.cursorTransparency = GetF32Value(cell("m_def_cursorTransparency"));
    if (m_layout == TVOptionsLayout::ShortDemo)
        d.cursorColorRgb = GetVector3Value(cell("m_def_cursorColor")).value_or(Vector3{});
    else
        d.cursorColor = GetU32Value(cell("m_def_cursorColor"));
    d.overallVolume = GetF32Value(cell("m_def_overallVolume"));
    d.musicVolume = GetF32Value(cell("m_def_musicVolume"));
    d.frequencyOfMusic = GetF32Value(cell("m_def_frequencyOfMusic"));
    d.overallEnable = GetBoolValue(cell("m_def_overallEnable"));
    d.musicEnable = GetBoolValue(cell("m_def_musicEnable"));
    d.DOFEnable = GetBoolValue(cell("m_def_DOFEnable"));
    d.waterEffectEnable = GetBoolValue(cell("m_def_waterEffectEnable"));
    d.crossFadeEnable = GetBoolValue(cell("m_def_crossFadeEnable"));
    d.gameResolution = GetS32Value(cell("m_def_gameResolution"));
    d.animationLevel = GetS32Value(cell("m_def_animationLevel"));
    d.lightingLevel = GetS32Value(cell("m_def_lightingLevel"));
    d.gammaCorrection = GetF32Value(cell("m_def_gammaCorrection"));
    d.contrast = GetF32Value(cell("m_def_contrast"));
    d.brightness = GetF32Value(cell("m_def_brightness"));
    d.particleEnable = GetBoolValue(cell("m_def_particleEnable"));
    d.zipModeEnable = GetBoolValue(cell("m_def_zipModeEnable"));
    d.antialiasingEnable = GetBoolValue(cell("m_def_antialiasingEnable"));
    // A missing speed member reads as 0, which is out of range, so it becomes the safe speed and
    // is warned about.
    for (std::string_view name : CheckOptionRanges(d, SafeOptionValues())) {
        std::string line = "The default ";
        line += name;
        line += " of the options manager is out of range";
        TVLog::WarningLine(line);
    }
}

void TVOptionsManager::ResetToDefaults()
{
    m_current = m_defaults;
    m_extras = {};
    // QualityLevel reports 0 again until bytes are loaded.
    m_fileRead = false;
}

void TVOptionsManager::LoadOptionsBytes(std::span<const std::byte> bytes)
{
    ResetToDefaults();
    // The count of fields read is not needed: fields past the end of the bytes keep the defaults
    // copied above, which ReadDefaults has already checked, so they cause no warning below.
    ReadOptionsFile(bytes, m_layout, m_current, m_extras);
    m_fileRead = true;
    for (std::string_view name : CheckOptionRanges(m_current, m_defaults)) {
        std::string line = "The ";
        line += name;
        line += " of \"";
        line += kOptionsFileName;
        line += "\" is out of range; the default is used";
        TVLog::WarningLine(line);
    }
}

void TVOptionsManager::LoadOptionsFile(const std::filesystem::path& savegameFolder)
{
    // Done before the early returns, so a missing file cannot leave the values of an earlier load
    // in place.
    ResetToDefaults();
    if (savegameFolder.empty())
        return;
    const std::optional<std::filesystem::path> path = FindPathCaseInsensitive(savegameFolder / kOptionsFileName);
    if (!path || !std::filesystem::is_regular_file(*path))
        return;
    std::ifstream in(*path, std::ios::binary);
    // The layout is a few dozen bytes; more is not read.
    std::array<char, kShortDemoOptionsFileSize> buffer{};
    in.read(buffer.data(), buffer.size());
    // A 74-byte file ends before the 82-byte buffer is full, which puts the stream in a failed
    // state; the byte count, not the state, tells how much arrived.
    const auto got = static_cast<std::size_t>(in.gcount());
    LoadOptionsBytes(std::as_bytes(std::span(buffer.data(), got)));
}

void TVOptionsManager::BindMembers(const TVOptionMemberLookup& members, const std::filesystem::path& savegameFolder,
                                   TVConfig& config)
{
    ReadDefaults(members);
    LoadOptionsFile(savegameFolder);
    // Comes last because the speed must have been checked: with or without a file, m_current holds
    // a positive finite one by now.
    config.SetCameraSpeed(false, m_current.cameraSpeed);
}

}  // namespace vt
