#pragma once
// VudurirBehaviour: what the Vudurir's behaviours share. They resolve their
// members when the node's objects exist and, when the node has loaded, set
// its machines up as the game state says; none writes a variable. The base
// gives the binding (a reference per member or element, and the members the
// lines carry that no step uses, bound all the same so every line is
// accepted) and the handful of steps every node is written in: showing a
// source on a panel, the video moves, layer states, drawables, hotspots,
// rails and sounds. Each step is nil-safe: a member naming nothing leaves the
// step out, one naming an object of another class gives one warning and
// leaves it out too.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/kit/checked_cast.h"

namespace vt {

class TVRail;
class TVValue;
struct TVBehaviourContext;

class VudurirBehaviour : public TVAIObject {
protected:
    using Ref = std::unique_ptr<TVBaseRef>;
    using RefList = std::vector<Ref>;

    explicit VudurirBehaviour(const TVBehaviourContext& context);

    // --- binding: a reference per member, per element "name[i]", or per
    // element "name[i][j]", row by row ---
    Ref Bind(std::string_view member) const;
    RefList BindArray(std::string_view member, std::size_t count) const;
    RefList BindArray2D(std::string_view member, std::size_t rows, std::size_t columns) const;
    // Members the lines carry that no step uses.
    void BindUnused(std::initializer_list<std::string_view> members);
    void BindUnusedArray(std::string_view member, std::size_t count);
    void ReadUnusedNumbers(std::initializer_list<std::string_view> members);
    void ReadUnusedStrings(std::initializer_list<std::string_view> members);
    void ReadUnusedFloats(std::initializer_list<std::string_view> members);

    // What a reference names now: nil for nothing, and for an object of
    // another class (with one warning).
    template <typename T>
    T* As(TVBaseRef& reference) const
    {
        return CheckedCast<T>(reference.Resolve(), Name() + ": \"" + reference.Name() + "\"");
    }

    // What a member the node's lines must fill names now; nil, with one
    // warning that the step is left out, when it names nothing.
    TVBase* Expect(TVBaseRef& reference) const;

    // --- the steps ---
    // The panel shows the source at the source's frame, unrestarted.
    void Show(TVBaseRef& panel, TVBaseRef& source) const;
    // The source the panel shows now; nil for none.
    TVBase* ShownOn(TVBaseRef& panel) const;
    static void Loop(TVBase* video);
    // The whole video from frame 1.
    static void Play(TVBase* video);
    // Show, loop and play: a running machine.
    void Run(TVBaseRef& panel, TVBaseRef& video) const;
    // Optimised for a video that plays for the whole stay.
    static void Optimise(TVBase* video);
    // The cube node's layer of the state the string names.
    void SetLayer(TVBaseRef& cube, const std::string& state) const;
    void SetVisible(TVBaseRef& drawable, bool visible) const;
    void Enable(TVBaseRef& hotspot, bool enabled) const;
    // Rail steps; the cursor range is given lower bound first.
    void SetRailTime(TVBaseRef& rail, float t) const;
    void SetRailPoint(TVBaseRef& rail, std::uint32_t point) const;
    void SetRailRange(TVBaseRef& rail, float lower, float upper) const;
    void PlaySound(TVBaseRef& sound) const;
    void StopSound(TVBaseRef& sound) const;

    // A state variable's value read from its cell whatever the cell's type
    // (as the game reads these); 0 or false without a variable or a cell.
    const TVValue* CellOf(TVBaseRef& variable) const;
    std::uint8_t ReadU8(TVBaseRef& variable) const;
    bool ReadBool(TVBaseRef& variable) const;

    // Logs a value of the game state that names none of the things the step
    // chooses from; the step then changes nothing.
    void WarnOutOfRange(std::string_view what, unsigned value) const;

    const TVBehaviourContext& m_context;

private:
    RefList m_unused;
    std::vector<std::int32_t> m_unusedNumbers;
    std::vector<std::string> m_unusedStrings;
    std::vector<float> m_unusedFloats;
};

}  // namespace vt
