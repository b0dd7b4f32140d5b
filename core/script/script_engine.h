#pragma once
// The script engine that command blocks and the game's console lines run in:
// one Lua state whose globals are the engine's script commands.

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace vt {

class TVBase;
class TVScriptEngine;

// A command's argument the command cannot take: a number that is not finite
// or out of the range of its integer. It ends the chunk as a script error.
class TVScriptArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one script command and the values it returns to the script.
// Arguments are read as the game's commands read them: numbers and strings, a
// missing or mistyped argument reading as 0 or "".
class TVScriptCall {
public:
    explicit TVScriptCall(lua_State* state, TVScriptEngine* engine = nullptr) : m_state(state), m_engine(engine) {}

    int ArgumentCount() const;
    double Number(int index) const;  // 1-based
    std::string String(int index) const;
    bool IsNumber(int index) const;
    bool IsString(int index) const;
    // A boolean, or a number other than 0; false when missing.
    bool Bool(int index) const;
    // A number truncated toward zero, within minimum..maximum; a missing
    // argument reads as 0. Throws TVScriptArgumentError for a number that is
    // not finite or lies outside the range.
    std::int64_t Integer(int index, std::int64_t minimum, std::int64_t maximum) const;
    // An object: a dotted path, resolved now, or a handle a command returned
    // (nullptr once its object is gone); nullptr for anything else.
    TVBase* Object(int index) const;

    void ReturnNumber(double value);
    void ReturnString(std::string_view value);
    void ReturnBool(bool value);
    // A handle the script can hand back to commands; nil for nullptr.
    void ReturnObject(TVBase* object);
    int ReturnCount() const { return m_returns; }

private:
    lua_State* m_state;
    TVScriptEngine* m_engine;
    int m_returns = 0;
};

// A command throws (any std::exception) to raise a script error with its
// message; anything else it throws is caught too and raises a plain error.
using TVScriptCommand = std::function<void(TVScriptCall&)>;

// Lines come from the game's files, so a chunk is held to budgets: an endless
// loop stops at kInstructionBudget virtual-machine instructions (a nested
// chunk, run by a command, spends the budget of the chunk that called it),
// and the state allocates at most kMemoryBudget bytes. Either ends the chunk
// with a script error, logged like any other.
class TVScriptEngine {
public:
    static constexpr std::int64_t kInstructionBudget = 10'000'000;
    static constexpr std::size_t kMemoryBudget = 64u << 20;

    // `instructionBudget`: a smaller budget, for tests.
    explicit TVScriptEngine(std::int64_t instructionBudget = kInstructionBudget);
    ~TVScriptEngine();
    TVScriptEngine(const TVScriptEngine&) = delete;
    TVScriptEngine& operator=(const TVScriptEngine&) = delete;

    // Registers (or replaces) a global command of that name.
    void RegisterCommand(const std::string& name, TVScriptCommand command);

    // Runs one chunk under the chunk name "<console>". A chunk that fails to
    // compile or run is logged as a warning with the script's error text and
    // the function returns false. Chunks are source text only: a precompiled
    // chunk (its first byte 0x1b) is refused and logged.
    bool RunScriptChunk(std::string_view text);
    // With a budget of 0 chunks run without an instruction budget (the
    // benchmark's comparison).
    void SetInstructionBudget(std::int64_t instructions) { m_instructionBudget = instructions; }

    // How object arguments given as dotted paths are found (the scene's
    // resolver); without one a path names nothing.
    void SetObjectResolver(std::function<TVBase*(std::string_view path)> resolver)
    {
        m_resolver = std::move(resolver);
    }
    TVBase* ResolveObject(std::string_view path) const { return m_resolver ? m_resolver(path) : nullptr; }
    // Handles the scripts hold now.
    std::size_t HandleCount() const { return m_handles.size(); }

    // A global of the state as a number; nothing when it is not a number.
    std::optional<double> GlobalNumber(const std::string& name) const;
    // A global of the state as text (a number as its text); nothing when it
    // is neither.
    std::optional<std::string> GlobalString(const std::string& name) const;

    // The error text of the last failing chunk, empty after a success.
    const std::string& LastError() const { return m_lastError; }

private:
    friend class TVScriptCall;
    class ObjectWatch;

    void PushHandle(lua_State* state, TVBase* object);
    TVBase* HandleObject(lua_State* state, int index) const;
    static int CollectHandle(lua_State* state);
    static int Trampoline(lua_State* state);
    static void CountHook(lua_State* state, lua_Debug* debug);
    static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);

    std::size_t m_allocated = 0;
    std::int64_t m_instructionBudget;
    // Hook ticks left to the outermost running chunk; the depth of chunks
    // running inside each other through commands.
    std::int64_t m_ticksLeft = 0;
    int m_chunkDepth = 0;
    lua_State* m_state = nullptr;
    // Commands live here, not in Lua userdata, so their lifetime is ours.
    std::vector<std::unique_ptr<TVScriptCommand>> m_commands;
    std::function<TVBase*(std::string_view)> m_resolver;
    // An object handle is a userdata holding an id; its watch clears when the
    // object dies and goes when the script drops the handle.
    std::unordered_map<std::uint32_t, std::unique_ptr<ObjectWatch>> m_handles;
    std::uint32_t m_nextHandle = 0;
    std::string m_lastError;
};

}  // namespace vt
