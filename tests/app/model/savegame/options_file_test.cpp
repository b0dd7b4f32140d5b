/*
 * Checks how the options file is read in both layouts and what a manager makes of it. Defaults
 * come first: ReadDefaults takes them from named cells through a lookup, then LoadOptionsBytes
 * lays the file's fields over them, and a field that is cut off or out of range leaves its default
 * standing. The bytes come from the testkit's writer, and their values differ from those in
 * GameDefaults so that a result tells which of the two won. BindMembers is tried last, with a real
 * folder and a settings object.
 */
#include "app/model/savegame/options_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "app/model/config.h"
#include "core/object/value.h"
#include "testkit/savegame_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::OptionsFileContents;

// The behaviour's members as value cells by name.
class Members {
public:
    // A name added twice keeps its first cell, since emplace leaves an existing entry alone, and
    // the second kind is ignored. The cells live behind unique_ptr, so the returned reference
    // stays good while more are added and when the Members is moved.
    TVValue& Add(std::string name, TVValueKind kind)
    {
        return *m_cells.emplace(std::move(name), std::make_unique<TVValue>(kind)).first->second;
    }
    // The lookup holds this object's address, not a copy of the cells, so it must not be called
    // once the Members is gone or moved from.
    TVOptionMemberLookup Lookup() const
    {
        return [this](std::string_view name) -> const TVValue* {
            // The map's default ordering can't search by string_view, so each look-up makes a
            // string.
            auto it = m_cells.find(std::string(name));
            return it == m_cells.end() ? nullptr : it->second.get();
        };
    }

private:
    std::map<std::string, std::unique_ptr<TVValue>> m_cells;
};

// Each default differs from what the file fixture holds for the same field, for instance camera
// speed 0.003 against 0.002 and animation level 3 against 2. A changed default has to keep that
// difference, or the tests can't tell a read value from a kept one.
Members GameDefaults(TVOptionsLayout layout)
{
    Members m;
    m.Add("m_def_cursorSpeed", TVValueKind::F32).SetF32(0.75f);
    m.Add("m_def_cameraSpeed", TVValueKind::F32).SetF32(0.003f);
    m.Add("m_def_cursorSide", TVValueKind::U8).SetU8(0);
    m.Add("m_def_cursorTransparency", TVValueKind::F32).SetF32(0.5f);
    // The short demo's colour is three floats where the standard layout has an index, so the
    // cell's kind has to follow the layout.
    if (layout == TVOptionsLayout::ShortDemo)
        m.Add("m_def_cursorColor", TVValueKind::Vector3).SetVector3({0.1f, 0.2f, 0.3f});
    else
        m.Add("m_def_cursorColor", TVValueKind::U32).SetU32(5);
    m.Add("m_def_overallVolume", TVValueKind::F32).SetF32(-6);
    m.Add("m_def_musicVolume", TVValueKind::F32).SetF32(-12);
    m.Add("m_def_frequencyOfMusic", TVValueKind::F32).SetF32(0.25f);
    m.Add("m_def_musicEnable", TVValueKind::Bool).SetBool(true);
    m.Add("m_def_gameResolution", TVValueKind::S32).SetS32(2);
    m.Add("m_def_animationLevel", TVValueKind::S32).SetS32(3);
    m.Add("m_def_lightingLevel", TVValueKind::S32).SetS32(2);
    m.Add("m_def_gammaCorrection", TVValueKind::F32).SetF32(1.0f);
    m.Add("m_def_antialiasingEnable", TVValueKind::Bool).SetBool(true);
    return m;
}

