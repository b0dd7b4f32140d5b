#include "core/script/script_engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/log.h"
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
    auto path = TVLog::FilePath();
    TVLog::Close();
    std::string log = testkit::ReadFileText(path);
    EXPECT_NE(log.find("] WARNING: [string \"<console>\"]:1: no such node"), std::string::npos) << log;
}

TEST(ScriptEngine, ScriptsCannotReachFilesOrProcesses)
{
    TVScriptEngine engine;
    for (const char* chunk : {"io.open('/etc/passwd')", "os.execute('true')", "dofile('/etc/passwd')",
                              "loadfile('/etc/passwd')"})
        EXPECT_FALSE(engine.RunScriptChunk(chunk)) << chunk;
    EXPECT_TRUE(engine.RunScriptChunk("local s = string.format('%d', math.floor(2.5))"));
}

}  // namespace
}  // namespace vt
