#include "game/ages/zazuvur/day_node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

constexpr float kBlockedUpper = 0.1f;
constexpr float kBlockedLower = 0.0f;

}  // namespace

ZazuvurDayNode::ZazuvurDayNode(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void ZazuvurDayNode::Activate()
{
    SubscribeStart();
}

ZazuvurDayNode::Ref ZazuvurDayNode::Bind(std::string_view member) const
{
    Ref reference;
    BindRef(reference, member);
    return reference;
}

ZazuvurDayNode::RefList ZazuvurDayNode::BindArray(std::string_view member, std::size_t count) const
{
    RefList references(count);
    BindRefArray<TVBaseRef>(references, member);
    return references;
}

void ZazuvurDayNode::BindUnused(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unused.push_back(Bind(member));
}

void ZazuvurDayNode::BindUnusedArray(std::string_view member, std::size_t count)
{
    for (Ref& reference : BindArray(member, count))
        m_unused.push_back(std::move(reference));
}

void ZazuvurDayNode::ReadUnusedNumbers(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedNumbers.push_back(MemberOr<std::int32_t>(member, 0));
}

void ZazuvurDayNode::ReadUnusedStrings(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedStrings.push_back(GetMemberString(member));
}

void ZazuvurDayNode::Show(TVBaseRef& panel, TVBaseRef& source) const
{
    if (auto* surface = As<TVVideoSurface>(panel))
        surface->SetSource(source.Resolve());
}

void ZazuvurDayNode::Loop(TVBaseRef& video)
{
    VideoSetLooping(video.Resolve(), true);
}

void ZazuvurDayNode::PlayWhole(TVBaseRef& video)
{
    VideoPlayRangeOrWhole(video.Resolve(), true);
}

void ZazuvurDayNode::SetVisible(TVBaseRef& drawable, bool visible) const
{
    GeometrySetVisibility(As<TVDrawable>(drawable), visible);
}

void ZazuvurDayNode::Enable(TVBaseRef& object, bool enabled)
{
    EnableObject(object.Resolve(), enabled);
}

void ZazuvurDayNode::SetRailTime(TVBaseRef& rail, float t) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetPosition(t);
}

void ZazuvurDayNode::SetRailPoint(TVBaseRef& rail, std::uint32_t point) const
{
    auto* r = As<TVRail>(rail);
    if (r != nullptr && !r->SetCurrentPoint(point))
        TVLog::WarningLine(Name() + ": \"" + rail.Name() + "\" has no point " + std::to_string(point) +
                           "; it keeps its point");
}

void ZazuvurDayNode::BlockRail(TVBaseRef& rail) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetCursorRange(kBlockedUpper, kBlockedLower);
}

void ZazuvurDayNode::GotoFrameOf(TVBaseRef& video, TVBaseRef& frameVariable) const
{
    if (As<TVStateVariable>(frameVariable) == nullptr)
        return;
    // The video holds its frame within its own frames.
    BaseVideoGotoFrame(video.Resolve(), static_cast<std::uint32_t>(std::max(ReadS32(frameVariable), 0)));
}

const TVValue* ZazuvurDayNode::CellOf(TVBaseRef& variable) const
{
    auto* state = As<TVStateVariable>(variable);
    return state != nullptr ? state->Value() : nullptr;
}

bool ZazuvurDayNode::ReadBool(TVBaseRef& variable) const
{
    return GetBoolValue(CellOf(variable));
}

std::int32_t ZazuvurDayNode::ReadS32(TVBaseRef& variable) const
{
    return GetS32Value(CellOf(variable));
}

std::uint8_t ZazuvurDayNode::ReadU8(TVBaseRef& variable) const
{
    return GetU8Value(CellOf(variable));
}

float ZazuvurDayNode::ReadFraction(TVBaseRef& variable)
{
    const float value = GetF32Value(CellOf(variable));
    if (value >= 0.0f && value <= 1.0f)
        return value;
    const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (!m_fractionLogged) {
        m_fractionLogged = true;
        TVLog::WarningLine(Name() + ": the saved position " + std::to_string(value) + " in \"" + variable.Name() +
                           "\" is held to " + std::to_string(held));
    }
    return held;
}

}  // namespace vt
