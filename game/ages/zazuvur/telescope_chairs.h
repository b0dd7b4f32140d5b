#pragma once
// The observatory's telescope chair of Zazuvur by night, ridden in two nodes
// ("w1_z02_n160", "w1_z02_n170"): from the first frame on the chair model
// turns with the camera and the camera's pitch keeps to the chair's range;
// the up-down and left-right loops run silent and grow louder the faster the
// view turns. The first node turns the view to the telescope for who comes
// from zone 2 node 90 and shows the chair button's glow only with the dome
// open; the second starts the view at its members' angles. Neither writes a
// variable.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/services/sound_services.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/node_drawable.h"

namespace vt {

struct TVBehaviourContext;

using TVSoundRef = TVTypedRef<TVSoundObject>;

// No key of its own.
class TelescopeChairBase : public TVAIObject {
public:
    static constexpr std::size_t kButtons = 4;
    static constexpr float kChairPitchMin = -30.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kSilent = -96.0f;
    static constexpr float kMurmur = -10.0f;
    static constexpr float kFull = 0.0f;

    void BindReferences() override;
    void Deactivate() override;
    // Every frame, from the first activation to the object's end.
    void Tick() override;

protected:
    explicit TelescopeChairBase(const TVBehaviourContext& context);
    // The steps both chairs begin their activation with: the transition
    // towards the other chair, the one-shot attachment and the frame hook,
    // the silent loops, the spare buttons hidden.
    void BeginActivation(const std::unique_ptr<TVBaseRef>& transition);
    // The view the rates are measured from.
    void RememberView();
    // What a chair does on the first frame once the chair is attached.
    virtual void AfterAttached() {}
    bool CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const;

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVNodeDrawableRef> m_buttonGlow;

private:
    void AttachChairOnce();
    void AttachChair();
    void DetachChair();
    void FadeLoop(const std::unique_ptr<TVSoundRef>& loop, float decibels) const;

    std::unique_ptr<TVLinkNodeRef> m_telChair_Actor;
    float m_chairMinPitch = 0;
    float m_chairMaxPitch = 0;
    std::array<std::unique_ptr<TVNodeDrawableRef>, kButtons> m_button_Geo;
    std::unique_ptr<TVSoundRef> m_soundLeftRight;
    std::unique_ptr<TVSoundRef> m_soundUpDown;
    float m_chairInertia = 0;
    float m_chairMouseSensitivity = 0;
    float m_chairScrollAdjust = 0;
    std::uint32_t m_timeBetweenFrames = 0;

    bool m_ticking = false;
    float m_lastPitch = 0;
    float m_lastYaw = 0;
};

class w1_z02_n160 final : public TelescopeChairBase {
public:
    static constexpr std::string_view kKey = "w1_z02_n160";
    static constexpr float kTelescopePitch = -8.0f;
    static constexpr float kTelescopeYaw = 131.0f;

    explicit w1_z02_n160(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void AfterAttached() override;
    bool CameFromTelescope() const;

    std::unique_ptr<TVBaseRef> m_transitionTo_w1_z02_n170_res;
    std::unique_ptr<TVVariableRef> m_domeDoorOpen;
    std::unique_ptr<TVSoundRef> m_buttonSound;
};

class w1_z02_n170 final : public TelescopeChairBase {
public:
    static constexpr std::string_view kKey = "w1_z02_n170";

    explicit w1_z02_n170(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVBaseRef> m_transitionTo_w1_z02_n160_res;
    float m_initPitch = 0;
    float m_initYaw = 0;
    std::unique_ptr<TVSoundRef> m_buttonSound;
};

}  // namespace vt
