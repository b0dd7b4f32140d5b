#pragma once
// The garden power puzzle of Zazuvur ("w1_z04_n110", by night and, with
// `m_isDay`, by day): six power rows, each with two buttons, a gauge and a
// light, the enter button, the reset machine and the door. It shows the
// puzzle as the game state holds it and takes no move: by night every row
// stands at its target; by day the gauges and lights follow the saved
// levels, and the lights of rows 3 and 4 blink while the water wheel is off,
// or once both rows are at their targets with the wheel on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/services/sound_services.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class w1_z04_n110 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n110";
    static constexpr std::size_t kRows = 6;
    static constexpr std::size_t kGaugeFrames = 11;
    static constexpr std::array<std::uint8_t, kRows> kTargets = {9, 6, 5, 5, 6, 3};
    static constexpr float kBlinkPeriod = 0.25f;
    // The frames the blinking lights show while lit.
    static constexpr std::uint32_t kWheelOffLitFrame = 3;
    static constexpr std::uint32_t kWheelOnLitFrame = 4;

    explicit w1_z04_n110(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Tick() override;

private:
    struct BlinkTimer {
        bool active = false;
        float elapsed = 0;
        float period = kBlinkPeriod;
        bool lit = false;
        std::uint32_t litFrame = 0;
    };
    // Frame kinds of a light's key frames.
    enum LightFrame : std::size_t { kBelow = 0, kAbove = 1, kAtTarget = 2 };

    std::array<std::uint8_t, kRows> SavedLevels() const;
    void ShowGauges(const std::array<std::uint8_t, kRows>& levels);
    void EvaluateLights();
    void ShowLightAt(std::size_t light, LightFrame kind) const;
    static void Restart(BlinkTimer& timer);
    void Blink(BlinkTimer& timer) const;
    bool Bool(const std::unique_ptr<TVVariableRef>& variable) const;
    TVVideoSurface* LightPanel(std::size_t light) const;
    TVBase* LightVideo(std::size_t light) const;

    const TVBehaviourContext& m_context;
    bool m_isDay = false;
    std::uint32_t m_goBackWorld = 0;
    std::uint32_t m_goBackZone = 0;
    std::uint32_t m_goBackNode = 0;

    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_btaPanel;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_btdPanel;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_rowPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_enterPanel;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_lightsPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_btaPanelStateAction;
    std::vector<std::unique_ptr<TVBaseRef>> m_btdPanelStateAction;
    std::unique_ptr<TVBaseRef> m_enterPanelStateAction;
    std::vector<std::unique_ptr<TVBaseRef>> m_rowPanelStateUp;
    std::vector<std::unique_ptr<TVBaseRef>> m_lightsPanelState;
    std::vector<std::unique_ptr<TVVariableRef>> m_lightsPanelStateKf;  // 6 x 3
    std::vector<std::unique_ptr<TVVariableRef>> m_rowPanelStateDownKf;
    std::unique_ptr<TVVariableRef> m_btaPanelStateActionKf;
    std::vector<std::unique_ptr<TVVariableRef>> m_rowLevelVariable;
    std::unique_ptr<TVVariableRef> m_buttonWaterWheelVariable;
    std::unique_ptr<TVVideoSurfaceRef> m_resetPanel;
    std::unique_ptr<TVBaseRef> m_resetPanelVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_doorPanel;
    std::unique_ptr<TVBaseRef> m_doorCloseVideo;
    std::unique_ptr<TVBaseRef> m_doorOpenVideo;
    std::unique_ptr<TVTypedRef<TVSoundObject>> m_incubatorSound;
    NightRefList m_unused;

    std::array<std::uint32_t, kGaugeFrames> m_gaugeFrames{};
    BlinkTimer m_wheelOff{.litFrame = kWheelOffLitFrame};
    BlinkTimer m_wheelOn{.litFrame = kWheelOnLitFrame};
    bool m_warnedLevel = false;
};

}  // namespace vt
