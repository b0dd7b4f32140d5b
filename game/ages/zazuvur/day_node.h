#pragma once
// ZazuvurDayNode: what the Zazuvur-by-day node behaviours share. They read
// their members when the node is bound and, when the node has loaded, show
// the state the game's variables describe; none writes a variable but
// through the signal device. Members become references, so an object that
// dies before the behaviour is found as nothing. Every step is nil-safe: a
// member naming nothing leaves the step out, one naming an object of
// another class gives one warning and leaves it out too. Variables are read
// from their cells whatever the cell's type.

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

class TVValue;
struct TVBehaviourContext;

class ZazuvurDayNode : public TVAIObject {
public:
    // The set-up waits for the node-loaded event; subscribing again on a
    // later visit keeps the one subscription.
    void Activate() override;

protected:
    using Ref = std::unique_ptr<TVBaseRef>;
    using RefList = std::vector<Ref>;

    explicit ZazuvurDayNode(const TVBehaviourContext& context);

    // --- binding ---
    Ref Bind(std::string_view member) const;
    // "name[0]" .. "name[count - 1]".
    RefList BindArray(std::string_view member, std::size_t count) const;
    // Members the lines carry that no step uses.
    void BindUnused(std::initializer_list<std::string_view> members);
    void BindUnusedArray(std::string_view member, std::size_t count);
    void ReadUnusedNumbers(std::initializer_list<std::string_view> members);
    void ReadUnusedStrings(std::initializer_list<std::string_view> members);

    // What a reference names now: nil for nothing, and for an object of
    // another class (with one warning).
    template <typename T>
    T* As(TVBaseRef& reference) const
    {
        return CheckedCast<T>(reference.Resolve(), Name() + ": \"" + reference.Name() + "\"");
    }
    static TVBase* Resolved(const Ref& reference) { return reference ? reference->Resolve() : nullptr; }

    // --- the steps ---
    // The panel shows the source at the source's frame.
    void Show(TVBaseRef& panel, TVBaseRef& source) const;
    static void Loop(TVBaseRef& video);
    // The whole video, or every video of an animated texture, from the start.
    static void PlayWhole(TVBaseRef& video);
    void SetVisible(TVBaseRef& drawable, bool visible) const;
    static void Enable(TVBaseRef& object, bool enabled);
    void SetRailTime(TVBaseRef& rail, float t) const;
    void SetRailPoint(TVBaseRef& rail, std::uint32_t point) const;
    // The rail's cursor kept within its first tenth: the lever does not move.
    void BlockRail(TVBaseRef& rail) const;
    // The video at the frame the variable holds, kept within the video.
    void GotoFrameOf(TVBaseRef& video, TVBaseRef& frameVariable) const;

    // --- the game's variables, from their cells ---
    const TVValue* CellOf(TVBaseRef& variable) const;
    bool ReadBool(TVBaseRef& variable) const;
    std::int32_t ReadS32(TVBaseRef& variable) const;
    std::uint8_t ReadU8(TVBaseRef& variable) const;
    // A saved fraction (a position along a rail or a video) taken into
    // 0 .. 1 first, NaN to 0: past its ends it would put the rail and the
    // frame conversion outside what they hold. Logged once per behaviour.
    float ReadFraction(TVBaseRef& variable);

    const TVBehaviourContext& m_context;

private:
    RefList m_unused;
    std::vector<std::int32_t> m_unusedNumbers;
    std::vector<std::string> m_unusedStrings;
    bool m_fractionLogged = false;
};

}  // namespace vt
