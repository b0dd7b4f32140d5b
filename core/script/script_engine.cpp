/*
 * Runs the game's Lua scripts in one interpreter state with a memory budget, an instruction budget
 * and a reduced library. RegisterCommand publishes a C++ command as a Lua global; a call enters
 * Trampoline, which wraps the stack in a TVScriptCall and turns exceptions into Lua errors.
 * Objects reach scripts as userdata holding only an id into m_handles, where an ObjectWatch
 * follows the object's life, so a stale handle gives null instead of a dangling pointer.
 * RunScriptChunk compiles and runs text, may be entered again from a command, and leaves any error
 * text in m_lastError.
 */
#include "core/script/script_engine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "core/log.h"
#include "core/object/base.h"

namespace vt {

namespace {

constexpr const char* kHandleType = "vt.object";

std::string ArgumentText(int index)
{
    return "argument #" + std::to_string(index);
}

}  // namespace

// Watches one object for a handle; the object's death clears it.
class TVScriptEngine::ObjectWatch final : public TVEventTarget {
public:
    explicit ObjectWatch(TVBase& object) : TVEventTarget(&object.Events()), m_object(&object)
    {
        object.SubscribeDestroy<&ObjectWatch::OnDestroyed>(this);
    }
    // A handle may be collected while its object still lives; without this the object's destroy
    // event would call into a freed watch.
    ~ObjectWatch() { UnhookEvents(); }
    TVBase* Object() const { return m_object; }

private:
    void OnDestroyed() { m_object = nullptr; }
    TVBase* m_object;
};

bool TVScriptCall::Bool(int index) const
{
    if (index > ArgumentCount())
        return false;
    // Strings go through lua_tonumber, so "1" is true while "0" and "true" are false, the last
    // because it is not a number. Nil, tables and handles are false.
    switch (lua_type(m_state, index)) {
    case LUA_TBOOLEAN: return lua_toboolean(m_state, index) != 0;
    case LUA_TNUMBER:
    case LUA_TSTRING: return lua_tonumber(m_state, index) != 0;
    default: return false;
    }
}

std::int64_t TVScriptCall::Integer(int index, std::int64_t minimum, std::int64_t maximum) const
{
    // Truncated toward zero before the range test: for 0..255, 255.9 passes as 255 and -0.5 as 0,
    // while 256 throws. Text that is no number arrives as 0. Trampoline turns the throw into a Lua
    // error.
    const double value = std::trunc(Number(index));
    if (!std::isfinite(value))
        throw TVScriptArgumentError(ArgumentText(index) + " is not a finite number");
    if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum))
        throw TVScriptArgumentError(ArgumentText(index) + " (" + std::to_string(value) + ") is out of range " +
                                    std::to_string(minimum) + ".." + std::to_string(maximum));
    return static_cast<std::int64_t>(value);
}

TVBase* TVScriptCall::Object(int index) const
{
    if (index > ArgumentCount() || m_engine == nullptr)
        return nullptr;
    switch (lua_type(m_state, index)) {
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(m_state, index, &length);
        return m_engine->ResolveObject(std::string_view(text, length));
    }
    case LUA_TUSERDATA: return m_engine->HandleObject(m_state, index);
    default: return nullptr;
    }
}

void TVScriptCall::ReturnObject(TVBase* object)
{
    if (object == nullptr || m_engine == nullptr)
        lua_pushnil(m_state);
    else
        m_engine->PushHandle(m_state, object);
    ++m_returns;
}

void TVScriptEngine::PushHandle(lua_State* state, TVBase* object)
{
    // Every push makes a new id and watch, so one object pushed twice has two handles, each freed
    // on its own.
    const std::uint32_t id = ++m_nextHandle;
    m_handles[id] = std::make_unique<ObjectWatch>(*object);
    *static_cast<std::uint32_t*>(lua_newuserdata(state, sizeof(std::uint32_t))) = id;
    luaL_getmetatable(state, kHandleType);
    lua_setmetatable(state, -2);
}

