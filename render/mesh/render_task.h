#pragma once
// "ares::RenderTask", the unit that draws one primitive with one effect under
// one world matrix. Geometric instances hold lists of them; the drawable of a
// scene-graph node hands them its world matrix and draws them.
//
// A draw: nothing while inactive; the visibility against the view camera is
// worked out again after any change of matrix or bounds; then, for every pass
// of the effect (BeginPass answers whether another follows), the world matrix,
// the primitive's BeginDraw, the render-state cache's Apply, Draw and EndDraw;
// vertex blending is switched off afterwards.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/mesh/primitive.h"

namespace vt {

class TVCamera;
class TVClassRegistry;
class TVEffect;
class TVSceneNode;
class TVSkinBone;

class TVRenderTask final : public TVResource {
public:
    // Passes beyond this many are not drawn: an effect that always answers
    // that another pass follows must not hang the frame.
    static constexpr std::uint32_t kMaxPasses = 16;

    // The record's layout depends on the version of the object file being
    // read, which `registry` knows; the registry also reads the objects of
    // the record. The context gives the serial number and what the task
    // draws with.
    explicit TVRenderTask(TVPrimitiveContext& context, TVClassRegistry* registry = nullptr);
    // The copy: name, serial, enabled and active; the matrix object, the
    // interleaved primitive and the effect shared (a reference each), an
    // indexed triangle list cloned; no owner; the world matrix and the two
    // bytes before the enabled flag copied; visible, shown, not dirty.
    TVRenderTask(const TVRenderTask& source);
    ~TVRenderTask() override;

    void LoadFromStream(TVStream& stream) override;
    // See the reader for the layout. A primitive or effect of another class
    // is released (logged) and the task keeps none.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    void Draw();
    // visible := the primitive's test against the camera, and not dirty.
    void UpdateVisibility(const TVCamera& camera);
    void SetWorldMatrix(const Matrix& m);
    void SetTrackBounds(bool flag);
    // active := flag and enabled.
    void SetActive(bool flag) { m_active = flag && m_enabled; }
    // Shows or hides the task; a hidden task draws nothing, whatever its
    // visibility against the camera.
    void SetShown(bool flag) { m_hidden = !flag; }
    // The bone of that name of an indexed triangle list's skinning
    // parameters; null for other primitives and lists without skinning.
    TVSkinBone* FindPart(std::string_view name) const;

    // The node that holds the task (through its geometric instance); not
    // owned: the node clears it before it goes.
    void SetOwner(TVSceneNode* owner) { m_owner = owner; }
    TVSceneNode* Owner() const { return m_owner; }

    TVPrimitive* Primitive() const { return m_primitive.Get(); }
    void SetPrimitive(TVResourceRef<TVPrimitive> primitive);
    TVEffect* Effect() const { return m_effect; }
    // Takes a reference to the effect (null: none).
    void SetEffect(TVEffect* effect);
    TVResource* MatrixObject() const { return m_matrixObject.Get(); }

    const Matrix& WorldMatrix() const { return m_world; }
    float Distance() const { return m_distance; }
    std::uint32_t ExtraValue() const { return m_extra; }
    std::uint32_t Serial() const { return m_serial; }
    bool IsEnabled() const { return m_enabled; }
    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    bool IsShown() const { return !m_hidden; }
    bool IsDirty() const { return m_dirty; }
    bool TracksBounds() const { return m_trackBounds; }
    // The world box the task's own matrix gives the primitive, when it tracks
    // bounds; the primitive's world box otherwise.
    TVBox WorldBox() const;
    // What the render-state flag named ("ares::RenderState" and its name, or
    // empty): the task reads no more of it.
    const std::string& RenderStateName() const { return m_renderStateName; }
    // Passes drawn since creation, for tests and benchmarks.
    std::uint64_t PassesDrawn() const { return m_passesDrawn; }

private:
    void ReadRenderState(TVStream& stream, std::int32_t fileVersion);
    void ReadEffect(TVStream& stream);
    void TakeEffect(TVResourceRef<TVResource> object, std::string_view where);
    void DrawPass();

    TVPrimitiveContext* m_context;
    TVClassRegistry* m_registry;
    TVResourceRef<TVResource> m_matrixObject;
    TVResourceRef<TVPrimitive> m_primitive;
    // The effect, held as the resource it is.
    TVResourceRef<TVResource> m_effectObject;
    TVEffect* m_effect = nullptr;
    TVSceneNode* m_owner = nullptr;
    Matrix m_world = kIdentityMatrix;
    TVBox m_worldBox;
    float m_distance = 0;
    std::uint32_t m_extra = 0;
    std::uint32_t m_serial = 0;
    std::string m_renderStateName;
    std::uint64_t m_passesDrawn = 0;
    // The two pairs of bytes before the enabled flag, as created.
    std::uint8_t m_byte0 = 0;
    std::uint8_t m_byte1 = 1;
    std::uint8_t m_byte2 = 0;
    std::uint8_t m_byte3 = 1;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_trackBounds = false;
    bool m_active = true;
    bool m_dirty = false;
    bool m_hidden = false;
};

}  // namespace vt
