#pragma once
// ZazuvurDayNode: what the Zazuvur-by-day node behaviours share. They read
// their members when the node is bound and, when the node has loaded, show
// the state the game's variables describe; none writes a variable but
// through the signal device. Members become references, so an object that
// dies before the behaviour is found as nothing. Over the binding and the
// steps of every age's nodes, the base gives the video moves, the blocked
// lever rail, a video held at a saved frame and the signed and fraction
// reads, each nil-safe as the shared ones are. Variables are read from their
// cells whatever the cell's type.

#include <cstdint>

#include "game/kit/age_node_behaviour.h"

namespace vt {

class ZazuvurDayNode : public AgeNodeBehaviour {
public:
    // The set-up waits for the node-loaded event; subscribing again on a
    // later visit keeps the one subscription.
    void Activate() override;

protected:
    explicit ZazuvurDayNode(const TVBehaviourContext& context);

    static TVBase* Resolved(const Ref& reference) { return reference ? reference->Resolve() : nullptr; }

    // --- the steps ---
    static void Loop(TVBaseRef& video);
    // The whole video, or every video of an animated texture, from the start.
    static void PlayWhole(TVBaseRef& video);
    // The rail's cursor kept within its first tenth: the lever does not move.
    void BlockRail(TVBaseRef& rail) const;
    // The video at the frame the variable holds, kept within the video.
    void GotoFrameOf(TVBaseRef& video, TVBaseRef& frameVariable) const;

    // --- the game's variables, from their cells ---
    std::int32_t ReadS32(TVBaseRef& variable) const;
    // A saved fraction (a position along a rail or a video) taken into
    // 0 .. 1 first, NaN to 0: past its ends it would put the rail and the
    // frame conversion outside what they hold. Logged once per behaviour.
    float ReadFraction(TVBaseRef& variable);

private:
    bool m_fractionLogged = false;
};

}  // namespace vt
