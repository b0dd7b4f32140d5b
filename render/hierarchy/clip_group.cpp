/*
 * Reads a clip group's record, finds the node its path names and fills the group with numbered
 * copies made from that node. Both LoadFromStream versions take name, count and source from
 * ReadHeader, move their destroy subscription from the old source to the new one, then run their
 * own MakeCopies. That clears the children first, so AfterHierarchiesAttached can run it again for
 * a source completed after the load. When a source is destroyed the callback only nulls the
 * pointer; copies already made stay.
 */
#include "render/hierarchy/clip_group.h"

#include <string>

#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_node.h"
#include "render/hierarchy/hierarchy_root.h"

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
    std::string name = ReadStringField(stream, TVStringField::NodeObjectName);
    std::uint32_t count = stream.ReadU32();
    const std::string path = ReadStringField(stream, TVStringField::NodeObjectPath);
    // A count of 256 passes silently; 300 is logged and becomes 256.
    if (count > kMaxCopies) {
        TVLog::WarningLine("Clip group \"" + name + "\" in " + stream.Name() + ": " + std::to_string(count) +
                           " copies asked, " + std::to_string(kMaxCopies) + " made");
        count = kMaxCopies;
    }
    // The name is moved away here, so the warning that quotes it has to come first.
    SetName(std::move(name));
    m_count = count;
    return m_scene && !path.empty() ? m_scene->ResolvePath(path) : nullptr;
}

// --- link clip groups ----------------------------------------------------------------------

TVLinkClipGroup::~TVLinkClipGroup()
{
    // A source that outlives the group would otherwise call back into a destroyed object.
    if (m_source)
        m_source->UnsubscribeDestroy<&TVLinkClipGroup::OnSourceDestroyed>(this);
}

void TVLinkClipGroup::OnSourceDestroyed() { m_source = nullptr; }

void TVLinkClipGroup::LoadFromStream(TVStream& stream)
{
    // The cast gives null for an object of another kind, just as for a path that resolves to
    // nothing. MakeCopies then removes the old copies and makes no new ones.
    auto* source = dynamic_cast<TVHierarchyNode*>(ReadHeader(stream));
    // Must run before m_source is overwritten, while the old source can still be reached. It also
    // keeps a reload from the same source at one subscription.
    if (m_source)
        m_source->UnsubscribeDestroy<&TVLinkClipGroup::OnSourceDestroyed>(this);
    m_source = source;
    if (m_source)
        m_source->SubscribeDestroy<&TVLinkClipGroup::OnSourceDestroyed>(this);
    MakeCopies();
}

void TVLinkClipGroup::MakeCopies()
{
    // The copies of an earlier record go; a group holds one set.
    Children().Clear();
    // Casting a null source gives null, so this can run ahead of the source check, and
    // m_copiedLinked never keeps a value from an earlier source.
    const auto* link = dynamic_cast<const TVLinkNode*>(m_source);
    m_copiedLinked = link ? link->LinkedObject() : nullptr;
    if (!m_source)
        return;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        std::unique_ptr<TVHierarchyNode> copy = m_source->CloneTree(TVCopyEffects::Share);
        copy->SetName(std::to_string(i));
        copy->UpdateWorldMatrix();
        AddChild(std::move(copy));
    }
}

void TVLinkClipGroup::AfterHierarchiesAttached()
{
    const auto* link = dynamic_cast<const TVLinkNode*>(m_source);
    // If the link node had nothing linked at load, m_copiedLinked is null; once it links a
    // hierarchy the pointers differ and the copies are made again. If the hierarchy was already
    // there they match and the copies stay. A source that is not a link node is never copied
    // again.
    if (link && link->LinkedObject() != m_copiedLinked)
        MakeCopies();
}

// --- instanced clip groups -------------------------------------------------------------------

TVInstancedClipGroup::TVInstancedClipGroup(TVEventRegistry& events, const TVScene* scene, const TVClock* clock,
                                           const TVHierarchyContext* context, TVClassRegistry* registry)
    : TVClipGroup(events, scene), m_clock(clock), m_context(context), m_registry(registry)
{
}

TVInstancedClipGroup::~TVInstancedClipGroup()
{
    if (m_hierarchy)
        m_hierarchy->UnsubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
}

void TVInstancedClipGroup::OnHierarchyDestroyed() { m_hierarchy = nullptr; }

std::string TVInstancedClipGroup::HierarchyName() const { return m_hierarchy ? m_hierarchy->Name() : std::string(); }

void TVInstancedClipGroup::LoadFromStream(TVStream& stream)
{
    auto* hierarchy = dynamic_cast<TVHierarchyNode*>(ReadHeader(stream));
    if (m_hierarchy)
        m_hierarchy->UnsubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
    m_hierarchy = hierarchy;
    if (m_hierarchy)
        m_hierarchy->SubscribeDestroy<&TVInstancedClipGroup::OnHierarchyDestroyed>(this);
    MakeCopies();
}

void TVInstancedClipGroup::AfterHierarchiesAttached()
{
    // Existing copies are kept. An empty group tries again, which changes nothing if the hierarchy
    // is missing or the count is 0.
    if (Children().Empty())
        MakeCopies();
}

void TVInstancedClipGroup::MakeCopies()
{
    Children().Clear();
    if (!m_hierarchy)
        return;
    // A root node lends its top node: a root under a root would not animate.
    const TVHierarchyNode* top = m_hierarchy;
    if (auto* root = dynamic_cast<TVRootNode*>(m_hierarchy)) {
        // A root without a top node yields no copies yet; the group stays empty, which is what
        // makes AfterHierarchiesAttached try again.
        top = root->Top();
        if (!top)
            return;
    }
    for (std::uint32_t i = 0; i < m_count; ++i) {
        auto copy = m_context != nullptr ? std::make_unique<TVRootNode>(Events(), *m_context, m_registry)
                                         : std::make_unique<TVRootNode>(Events(), m_clock);
        // The constructor that takes the context is not given m_clock, so the clock is set here
        // for both cases.
        copy->SetClock(m_clock);
        // The copy bears the group's name while it attaches the hierarchy and updates its
        // matrices, and gets its number only afterwards, before it joins the children.
        copy->SetName(Name());
        copy->SetActive(true);
        copy->Attach(*top);
        copy->UpdateWorldMatrix();
        copy->SetName(std::to_string(i));
        AddChild(std::move(copy));
    }
}

}  // namespace vt
