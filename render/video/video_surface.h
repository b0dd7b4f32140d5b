#pragma once
// TVVideoSurface (object type 27), the panel: a rectangle placed in the
// node's 3-D space that shows one source, a video, an animated texture or a
// picture texture. It draws the source's picture as it is when it draws (a
// video's current frame, an animated texture through its multi-pass
// material), and never plays, stops or moves the source itself.
//
// The panel lies in its own x-z plane, centred on its position, its width
// along x and its height along z (up), facing -y: with no turn it faces the
// default camera, which looks along +y. Its orientation turns it about x,
// then y, then z, in degrees.
//
// It joins the visibility registry while it lives: once a frame the registry
// asks it whether it is in view, and it fires its enter-view event when it
// comes into view and its in-view event on every update while it is there.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"
#include "render/frame/drawable.h"
#include "render/frame/visibility_registry.h"

namespace vt {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class TVAnimatedTexture;
class TVClassCatalog;
class TVMaterialContext;
class TVPictureTexture;
class TVRenderStateCache;
class TVScene;
class TVStream;
class TVTexture;
class TVTransformState;
class TVVideo;

// What the panels are made with. Nothing is owned; everything must outlive
// the panels. Without a device, cache or transform state panels load, lay
// out and fire their view events, but draw nothing; without a visibility
// registry they fire no view events.
class TVVideoSurfaceContext {
public:
    struct Deps {
        TVDrawableDeps host;
        gfx::Device* device = nullptr;
        TVRenderStateCache* cache = nullptr;
        TVTransformState* transforms = nullptr;
        // Draws the animated textures, and forgets the material it set up
        // last when a panel sets the stages itself.
        TVMaterialContext* materials = nullptr;
        TVVisibilityRegistry* visibility = nullptr;
        // The configuration's "Panels" display toggle; empty: on.
        std::function<bool()> panelsShown;
    };

    TVVideoSurfaceContext();
    explicit TVVideoSurfaceContext(Deps deps);
    ~TVVideoSurfaceContext();
    TVVideoSurfaceContext(const TVVideoSurfaceContext&) = delete;
    TVVideoSurfaceContext& operator=(const TVVideoSurfaceContext&) = delete;

    const Deps& Services() const { return m_deps; }
    // The panels' vertex layout (position, colour, one texture coordinate);
    // null without a device.
    gfx::VertexDeclaration* Declaration() const { return m_declaration.get(); }

private:
    Deps m_deps;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
};

// The record as it is stored.
struct TVVideoSurfaceRecord {
    std::string name;
    // The dotted path of what the panel shows first; empty: nothing.
    std::string sourcePath;
    Vector3 position;
    // Degrees about x, y and z.
    Vector3 orientation;
    float width = 0;
    float height = 0;
    std::int32_t renderLayer = TVDrawable::kNoLayer;
    std::int32_t layerGroup = TVDrawable::kDefaultGroup;
    bool visible = false;
};

// 4 bytes skipped, the name and the source's path (scrambled strings), the
// position (3 f32), the orientation (3 f32, degrees), the width and height
// (f32), the render layer and the layer group (s32) and the visible byte. A
// record cut short throws TVStreamError.
TVVideoSurfaceRecord ReadVideoSurfaceRecord(TVStream& stream);

class TVVideoSurface final : public TVDrawable, public TVVisibilityTrigger, public TVVideoSurfaceFlag {
public:
    static constexpr std::uint32_t kTypeId = 27;
    // The layer that writes depth only, where an enabled panel marks the
    // depth of what it covers.
    static constexpr std::int32_t kDepthOnlyLayer = 5;

    // The scene resolves the source's path when the panel loads; not owned,
    // it must outlive the load (without one no source is found).
    TVVideoSurface(TVEventRegistry& events, const TVVideoSurfaceContext& context, const TVScene* scene);
    // Leaves the visibility registry.
    ~TVVideoSurface() override;

    // Reads the record (ReadVideoSurfaceRecord) and applies it: the panel
    // shows the source the path names, when it names one.
    void LoadFromStream(TVStream& stream) override;
    void Apply(const TVVideoSurfaceRecord& record);