TVBase* TVScriptEngine::HandleObject(lua_State* state, int index) const
{
    void* data = lua_touserdata(state, index);
    if (data == nullptr || !lua_getmetatable(state, index))
        return nullptr;
    luaL_getmetatable(state, kHandleType);
    // Only a block with this very metatable starts with an id; other userdata must not be read as
    // one.
    const bool handle = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    if (!handle)
        return nullptr;
    const auto found = m_handles.find(*static_cast<const std::uint32_t*>(data));
    return found != m_handles.end() ? found->second->Object() : nullptr;
}

int TVScriptEngine::CollectHandle(lua_State* state)
{
    auto* engine = static_cast<TVScriptEngine*>(lua_touserdata(state, lua_upvalueindex(1)));
    if (auto* id = static_cast<const std::uint32_t*>(lua_touserdata(state, 1)))
        engine->m_handles.erase(*id);
    return 0;
}

int TVScriptCall::ArgumentCount() const
{
    // Reads the live top of the stack, so values pushed by the Return methods count as well; a
    // command has to read its arguments before it returns anything.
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
    // The conversion rewrites the stack slot, so after String a number argument answers IsString
    // rather than IsNumber. Nil, booleans and tables have no text and give an empty string.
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

namespace {

// The count hook runs every kHookInterval instructions.
constexpr int kHookInterval = 1000;

}  // namespace

void* TVScriptEngine::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize)
{
    // Only growth is charged: a block going from 100 to 300 bytes needs 200, and with 150 left the
    // request fails while the old block stays valid.
    auto& engine = *static_cast<TVScriptEngine*>(self);
    if (newSize == 0) {
        std::free(block);
        engine.m_allocated -= oldSize;
        return nullptr;
    }
    // Beyond the budget the allocation fails, which Lua turns into a memory
    // error of the chunk (shrinking always succeeds).
    if (newSize > oldSize && newSize - oldSize > kMemoryBudget - engine.m_allocated)
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr)
        engine.m_allocated = engine.m_allocated - oldSize + newSize;
    return moved;
}

TVScriptEngine::TVScriptEngine(std::int64_t instructionBudget)
    : m_instructionBudget(instructionBudget), m_state(lua_newstate(&TVScriptEngine::Allocate, this))
{
    // lua_newstate already allocates through Allocate, so m_allocated must have its starting value
    // before m_state is initialised. Null means that the state could not be allocated.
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
    // The base library can still load files by name and compile chunks of
    // any kind, precompiled ones too, which the virtual machine does not
    // check; take those away, and the string library's way of making them.
    for (const char* name : {"dofile", "loadfile", "load", "loadstring"}) {
        lua_pushnil(m_state);
        lua_setglobal(m_state, name);
    }
    lua_getglobal(m_state, "string");
    lua_pushnil(m_state);
    lua_setfield(m_state, -2, "dump");
    lua_pop(m_state, 1);
    // The hook finds the engine through the registry.
    lua_pushlightuserdata(m_state, this);
    lua_setfield(m_state, LUA_REGISTRYINDEX, "vt.engine");
    luaL_newmetatable(m_state, kHandleType);
    lua_pushlightuserdata(m_state, this);
    lua_pushcclosure(m_state, &TVScriptEngine::CollectHandle, 1);
    lua_setfield(m_state, -2, "__gc");
    // Scripts cannot reach or change what a handle holds.
    lua_pushboolean(m_state, 0);
    lua_setfield(m_state, -2, "__metatable");
    lua_pop(m_state, 1);
}

TVScriptEngine::~TVScriptEngine()
{
    // Closing runs CollectHandle for the remaining handles, which erases from m_handles; the
    // members still exist here because they are destroyed after this body.
    lua_close(m_state);
}

void TVScriptEngine::RegisterCommand(const std::string& name, TVScriptCommand command)
{
    // Held by unique_ptr so that the address given to Lua stays valid when the vector grows.
    // Registering a name again replaces the global, but the older command stays for closures that
    // still refer to it.
    m_commands.push_back(std::make_unique<TVScriptCommand>(std::move(command)));
    lua_pushlightuserdata(m_state, m_commands.back().get());
    lua_pushlightuserdata(m_state, this);
    lua_pushcclosure(m_state, &TVScriptEngine::Trampoline, 2);
    lua_setglobal(m_state, name.c_str());
}

