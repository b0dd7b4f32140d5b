#pragma once
// The scene-graph resources of the game's geometry files: "atlas::Node", a
// tree of nodes each with a local and a world matrix and optionally a
// geometric instance, a light or a camera; "ares::Matrix", a plain matrix; and
// the folders (node object type 7) that group node objects in a node file.
//
// The classes a node holds are read by the class registry; a node recognises
// them by the roles below, which the geometric instance, light and camera
// classes take on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/object/base.h"
#include "core/object/resource.h"

namespace vt {

class TVClassRegistry;
class TVRenderTask;
class TVSceneNode;
struct TVClassContext;

inline constexpr std::string_view kSceneNodeClassName = "atlas::Node";
inline constexpr std::string_view kMatrixClassName = "ares::Matrix";

// What a node asks of its geometric instance ("atlas::GeometricInstance").
class TVNodeGeometry : public TVResource {
public:
    // A copy of the same class, its render tasks copied.
    virtual TVResourceRef<TVNodeGeometry> CloneGeometry() const = 0;
    virtual void SetOwner(TVSceneNode* node) = 0;
    virtual void SetWorldMatrix(const Matrix& world) = 0;
    // Appends the render tasks of every level, in order.
    virtual void CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const = 0;
    virtual void SetTasksVisible(bool visible) = 0;
    // A named part of the geometry (a skinning entry), or null.
    virtual TVResource* FindPart(std::string_view name) const = 0;
};

// The roles of a node's light ("atlas::Light") and camera
// ("atlas::CameraPerspective"): the node keeps them, nothing more.
class TVNodeLight : public TVResource {};
class TVNodeCamera : public TVResource {};

class TVSceneNode final : public TVResource {
public:
    // The node's layout depends on the version of the object file being
    // read, which `registry` knows; the registry also reads the objects the
    // node holds. Without one only records without objects can be read.
    explicit TVSceneNode(TVClassRegistry* registry = nullptr);
    // The copy: name, local and world matrices, the two flag bytes, a copy of
    // the geometric instance bound to the copy, and copies of all children,
    // each parented to the copy. Light, camera and attachments are not copied.
    TVSceneNode(const TVSceneNode& source);
    ~TVSceneNode() override;

    static constexpr std::int32_t kNewestFileVersion = 14;

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, the local matrix, one object (a geometric
    // instance, light or camera; any other class is released), the child
    // count and the children (nodes; other objects are released), and from
    // version 11 on one byte more.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    // Every render task of the subtree: this node's, then each child's.
    void CollectRenderTasks(std::vector<TVRenderTask*>& tasks) const;
    // Depth-first, this node first; null when none has the name.
    TVSceneNode* FindNode(std::string_view name);
    // A node of the name, else a named part of a node's geometry.
    TVResource* FindByName(std::string_view name);

    // The world matrix, made from the local matrix and the parent's world
    // matrix when it is stale (and then pushed to the attached nodes).
    Matrix GetWorldMatrix();
    const Matrix& GetLocalMatrix() const { return m_local; }
    // Local and world alike; the geometry, the attached nodes and the
    // children follow.
    void SetMatrix(const Matrix& m);
    void SetLocalMatrix(const Matrix& m);
    // world := local * parent's world, pushed to the geometry and the
    // attached nodes, then the children.
    void UpdateWorldMatrix();
    // False, changing nothing, when the node would become its own ancestor.
    bool SetParent(TVSceneNode* parent);
    TVSceneNode* Parent() const { return m_parent; }

    // The attached node receives this node's world matrix as its local one,
    // now and on every change. False, attaching nothing, when that would make
    // the matrices follow each other round in a circle.
    bool Attach(TVSceneNode* node);
    std::size_t AttachedCount() const { return m_attached.size(); }

    void SetVisible(bool visible);
    void SetTreeVisible(bool visible);

    // Appends a child and parents it; false for null or a node that would
    // become its own ancestor.
    bool AddChild(TVResourceRef<TVSceneNode> child);
    // Takes the child out of the list, without a parent; false when it is no
    // child of this node. It dies with its last reference.
    bool RemoveChild(const TVSceneNode* child);
    std::size_t ChildCount() const { return m_children.size(); }
    TVSceneNode* Child(std::size_t index) const
    {
        return index < m_children.size() ? m_children[index].Get() : nullptr;
    }

    TVNodeGeometry* Geometry() const { return m_geometry.Get(); }
    void SetGeometry(TVResourceRef<TVNodeGeometry> geometry);
    TVNodeLight* Light() const { return m_light.Get(); }
    TVNodeCamera* Camera() const { return m_camera.Get(); }
    std::uint8_t FirstFlag() const { return m_flags[0]; }
    std::uint8_t SecondFlag() const { return m_flags[1]; }
    void SetFlags(std::uint8_t first, std::uint8_t second) { m_flags = {first, second}; }

private:
    void PushWorld();
    bool IsAncestorOrSelf(const TVSceneNode* node) const;
    bool ReachesThroughAttachments(const TVSceneNode* target) const;

    TVClassRegistry* m_registry;
    TVResourceRef<TVNodeGeometry> m_geometry;
    TVResourceRef<TVNodeLight> m_light;
    TVResourceRef<TVNodeCamera> m_camera;
    Matrix m_local = kIdentityMatrix;
    Matrix m_world = kIdentityMatrix;
    std::vector<TVResourceRef<TVSceneNode>> m_children;
    TVSceneNode* m_parent = nullptr;
    std::array<std::uint8_t, 2> m_flags{};
    std::vector<TVResourceRef<TVSceneNode>> m_attached;
    bool m_worldValid = false;
};

class TVMatrixResource final : public TVResource {
public:
    explicit TVMatrixResource(TVClassRegistry* registry = nullptr) : m_registry(registry) {}
    TVMatrixResource(const TVMatrixResource& source) = default;

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, then the matrix.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    const Matrix& Value() const { return m_matrix; }
    void SetValue(const Matrix& m) { m_matrix = m; }

private:
    TVClassRegistry* m_registry;
    Matrix m_matrix = kIdentityMatrix;
};

// Node object type 7: a named group of node objects, which own-path lookups
// descend into.
class TVFolder : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 7;
    // Records of these kinds carry no object.
    static constexpr std::uint32_t kSkippedKind = 26;  // 24 bytes
    static constexpr std::uint32_t kSkippedNamedKind = 9;  // 81 bytes around a string
    static constexpr std::uint32_t kEndKind = 35;

    // Without a registry only records of the skipped kinds can be read.
    explicit TVFolder(const TVClassContext& context);
    explicit TVFolder(TVEventRegistry& events, TVClassRegistry* registry = nullptr);

    // 4 bytes skipped, the name, the record count and the records: each a
    // kind, then what the kind holds; kind 35 ends the folder early.
    void LoadFromStream(TVStream& stream) override;
    void Update() override;

protected:
    TVClassRegistry* m_registry;
};

// A folder whose child list refers to objects another folder owns.
class TVRefFolder final : public TVFolder {
public:
    explicit TVRefFolder(TVEventRegistry& events);
    // Refers to the other folder's children, in its order.
    TVRefFolder(TVEventRegistry& events, const TVFolder& source);
    // A referring list cannot take the objects a record would create.
    void LoadFromStream(TVStream& stream) override;
};

}  // namespace vt
