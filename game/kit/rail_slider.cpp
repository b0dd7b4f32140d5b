/*
 * Binds a slider's objects and settings from its owner's members, then moves panel, video and rail
 * together to one fraction. Until BindMembers has run, the three references are null and
 * SetPosition does little more than keep the number.
 */
#include "game/kit/rail_slider.h"

#include <string>

#include "core/object/ai_object.h"
#include "render/video/video_procedures.h"

namespace vt {

void RailSlider::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    // No separator is added, so the prefix must bring its own: "a." gives "a.m_rail", "a" gives
    // "am_rail".
    const std::string p(prefix);
    owner.BindRef(m_pannel, p + "m_pannel");
    owner.BindRef(m_video, p + "m_video");
    owner.BindRef(m_rail, p + "m_rail");
    m_initialPosition = owner.MemberOr<float>(p + "m_initialPosition", 0.0f);
    m_nbControlPoints = owner.MemberOr<std::int32_t>(p + "m_nbControlPoints", 0);
    m_repositionningSpeed = owner.MemberOr<float>(p + "m_repositionningSpeed", 0.0f);
    m_contextualState = owner.MemberOr<std::int32_t>(p + "contextualState", 0);
    m_grabState = owner.MemberOr<std::int32_t>(p + "grabState", 0);
}

void RailSlider::SetPosition(float position)
{
    TVBase* video = m_video ? m_video->Resolve() : nullptr;
    if (TVVideoSurface* panel = m_pannel ? m_pannel->Get() : nullptr)
        panel->SetSource(video);
    if (TVRail* rail = m_rail ? m_rail->Get() : nullptr)
        rail->SetPosition(position);
    BaseVideoGotoFractionOfRange(video, position);
    m_position = position;
}

}  // namespace vt