TEST(OptionsFileTest, ReadsBothLayoutsInTheFilesOrder)
{
    const OptionsFileContents contents;
    for (TVOptionsLayout layout : {TVOptionsLayout::Standard, TVOptionsLayout::ShortDemo}) {
        const bool shortDemo = layout == TVOptionsLayout::ShortDemo;
        SCOPED_TRACE(shortDemo ? "short demo" : "standard");
        const std::vector<std::byte> bytes = testkit::WriteOptionsFile(contents, shortDemo);
        EXPECT_EQ(bytes.size(), shortDemo ? kShortDemoOptionsFileSize : kOptionsFileSize);

        TVOptionsManager manager(layout);
        const Members defaults = GameDefaults(layout);
        manager.ReadDefaults(defaults.Lookup());
        manager.LoadOptionsBytes(bytes);
        const TVOptionValues& v = manager.Current();
        EXPECT_EQ(v.cursorSpeed, 0.5f);
        EXPECT_EQ(v.cameraSpeed, 0.002f);
        EXPECT_EQ(v.cursorTransparency, 0.25f);
        EXPECT_EQ(v.cursorSide, 1u);
        if (shortDemo) {
            EXPECT_EQ(v.cursorColorRgb, (Vector3{0.25f, 0.5f, 1.0f}));
        } else {
            EXPECT_EQ(v.cursorColor, 3u);
        }
        EXPECT_EQ(v.overallVolume, -10.0f);
        EXPECT_EQ(v.musicVolume, -20.0f);
        EXPECT_EQ(v.frequencyOfMusic, 0.5f);
        EXPECT_TRUE(v.overallEnable);
        EXPECT_FALSE(v.musicEnable);
        EXPECT_TRUE(v.zipModeEnable);
        EXPECT_TRUE(manager.ExtraFlag());
        EXPECT_FALSE(v.DOFEnable);
        EXPECT_TRUE(v.waterEffectEnable);
        EXPECT_FALSE(v.crossFadeEnable);
        EXPECT_EQ(v.gameResolution, 1);
        EXPECT_EQ(v.animationLevel, 2);
        // The inverse counts down from 3: level 2 gives 3 - 2 = 1.
        EXPECT_EQ(manager.InverseAnimationLevel(), 1);
        EXPECT_EQ(v.lightingLevel, 1);
        EXPECT_EQ(v.gammaCorrection, 1.25f);
        EXPECT_EQ(v.contrast, 0.625f);
        EXPECT_EQ(v.brightness, 0.375f);
        EXPECT_TRUE(v.particleEnable);
        EXPECT_FALSE(v.antialiasingEnable);
        // The file's leading bytes are kept as read in the extras, beside the decoded values; the
        // first and the ninth are checked.
        EXPECT_EQ(manager.FileExtras().head[0], std::byte{0x4F});
        EXPECT_EQ(manager.FileExtras().head[8], std::byte{0xFF});
    }
}

TEST(OptionsFileTest, ShortFilesGiveTheFieldsTheyHold)
{
    const OptionsFileContents contents;
    for (TVOptionsLayout layout : {TVOptionsLayout::Standard, TVOptionsLayout::ShortDemo}) {
        const bool shortDemo = layout == TVOptionsLayout::ShortDemo;
        const std::vector<std::byte> whole = testkit::WriteOptionsFile(contents, shortDemo);
        const Members defaults = GameDefaults(layout);
        std::size_t lastCount = 0;
        // Every length from empty to whole is tried, so a cut falls at each byte of each field.
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            SCOPED_TRACE(size);
            TVOptionValues v;
            TVOptionsFileExtras extras;
            // The returned count may not fall as the prefix grows. With the whole file it must
            // reach 23 in either layout, so the short demo's wider colour adds nothing to it.
            const std::size_t n = ReadOptionsFile(std::span(whole).first(size), layout, v, extras);
            EXPECT_GE(n, lastCount);
            lastCount = n;

            TVOptionsManager manager(layout);
            manager.ReadDefaults(defaults.Lookup());
            manager.LoadOptionsBytes(std::span(whole).first(size));
            const TVOptionValues& c = manager.Current();
            // A field cut off keeps its default, including the short demo's colour.
            const std::size_t colourEnd = shortDemo ? 37 : 29;
            // The camera speed ends at byte 17: a prefix of 16 still gives the default 0.003, one
            // of 17 the file's 0.002.
            EXPECT_EQ(c.cameraSpeed, size < 17 ? 0.003f : 0.002f);
            // The short demo's colour ends 8 bytes later, at 37 instead of 29, because three
            // floats take 12 bytes and the index 4. Both colour members are compared, so a
            // half-read colour can't slip into either.
            if (size < colourEnd) {
                EXPECT_EQ(c.cursorColorRgb, manager.Defaults().cursorColorRgb);
                EXPECT_EQ(c.cursorColor, manager.Defaults().cursorColor);
            }
            // The file switches antialiasing off, and its field is complete only with the last
            // byte, so even a prefix one byte short must show the default true.
            if (size < whole.size()) {
                EXPECT_TRUE(c.antialiasingEnable);
            }
            // The wider colour shifts the end of the gamma by the same 8 bytes, from 64 to 72.
            EXPECT_EQ(c.gammaCorrection, size < (shortDemo ? 72u : 64u) ? 1.0f : 1.25f);
            // The inverse has to follow whichever level won: 0 with the default 3, 1 once the
            // file's 2 is read.
            EXPECT_EQ(manager.InverseAnimationLevel(), 3 - c.animationLevel);
        }
        EXPECT_EQ(lastCount, 23u);
    }
}

