// The video and panel procedures and their rows of the command table: nil and
// strangers for every object they take and the 3-D rule; play, range,
// reverse, loop, pause and goto cases against the frames and stops per tick
// (through the scripts, as the blocks call them); animated textures taking
// each operation and answering by their first video; frames from variables
// held within the video; the panels' procedures; and blocks that wait on a
// video's stop (one without frames too) or on its next frame.
#include "render/video/video_procedures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"

namespace vt {
namespace {

constexpr std::string_view kNode = "n";

// Gives a video its length and speed without any file behind it. The duration is derived from the
// same fps, so the two cannot disagree; at the default of 10 fps one frame lasts exactly one Tick.
TVVideoTiming TimingOf(std::uint32_t frames, double fps = 10)
{
    TVVideoTiming timing;
    timing.frameCount = frames;
    timing.fps = fps;
    timing.frameDuration = FrameDurationOf(fps);
    return timing;
}

// A node of videos, a texture, a panel and variables, and the commands over
// them in a script engine with a block runner.
class VideoProcedures : public ::testing::Test {
protected:
    // The scene owns what is added here; the fixture keeps the plain pointers that AddObject hands
    // back. Nine objects join the node list: two videos, two textures, the panel, three variables
    // and the plain object. The first test counts on that nine, so an object added here changes
    // its number.
    VideoProcedures()
    {
        // Script paths begin with this name: 'n.video' resolves only while the current node is
        // called "n".
        scene.SetCurrentNodeName(std::string(kNode));
        video = AddVideo("video", 10);
        silent = AddVideo("silent", 0);
        auto pair = std::make_unique<TVAnimatedTexture>(events, textures, nullptr);
        pair->SetName("pair");
        // Unequal lengths let a test tell the two apart: going to frame 6 holds the first video at
        // 4 while the second reaches 6. They are added to the texture and not to the node, so they
        // do not count among its objects.
        for (const std::uint32_t frames : {4u, 8u}) {
            auto inner = std::make_unique<TVVideo>(events, videos, nullptr);
            inner->SetTiming(TimingOf(frames));
            pair->AddVideo(std::move(inner));
        }
        // The downcast holds because the object was made as this very type a few lines above.
        texture = static_cast<TVAnimatedTexture*>(scene.AddObject(std::move(pair), TVSceneList::Node));
        auto empty = std::make_unique<TVAnimatedTexture>(events, textures, nullptr);
        empty->SetName("empty");
        emptyTexture = static_cast<TVAnimatedTexture*>(scene.AddObject(std::move(empty), TVSceneList::Node));
        auto surface = std::make_unique<TVVideoSurface>(events, surfaces, &scene);
        surface->SetName("panel");
        panel = static_cast<TVVideoSurface*>(scene.AddObject(std::move(surface), TVSceneList::Node));
        // Frame 7 lies within the ten-frame video and 99 beyond it, and the flag is a Bool that
        // holds no frame number. Together they cover a frame used as it is, one held to the end
        // and one replaced by frame 1.
        frame7 = AddVariable("frame7", TVValueKind::U32, 7);
        frame99 = AddVariable("frame99", TVValueKind::U32, 99);
        flag = AddVariable("flag", TVValueKind::Bool, 1);
        // An object that is neither video, texture nor panel, for the cases that pass a stranger.
        auto plain = std::make_unique<TVBase>(events);
        plain->SetName("plain");
        scene.AddObject(std::move(plain), TVSceneList::Node);

        // Turns the quoted paths in a script call into scene objects. The scene is declared before
        // the engine and so outlives it.
        scripts.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
        // The rows get the same runner that the waiting test gives its command blocks, so that a
        // wait command can hold the block it is called from.
        rows = VideoCommandRows(&runner);
        RegisterCommandRows(scripts, rows, /*threeD=*/true);
        // Script arguments are counted from 1. Marks are appended and not overwritten, so a block
        // that ran on twice would leave "ss".
        scripts.RegisterCommand("Mark", [this](TVScriptCall& call) { marks += call.String(1); });
    }
    // Members are destroyed in reverse order, so the video, texture and panel contexts go before
    // the scene does. The objects were built with those contexts, and clearing the scene first
    // lets them die while the contexts still exist.
    ~VideoProcedures() override { scene.ClearAll(); }

