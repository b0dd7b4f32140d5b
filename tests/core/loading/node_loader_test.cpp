/*
 * Runs the node loader over a sample installation written to a temporary directory and checks the
 * order and the results of its steps. Recording fakes stand in for sound, shell, interface,
 * rendering and input, and they share one journal with the scene watcher and the sample behaviour,
 * so a single list shows the order across all of them. A test calls Install before it loads a
 * node, since the loader reads from the mounted archives. Time moves only through Frame, which
 * advances a hand-driven clock and then the fade.
 */
#include "core/loading/node_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_fade_sink.h"
#include "core/loading/world_map.h"
#include "core/log.h"
#include "core/object/base_ref.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/sample/sample_particle_actors.h"
#include "testkit/sample/sample_videos.h"
#include "testkit/sample/sample_zazuvur_levers.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;
using Journal = std::vector<std::string>;

using testkit::LogCapture;

std::string ItemText(const TM4BFileSystem& files, std::string_view path)
{
    // An item that cannot be opened gives a visible marker, so a wrong mount shows up in the
    // journal text instead of as an empty string.
    std::optional<TVStream> stream = files.OpenItem(path);
    if (!stream)
        return "<none>";
    const auto bytes = stream->ReadView(stream->Remaining());
    // Copies the bytes into the returned string, since the view belongs to a stream that ends with
    // this function.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// --- recording fakes of the seams ------------------------------------------------

class RecordingSound final : public TVSoundServices {
public:
    // Holds the file system as well as the journal, because the sound step is used to observe what
    // is mounted when it runs.
    RecordingSound(Journal& journal, const TM4BFileSystem& files) : m_journal(journal), m_files(files) {}
    TVSoundObject* FindSound(std::string_view) override { return nullptr; }
    TVBase* FindSequence(std::string_view) override { return nullptr; }
    void LoadSoundFile(const TVNodeLocation& node) override
    {
        // Which archive "/node" shows at this moment.
        m_journal.push_back("LoadSoundFile " + TVNodeLoader::NodeName(node.world, node.zone, node.node) +
                            " /node=" + ItemText(m_files, "/node/origin.txt"));
    }
    void ApplyNodeSettings() override { m_journal.push_back("ApplyNodeSettings"); }
    void SelectMusic() override { m_journal.push_back("SelectMusic"); }
    // This call and the two below leave no journal line, so they do not appear in the expected
    // lists.
    void FadeOutMusic(std::uint32_t) override {}
    void UpdateMusic() override {}
    void UpdateListener(const TVCamera&) override {}

private:
    Journal& m_journal;
    const TM4BFileSystem& m_files;
};

class RecordingShell final : public TVShellServices {
public:
    explicit RecordingShell(Journal& journal) : m_journal(journal) {}

    void SelectWorldZoneNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) override
    {
        m_journal.push_back("SelectWorldZoneNode " + TVNodeLoader::NodeName(world, zone, node));
    }
    void SetSaveAsEnabled(bool enabled) override
    {
        m_journal.push_back(std::string("SetSaveAsEnabled ") + (enabled ? "on" : "off"));
    }
    TVEdition Edition() const override { return mode; }
    // A null result is how the shell says that there is no saved game. Otherwise the loader gets
    // the cell itself and writes into it.
    TVValue* NodeRuleVariable(TVNodeRuleVariable which) override { return savedGame ? &Cell(which) : nullptr; }
    // Called once the cell has been written, so the line records the value the loader left there:
    // level, flag and choice as a number, the passage as text.
    void ApplyNodeRuleVariable(TVNodeRuleVariable which) override
    {
        const TVValue& cell = Cell(which);
        const std::string value = cell.IsText() ? cell.GetString() : std::to_string(cell.GetS32());
        m_journal.push_back("Apply " + std::string(Names[static_cast<int>(which)]) + "=" + value);
    }

    // Ignores savedGame, so a test can preset a cell even when the loader is to be refused it.
    TVValue& Cell(TVNodeRuleVariable which) { return *cells[static_cast<int>(which)]; }

    TVEdition mode = TVEdition::Full;
    bool savedGame = true;
    // Names and cells are both indexed by the enum's value, so their order must follow the enum
    // and stay the same in both arrays.
    static constexpr std::string_view Names[] = {"ZoneLevel", "ZoneFlag", "PassageChoice", "Passage"};
    std::unique_ptr<TVValue> cells[4] = {std::make_unique<TVValue>(TVValueKind::U8),
                                         std::make_unique<TVValue>(TVValueKind::Bool),
                                         std::make_unique<TVValue>(TVValueKind::S32),
                                         std::make_unique<TVValue>(TVValueKind::String)};

private:
    Journal& m_journal;
};

class RecordingInterface final : public TVInterfaceServices {
public:
    explicit RecordingInterface(Journal& journal) : m_journal(journal) {}
    void PlayCursorAction(std::size_t) override { m_journal.push_back("PlayCursorAction"); }
    void EndCursorAction() override { m_journal.push_back("EndCursorAction"); }
    void UpdateMusicState() override { m_journal.push_back("UpdateMusicState"); }

private:
    Journal& m_journal;
};

