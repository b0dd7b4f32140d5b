/*
 * Wires a whole engine together for one test and drives it by hand. The constructor fills the
 * catalog, then the registry, and from then on a test sets state, loads nodes and steps frames.
 * Time moves only in Frame, which advances m_now before the clock reads it, and Drag is built on
 * Frame so that input is polled between its events. The generator is scripted by computing the
 * seed whose next step lands on the wanted state. Log checks work on the text after m_logStart.
 */
#include "tests/game/support/behaviour_test_bed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/animation/animation_classes.h"
#include "core/object/state_variable.h"
#include "game/viewer_engine.h"
#include "render/video/video.h"

namespace vt::gametest {

namespace {

// The generator's step is seed * 134775813 + 1 (mod 2^32): the seed that
// steps to `state` is (state - 1) times the inverse of the multiplier.
constexpr std::uint32_t kMultiplier = 134775813u;

// An odd number is its own inverse modulo 8, so the starting value already has 3 correct low bits.
// The rounds raise that to 6, 12, 24 and 48, which covers all 32 bits within the loop. An even
// argument has no inverse.
constexpr std::uint32_t InverseOf(std::uint32_t odd)
{
    // Newton's iteration doubles the correct low bits each round.
    std::uint32_t inverse = odd;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - odd * inverse;
    return inverse;
}
// Unsigned arithmetic wraps modulo 2^32, so a product of exactly 1 proves the inverse at compile
// time.
static_assert(kMultiplier * InverseOf(kMultiplier) == 1u);

std::uint32_t SeedBefore(std::uint32_t state)
{
    // Undoes one generator step. For state 1 the result is 0, and stepping 0 gives 0 * 134775813 +
    // 1 = 1 again. State 0 wraps to 2^32 - 1 before the multiplication, which is still correct
    // modulo 2^32.
    return (state - 1u) * InverseOf(kMultiplier);
}

}  // namespace

BehaviourTestBed::BehaviourTestBed()
{
    TVLog::SetMessageSink(&m_boxes);
    random.Seed(kSeed);
    cameras.SetViewport(kViewWidth, kViewHeight);
    m_mouseDevice = input.AddDevice(&mouse, &mouseLook, true);

    TVSceneServices sceneServices;
    InstallSoundServices(sceneServices, sound, /*updateMusic=*/false);
    scene.SetServices(std::move(sceneServices));
    scripts.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
    TVCoreCommandDeps commands{.cameras = &cameras, .blocks = &blocks, .warnings = &warnings};
    RegisterCommandRows(scripts, EngineCommandRows(scene, commands, nullptr), /*threeD=*/true);

    // The catalog must be complete before FillClassRegistry reads it, so the four registrations
    // come first.
    RegisterCoreClasses(catalog);
    OfferGameBehaviours(catalog, context);
    RegisterCommandBlockClass(catalog, blocks);
    RegisterAnimationClasses(catalog, clock);
    FillClassRegistry(registry, catalog, /*threeD=*/true);
    registry.SetQualityMode(true, TVViewerEngine::kQualityLevel);
    clock.Resync();
    // Comes last, so that messages logged during the wiring do not count against the test.
    ForgetLog();
}

BehaviourTestBed::~BehaviourTestBed()
{
    // The objects go while everything they use still exists.
    scene.ClearAll();
    // The sink points at m_boxes, which dies with the bed, so the log must let go of it here.
    TVLog::SetMessageSink(nullptr);
}

TVNodeLoaderDeps BehaviourTestBed::NodeLoaderDeps()
{
    // Runs from nodeLoader's member initializer, so it may only point at members declared before
    // nodeLoader.
    TVNodeLoaderDeps deps;
    deps.scene = &scene;
    deps.files = &files;
    deps.registry = &registry;
    deps.loaders = &loaders;
    deps.clock = &clock;
    deps.sound = &sound;
    deps.camera = &cameras;
    deps.input = &input;
    deps.threeD = true;
    return deps;
}

std::unique_ptr<TVAIObject> BehaviourTestBed::Make(std::string_view key, const testkit::MemberLines& lines)
{
    std::unique_ptr<TVAIObject> behaviour = registry.CreateBehaviour(key, key);
    EXPECT_NE(behaviour, nullptr) << "no behaviour offered under " << key;
    if (behaviour == nullptr)
        return nullptr;
    // The member text has to be loaded before binding, which works from it.
    behaviour->LoadMemberText(lines.Text());
    behaviour->BindMembersAndRelease();
    return behaviour;
}

TVStateVariable* BehaviourTestBed::State(std::string_view path) const
{
    return dynamic_cast<TVStateVariable*>(scene.ResolvePath(path));
}

NodeLoadDeps BehaviourTestBed::LoadDeps()
{
    return {.scene = scene,
            .registry = registry,
            .loader = nodeLoader,
            .clock = clock,
            .cameras = cameras,
            .input = input,
            .sound = sound,
            .builder = builder,
            .active = m_active};
}

NodeLoad BehaviourTestBed::BeginLoad(TVNodeLocation node, NodeRecipe recipe, LoadOptions options)
{
    // Copied before the move below empties the parameter; Reload depends on this copy.
    m_lastRecipe = recipe;
    return NodeLoad(LoadDeps(), node, std::move(recipe), options);
}

void BehaviourTestBed::Load(TVNodeLocation node, NodeRecipe recipe, LoadOptions options)
{
    BeginLoad(node, std::move(recipe), options).Finish();
}

void BehaviourTestBed::Reload(LoadOptions options)
{
    // Load takes the recipe by value, so the load works on its own copy while BeginLoad assigns
    // m_lastRecipe.
    Load(CurrentNode(), m_lastRecipe, options);
}

void BehaviourTestBed::Frame(double seconds)
{
    // The clock reads m_now through its callback, so the time must move before Tick. The cast
    // drops any fraction finer than the clock's own unit.
    m_now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
    clock.Tick();
    scene.Update();
    input.Poll();
    cameras.Update();
    contexts.visibility.UpdateFrame();
    AdvanceVideos(scene, clock.Step());
    warnings.ShowPending();
}

void BehaviourTestBed::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

void BehaviourTestBed::Drag(std::initializer_list<Motion> motions, std::uint32_t button)
{
    // The shell captures the mouse when a button goes down on the view.
    input.Capture(m_mouseDevice, /*reset=*/true);
    // Press and release each get a frame of their own, so a drag of three motions runs five
    // frames, 0.1 seconds at the default step.
    mouse.PushButton(button, true);
    Frame();
    for (const Motion& motion : motions) {
        mouse.PushMotion(motion.dx, motion.dy);
        Frame();
    }
    mouse.PushButton(button, false);
    Frame();
}

void BehaviourTestBed::ScriptNextDraw(std::uint32_t range, std::uint32_t value)
{
    EXPECT_LT(value, range) << "a draw below " << range << " cannot be " << value;
    // The smallest state whose draw is `value`: ceil(value * 2^32 / range).
    const std::uint64_t state = ((std::uint64_t{value} << 32) + range - 1) / range;
    // Rounding up matters. For range 3 and value 1 the state is 1431655766, and times 3 that is
    // 4294967298, just past 2^32, so the draw is 1. One lower gives 4294967295 and a draw of 0.
    random.Seed(SeedBefore(static_cast<std::uint32_t>(state)));
}

void BehaviourTestBed::ScriptNextFloat(double value)
{
    EXPECT_TRUE(value >= 0 && value < 1) << value << " is no draw in [0, 1)";
    // The value is scaled to 32 bits and rounded up, so the draw is not below what was asked: 0.5
    // gives exactly 2147483648, while 0.1 gives 429496730 instead of 429496729.6.
    random.Seed(SeedBefore(static_cast<std::uint32_t>(std::ceil(value * 4294967296.0))));
}

std::string BehaviourTestBed::LogSinceStart() const
{
    const std::string text = log.Text();
    // If the log is now shorter than the mark, the whole text is returned, since substr would
    // throw for a start past the end.
    return m_logStart <= text.size() ? text.substr(m_logStart) : text;
}

void BehaviourTestBed::ForgetLog()
{
    m_logStart = log.Text().size();
    m_boxes.shown.clear();
}

std::size_t BehaviourTestBed::Warnings() const
{
    const std::string text = LogSinceStart();
    std::size_t count = 0;
    // Counts occurrences of each mark, not lines, so a line holding both marks counts twice.
    for (const std::string_view mark : {"WARNING: ", "ERROR: "})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++count;
    return count;
}

}  // namespace vt::gametest
