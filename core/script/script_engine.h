#pragma once
// The script engine that command blocks and the game's console lines run in:
// one Lua state whose globals are the engine's script commands.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace vt {

// The arguments of one script command and the values it returns to the script.
// Arguments are read as the game's commands read them: numbers and strings, a
// missing or mistyped argument reading as 0 or "".
class TVScriptCall {
public:
    explicit TVScriptCall(lua_State* state) : m_state(state) {}

    int ArgumentCount() const;
    double Number(int index) const;  // 1-based
    std::string String(int index) const;
    bool IsNumber(int index) const;
    bool IsString(int index) const;

    void ReturnNumber(double value);
    void ReturnString(std::string_view value);
    void ReturnBool(bool value);
    int ReturnCount() const { return m_returns; }

private:
    lua_State* m_state;
    int m_returns = 0;
};

// A command throws (any std::exception) to raise a script error with its message.
using TVScriptCommand = std::function<void(TVScriptCall&)>;

class TVScriptEngine {
public:
    TVScriptEngine();
    ~TVScriptEngine();
    TVScriptEngine(const TVScriptEngine&) = delete;
    TVScriptEngine& operator=(const TVScriptEngine&) = delete;

    // Registers (or replaces) a global command of that name.
    void RegisterCommand(const std::string& name, TVScriptCommand command);

    // Runs one chunk under the chunk name "<console>". A chunk that fails to
    // compile or run is logged as a warning with the script's error text and
    // the function returns false.
    bool RunScriptChunk(std::string_view text);

    // The error text of the last failing chunk, empty after a success.
    const std::string& LastError() const { return m_lastError; }

private:
    static int Trampoline(lua_State* state);

    lua_State* m_state = nullptr;
    // Commands live here, not in Lua userdata, so their lifetime is ours.
    std::vector<std::unique_ptr<TVScriptCommand>> m_commands;
    std::string m_lastError;
};

}  // namespace vt