// One object serves both as the loader's render services and as its fade sink, and MakeLoader
// passes it twice.
class RecordingRender final : public TVNodeRenderServices, public TVNodeFadeSink {
public:
    explicit RecordingRender(Journal& journal) : m_journal(journal) {}
    void EnsureRenderLayers() override { m_journal.push_back("EnsureRenderLayers"); }
    void ClearShadowGeometry() override { m_journal.push_back("ClearShadowGeometry"); }
    void SortLayer8() override { m_journal.push_back("SortLayer8"); }
    void BlockClicks() override { m_journal.push_back("BlockClicks"); }
    void UnblockClicks() override { m_journal.push_back("UnblockClicks"); }
    void CaptureFrame() override { m_journal.push_back("CaptureFrame"); }
    // Opacities go into a list of their own, so a test can expect an empty journal while the fade
    // is still being drawn.
    void DrawFade(float opacity) override { opacities.push_back(opacity); }

    std::vector<float> opacities;

private:
    Journal& m_journal;
};

class RecordingInput final : public TVInputListener {
public:
    explicit RecordingInput(Journal& journal) : m_journal(journal) {}
    void OnCaptureReleased() override { m_journal.push_back("CaptureReleased"); }

private:
    Journal& m_journal;
};

// Hears the scene's node events and the camera's view changes.
class SceneWatcher : public TVEventTarget {
public:
    // The watcher hooks in before any behaviour is loaded. That is why its NodeLeaving and
    // NodeLoaded lines come ahead of the Stop and Start lines in the expected journals.
    SceneWatcher(TVEventRegistry& events, TVScene& scene, Journal& journal)
        : TVEventTarget(&events), m_scene(scene), m_journal(journal)
    {
        scene.NodeLeavingEvent().Add<&SceneWatcher::OnLeaving>(this);
        scene.NodeLoadedEvent().Add<&SceneWatcher::OnLoaded>(this);
    }
    // The scene and the camera outlive the watcher in the fixture, so it has to take its handlers
    // back before it goes.
    ~SceneWatcher() { UnhookEvents(); }
    void OnLeaving()
    {
        // The node's objects must still resolve under the name of the node left.
        const std::string& name = m_scene.CurrentNodeName();
        // The sample nodes carry an object called visited, which serves as the probe. On the first
        // load the name is w0_z00_n000, nothing resolves and the line ends after the name.
        const bool found = m_scene.ResolvePath(name + ".visited") != nullptr;
        m_journal.push_back("NodeLeaving@" + name + (found ? " sees its objects" : ""));
    }
    void OnLoaded() { m_journal.push_back("NodeLoaded@" + m_scene.CurrentNodeName()); }
    void OnViewChanged(TVCamera*) { m_journal.push_back("ViewChanged"); }

private:
    TVScene& m_scene;
    Journal& m_journal;
};

// The sample's behaviour: runs the block its "m_block" member names when the
// node is loaded.
class SampleController : public TVAIObject {
public:
    SampleController(TVScene& scene, Journal& journal) : TVAIObject(scene), m_journal(journal) {}
    // Writes to the journal while being destroyed, so the journal must outlive the scene and its
    // objects.
    ~SampleController() override { Note("Destroy"); }
    void Create(std::string_view name) override
    {
        TVAIObject::Create(name);
        // The scene's current name is part of the line, which shows that shared objects are
        // created under a different name from the node's own.
        Note("Create@" + Scene().CurrentNodeName());
    }
    void BindMembers() override
    {
        Note("BindMembers");
        BindRef(block, "m_block");
        // The last argument is the value for a file that does not give the member; the sample's
        // controller in node 20 gives 20 and 0.5.
        ReadMember(count, "m_count", 0);
        ReadMember(delay, "m_delay", 0.0f);
        SubscribeStart();
        SubscribeStop();
    }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    // The loader runs the node's init block ahead of this.
    void Start() override { Note("Start"); }
    void Stop() override { Note("Stop"); }

    std::unique_ptr<TVTypedRef<TVCommandBlock>> block;
    std::uint32_t count = 0;
    float delay = 0;

private:
    void Note(std::string_view what)
    {
        // Searching from position 0 backwards tests for the prefix alone. Objects whose names
        // start with actor_ stay out of the journal, so the expected lists hold just the two
        // controllers.
        if (Name().rfind("actor_", 0) != 0)
            m_journal.push_back(Name() + ":" + std::string(what));
    }
    Journal& m_journal;
};

// --- the fixture: an engine over a written sample installation -----------------

class NodeLoaderTest : public ::testing::Test {
protected:
    NodeLoaderTest()
    {
        // The catalog is a local that gathers the classes, and FillClassRegistry carries them over
        // to the registry that the tests use.
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterCommandBlockClass(catalog, runner);
        catalog.AddBehaviour(std::string(testkit::kSampleBehaviourKey),
                             [this](TVClassRegistry& r) -> std::unique_ptr<TVAIObject> {
                                 return std::make_unique<SampleController>(r.Scene(), journal);
                             });
        FillClassRegistry(registry, catalog, /*threeD=*/true);
        // Gives scripts a way to hand a string back to the test. Argument 1 is the first one in
        // the script's call.
        engine.RegisterCommand("Report", [this](TVScriptCall& call) { reported = call.String(1); });
        camera.AddViewChangedHandler<&SceneWatcher::OnViewChanged>(&watcher);
        mouse = input.AddDevice(&queue, &inputListener, false);
        // Comes last, since the loader is given pointers to the members set up above.
        MakeLoader(true);
    }

