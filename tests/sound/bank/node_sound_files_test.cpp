// The sound-bank loader over mounted archives: the projects, sequences and
// pack index of an edition, and the banks that follow the node loads.
#include "sound/bank/node_sound_files.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "testkit/m4b_writer.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt {
namespace {

using soundtest::LevelSample;
using testkit::SndNodeSettings;
using testkit::SndSound;

struct NameCase {
    TVNodeLocation node;
    const char* name;
};

TEST(NodeSoundFiles, NodeNamesPadZoneAndNode)
{
    // The zone is padded to two digits and the node to three, while the world stays as it is: {2,
    // 3, 7} gives "w2_z03_n007", and node 260 already fills its width.
    for (const NameCase& c : {NameCase{{2, 3, 7}, "w2_z03_n007"}, NameCase{{1, 12, 260}, "w1_z12_n260"},
                              NameCase{{0, 0, 0}, "w0_z00_n000"}})
        EXPECT_EQ(TVSoundBankLoader::NodeName(c.node), c.name);
}

struct WantCase {
    const char* entry;
    bool wanted;
};

TEST(NodeSoundFiles, WhichEntriesANodeWants)
{
    // An entry is wanted if its name equals the node's, letter case included, if it starts with
    // "seq" in small or capital letters, or if it is "global". "Wind" and the empty name meet none
    // of these.
    for (const WantCase& c : {WantCase{"w2_z03_n007", true}, WantCase{"w2_z03_n008", false},
                              WantCase{"W2_Z03_N007", false}, WantCase{"seq_music", true},
                              WantCase{"SEQuence", true}, WantCase{"global", true}, WantCase{"Wind", false},
                              WantCase{"", false}})
        EXPECT_EQ(TVSoundBankLoader::Wanted({c.entry, {}}, "w2_z03_n007"), c.wanted) << c.entry;
}

SndSound NodeSound(std::string name, std::uint16_t id, TVNodeLocation at)
{
    SndSound s = soundtest::PlainSound(std::move(name), id, 1, 0);
    SndNodeSettings here{at.world, at.zone, at.node, {}};
    here.settings.playMode = 1;
    here.settings.repeatLimit = testkit::SndValue::S32(-1);
    s.nodes.push_back(here);
    return s;
}

// The sound id ties a bank to the project: a.sb0 holds id 1, the id that Archive gives sound "a",
// and so the two are bound when the bank loads.
std::vector<std::byte> OneSampleBank(std::uint16_t soundId, std::uint16_t projectId = 1)
{
    testkit::Sb0Writer w;
    w.AddEntry(soundId, projectId, w.AddSample(LevelSample(8000, 0.5, true)));
    return w.Build();
}

class BankLoading : public soundtest::SoundFixture {
protected:
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper,
    // so the calling test would go on without its archive.
    void Mount(const testkit::M4BFolder& sound)
    {
        ASSERT_TRUE(files.MountExternal(dir.WriteFile("sound.m4b", testkit::WriteFolderTableArchive(sound)),
                                        "/sound"));
    }
    // The files differ so that each lookup path is used: b.sb0 lies only in the language folder,
    // "missing" is listed in the pack but has no file, and "both" has settings at kA alone though
    // its bank, shared.sb0, serves both nodes.
    testkit::M4BFolder Archive()
    {
        testkit::M4BFolder sound;
        sound.AddFile("ambient.snd", testkit::WriteSoundProject({NodeSound("a", 1, kA), NodeSound("b", 2, kB),
                                                                  NodeSound("both", 3, kA)}));
        sound.AddFile("readme.txt", "not a project");
        sound.AddFile("data/a.sb0", OneSampleBank(1));
        sound.AddFile("data/english/b.sb0", OneSampleBank(2));
        sound.AddFile("data/shared.sb0", OneSampleBank(3));
        sound.AddFile("data/gamesnd_vidi4.sp0",
                      testkit::WriteSoundPack({{"w1_z01_n010", {"a", "shared"}},
                                               {"w1_z01_n020", {"b", "shared", "missing"}},
                                               {"global", {"shared"}}}));
        return sound;
    }

