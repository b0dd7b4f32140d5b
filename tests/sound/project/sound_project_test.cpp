/*
 * Writes sound project files into memory, loads them with Project::Load and checks the sounds that
 * result, the returned flag and the log. RichSound supplies a record with defaults and three node
 * settings; other tests write the bytes by hand to reach layouts the writer options don't offer.
 * The fixture lends the random source and the manager's context that loading takes. Two outcomes
 * are kept apart: a file of another version or class loads as empty with true, while a count the
 * data can't back gives false.
 */
#include "sound/project/sound_project.h"

#include <gtest/gtest.h>

#include "core/file/game_strings.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt::snd {
namespace {

using soundtest::LogCapture;
using soundtest::SoundFixture;
using testkit::SndSound;
using testkit::SndValue;

SndSound RichSound()
{
    SndSound s;
    s.name = "wind_high";
    s.soundId = 7;
    s.projectId = 3;
    s.type = 2;
    s.line = 4;
    s.defaults.volume = SndValue::F32(-4);
    s.defaults.fadeIn = SndValue::F32(0.25f);
    s.defaults.fadeOut = SndValue::F32(1.5f);
    s.defaults.repeatLimit = SndValue::S32(-1);
    s.defaults.panning = SndValue::Panning(90);
    s.defaults.playMode = 0;
    // The first two entries name the same node on purpose. They differ in volume (-10 and -20) and
    // play mode (1 and 2), so a test can tell which one was picked, and neither has a fade-out, so
    // that must come from the defaults.
    testkit::SndNodeSettings first{1, 2, 30, {}};
    first.settings.volume = SndValue::F32(-10);
    first.settings.playMode = 1;
    testkit::SndNodeSettings second{1, 2, 30, {}};
    second.settings.volume = SndValue::F32(-20);
    second.settings.playMode = 2;
    testkit::SndNodeSettings other{2, 1, 5, {}};
    other.settings.fadeOut = SndValue::F32(3);
    s.nodes = {first, second, other};
    return s;
}

class SoundProject : public SoundFixture {};

TEST_F(SoundProject, ReadsSoundsWithTheirSettings)
{
    // The plain sound behind the rich one shows that the reader ends the long record at the right
    // byte; one byte too many or too few would spoil the second sound.
    Project& project = AddProject({RichSound(), soundtest::PlainSound("drip", 9)});
    ASSERT_EQ(project.Sounds().size(), 2u);
    EXPECT_EQ(project.ProjectId(), 3);
    // No node is selected yet, so the getters answer from the defaults. The volume is -4, and 90
    // degrees of panning takes off 1 more, which gives -5.
    Sound& s = *project.Sounds()[0];
    EXPECT_EQ(s.Name(), "wind_high");
    EXPECT_EQ(s.SoundId(), 7);
    EXPECT_EQ(s.ProjectId(), 3);
    EXPECT_EQ(s.Type(), 2u);
    EXPECT_EQ(s.Line(), 4u);
    ASSERT_EQ(s.NodeSettings().size(), 3u);
    // Defaults: the volume with the panning's attenuation.
    EXPECT_FLOAT_EQ(s.VolumeSetting(), -5);
    EXPECT_DOUBLE_EQ(s.FadeInSetting(), 0.25);
    EXPECT_EQ(s.RepeatLimitSetting(), -1);

    // Two settings for one node: the later one in the file is used; what it
    // lacks comes from the defaults.
    s.SelectNodeSettings({1, 2, 30});
    EXPECT_TRUE(s.HasNodeSettings({1, 2, 30}));
    EXPECT_EQ(s.CurrentPlayMode(), 2u);
    // This is -20 and not -21: the attenuation of the defaults' panning is not added to a volume
    // the node sets itself.
    EXPECT_FLOAT_EQ(s.VolumeSetting(), -20);
    EXPECT_DOUBLE_EQ(s.FadeOutSetting(), 1.5);
    s.SelectNodeSettings({2, 1, 5});
    EXPECT_DOUBLE_EQ(s.FadeOutSetting(), 3);
    // Selecting a node that has no entry is allowed. It drops the previous node's settings and
    // goes back to the defaults, which the pointer comparison below confirms.
    s.SelectNodeSettings({9, 9, 9});
    EXPECT_FALSE(s.HasNodeSettings({9, 9, 9}));
    EXPECT_EQ(s.SelectedSettings(), &s.DefaultSettings());
}

TEST_F(SoundProject, WrongVersionOrClassLeavesItEmpty)
{
    testkit::SndProjectOptions newer;
    newer.version = 5;
    testkit::SndProjectOptions other;
    other.className = "snd::Other";
    for (const testkit::SndProjectOptions& options : {newer, other}) {
        TVStream stream = TVStream::FromBytes(testkit::WriteSoundProject({RichSound()}, options), "p.snd");
        Project project;
        SoundValueReader values(random);
        // A header that doesn't match is not reported as a failure, so callers can't tell such a
        // file from an empty project by the result alone.
        EXPECT_TRUE(project.Load(stream, manager.Context(), values));
        EXPECT_TRUE(project.Sounds().empty());
    }
}

TEST_F(SoundProject, OtherClassesCarryNothing)
{
    TVStreamWriter w;
    w.WriteBytes(std::string_view("ruv/b0-l"));
    w.WriteU32(4);
    WriteString(w, "snd::Project");
    // The count covers entries of whatever class, here two notes and one sound, so it can be
    // larger than the number of sounds loaded.
    w.WriteU32(3);
    w.WriteU32(0);
    // An entry of another class is its name and nothing more. The next bytes already belong to the
    // following entry, so skipping even one byte here would lose the sound "after".
    WriteString(w, "snd::Note");
    WriteString(w, "snd::Sound");
    testkit::WriteSndSoundRecord(w, soundtest::PlainSound("after", 2));
    w.WriteU32(0);
    WriteString(w, "snd::Note");
    TVStream stream = w.ToStream("p.snd");
    Project project;
    SoundValueReader values(random);
    EXPECT_TRUE(project.Load(stream, manager.Context(), values));
    ASSERT_EQ(project.Sounds().size(), 1u);
    EXPECT_EQ(project.Sounds()[0]->Name(), "after");
}

TEST_F(SoundProject, MalformedFilesKeepWhatWasWholeAndLog)
{
    LogCapture log;
    // Both files start with the same first sound, so the length of the one-sound file marks where
    // that sound is complete in the longer one. Cut one byte below that length, no sound may
    // appear; from that length on, one may. The loop stops short of the full size, so the second
    // sound is never whole.
    const auto bytes = testkit::WriteSoundProject({soundtest::PlainSound("first", 1), RichSound()});
    const auto whole = testkit::WriteSoundProject({soundtest::PlainSound("first", 1)});
    // Every truncation: no crash, never more than the sounds read whole.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TVStream stream = TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}, "p.snd");
        Project project;
        SoundValueReader values(random);
        project.Load(stream, manager.Context(), values);
        ASSERT_LE(project.Sounds().size(), n >= whole.size() ? 1u : 0u) << n;
    }
    // A count far beyond what the file holds fails before reading.
    testkit::SndProjectOptions lying;
    lying.countField = 0x40000000u;
    TVStream huge = TVStream::FromBytes(testkit::WriteSoundProject({RichSound()}, lying), "huge.snd");
    Project project;
    SoundValueReader values(random);
    EXPECT_FALSE(project.Load(huge, manager.Context(), values));
    EXPECT_TRUE(project.Sounds().empty());
    EXPECT_NE(log.Text().find("Error loading sound project"), std::string::npos);
}

