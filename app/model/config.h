#pragma once
// The program's own settings, kept in config.ini: which kinds of scene content
// are drawn, sounds and music, the mouse's vertical direction and the camera
// speed, with what the machine can do (lightsets, water, sound), the device and
// debug switches for the renderer, and the folder of a game installation kept
// outside any Wine prefix. Read when the main window is made, written back
// when it goes, and only when the file was missing or a setting changed.
// Used on the GUI thread only.

#include <filesystem>
#include <optional>
#include <string>

#include "core/file/ini_file.h"
#include "platform/win/environment.h"

namespace vt {

// The camera speed the game feels right with; also the speed of a "Speed"
// value that cannot be read.
inline constexpr float kDefaultCameraSpeed = 0.0018f;

// The camera dialog's track bar (positions 0 to 400) sets the speed as a
// factor of the default speed, from 0.1 to 2.0 times it, so that the default
// sits inside the bar's range and the dialog cannot jump the camera to a
// different scale.
inline constexpr int kCameraTrackPositions = 400;
float TrackPositionToCameraSpeed(int position);
int CameraSpeedToTrackPosition(float speed);

// Where the settings live: $XDG_CONFIG_HOME/vantorhune-editor/config.ini, with
// ~/.config when the variable is not set; nullopt without a home folder.
std::optional<std::filesystem::path> ConfigFilePath(const win::TVEnvironment& env);

// The manual installation setting ("Game" / "Folder", and "Edition" to say
// which edition a copied installation is), read on its own: the installation
// is looked for before the settings object exists.
struct TVGameFolderSetting {
    std::filesystem::path folder;
    std::string edition;  // "full", "longdemo", "shortdemo" or empty
};
std::optional<TVGameFolderSetting> ReadGameFolderSetting(const TVIniFile& ini);
std::optional<TVGameFolderSetting> ReadGameFolderSetting(const std::filesystem::path& configFile);

// What the settings change elsewhere: the camera controller and the sound
// manager. The program connects them; tests record them.
class TVConfigListener {
public:
    virtual ~TVConfigListener() = default;
    virtual void CameraSpeedChanged(float speed) = 0;
    virtual void InvertYChanged(bool invert) = 0;
    // With the value asked for, before availability: true resumes, false mutes.
    virtual void SoundsRequested(bool on) = 0;
    virtual void MusicRequested(bool on) = 0;
};

// The switches config.ini gives the renderer and the device.
struct TVDeviceSwitches {
    bool UseD3D = true;      // try the hardware device
    bool AltX8 = false;      // A8R8G8B8 textures where X8R8G8B8 ones are asked for
    bool UseHW = true;       // hardware vertex processing allowed
    bool CubeVisible = true;
    bool MaskEnabled = true;
};

class TVConfig {
public:
    // `file`: the settings file; `listener` may be null and is not owned.
    explicit TVConfig(std::filesystem::path file, TVConfigListener* listener = nullptr);

    // Reads the file; a missing file gives the defaults and makes the next
    // Save write it. An unreadable value gives its default.
    void Load();
    // The same from a parsed text (the file's contents).
    void Load(const TVIniFile& ini);

    // Writes the settings when the file was missing or a setting changed,
    // keeping every key the program does not write. The file is replaced in
    // one step; a failed write is logged and leaves the old file as it was.
    // False only when a write was needed and failed.
    bool Save();
    // The text Save would write over `current` (the file's present text).
    std::string SavedText(const TVIniFile& current) const;
    bool IsModified() const;

    // Drawn directly from the menu; Water may only be true while water is available.
    bool Flares = true;
    bool Meshes = true;
    bool Particles = true;
    bool Panels = true;
    bool Sprites = true;
    bool Water = false;

    bool Lightsets() const { return m_lightsets; }
    bool Sounds() const { return m_sounds; }
    bool Music() const { return m_music; }
    bool InvertY() const { return m_invertY; }
    bool SpeedExplicit() const { return m_speedExplicit; }
    bool FileMissing() const { return m_fileMissing; }
    bool LightsetsAvailable() const { return m_lightsetsAvailable; }
    bool WaterAvailable() const { return m_waterAvailable; }
    bool SoundAvailable() const { return m_soundAvailable; }
    const TVDeviceSwitches& Switches() const { return m_switches; }
    const std::optional<TVGameFolderSetting>& GameFolder() const { return m_gameFolder; }
    const std::filesystem::path& File() const { return m_file; }

    void SetLightsetsAvailable(bool available);
    void SetWaterAvailable(bool available);
    void SetSoundAvailable(bool available);
    void SetLightsets(bool on);
    void SetSounds(bool on);
    void SetMusic(bool on);

    // explicit: the camera dialog's choice, stored in the file. Otherwise the
    // game's default, taken only while the file holds no speed, and never a
    // change of the settings.
    void SetCameraSpeed(bool isExplicit, float speed);
    float GetCameraSpeed() const { return m_speed; }
    // The next Save that writes drops the stored speed.
    void ResetCameraSpeed() { m_resetSpeed = true; }
    void SetInvertY(bool invert);

private:
    struct Options {
        bool Flares, Meshes, Particles, Panels, Sprites, Water, Lightsets, Sounds, Music, InvertY;
        float Speed;
    };
    Options Current() const;

    std::filesystem::path m_file;
    TVConfigListener* m_listener;
    bool m_lightsets = true;
    bool m_sounds = false;
    bool m_music = false;
    bool m_invertY = false;
    bool m_speedExplicit = false;
    float m_speed = 0.0f;
    Options m_saved;
    bool m_fileMissing = false;
    bool m_lightsetsAvailable = true;
    bool m_waterAvailable = true;
    bool m_soundAvailable = true;
    bool m_resetSpeed = false;
    TVDeviceSwitches m_switches;
    std::optional<TVGameFolderSetting> m_gameFolder;
};

}  // namespace vt
