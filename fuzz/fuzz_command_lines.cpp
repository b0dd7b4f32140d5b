// Runs the input's lines as a command block against the whole script command
// table (the engine core's rows, the renderer's and the videos') over a small
// node: a rail, an interpolator object driving a lightset, state variables of
// several cell classes, a video, a video without frames, an animated texture
// of both, a panel, a second block and a plain object; the videos advance
// with the frames. Whatever the lines say, the run
// must end (the budgets) and stay clean.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/hierarchy/transform_state.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/command_block.h"
#include "core/script/command_block_runs.h"
#include "core/script/engine_procedures.h"
#include "fuzz/fuzz_target.h"
#include "render/panorama/lightset.h"
#include "render/render_procedures.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace {

// Builds a scene, a script engine and the services around them afresh for each input, registers
// the command rows, runs the input as one block and then steps three frames. Add hands each object
// to the scene and returns a borrowed pointer for further setup, while Lines cuts the input into
// script lines. Scripts reach the objects by node name and object name, as in w1_z01_n010.rail, so
// renaming either one leaves the seeds pointing at nothing. What the commands did is not checked.
template <typename T, typename... Args>
T* Add(vt::TVScene& scene, std::string name, Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->SetName(std::move(name));
    return static_cast<T*>(scene.AddObject(std::move(object), vt::TVSceneList::Node));
}

