#pragma once
// The clip groups: engine objects that hold several numbered copies of one
// animated hierarchy, so that behaviours can address copy i of a model. The
// copies are the group's children, named "0", "1", ... in order, and dotted
// paths descend into them. TVLinkClipGroup (type id 64) holds copies of a
// hierarchy node; TVInstancedClipGroup (type id 25) holds root nodes, each
// with its own copy of a hierarchy, that play their clips apart.

#include <cstdint>
#include <string>

#include "core/object/base.h"

namespace vt {

class TVClassCatalog;
class TVClock;
class TVHierarchyNode;
class TVPrimitiveContext;
class TVScene;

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

    // The header, then, when the source is a hierarchy node and the count is
    // not 0, that many copies of the source's tree, each with its world
    // matrices updated.
    void LoadFromStream(TVStream& stream) override;
};

class TVInstancedClipGroup final : public TVClipGroup {
public:
    static constexpr std::int32_t kTypeId = 25;

    // The clock drives the copies' clips; without one they do not advance.
    TVInstancedClipGroup(TVEventRegistry& events, const TVScene* scene, const TVClock* clock);
    ~TVInstancedClipGroup() override;

    // The header, then, when the path names a hierarchy node (of a root node,
    // its top node) and the count is not 0, that many root nodes, each active,
    // holding a copy of the hierarchy.
    void LoadFromStream(TVStream& stream) override;

    // The hierarchy the copies were made from; null once it is gone.
    TVHierarchyNode* Hierarchy() const { return m_hierarchy; }
    // Its name; empty without one.
    std::string HierarchyName() const;

private:
    void OnHierarchyDestroyed();

    const TVClock* m_clock;
    TVHierarchyNode* m_hierarchy = nullptr;
};

// Offers type ids 25 and 64; the clock of the context drives the instanced
// groups' clips.
void OfferClipGroupClasses(TVClassCatalog& catalog, TVPrimitiveContext& context);

}  // namespace vt