    static constexpr TVNodeLocation kA{1, 1, 10};
    static constexpr TVNodeLocation kB{1, 1, 20};
    // Members are destroyed in reverse order, so the file system goes before the directory that
    // holds its mounted archive. Keep this order.
    testkit::TempDir dir;
    TM4BFileSystem files;
};

TEST_F(BankLoading, FollowsTheNodeLoads)
{
    Mount(Archive());
    TVSoundManager loaded({{events, queue, clock, &output, &random, &walkRandom, {}}, &files});
    loaded.SetSoundsSetting(true);
    // Must come before the load of kB, because b.sb0 is found only through the folder of this
    // language.
    loaded.SetLanguage("english");
    TVSoundBankLoader loader(loaded, files);
    loader.RegisterSoundBanks(false);
    ASSERT_EQ(loaded.Projects().size(), 1u);
    ASSERT_EQ(loader.PackEntries().size(), 3u);

    soundtest::LogCapture log;
    loader.LoadSoundFile(kA);
    // Both the node's entry and "global" list "shared", yet it is loaded once.
    EXPECT_EQ(loader.LoadedFiles(), (std::vector<std::string>{"a", "shared"}));
    ASSERT_EQ(loaded.Banks().size(), 2u);
    const SoundBank* shared = loaded.Banks()[1].get();
    snd::Sound* a = loaded.FindSound("a");
    snd::Sound* both = loaded.FindSound("both");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(both, nullptr);
    loaded.ApplyNodeSettings();
    EXPECT_TRUE(a->IsPlaying());

    // The next node: "a" goes, "shared" stays the same bank, "b" comes from
    // the language folder, and "missing" is nowhere.
    loader.LoadSoundFile(kB);
    // Kept files come first and newly loaded ones after them, so "shared" moves from index 1 to
    // index 0, and its bank moves with it.
    EXPECT_EQ(loader.LoadedFiles(), (std::vector<std::string>{"shared", "b"}));
    ASSERT_EQ(loaded.Banks().size(), 2u);
    EXPECT_EQ(loaded.Banks()[0].get(), shared);
    // The sound object outlives its bank. It has to be stopped and its entry cleared, or it would
    // point into a bank that is gone.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->Entry(), nullptr);
    EXPECT_EQ(loaded.FindSound("a"), nullptr);
    ASSERT_NE(loaded.FindSound("b"), nullptr);
    // Still bound to the kept bank, though it has no settings here.
    EXPECT_EQ(both->Entry(), shared->entries.front().get());

    const std::string text = log.Text();
    EXPECT_NE(text.find("Loading sound file: a"), std::string::npos);
    EXPECT_NE(text.find("Unloading sound file: a"), std::string::npos);
    EXPECT_NE(text.find("Loading sound file: b"), std::string::npos);
    // The search starts at the first "Unloading", so the load of "shared" for the first node does
    // not count and only a reload would be found.
    EXPECT_EQ(text.find("Loading sound file: shared", text.find("Unloading")), std::string::npos);
    queue.RunAll();
}

TEST_F(BankLoading, AMissingPackIndexIsAWarning)
{
    testkit::M4BFolder sound = Archive();
    std::erase_if(sound.folders[0].files, [](const auto& f) { return f.name == "gamesnd_vidi4.sp0"; });
    Mount(sound);
    TVSoundManager loaded({{events, queue, clock, &output, &random, &walkRandom, {}}, &files});
    TVSoundBankLoader loader(loaded, files);
    soundtest::LogCapture log;
    // The capture is already running here, so the warning is seen whichever of the two loader
    // calls writes it.
    loader.RegisterSoundBanks(true);
    loader.LoadSoundFile(kA);
    EXPECT_TRUE(loader.LoadedFiles().empty());
    EXPECT_NE(log.Text().find("WARNING: Sound pack index missing"), std::string::npos);
}

TEST_F(BankLoading, ABrokenBankKeepsTheListsInStep)
{
    testkit::M4BFolder sound = Archive();
    // The first file in the folder is a.sb0. Twenty bytes end inside the bank's 28-byte header, so
    // no table can be read.
    sound.Folder("data").files[0].bytes.resize(20);
    Mount(sound);
    TVSoundManager loaded({{events, queue, clock, &output, &random, &walkRandom, {}}, &files});
    TVSoundBankLoader loader(loaded, files);
    loader.RegisterSoundBanks(false);
    soundtest::LogCapture log;
    loader.LoadSoundFile(kA);
    // Names and banks are matched by index, so a bank that fails must leave neither a name without
    // a bank nor a bank without a name.
    EXPECT_EQ(loader.LoadedFiles().size(), loaded.Banks().size());
    EXPECT_NE(log.Text().find("Error loading SB0"), std::string::npos);
    // The second load also unloads, which would drop the wrong bank if the failure had shifted one
    // list against the other.
    loader.LoadSoundFile(kB);
    EXPECT_EQ(loader.LoadedFiles().size(), loaded.Banks().size());
}

}  // namespace
}  // namespace vt
