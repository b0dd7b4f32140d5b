/*
 * Subscribes day nodes to the start event and gives them their steps for videos, lever rails and
 * saved values. Each step resolves its reference at the call, so the once-only log flag is the one
 * thing kept between calls. Integer and fraction reads both go through the variable's cell, and
 * the frame jump builds on the integer read.
 */
#include "game/ages/zazuvur/day_node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

constexpr float kBlockedUpper = 0.1f;
constexpr float kBlockedLower = 0.0f;

}  // namespace

ZazuvurDayNode::ZazuvurDayNode(const TVBehaviourContext& context) : AgeNodeBehaviour(context) {}

void ZazuvurDayNode::Activate()
{
    SubscribeStart();
}

void ZazuvurDayNode::Loop(TVBaseRef& video)
{
    VideoSetLooping(video.Resolve(), true);
}

void ZazuvurDayNode::PlayWhole(TVBaseRef& video)
{
    VideoPlayRangeOrWhole(video.Resolve(), true);
}

void ZazuvurDayNode::BlockRail(TVBaseRef& rail) const
{
    if (auto* r = As<TVRail>(rail))
        r->SetCursorRange(kBlockedUpper, kBlockedLower);
}

void ZazuvurDayNode::GotoFrameOf(TVBaseRef& video, TVBaseRef& frameVariable) const
{
    // Tested before the read, so a reference to anything but a state variable leaves the video at
    // its present frame.
    if (As<TVStateVariable>(frameVariable) == nullptr)
        return;
    // The video holds its frame within its own frames.
    BaseVideoGotoFrame(video.Resolve(), static_cast<std::uint32_t>(std::max(ReadS32(frameVariable), 0)));
}

std::int32_t ZazuvurDayNode::ReadS32(TVBaseRef& variable) const
{
    return GetS32Value(CellOf(variable));
}

float ZazuvurDayNode::ReadFraction(TVBaseRef& variable)
{
    const float value = GetF32Value(CellOf(variable));
    if (value >= 0.0f && value <= 1.0f)
        return value;
    // NaN fails both comparisons above and std::clamp cannot order it, hence its own case; -0.5
    // becomes 0 and 1.5 becomes 1.
    const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (!m_fractionLogged) {
        m_fractionLogged = true;
        TVLog::WarningLine(Name() + ": the saved position " + std::to_string(value) + " in \"" + variable.Name() +
                           "\" is held to " + std::to_string(held));
    }
    return held;
}

}  // namespace vt
