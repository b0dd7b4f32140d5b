#pragma once
// The game's options: the defaults that the options manager behaviour
// ("aioptionsmanager") takes from its members, and the current values read
// from the game's options file "options.m4o" in the savegame folder. The
// in-game options menus read the current values; the camera speed goes to the
// program's settings as a default. The program only reads the file.
//
// Two layouts: the short demo stores the cursor colour as three values, so
// its file is 82 bytes, every other edition's 74. A file that ends early gives
// the fields it holds; the rest keep their defaults. Every value is checked
// before it can reach the camera or serve as an index: one out of range keeps
// its default.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/math/math_vector.h"

namespace vt {

class TVConfig;
class TVValue;

enum class TVOptionsLayout : std::uint8_t { Standard, ShortDemo };

inline constexpr std::string_view kOptionsFileName = "options.m4o";
inline constexpr std::size_t kOptionsFileHeadSize = 9;
inline constexpr std::size_t kOptionsFileSize = 74;
inline constexpr std::size_t kShortDemoOptionsFileSize = 82;

// One field per option, in the file's order.
struct TVOptionValues {
    float cursorSpeed = 0;
    float cameraSpeed = 0;
    float cursorTransparency = 0;
    std::uint32_t cursorSide = 0;      // 0 left hand, 1 right hand
    std::uint32_t cursorColor = 0;     // the index of one of the nine cursor colours
    Vector3 cursorColorRgb;            // the short demo's colour
    float overallVolume = 0;           // dB
    float musicVolume = 0;             // dB
    float frequencyOfMusic = 0;
    bool overallEnable = false;
    bool musicEnable = false;
    bool zipModeEnable = false;
    bool DOFEnable = false;
    bool waterEffectEnable = false;
    bool crossFadeEnable = false;
    std::int32_t gameResolution = 0;   // 0 640 x 480, 1 800 x 600, 2 1024 x 768
    std::int32_t animationLevel = 0;   // 0 to 3
    std::int32_t lightingLevel = 0;    // 0 to 3
    float gammaCorrection = 0;
    float contrast = 0;
    float brightness = 0;
    bool particleEnable = false;
    bool antialiasingEnable = false;
};

// What the file holds besides the options: its first nine bytes and the flag
// byte between zip mode and depth of field, neither interpreted here and kept
// as found for a writer of the file.
struct TVOptionsFileExtras {
    std::array<std::byte, kOptionsFileHeadSize> head{};
    bool extraFlag = false;
};

// Reads the fields that the bytes hold in full into `values`, in the file's
// order, and stops at the first that the bytes end in; returns how many were
// read. Never fails: a short file just gives fewer fields.
std::size_t ReadOptionsFile(std::span<const std::byte> bytes, TVOptionsLayout layout, TVOptionValues& values,
                            TVOptionsFileExtras& extras);

// Sets every value outside its range (a non-finite number; a camera or cursor
// speed that is not positive; transparency outside 0..1; a cursor side other
// than 0 or 1; a colour index above 8; a volume outside -96..0 dB; a
// resolution outside 0..2; an animation or lighting level outside 0..3) to
// `fallback`'s value, and that to a safe one when it is out of range too.
// Returns the names of the values replaced.
std::vector<std::string_view> CheckOptionRanges(TVOptionValues& values, const TVOptionValues& fallback);

// A member of the behaviour by name: its value cell, nullptr when it has none
// (which reads as 0, false or the zero vector).
using TVOptionMemberLookup = std::function<const TVValue*(std::string_view name)>;

class TVOptionsManager {
public:
    explicit TVOptionsManager(TVOptionsLayout layout) : m_layout(layout) {}

    TVOptionsLayout Layout() const { return m_layout; }

    // The defaults from the behaviour's "m_def_..." members; the colour is a
    // vector3 in the short demo, an index otherwise.
    void ReadDefaults(const TVOptionMemberLookup& members);
    // The current values := the defaults, then what the file in the savegame
    // folder holds (the file name matched ignoring case), range-checked. A
    // missing file leaves the defaults and reports nothing.
    void LoadOptionsFile(const std::filesystem::path& savegameFolder);
    // The same from the file's bytes.
    void LoadOptionsBytes(std::span<const std::byte> bytes);
    // Member binding of the behaviour: the defaults, the options file, then the
    // current camera speed handed to the settings as their default (it counts
    // only where config.ini holds no speed).
    void BindMembers(const TVOptionMemberLookup& members, const std::filesystem::path& savegameFolder,
                     TVConfig& config);

    const TVOptionValues& Defaults() const { return m_defaults; }
    const TVOptionValues& Current() const { return m_current; }
    TVOptionValues& Current() { return m_current; }
    const TVOptionsFileExtras& FileExtras() const { return m_extras; }
    bool ExtraFlag() const { return m_extras.extraFlag; }
    // 3 - the current animation level.
    std::int32_t InverseAnimationLevel() const { return 3 - m_current.animationLevel; }
    // QualityLevel, which behaviours read to leave costly animations out:
    // InverseAnimationLevel once an options file has been read, else 0 (the
    // highest animation level), whatever the defaults say.
    std::uint32_t QualityLevel() const
    {
        return m_fileRead ? static_cast<std::uint32_t>(InverseAnimationLevel()) : 0;
    }

private:
    void ResetToDefaults();

    TVOptionsLayout m_layout;
    TVOptionValues m_defaults;
    TVOptionValues m_current;
    TVOptionsFileExtras m_extras;
    bool m_fileRead = false;  // the current values come from an options file
};

}  // namespace vt
