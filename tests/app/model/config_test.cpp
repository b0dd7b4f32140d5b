/*
 * Checks how the editor's settings are read from an INI file, announced to a listener and written
 * back without losing what the user put there. A typical test writes text to config.ini in a
 * temporary folder, loads a TVConfig from it, changes settings through the setters, saves, and
 * reads the file again as raw text or through TVIniFile. The fixture owns the folder and the
 * recording listener that the configs are given. Load comes before the setters, because a change
 * is judged against the loaded values. The last two tests need no file: they cover the path lookup
 * and the camera track bar's scale.
 */
#include "app/model/config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "core/log.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

// Turns callbacks into texts, so that one vector comparison checks their number, order and
// arguments. std::to_string gives a float six decimals, so 0.5 is recorded as "speed 0.500000";
// expected texts have to be built with the same function.
struct RecordingListener : TVConfigListener {
    std::vector<std::string> calls;
    void CameraSpeedChanged(float speed) override { calls.push_back("speed " + std::to_string(speed)); }
    void InvertYChanged(bool invert) override { calls.push_back(invert ? "invert on" : "invert off"); }
    void SoundsRequested(bool on) override { calls.push_back(on ? "sounds on" : "sounds off"); }
    void MusicRequested(bool on) override { calls.push_back(on ? "music on" : "music off"); }
};

class ConfigTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "vantorhune-editor" / "config.ini"; }
    void WriteConfig(std::string_view text) const { dir.WriteFile("vantorhune-editor/config.ini", text); }
    std::string ReadConfig() const { return testkit::ReadFileText(File()); }
    // Replaces the whole file before loading, so a second call in one test also changes the file
    // that an earlier config would save to. The config is given the address of the fixture's
    // listener, which outlives the configs local to a test body.
    TVConfig Loaded(std::string_view text)
    {
        WriteConfig(text);
        TVConfig config(File(), &listener);
        config.Load();
        return config;
    }

    testkit::TempDir dir;
    RecordingListener listener;
};

TEST_F(ConfigTest, MissingFileGivesDefaultsAndIsWrittenFromScratch)
{
    TVConfig config(File(), &listener);
    config.Load();
    EXPECT_TRUE(config.FileMissing());
    EXPECT_TRUE(config.Meshes && config.Flares && config.Panels && config.Particles && config.Sprites && config.Water);
    EXPECT_TRUE(config.Lightsets());
    EXPECT_FALSE(config.Sounds() || config.Music() || config.InvertY() || config.SpeedExplicit());
    EXPECT_TRUE(config.Switches().UseD3D && config.Switches().UseHW && config.Switches().CubeVisible);
    EXPECT_FALSE(config.Switches().AltX8);
    EXPECT_FALSE(config.IsModified());
    // Falling back to a default is neither a change nor news for the listener.
    EXPECT_TRUE(listener.calls.empty());

    // Nothing is modified at this point; the save still writes because the file is missing.
    ASSERT_TRUE(config.Save());  // the folder below XDG_CONFIG_HOME is made too
    // The speed has no line here because none was chosen, and CubeVisible has none although it
    // holds a value: the program reads that key but does not write it.
    EXPECT_EQ(ReadConfig(),
              "[Global]\nUseD3D=1\n"
              "[Graphics]\nFlares=1\nMeshes=1\nPanels=1\nParticles=1\nWater=1\nLightsets=1\nSprites=1\n"
              "[Audio]\nSounds=0\nMusic=0\n"
              "[Mouse]\nInvertY=0\n");
    EXPECT_FALSE(config.FileMissing());
}

