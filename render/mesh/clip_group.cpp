/*
 * Fills a group with numbered copies of a hierarchy found in the scene, and offers both kinds of
 * group to the class catalogue. Each loader first has the shared header read, which sets name and
 * count and resolves the source path, then drops the old children and adds one copy per index. The
 * instanced kind also keeps a pointer to its source, which it does not own, and relies on that
 * object's destroy notification to clear it.
 */
#include "render/mesh/clip_group.h"

#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_node.h"
#include "core/hierarchy/hierarchy_root.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/mesh/primitive.h"

namespace vt {

TVClipGroup::TVClipGroup(TVEventRegistry& events, const TVScene* scene) : TVBase(events), m_scene(scene)
{
    SetPathContainer(true);
}

TVBase* TVClipGroup::GetChild(std::uint32_t index)
{
    TVBase* child = Children().At(index);
    return child ? child : this;
}

void TVClipGroup::Update()
{
    // By index: a copy's update may change the list.
    for (std::size_t i = 0; i < Children().Count(); ++i)
        if (TVBase* child = Children().At(i))
            child->Update();
}

TVBase* TVClipGroup::ReadHeader(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadCryptedString(stream);
    std::uint32_t count = stream.ReadU32();
    const std::string path = ReadCryptedString(stream);
    // The cut count is also what the group reports: a record asking for 300 gives 256 copies and a
    // Count() of 256.
    if (count > kMaxCopies) {
        TVLog::WarningLine("Clip group \"" + name + "\" in " + stream.Name() + ": " + std::to_string(count) +
                           " copies asked, " + std::to_string(kMaxCopies) + " made");
        count = kMaxCopies;
    }
    SetName(std::move(name));
    m_count = count;
    // Null here means a group without copies; its name and count are already set.
    return m_scene && !path.empty() ? m_scene->ResolvePath(path) : nullptr;
}

void TVLinkClipGroup::LoadFromStream(TVStream& stream)
{
    // The cast gives null for an unresolved path and for an object of another class alike; both
    // leave the group empty.
    auto* source = dynamic_cast<TVHierarchyNode*>(ReadHeader(stream));
    // The copies of an earlier record go; a group holds one set.
    Children().Clear();
    if (!source)
        return;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        std::unique_ptr<TVHierarchyNode> copy = source->CloneTree();
        copy->SetName(std::to_string(i));
        copy->UpdateWorldMatrix();
        AddChild(std::move(copy));
    }
}

TVInstancedClipGroup::TVInstancedClipGroup(TVEventRegistry& events, const TVScene* scene, const TVClock* clock)
    : TVClipGroup(events, scene), m_clock(clock)
{
}

TVInstancedClipGroup::~TVInstancedClipGroup()
{
    // Otherwise the source, when destroyed later, would call into a group that is gone.
    if (m_hierarchy)
        m_hierarchy->UnsubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
}

void TVInstancedClipGroup::OnHierarchyDestroyed() { m_hierarchy = nullptr; }

std::string TVInstancedClipGroup::HierarchyName() const { return m_hierarchy ? m_hierarchy->Name() : std::string(); }

void TVInstancedClipGroup::LoadFromStream(TVStream& stream)
{
    auto* hierarchy = dynamic_cast<TVHierarchyNode*>(ReadHeader(stream));
    Children().Clear();
    // The old subscription ends before the pointer changes, so loading twice from the same
    // hierarchy still leaves exactly one.
    if (m_hierarchy)
        m_hierarchy->UnsubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
    m_hierarchy = hierarchy;
    if (!hierarchy)
        return;
    hierarchy->SubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
    // A root node lends its top node: a root under a root would not animate.
    const TVHierarchyNode* top = hierarchy;
    if (auto* root = dynamic_cast<TVRootNode*>(hierarchy)) {
        // A root without a top node gives no copies but stays the recorded hierarchy.
        top = root->Top();
        if (!top)
            return;
    }
    for (std::uint32_t i = 0; i < m_count; ++i) {
        auto copy = std::make_unique<TVRootNode>(Events(), m_clock);
        copy->SetName(Name());
        copy->SetActive(true);
        copy->Attach(*top);
        copy->UpdateWorldMatrix();
        // The index name, by which paths find the copy, replaces the group's name once the tree is
        // attached.
        copy->SetName(std::to_string(i));
        AddChild(std::move(copy));
    }
}

void OfferClipGroupClasses(TVClassCatalog& catalog, TVPrimitiveContext& context)
{
    catalog.AddTypeId(TVLinkClipGroup::kTypeId,
                      {"TVLinkClipGroup", [](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVLinkClipGroup>(c.registry.Events(), &c.registry.Scene());
                       }});
    // The context is captured by reference and asked for its clock at each creation, so it must
    // outlive this entry's use.
    catalog.AddTypeId(TVInstancedClipGroup::kTypeId,
                      {"TVInstancedClipGroup", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVInstancedClipGroup>(c.registry.Events(), &c.registry.Scene(),
                                                                         context.Clock());
                       }});
}

}  // namespace vt
