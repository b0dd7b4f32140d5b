#pragma once
// RailSlider: one slider that moves along a rail, as the behaviour owning it
// binds it from its members (the journal's page slider; the tuning device's
// sliders): the panel that shows the slider, the slider's video, whose play
// range spans the slider's travel, the rail it moves along, and the settings
// of the slider's interaction. The position is a fraction 0..1 of the travel.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/base_ref.h"
#include "render/video/video_surface.h"

namespace vt {

class TVAIObject;

class RailSlider {
public:
    // Every field zero, every object nil.
    RailSlider() = default;
    virtual ~RailSlider() = default;
    RailSlider(const RailSlider&) = delete;
    RailSlider& operator=(const RailSlider&) = delete;

    // The eight members under prefix + "m_pannel", "m_video", "m_rail",
    // "m_initialPosition", "m_nbControlPoints", "m_repositionningSpeed",
    // "contextualState" and "grabState".
    void BindMembers(const TVAIObject& owner, std::string_view prefix);

    // The panel shows the video (which keeps its frame), the rail goes to
    // `position`, the video to that fraction of its play range, and the
    // position is kept. A nil panel, video or rail leaves its step out.
    void SetPosition(float position);

    float Position() const { return m_position; }
    float InitialPosition() const { return m_initialPosition; }
    std::int32_t ControlPointCount() const { return m_nbControlPoints; }
    float RepositioningSpeed() const { return m_repositionningSpeed; }
    std::int32_t ContextualState() const { return m_contextualState; }
    std::int32_t GrabState() const { return m_grabState; }

    // The owner's settings for the slider's interaction, not bound from
    // members: which of the owner's sliders this is and two flags the
    // owner raises for its tuning sliders. Nothing here reads them.
    std::uint32_t ControlIndex() const { return m_controlIndex; }
    void SetControlIndex(std::uint32_t index) { m_controlIndex = index; }
    std::uint8_t FirstFlag() const { return m_firstFlag; }
    void SetFirstFlag(std::uint8_t flag) { m_firstFlag = flag; }
    std::uint8_t SecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(std::uint8_t flag) { m_secondFlag = flag; }

private:
    std::unique_ptr<TVVideoSurfaceRef> m_pannel;
    std::unique_ptr<TVBaseRef> m_video;
    std::unique_ptr<TVRailRef> m_rail;
    float m_initialPosition = 0;
    std::int32_t m_nbControlPoints = 0;
    float m_repositionningSpeed = 0;
    std::int32_t m_contextualState = 0;
    std::int32_t m_grabState = 0;
    std::uint32_t m_controlIndex = 0;
    std::uint8_t m_firstFlag = 0;
    float m_position = 0;
    std::uint8_t m_secondFlag = 0;
};

}  // namespace vt