// Lua raises errors with longjmp, which must not cross C++ frames that own
// anything: the command runs inside the try block and the error is raised only
// after its locals are gone.
int TVScriptEngine::Trampoline(lua_State* state)
{
    auto* command = static_cast<TVScriptCommand*>(lua_touserdata(state, lua_upvalueindex(1)));
    auto* engine = static_cast<TVScriptEngine*>(lua_touserdata(state, lua_upvalueindex(2)));
    char message[512];
    message[0] = '\0';
    int returns = 0;
    try {
        TVScriptCall call(state, engine);
        (*command)(call);
        returns = call.ReturnCount();
    } catch (const std::exception& e) {
        std::strncpy(message, e.what(), sizeof message - 1);
        message[sizeof message - 1] = '\0';
        // An empty message marks success below, so an exception without text needs words of its
        // own.
        if (message[0] == '\0')
            std::strcpy(message, "script command failed");
    } catch (...) {
        // Nothing may unwind through the interpreter's frames.
        std::strcpy(message, "script command failed");
    }
    // The message goes in through %s, since a percent sign in it would otherwise be read as a
    // format.
    if (message[0] != '\0')
        return luaL_error(state, "%s", message);
    return returns;
}

// Counts the outermost chunk's instructions down; once they are spent every
// further instruction fails, so that a chunk catching the error with pcall
// cannot go on looping.
void TVScriptEngine::CountHook(lua_State* state, lua_Debug*)
{
    lua_getfield(state, LUA_REGISTRYINDEX, "vt.engine");
    auto* engine = static_cast<TVScriptEngine*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (engine == nullptr || --engine->m_ticksLeft > 0)
        return;
    lua_sethook(state, &TVScriptEngine::CountHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "instruction budget of the chunk spent (%d instructions)",
               static_cast<int>(engine->m_instructionBudget));
}

bool TVScriptEngine::RunScriptChunk(std::string_view text)
{
    // Escape is the first byte of Lua's precompiled format, which luaL_loadbuffer would accept as
    // readily as source text.
    if (!text.empty() && text.front() == '\x1b') {
        m_lastError = "precompiled chunk refused";
        TVLog::WarningLine(m_lastError);
        return false;
    }
    int top = lua_gettop(m_state);
    // A chunk started by a command inside another chunk shares the outer one's countdown, so
    // nesting does not renew the budget.
    const bool outermost = m_chunkDepth == 0;
    if (outermost && m_instructionBudget > 0) {
        // Rounded up to whole ticks: 2500 instructions give (2500 + 999) / 1000 = 3 ticks, and the
        // third hook call raises the error, at about 3000 instructions. A budget of 0 or less sets
        // no hook.
        m_ticksLeft = (m_instructionBudget + kHookInterval - 1) / kHookInterval;
        lua_sethook(m_state, &TVScriptEngine::CountHook, LUA_MASKCOUNT, kHookInterval);
    }
    ++m_chunkDepth;
    int status = luaL_loadbuffer(m_state, text.data(), text.size(), "<console>");
    if (status == 0)
        status = lua_pcall(m_state, 0, 0, 0);
    --m_chunkDepth;
    if (outermost)
        lua_sethook(m_state, nullptr, 0, 0);
    if (status == 0) {
        m_lastError.clear();
        lua_settop(m_state, top);
        return true;
    }
    const char* error = lua_tostring(m_state, -1);
    // Copied before lua_settop, after which Lua may collect the text. An error value without a
    // text form, as from error({}), gives the fallback.
    m_lastError = error != nullptr ? error : "unknown script error";
    lua_settop(m_state, top);
    TVLog::WarningLine(m_lastError);
    return false;
}

std::optional<double> TVScriptEngine::GlobalNumber(const std::string& name) const
{
    lua_getglobal(m_state, name.c_str());
    std::optional<double> value;
    // Checked by type, so text such as "12" is not taken as a number; GlobalString does accept a
    // number and gives its text.
    if (lua_type(m_state, -1) == LUA_TNUMBER)
        value = lua_tonumber(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

std::optional<std::string> TVScriptEngine::GlobalString(const std::string& name) const
{
    lua_getglobal(m_state, name.c_str());
    std::optional<std::string> value;
    const int type = lua_type(m_state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* text = lua_tolstring(m_state, -1, &length);
        value = std::string(text, length);
    }
    lua_pop(m_state, 1);
    return value;
}

}  // namespace vt