    TVVideo* AddVideo(const std::string& name, std::uint32_t frames)
    {
        auto made = std::make_unique<TVVideo>(events, videos, nullptr);
        made->SetName(name);
        made->SetTiming(TimingOf(frames));
        return static_cast<TVVideo*>(scene.AddObject(std::move(made), TVSceneList::Node));
    }
    // Makes a node variable of one of two kinds: U32 keeps the number, and any other kind is
    // written as a Bool that is true for a nonzero value. A further kind would need its own
    // branch.
    TVStateVariable* AddVariable(const std::string& name, TVValueKind kind, std::uint32_t value)
    {
        auto variable = std::make_unique<TVStateVariable>(events);
        variable->SetName(name);
        TVValue& cell = variable->CreateValue(kind);
        if (kind == TVValueKind::U32)
            cell.SetU32(value);
        else
            cell.SetBool(value != 0);
        return static_cast<TVStateVariable*>(scene.AddObject(std::move(variable), TVSceneList::Node));
    }
    // The assertion leaves only this function, not the test that called it: a failing line marks
    // the test as failed, but the lines after it still run.
    void Run(const std::string& line) { ASSERT_TRUE(scripts.RunScriptChunk(line)) << line << ": " << scripts.LastError(); }
    void Tick() { AdvanceVideos(scene, 0.1); }