    void MakeLoader(bool threeD)
    {
        // The old loader is destroyed before its successor is set up, so two loaders never work on
        // the same scene and lists.
        loader.reset();
        TVNodeLoaderDeps deps;
        // All of these are plain pointers to fixture members. The loader is declared after them
        // and is therefore destroyed first.
        deps.scene = &scene;
        deps.files = &files;
        deps.registry = &registry;
        deps.loaders = &loaders;
        deps.clock = &clock;
        deps.sound = &sound;
        deps.shell = &shell;
        deps.gameInterface = &gameInterface;
        deps.camera = &camera;
        deps.input = &input;
        deps.render = &render;
        deps.fade = &render;
        // Journaled so that the expected lists fix its place: after every BindMembers and before
        // the first Activate.
        deps.postLoad = [this] { journal.push_back("PostLoad"); };
        deps.threeD = threeD;
        loader.emplace(std::move(deps));
    }

    void Install(testkit::SampleInstallationOptions options = {})
    {
        sample = testkit::WriteSampleInstallation(dir / "sample", options);
        const bool flat = options.edition == testkit::SampleEdition::ShortDemo;
        // The table kind has to fit the archive mounted next: flat for the short demo, folders for
        // the others.
        files.SetTable(flat ? TVArchiveTable::Flat : TVArchiveTable::Folders);
        ASSERT_TRUE(files.MountExternal(sample.data / "data.m4b", "/", true));
        if (!flat) {
            // These two archives lie inside the data archive, so the root has to be mounted first.
            // The flat archive needs no such mounts.
            ASSERT_TRUE(files.MountInternal("/shared/shared.m4b", "/shared", true));
            ASSERT_TRUE(files.MountInternal("/common/common.m4b", "/common", true));
        }
        // Comes after the mounts because the rules are read from files under /shared.
        loaders.LoadSpecialList(flat ? TVEdition::ShortDemo : TVEdition::Full);
    }

    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        loader->SetNode(world, zone, node);
        loader->LoadNode();
    }

    // One frame of the given length: the clock's tick, then the fade's step.
    void Frame(std::chrono::milliseconds length)
    {
        // The clock reads this value through its callback, so the time must be moved before Tick.
        // The fade follows the clock and has to be stepped last.
        now += length;
        clock.Tick();
        loader->UpdateFade();
    }

    std::string Trace()
    {
        // Cleared first, so a script that fails to report cannot pass off an earlier answer as its
        // own. The script itself gives an empty string while sample_trace is unset.
        reported.clear();
        engine.RunScriptChunk("Report(sample_trace or '')");
        return reported;
    }

    TVCommandBlock* Block(std::string_view path)
    {
        // Gives null both when the path resolves to nothing and when it names an object of another
        // type.
        return dynamic_cast<TVCommandBlock*>(scene.ResolvePath(path));
    }

    LogCapture log;
    testkit::TempDir dir;
    testkit::SampleInstallation sample;
    // Stands ahead of the scene, so that it is still there when the scene's behaviours note their
    // destruction.
    Journal journal;
    TVEventRegistry events;
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
    // Declared before the clock, whose callback returns it.
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    TVTransformState transforms;
    TVCameraController camera{&events, transforms, &clock};
    input::MouseQueue queue;
    RecordingInput inputListener{journal};
    TVInputManager input;
    int mouse = -1;
    TM4BFileSystem files;
    TVScene scene{events};
    // Declared after the scene and so destroyed before it, which the unhooking in its destructor
    // relies on.
    SceneWatcher watcher{events, scene, journal};
    TVClassRegistry registry{scene, files};
    TVLoaderRegistry loaders{registry};
    RecordingSound sound{journal, files};
    RecordingShell shell{journal};
    RecordingInterface gameInterface{journal};
    RecordingRender render{journal};
    // Optional because it is built at the end of the constructor and can be replaced by a loader
    // without 3D.
    std::optional<TVNodeLoader> loader;
    std::string reported;
};