TEST_F(ConfigTest, ValuesAreReadAsProfileIntegers)
{
    // The two keys have opposite defaults, which tells a value that was read from one that was
    // rejected. "2" turns both on, so it was read as true; "yes" and "1.0" leave Meshes on and
    // Sounds off, so both keys kept their defaults.
    const struct {
        const char* text;
        bool meshes;  // default true
        bool sounds;  // default false
    } cases[] = {
        {"0", false, false}, {"1", true, true},     {"2", true, true},    {"-1", true, true},
        {"$0", false, false}, {"0x1", true, true}, {"yes", true, false}, {"", true, false},
        {"1.0", true, false},
    };
    for (const auto& c : cases) {
        TVConfig config = Loaded(std::string("[Graphics]\nMeshes=") + c.text + "\n[Audio]\nSounds=" + c.text + "\n");
        EXPECT_EQ(config.Meshes, c.meshes) << c.text;
        EXPECT_EQ(config.Sounds(), c.sounds) << c.text;
    }
}

TEST_F(ConfigTest, MalformedFileGivesDefaultsAndSurvivesASave)
{
    // The length is given because the text holds a NUL: without it the string would end after the
    // 11 bytes up to "[Graphics". The literal has 44 bytes, and the number must follow any edit to
    // it.
    const std::string junk("\xFF\xFE[Graphics\0Meshes=0\n[[Audio]]\nSounds\n=1\n\x01\x02\x03", 44);
    TVConfig config = Loaded(junk);
    EXPECT_TRUE(config.Flares && config.Panels);
    EXPECT_FALSE(config.Sounds());
    // A real change is needed here, since an unmodified config would leave the file alone and
    // prove nothing about its bytes.
    config.SetInvertY(true);
    ASSERT_TRUE(config.Save());
    const std::string saved = ReadConfig();
    EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");  // the user's bytes stay
    EXPECT_EQ(TVIniFile::Parse(saved).Read("Mouse", "InvertY"), "1");
    EXPECT_TRUE(Loaded(saved).InvertY());
}

TEST_F(ConfigTest, DeviceSwitchesAreReadOnlyWithDirect3D)
{
    // The stored AltX8=1 and UseHW=0 are the opposites of the defaults. With UseD3D=0 they are
    // ignored, so AltX8 stays false and UseHW stays true. The two Debug keys are obeyed in both
    // runs.
    const char* text = "[Global]\nUseD3D=%s\nAltX8=1\nUseHW=0\n[Debug]\nCubeVisible=0\nMaskEnabled=0\n";
    for (const char* useD3D : {"1", "0"}) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, text, useD3D);
        TVConfig config = Loaded(buffer);
        const bool d3d = useD3D[0] == '1';
        EXPECT_EQ(config.Switches().UseD3D, d3d);
        EXPECT_EQ(config.Switches().AltX8, d3d);
        EXPECT_EQ(config.Switches().UseHW, !d3d);
        EXPECT_FALSE(config.Switches().CubeVisible);
        EXPECT_FALSE(config.Switches().MaskEnabled);
    }
}

