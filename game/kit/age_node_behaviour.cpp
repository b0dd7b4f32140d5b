/*
 * Gives node behaviours their shared tools: binding members to references, and small steps that
 * act on what a reference names. References are made once and resolved again at each step, through
 * As where the class matters, so a step acts on the object named at that moment. Members that no
 * step uses are still bound or read, and kept in the m_unused lists.
 */
#include "game/kit/age_node_behaviour.h"

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

AgeNodeBehaviour::AgeNodeBehaviour(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context)
{
}

// Each call makes a new reference that the caller owns.
AgeNodeBehaviour::Ref AgeNodeBehaviour::Bind(std::string_view member) const
{
    Ref reference;
    BindRef(reference, member);
    return reference;
}

// The list starts as empty pointers, one per element, and BindRefArray fills them in.
AgeNodeBehaviour::RefList AgeNodeBehaviour::BindArray(std::string_view member, std::size_t count) const
{
    RefList references(count);
    BindRefArray<TVBaseRef>(references, member);
    return references;
}

// The result is one flat list, row after row. With 2 rows of 3 columns, the second row's first
// element is at index 3, so callers compute row * columns + column.
AgeNodeBehaviour::RefList AgeNodeBehaviour::BindArray2D(std::string_view member, std::size_t rows,
                                                        std::size_t columns) const
{
    RefList references(rows * columns);
    BindRefArray2D<TVBaseRef>(references, rows, columns, member);
    return references;
}

void AgeNodeBehaviour::BindUnused(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unused.push_back(Bind(member));
}

void AgeNodeBehaviour::BindUnusedArray(std::string_view member, std::size_t count)
{
    // The references are moved out of the temporary list, since a unique_ptr cannot be copied.
    for (Ref& reference : BindArray(member, count))
        m_unused.push_back(std::move(reference));
}

void AgeNodeBehaviour::ReadUnusedNumbers(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedNumbers.push_back(MemberOr<std::int32_t>(member, 0));
}

void AgeNodeBehaviour::ReadUnusedNumberArray(std::string_view member, std::size_t count)
{
    // Sized before the read, because ReadArray fills the elements it is given and the count comes
    // from the caller.
    std::vector<std::int32_t> numbers(count);
    ReadArray<std::int32_t>(numbers, member);
    m_unusedNumbers.insert(m_unusedNumbers.end(), numbers.begin(), numbers.end());
}

void AgeNodeBehaviour::ReadUnusedStrings(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedStrings.push_back(GetMemberString(member));
}

void AgeNodeBehaviour::ReadUnusedFloats(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedFloats.push_back(MemberOr<float>(member, 0.0f));
}

void AgeNodeBehaviour::Show(TVBaseRef& panel, TVBaseRef& source) const
{
    // The class check covers the panel; the source is handed over as resolved.
    if (auto* surface = As<TVVideoSurface>(panel))
        surface->SetSource(source.Resolve());
}

void AgeNodeBehaviour::Enable(TVBaseRef& hotspot, bool enabled)
{
    EnableObject(hotspot.Resolve(), enabled);
}

void AgeNodeBehaviour::SetVisible(TVBaseRef& drawable, bool visible) const
{
    // The cast may give null, and it is passed on without a test here.
    GeometrySetVisibility(As<TVDrawable>(drawable), visible);
}

void AgeNodeBehaviour::SetLayer(TVBaseRef& cube, const std::string& state) const
{
    if (auto* node = As<TVCubeNode>(cube))
        node->SetLayerState(state);
}

void AgeNodeBehaviour::SetRailTime(TVBaseRef& rail, float t) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetPosition(t);
}

void AgeNodeBehaviour::SetRailPoint(TVBaseRef& rail, std::uint32_t point) const
{
    auto* r = As<TVRail>(rail);
    // The null test comes first, so this warning is kept for a real rail that refuses the point;
    // As deals with an object of another class.
    if (r != nullptr && !r->SetCurrentPoint(point))
        TVLog::WarningLine(Name() + ": \"" + rail.Name() + "\" has no point " + std::to_string(point) +
                           "; it keeps its point");
}

const TVValue* AgeNodeBehaviour::CellOf(TVBaseRef& variable) const
{
    // Resolved at each call and not cached, so ReadU8 and ReadBool see the variable's present
    // cell.
    auto* state = As<TVStateVariable>(variable);
    return state != nullptr ? state->Value() : nullptr;
}

std::uint8_t AgeNodeBehaviour::ReadU8(TVBaseRef& variable) const
{
    return GetU8Value(CellOf(variable));
}

bool AgeNodeBehaviour::ReadBool(TVBaseRef& variable) const
{
    return GetBoolValue(CellOf(variable));
}

}  // namespace vt