TEST_F(NodeLoaderTest, LoadsASampleNodeThroughItsStepsInOrder)
{
    Install();
    // The mouse is captured, the camera turned and a delayed call queued, so that the load has
    // something to undo. Without the capture no CaptureReleased line would appear.
    input.Capture(mouse, false);
    camera.SetYaw(30);
    bool delayedCallRan = false;
    // A delay of zero would make the call due at the very next tick, so the tick further down
    // proves that the load dropped it.
    clock.AddDelayedCall(0.0, &watcher, [&] { delayedCallRan = true; });

    Load(1, 1, 20);

    // The sound file is read with /node already showing the new archive, while the leaving event
    // after it still carries the old name. The shared controller is created under the placeholder
    // w9_z99_n999, and both controllers exist before either is bound.
    const Journal expected = {
        "EnsureRenderLayers",
        "Apply ZoneLevel=2",
        "Apply ZoneFlag=0",
        "LoadSoundFile w1_z01_n020 /node=w1_z01_n020",
        "NodeLeaving@w0_z00_n000",
        "ClearShadowGeometry",
        "shared_controller:Create@w9_z99_n999",
        "controller:Create@w1_z01_n020",
        "CaptureReleased",
        "shared_controller:BindMembers",
        "controller:BindMembers",
        "PostLoad",
        "shared_controller:Activate",
        "controller:Activate",
        "ApplyNodeSettings",
        "SelectMusic",
        "ViewChanged",
        "EndCursorAction",
        "SortLayer8",
        "NodeLoaded@w1_z01_n020",
        "shared_controller:Start",
        "controller:Start",
    };
    EXPECT_EQ(journal, expected);

    EXPECT_EQ(loader->CurrentNodeName(), "w1_z01_n020");
    EXPECT_EQ(loader->PreviousNodeName(), "w0_z00_n000");
    EXPECT_EQ(scene.CurrentNodeName(), "w1_z01_n020");
    EXPECT_EQ(loader->Current(), (TVNodeLocation{1, 1, 20}));
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(),
              testkit::kSampleNodeCoreObjects + testkit::kSampleIrisNodeCoreObjects +
                  testkit::kSampleParticleActorCoreObjects);
    // The world 1 variable, the shared controller and the shared init and deinit blocks.
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 4u);
    auto* visited = dynamic_cast<TVStateVariable*>(scene.ResolvePath("w1_z01_n020.visited"));
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(visited->GetS32(), 20);
    auto* controller = dynamic_cast<SampleController*>(scene.ResolvePath("w1_z01_n020.controller"));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->count, 20u);
    EXPECT_FLOAT_EQ(controller->delay, 0.5f);

    // The clock: no delayed call survives, the world's clock and the
    // accumulator run, and the fade waits for its first step.
    EXPECT_EQ(clock.DelayedCallCount(), 0u);
    clock.Tick();
    EXPECT_FALSE(delayedCallRan);
    EXPECT_TRUE(clock.IsWorldClockEnabled(1));
    EXPECT_FALSE(clock.IsWorldClockEnabled(2));
    EXPECT_TRUE(clock.IsAccumulatorRunning());
    EXPECT_EQ(camera.Yaw(), 0.0f);
    // Read straight after the load: loading sets the fade to its start, and only UpdateFade moves
    // it.
    EXPECT_EQ(loader->Fade(), 0.0);
}

TEST_F(NodeLoaderTest, SwitchingNodesUnloadsTheOldNodeWholeAndKeepsSharedObjects)
{
    Install();
    Load(1, 1, 20);
    // This list refers to the old node's objects without owning them and loses an entry when its
    // object is freed, so a count of 0 later proves that none was left over.
    TVObjectList oldNode(events, TVObjectList::Ownership::Referring);
    oldNode.AddReferencesFrom(scene.List(TVSceneList::Node));
    TVBase* world1State = scene.ResolvePath("shared.world1_state");
    TVBase* sharedController = scene.ResolvePath("shared.shared_controller");
    ASSERT_NE(world1State, nullptr);
    journal.clear();

    Load(1, 1, 10);

    // The shared controller is stopped and started but neither deactivated, destroyed nor created
    // again. The old node's controller is destroyed before the new one of the same name is
    // created. Nothing was captured this time, so there is no CaptureReleased line.
    const Journal expected = {
        "EnsureRenderLayers",
        "Apply ZoneLevel=2",
        "Apply ZoneFlag=0",
        "LoadSoundFile w1_z01_n010 /node=w1_z01_n010",
        "NodeLeaving@w1_z01_n020 sees its objects",
        "shared_controller:Stop",
        "controller:Stop",
        "ClearShadowGeometry",
        "controller:Deactivate",
        "controller:Destroy",
        "controller:Create@w1_z01_n010",
        "controller:BindMembers",
        "PostLoad",
        "controller:Activate",
        "ApplyNodeSettings",
        "SelectMusic",
        "ViewChanged",
        "EndCursorAction",
        "SortLayer8",
        "NodeLoaded@w1_z01_n010",
        "shared_controller:Start",
        "controller:Start",
    };
    EXPECT_EQ(journal, expected);
    // Every object of the old node is gone; the shared ones are the same objects.
    EXPECT_EQ(oldNode.Count(), 0u);
    // The first node's video block is the one object of its videos the core
    // loads without the renderer.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), testkit::kSampleNodeCoreObjects + testkit::kSampleVideoCoreObjects);
    EXPECT_EQ(scene.ResolvePath("w1_z01_n020.visited"), nullptr);
    ASSERT_NE(scene.ResolvePath("w1_z01_n010.visited"), nullptr);
    // Load serials count again from 0 for every node.
    EXPECT_EQ(scene.ResolvePath("w1_z01_n010.visited")->LoadSerial(), 0u);
    EXPECT_EQ(scene.ResolvePath("shared.world1_state"), world1State);
    EXPECT_EQ(loader->PreviousNodeName(), "w1_z01_n020");
    EXPECT_EQ(loader->CurrentNodeName(), "w1_z01_n010");
    EXPECT_EQ(loader->Previous(), (TVNodeLocation{1, 1, 20}));

    // Into world 2: the world 1 rule no longer matches.
    Load(2, 1, 10);
    // One shared object goes and three of the four stay. The shared controller is compared by
    // address, because a reload under the same name would resolve as well.
    EXPECT_EQ(scene.ResolvePath("shared.world1_state"), nullptr);
    EXPECT_EQ(scene.ResolvePath("shared.shared_controller"), sharedController);
    EXPECT_EQ(scene.List(TVSceneList::Shared).Count(), 3u);  // and the shared init and deinit blocks
    EXPECT_TRUE(clock.IsWorldClockEnabled(2));
}