TEST_F(ConfigTest, CameraSpeedIsReadAndWrittenWithoutTheLocale)
{
    // Spaces around the number, a plus sign and an exponent are accepted. A decimal comma is not,
    // whatever the locale, and neither are infinities, NaN or a number too large for the type.
    const struct {
        const char* stored;
        float speed;
    } reads[] = {
        {"0.5", 0.5f}, {" 1.25 ", 1.25f}, {"+2", 2.0f}, {"1e-3", 0.001f},
        // Unreadable: the default speed, still explicit.
        {"0,5", kDefaultCameraSpeed}, {"fast", kDefaultCameraSpeed}, {"", kDefaultCameraSpeed},
        {"inf", kDefaultCameraSpeed}, {"nan", kDefaultCameraSpeed}, {"1e999", kDefaultCameraSpeed},
    };
    for (const auto& r : reads) {
        // The listener is shared by the loop's configs, so the calls of the previous round have to
        // go first.
        listener.calls.clear();
        TVConfig config = Loaded(std::string("[Camera]\nSpeed=") + r.stored + "\n");
        EXPECT_TRUE(config.SpeedExplicit()) << r.stored;
        EXPECT_EQ(config.GetCameraSpeed(), r.speed) << r.stored;
        // One call is expected even for unreadable text, and it then carries the default speed.
        EXPECT_EQ(listener.calls, std::vector<std::string>{"speed " + std::to_string(r.speed)}) << r.stored;
    }

    // The float is widened and written with up to 15 significant digits, which is why 0.1f becomes
    // 0.100000001490116. Trailing zeros are dropped, as in "2". 0.00002 and 123456 stay in plain
    // notation, while 1e-6 and 1e20 get an exponent without a plus sign or padding.
    const struct {
        float speed;
        const char* written;
    } writes[] = {
        {0.0018f, "0.00179999996908009"}, {1.5f, "1.5"}, {2.0f, "2"}, {123456.0f, "123456"},
        {0.1f, "0.100000001490116"}, {1e-6f, "9.99999997475243E-7"}, {1e20f, "1.00000002004088E20"},
        {-0.25f, "-0.25"}, {0.00002f, "0.0000199999994947575"},
    };
    for (const auto& w : writes) {
        TVConfig config = Loaded("");
        config.SetCameraSpeed(true, w.speed);
        ASSERT_TRUE(config.Save());
        EXPECT_EQ(TVIniFile::Parse(ReadConfig()).Read("Camera", "Speed"), w.written) << w.speed;
        // Exact equality is intended: 15 digits are more than the 9 a float needs to come back
        // unchanged.
        EXPECT_EQ(Loaded(ReadConfig()).GetCameraSpeed(), w.speed) << w.written;
    }
}

TEST_F(ConfigTest, TheGamesDefaultSpeedIsNeverAChange)
{
    TVConfig config = Loaded("[Graphics]\nMeshes=1\n");
    const std::string before = ReadConfig();
    // The first argument tells a speed the user chose (true) from the default the game supplies
    // (false). The latter takes effect at once but never counts as something to store.
    config.SetCameraSpeed(false, 0.003f);
    EXPECT_EQ(config.GetCameraSpeed(), 0.003f);
    EXPECT_FALSE(config.IsModified());
    // Save reports success when there is nothing to write.
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ReadConfig(), before);

    // With a stored speed the game's default is ignored.
    TVConfig stored = Loaded("[Camera]\nSpeed=0.5\n");
    stored.SetCameraSpeed(false, 0.003f);
    EXPECT_EQ(stored.GetCameraSpeed(), 0.5f);
}

TEST_F(ConfigTest, DefaultButtonDropsTheSpeedOnlyWhenTheFileIsWritten)
{
    const std::string text = "[Camera]\nSpeed=0.5\n";
    TVConfig unchanged = Loaded(text);
    // The reset alone does not mark the config as modified, so this save leaves the stored speed
    // in the file. It takes effect below, where another change causes a write.
    unchanged.ResetCameraSpeed();
    EXPECT_FALSE(unchanged.IsModified());
    ASSERT_TRUE(unchanged.Save());
    EXPECT_EQ(ReadConfig(), text);

    TVConfig changed = Loaded(text);
    changed.ResetCameraSpeed();
    changed.SetInvertY(true);
    ASSERT_TRUE(changed.Save());
    EXPECT_FALSE(TVIniFile::Parse(ReadConfig()).HasKey("Camera", "Speed"));
    EXPECT_FALSE(changed.SpeedExplicit());

    // Choosing a speed after "Default" cancels the reset.
    TVConfig chosen = Loaded(text);
    chosen.ResetCameraSpeed();
    chosen.SetCameraSpeed(true, 0.75f);
    ASSERT_TRUE(chosen.Save());
    EXPECT_EQ(TVIniFile::Parse(ReadConfig()).Read("Camera", "Speed"), "0.75");
}

