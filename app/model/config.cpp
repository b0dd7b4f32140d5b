/*
 * Turns the text of config.ini into typed settings and back, and tells a listener when some of
 * them change. Load fills the fields and keeps a snapshot of them in m_saved; menu and setters
 * then change the live values, and IsModified compares the two so that Save can skip a needless
 * write. Save merges the live values into the text the file holds at that moment; the snapshot
 * serves only to detect changes. A feature the machine lacks is switched off in the live value,
 * but neither counts as a change nor reaches the file.
 */
#include "app/model/config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "core/file/game_strings.h"
#include "core/log.h"
#include "platform/atomic_file.h"
#include "platform/win/text_file.h"

namespace vt {

namespace {

constexpr float kTrackFactorMin = 0.1f;
constexpr float kTrackFactorMax = 2.0f;

// A missing key and a text that ParseIniInteger rejects both give the fallback. Any number other
// than 0 is true, so "2" reads as on.
bool ReadBool(const TVIniFile& ini, std::string_view section, std::string_view key, bool fallback)
{
    auto text = ini.Read(section, key);
    if (!text)
        return fallback;
    auto number = ParseIniInteger(*text);
    return number ? *number != 0 : fallback;
}

// The whole trimmed text must be one number: "0.002x" and "0,002" fail because parsing stops
// before the end.
std::optional<float> ParseSpeed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars takes no leading plus sign, so one is removed here; a second one makes the
    // text invalid ("+0.002" is read, "++0.002" is not).
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const auto speed = static_cast<float>(value);
    // std::from_chars also accepts "inf" and "nan", which must not become a camera speed.
    if (!std::isfinite(speed))
        return std::nullopt;
    return speed;
}

// The general number form with up to 15 significant digits: fixed notation
// from 0.00001 up to 15 integer digits, else "1.5E-7"; never the locale's
// separator.
std::string FormatNumber(double value)
{
    // Negative zero compares equal to 0 as well, so "-0" is never written. Infinity and NaN print
    // without the exponent part that the code below splits off.
    if (value == 0 || !std::isfinite(value))
        return "0";
    char buffer[64];
    // One digit before the point and 14 after it make the 15 significant digits. 1500 becomes
    // "1.50000000000000e+03", which is then taken apart into the digits "15" and the exponent 3.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (ec != std::errc())
        return "0";
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // The exponent is printed with its sign, and std::from_chars reads a minus but not a plus.
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // At least one digit must stay, as the exponent form below takes digits.front().
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        // The point belongs after exponent + 1 digits. For 1500, "15" with exponent 3 needs four
        // digits, so two zeros are added; for 12.5, "125" with exponent 1 is split after two.
        if (exponent >= 0) {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, integerDigits);
                out += '.';
                out.append(digits, integerDigits, std::string::npos);
            }
        } else {
            out += "0.";
            // 0.00025 has the digits "25" and the exponent -4, so three zeros follow the point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

std::string Bool(bool value)
{
    return value ? "1" : "0";
}

}  // namespace

// Linear between the two factors: position 0 gives 0.1, 200 gives 1.05 and 400 gives 2.0 times the
// default speed. Positions outside the bar are clamped first.
float TrackPositionToCameraSpeed(int position)
{
    position = std::clamp(position, 0, kCameraTrackPositions);
    const float factor = kTrackFactorMin + (kTrackFactorMax - kTrackFactorMin) * static_cast<float>(position) /
                                               static_cast<float>(kCameraTrackPositions);
    return kDefaultCameraSpeed * factor;
}

// The inverse, rounded to a whole position, so a speed does not survive the round trip exactly.
// The default speed has factor 1, which gives 0.9 / 1.9 * 400 = 189.47 and so position 189; that
// position stands for 0.99775 times the default.
int CameraSpeedToTrackPosition(float speed)
{
    const float factor = speed / kDefaultCameraSpeed;
    const float position = (factor - kTrackFactorMin) / (kTrackFactorMax - kTrackFactorMin) *
                           static_cast<float>(kCameraTrackPositions);
    // Written as a negation so that NaN also ends at 0 instead of reaching lround. The upper limit
    // is applied before rounding, so a huge speed cannot overflow the integer.
    if (!(position > 0))
        return 0;
    return static_cast<int>(std::lround(std::min(position, static_cast<float>(kCameraTrackPositions))));
}

std::optional<std::filesystem::path> ConfigFilePath(const win::TVEnvironment& env)
{
    auto config = win::XdgConfigHome(env);
    if (!config)
        return std::nullopt;
    return *config / "vantorhune-editor" / "config.ini";
}

