// The engine core's procedures through the script command table, as the
// game's lines call them: objects by dotted path, nil and objects of another
// class, bad arguments, handles of dead objects, the 3-D rule, and the
// variable getters' one box per variable.
#include "core/script/engine_procedures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/command_block.h"
#include "core/script/command_table.h"
#include "core/services/sound_services.h"
#include "testkit/support/log_capture.h"

namespace vt {
namespace {

// Records what reaches the sound. Each fade is kept in FadeVolume's parameter order with the flag
// as 1 or 0, so store false, 0.5 seconds and -12 decibels read {0, 0.5, -12}.
class FakeSound final : public TVSoundObject {
public:
    explicit FakeSound(TVEventRegistry& events) : TVSoundObject(events) {}
    void Play() override { ++plays; }
    void Stop() override {}
    void Restart() override {}
    void FadeVolume(bool store, float seconds, float decibels) override
    {
        fades.push_back({store ? 1.0f : 0.0f, seconds, decibels});
    }
    bool IsPlaying() const override { return true; }
    int plays = 0;
    std::vector<std::vector<float>> fades;
};

// Catches the log's message boxes as "caption: text", such as "Error: Incorrect type", so a test
// can compare them as plain strings. The icon is dropped.
class BoxRecorder final : public TVMessageSink {
public:
    void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon) override
    {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> boxes;
};

// One scene holds an object of each kind the commands work on. The scene owns them, and the raw
// pointers among the members only watch. Members die in reverse order of declaration, so the
// runner, engine and clock go before the scene.
class EngineProceduresTest : public ::testing::Test {
protected:
    EngineProceduresTest()
    {
        scene.SetCurrentNodeName("w1_z01_n010");
        scene.SetServices({.findSound = [this](std::string_view name) -> TVBase* {
            return name == "chime" ? &sound : nullptr;
        }});
        engine.SetObjectResolver([this](std::string_view path) { return scene.ResolvePath(path); });
        // Brings the return values of other commands back to C++ as strings. Numbers pass through
        // std::to_string and get six decimals, so 3 reads "3.000000"; a call without arguments
        // leaves the list empty.
        engine.RegisterCommand("Result", [this](TVScriptCall& call) {
            results.clear();
            for (int i = 1; i <= call.ArgumentCount(); ++i)
                results.push_back(call.IsNumber(i) ? std::to_string(call.Number(i)) : call.String(i));
        });
        TVCoreCommandDeps deps;
        deps.cameras = &cameras;
        deps.blocks = &runner;
        deps.warnings = &warnings;
        // A function rather than a value, so a test can switch the sounds off after the rows are
        // registered.
        deps.soundsOn = [this] { return soundsOn; };
        rows = CoreCommandRows(deps);
        RegisterCommandRows(engine, rows, /*threeD=*/true);

        rail = Add<TVRail>("rail", events);
        // Three points at 0, 0.5 and 1 give two segments. The tests count on this: point 1 lies at
        // position 0.5, and point 3 and segment 2 are the first ones refused.
        rail->SetPoints({{{0, 0, 0}, {}, {}, 0}, {{1, 0, 0}, {}, {}, 0.5f}, {{2, 0, 0}, {}, {}, 1}});
        interpolator = Add<TVInterpolatorObject>("glow", events, &clock);
        interpolator->SetKinds(0, 0);
        block = Add<TVCommandBlock>("block", events, runner);
        // Counts its own runs in a global: the first run finds nil and gives 1, the next gives 2.
        // A missing global therefore shows that the block did not run.
        block->SetLines({"started = (started or 0) + 1"});
        Variable("flag", TVValueKind::Bool).SetBool(true);
        Variable("count", TVValueKind::U32).SetU32(7);
        Variable("level", TVValueKind::S8).SetS8(-3);
        Variable("title", TVValueKind::String).SetString("door");
        Add<TVBase>("plain", events);
        clip = Add<TVAnimClip>("clip", events);
        auto pack = MakeResource<TAnimationPack>();
        pack->SetLength(2.5f);
        clip->SetPack(std::move(pack));
        TVLog::SetMessageSink(&boxes);
    }
    ~EngineProceduresTest() override
    {
        // The log's sink outlives a single test but points at a member of this fixture, so it must
        // be taken out before that member is gone.
        TVLog::SetMessageSink(nullptr);
        // The block refers to the runner and the interpolator to the clock, which are both
        // destroyed before the scene. Clearing the objects here lets them go while what they refer
        // to still lives.
        scene.ClearAll();
    }