TEST_F(SoundProject, HugeNodeSettingCountFails)
{
    LogCapture log;
    TVStreamWriter w;
    w.WriteBytes(std::string_view("ruv/b0-l"));
    w.WriteU32(4);
    WriteString(w, "snd::Project");
    w.WriteU32(1);
    w.WriteU32(0);
    WriteString(w, "snd::Sound");
    WriteString(w, "liar");
    w.WriteU16(1);
    w.WriteU16(1);
    // Seven zero bytes, with a float after the second and third, bring the reader to the play mode
    // and the count. Another layout here would make it take the wrong bytes for the count.
    for (int i = 0; i < 7; ++i) {
        w.WriteU8(0);
        if (i == 1 || i == 2)
            w.WriteF32(0);
    }
    w.WriteU32(0);            // play mode
    // Only eight bytes follow, far too few for 0x10000000 settings. The sound's name and defaults
    // were readable by then, yet the sound must not show up in the project.
    w.WriteU32(0x10000000u);  // per-node count
    w.WriteU32(0);
    w.WriteU32(1);
    TVStream stream = w.ToStream("liar.snd");
    Project project;
    SoundValueReader values(random);
    EXPECT_FALSE(project.Load(stream, manager.Context(), values));
    EXPECT_TRUE(project.Sounds().empty());
}

}  // namespace
}  // namespace vt::snd