TEST_F(NodeLoaderTest, ObjectsTheSceneFreesBehindTheLoadersBackAreForgotten)
{
    Install();
    Load(1, 1, 20);
    // A behaviour waits for binding while the edition switch clears the scene
    // under the load lists, whose entries still name the freed objects.
    ASSERT_NE(registry.LoadObject("/node/ai/" + std::string(testkit::kSampleBehaviourKey) + "/controller.ai", TVLoadScope::Node), nullptr);
    ASSERT_EQ(registry.NewBehaviours().Count(), 1u);
    scene.ClearAll();
    EXPECT_EQ(registry.NewBehaviours().Count(), 0u);
    // The entries remain in the list, but they must give null and not the address of a freed
    // object.
    for (std::size_t i = 0; i < loaders.NodeList().Count(); ++i)
        EXPECT_EQ(loaders.NodeList().At(i).Object(), nullptr);
    journal.clear();

    Load(1, 1, 10);
    // The freed objects were neither deactivated nor bound.
    for (const std::string& line : journal)
        EXPECT_EQ(line.find("Deactivate"), std::string::npos) << line;
    // Exactly one, from the new node's controller. A freed behaviour still in the queue would have
    // added a second or been called after its end.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "controller:BindMembers"), 1);
    EXPECT_NE(scene.ResolvePath("w1_z01_n010.controller"), nullptr);
}

TEST_F(NodeLoaderTest, CommandBlocksRunWithJumpsAndWaitsAndMalformedOnesAreSkipped)
{
    testkit::SampleInstallationOptions options;
    options.nodes = testkit::SampleNodes();
    // A block record cut short joins the object list of w1_z01_n020.
    testkit::SampleNode& node = options.nodes[1];
    ASSERT_EQ(node.Name(), "w1_z01_n020");
    // The files are written out into the node here so that its object list can be edited before
    // the installation is built.
    node.files = testkit::SampleNodeFiles(node);
    auto list = std::find_if(node.files.begin(), node.files.end(),
                             [](const testkit::M4BFile& file) { return file.name == testkit::kSampleObjectList; });
    ASSERT_NE(list, node.files.end());
    TVStream listStream(list->bytes, "list");
    std::vector<std::string> names;
    ReadBinarizerNames(listStream, names);
    // Put in second place and not at the end, so that the objects after it show that loading goes
    // on past a broken record.
    names.insert(names.begin() + 1, "/node/objects/broken");
    list->bytes = testkit::BinarizerLog(names);
    std::vector<std::byte> broken = testkit::CommandBlockRecord("broken", std::vector<std::string>{"Label('x')"});
    // The record loses its last three bytes, so reading it runs past the end.
    broken.resize(broken.size() - 3);
    node.files.push_back({"objects/broken.bin", broken, {}, {}});
    // Has to follow the edits, because this is where the nodes are written into the archive.
    Install(options);

    Load(1, 1, 20);
    EXPECT_EQ(log.Count("Error loading resource file \"/node/objects/broken\""), 1u);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), testkit::kSampleNodeBaseObjects);

    // The load ran the init block: it jumped over a line to its label and
    // waits on the line after.
    TVCommandBlock* block = Block("w1_z01_n020.w1_z01_n020_init");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Trace(), " w1_z01_n020:begin");
    EXPECT_TRUE(block->IsPaused());
    // A waiting block does not count as the one executing, so the runner is free although the
    // block is not finished.
    EXPECT_EQ(runner.Executing(), nullptr);

    // Stands in for the event the block waits for. The block goes on from the line after the wait
    // and runs to its end.
    block->OnAwaitedEvent();
    EXPECT_EQ(Trace(), " w1_z01_n020:begin w1_z01_n020:resumed");
    EXPECT_FALSE(block->IsRunning());
    EXPECT_FALSE(block->IsPaused());

    // A block left waiting is freed with its node.
    Load(1, 1, 10);
    EXPECT_EQ(Trace(), " w1_z01_n020:begin w1_z01_n020:resumed w1_z01_n010:begin");
    TVCommandBlock* waiting = Block("w1_z01_n010.w1_z01_n010_init");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->IsPaused());
    // Leaves the node while its block still waits. The pointer taken above must not be used after
    // this load.
    Load(2, 1, 10);
    EXPECT_EQ(runner.Executing(), nullptr);
}

std::string Marks(TVScriptEngine& engine)
{
    // The global does not exist until a block has left its first mark, and that counts as no
    // marks.
    return engine.GlobalString("sample_marks").value_or("");
}