// An empty folder counts as no setting, and an edition without a folder is ignored. The edition is
// lower-cased, so "LongDemo" equals "longdemo", but it is not checked against the known names
// here.
std::optional<TVGameFolderSetting> ReadGameFolderSetting(const TVIniFile& ini)
{
    auto folder = ini.Read("Game", "Folder");
    if (!folder || folder->empty())
        return std::nullopt;
    return TVGameFolderSetting{std::filesystem::path(*folder), ToLowerAscii(ini.Read("Game", "Edition").value_or(""))};
}

std::optional<TVGameFolderSetting> ReadGameFolderSetting(const std::filesystem::path& configFile)
{
    auto text = win::ReadTextFile(configFile);
    if (!text)
        return std::nullopt;
    return ReadGameFolderSetting(TVIniFile::Parse(*text));
}

// m_saved is filled by Current(), which reads the option fields. This works because members are
// initialised in the order of their declaration and m_saved is declared after those fields; moved
// above them, it would copy uninitialised values.
TVConfig::TVConfig(std::filesystem::path file, TVConfigListener* listener)
    : m_file(std::move(file)), m_listener(listener), m_saved(Current())
{
}

// The values are matched to the fields of Options by position. Ten of them are bool, so two in the
// wrong order would still compile.
TVConfig::Options TVConfig::Current() const
{
    return {Flares, Meshes, Particles, Panels, Sprites, Water, m_lightsets, m_sounds, m_music, m_invertY, m_speed};
}

void TVConfig::Load()
{
    std::error_code ec;
    // With an error code the check does not throw; a failed check counts as a missing file.
    m_fileMissing = !std::filesystem::exists(m_file, ec);
    std::optional<std::string> text;
    if (!m_fileMissing) {
        text = win::ReadTextFile(m_file);
        if (!text)
            TVLog::WarningLine("config.ini could not be read: " + m_file.string());
    }
    // An existing file that cannot be read also ends in the defaults, through an empty text.
    // m_fileMissing stays false then, so Save writes nothing until a setting changes.
    Load(TVIniFile::Parse(text.value_or("")));
}

void TVConfig::Load(const TVIniFile& ini)
{
    Meshes = ReadBool(ini, "Graphics", "Meshes", true);
    Flares = ReadBool(ini, "Graphics", "Flares", true);
    Panels = ReadBool(ini, "Graphics", "Panels", true);
    Particles = ReadBool(ini, "Graphics", "Particles", true);
    m_lightsets = ReadBool(ini, "Graphics", "Lightsets", true);
    Sprites = ReadBool(ini, "Graphics", "Sprites", true);
    Water = ReadBool(ini, "Graphics", "Water", true);
    m_sounds = ReadBool(ini, "Audio", "Sounds", false);
    m_music = ReadBool(ini, "Audio", "Music", false);
    m_switches.UseD3D = ReadBool(ini, "Global", "UseD3D", true);
    m_invertY = ReadBool(ini, "Mouse", "InvertY", false);
    // A stored speed counts as explicit even when its text is invalid and the default replaces it,
    // so SetCameraSpeed(false, ...) will not override it. Without the key, m_speed keeps its value
    // until a speed is set.
    m_speedExplicit = false;
    if (auto speed = ini.Read("Camera", "Speed")) {
        m_speedExplicit = true;
        m_speed = ParseSpeed(*speed).value_or(kDefaultCameraSpeed);
        if (m_listener != nullptr)
            m_listener->CameraSpeedChanged(m_speed);
    }
    // Without the hardware device these two are not read and keep the values they had.
    if (m_switches.UseD3D) {
        m_switches.AltX8 = ReadBool(ini, "Global", "AltX8", false);
        m_switches.UseHW = ReadBool(ini, "Global", "UseHW", true);
    }
    m_switches.CubeVisible = ReadBool(ini, "Debug", "CubeVisible", true);
    m_switches.MaskEnabled = ReadBool(ini, "Debug", "MaskEnabled", true);
    m_gameFolder = ReadGameFolderSetting(ini);
    // Must come last: the loaded values are the state later changes are measured against.
    m_saved = Current();
}

// Masking by availability changes the live value but not m_saved. Without the availability
// conditions, a machine without water would see Water go from true to false and count it as the
// user's change. A speed that is not explicit is the game's and is ignored likewise.
bool TVConfig::IsModified() const
{
    const Options now = Current();
    return now.Flares != m_saved.Flares || (m_lightsetsAvailable && now.Lightsets != m_saved.Lightsets) ||
           now.Meshes != m_saved.Meshes || now.Particles != m_saved.Particles || now.Panels != m_saved.Panels ||
           now.Sprites != m_saved.Sprites || (m_waterAvailable && now.Water != m_saved.Water) ||
           (m_soundAvailable && (now.Sounds != m_saved.Sounds || now.Music != m_saved.Music)) ||
           now.InvertY != m_saved.InvertY || (m_speedExplicit && now.Speed != m_saved.Speed);
}

