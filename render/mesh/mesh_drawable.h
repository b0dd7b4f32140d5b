#pragma once
// TVMeshDrawable (object type 3): puts a geometry file's mesh into a node. It
// holds the file's scene-graph tree ("atlas::Node") under a frame node of its
// own that places it in the node's world, sits in a render layer like every
// drawable, and draws the tree's render tasks when the layer draws. The lights
// of the tree shine on its own tasks only, in the frame of the tree's nodes.
// A skinned mesh takes its bone poses from a hierarchy of the node (a root
// node, object type 22) every frame, and may start one of that hierarchy's
// clips, so that the clip moves the mesh.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/frame/drawable.h"

namespace vt {

namespace gfx {
class Device;
}

class TVClassCatalog;
class TVClassRegistry;
class TVRenderTask;
class TVRootNode;
class TVSceneLight;
class TVSceneNode;
class TVStream;

struct TVMeshContext {
    TVDrawableDeps host;
    // Where the tree's lights are set; null: they are not.
    gfx::Device* device = nullptr;
    // The configuration's "Meshes" display toggle; empty: on.
    std::function<bool()> meshesShown;
};

class TVMeshDrawable final : public TVDrawable {
public:
    static constexpr std::int32_t kTypeId = 3;
    // The layer a mesh record names when it wants the plain one: depth test
    // and writes on, drawn over the panorama of its group.
    static constexpr std::int32_t kMeshLayer = 4;

    // Visible from creation. The registry reads the geometry and resolves the
    // pose source; it must outlive the drawable's load.
    TVMeshDrawable(TVEventRegistry& events, const TVMeshContext& context, TVClassRegistry* registry);
    ~TVMeshDrawable() override;

    // See ReadMeshRecord in the .cpp for the layout. A record cut short
    // throws TVStreamError; a geometry object of another class than
    // "atlas::Node" (or none) is logged and leaves the drawable empty.
    void LoadFromStream(TVStream& stream) override;
    // Poses the skinned parts from the pose source (resolved, and its clip
    // started, on the first frame that finds it).
    void Update() override;

    void SetAlpha(float /*value*/) override {}
    void SetBlendMode(std::uint32_t /*source*/, std::uint32_t /*destination*/) override {}
    Matrix GetWorldMatrix() const override { return m_placement; }

    // The placement frame; the geometry hangs below it. Null while empty.
    TVSceneNode* Frame() const { return m_frame.Get(); }
    TVSceneNode* Geometry() const { return m_geometry.Get(); }
    const Matrix& Placement() const { return m_placement; }
    const std::string& PoseSourcePath() const { return m_posePath; }
    const std::string& ClipName() const { return m_clipName; }
    // The resolved pose source; cleared when it dies.
    TVRootNode* PoseSource() const { return m_poseSource; }
    // Render tasks drawn since creation, for tests and benchmarks.
    std::uint64_t TasksDrawn() const { return m_tasksDrawn; }

protected:
    void DrawVisible() override;

private:
    struct PlacedLight {
        TVSceneNode* node;
        TVSceneLight* light;
    };

    void CollectLights(TVSceneNode& node);
    void ResolvePoseSource();
    void OnPoseSourceDestroyed();
    void PoseSkinnedParts();

    const TVMeshContext* m_context;
    TVClassRegistry* m_registry;
    Matrix m_placement = kIdentityMatrix;
    std::string m_posePath;
    std::string m_clipName;
    // The frame goes after the geometry it parents (members die in reverse).
    TVResourceRef<TVSceneNode> m_frame;
    TVResourceRef<TVSceneNode> m_geometry;
    std::vector<PlacedLight> m_lights;
    std::vector<TVRenderTask*> m_tasks;
    TVRootNode* m_poseSource = nullptr;
    bool m_clipStarted = false;
    std::uint64_t m_tasksDrawn = 0;
};

// Offers the mesh drawable (type 3). The context outlives every registry
// filled from the catalog.
void OfferMeshDrawableClass(TVClassCatalog& catalog, const TVMeshContext& context);

}  // namespace vt
