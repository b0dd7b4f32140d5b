#pragma once
// The crystal viewer of the Zazuvur observatory ("w1_z02_n041"): five doors
// that may each hold a crystal of a shape and a colour, the screen showing
// the current crystal, the shape slider and the colour rheostat on their
// rails, six buttons and the antenna's static panel and glitch lightset.
// Activated, it shows the machine as the game state says when the game was
// just opened or the player comes from world 6 zone 6, and at rest when the
// player walked in from an ordinary node. The game's data drives the machine
// while the player uses it; the behaviour writes no variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/panorama/lightset.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class w1_z02_n041 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z02_n041";
    static constexpr std::size_t kDoors = 5;
    static constexpr std::size_t kButtons = 6;
    // Shapes 1..kShapes (0: no crystal), colours 0..kColours - 1.
    static constexpr std::uint32_t kShapes = 8;
    static constexpr std::uint32_t kColours = 6;

    explicit w1_z02_n041(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

private:
    struct Crystal {
        std::uint32_t shape = 0;
        std::uint32_t colour = 0;
    };
    struct MachineState {
        Crystal current;
        std::array<Crystal, kDoors> doors{};
        std::array<bool, kDoors> open{};
    };

    // The saved state when the player did not walk in; all at rest otherwise.
    MachineState ReadState() const;
    bool CameFromNowhere() const;
    void ShowDoor(std::size_t door, const MachineState& state);
    void ShowScreen(Crystal current);
    // The frame-variable tables hold shapes 1..8 and colours 0..5 only;
    // another crystal keeps its video's start, and the first is logged.
    bool InTable(Crystal crystal);

    const TVBehaviourContext& m_context;
    bool m_Activated = false;
    bool m_reportedCrystal = false;

    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_bt_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_bt_panel_state;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_crystal_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_crystal_panel_state;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_door_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_door_panel_state;
    std::vector<std::unique_ptr<TVVariableRef>> m_door_panel_state_kf_open;
    // [door][shape - 1][colour]
    std::vector<std::unique_ptr<TVVariableRef>> m_crystal_panel_state_kf;
    std::unique_ptr<TVVideoSurfaceRef> m_screen_panel;
    std::unique_ptr<TVBaseRef> m_screen_panel_state;
    // [shape - 1][colour]
    std::vector<std::unique_ptr<TVVariableRef>> m_screen_panel_state_kf;
    std::unique_ptr<TVVideoSurfaceRef> m_slider_panel;
    std::unique_ptr<TVBaseRef> m_slider_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_reostat_panel;
    std::unique_ptr<TVBaseRef> m_reostat_panel_state;
    std::unique_ptr<TVRailRef> m_sliderRail;
    std::unique_ptr<TVRailRef> m_reostatRail;
    std::unique_ptr<TVVariableRef> m_antennaActivated_variable;
    std::unique_ptr<TVVariableRef> m_currentCrystalColor_variable;
    std::unique_ptr<TVVariableRef> m_currentCrystalShape_variable;
    std::vector<std::unique_ptr<TVVariableRef>> m_doorOpen_variable;
    std::vector<std::unique_ptr<TVVariableRef>> m_doorColor_variable;
    std::vector<std::unique_ptr<TVVariableRef>> m_doorShape_variable;
    std::unique_ptr<TVVideoSurfaceRef> m_static_panel;
    std::unique_ptr<TVBaseRef> m_static_panel_loop_state;
    std::unique_ptr<TVLightsetRef> m_lightsetGlitch;

    // Bound by their fixed names; nothing here uses them.
    std::unique_ptr<TVCommandBlockRef> m_playWhiteNoise;
    std::unique_ptr<TVCommandBlockRef> m_stopWhiteNoise;
    std::unique_ptr<TVVariableRef> m_seenCrystalViewer;
    NightRefList m_unused;
    std::vector<std::uint32_t> m_unusedNumbers;
    std::array<std::uint8_t, 5 * 5 * 2> m_CrystalPerSolutionForDoor{};
};

}  // namespace vt
