#include "game/ages/vizev/vizev_node_behaviour.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_surface.h"

namespace vt {

VizevNodeBehaviour::VizevNodeBehaviour(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

std::unique_ptr<TVBaseRef> VizevNodeBehaviour::Bind(std::string_view member) const
{
    std::unique_ptr<TVBaseRef> reference;
    BindRef(reference, member);
    return reference;
}

VizevNodeBehaviour::RefList VizevNodeBehaviour::BindArray(std::string_view member, std::size_t count) const
{
    RefList references(count);
    BindRefArray<TVBaseRef>(references, member);
    return references;
}

VizevNodeBehaviour::RefList VizevNodeBehaviour::BindArray2D(std::string_view member, std::size_t rows,
                                                            std::size_t columns) const
{
    RefList references(rows * columns);
    BindRefArray2D<TVBaseRef>(references, rows, columns, member);
    return references;
}

void VizevNodeBehaviour::BindUnused(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unused.push_back(Bind(member));
}

void VizevNodeBehaviour::BindUnusedArray(std::string_view member, std::size_t count)
{
    for (std::unique_ptr<TVBaseRef>& reference : BindArray(member, count))
        m_unused.push_back(std::move(reference));
}

void VizevNodeBehaviour::ReadUnusedNumbers(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedNumbers.push_back(MemberOr<std::int32_t>(member, 0));
}

void VizevNodeBehaviour::ReadUnusedNumberArray(std::string_view member, std::size_t count)
{
    std::vector<std::int32_t> numbers(count);
    ReadArray<std::int32_t>(numbers, member);
    m_unusedNumbers.insert(m_unusedNumbers.end(), numbers.begin(), numbers.end());
}

void VizevNodeBehaviour::ReadUnusedFloats(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedFloats.push_back(MemberOr<float>(member, 0.0f));
}

void VizevNodeBehaviour::Show(TVBaseRef& panel, TVBaseRef& source) const
{
    if (auto* surface = As<TVVideoSurface>(panel))
        surface->SetSource(source.Resolve());
}

void VizevNodeBehaviour::Enable(TVBaseRef& hotspot, bool enabled) const
{
    EnableObject(hotspot.Resolve(), enabled);
}

const TVValue* VizevNodeBehaviour::StateCell(TVBaseRef& variable, TVValueKind kind) const
{
    auto* state = As<TVStateVariable>(variable);
    const TVValue* cell = state != nullptr ? state->Value() : nullptr;
    if (cell == nullptr)
        return nullptr;
    if (cell->Kind() != kind) {
        TVLog::WarningLine(Name() + ": \"" + variable.Name() + "\" holds a " + std::string(TypeWordOf(cell->Kind())) +
                           ", not a " + std::string(TypeWordOf(kind)) + "; read as 0");
        return nullptr;
    }
    return cell;
}

int VizevNodeBehaviour::ReadState(TVBaseRef& variable, TVValueKind kind) const
{
    const TVValue* cell = StateCell(variable, kind);
    if (cell == nullptr)
        return 0;
    switch (kind) {
    case TVValueKind::S8: return cell->GetS8();
    case TVValueKind::U8: return cell->GetU8();
    case TVValueKind::S32: return cell->GetS32();
    case TVValueKind::Bool: return cell->GetBool() ? 1 : 0;
    default: return 0;
    }
}

std::uint32_t VizevNodeBehaviour::KeyFrame(TVBaseRef& variable) const
{
    auto* frame = As<TVStateVariable>(variable);
    return frame != nullptr ? static_cast<std::uint32_t>(std::max(frame->GetS32(), 0)) : 0;
}

std::uint32_t VizevNodeBehaviour::MillisecondsOf(std::int32_t milliseconds)
{
    return static_cast<std::uint32_t>(std::max(milliseconds, 0));
}

}  // namespace vt