std::string TVConfig::SavedText(const TVIniFile& current) const
{
    TVIniFile ini = current;
    ini.Write("Global", "UseD3D", Bool(m_switches.UseD3D));
    ini.Write("Graphics", "Flares", Bool(Flares));
    ini.Write("Graphics", "Meshes", Bool(Meshes));
    ini.Write("Graphics", "Panels", Bool(Panels));
    ini.Write("Graphics", "Particles", Bool(Particles));
    // What the machine cannot do is not written: the user's stored choice
    // stays for a machine that can.
    if (m_waterAvailable)
        ini.Write("Graphics", "Water", Bool(Water));
    if (m_lightsetsAvailable)
        ini.Write("Graphics", "Lightsets", Bool(m_lightsets));
    ini.Write("Graphics", "Sprites", Bool(Sprites));
    if (m_soundAvailable) {
        ini.Write("Audio", "Sounds", Bool(m_sounds));
        ini.Write("Audio", "Music", Bool(m_music));
    }
    ini.Write("Mouse", "InvertY", Bool(m_invertY));
    // A pending reset wins over an explicit speed; SetCameraSpeed withdraws the reset when the
    // user chooses a new speed after it.
    if (m_resetSpeed)
        ini.Delete("Camera", "Speed");
    else if (m_speedExplicit)
        ini.Write("Camera", "Speed", FormatNumber(static_cast<double>(m_speed)));
    return ini.Text();
}

bool TVConfig::Save()
{
    if (!m_fileMissing && !IsModified())
        return true;
    // Keys the program does not write keep what the file holds now.
    std::optional<std::string> current;
    std::error_code ec;
    // Writing over a file that exists but cannot be read would lose the keys the program does not
    // know, so Save gives up instead.
    if (std::filesystem::exists(m_file, ec)) {
        current = win::ReadTextFile(m_file);
        if (!current) {
            TVLog::ErrorLine("config.ini could not be read, so it was not written: " + m_file.string());
            return false;
        }
    }
    const std::string text = SavedText(TVIniFile::Parse(current.value_or("")));
    // The result is not looked at: if the folder is still missing, the write below fails and is
    // reported.
    std::filesystem::create_directories(m_file.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(m_file, std::as_bytes(std::span(text.data(), text.size())), error)) {
        TVLog::ErrorLine("config.ini could not be written: " + error);
        return false;
    }
    // Reached only after a successful write, so after a failure the changes still count as unsaved
    // and the next Save tries again.
    m_saved = Current();
    m_fileMissing = false;
    // With the key gone from the file, the speed is no longer explicit and the game's default is
    // accepted again.
    if (m_resetSpeed) {
        m_resetSpeed = false;
        m_speedExplicit = false;
    }
    return true;
}

// Switching availability off clears the setting; switching it on again does not bring the setting
// back.
void TVConfig::SetLightsetsAvailable(bool available)
{
    m_lightsetsAvailable = available;
    m_lightsets = m_lightsets && available;
}

void TVConfig::SetWaterAvailable(bool available)
{
    m_waterAvailable = available;
    Water = Water && available;
}

// Both setters run again so that the new availability masks the values and the listener is called
// for each.
void TVConfig::SetSoundAvailable(bool available)
{
    m_soundAvailable = available;
    SetSounds(m_sounds);
    SetMusic(m_music);
}

void TVConfig::SetLightsets(bool on)
{
    m_lightsets = on && m_lightsetsAvailable;
}

// The stored value is masked but the listener gets the unmasked one: with no sound available,
// SetSounds(true) stores false and reports true.
void TVConfig::SetSounds(bool on)
{
    m_sounds = on && m_soundAvailable;
    if (m_listener != nullptr)
        m_listener->SoundsRequested(on);
}

void TVConfig::SetMusic(bool on)
{
    m_music = on && m_soundAvailable;
    if (m_listener != nullptr)
        m_listener->MusicRequested(on);
}

void TVConfig::SetCameraSpeed(bool isExplicit, float speed)
{
    if (isExplicit) {
        m_resetSpeed = false;
        m_speed = speed;
        m_speedExplicit = true;
    } else {
        if (m_speedExplicit)
            return;
        m_speed = speed;
        // Moving the snapshot along keeps the game's default from looking like an unsaved change
        // if the speed becomes explicit later.
        m_saved.Speed = speed;
    }
    if (m_listener != nullptr)
        m_listener->CameraSpeedChanged(speed);
}

void TVConfig::SetInvertY(bool invert)
{
    m_invertY = invert;
    if (m_listener != nullptr)
        m_listener->InvertYChanged(invert);
}

}  // namespace vt
