#include "core/script/script_engine.h"

#include <cstring>
#include <exception>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "core/log.h"

namespace vt {

int TVScriptCall::ArgumentCount() const
{
    return lua_gettop(m_state);
}

double TVScriptCall::Number(int index) const
{
    return index <= ArgumentCount() ? lua_tonumber(m_state, index) : 0.0;
}

std::string TVScriptCall::String(int index) const
{
    if (index > ArgumentCount())
        return {};
    std::size_t length = 0;
    // lua_tolstring turns a number argument into its text, as the commands expect.
    const char* text = lua_tolstring(m_state, index, &length);
    return text != nullptr ? std::string(text, length) : std::string();
}

bool TVScriptCall::IsNumber(int index) const
{
    return index <= ArgumentCount() && lua_type(m_state, index) == LUA_TNUMBER;
}

bool TVScriptCall::IsString(int index) const
{
    return index <= ArgumentCount() && lua_type(m_state, index) == LUA_TSTRING;
}

void TVScriptCall::ReturnNumber(double value)
{
    lua_pushnumber(m_state, value);
    ++m_returns;
}

void TVScriptCall::ReturnString(std::string_view value)
{
    lua_pushlstring(m_state, value.data(), value.size());
    ++m_returns;
}

void TVScriptCall::ReturnBool(bool value)
{
    lua_pushboolean(m_state, value ? 1 : 0);
    ++m_returns;
}

TVScriptEngine::TVScriptEngine() : m_state(luaL_newstate())
{
    if (m_state == nullptr)
        throw std::bad_alloc();
    // The game's scripts use the base and string libraries only; no io or os,
    // so a chunk cannot reach the user's files.
    lua_pushcfunction(m_state, luaopen_base);
    lua_call(m_state, 0, 0);
    lua_pushcfunction(m_state, luaopen_string);
    lua_call(m_state, 0, 0);
    lua_pushcfunction(m_state, luaopen_math);
    lua_call(m_state, 0, 0);
    lua_pushcfunction(m_state, luaopen_table);
    lua_call(m_state, 0, 0);
    // The base library can still load files by name; take those away too.
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(m_state);
        lua_setglobal(m_state, name);
    }
}

TVScriptEngine::~TVScriptEngine()
{
    lua_close(m_state);
}

void TVScriptEngine::RegisterCommand(const std::string& name, TVScriptCommand command)
{
    m_commands.push_back(std::make_unique<TVScriptCommand>(std::move(command)));
    lua_pushlightuserdata(m_state, m_commands.back().get());
    lua_pushcclosure(m_state, &TVScriptEngine::Trampoline, 1);
    lua_setglobal(m_state, name.c_str());
}

// Lua raises errors with longjmp, which must not cross C++ frames that own
// anything: the command runs inside the try block and the error is raised only
// after its locals are gone.
int TVScriptEngine::Trampoline(lua_State* state)
{
    auto* command = static_cast<TVScriptCommand*>(lua_touserdata(state, lua_upvalueindex(1)));
    char message[512];
    message[0] = '\0';
    int returns = 0;
    try {
        TVScriptCall call(state);
        (*command)(call);
        returns = call.ReturnCount();
    } catch (const std::exception& e) {
        std::strncpy(message, e.what(), sizeof message - 1);
        message[sizeof message - 1] = '\0';
        if (message[0] == '\0')
            std::strcpy(message, "script command failed");
    }
    if (message[0] != '\0')
        return luaL_error(state, "%s", message);
    return returns;
}

bool TVScriptEngine::RunScriptChunk(std::string_view text)
{
    int top = lua_gettop(m_state);
    int status = luaL_loadbuffer(m_state, text.data(), text.size(), "<console>");
    if (status == 0)
        status = lua_pcall(m_state, 0, 0, 0);
    if (status == 0) {
        m_lastError.clear();
        lua_settop(m_state, top);
        return true;
    }
    const char* error = lua_tostring(m_state, -1);
    m_lastError = error != nullptr ? error : "unknown script error";
    lua_settop(m_state, top);
    TVLog::WarningLine(m_lastError);
    return false;
}

}  // namespace vt