TEST_F(ConfigTest, UnavailableSettingsKeepTheStoredChoice)
{
    // Each case: the machine lacks a feature, the user changes something else.
    const std::string text = "[Graphics]\nLightsets=1\nWater=1\n[Audio]\nSounds=1\nMusic=1\n";
    // The stored choices are all on. Switching a feature off for lack of support changes what the
    // getters return, not what a save stores; SetSoundAvailable covers both sounds and music.
    TVConfig config = Loaded(text);
    config.SetLightsetsAvailable(false);
    config.SetWaterAvailable(false);
    config.SetSoundAvailable(false);
    EXPECT_FALSE(config.Lightsets() || config.Water || config.Sounds() || config.Music());
    EXPECT_FALSE(config.IsModified());
    // A request for an unavailable feature is refused, and the stored 1 stays as it was.
    config.SetLightsets(true);
    EXPECT_FALSE(config.Lightsets());
    config.Flares = false;
    ASSERT_TRUE(config.Save());
    const TVIniFile saved = TVIniFile::Parse(ReadConfig());
    EXPECT_EQ(saved.Read("Graphics", "Flares"), "0");
    for (const auto& [section, key] : {std::pair{"Graphics", "Lightsets"}, {"Graphics", "Water"},
                                       {"Audio", "Sounds"}, {"Audio", "Music"}})
        EXPECT_EQ(saved.Read(section, key), "1") << key;
}

TEST_F(ConfigTest, SettersTellTheListenerWhatWasAskedFor)
{
    TVConfig config = Loaded("");
    config.SetSoundAvailable(false);
    config.SetSounds(true);
    config.SetMusic(true);
    EXPECT_FALSE(config.Sounds());
    config.SetSoundAvailable(true);
    config.SetInvertY(true);
    // Both availability calls send "sounds off" and "music off"; the setters between them pass on
    // what was asked although the sound is unavailable. Those requests do not stick, so when sound
    // returns the loaded "off" is sent again.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"sounds off", "music off", "sounds on", "music on",
                                                         "sounds off", "music off", "invert on"}));
    listener.calls.clear();
    config.SetInvertY(false);
    config.SetSounds(true);
    EXPECT_TRUE(config.IsModified());
    config.SetSounds(false);
    // The state is compared with the loaded values rather than kept as a flag that stays set.
    EXPECT_FALSE(config.IsModified());  // toggled back: nothing to write
}

TEST_F(ConfigTest, KeysTheProgramDoesNotWriteSurvive)
{
    TVConfig config = Loaded(
        "; my settings\n[Global]\nUseD3D=1\nAltX8=1\nUseHW=0\n[Debug]\nMaskEnabled=0\n"
        "[Game]\nFolder=/games/vidi4\nEdition=LongDemo\n");
    ASSERT_TRUE(config.GameFolder());
    EXPECT_EQ(config.GameFolder()->folder, "/games/vidi4");
    // The edition name is lowered to "longdemo", while the folder keeps its spelling.
    EXPECT_EQ(config.GameFolder()->edition, "longdemo");
    // Edited by hand while the program runs: the save builds on the file as it is then.
    WriteConfig(ReadConfig() + "[Later]\nAdded=1\n");
    config.SetInvertY(true);
    ASSERT_TRUE(config.Save());
    const TVIniFile saved = TVIniFile::Parse(ReadConfig());
    EXPECT_EQ(saved.Read("Global", "AltX8"), "1");
    EXPECT_EQ(saved.Read("Global", "UseHW"), "0");
    EXPECT_EQ(saved.Read("Debug", "MaskEnabled"), "0");
    EXPECT_EQ(saved.Read("Game", "Folder"), "/games/vidi4");
    EXPECT_EQ(saved.Read("Later", "Added"), "1");
    EXPECT_EQ(saved.Read("Mouse", "InvertY"), "1");
    EXPECT_EQ(ReadConfig().substr(0, 14), "; my settings\n");
    EXPECT_EQ(ReadGameFolderSetting(File())->folder, "/games/vidi4");
}

