/*
 * Gives behaviours their link to the scene's events and their access to named member values.
 * Loading text builds a fresh member table and runs the BindReferences hook; the readers and
 * binders then look cells up by name, until BindMembersAndRelease frees the table. Array binders
 * spell out each element name, look it up, and then check the table for elements beyond the
 * requested shape.
 */
#include "core/object/ai_object.h"

#include <algorithm>

#include "core/file/stream.h"
#include "core/log.h"
#include "core/object/scene.h"

namespace vt {

// The scene is held by reference, so it must outlive the behaviour.
TVAIObject::TVAIObject(TVScene& scene) : TVBase(scene.Events()), m_scene(scene) {}

TVAIObject::~TVAIObject()
{
    // Leave every event before the members go, so no handler runs on a
    // half-destroyed behaviour.
    UnhookEvents();
    m_members.reset();
}

void TVAIObject::Create(std::string_view name)
{
    SetName(std::string(name));
    SetCommandBlock(false);
}

void TVAIObject::SubscribeStart()
{
    // Start is virtual, so the subscription made here reaches the override of a descendant.
    m_scene.NodeLoadedEvent().Add<&TVAIObject::Start>(this);
}

void TVAIObject::SubscribeTick()
{
    m_scene.FrameEvent().Add<&TVAIObject::Tick>(this);
}

void TVAIObject::SubscribeStop()
{
    m_scene.NodeLeavingEvent().Add<&TVAIObject::Stop>(this);
}

void TVAIObject::UnsubscribeStart()
{
    m_scene.NodeLoadedEvent().Remove<&TVAIObject::Start>(this);
}

void TVAIObject::UnsubscribeTick()
{
    m_scene.FrameEvent().Remove<&TVAIObject::Tick>(this);
}

void TVAIObject::UnsubscribeStop()
{
    m_scene.NodeLeavingEvent().Remove<&TVAIObject::Stop>(this);
}

void TVAIObject::LoadMembers(TVStream& stream, std::uint32_t size)
{
    const auto bytes = stream.ReadView(size);
    LoadMemberText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void TVAIObject::LoadMemberText(std::string_view text)
{
    m_members = std::make_unique<TVMemberTable>();
    // Names reported for the previous table are forgotten, so the new one gets its own warnings.
    m_reported.clear();
    ParseMemberLines(text, *m_members, Name(), &Events());
    // Runs last because the hook reads the table just parsed.
    BindReferences();
}

void TVAIObject::BindMembersAndRelease()
{
    BindMembers();
    // Cell pointers obtained from GetMember dangle from here on; BindMembers has to copy what it
    // keeps.
    m_members.reset();
}

TVValue* TVAIObject::GetMember(std::string_view name) const
{
    return m_members ? m_members->Find(name) : nullptr;
}

std::string TVAIObject::GetMemberString(std::string_view name) const
{
    const TVValue* cell = GetMember(name);
    // The kind is tested rather than converted, so a numeric member gives "" here.
    return cell && cell->Kind() == TVValueKind::String ? cell->GetString() : std::string();
}

TVBase* TVAIObject::GetMemberObject(std::string_view name) const
{
    const TVValue* cell = GetMember(name);
    if (!cell || cell->Kind() != TVValueKind::String)
        return nullptr;
    return m_scene.ResolvePath(cell->GetString());
}

void TVAIObject::BindObjects(std::span<TVBase*> out, std::span<const std::string_view> names) const
{
    if (out.size() != names.size())
        return;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = GetMemberObject(names[i]);
}

void TVAIObject::BindObjectArrays(std::span<TVBase*> out, std::string_view name) const
{
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = GetMemberObject(ElementName(name, {i}));
    CheckArrayExtent(name, {out.size()});
}

void TVAIObject::BindObjects2D(std::span<TVBase*> out, std::size_t rows, std::size_t columns,
                               std::string_view name) const
{
    // The bound on out.size() stops a short span from being overrun: with 2 rows, 3 columns and 4
    // slots, [1][0] is the last element written.
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < columns && i * columns + j < out.size(); ++j)
            out[i * columns + j] = GetMemberObject(ElementName(name, {i, j}));
    CheckArrayExtent(name, {rows, columns});
}

std::string TVAIObject::ElementName(std::string_view name, std::initializer_list<std::size_t> indices)
{
    std::string element(name);
    for (std::size_t i : indices) {
        element += '[';
        element += std::to_string(i);
        element += ']';
    }
    return element;
}

void TVAIObject::CheckArrayExtent(std::string_view name, std::initializer_list<std::size_t> extents) const
{
    CheckArrayExtent(name, std::span<const std::size_t>(extents.begin(), extents.size()));
}

void TVAIObject::CheckArrayExtent(std::string_view name, std::span<const std::size_t> extents) const
{
    // After the release there are no elements left to compare.
    if (!m_members)
        return;
    for (const TVMemberTable::ArrayElement& element : m_members->ArrayElements(name)) {
        // The number of indices must match too: for extents 2 and 3, [1][2] is inside, while
        // [2][0] and [1] are outside.
        bool inside = element.indices.size() == extents.size();
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        for (std::size_t d = 0; inside && d < extents.size(); ++d)
            inside = element.indices[d] >= 0 && static_cast<std::uint64_t>(element.indices[d]) < extents[d];
        // Elements inside the array short-circuit the insert, so the set records only stray ones;
        // a failed insert means the name was already reported.
        if (inside || !m_reported.insert(std::string(element.name)).second)
            continue;
        std::string shape;
        for (std::size_t e : extents)
            shape.append(1, '[').append(std::to_string(e)).append(1, ']');
        TVLog::WarningLine("AI member \"" + Name() + "." + std::string(element.name) +
                           "\" lies outside the array " + std::string(name) + shape + " that the behaviour reads");
    }
}

}  // namespace vt
