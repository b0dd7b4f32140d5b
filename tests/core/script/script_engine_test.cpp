/*
 * Drives the script engine through small Lua chunks and checks both what registered commands
 * receive and return and what a chunk is kept from doing. A failing chunk makes RunScriptChunk
 * return false and leaves its message in LastError, and the next successful chunk clears that
 * message. Several tests therefore run a good chunk after a bad one to see that the engine still
 * works. Each test builds its own engine, so commands and globals do not carry over, whereas the
 * log is shared by the whole process.
 */
#include "core/script/script_engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/log.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

TEST(ScriptEngine, CommandsReadNumbersAndStringsAndReturnValues)
{
    TVScriptEngine engine;
    std::vector<std::string> calls;
    engine.RegisterCommand("SetNode", [&](TVScriptCall& call) {
        calls.push_back(call.String(1) + "|" + std::to_string(static_cast<int>(call.Number(2))) + "|" +
                        call.String(3) + "|" + std::to_string(call.ArgumentCount()));
    });
    engine.RegisterCommand("Twice", [](TVScriptCall& call) { call.ReturnNumber(call.Number(1) * 2); });
    EXPECT_TRUE(engine.RunScriptChunk("SetNode(\"w1_z03_n060\", 2.0)"));
    // The inner command runs first and its 42 is read as the string "42"; the string "7" is read
    // as a number and the number 5 as a string. In the chunk before, the missing third argument
    // reads as an empty string and the count stays 2.
    EXPECT_TRUE(engine.RunScriptChunk("SetNode(Twice(21), \"7\", 5)"));
    EXPECT_EQ(calls, (std::vector<std::string>{"w1_z03_n060|2||2", "42|7|5|3"}));
}

TEST(ScriptEngine, FailingChunksAreLoggedAsWarningsAndTheEngineGoesOn)
{
    testkit::TempDir dir;
    ASSERT_TRUE(TVLog::Open(dir.Path()));
    TVLog::SetLevel(3);
    TVScriptEngine engine;
    engine.RegisterCommand("Fail", [](TVScriptCall&) { throw std::runtime_error("no such node"); });
    EXPECT_FALSE(engine.RunScriptChunk("this is not lua"));
    EXPECT_NE(engine.LastError().find("<console>"), std::string::npos);
    EXPECT_FALSE(engine.RunScriptChunk("Fail()"));
    EXPECT_NE(engine.LastError().find("no such node"), std::string::npos);
    EXPECT_FALSE(engine.RunScriptChunk("Unknown(1)"));
    EXPECT_TRUE(engine.RunScriptChunk("x = 1"));
    EXPECT_TRUE(engine.LastError().empty());
    // The path is taken while the log is open, and the file is read after Close, when its lines
    // have been written out.
    auto path = TVLog::FilePath();
    TVLog::Close();
    std::string log = testkit::ReadFileText(path);
    EXPECT_NE(log.find("] WARNING: [string \"<console>\"]:1: no such node"), std::string::npos) << log;
}

TEST(ScriptEngine, ScriptsCannotReachFilesOrProcesses)
{
    TVScriptEngine engine;
    // In standard Lua io.open and loadfile report a missing file by returning nil, without raising
    // an error. A failing chunk thus shows that the call itself is unavailable, not that the file
    // is absent.
    for (const char* chunk : {"io.open('/etc/passwd')", "os.execute('true')", "dofile('/etc/passwd')",
                              "loadfile('/etc/passwd')"})
        EXPECT_FALSE(engine.RunScriptChunk(chunk)) << chunk;
    EXPECT_TRUE(engine.RunScriptChunk("local s = string.format('%d', math.floor(2.5))"));
}

// Nothing a line says can make precompiled code: the virtual machine does not
// check it, so a crafted one reads and writes where it likes.
TEST(ScriptEngine, PrecompiledChunksAreRefusedAndCannotBeMade)
{
    testkit::LogCapture log;
    TVScriptEngine engine;
    const std::string bytecode = "\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00";
    EXPECT_FALSE(engine.RunScriptChunk(bytecode));
    EXPECT_EQ(log.Count("WARNING: precompiled chunk refused"), 1u);
    for (const char* chunk : {"load(function() return nil end)", "loadstring('x = 1')", "string.dump(print)"})
        EXPECT_FALSE(engine.RunScriptChunk(chunk)) << chunk;
    EXPECT_FALSE(engine.GlobalNumber("x").has_value());
}

TEST(ScriptEngine, EndlessAndGreedyChunksStopAtTheirBudgets)
{
    testkit::LogCapture log;
    // A small budget ends the endless loops quickly. It is counted afresh for each outer chunk,
    // which is why the short chunk after each failure succeeds.
    TVScriptEngine engine(100'000);
    int calls = 0;
    engine.RegisterCommand("Nested", [&](TVScriptCall&) {
        ++calls;
        engine.RunScriptChunk("local i = 0 while i < 10 do i = i + 1 end");
    });
    const char* chunks[] = {
        "while true do end",
        // Catching the error does not buy more instructions.
        "while true do pcall(function() while true do end end) end",
        // Chunks a command runs spend the budget of the chunk that called it.
        "while true do Nested() end",
        "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) end",
    };
    for (const char* chunk : chunks) {
        EXPECT_FALSE(engine.RunScriptChunk(chunk)) << chunk;
        EXPECT_TRUE(engine.RunScriptChunk("after = 1")) << "the engine goes on after " << chunk;
    }
    // Shows that Nested really ran, so its loop was stopped by the budget and not by an unknown
    // name.
    EXPECT_GT(calls, 0);
    // Three and not four, because the table-filling chunk need not end with this message.
    EXPECT_GE(log.Count("instruction budget of the chunk spent"), 3u);
    // A chunk within the budget runs to its end.
    EXPECT_TRUE(engine.RunScriptChunk("n = 0 for i = 1, 1000 do n = n + i end"));
    EXPECT_EQ(engine.GlobalNumber("n"), 500500.0);
}

TEST(ScriptEngine, NoExceptionOfACommandCrossesIntoTheInterpreter)
{
    TVScriptEngine engine;
    // An int carries no message and the next exception has an empty one, so both must come out
    // with the general text.
    engine.RegisterCommand("ThrowsInt", [](TVScriptCall&) { throw 42; });
    engine.RegisterCommand("ThrowsEmpty", [](TVScriptCall&) { throw std::runtime_error(""); });
    EXPECT_FALSE(engine.RunScriptChunk("ThrowsInt()"));
    EXPECT_NE(engine.LastError().find("script command failed"), std::string::npos);
    EXPECT_FALSE(engine.RunScriptChunk("ThrowsEmpty()"));
    EXPECT_NE(engine.LastError().find("script command failed"), std::string::npos);
    EXPECT_TRUE(engine.RunScriptChunk("ok = pcall(ThrowsInt) == false"));
}

}  // namespace
}  // namespace vt