TEST_F(NodeLoaderTest, InitAndDeinitBlocksRunAheadOfTheEventsOnceAndTheResetNodeRunsItsOwnOnly)
{
    Install();
    // What the events' other handlers see of the runs.
    engine.RegisterCommand("Note", [this](TVScriptCall& call) { journal.push_back(call.String(1)); });
    const std::string node = std::string(testkit::kSampleScriptedNode);
    Load(1, 1, 20);
    EXPECT_EQ(Marks(engine), " shared_init");
    Load(1, 2, 10);
    Load(1, 1, 20);
    // Leaving a node runs the shared deinit block before the node's own. The second load adds
    // shared_deinit and shared_init, the third adds shared_deinit, the scripted node's deinit and
    // shared_init.
    EXPECT_EQ(Marks(engine), " shared_init shared_deinit shared_init shared_deinit " + node + "_deinit shared_init");

    // Into the reset node and out: the node list's blocks alone as it is
    // entered, the shared list's too as it is left. The numbers read at the
    // leaving are already the new node's.
    Load(1, 2, 10);
    // Clears the marks, so the next check covers a single load.
    engine.RunScriptChunk("sample_marks = ''");
    Load(0, 0, 0);
    // The scripted node is left without a shared_deinit and the reset node entered without a
    // shared_init, since the target 0, 0, 0 already counts for both.
    EXPECT_EQ(Marks(engine), " " + node + "_deinit w0_z00_n000_marks_init");
    engine.RunScriptChunk("sample_marks = ''");
    Load(1, 1, 20);
    // Now the target is an ordinary node, so the shared deinit runs again, ahead of the reset
    // node's own.
    EXPECT_EQ(Marks(engine), " shared_deinit w0_z00_n000_deinit shared_init");

    // A behaviour that claims the runs makes the loader run none.
    engine.RunScriptChunk("sample_marks = ''");
    // The claim is not used up by one load: neither of the two below runs a block.
    loader->SetCommandBlockRunsClaimed(true);
    Load(1, 2, 10);
    Load(1, 1, 20);
    EXPECT_EQ(Marks(engine), "");
}

TEST_F(NodeLoaderTest, TheShortDemosFlatArchiveLoadsItsNodesToo)
{
    testkit::SampleInstallationOptions options;
    options.edition = testkit::SampleEdition::ShortDemo;
    Install(options);
    // Install chose the archive layout from the options, while the loader asks the shell for the
    // edition, so the two have to be set to match.
    shell.mode = TVEdition::ShortDemo;
    Load(2, 1, 20);
    EXPECT_NE(scene.ResolvePath("w2_z01_n020.controller"), nullptr);
    EXPECT_NE(scene.ResolvePath("shared.shared_controller"), nullptr);
    // No state rules and no music selection in the short demo.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SelectMusic"), 0);
    EXPECT_EQ(journal.front(), "EnsureRenderLayers");
    // The sound step directly follows the first line, which shows that no rule variable was
    // applied between them.
    EXPECT_EQ(journal.at(1).rfind("LoadSoundFile", 0), 0u);
}

TEST_F(NodeLoaderTest, TheFadeRunsHalfASecondOnTheFrameClockAndTellsTheShellAtItsEnd)
{
    struct Case {
        std::uint8_t world, zone;
        std::uint16_t node;
        bool noSelect;
        Journal end;
    };
    const Case cases[] = {
        {1, 1, 20, false, {"SetSaveAsEnabled on", "SelectWorldZoneNode w1_z01_n020"}},
        {1, 1, 20, true, {"SetSaveAsEnabled on"}},  // a load from a saved game
        {6, 1, 10, false, {"SetSaveAsEnabled off", "SelectWorldZoneNode w6_z01_n010"}},  // no archive: logged
    };
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(TVNodeLoader::NodeName(c.world, c.zone, c.node));
        // Set for every case, so no case depends on what the one before left behind.
        loader->SetNoSelect(c.noSelect);
        loader->CaptureFrame();
        Load(c.world, c.zone, c.node);
        EXPECT_EQ(loader->Fade(), 0.0);
        // Drops the lines of the load itself, so that what follows comes from the fade alone.
        journal.clear();
        render.opacities.clear();

        // The first step shows the old frame almost whole, whatever the time
        // since the load; the clicks of the load are dropped.
        Frame(3000ms);
        EXPECT_DOUBLE_EQ(loader->Fade(), TVNodeLoader::kFirstFadeStep);
        EXPECT_EQ(journal, (Journal{"BlockClicks", "UnblockClicks"}));
        journal.clear();
        // Drawing twice in one frame does not move the fade: only the frame clock does.
        loader->UpdateFade();
        EXPECT_DOUBLE_EQ(loader->Fade(), TVNodeLoader::kFirstFadeStep);
        for (int i = 0; i < 4; ++i)
            Frame(100ms);
        // The first step gave 0.001 and each frame of 100 ms adds 0.2, since the whole fade takes
        // half a second: 0.001 + 4 * 0.2 = 0.801.
        EXPECT_NEAR(loader->Fade(), 0.801, 1e-9);
        EXPECT_TRUE(journal.empty());
        Frame(100ms);
        // The fifth frame would reach 1.001, so the value is held at 1.0. The shell is told on
        // this frame and not before.
        EXPECT_EQ(loader->Fade(), 1.0);
        EXPECT_EQ(journal, c.end);
        // One drawing for the first step, one for the extra UpdateFade, four for the loop and one
        // for the last frame make seven. Each opacity is one minus the fade.
        ASSERT_EQ(render.opacities.size(), 7u);
        EXPECT_FLOAT_EQ(render.opacities.front(), 0.999f);
        EXPECT_FLOAT_EQ(render.opacities.back(), 0.0f);

        // Over: nothing more is drawn or told.
        journal.clear();
        Frame(100ms);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(render.opacities.size(), 7u);
    }
    // The missing archive is logged once, by its load; the frames of the fade add nothing.
    EXPECT_EQ(log.Count("w6z01n010.m4b"), 1u);
}

