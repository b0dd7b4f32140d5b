/*
 * Tests which archives an edition mounts and how the program switches from one edition to another.
 * The first tests check pure functions: the mount rows, the table mode, the edition chosen at
 * start and the place of extras.m4b. The others write sample installations to a temporary folder
 * and run a real TVEditionSwitch on a real file system, scene and camera, while RecordingHost
 * stands in for the rest of the program. The host notes its calls together with the state it sees,
 * so comparing call lists checks the order of tear-down, mounting and set-up. A test installs its
 * samples before it selects an edition, because the switch is built on the installation.
 */
#include "app/model/edition_mounts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/model/services.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "testkit/m4b_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_sound.h"
#include "testkit/sound_project_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using testkit::SampleEdition;

// Sample archives carry an origin.txt that names the archive it came from, so comparing texts
// shows which archive answers for a path. The "<missing>" text stands for an item that cannot be
// opened and must not occur as real content.
std::string ItemText(const TM4BFileSystem& files, std::string_view path)
{
    auto stream = files.OpenItem(path);
    if (!stream)
        return "<missing>";
    auto bytes = stream->ReadView(stream->Size());
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Goes on one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Count(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Records what the switch asks, with what the archives and the scene hold at
// that moment, so that a list of calls shows the order of the whole switch.
class RecordingHost final : public TVEditionHost {
public:
    // Keeps references to both objects, so they have to outlive the host; the fixture declares
    // them before it.
    RecordingHost(const TM4BFileSystem& files, TVScene& scene) : m_files(files), m_scene(scene) {}

    bool IsGameLoaded() override { return gameLoaded; }
    // The comma operator notes the call first and then returns the prepared result, so a failing
    // save is recorded as well.
    bool SaveGame() override { return Note("SaveGame"), saveSucceeds; }
    void ClearSavegame() override { Note("ClearSavegame"); }
    void ResetNodeLoader() override { Note("ResetNodeLoader"); }
    void DetachHandCursor() override { Note("DetachHandCursor"); }
    void ResetScreenEffects() override { Note("ResetScreenEffects"); }
    void EndCloseUp() override { Note("EndCloseUp"); }
    void ClearMusic() override { Note("ClearMusic " + SceneState()); }
    void ClearShaders() override { Note("ClearShaders " + SceneState()); }
    void ForgetOptionsManager() override { Note("ForgetOptionsManager"); }
    void ClearFonts() override { Note("ClearFonts"); }
    void ClearSounds() override
    {
        // The root's origin.txt is there while data.m4b is mounted, so the note tells whether
        // sounds are cleared before or after the unmount.
        Note(std::string("ClearSounds ") + (Has("/origin.txt") ? "mounted" : "unmounted"));
    }
    bool Direct3DMode() const override { return direct3D; }
    void LoadFont(std::string_view name) override { Note("LoadFont " + std::string(name)); }
    void FillWorldList() override
    {
        // The world list is read from the map files below /common, so this notes whether they can
        // already be found when the call comes.
        Note(std::string("FillWorldList ") + (Has("/common/map/w1.ini") ? "maps" : "no maps"));
    }
    void InitShaderLoader() override
    {
        // The item comes from the program's own extras.m4b. The loader is initialised twice in a
        // set-up, and this note tells the call before that mount from the one after it.
        Note(std::string("InitShaderLoader ") + (Has("/readme.txt") ? "extras" : "no extras"));
    }
    void PreloadShader(std::string_view name) override { Note("PreloadShader " + std::string(name)); }
    void ClearLoadedBehaviours() override { Note("ClearLoadedBehaviours"); }
    void LoadCommonObjects() override
    {
        Note("LoadCommonObjects");
        // Lets a test fill the scene at the moment the real program would load its objects.
        // Without a callback the scene stays empty and the switch finds no hand cursor.
        if (commonObjects)
            commonObjects(m_scene);
    }
    void AttachHandCursor(TVBase* node) override
    {
        handCursor = node;
        // The node may be null, which is recorded as "none".
        Note(std::string("AttachHandCursor ") + (node != nullptr ? node->Name() : "none"));
    }
    void RegisterSoundBanks() override { Note("RegisterSoundBanks"); }
    void LoadSpecialList(TVEdition edition) override
    {
        Note("LoadSpecialList " + std::to_string(static_cast<int>(edition)));
    }
    void LoadMusicTable(TVStream& stream) override
    {
        Note("LoadMusicTable " + std::to_string(stream.Size()) + " bytes");
    }
    void NewGameWithoutSaveQuestion() override
    {
        std::error_code ec;
        // The error_code overload makes a missing folder an answer instead of an exception. The
        // test has to set savegameFolder before the switch; an empty path is noted as "without".
        Note(std::string("NewGame ") + (fs::is_directory(savegameFolder, ec) ? "with" : "without") + " its folder");
    }

    std::vector<std::string> calls;
    bool gameLoaded = false;
    bool saveSucceeds = true;
    bool direct3D = true;
    TVBase* handCursor = nullptr;
    fs::path savegameFolder;
    std::function<void(TVScene&)> commonObjects;

private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
    bool Has(std::string_view path) const { return m_files.FindItem(path) != nullptr; }
    std::string SceneState() const
    {
        return m_scene.List(TVSceneList::Global).Count() != 0 ? "scene full" : "scene empty";
    }

    const TM4BFileSystem& m_files;
    TVScene& m_scene;
};

// The calls of a set-up after the mounts, in Direct3D mode.
// The call that loading the sample's music table makes, with its size.
std::string MusicTableCall()
{
    // Builds the sample's sound data again in memory to learn the size of music.bin, so the
    // expected call follows the sample when it changes. The table is put in the common folder,
    // which is why that one is searched.
    testkit::M4BFolder sound, common;
    std::vector<testkit::SampleSoundNode> nodes;
    for (const auto& node : testkit::SampleNodes())
        nodes.push_back({node.world, node.zone, node.node});
    testkit::AddSampleSound(sound, common, nodes);
    for (const auto& file : common.files)
        if (file.name == "music.bin")
            return "LoadMusicTable " + std::to_string(file.bytes.size()) + " bytes";
    // No recorded call has this text, so a sample without the table fails the comparison with a
    // readable message.
    return "LoadMusicTable without music.bin";
}

// Builds the expected list from the shader tables that the switch's header provides, so a shader
// added there needs no edit here. An empty `music` stands for a set-up that makes no
// LoadMusicTable call.
std::vector<std::string> SetUpCalls(TVEdition edition, std::string_view hand, std::string_view music)
{
    std::vector<std::string> calls{"LoadFont vantorhune_18", "FillWorldList maps", "InitShaderLoader no extras"};
    for (auto name : kShadersBeforeExtras)
        calls.push_back("PreloadShader " + std::string(name));
    // The second initialisation separates the two shader groups: the names after it are requested
    // once the extras are mounted.
    calls.push_back("InitShaderLoader extras");
    for (auto name : kShadersAfterExtras)
        calls.push_back("PreloadShader " + std::string(name));
    calls.insert(calls.end(), {"ClearLoadedBehaviours", "LoadCommonObjects", "AttachHandCursor " + std::string(hand),
                               "RegisterSoundBanks", "LoadSpecialList " + std::to_string(static_cast<int>(edition))});
    if (!music.empty())
        calls.emplace_back(music);
    calls.emplace_back("NewGame with its folder");
    return calls;
}

// The common objects the switch looks for by name.
void AddInterfaceObjects(TVScene& scene)
{
    // Makes a named parent with children and gives it to the scene, which owns it from then on.
    // Being a path container lets the parent appear in paths such as "global.cursor.hand_a".
    auto container = [&](std::string name, std::initializer_list<const char*> children) {
        auto object = std::make_unique<TVBase>(scene.Events());
        object->SetName(std::move(name));
        object->SetPathContainer(true);
        for (const char* child : children) {
            auto c = std::make_unique<TVBase>(scene.Events());
            c->SetName(child);
            // The children start active, so a test can tell that the switch turned the fades off.
            c->SetActive(true);
            object->AddChild(std::move(c));
        }
        scene.AddObject(std::move(object), TVSceneList::Global);
    };
    container("transition_fade", {"fullscreen", "bookscreen", "widescreen"});
    container("cursor", {"hand_a"});
}

TEST(EditionMounts, EachSourceMountsItsRowsInOrder)
{
    TVGame game;
    game.DataFolder = "/g/data";
    game.SoundFolder = "/g/snd";
    game.Language = "french";
    struct Row {
        std::string what;  // file below "/g", or the internal item
        std::string folder;
        bool fatal;
    };
    // The order is part of the contract, since rows can share a mount folder: sound.m4b and the
    // localised sound.m4b both go to /sound. The flag marks archives whose failure is shown as an
    // error; the others only give a warning.
    const std::vector<Row> head{{"data/data.m4b", "/", true},
                                {"data/french/data.m4b", "/localization", false},
                                {"snd/sound.m4b", "/sound", false},
                                {"snd/french/sound.m4b", "/sound", false}};
    auto videos = [](int count) {
        std::vector<Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({"data/video_" + std::to_string(i) + ".m4b", "/video", false});
        return rows;
    };
    // Both files are items inside data.m4b, so these rows depend on the first row having been
    // mounted.
    const std::vector<Row> tail{{"/shared/shared.m4b", "/shared", true}, {"/common/common.m4b", "/common", true}};
    auto join = [](std::initializer_list<std::vector<Row>> parts) {
        std::vector<Row> rows;
        for (const auto& part : parts)
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    };
    // The full edition and the DVD get 4 + 8 + 2 = 14 rows, the long demo 4 + 4 + 2 = 10 and the
    // short demo 2.
    const struct {
        TVEdition edition;
        std::vector<Row> rows;
    } cases[] = {
        {TVEdition::Full, join({head, videos(8), tail})},
        {TVEdition::Dvd, join({head, videos(8), tail})},
        {TVEdition::LongDemo, join({head, videos(4), tail})},
        {TVEdition::ShortDemo, {{"data/data.m4b", "/", true}, {"snd/sound.m4b", "/sound", false}}},
    };
    for (const auto& c : cases) {
        std::vector<TVArchiveMount> expected;
        for (const Row& row : c.rows) {
            // A leading slash marks an item inside the mounted archives; any other name is a file
            // below /g.
            if (row.what.front() == '/')
                expected.push_back({TVArchiveMount::Kind::Internal, {}, row.what, row.folder, row.fatal});
            else
                expected.push_back(
                    {TVArchiveMount::Kind::External, fs::path("/g") / row.what, {}, row.folder, row.fatal});
        }
        EXPECT_EQ(GameArchiveMounts(game, c.edition), expected) << static_cast<int>(c.edition);
    }

    // Without a language the localised rows name the unlocalised files again.
    game.Language.clear();
    const auto rows = GameArchiveMounts(game, TVEdition::Full);
    // Rows 1 and 3 are the localised ones. The paths are normalised first, so the check does not
    // depend on how an empty language folder is joined.
    EXPECT_EQ(rows[1].file.lexically_normal(), fs::path("/g/data/data.m4b"));
    EXPECT_EQ(rows[3].file.lexically_normal(), fs::path("/g/snd/sound.m4b"));
}

TEST(EditionMounts, TableModesAndTheSourceChosenAtStart)
{
    EXPECT_EQ(ArchiveTableOf(TVEdition::Full), TVArchiveTable::Folders);
    EXPECT_EQ(ArchiveTableOf(TVEdition::LongDemo), TVArchiveTable::Folders);
    EXPECT_EQ(ArchiveTableOf(TVEdition::ShortDemo), TVArchiveTable::Flat);
    EXPECT_EQ(ArchiveTableOf(TVEdition::Dvd), TVArchiveTable::Folders);
    EXPECT_EQ(ArchiveTableOf(TVEdition::None), TVArchiveTable::Folders);
    // The bits are 4 for the full edition, 2 for the long demo and 1 for the short demo. One bit
    // selects its edition and no bit falls back to the DVD. With several, such as 6 = 4 | 2, there
    // is no automatic choice.
    const std::pair<std::uint8_t, std::optional<TVEdition>> masks[] = {
        {0, TVEdition::Dvd}, {4, TVEdition::Full}, {2, TVEdition::LongDemo}, {1, TVEdition::ShortDemo},
        {6, std::nullopt},   {5, std::nullopt},    {3, std::nullopt},        {7, std::nullopt},
    };
    // The cast prints the mask as a number; a std::uint8_t would be printed as a character.
    for (const auto& [mask, edition] : masks)
        EXPECT_EQ(StartupEdition(mask), edition) << int(mask);
}

TEST(EditionMounts, ProgramFilesLieBesideTheProgramOrInTheSharedFolder)
{
    testkit::TempDir dir;
    const fs::path bin = dir / "prefix/bin";
    const fs::path share = dir / "prefix/share/vantorhune-editor";
    fs::create_directories(bin);
    EXPECT_EQ(FindProgramFile(bin, "extras.m4b"), std::nullopt);
    // Missing everywhere: the program folder's name, which the mount reports.
    EXPECT_EQ(ExtrasArchivePath(bin), bin / "extras.m4b");
    // From prefix/bin the search goes on to prefix/share/vantorhune-editor, as in an installed
    // program.
    dir.WriteFile("prefix/share/vantorhune-editor/extras.m4b", "installed");
    EXPECT_EQ(ExtrasArchivePath(bin), share / "extras.m4b");
    // With both files present, the one beside the program wins.
    dir.WriteFile("prefix/bin/extras.m4b", "built");
    EXPECT_EQ(ExtrasArchivePath(bin), bin / "extras.m4b");
    // A folder of that name is no file.
    fs::create_directories(dir / "other/extras.m4b");
    EXPECT_EQ(FindProgramFile(dir / "other", "extras.m4b"), std::nullopt);
}

class EditionSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is connected before the log is opened, so message boxes are recorded from
        // the start.
        logSession.ShowBoxesWith(&boxes);
        ASSERT_TRUE(logSession.Open(dir / "state", 3));
        dir.WriteFile("program/extras.m4b", testkit::WriteExtrasArchive());
        // Starts the camera away from zero, so the later checks for pitch and yaw 0 show that the
        // switch reset them.
        camera.SetPitch(30);
        camera.SetYaw(40);
    }

    testkit::SampleInstallation Sample(SampleEdition edition)
    {
        testkit::SampleInstallationOptions options;
        options.edition = edition;
        // The folder name carries the edition's number, so samples of two editions can exist side
        // by side in one test.
        return testkit::WriteSampleInstallation(dir / ("sample" + std::to_string(int(edition))), options);
    }
    // The sample's edition through its prefix; another sample as a copied installation.
    void Install(const testkit::SampleInstallation& registered,
                 std::optional<std::pair<testkit::SampleInstallation, TVEdition>> copied = std::nullopt)
    {
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(registered.prefix, problems);
        ASSERT_TRUE(problems.empty());
        if (copied)
            sources.manual = TVManualInstallation{copied->first.product, copied->second, "test"};
        // The switch is built on the object inside `installation`, so a new installation needs a
        // new switch, made after it. Keep the two lines in this order.
        installation.emplace(sources);
        editions.emplace(*installation, files, scene, camera, boxes, host, dir / "program/extras.m4b");
    }
    std::string LogText() { return testkit::ReadFileText(TVLog::FilePath()); }
    std::string Item(std::string_view path) const { return ItemText(files, path); }

    // The order of these members matters. They are initialised from top to bottom, and the scene,
    // clock, camera and host take references or pointers to members above them. Destruction runs
    // the other way, so the switch goes first and the temporary folder last.
    testkit::TempDir dir;
    win::TVMessageBoxRecorder boxes;
    TVLogSession logSession;
    TVEventRegistry events;
    TVScene scene{events};
    TVTransformState transforms;
    TVClock clock{&events};
    TVCameraController camera{&events, transforms, &clock};
    TM4BFileSystem files;
    RecordingHost host{files, scene};
    std::optional<TGameInstallation> installation;
    std::optional<TVEditionSwitch> editions;
};

