#pragma once
// The sprite overlay: group drawables drawn after the screen effects, with
// depth off, through one of two fixed orthographic cameras.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/camera/camera.h"

namespace vt {

class TVDrawable;
class TVRenderStateCache;
class TVTransformState;

// What the overlay reads of the shell when it draws.
class TVSpriteOverlayHost {
public:
    virtual ~TVSpriteOverlayHost() = default;
    // The "Sprites" display toggle of the configuration.
    virtual bool SpritesShown() const = 0;
    // The current node's world and zone numbers.
    virtual std::uint32_t CurrentWorld() const = 0;
    virtual std::uint32_t CurrentZone() const = 0;
};

class TVSpriteOverlay {
public:
    // Cache and transform state are not owned and must outlive the overlay.
    TVSpriteOverlay(TVRenderStateCache& cache, TVTransformState& transforms);
    TVSpriteOverlay(const TVSpriteOverlay&) = delete;
    TVSpriteOverlay& operator=(const TVSpriteOverlay&) = delete;

    // Not owned. Without a host the sprites show, with the camera of any
    // world but world 6 zone 6.
    void SetHost(const TVSpriteOverlayHost* host) { m_host = host; }
    // Run after the sprites are drawn: the materials forget the last class
    // they set up, as the sprites' own setup has replaced its states.
    void SetMaterialClassReset(std::function<void()> reset) { m_materialClassReset = std::move(reset); }

    // Not owned; the drawables leave the list before they die.
    void Add(TVDrawable* drawable);
    void Remove(TVDrawable* drawable);
    const std::vector<TVDrawable*>& Drawables() const { return m_drawables; }

    void Draw();

    // Camera A serves world 6 zone 6, camera B every other node.
    const TVCamera& CameraA() const { return m_cameraA; }
    const TVCamera& CameraB() const { return m_cameraB; }

private:
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    const TVSpriteOverlayHost* m_host = nullptr;
    std::function<void()> m_materialClassReset;
    TVCamera m_cameraA;
    TVCamera m_cameraB;
    std::vector<TVDrawable*> m_drawables;
};

}  // namespace vt