    TVEventRegistry events;
    TVScene scene{events};
    TVVideoContext videos;
    TVAnimatedTextureContext textures;
    TVVisibilityRegistry visibility;
    TVVideoSurfaceContext surfaces{{.visibility = &visibility}};
    TVScriptEngine scripts;
    TVCommandBlockRunner runner{scripts};
    std::vector<TVCommandRow> rows;
    TVVideo* video = nullptr;
    TVVideo* silent = nullptr;
    TVAnimatedTexture* texture = nullptr;
    TVAnimatedTexture* emptyTexture = nullptr;
    TVVideoSurface* panel = nullptr;
    TVStateVariable* frame7 = nullptr;
    TVStateVariable* frame99 = nullptr;
    TVStateVariable* flag = nullptr;
    std::string marks;
};

// Builds a call for each command that takes an object first and passes it something that is no
// video or panel. The call must run without a script error, give the neutral answer and leave the
// node as it was.
TEST_F(VideoProcedures, EveryRowTakesNilAndStrangersAndNeedsTheDevice)
{
    // The two exceptions work on plain numbers and touch no video, so they are the ones that may
    // be registered without a 3-D device.
    for (const TVCommandRow& row : rows)
        EXPECT_EQ(row.threeDOnly, row.name != "FractionToFrame" && row.name != "FrameAtFraction") << row.name;
    TVScriptEngine flat;
    // Registration returns how many rows it took: with 3-D off, just those two.
    EXPECT_EQ(RegisterCommandRows(flat, rows, /*threeD=*/false), 2u);

    std::vector<double> results;
    // Collects whatever a command returns. A number is kept, and anything else is read as a
    // boolean and becomes 1 or 0, so that false and nil both compare as 0. A command that returns
    // nothing leaves the list empty.
    scripts.RegisterCommand("Result", [&](TVScriptCall& call) {
        for (int i = 1; i <= call.ArgumentCount(); ++i)
            results.push_back(call.IsNumber(i) ? call.Number(i) : call.Bool(i) ? 1.0 : 0.0);
    });
    const TVBase* before[] = {video, silent, texture, panel};
    for (const TVCommandRow& row : rows) {
        // Skips commands without an object in first place, such as FractionToFrame, which have no
        // nil or stranger to be given.
        if (row.args.empty() || row.args.front().kind != TVArgKind::Object)
            continue;
        // In turn a path that names nothing, an object of the wrong class, a literal nil and a
        // variable.
        for (const char* path : {"'NULL.x'", "'n.plain'", "nil", "'n.frame7'"}) {
            std::string call = row.name + "(" + path;
            // Fills the remaining parameters by kind. VideoPlayRange, with two numbers after its
            // object, becomes "VideoPlayRange('n.plain', 1, 1)", while a command that takes
            // variables gets nil for them.
            for (std::size_t i = 1; i < row.args.size(); ++i)
                call += row.args[i].kind == TVArgKind::Object ? ", nil" : ", 1";
            call += ")";
            results.clear();
            EXPECT_TRUE(scripts.RunScriptChunk("Result(" + call + ")")) << call << ": " << scripts.LastError();
            // Nil gives 0 (false, nil for an object), a frame count 1.
            const bool counts = row.name == "GetVideoFrameCount" || row.name == "BaseGetVideoFrameCount";
            // Sized by what came back, so commands without a result compare two empty lists and
            // pass.
            std::vector<double> expected(results.size(), counts ? 1.0 : 0.0);
            EXPECT_EQ(results, expected) << call;
        }
    }
    // Nothing of the node changed.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 9u);
    // Looks for the same pointers, which an equal count alone would not prove: an object could
    // have been replaced by another.
    for (const TVBase* object : before)
        EXPECT_TRUE(scene.List(TVSceneList::Node).IndexOf(object).has_value());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(video->CurrentFrame(), 1u);
}

// Each case runs its script lines and then compares the current frame and the running count of
// stops after every tick.
TEST_F(VideoProcedures, PlayRangeReverseLoopPauseAndGotoTickByTick)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // on n.video, 10 frames at 10 fps
        std::vector<std::uint32_t> frames;  // after each tick
        std::vector<int> stops;              // counted after each tick
        bool playingAfter;
    };
    // The last frame is held for a full tick before the stop. For the range 3 to 5 play begins at
    // 3, the ticks give 4 and 5, and the third tick stops it on 5. When looping over 3 and 4, the
    // tick that wraps back to 3 counts as a stop while play goes on. With the variables 7 and 99
    // the end is held to 10, so the stop comes at the fourth tick.
    const Case cases[] = {
        {"a range", {"VideoPlayRange('n.video', 3, 5)"}, {4, 5, 5, 5}, {0, 0, 1, 1}, false},
        {"a range backwards", {"VideoPlayRange('n.video', 5, 3)"}, {4, 3, 3, 3}, {0, 0, 1, 1}, false},
        {"looping", {"VideoSetLooping('n.video', true)", "VideoPlayRange('n.video', 3, 4)"}, {4, 3, 4, 3}, {0, 1, 1, 2},
         true},
        {"to a frame before the current one",
         {"VideoGotoFrame('n.video', 6)", "VideoPlayToFrame('n.video', 4)"}, {5, 4, 4}, {0, 0, 1}, false},
        {"forwards through the forwarder", {"VideoGotoFrame('n.video', 2)", "BaseVideoPlayToFrame('n.video', 4)"},
         {3, 4, 4}, {0, 0, 1}, false},
        // Frame 5 is the fraction's frame of 1..10: 4.5 rounds to even.
        {"to a fraction of the range", {"VideoPlayToFraction('n.video', 0.5)"}, {2, 3, 4, 5, 5, 5}, {0, 0, 0, 0, 1, 1},
         false},
        {"paused", {"VideoPlay('n.video')", "VideoPause('n.video')"}, {1, 1}, {0, 0}, true},
        {"paused and released", {"VideoPlay('n.video')", "VideoPause('n.video')", "VideoPlayOrResume('n.video', true)"},
         {2, 3}, {0, 0}, true},
        {"resumed from where it stands",
         {"VideoGotoFrame('n.video', 8)", "VideoPlayOrResume('n.video', true)"}, {9, 10, 10}, {0, 0, 1}, false},
        {"stopped", {"VideoPlay('n.video')", "VideoStop('n.video')"}, {1, 1}, {0, 0}, false},
        {"a frame step past the end waits for the tick",
         {"VideoPlayRange('n.video', 2, 4)", "VideoSetFrame('n.video', 4)"}, {4, 4}, {1, 1}, false},
        {"the whole video", {"VideoSetRangeEnd('n.video', 3)", "VideoPlayRangeOrWhole('n.video', true)"}, {2, 3},
         {0, 0}, true},
        {"the range from variables, the end held within the video",
         {"VideoPlayBetweenVariables('n.video', 'n.frame7', 'n.frame99')"}, {8, 9, 10, 10}, {0, 0, 0, 1}, false},
        {"a variable that holds no frame gives frame 1",
         {"VideoPlayFromVariableTo('n.video', 'n.flag', 2)"}, {2, 2}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one video, so each first stops it, gives it its ten frames again and
        // switches looping off. Otherwise the looping case would carry its setting into those
        // after it.
        video->Stop();
        video->SetTiming(TimingOf(10));
        video->SetLooping(false);
        int stops = 0;
        // Made anew for each case and subscribed after the Stop above, so that neither the reset
        // nor an earlier case enters the count. It writes through a reference to the local number.
        struct Counter final : TVEventTarget {
            explicit Counter(TVEventRegistry& registry, int& count) : TVEventTarget(&registry), n(count) {}
            void OnStop(TVBase*) { ++n; }
            int& n;
        } counter(events, stops);
        video->Stopped().Add<&Counter::OnStop>(&counter);
        for (const std::string& line : c.lines)
            Run(line);
        // The loop runs over the frames and indexes the stops with the same number, so both lists
        // of a case must have the same length.
        for (std::size_t tick = 0; tick < c.frames.size(); ++tick) {
            Tick();
            EXPECT_EQ(video->CurrentFrame(), c.frames[tick]) << "tick " << tick + 1;
            EXPECT_EQ(stops, c.stops[tick]) << "tick " << tick + 1;
        }
        EXPECT_EQ(video->IsPlaying(), c.playingAfter);
    }
}

// Checks the commands that answer with a number, then those that jump to a frame, all on the range
// 1 to 10.
TEST_F(VideoProcedures, QuestionsAndFractionsOfTheVideo)
{
    video->SetRange(1, 10);
    video->GotoFrame(4);
    struct Case {
        std::string call;
        double result;
    };
    // A fraction beyond 1 is held to 1, so 7 gives the same frame 9. Halfway from 2 to 12 is 7,
    // and halfway from 0 to 3 is 1.5, which rounds to 2. The video without frames reports a count
    // of 0, unlike nil, which gives 1, and its frame at a fraction is still 1.
    const Case cases[] = {
        {"GetVideoCurrentFrame('n.video')", 4},
        {"BaseGetVideoCurrentFrame('n.video')", 4},
        {"GetVideoFrameCount('n.video')", 10},
        {"GetVideoRangeStart('n.video')", 1},
        {"GetVideoRangeEnd('n.video')", 10},
        {"GetVideoFPS('n.video')", 10},
        // The range procedures stop one short of the end on 1..10.
        {"GetVideoFrameAtFraction('n.video', 1)", 9},
        {"GetVideoFrameAtFraction('n.video', 0)", 1},
        {"GetVideoFrameAtFraction('n.video', 7)", 9},
        {"FractionToFrame(2, 12, 0.5)", 7},
        {"FrameAtFraction(0, 3, 0.5)", 2},
        {"GetVideoFrameCount('n.silent')", 0},
        {"GetVideoFrameAtFraction('n.silent', 0.5)", 1},
    };
    double result = -1;
    scripts.RegisterCommand("Result", [&](TVScriptCall& call) { result = call.Number(1); });
    for (const Case& c : cases) {
        // None of the expected answers is negative, so -1 shows a command that did not report,
        // where a leftover value could pass for a right answer.
        result = -1;
        Run("Result(" + c.call + ")");
        EXPECT_EQ(result, c.result) << c.call;
    }
    struct Goto {
        std::string line;
        std::uint32_t frame;
    };
    // These run one after another on the same video, but each target is counted from the range and
    // not from the frame before. Fraction 1 ends on 9 while the last frame is 10. Frames outside
    // the video are held to it: 99 becomes 10 and 0 becomes 1.
    const Goto gotos[] = {
        {"VideoGotoFractionOfRange('n.video', 0.5)", 5},
        {"BaseVideoGotoFractionOfRange('n.video', 0.25)", 3},
        {"VideoGotoFraction('n.video', 1)", 9},
        {"VideoGotoLastFrame('n.video')", 10},
        {"VideoGotoRangeStart('n.video')", 1},
        {"VideoGotoFrameOfVariable('n.video', 'n.frame7')", 7},
        {"VideoGotoFrameOfVariable('n.video', 'n.frame99')", 10},
        {"VideoGotoFrameOfVariable('n.video', 'n.flag')", 1},
        {"BaseVideoGotoFrame('n.video', 0)", 1},
    };
    for (const Goto& g : gotos) {
        Run(g.line);
        EXPECT_EQ(video->CurrentFrame(), g.frame) << g.line;
    }
}

// Operations are checked on the second video as well as the first, since a command that reached
// only the first would otherwise go unnoticed.
TEST_F(VideoProcedures, AnAnimatedTextureTakesEachOperationAndAnswersByItsFirstVideo)
{
    Run("VideoPlayRange('n.pair', 2, 3)");
    EXPECT_EQ(texture->Video(0)->RangeEnd(), 3u);
    EXPECT_EQ(texture->Video(1)->RangeEnd(), 3u);
    EXPECT_TRUE(texture->Video(1)->IsPlaying());
    Run("VideoSetFPS('n.pair', 20)");
    EXPECT_DOUBLE_EQ(texture->Video(1)->Fps(), 20.0);
    Run("VideoSetLooping('n.pair', true)");
    EXPECT_TRUE(texture->Video(1)->Looping());
    Run("VideoSetOptimizationType('n.pair', 3)");
    EXPECT_EQ(texture->Video(1)->OptimizationType(), 3u);
    Run("VideoGotoFrame('n.pair', 6)");
    // The first video has four frames: it is held there.
    EXPECT_EQ(texture->Video(0)->CurrentFrame(), 4u);
    EXPECT_EQ(texture->Video(1)->CurrentFrame(), 6u);
    double result = -1;
    scripts.RegisterCommand("Result", [&](TVScriptCall& call) { result = call.Number(1); });
    // The second video stands at 6, so the answer 4 can only come from the first.
    Run("Result(GetVideoCurrentFrame('n.pair'))");
    EXPECT_EQ(result, 4);
    Run("Result(GetVideoFrameCount('n.pair'))");
    EXPECT_EQ(result, 4);
    // Without a first video to ask, the count is 1, the answer that nil gets, and the range end
    // below is 0.
    Run("Result(GetVideoFrameCount('n.empty'))");
    EXPECT_EQ(result, 1);
    Run("Result(GetVideoRangeEnd('n.empty'))");
    EXPECT_EQ(result, 0);
    Run("VideoPause('n.pair')");
    EXPECT_TRUE(texture->Video(0)->IsPaused());
    EXPECT_TRUE(texture->Video(1)->IsPaused());
    Run("VideoStop('n.pair')");
    EXPECT_FALSE(texture->Video(0)->IsPlaying());
}

TEST_F(VideoProcedures, PanelProceduresShowRewindAndSetThePanel)
{
    // A range that begins at 3 and a current frame of 6 make the rewind visible: 3 is neither the
    // first frame nor the one the video was left at.
    video->SetRange(3, 8);
    video->GotoFrame(6);
    Run("PanelSetStateVideo('n.panel', 'n.video')");
    EXPECT_EQ(panel->CurrentSource(), video);
    EXPECT_EQ(video->CurrentFrame(), 3u);
    Run("PanelSetStateVideoAtFrame('n.panel', 'n.pair', 2)");
    EXPECT_EQ(panel->CurrentSource(), texture);
    // Read from the second video to show that the frame went to both.
    EXPECT_EQ(texture->Video(1)->CurrentFrame(), 2u);
    Run("PanelSetStateVideoFromVariable('n.panel', 'n.video', 'n.frame7')");
    EXPECT_EQ(panel->CurrentSource(), video);
    EXPECT_EQ(video->CurrentFrame(), 7u);
    // Nil, as members that name nothing are: the panel keeps what it shows.
    Run("PanelSetStateVideo('n.panel', nil)");
    Run("PanelSetStateVideoFromVariable('n.panel', nil, 'n.frame7')");
    EXPECT_EQ(panel->CurrentSource(), video);
    // With no panel to show it the video is not rewound either: it stays at 7 and does not return
    // to its range start of 3.
    Run("PanelSetStateVideo(nil, 'n.video')");
    EXPECT_EQ(video->CurrentFrame(), 7u);

    // Enabling is read back as a change of layer, not of visibility.
    Run("PanelEnable('n.panel', true)");
    EXPECT_EQ(panel->StoredRenderLayer(), TVVideoSurface::kDepthOnlyLayer);
    Run("PanelSetMode('n.panel', 0.5)");
    EXPECT_EQ(panel->Mode(), 0.5f);
    Run("PanelSetOrientation('n.panel', 0, 0, 90)");
    EXPECT_EQ(panel->Orientation(), (Vector3{0, 0, 90}));
    TVBase* shown = nullptr;
    scripts.RegisterCommand("Shown", [&](TVScriptCall& call) { shown = call.Object(1); });
    Run("Shown(GetPanelVideo('n.panel'))");
    EXPECT_EQ(shown, video);
}

// A wait command holds its block, and Mark, the line after it, shows at which tick the block went
// on.
TEST_F(VideoProcedures, BlocksWaitOnAStopOrTheNextFrame)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int ticksBeforeMark;
    };
    // The range 4 to 6 needs three ticks: 5, 6, then the stop. Both videos of the texture play 1
    // to 2 and stop together at the second tick. A video without frames and a texture without
    // videos stop at the first. With zero ticks, Mark has to run within the call to Run itself.
    const Case cases[] = {
        {"a range's stop", {"VideoPlayRange('n.video', 4, 6)", "VideoWaitSignalStop('n.video')", "Mark('s')"}, 3},
        {"a video without frames", {"VideoPlay('n.silent')", "VideoWaitSignalStop('n.silent')", "Mark('s')"}, 1},
        {"a texture's stop", {"VideoPlayRange('n.pair', 1, 2)", "VideoWaitSignalStop('n.pair')", "Mark('s')"}, 2},
        {"a texture without videos", {"VideoPlay('n.empty')", "VideoWaitSignalStop('n.empty')", "Mark('s')"}, 1},
        {"the next frame", {"VideoPlay('n.video')", "VideoWaitSignalFrameChange('n.video')", "Mark('s')"}, 1},
        // No video: the block goes on at once.
        {"a stranger", {"VideoWaitSignalStop('n.plain')", "Mark('s')"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the procedure directly, not through a script, to quiet what earlier cases left
        // playing. The casts give the braced list a single element type.
        for (TVBase* object : {static_cast<TVBase*>(video), static_cast<TVBase*>(silent), static_cast<TVBase*>(texture),
                               static_cast<TVBase*>(emptyTexture)})
            VideoStop(object);
        marks.clear();
        TVCommandBlock block(events, runner);
        block.SetLines(c.lines);
        block.Run();
        // The mark must still be missing before each tick, so a block that goes on too early fails
        // here, and one that goes on too late fails at the check after the loop.
        for (int tick = 0; tick < c.ticksBeforeMark; ++tick) {
            EXPECT_EQ(marks, "") << "tick " << tick;
            Tick();
        }
        EXPECT_EQ(marks, "s");
        // The block may have ended or may still count as running, but it must not be left paused.
        EXPECT_FALSE(block.IsRunning() && block.IsPaused());
        // Once resumed it left the video: later stops do not run it again.
        Tick();
        Tick();
        EXPECT_EQ(marks, "s");
    }
}

}  // namespace
}  // namespace vt
