#pragma once
// VudurirBehaviour: what the Vudurir's behaviours share. They resolve their
// members when the node's objects exist and, when the node has loaded, set
// its machines up as the game state says; none writes a variable. Over the
// binding and the steps of every age's nodes, the base gives the ones the
// age's nodes are written in: a member that must name something, the source
// a panel shows, the video moves, the rail's cursor range and sounds. Each
// step is nil-safe as the shared ones are.

#include <string_view>

#include "game/kit/age_node_behaviour.h"

namespace vt {

class VudurirBehaviour : public AgeNodeBehaviour {
protected:
    explicit VudurirBehaviour(const TVBehaviourContext& context);

    // What a member the node's lines must fill names now; nil, with one
    // warning that the step is left out, when it names nothing.
    TVBase* Expect(TVBaseRef& reference) const;

    // --- the steps ---
    // The source the panel shows now; nil for none.
    TVBase* ShownOn(TVBaseRef& panel) const;
    static void Loop(TVBase* video);
    // The whole video from frame 1.
    static void Play(TVBase* video);
    // Show, loop and play: a running machine.
    void Run(TVBaseRef& panel, TVBaseRef& video) const;
    // Optimised for a video that plays for the whole stay.
    static void Optimise(TVBase* video);
    // The cursor range is given lower bound first.
    void SetRailRange(TVBaseRef& rail, float lower, float upper) const;
    void PlaySound(TVBaseRef& sound) const;
    void StopSound(TVBaseRef& sound) const;

    // Logs a value of the game state that names none of the things the step
    // chooses from; the step then changes nothing.
    void WarnOutOfRange(std::string_view what, unsigned value) const;
};

}  // namespace vt
