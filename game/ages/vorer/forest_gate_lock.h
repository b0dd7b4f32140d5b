#pragma once
// The forest gate of Vorer and its lock.
//
//   w2_z12_n151  the lock's close-up: on activation the lid, three sliders,
//                bars and two hammers take the look the saved puzzle gives
//                (a hammer in its lock state beside its slider's lock
//                position shows its lock video), and afterwards the sliders'
//                and hammers' videos follow their rails as they are dragged
//   w2_z12_n150  the gate: closed stills, open stills, or its opening video
//                rewound for the node's data to play
//
// Neither decides a move or writes a variable: the node's data changes the
// puzzle's state and the behaviours read it when activated. Every member the
// node data names is bound, also those no step uses. A saved value without an
// entry (a slider position above 3, a hammer state above 5) leaves what it
// would move as it was and is logged once; so is a slider video too short to
// measure the slider's travel with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "game/ages/vorer/forest_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

class w2_z12_n151 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n151";
    static constexpr std::size_t kSliders = 3;
    static constexpr std::size_t kSliderPositions = 4;
    static constexpr std::size_t kBars = 3;
    static constexpr std::size_t kHammers = 2;
    static constexpr std::size_t kHammerStates = 6;
    static constexpr std::size_t kHammerSlides = 2;
    // Frames of a slider's video per position.
    static constexpr std::uint32_t kSliderStep = 24;

    explicit w2_z12_n151(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The hand-click overlay shows its hand again.
    void Deactivate() override;

    // Rail handlers, tagged with the slider's or the hammer's index.
    void OnSliderMoved(TVBase* rail, float t, std::uint32_t slider);
    void OnHammerMoved(TVBase* rail, float t, std::uint32_t hammer);

    // Where the hammer's rail was last put or dragged to; the variable keeps
    // the saved place.
    float HammerRailPosition(std::size_t hammer) const { return m_hammerRailPosition.at(hammer); }

private:
    template <typename Ref, std::size_t N>
    using Refs = std::array<std::unique_ptr<Ref>, N>;

    // The rail's place of each slider position; none for a slider video of
    // two frames or fewer.
    bool FillSliderTable();
    void ShowHammer(std::size_t hammer);
    TVBaseRef* HammerVideo(std::size_t hammer, std::size_t state) const
    {
        return m_hammerVideo[hammer * kHammerStates + state].get();
    }
    TVRail* HammerRail(std::size_t hammer, std::size_t state) const
    {
        return Target(m_hammerRail[hammer * kHammerStates + state]);
    }

    std::unique_ptr<TVVideoSurfaceRef> m_couverclePanel;
    std::unique_ptr<TVBaseRef> m_couvercleVideo;
    std::unique_ptr<TVRailRef> m_couvercleRail;
    std::unique_ptr<TVLinkNodeRef> m_couvercleHotspot;
    std::unique_ptr<TVVariableRef> m_couvercleOuvert_kf;
    Refs<TVVideoSurfaceRef, kSliders> m_sliderPanel;
    Refs<TVBaseRef, kSliders> m_sliderVideo;
    Refs<TVRailRef, kSliders> m_sliderRail;
    Refs<TVLinkNodeRef, kSliders> m_sliderHotspot;
    Refs<TVVideoSurfaceRef, kBars> m_barrePanel;
    Refs<TVBaseRef, kBars> m_barreVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_barreGauchePanel;
    std::unique_ptr<TVBaseRef> m_barreGaucheVideo;
    Refs<TVVideoSurfaceRef, kHammers> m_hammerPanel;
    // Hammer by hammer, each state by state.
    Refs<TVBaseRef, kHammers * kHammerStates> m_hammerVideo;
    Refs<TVRailRef, kHammers * kHammerStates> m_hammerRail;
    Refs<TVLinkNodeRef, kHammers * kHammerStates> m_hammerHotspot;
    Refs<TVBaseRef, kHammers * kHammerSlides> m_hammerSlideVideo;
    Refs<TVBaseRef, kHammers> m_hammerSerrureVideo;
    Refs<TVVariableRef, kSliders> m_sliderName;
    Refs<TVVariableRef, kHammers> m_hammerName;
    Refs<TVVariableRef, kHammers> m_hammerControlPointName;
    Refs<TVVariableRef, kHammers> m_hammerKeyEnterName;
    std::unique_ptr<TVVariableRef> m_puzzleGateFinishName;

    std::array<std::uint8_t, kSliders> m_sliderPosition{};
    std::array<float, kSliderPositions> m_sliderTable{};
    std::array<bool, kHammers> m_keyEntered{};
    std::array<std::uint8_t, kHammers> m_hammerState{};
    std::array<float, kHammers> m_hammerRailPosition{};
    // The reference of the video a hammer's drag scrubs, so that a video
    // freed since reads as none; null while the hammer has none.
    std::array<TVBaseRef*, kHammers> m_hammerCurrent{};
    std::array<std::uint32_t, kHammers> m_hammerFirst{};
    std::array<std::uint32_t, kHammers> m_hammerLast{};
};

class w2_z12_n150 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n150";
    static constexpr std::size_t kStillPanels = 3;
    static constexpr std::size_t kStillStates = 2;  // closed, open

    explicit w2_z12_n150(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void ShowStills(std::size_t state);

    std::unique_ptr<TVVariableRef> m_puzzleGateFinishName;
    std::unique_ptr<TVVariableRef> m_firstTimeGateFinishName;
    std::unique_ptr<TVHotspotRef> m_geo_w2_z12_n190;
    std::unique_ptr<TVHotspotRef> m_geo_w2_z12_n151;
    std::unique_ptr<TVVideoSurfaceRef> m_gatePanel;
    std::unique_ptr<TVBaseRef> m_gateVideo;
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kStillPanels> m_gateStaticPanel;
    // Panel by panel, closed then open.
    std::array<std::unique_ptr<TVBaseRef>, kStillPanels * kStillStates> m_gateStaticFrame;
    std::unique_ptr<TVVariableRef> m_gateOpen_kf;
};

}  // namespace vt