TEST_F(EditionSwitchTest, EachEditionMountsItsArchivesAndTheProgramsOwnOverThem)
{
    // The items are chosen at the limits of an edition: the long demo has video_4 but not video_5,
    // and the short demo has neither localised files nor nested archives.
    const struct {
        SampleEdition sample;
        TVEdition edition;
        TVArchiveTable table;
        std::vector<std::pair<std::string_view, std::string_view>> items;  // "": present, any text
    } cases[] = {
        {SampleEdition::Full, TVEdition::Full, TVArchiveTable::Folders,
         {{"/origin.txt", "data.m4b"},
          {"/localization/origin.txt", "english/data.m4b"},
          {"/sound/origin.txt", "sound.m4b"},
          {"/sound/language.txt", "english"},
          {"/video/origin.txt", "video_1.m4b"},
          {"/video/video_8.txt", ""},
          {"/shared/origin.txt", "shared.m4b"},
          {"/common/origin.txt", "common.m4b"},
          {"/common/map/w2_main.cmp", ""},
          {"/readme.txt", ""}}},
        {SampleEdition::LongDemo, TVEdition::LongDemo, TVArchiveTable::Folders,
         {{"/video/video_4.txt", ""}, {"/video/video_5.txt", "<missing>"}, {"/common/origin.txt", "common.m4b"}}},
        // Flat archives, no localised, video or nested ones.
        {SampleEdition::ShortDemo, TVEdition::ShortDemo, TVArchiveTable::Flat,
         {{"/origin.txt", "data.m4b"},
          {"/sound/origin.txt", "sound.m4b"},
          {"/localization/origin.txt", "<missing>"},
          {"/video/origin.txt", "<missing>"},
          {"/shared/shared.m4b", "<missing>"},
          {"/common/map/w1.ini", ""},
          {"/global/w2/z01/n020/origin.txt", "w2_z01_n020"},
          {"/readme.txt", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edition));
        // The file system is shared by the cases, while each gets a new switch that has no old
        // edition to tear down. Archives left from the previous case would otherwise answer for
        // paths that should be missing.
        files.Unmount("/");
        host.calls.clear();
        Install(Sample(c.sample));
        host.savegameFolder = installation->Record(c.edition).SavegameFolder;
        ASSERT_EQ(installation->GetInstalledEditions() != 0, true);
        editions->SelectEdition(c.edition);
        EXPECT_EQ(installation->Edition(), c.edition);
        EXPECT_EQ(editions->ArchiveTable(), c.table);
        EXPECT_EQ(files.Table(), c.table);
        for (const auto& [path, text] : c.items) {
            if (text.empty())
                EXPECT_NE(Item(path), "<missing>") << path;
            else
                EXPECT_EQ(Item(path), text) << path;
        }
        // Only a source that saves loads the music table.
        const std::string music = c.edition == TVEdition::ShortDemo ? "" : MusicTableCall();
        EXPECT_EQ(host.calls[0], "ClearSavegame");
        // Apart from ClearSavegame, a first selection makes no tear-down calls. The hand is "none"
        // because this test gives the host no common objects.
        EXPECT_EQ(std::vector(host.calls.begin() + 1, host.calls.end()), SetUpCalls(c.edition, "none", music));
        EXPECT_EQ(camera.Pitch(), 0);
        EXPECT_EQ(camera.Yaw(), 0);
    }
    EXPECT_TRUE(boxes.Shown().empty());
    const std::string log = LogText();
    // The log covers all three cases. The one warning belongs to the short demo, whose set-up
    // makes no LoadMusicTable call.
    EXPECT_EQ(Count(log, "WARNING: How can I play music if music.bin is missing ?"), 1u);
    EXPECT_EQ(Count(log, "ERROR"), 0u);
    EXPECT_EQ(Count(log, "WARNING"), 1u);
}

TEST_F(EditionSwitchTest, TheGameDvdIsPlayedAsTheFullEdition)
{
    const auto sample = Sample(SampleEdition::Full);
    const fs::path disc = dir / "media/VIDI4";
    // The recursive copy creates the last folder of its target but not the parents, so "common"
    // has to exist first.
    fs::create_directories(disc / "common");
    fs::copy(sample.data, disc / "common/data", fs::copy_options::recursive);
    TVInstallationSources sources;
    sources.drives = {{disc, "/dev/sr0", "iso9660", win::TVDriveType::CdRom}};
    sources.documentsFallback = dir / "documents";
    installation.emplace(sources);
    // A disc in a drive does not count as an installed edition: the mask is 0, and that selects
    // the DVD.
    ASSERT_EQ(StartupEdition(installation->GetInstalledEditions()), TVEdition::Dvd);
    editions.emplace(*installation, files, scene, camera, boxes, host, dir / "program/extras.m4b");
    // There is no Wine prefix in this test, so the savegames go below the fallback documents
    // folder.
    host.savegameFolder = dir / "documents/vidi4-vantorhune savegames";
    editions->SelectEdition(TVEdition::Dvd);
    EXPECT_EQ(installation->Edition(), TVEdition::Dvd);
    EXPECT_EQ(files.Table(), TVArchiveTable::Folders);
    EXPECT_EQ(Item("/video/video_8.txt"), "a placeholder of the videos of video_8.m4b");
    EXPECT_EQ(Item("/common/origin.txt"), "common.m4b");
    EXPECT_EQ(host.calls.back(), "NewGame with its folder");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EditionSwitchTest, SwitchingTearsDownTheOldSourceBeforeMountingTheNew)
{
    Install(Sample(SampleEdition::Full), std::pair{Sample(SampleEdition::LongDemo), TVEdition::LongDemo});
    // The full edition comes from the prefix and the long demo from the copied folder, so the mask
    // is 4 | 2 = 6.
    ASSERT_EQ(installation->GetInstalledEditions(), 4 | 2);
    host.commonObjects = AddInterfaceObjects;
    host.direct3D = false;
    editions->SelectEdition(TVEdition::Full);
    ASSERT_NE(host.handCursor, nullptr);
    EXPECT_EQ(host.handCursor->Name(), "hand_a");
    EXPECT_TRUE(scene.ResolvePath("global.transition_fade.fullscreen")->IsActive());
    EXPECT_NE(Item("/video/video_8.txt"), "<missing>");

    host.calls.clear();
    host.gameLoaded = true;
    // "No" goes on without saving, so the list below has no SaveGame call.
    boxes.QueueAnswer(win::TVMessageResult::No);
    host.savegameFolder = installation->Record(TVEdition::LongDemo).SavegameFolder;
    // A close-up of the node being left narrowed the view.
    camera.SetPitchMin(10);
    camera.SetYawLimits(20, 30);
    camera.SetFieldOfView(40);
    editions->SelectEdition(TVEdition::LongDemo);
    EXPECT_EQ(camera.PitchMin(), -90.0f);
    EXPECT_EQ(camera.YawMin(), 0.0f);
    EXPECT_EQ(camera.YawMax(), 360.0f);
    EXPECT_EQ(camera.FieldOfView(), 90.0f);
    // The notes fix three points of the order. The scene is emptied between ClearMusic and
    // ClearShaders, the archives are still mounted when the sounds are cleared, and the new maps
    // are there before the world list is filled.
    const std::vector<std::string> expected{
        "ClearSavegame", "ResetNodeLoader", "DetachHandCursor", "ResetScreenEffects", "EndCloseUp",
        "ClearMusic scene full",
        "ClearShaders scene empty", "ForgetOptionsManager", "ClearFonts", "ClearSounds mounted",
        // Without Direct3D: no font and no shaders.
        "FillWorldList maps", "InitShaderLoader no extras", "InitShaderLoader extras", "ClearLoadedBehaviours",
        "LoadCommonObjects", "AttachHandCursor hand_a", "RegisterSoundBanks", "LoadSpecialList 1",
        MusicTableCall(), "NewGame with its folder"};
    EXPECT_EQ(host.calls, expected);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const win::TVMessageBox& question = boxes.Shown()[0];
    EXPECT_EQ(question.text, "Do you want to save this game?");
    EXPECT_EQ(question.caption, "New game");
    EXPECT_EQ(question.buttons, win::TVMessageButtons::YesNoCancel);
    EXPECT_EQ(question.owner, win::TVMessageOwner::None);
    // Everything of the full edition left with the unmount.
    EXPECT_EQ(Item("/video/video_8.txt"), "<missing>");
    // The path exists in both editions, so this shows that the long demo's own first video was
    // mounted after the unmount.
    EXPECT_EQ(Item("/video/origin.txt"), "video_1.m4b");
    EXPECT_EQ(installation->Edition(), TVEdition::LongDemo);
    // These are the two containers loaded for the long demo. A count of four would mean that the
    // old ones had stayed.
    EXPECT_EQ(scene.List(TVSceneList::Global).Count(), 2u);
}

TEST_F(EditionSwitchTest, TheSaveQuestionCanKeepTheOldSource)
{
    Install(Sample(SampleEdition::Full), std::pair{Sample(SampleEdition::LongDemo), TVEdition::LongDemo});
    // No game is loaded yet, so this first selection asks nothing and uses up no prepared answer.
    editions->SelectEdition(TVEdition::Full);
    // The row that lets the switch happen has to come last: the two before it expect the full
    // edition to be current still.
    const struct {
        win::TVMessageResult answer;
        bool saveSucceeds;
        std::vector<std::string> calls;  // up to the first of the tear-down
        TVEdition after;
    } cases[] = {
        {win::TVMessageResult::Cancel, true, {}, TVEdition::Full},
        {win::TVMessageResult::Yes, false, {"SaveGame"}, TVEdition::Full},
        {win::TVMessageResult::Yes, true, {"SaveGame", "ClearSavegame", "ResetNodeLoader"}, TVEdition::LongDemo},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        host.gameLoaded = true;
        host.saveSucceeds = c.saveSucceeds;
        boxes.Clear();
        boxes.QueueAnswer(c.answer);
        const std::string before = Item("/video/video_8.txt");
        editions->SelectEdition(TVEdition::LongDemo);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // Compares only the start of the list. The smaller size keeps the range valid when fewer
        // calls were made, and the comparison then fails instead of reading past the end.
        EXPECT_EQ(std::vector(host.calls.begin(), host.calls.begin() + std::min(host.calls.size(), c.calls.size())),
                  c.calls);
        EXPECT_EQ(installation->Edition(), c.after);
        if (c.after == TVEdition::Full) {
            // When the old source is kept, the whole list must match, so no tear-down call may
            // follow a cancelled question or a failed save.
            EXPECT_EQ(host.calls, c.calls);
            EXPECT_EQ(Item("/video/video_8.txt"), before);
        }
    }
    // The current source again, or one that is not installed: nothing at all.
    host.calls.clear();
    boxes.Clear();
    // A game still counts as loaded here, so the empty box list shows that these requests are
    // turned down before the save question.
    editions->SelectEdition(TVEdition::LongDemo);
    editions->SelectEdition(TVEdition::ShortDemo);
    editions->SelectEdition(TVEdition::Dvd);
    editions->SelectEdition(TVEdition::None);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(installation->Edition(), TVEdition::LongDemo);
}

TEST_F(EditionSwitchTest, TheShortDemoRunsWithoutTransitionFadesAndAsksNothing)
{
    Install(Sample(SampleEdition::ShortDemo));
    host.commonObjects = AddInterfaceObjects;
    host.gameLoaded = true;  // the short demo never saves, so it never asks
    editions->SelectEdition(TVEdition::ShortDemo);
    EXPECT_TRUE(boxes.Shown().empty());
    // The fades were created active, so the switch must have turned them off. The cursor's child,
    // made in the same way, stays active.
    for (auto path : kTransitionFades)
        EXPECT_FALSE(scene.ResolvePath(path)->IsActive()) << path;
    EXPECT_TRUE(scene.ResolvePath("global.cursor.hand_a")->IsActive());
    EXPECT_EQ(host.handCursor, scene.ResolvePath("global.cursor.hand_a"));
}

TEST_F(EditionSwitchTest, BrokenAndMissingArchivesAreReportedAndTheSwitchGoesOn)
{
    const auto sample = Sample(SampleEdition::Full);
    // data.m4b cut short: its table and with it the nested archives are lost.
    fs::resize_file(sample.data / "data.m4b", fs::file_size(sample.data / "data.m4b") / 2);
    // A missing video is not fatal: it gives a warning in the log and no message box, unlike the
    // other damage done here.
    fs::remove(sample.data / "video_3.m4b");
    fs::remove(dir / "program/extras.m4b");
    Install(sample);
    // The file names as the locator found the folders.
    const fs::path data = installation->Record(TVEdition::Full).DataFolder;
    host.savegameFolder = installation->Record(TVEdition::Full).SavegameFolder;
    editions->SelectEdition(TVEdition::Full);

    EXPECT_EQ(installation->Edition(), TVEdition::Full);
    EXPECT_EQ(host.calls.back(), "NewGame with its folder");
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.kind, win::TVMessageKind::Error);
        EXPECT_EQ(box.owner, win::TVMessageOwner::None);
        captions.push_back(box.caption);
        texts.push_back(box.text);
    }
    // The boxes follow the mount order: data.m4b, the two archives nested in it, which are lost
    // with it, and the program's extras at the end.
    ASSERT_EQ(texts.size(), 4u);
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test. Whatever follows "bad table" is left open.
    EXPECT_EQ(texts[0].rfind("Error loading external file \"" + (data / "data.m4b").string() + "\": bad table", 0), 0u)
        << texts[0];
    EXPECT_EQ(texts[1], "Error loading internal file \"/shared/shared.m4b\": file not found");
    EXPECT_EQ(texts[2], "Error loading internal file \"/common/common.m4b\": file not found");
    EXPECT_EQ(texts[3], "Error loading external file \"" + (dir / "program/extras.m4b").string() +
                            "\": file not found");
    EXPECT_EQ(captions, std::vector<std::string>(4, "Error loading file"));
    // What could be mounted is there; the missing video only warns.
    EXPECT_EQ(Item("/video/origin.txt"), "video_1.m4b");
    EXPECT_NE(Item("/video/video_4.txt"), "<missing>");
    const std::string log = LogText();
    const std::string missingVideo = (data / "video_3.m4b").string();
    EXPECT_EQ(Count(log, "WARNING: Error loading external file \"" + missingVideo + "\": file not found"), 1u);
    // music.bin lies in common.m4b, which was lost with data.m4b, so the music table cannot be
    // loaded either.
    EXPECT_EQ(Count(log, "WARNING: How can I play music if music.bin is missing ?"), 1u);
}

TEST_F(EditionSwitchTest, ASavegameFolderThatCannotBeMadeIsLogged)
{
    const auto sample = Sample(SampleEdition::Full);
    // A file where the savegame folder would go.
    fs::remove_all(sample.savegames);
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the switch tries to make a folder of that name.
    std::ofstream(sample.savegames).put('x');
    Install(sample);
    editions->SelectEdition(TVEdition::Full);
    EXPECT_EQ(installation->Edition(), TVEdition::Full);
    const fs::path folder = installation->Record(TVEdition::Full).SavegameFolder;
    // Compares the files themselves rather than the path texts, because the record may spell the
    // path differently from the sample. The log line is therefore checked against the record's
    // spelling.
    EXPECT_TRUE(fs::equivalent(folder, sample.savegames));
    EXPECT_EQ(Count(LogText(), "WARNING: The savegame folder " + folder.string() + " cannot be made"), 1u);
}

}  // namespace
}  // namespace vt
