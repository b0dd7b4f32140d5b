#pragma once
// The clip groups: engine objects that hold several numbered copies of one
// animated hierarchy, so that behaviours can address copy i of a model. The
// copies are the group's children, named "0", "1", ... in order, and dotted
// paths descend into them; each copy is a node drawable and draws itself.
// TVLinkClipGroup (type id 64) holds copies of a hierarchy node (a link node
// in the game's data) that share their source's effect holders, so that they
// fade with it; TVInstancedClipGroup (type id 25) holds root nodes, each with
// its own copy of a hierarchy and of its effects, that play their clips and
// fade apart.
//
// A source that gets its hierarchy only once the node's objects are all
// loaded (a link node's zone hierarchy, a root node's linked one) is copied
// again at that point (AfterHierarchiesAttached).

#include <cstdint>
#include <string>

#include "core/object/base.h"

namespace vt {

class TVClassRegistry;
class TVClock;
class TVHierarchyNode;
class TVScene;
struct TVHierarchyContext;

class TVClipGroup : public TVBase {
public:
    // No record holds more copies than this; a larger count is read as this
    // many (logged), so a damaged count cannot fill the memory.
    static constexpr std::uint32_t kMaxCopies = 256;

    // The scene resolves the source path of the record; it must outlive the
    // load. Without one no copies are made.
    TVClipGroup(TVEventRegistry& events, const TVScene* scene);

    // The copy at `index`; the group itself when there is no such copy.
    TVBase* GetChild(std::uint32_t index);
    // The count the record gave (at most kMaxCopies), whether or not copies
    // could be made.
    std::uint32_t Count() const { return m_count; }
    // Update of every copy, in order.
    void Update() override;
    // The post-load step: copies made before their source was whole are made
    // again.
    virtual void AfterHierarchiesAttached() {}

protected:
    // The fields both kinds' records begin with: 4 bytes, the name, the
    // count and the path of what the copies are made from (scrambled
    // strings). Returns the object the path names, or null.
    TVBase* ReadHeader(TVStream& stream);

    const TVScene* m_scene;
    std::uint32_t m_count = 0;
};

class TVLinkClipGroup final : public TVClipGroup {
public:
    static constexpr std::int32_t kTypeId = 64;

    using TVClipGroup::TVClipGroup;
    ~TVLinkClipGroup() override;

    // The header, then, when the source is a hierarchy node and the count is
    // not 0, that many copies of the source's tree sharing its effect
    // holders, each with its world matrices updated.
    void LoadFromStream(TVStream& stream) override;
    // A link node that has linked its hierarchy since is copied again.
    void AfterHierarchiesAttached() override;

    // The node the copies were made from; null once it is gone.
    TVHierarchyNode* Source() const { return m_source; }

private:
    void MakeCopies();
    void OnSourceDestroyed();

    TVHierarchyNode* m_source = nullptr;
    // What the source had linked when the copies were made.
    const TVBase* m_copiedLinked = nullptr;
};

class TVInstancedClipGroup final : public TVClipGroup {
public:
    static constexpr std::int32_t kTypeId = 25;

    // The clock drives the copies' clips; without one they do not advance.
    // Without a context the copies draw nothing.
    TVInstancedClipGroup(TVEventRegistry& events, const TVScene* scene, const TVClock* clock,
                         const TVHierarchyContext* context = nullptr, TVClassRegistry* registry = nullptr);
    ~TVInstancedClipGroup() override;

    // The header, then, when the path names a hierarchy node (of a root node,
    // its top node) and the count is not 0, that many root nodes, each active,
    // holding a copy of the hierarchy.
    void LoadFromStream(TVStream& stream) override;
    // A root node that has its top node only since is copied now.
    void AfterHierarchiesAttached() override;

    // The hierarchy the copies were made from; null once it is gone.
    TVHierarchyNode* Hierarchy() const { return m_hierarchy; }
    // Its name; empty without one.
    std::string HierarchyName() const;

private:
    void MakeCopies();
    void OnHierarchyDestroyed();

    const TVClock* m_clock;
    const TVHierarchyContext* m_context;
    TVClassRegistry* m_registry;
    TVHierarchyNode* m_hierarchy = nullptr;
};

}  // namespace vt