TEST(OptionsFileTest, OutOfRangeValuesKeepTheirDefaults)
{
    // One field is spoilt before the contents are written; isDefault then looks for the matching
    // value of GameDefaults, so the two have to be changed together.
    struct Case {
        const char* name;
        std::function<void(OptionsFileContents&)> damage;
        std::function<bool(const TVOptionValues&)> isDefault;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison, so a range check that only asks for "too small or too
    // large" would let it through. The lambdas capture nan and inf by reference, and both outlive
    // the cases.
    const std::vector<Case> cases = {
        {"camera speed NaN", [&](auto& o) { o.cameraSpeed = nan; }, [](auto& v) { return v.cameraSpeed == 0.003f; }},
        {"camera speed negative", [](auto& o) { o.cameraSpeed = -1; }, [](auto& v) { return v.cameraSpeed == 0.003f; }},
        {"cursor speed 0", [](auto& o) { o.cursorSpeed = 0; }, [](auto& v) { return v.cursorSpeed == 0.75f; }},
        {"transparency 2", [](auto& o) { o.cursorTransparency = 2; },
         [](auto& v) { return v.cursorTransparency == 0.5f; }},
        {"cursor side 7", [](auto& o) { o.cursorSide = 7; }, [](auto& v) { return v.cursorSide == 0; }},
        {"colour index 9", [](auto& o) { o.cursorColor = 9; }, [](auto& v) { return v.cursorColor == 5; }},
        {"volume +3 dB", [](auto& o) { o.overallVolume = 3; }, [](auto& v) { return v.overallVolume == -6.0f; }},
        {"music volume -200 dB", [](auto& o) { o.musicVolume = -200; },
         [](auto& v) { return v.musicVolume == -12.0f; }},
        {"resolution 3", [](auto& o) { o.gameResolution = 3; }, [](auto& v) { return v.gameResolution == 2; }},
        {"animation level -1", [](auto& o) { o.animationLevel = -1; }, [](auto& v) { return v.animationLevel == 3; }},
        {"lighting level 99", [](auto& o) { o.lightingLevel = 99; }, [](auto& v) { return v.lightingLevel == 2; }},
        {"gamma infinite", [&](auto& o) { o.gammaCorrection = inf; },
         [](auto& v) { return v.gammaCorrection == 1.0f; }},
    };
    const Members defaults = GameDefaults(TVOptionsLayout::Standard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFileContents contents;
        c.damage(contents);
        TVOptionsManager manager(TVOptionsLayout::Standard);
        manager.ReadDefaults(defaults.Lookup());
        manager.LoadOptionsBytes(testkit::WriteOptionsFile(contents, false));
        EXPECT_TRUE(c.isDefault(manager.Current()));
        EXPECT_EQ(manager.Current().brightness, 0.375f);  // the others are still read
    }

    // Defaults out of range themselves fall back to safe values.
    Members bad;
    bad.Add("m_def_cameraSpeed", TVValueKind::F32).SetF32(-5);
    bad.Add("m_def_animationLevel", TVValueKind::S32).SetS32(10);
    TVOptionsManager manager(TVOptionsLayout::Standard);
    // Just two members exist here, so ReadDefaults also has to cope with a null cell for the
    // others.
    manager.ReadDefaults(bad.Lookup());
    EXPECT_EQ(manager.Defaults().cameraSpeed, kDefaultCameraSpeed);
    EXPECT_EQ(manager.Defaults().animationLevel, 0);
}

TEST(OptionsFileTest, FileInTheSavegameFolderAndTheCameraSpeedDefault)
{
    testkit::TempDir dir;
    const Members defaults = GameDefaults(TVOptionsLayout::Standard);

    // Without a file: the defaults, and the default camera speed reaches the
    // settings unless they hold one.
    TVConfig noSpeed(dir / "config.ini");
    TVOptionsManager first(TVOptionsLayout::Standard);
    // BindMembers takes the defaults and looks for the file in the folder in one call. This half
    // has to run before the file is written below.
    first.BindMembers(defaults.Lookup(), dir.Path(), noSpeed);
    EXPECT_EQ(first.Current().cameraSpeed, 0.003f);
    EXPECT_FALSE(first.ExtraFlag());
    EXPECT_EQ(first.InverseAnimationLevel(), 0);
    EXPECT_EQ(noSpeed.GetCameraSpeed(), 0.003f);

    // The file, found whatever the case of its name.
    const auto bytes = testkit::WriteOptionsFile(OptionsFileContents{}, false);
    // The length is passed along because the bytes contain zeros, where a C string would end.
    dir.WriteFile("OPTIONS.M4O", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    TVConfig explicitSpeed(dir / "config.ini");
    // The settings now hold a speed of their own, so neither the default 0.003 nor the file's
    // 0.002 may replace 1.5, while the options still take the file's.
    explicitSpeed.SetCameraSpeed(true, 1.5f);
    TVOptionsManager second(TVOptionsLayout::Standard);
    second.BindMembers(defaults.Lookup(), dir.Path(), explicitSpeed);
    EXPECT_EQ(second.Current().cameraSpeed, 0.002f);
    EXPECT_EQ(explicitSpeed.GetCameraSpeed(), 1.5f);
}

}  // namespace
}  // namespace vt
