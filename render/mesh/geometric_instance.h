#pragma once
// "atlas::GeometricInstance" and "atlas::GeometricInstanceLOD": the geometry
// of a scene-graph node, its render tasks grouped into levels of detail. No
// level is chosen by distance: every level's tasks are collected and drawn
// alike, and the instance record's active flag switches all of them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

class TVClassRegistry;
class TVRenderTask;
class TVSkinBone;

class TVGeometricInstanceLOD final : public TVResource {
public:
    // The record's layout depends on the version of the object file being
    // read, which `registry` knows; the registry also reads its objects.
    explicit TVGeometricInstanceLOD(TVClassRegistry* registry = nullptr) : m_registry(registry) {}
    // The copy: the name and a copy of every render task, in order.
    TVGeometricInstanceLOD(const TVGeometricInstanceLOD& source);
    ~TVGeometricInstanceLOD() override;

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, u32 count, that many objects: render tasks
    // join the list in stream order; other objects are released (nobody else
    // holding them, they go), absent ones skipped.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    void AddTask(TVResourceRef<TVRenderTask> task);
    std::size_t TaskCount() const { return m_tasks.size(); }
    TVRenderTask* Task(std::size_t index) const { return index < m_tasks.size() ? m_tasks[index].Get() : nullptr; }

    // Appends the tasks to the caller's list, which does not own them.
    void CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const;
    // The first bone of that name among the tasks' primitives; null when none.
    TVSkinBone* FindPart(std::string_view name) const;
    void SetOwner(TVSceneNode* node);
    TVSceneNode* Owner() const { return m_owner; }
    void SetActive(bool flag);
    void SetWorldMatrix(const Matrix& m);
    void SetTasksShown(bool flag);

private:
    TVClassRegistry* m_registry;
    std::vector<TVResourceRef<TVRenderTask>> m_tasks;
    TVSceneNode* m_owner = nullptr;
};

class TVGeometricInstance final : public TVNodeGeometry {
public:
    explicit TVGeometricInstance(TVClassRegistry* registry = nullptr) : m_registry(registry) {}
    // The copy: the name and a copy of every level, in order; no owner.
    TVGeometricInstance(const TVGeometricInstance& source);
    ~TVGeometricInstance() override;

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, u32 count, the active flag (u8), that many
    // objects: levels join the list in stream order and take the active flag
    // at once; other objects are released, absent ones skipped.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    void AddLevel(TVResourceRef<TVGeometricInstanceLOD> level);
    std::size_t LevelCount() const { return m_levels.size(); }
    TVGeometricInstanceLOD* Level(std::size_t index) const
    {
        return index < m_levels.size() ? m_levels[index].Get() : nullptr;
    }

    // --- the node's view of its geometry ---
    TVResourceRef<TVNodeGeometry> CloneGeometry() const override;
    void SetOwner(TVSceneNode* node) override;
    void SetWorldMatrix(const Matrix& world) override;
    void CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const override;
    void SetTasksVisible(bool visible) override;
    TVResource* FindPart(std::string_view name) const override;

    TVSceneNode* Owner() const { return m_owner; }
    void SetActive(bool flag);

private:
    TVClassRegistry* m_registry;
    std::vector<TVResourceRef<TVGeometricInstanceLOD>> m_levels;
    TVSceneNode* m_owner = nullptr;
};

}  // namespace vt
