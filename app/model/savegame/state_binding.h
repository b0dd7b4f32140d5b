#pragma once
// A saved game-state variable and its binding to the live one. The loaded game
// keeps its own typed cell for every variable of the file; while the game is
// the live one, each saved variable refers to the live TVStateVariable of the
// same name ("global.state." + group + "." + name). Game state is changed in
// one way everywhere: write the saved cell, then ApplyToGame copies the value
// into the live cell, whose change event tells the objects that watch it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/object/value.h"

namespace vt {

class TVBase;
class TVStateVariable;

// Where the live game's objects are found by their dotted paths (the scene).
class TVStatePathResolver {
public:
    virtual ~TVStatePathResolver() = default;
    // The object at the path, nullptr when there is none.
    virtual TVBase* ResolvePath(std::string_view path) = 0;
};

// The saved and the live cell hold the same type: the same kind, where the two
// text kinds (string, name string) count as one.
bool SameValueType(TVValueKind a, TVValueKind b);

enum class TVApplyResult : std::uint8_t {
    Written,      // the value was copied (the target fired only on a real change)
    NotBound,     // no live variable, or it has no cell
    TypeMismatch  // the live cell holds another type: nothing written
};

class TVSavedVariable {
public:
    TVSavedVariable(std::string name, std::unique_ptr<TVValue> value);
    ~TVSavedVariable();
    TVSavedVariable(const TVSavedVariable&) = delete;
    TVSavedVariable& operator=(const TVSavedVariable&) = delete;

    // The name within its group ("bridge_at200").
    const std::string& Name() const { return m_name; }
    TVValue& Value() { return *m_value; }
    const TVValue& Value() const { return *m_value; }

    // The live variable, nullptr when unbound. The binding is dropped by itself
    // when the live variable dies.
    TVStateVariable* LiveVariable() const { return m_live; }
    void BindLive(TVStateVariable* live);

    // Saved cell into the live cell. A saved text gives the live game what
    // the game reads of it: the text up to a NUL.
    TVApplyResult ApplyToGame();
    // Live cell into the saved cell: what the game's behaviours changed while
    // the game was played reaches the next save. A live text that still reads
    // as the saved one leaves the saved bytes as they are.
    TVApplyResult CopyFromGame();

private:
    void OnLiveDestroyed();

    std::string m_name;
    std::unique_ptr<TVValue> m_value;
    TVStateVariable* m_live = nullptr;
};

// The live group object "global.state." + group. Only a plain group name is
// looked up: an empty one, one holding ".", or "NULL" gives nullptr, so a name
// from a file never reaches an object outside the game state.
TVBase* FindLiveStateGroup(TVStatePathResolver& resolver, std::string_view group);
// The live state variable of that name in the group object (ASCII case
// ignored, the last child of that name wins); nullptr when there is none or
// the object there is not a game-state variable.
TVStateVariable* FindLiveStateVariable(TVBase* group, std::string_view name);

}  // namespace vt