TEST_F(NodeLoaderTest, FramesLongerThanTheClocksCapStretchTheFade)
{
    Install();
    Load(1, 1, 20);
    // The first step has a fixed size whatever the frame's length, so it is taken before the stall
    // to keep it out of the measurement.
    Frame(16ms);
    // A two-second stall moves the fade by the frame clock's capped step.
    Frame(2000ms);
    // The fade moves by twice the time step, as it covers 1.0 in half a second, and the stall
    // counts as kMaxStep instead of two seconds.
    EXPECT_NEAR(loader->Fade(), TVNodeLoader::kFirstFadeStep + 2 * TVClock::kMaxStep, 1e-9);
}

TEST_F(NodeLoaderTest, WithoutA3DDeviceNothingIsCapturedOrDrawnAndTheCursorIsLeftAlone)
{
    Install();
    // Replaces the loader after the installation is mounted. The files and the lists belong to the
    // fixture and stay as they are.
    MakeLoader(false);
    loader->CaptureFrame();
    Load(1, 1, 20);
    // Six frames are enough: the first gives the small fixed step and the other five add 0.2 each.
    for (int i = 0; i < 6; ++i)
        Frame(100ms);
    EXPECT_EQ(loader->Fade(), 1.0);
    EXPECT_TRUE(render.opacities.empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "CaptureFrame"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "EndCursorAction"), 0);
    // The fade still runs its time without a device, and the shell is told at its end as usual.
    EXPECT_EQ(journal.back(), "SelectWorldZoneNode w1_z01_n020");
}

TEST_F(NodeLoaderTest, AJumpLoadRunsTheMusicStateRulesButInTheShortDemoAndIsClearedAfter)
{
    struct Case {
        TVEdition mode;
        bool flag;
        const char* expected;  // nullptr: neither
    };
    const Case cases[] = {
        {TVEdition::Full, false, "SelectMusic"},
        {TVEdition::Full, true, "UpdateMusicState"},
        {TVEdition::Dvd, true, "UpdateMusicState"},
        {TVEdition::ShortDemo, true, nullptr},
        {TVEdition::ShortDemo, false, nullptr},
    };
    Install();
    for (const Case& c : cases) {
        // Puts both values into one number for the failure message: the mode in front and the flag
        // as the last digit.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.flag);
        shell.mode = c.mode;
        // Set before the load, which reads it and clears it again. The check at the end of the
        // loop holds for the short demo too, where neither music call is made.
        loader->SetNodeJumpLoad(c.flag);
        journal.clear();
        Load(1, 1, 10);
        const auto selected = std::count(journal.begin(), journal.end(), "SelectMusic");
        const auto rules = std::count(journal.begin(), journal.end(), "UpdateMusicState");
        // The sum shows that the two calls exclude each other; the count below then tells which
        // one was made.
        EXPECT_EQ(selected + rules, c.expected != nullptr ? 1 : 0);
        if (c.expected != nullptr) {
            EXPECT_EQ(std::count(journal.begin(), journal.end(), c.expected), 1);
        }
        EXPECT_FALSE(loader->NodeJumpLoad());
    }
}