    // --- the source ---
    // A video, an animated texture or a picture texture: with a quality-off
    // value of 2 the panel is hidden and shows nothing new; otherwise it
    // becomes visible, leaves its old source when that differs and shows the
    // new one, which keeps its frame and its play state. Nil or an object of
    // another class changes nothing.
    void SetSource(TVBase* source);
    // What SetSource attached last; nullptr once it dies.
    TVBase* CurrentSource() const { return m_source; }
    // The source when it is of that class, else nullptr.
    TVVideo* SourceVideo() const;
    TVAnimatedTexture* SourceAnimatedTexture() const;
    TVPictureTexture* SourcePicture() const;

    // --- placement ---
    const Vector3& Position() const { return m_position; }
    const Vector3& Orientation() const { return m_orientation; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetPosition(float x, float y, float z) override;
    // Degrees about x, then y, then z.
    void SetOrientation(float x, float y, float z);
    void SetSize(float width, float height);
    Matrix GetWorldMatrix() const override { return m_world; }
    // The panel's four corners in the world: bottom left, top left, top
    // right, bottom right.
    std::array<Vector3, 4> Corners() const;

    // The panel's roll on the screen in degrees: 360 - atan2(y, x) x 180/pi
    // of its up direction projected by the view camera (screen x right, y
    // up, in the screen's proportions), so an upright panel gives 270; 0
    // without a camera controller.
    float GetScreenAngle() const;

    // --- the panel's own settings ---
    // The word the behaviours hand over with PanelSetMode; kept, read by
    // nothing of the drawing.
    float Mode() const { return m_mode; }
    void SetMode(float mode) { m_mode = mode; }
    // Enabled, the panel moves to the depth-only layer and marks the depth of
    // what it covers; disabled, it goes back to its own layer.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // 0 transparent .. 1 opaque; an animated texture's material takes it too.
    float Opacity() const { return m_opacity; }
    void SetAlpha(float value) override;
    // The blend factors a plain picture is drawn with.
    void SetBlendMode(std::uint32_t source, std::uint32_t destination) override;

    // --- view events: (panel) and the tag ---
    template <auto Method, typename T>
    void SubscribeEnterView(T* object, std::uint32_t tag = 0)
    {
        m_enterView.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeEnterView(T* object)
    {
        m_enterView.Remove<Method>(object);
    }
    template <auto Method, typename T>
    void SubscribeInView(T* object, std::uint32_t tag = 0)
    {
        m_inView.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeInView(T* object)
    {
        m_inView.Remove<Method>(object);
    }
    TVNotifyEvent& EnterViewEvent() { return m_enterView; }
    TVNotifyEvent& InViewEvent() { return m_inView; }
    bool InView() const { return m_isInView; }

    // --- the visibility registry's calls ---
    // In view: visible, enabled (its shown flag), in a render layer, and not
    // wholly outside the view camera's frustum.
    void UpdateVisibility() override;
    void ClearDrawnThisFrame() override { m_drawnThisFrame = false; }
    bool DrawnThisFrame() const { return m_drawnThisFrame; }

protected:
    void DrawVisible() override;

private:
    void RebuildWorld();
    bool InsideFrustum() const;
    void DrawPicture(const TVTexture& texture);
    void DrawAnimated(TVAnimatedTexture& texture);
    void DrawQuad();
    void LeaveSource();
    void OnSourceDestroyed();

    const TVVideoSurfaceContext* m_context;
    const TVScene* m_scene;
    TVBase* m_source = nullptr;
    Vector3 m_position;
    Vector3 m_orientation;
    float m_width = 1;
    float m_height = 1;
    Matrix m_world = kIdentityMatrix;
    std::int32_t m_ownLayer = kNoLayer;
    float m_mode = 0;
    bool m_enabled = false;
    float m_opacity = 1;
    std::uint32_t m_sourceBlend;
    std::uint32_t m_destinationBlend;
    bool m_isInView = false;
    bool m_drawnThisFrame = false;
    TVNotifyEvent m_enterView;
    TVNotifyEvent m_inView;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Offers the panel (type 27) to the class registry. The context outlives
// every registry filled from the catalog.
void OfferVideoSurfaceClass(TVClassCatalog& catalog, const TVVideoSurfaceContext& context);

using TVVideoSurfaceRef = TVTypedRef<TVVideoSurface>;

}  // namespace vt
