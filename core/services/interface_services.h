#pragma once
// What the engine core asks of the game-interface behaviours: on a node load
// the user controls' cursor leaves its busy state, and, when a behaviour has
// asked for it, the node-driven music and lake-sound rules run instead of the
// music player's own selection; a click plays one of the cursor's actions.
//
// The interface behaviours implement it; TVNullInterfaceServices stands in
// while they are absent (no cursor, no music rules).
//
// Everything here runs on the main thread.

#include <cstddef>

namespace vt {

class TVInterfaceServices {
public:
    virtual ~TVInterfaceServices() = default;

    // Unless the cursor is busy, its action `index` plays ("aiusercontrols").
    virtual void PlayCursorAction(std::size_t index) = 0;
    // The cursor's action is over: it is no longer busy.
    virtual void EndCursorAction() = 0;
    // The node-driven music and lake-sound state rules.
    virtual void UpdateMusicState() = 0;
};

class TVNullInterfaceServices final : public TVInterfaceServices {
public:
    void PlayCursorAction(std::size_t) override {}
    void EndCursorAction() override {}
    void UpdateMusicState() override {}
};

}  // namespace vt