TEST_F(NodeLoaderTest, NodeStateRulesSetTheSavedVariablesOfTheFullEditionOnly)
{
    struct Case {
        std::uint8_t world, zone;
        std::uint16_t node;
        std::int32_t choice;
        TVEdition mode;
        bool savedGame;
        Journal expected;
    };
    // The third case follows one that wrote 4 and 1 and expects 2 and 0 again, so the rules write
    // their values for every node and not just for the special zone. At 4, 6, 260 choice 0 leads
    // to node 330, choice 1 to 310 and -7 to 320; node 261 gets no passage.
    const Case cases[] = {
        {1, 1, 20, 0, TVEdition::Full, true, {"Apply ZoneLevel=2", "Apply ZoneFlag=0"}},
        {3, 4, 10, 0, TVEdition::Full, true, {"Apply ZoneLevel=4", "Apply ZoneFlag=1"}},
        {3, 5, 10, 0, TVEdition::Full, true, {"Apply ZoneLevel=2", "Apply ZoneFlag=0"}},
        {4, 6, 260, 0, TVEdition::Full, true,
         {"Apply ZoneLevel=2", "Apply ZoneFlag=0", "Apply Passage=w4_z06_n330"}},
        {4, 6, 260, 1, TVEdition::Full, true,
         {"Apply ZoneLevel=2", "Apply ZoneFlag=0", "Apply Passage=w4_z06_n310"}},
        {4, 6, 260, -7, TVEdition::Full, true,
         {"Apply ZoneLevel=2", "Apply ZoneFlag=0", "Apply Passage=w4_z06_n320"}},
        {4, 6, 261, 1, TVEdition::Full, true, {"Apply ZoneLevel=2", "Apply ZoneFlag=0"}},
        {3, 4, 10, 0, TVEdition::LongDemo, true, {}},
        {4, 6, 260, 1, TVEdition::Dvd, true, {}},
        // No saved game: the rules have nothing to set.
        {4, 6, 260, 1, TVEdition::Full, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TVNodeLoader::NodeName(c.world, c.zone, c.node) + " choice " + std::to_string(c.choice));
        shell.mode = c.mode;
        shell.savedGame = c.savedGame;
        // The choice is an input that the rules read from the saved game, so it is set before they
        // run and no Apply line is expected for it.
        shell.Cell(TVNodeRuleVariable::PassageChoice).SetS32(c.choice);
        journal.clear();
        // Called directly, so this test needs neither an installation nor a load.
        loader->ApplyNodeStateRules(c.world, c.zone, c.node);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(NodeLoaderTest, NodeTextsGiveTheirLastDigits)
{
    struct Case {
        const char* world;
        const char* zone;
        const char* node;
        std::optional<TVNodeLocation> expected;  // none: refused
    };
    // The digits at the end count and leading zeros do not: node 007 gives 7. A dollar sign makes
    // them hexadecimal, so z$A is 10 and n$FF is 255. Text with no digits, a minus sign or a
    // letter between digits is refused.
    const Case cases[] = {
        {"w4", "z06", "n260", TVNodeLocation{4, 6, 260}},
        {"1", "2", "30", TVNodeLocation{1, 2, 30}},
        {"world 3", "zone 12", "node 007", TVNodeLocation{3, 12, 7}},
        {"w1", "z$A", "n$FF", TVNodeLocation{1, 10, 255}},
        {"wx", "z01", "n010", std::nullopt},
        {"w1", "z-1", "n010", std::nullopt},
        {"w1", "z01", "n1x0", std::nullopt},
        {"w1", "z01", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + "/" + c.zone + "/" + c.node);
        // A known request is set first, so a refused text can be seen to leave it alone.
        loader->SetNode(9, 9, 9);
        if (c.expected) {
            loader->SetNodeFromText(c.world, c.zone, c.node);
            EXPECT_EQ((TVNodeLocation{loader->RequestedWorld(), loader->RequestedZone(), loader->RequestedNode()}),
                      *c.expected);
        } else {
            EXPECT_THROW(loader->SetNodeFromText(c.world, c.zone, c.node), TVNodeTextError);
            // In the first two refused cases the node text is a good n010, so a 9 here shows that
            // the node is not taken over when the world or the zone is refused.
            EXPECT_EQ(loader->RequestedNode(), 9);
        }
    }
}

TEST_F(NodeLoaderTest, ResetForgetsTheNodeButLeavesTheSceneAndTheFade)
{
    Install();
    Load(1, 1, 20);
    // A second load gives the loader a previous node as well, so Reset has both to forget.
    Load(1, 1, 10);
    // Due only after a second of clock time, and the clock is not ticked here, so it can disappear
    // only through Reset.
    clock.AddDelayedCall(1.0, &watcher, [] {});
    loader->Reset();
    EXPECT_EQ(loader->CurrentNodeName(), "w0_z00_n000");
    EXPECT_EQ(loader->PreviousNodeName(), "w0_z00_n000");
    EXPECT_EQ(scene.CurrentNodeName(), "w0_z00_n000");
    EXPECT_EQ(loader->Current(), TVNodeLocation{});
    EXPECT_EQ(loader->Previous(), TVNodeLocation{});
    EXPECT_EQ(loaders.NodeList().Count(), 0u);
    EXPECT_EQ(loaders.SharedList().Count(), 0u);
    // The lists have lost their entries, but the scene still holds the objects of the last node.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), testkit::kSampleNodeCoreObjects + testkit::kSampleVideoCoreObjects);
    EXPECT_EQ(clock.DelayedCallCount(), 0u);
    EXPECT_EQ(loader->Fade(), 0.0);
}

TEST_F(NodeLoaderTest, RoutesAreFoundOnTheSampleWorldMaps)
{
    Install();
    TVWorldMap map;
    // The settings are loaded for the world and the node map for the start node before a route is
    // asked for.
    map.LoadSettings(files, "w1");
    map.LoadNodeMap(files, "w1_z01_n010");
    std::vector<std::string> route;
    map.FindPath("w1_z01_n010", "w1_z02_n010", false, route);
    // The route holds just the nodes in between: neither the start nor the target is part of it.
    EXPECT_EQ(route, (std::vector<std::string>{"w1_z01_n020"}));
}

}  // namespace
}  // namespace vt