    // The object gets its name before the scene takes ownership. The pointer returned is good
    // until the scene clears the list that holds the object.
    template <typename T, typename... Args>
    T* Add(std::string name, Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        object->SetName(std::move(name));
        return static_cast<T*>(scene.AddObject(std::move(object), TVSceneList::Node));
    }
    TVValue& Variable(std::string name, TVValueKind kind)
    {
        return Add<TVStateVariable>(std::move(name), events)->CreateValue(kind);
    }
    bool Run(const std::string& chunk) { return engine.RunScriptChunk(chunk); }
    // Wraps the call in Result(...), so getters separated by commas give one string each. The
    // placeholder comes back if the chunk fails before Result runs; without it the values of an
    // earlier call could pass for new ones.
    std::vector<std::string> Results(const std::string& call)
    {
        results = {"<not run>"};
        Run("Result(" + call + ")");
        return results;
    }

    testkit::LogCapture log;
    BoxRecorder boxes;
    TVEventRegistry events;
    TVScene scene{events};
    TVClock::TimePoint now{};
    TVClock clock{&events, [this] { return now; }};
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock};
    FakeSound sound{events};
    TVScriptWarnings warnings{events};
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
    std::vector<TVCommandRow> rows;
    std::vector<std::string> results;
    bool soundsOn = true;
    TVRail* rail = nullptr;
    TVInterpolatorObject* interpolator = nullptr;
    TVCommandBlock* block = nullptr;
    TVAnimClip* clip = nullptr;
};

constexpr const char* kNode = "w1_z01_n010.";

TEST_F(EngineProceduresTest, EveryObjectCommandTakesNilAndObjectsOfAnotherClassAsNil)
{
    const std::string paths[] = {"'NULL.x'", "'w1_z01_n010.missing'", "'w1_z01_n010.plain'", "nil", "42"};
    for (const TVCommandRow& row : rows) {
        bool takesObject = false;
        for (const TVCommandArg& arg : row.args)
            takesObject = takesObject || (arg.kind == TVArgKind::Object && !row.name.starts_with("Empty"));
        // Objects of the base class (EnableObject and its kin) take any object.
        if (!takesObject || row.args.front().kind != TVArgKind::Object || row.name.find("Enable") != std::string::npos)
            continue;
        for (const std::string& path : paths) {
            // Object arguments get the path under test and the others get 1, so one of the calls
            // built is RailSetPosition('NULL.x', 1).
            std::string call = row.name + "(";
            for (std::size_t i = 0; i < row.args.size(); ++i)
                call += std::string(i ? ", " : "") + (row.args[i].kind == TVArgKind::Object ? path : "1");
            call += ")";
            // A getter must give 0 or an empty string, while a command that returns nothing gives
            // an empty list and passes the loop below. The placeholder "<not run>" is neither, so
            // a chunk that broke off fails here too.
            const std::vector<std::string> got = Results(call);
            EXPECT_TRUE(engine.LastError().empty()) << call << ": " << engine.LastError();
            for (const std::string& value : got)
                EXPECT_TRUE(value == "0.000000" || value.empty()) << call << " gave " << value;
        }
    }
    // Nothing was touched.
    EXPECT_EQ(rail->Position(), 0.0f);
    EXPECT_FALSE(interpolator->IsPlaying());
    EXPECT_FALSE(clip->IsLooping());
    EXPECT_EQ(engine.GlobalNumber("started"), std::nullopt);
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(EngineProceduresTest, CommandsReachTheirObjectsByPathAndForwardInTheirOrder)
{
    ASSERT_TRUE(Run("CameraSetYaw(30) CameraSetPitch(120) SetCameraYawMax(20)"));
    EXPECT_FLOAT_EQ(cameras.Pitch(), 90);  // clamped
    EXPECT_FLOAT_EQ(cameras.YawMax(), 20);
    EXPECT_EQ(Results("GetCameraPitch(), GetCameraPitchMax()"), (std::vector<std::string>{"90.000000", "90.000000"}));

    // The upper bound first.
    ASSERT_TRUE(Run(std::string("CursorRailSetRange('") + kNode + "rail', 0.75, 0.25)"));
    EXPECT_FLOAT_EQ(rail->RangeLower(), 0.25f);
    EXPECT_FLOAT_EQ(rail->RangeUpper(), 0.75f);
    ASSERT_TRUE(Run(std::string("RailGotoPoint('") + kNode + "rail', 1)"));
    EXPECT_FLOAT_EQ(rail->Position(), 0.5f);
    EXPECT_EQ(Results(std::string("GetRailPointCount('") + kNode + "rail')"), (std::vector<std::string>{"3.000000"}));
    // Segment -1 stands for all segments, here the two between three points, so one call must
    // change both.
    ASSERT_TRUE(Run(std::string("RailSetSegmentValue('") + kNode + "rail', -1, 2.5)"));
    EXPECT_FLOAT_EQ(rail->SegmentValues(0)[0], 2.5f);
    EXPECT_FLOAT_EQ(rail->SegmentValues(1)[0], 2.5f);

    ASSERT_TRUE(Run(std::string("InterpolatorPlay('") + kNode + "glow') InterpolatorLoop('" + kNode +
                    "glow', true) InterpolatorSetTimeWarp('" + kNode + "glow', 2)"));
    EXPECT_TRUE(interpolator->IsPlaying());
    EXPECT_TRUE(interpolator->Interpolator()->IsLooping());
    EXPECT_FLOAT_EQ(interpolator->Interpolator()->Speed(), 2.0f);

    ASSERT_TRUE(Run(std::string("CommandBlockStart('") + kNode + "block') CommandBlockStartIfTrue('" + kNode +
                    "block', '" + kNode + "flag')"));
    EXPECT_EQ(engine.GlobalNumber("started"), 2.0);

    // The volume before the time; sounds play only while switched on.
    ASSERT_TRUE(Run("SoundSetVolumeWithTime('shared.sound.chime', -12, 0.5) SoundPlay('shared.sound.chime')"));
    // The script passes decibels before seconds and FadeVolume takes seconds before decibels, so
    // -12 and 0.5 arrive as 0.5 and -12.
    EXPECT_EQ(sound.fades, (std::vector<std::vector<float>>{{0.0f, 0.5f, -12.0f}}));
    EXPECT_EQ(sound.plays, 1);
    soundsOn = false;
    ASSERT_TRUE(Run("SoundPlay('shared.sound.chime')"));
    EXPECT_EQ(sound.plays, 1);

    ASSERT_TRUE(Run(std::string("AnimClipSetLooping('") + kNode + "clip', true)"));
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_EQ(Results(std::string("GetAnimClipLength('") + kNode + "clip')"), (std::vector<std::string>{"2.500000"}));

    ASSERT_TRUE(Run(std::string("EnableObjectPair('") + kNode + "plain', '" + kNode + "rail', false)"));
    EXPECT_FALSE(scene.ResolvePath("w1_z01_n010.plain")->Shown());
    EXPECT_TRUE(rail->Shown());  // a rail keeps no enable flag
    ASSERT_TRUE(Run(std::string("HotspotEnable('") + kNode + "plain', 1)"));
    EXPECT_TRUE(scene.ResolvePath("w1_z01_n010.plain")->Shown());
}

TEST_F(EngineProceduresTest, BadArgumentsAndRefusedIndicesAreLoggedAndTheChunkGoesOn)
{
    struct Case {
        std::string chunk;
        const char* logged;
    };
    const std::string railPath = std::string("'") + kNode + "rail'";
    // In Lua 0/0 is NaN and 1/0 is infinity, and neither can be an index. -1 lies below the
    // unsigned 32-bit range, and 2^31 = 2147483648 is one above the signed one. Point 3 and
    // segment 2 fit their number ranges but lie just past the rail's points 0 to 2 and segments 0
    // to 1, so the message names the rail.
    const Case cases[] = {
        {"RailGotoPoint(" + railPath + ", 0/0)", "argument #2 is not a finite number"},
        {"RailGotoPoint(" + railPath + ", 1/0)", "argument #2 is not a finite number"},
        {"RailGotoPoint(" + railPath + ", -1)", "argument #2 (-1.000000) is out of range 0..4294967295"},
        {"RailSetSegmentValue(" + railPath + ", 2^31, 1)", "is out of range -2147483648..2147483647"},
        {"RailGotoPoint(" + railPath + ", 3)", "RailGotoPoint: point 3 is not one of rail's"},
        {"RailSetSegmentValue2(" + railPath + ", 2, 1)", "RailSetSegmentValue2: segment 2 is not one of rail's"},
    };
    for (const Case& c : cases) {
        engine.RunScriptChunk(c.chunk + " after = '" + c.chunk + "'");
        EXPECT_GE(log.Count(c.logged), 1u) << c.chunk;
    }
    // The refused indices changed nothing; NaN angles and positions neither.
    EXPECT_EQ(rail->CurrentPoint(), 0u);
    // A NaN that got stored would fail the comparisons below, since it equals nothing, not even
    // itself. The starting value 0 must stand.
    ASSERT_TRUE(Run(std::string("RailSetPosition(") + railPath + ", 0/0) CameraSetYaw(0/0)"));
    EXPECT_EQ(rail->Position(), 0.0f);
    EXPECT_EQ(cameras.Yaw(), 0.0f);
}

TEST_F(EngineProceduresTest, AHandleReadsNilOnceItsObjectDies)
{
    ASSERT_TRUE(Run("s = SoundPlay('shared.sound.chime')"));
    EXPECT_EQ(engine.HandleCount(), 1u);
    ASSERT_TRUE(Run("SoundSetVolumeWithTime(s, -6, 1)"));
    EXPECT_EQ(sound.fades.size(), 1u);

    // A handle to a node object, then the node goes.
    engine.RegisterCommand("Keep", [this](TVScriptCall& call) { call.ReturnObject(rail); });
    ASSERT_TRUE(Run("r = Keep() RailSetPosition(r, 0.25)"));
    EXPECT_FLOAT_EQ(rail->Position(), 0.25f);
    // Destroys the rail while the script still holds r. The fixture's own rail pointer dangles
    // from here on, so the test looks at the getter's result, 0 instead of 3, and not at the
    // object.
    scene.ClearLists(kSceneNodeListsBit);
    ASSERT_TRUE(Run("RailSetPosition(r, 0.5) n = GetRailPointCount(r)"));
    EXPECT_EQ(engine.GlobalNumber("n"), 0.0);
    // Dropped handles go with the script's garbage.
    ASSERT_TRUE(Run("r = nil s = nil collectgarbage()"));
    // The count falls when the collector runs, hence the explicit collection in the chunk. Both
    // globals must be nil first, because a handle still referred to is kept.
    EXPECT_EQ(engine.HandleCount(), 0u);
}

TEST_F(EngineProceduresTest, GettersWantTheExactCellClassAndWarnOncePerVariableAfterTheTick)
{
    struct Case {
        const char* getter;
        const char* variable;
        std::string value;
    };
    const Case matches[] = {
        {"GetVariableBool", "flag", "true"},   {"GetVariableU32", "count", "7"},
        {"GetVariableS8", "level", "-3"},      {"GetVariableString", "title", "door"},
        {"GetVariableU8", "NULL", "0"},
    };
    for (const Case& c : matches) {
        const std::string path = std::string(c.variable) == "NULL" ? "NULL.x" : kNode + std::string(c.variable);
        // tostring keeps the Lua type in sight: a bool gives "true" and a whole number "7", where
        // Result would give "7.000000".
        engine.RegisterCommand("Text", [this](TVScriptCall& call) { results = {call.String(1)}; });
        Run(std::string("Text(tostring(") + c.getter + "('" + path + "')))");
        EXPECT_EQ(results, (std::vector<std::string>{c.value})) << c.getter;
    }
    EXPECT_EQ(warnings.PendingCount(), 0u);

    // Another cell class, asked every frame: 0, and one box after the tick.
    for (int frame = 0; frame < 30; ++frame) {
        // count is a U32 cell and level an S8 one, so both reads miss the class even though the
        // value 7 would fit an S32. Sixty misses must leave two warnings waiting.
        EXPECT_EQ(Results(std::string("GetVariableS32('") + kNode + "count')"), (std::vector<std::string>{"0.000000"}));
        Results(std::string("GetVariableU32('") + kNode + "level')");
    }
    EXPECT_TRUE(boxes.boxes.empty());  // none inside the tick
    warnings.ShowPending();
    // The text does not name the variable, so the two equal entries are one box for count and one
    // for level.
    EXPECT_EQ(boxes.boxes, (std::vector<std::string>{"Error: Incorrect type", "Error: Incorrect type"}));
    EXPECT_EQ(log.Count("WARNING: Incorrect type"), 2u);
    // This call finds nothing left to show. The read after it misses on a variable already warned
    // about, so the last call adds no box either.
    warnings.ShowPending();
    Results(std::string("GetVariableS32('") + kNode + "count')");
    warnings.ShowPending();
    EXPECT_EQ(boxes.boxes.size(), 2u);  // the same variables stay quiet

    // A block starts only on a true bool of the bool class.
    Run(std::string("CommandBlockStartIfTrue('") + kNode + "block', '" + kNode + "count')");
    // count holds 7, which Lua itself would take as true, but its cell is not a bool.
    EXPECT_EQ(engine.GlobalNumber("started"), std::nullopt);
}

TEST_F(EngineProceduresTest, OnlyRowsOverClassesOfTheThreeDTablesAreLeftOutWithoutADevice)
{
    TVScriptEngine flat;
    const std::size_t registered = RegisterCommandRows(flat, rows, /*threeD=*/false);
    std::vector<std::string> threeD;
    for (const TVCommandRow& row : rows)
        if (row.threeDOnly)
            threeD.push_back(row.name);
    // The rails are the engine core's only class of the 3-D tables.
    EXPECT_EQ(threeD, (std::vector<std::string>{"CursorRailSetRange", "RailSetPosition", "RailGotoPoint",
                                                 "GetRailPointCount", "RailSetSegmentValue",
                                                 "RailSetSegmentValue2"}));
    EXPECT_EQ(registered, rows.size() - threeD.size());
    // The name was not registered, so the chunk calls a nil global and fails. The commands in the
    // next chunk are registered and run without an object.
    EXPECT_FALSE(flat.RunScriptChunk("RailSetPosition('x', 1)"));
    EXPECT_TRUE(flat.RunScriptChunk("InterpolatorPlay('x') CameraSetYaw(10) GetVariableBool('x')"));
}

}  // namespace
}  // namespace vt
