#pragma once
// Two lists of objects the main loop re-tests once per frame: the objects that
// fire events when they come into view, stay in it and leave it, and the video
// surfaces, whose drawn-this-frame flags start every frame clear.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

// An object that fires its own enter, stay and leave events.
class TVVisibilityTrigger {
public:
    virtual ~TVVisibilityTrigger() = default;
    virtual void UpdateVisibility() = 0;
};

class TVVideoSurfaceFlag {
public:
    virtual ~TVVideoSurfaceFlag() = default;
    virtual void ClearDrawnThisFrame() = 0;
};

class TVVisibilityRegistry {
public:
    TVVisibilityRegistry() = default;
    TVVisibilityRegistry(const TVVisibilityRegistry&) = delete;
    TVVisibilityRegistry& operator=(const TVVisibilityRegistry&) = delete;

    // Neither list owns its objects; each leaves before it dies. Adding an
    // object already listed adds nothing; AddVideoSurface gives its index.
    std::size_t AddVideoSurface(TVVideoSurfaceFlag* surface);
    void RemoveVideoSurface(TVVideoSurfaceFlag* surface);
    void AddTrigger(TVVisibilityTrigger* trigger);
    void RemoveTrigger(TVVisibilityTrigger* trigger);

    // Re-tests every trigger, then clears every video surface's flag. A
    // trigger's events may add or remove triggers (itself too): each one
    // listed when its turn comes is tested once, none after it left.
    void UpdateFrame();

    std::size_t VideoSurfaceCount() const { return m_surfaces.size(); }
    std::size_t TriggerCount() const { return m_triggers.size(); }

private:
    std::vector<TVVideoSurfaceFlag*> m_surfaces;
    std::vector<TVVisibilityTrigger*> m_triggers;
    // The next trigger UpdateFrame tests, while it runs.
    std::size_t m_nextTrigger = 0;
    bool m_updating = false;
};

}  // namespace vt
