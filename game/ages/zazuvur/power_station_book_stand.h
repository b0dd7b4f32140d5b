#pragma once
// The power station ("w1_z01_n140"), the iris holder ("w1_z01_n021") and the
// linking book stand ("w1_z01_n270") of Zazuvur by night. The power station
// shows its jets, wheel, lightning and lights as the two valves and rows 3
// and 4 say each time its node has loaded. The holder only carries the iris
// members for the node's data; the stand keeps the fly-by hidden and the
// linking book in its first state until the player has seen the linking
// chamber, and never lets the link towards Vudurir open. None writes a
// variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/watch_ptr.h"
#include "core/script/command_block.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;
class TVStateVariable;

// Its members are looked up once, when the node's members are bound.
class w1_z01_n140 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z01_n140";
    static constexpr std::size_t kPairs = 2;
    static constexpr std::size_t kRows = 6;
    static constexpr std::size_t kJetFrames = 4;
    static constexpr std::size_t kWheelFrames = 3;

    explicit w1_z01_n140(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;

private:
    template <std::size_t N>
    using Watches = std::array<TVWatchPtr, N>;

    TVVideoSurface* Panel(const TVWatchPtr& panel) const;
    TVStateVariable* Variable(const TVWatchPtr& variable) const;
    bool Bool(const TVWatchPtr& variable) const;
    std::uint32_t FrameOf(const TVWatchPtr& variable) const;
    void GotoFrameOf(const TVWatchPtr& video, const TVWatchPtr& frame) const;
    void PlayBetween(const TVWatchPtr& video, const TVWatchPtr& from, const TVWatchPtr& to) const;
    void ShowJetsOpen(bool left, bool right) const;
    void ShowAllClosed() const;

    const TVBehaviourContext& m_context;
    TVWatchPtr m_accu_panel;
    TVWatchPtr m_bt_panel;
    TVWatchPtr m_accu_panel_video;
    TVWatchPtr m_bt_panel_video;
    Watches<4> m_accu_panel_video_kf;
    Watches<3> m_bt_panel_video_kf;
    Watches<kPairs> m_eaud_panel, m_eaug_panel, m_roue_panel, m_lightning_panel, m_lumiere_panel;
    Watches<kPairs> m_eaud_panel_video, m_eaug_panel_video, m_roue_panel_video, m_lightning_panel_video;
    Watches<kPairs> m_lumiere_panel_state;
    Watches<kPairs * kJetFrames> m_eaud_panel_video_kf, m_eaug_panel_video_kf;  // [i][j]
    Watches<kPairs * kWheelFrames> m_roue_panel_video_kf;                      // [i][j]
    Watches<kRows> m_rowsOnVariable;
    TVWatchPtr m_clap1OpenVariable;
    TVWatchPtr m_clap2OpenVariable;
    TVWatchPtr m_lightning_lightset;
    TVWatchPtr m_wheelLoop_sound;
    TVWatchPtr m_wheelStart_sound;
    std::array<float, 5> m_unusedShake{};
};

class w1_z01_n021 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z01_n021";

    explicit w1_z01_n021(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    std::unique_ptr<TVVariableRef> m_irisOpenVariable;
    std::unique_ptr<TVVariableRef> m_timer_valueVariable;
    std::uint32_t m_timer_length = 0;
    std::unique_ptr<TVCommandBlockRef> m_cmd_sound_iris;
};

class w1_z01_n270 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z01_n270";

    explicit w1_z01_n270(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_beento_w1_z06_n010Variable;
    std::unique_ptr<TVVideoSurfaceRef> m_linking_book_panel;
    std::unique_ptr<TVBaseRef> m_linking_book_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_flybyFS_panel;
    std::unique_ptr<TVBaseRef> m_flybyFS_panel_state;
    std::unique_ptr<TVLinkNodeRef> m_h_to_w4_z01_n010;
    NightRefList m_unused;
};

}  // namespace vt
