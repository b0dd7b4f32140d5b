#pragma once
// The two creatures of Vorer's age key, in the south forest.
//
//   w2_z05_n090  the creatures come out to their key frame, pause, hide,
//                pause and come out again; the first time in the node an
//                omni plays its introduction when first seen and leaves,
//                and only then opens the way to node 100
//   w2_z05_n110  the same creatures from another node, each replaying its
//                video after a pause, beside an idling omni
//
// The pauses are countdowns the behaviour advances every frame. A pause
// range [min, max] in milliseconds gives a whole number of milliseconds
// between both ends; a maximum below the minimum gives the fixed pause min.
// No variable is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/event.h"
#include "game/ages/vorer/forest_node.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

class TVProgramRandom;

// A countdown that fires its event once per start, on the first advance at
// or after its duration. It stops before it fires, so a handler may start
// it again.
struct BehaviourTimer {
    std::unique_ptr<TVTagEvent> event;
    double duration = 0;
    double elapsed = 0;
    bool running = false;

    void Start(double seconds);
    void Advance(double step);
};

// The seconds of a pause drawn from [min, max] milliseconds, both included.
double DrawPause(TVProgramRandom& random, std::uint32_t minimum, std::uint32_t maximum);

// What both creature nodes share: their countdowns, advanced every frame
// from Activate on.
class KeyCreaturesNode : public ForestNode {
public:
    void Tick() override;
    const BehaviourTimer& Timer(std::size_t index) const { return m_timers.at(index); }

protected:
    KeyCreaturesNode(const TVBehaviourContext& context, std::size_t timers);
    void StartTimer(std::size_t index, std::uint32_t minimum, std::uint32_t maximum);
    BehaviourTimer& TimerAt(std::size_t index) { return m_timers.at(index); }
    // Entered through an editor jump: the omnis do not start when seen.
    bool JumpedIn() const;

private:
    std::vector<BehaviourTimer> m_timers;
};

class w2_z05_n090 final : public KeyCreaturesNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n090";
    static constexpr std::size_t kCreatures = 2;
    static constexpr std::size_t kOmniVideos = 2;
    // The timers: pauses of creatures 0 and 1, then their comebacks.
    static constexpr std::size_t kPauseTimer = 0;
    static constexpr std::size_t kComebackTimer = kCreatures;

    explicit w2_z05_n090(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    void OnOmniInView(TVBase* panel, std::uint32_t tag);
    void OnOmniStopped(TVBase* video, std::uint32_t tag);
    void OnCreatureStopped(TVBase* video, std::uint32_t creature);
    void OnPauseOver(std::uint32_t creature);
    void OnComebackOver(std::uint32_t creature);

    bool Out(std::size_t creature) const { return m_out.at(creature); }

private:
    void ComeOut(std::size_t creature);

    std::array<std::unique_ptr<TVVideoSurfaceRef>, kCreatures> m_mainagekey_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_omni02_panel;
    std::array<std::unique_ptr<TVBaseRef>, kCreatures> m_mainagekey_panel_state;
    std::array<std::unique_ptr<TVBaseRef>, kOmniVideos> m_omni02_panel_state;
    std::array<std::unique_ptr<TVVariableRef>, kCreatures> m_mainagekey_panel_state_kf;
    std::unique_ptr<TVVariableRef> m_firstTimeIn090_variable;
    std::unique_ptr<TVHotspotRef> m_hs_to_w2_z05_n100;
    std::uint32_t m_timePauseMin = 0;
    std::uint32_t m_timePauseMax = 0;
    std::uint32_t m_timeComebackMin = 0;
    std::uint32_t m_timeComebackMax = 0;

    std::array<bool, kCreatures> m_out{};
};

class w2_z05_n110 final : public KeyCreaturesNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n110";
    static constexpr std::size_t kCreatures = 2;

    explicit w2_z05_n110(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    void OnOmniInView(TVBase* panel, std::uint32_t tag);
    void OnCreatureStopped(TVBase* video, std::uint32_t creature);
    void OnReplay(std::uint32_t creature);

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kCreatures> m_mainagekey_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_omni00_panel;
    std::array<std::unique_ptr<TVBaseRef>, kCreatures> m_mainagekey_panel_state;
    std::unique_ptr<TVBaseRef> m_omni00_panel_state;
    std::uint32_t m_timeComebackMin = 0;
    std::uint32_t m_timeComebackMax = 0;
};

}  // namespace vt