TEST_F(ConfigTest, FailedWriteIsLoggedAndDamagesNothing)
{
    // The order of the cases matters. The first counts the entries of the temporary folder itself,
    // and the second case adds "folder" to it.
    const struct {
        const char* blocker;     // a file that stands in the way
        const char* configFile;  // where the settings should go
        const char* logged;
    } cases[] = {
        // A file where the folder should be: no temporary file can be made.
        {"blocked", "blocked/config.ini", "ERROR: config.ini could not be written: "},
        // A folder where the file should be: it cannot be read, so it is not replaced.
        {"folder/config.ini/keep.txt", "folder/config.ini", "ERROR: config.ini could not be read, so it was not written: "},
    };
    for (const auto& c : cases) {
        const auto blocker = dir.WriteFile(c.blocker, "mine");
        // The log gets its own folder so that its file is not counted among the entries beside the
        // blocker.
        testkit::TempDir logs;
        ASSERT_TRUE(TVLog::Open(logs.Path()));
        TVLog::SetLevel(3);
        TVConfig config(dir / c.configFile, &listener);
        config.Load();
        config.SetInvertY(true);
        EXPECT_FALSE(config.Save()) << c.configFile;
        const auto logFile = TVLog::FilePath();
        TVLog::Close();
        EXPECT_NE(testkit::ReadFileText(logFile).find(c.logged), std::string::npos) << c.configFile;
        EXPECT_EQ(testkit::ReadFileText(blocker), "mine");
        // Nothing is left beside it, and a later save tries again.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(blocker.parent_path()))
            ++entries;
        EXPECT_EQ(entries, 1u) << c.configFile;
        // A failed save must leave the change pending, or the next attempt would find nothing to
        // write.
        EXPECT_TRUE(config.IsModified());
    }
}

TEST(ConfigPlace, FollowsXdgConfigHome)
{
    using win::FixedEnvironment;
    EXPECT_EQ(ConfigFilePath(FixedEnvironment({{"HOME", "/home/me"}})), "/home/me/.config/vantorhune-editor/config.ini");
    EXPECT_EQ(ConfigFilePath(FixedEnvironment({{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/xdg"}})),
              "/xdg/vantorhune-editor/config.ini");
    // With neither variable set there is no place for the file, and the caller gets no path
    // instead of a relative one.
    EXPECT_EQ(ConfigFilePath(FixedEnvironment({})), std::nullopt);
}

TEST(CameraDialogScale, DefaultSpeedSitsInsideTheTrackBar)
{
    // The bar spans 0.1 to 2 times the default speed; the default is near its middle.
    EXPECT_FLOAT_EQ(TrackPositionToCameraSpeed(0), kDefaultCameraSpeed * 0.1f);
    EXPECT_FLOAT_EQ(TrackPositionToCameraSpeed(400), kDefaultCameraSpeed * 2.0f);
    // The scale is linear: the default lies (1 - 0.1) / (2 - 0.1) * 400 = 189.47 steps from the
    // left, which gives 189. Converted back, that is 0.998 times the default, hence the 1%
    // tolerance in the next check.
    EXPECT_EQ(CameraSpeedToTrackPosition(kDefaultCameraSpeed), 189);
    EXPECT_NEAR(TrackPositionToCameraSpeed(189), kDefaultCameraSpeed, kDefaultCameraSpeed * 0.01f);
    // Positions must survive the trip through a float, or the slider would creep each time its
    // value is read back.
    for (int p : {0, 1, 57, 200, 399, 400})
        EXPECT_EQ(CameraSpeedToTrackPosition(TrackPositionToCameraSpeed(p)), p);
    EXPECT_EQ(CameraSpeedToTrackPosition(0.0f), 0);
    EXPECT_EQ(CameraSpeedToTrackPosition(-1.0f), 0);
    EXPECT_EQ(CameraSpeedToTrackPosition(1.0f), 400);
    // NaN compares false with everything, so a plain range check would let it through; it has to
    // land on a valid position.
    EXPECT_EQ(CameraSpeedToTrackPosition(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TrackPositionToCameraSpeed(-5), TrackPositionToCameraSpeed(0));
    EXPECT_EQ(TrackPositionToCameraSpeed(999), TrackPositionToCameraSpeed(400));
}

}  // namespace
}  // namespace vt