// Splits at line feeds, keeps empty lines and drops whatever follows the 64th line. "a\nb" gives
// two lines, "a\n" gives "a" and an empty one, and empty input still gives one empty line because
// the loop test is start <= size.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size() && lines.size() < 64) {
        // Without a further line feed, find returns npos and min turns it into the text's end;
        // start then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt;
    TVEventRegistry events;
    TVScene scene(events);
    scene.SetCurrentNodeName("w1_z01_n010");
    TVClock::TimePoint now{};
    // The clock reads now by reference, so time moves only when the frame loop adds to it and an
    // input replays the same way on each run.
    TVClock clock(&events, [&now] { return now; });
    TVTransformState transforms;
    TVProgramRandom random;
    TVCameraController cameras(&events, transforms, &clock, &random);
    TVScriptWarnings warnings(events);
    // A smaller budget than the program's keeps each input quick (the
    // budgets themselves have their tests).
    TVScriptEngine engine(20'000);
    engine.SetObjectResolver([&scene](std::string_view path) { return scene.ResolvePath(path); });
    TVCommandBlockRunner runner(engine);
    // The pointers must be set before CoreCommandRows is given deps below.
    TVCoreCommandDeps deps;
    deps.cameras = &cameras;
    deps.blocks = &runner;
    deps.warnings = &warnings;
    RegisterCommandRows(engine, CoreCommandRows(deps), true);
    RegisterCommandRows(engine, RenderCommandRows(scene, nullptr), true);
    RegisterCommandRows(engine, VideoCommandRows(&runner), true);

    auto* rail = Add<TVRail>(scene, "rail", events);
    rail->SetPoints({{{0, 0, 0}, {}, {}, 0}, {{1, 0, 0}, {}, {}, 1}});
    auto* glow = Add<TVInterpolatorObject>(scene, "glow", events, &clock);
    glow->SetKinds(0, 0);
    Add<TVLightset>(scene, "light", events, &scene)->SetSource(glow);
    Add<TVStateVariable>(scene, "flag", events)->CreateValue(TVValueKind::Bool).SetBool(true);
    Add<TVStateVariable>(scene, "count", events)->CreateValue(TVValueKind::U32).SetU32(3);
    Add<TVStateVariable>(scene, "title", events)->CreateValue(TVValueKind::String).SetString("x");
    Add<TVBase>(scene, "plain", events);
    TVVideoContext videos;
    // 6 frames at 20 per second last 0.05 s each, the same step as one pass of the frame loop.
    TVVideoTiming timing;
    timing.frameCount = 6;
    timing.fps = 20;
    timing.frameDuration = 0.05;
    Add<TVVideo>(scene, "video", events, videos, nullptr)->SetTiming(timing);
    Add<TVVideo>(scene, "silent", events, videos, nullptr);
    TVAnimatedTextureContext textures;
    auto* pair = Add<TVAnimatedTexture>(scene, "pair", events, textures, nullptr);
    // The same timing is reused with another frame count, giving the pair one child of 3 frames
    // and one of none; the pair takes ownership of both.
    for (const std::uint32_t frames : {3u, 0u}) {
        auto inner = std::make_unique<TVVideo>(events, videos, nullptr);
        timing.frameCount = frames;
        inner->SetTiming(timing);
        pair->AddVideo(std::move(inner));
    }
    TVVideoSurfaceContext surfaces;
    Add<TVVideoSurface>(scene, "panel", events, surfaces, &scene);
    auto* other = Add<TVCommandBlock>(scene, "other_init", events, runner);
    // Pauses, then jumps to a label that these lines do not define.
    other->SetLines({"PauseBlock()", "GotoLabel('x')"});
    auto* block = Add<TVCommandBlock>(scene, "fuzz_init", events, runner);
    // The view carries its own length, so the input needs no terminator and may hold zero bytes.
    block->SetLines(Lines({reinterpret_cast<const char*>(data), size}));

    RunInitBlocks(scene);
    // Both blocks are poked directly here, whether or not the script left them waiting.
    block->Resume();
    other->OnAwaitedEvent();
    for (int frame = 0; frame < 3; ++frame) {
        // Time moves and the clock ticks before the updates, so the scene and cameras work with
        // the new frame's time; the videos get the same 50 ms as 0.05 s.
        now += std::chrono::milliseconds(50);
        clock.Tick();
        scene.Update();
        cameras.Update();
        AdvanceVideos(scene, 0.05);
    }
    warnings.ShowPending();
    // The scene is declared before the runner, the clock and the video contexts and so outlives
    // them; emptying it here lets its objects go while those still exist.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Beside ordinary calls, these cover a missing label, a block that starts itself, nil and 0/0
    // arguments, a reversed range, a negative fraction and the largest 32-bit frame number.
    const std::string_view seeds[] = {
        "CameraSetYaw(45)\nRailSetPosition('w1_z01_n010.rail', 0.5)\nLightsetPlay('w1_z01_n010.light')",
        "CursorRailSetRange('w1_z01_n010.rail', 0.25, 1)\nCursorRailSetRange(nil, 0/0, 1)\nEnableObject('w1_z01_n010.rail', 0)",
        "Label('a')\nGotoLabel('b')\nLabel('b')",
        "r = GetClipGroupChild('w1_z01_n010.plain', 3)\nGeometrySetVisibility(r, 0)\nx = GetVariableS32('w1_z01_n010.count')",
        "CommandBlockStart('w1_z01_n010.other_init')\nSoundWaitSignalStop('shared.sound.x')\nRailGotoPoint('w1_z01_n010.rail', 0/0)",
        "CommandBlockStart('w1_z01_n010.fuzz_init')",
        "CameraVibrate(true, 1, 5, 2, 0.5, 9)\nInterpolatorSetRange('w1_z01_n010.glow', 1, 0)\nfor i = 1, 10 do end",
        "VideoPlayRange('w1_z01_n010.video', 2, 5)\nVideoWaitSignalStop('w1_z01_n010.video')\nVideoPlay('w1_z01_n010.silent')",
        "PanelSetStateVideo('w1_z01_n010.panel', 'w1_z01_n010.pair')\nVideoPlay(GetPanelVideo('w1_z01_n010.panel'))\n"
        "VideoWaitSignalFrameChange('w1_z01_n010.pair')\nVideoGotoFractionOfRange('w1_z01_n010.video', 0/0)",
        "VideoPlayToFraction('w1_z01_n010.video', -3)\nVideoSetFrame('w1_z01_n010.video', 4294967295)\n"
        "VideoPlayFromToVariable('w1_z01_n010.video', 9, 'w1_z01_n010.count')\nVideoWaitSignalStop('w1_z01_n010.video')",
    };
    std::vector<std::vector<std::byte>> out;
    for (std::string_view seed : seeds) {
        const auto* bytes = reinterpret_cast<const std::byte*>(seed.data());
        out.emplace_back(bytes, bytes + seed.size());
    }
    return out;
}
