#pragma once
// The animals of Vorer's forest (zone 12), each a randomised chain of videos
// in which every end chooses the next.
//
//   w2_z12_n100  two grazing herbivores, while they are there
//   w2_z12_n130  the fruit tree: a scavenger eating a fish beneath it in
//                runs of a drawn number of loops, each run followed by a
//                pause, or the omni by the fallen fruit
//   w2_z12_n190  three scavengers sharing a perch, arriving by the clock's
//                delayed calls and never more of them than the perch allows
//
// No variable is written. The eating run's length is drawn in 64 bits, and
// a maximum below the minimum counts as the minimum, so no data gives a run
// of billions of loops or one that never reaches its pause.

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

class w2_z12_n100 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n100";
    static constexpr std::size_t kVideos = 5;
    // The videos that follow one another; the last one is never shown.
    static constexpr std::size_t kGrazingVideos = 4;
    static constexpr std::size_t kFirstVideo = 2;

    explicit w2_z12_n100(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The hand shown and the mouse turning the view again, whatever the
    // herbivores did.
    void Deactivate() override;

    // Stop handlers, tagged with the ended video's index.
    void OnHerb1Stopped(TVBase* video, std::uint32_t index);
    void OnHerb2Stopped(TVBase* video, std::uint32_t index);

private:
    using Videos = std::array<std::unique_ptr<TVBaseRef>, kVideos>;
    // The video that follows `ended` (drawing where the chain branches).
    std::size_t NextVideo(std::size_t ended);
    void Graze(const std::unique_ptr<TVVideoSurfaceRef>& panel, const Videos& videos, std::uint32_t ended);

    std::unique_ptr<TVVariableRef> m_firstTimeN100;
    std::unique_ptr<TVHotspotRef> m_hotspot;
    std::unique_ptr<TVVideoSurfaceRef> m_herb1Panel;
    Videos m_herb1Video;
    std::unique_ptr<TVVideoSurfaceRef> m_herb2Panel;
    Videos m_herb2Video;
};

class w2_z12_n130 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n130";
    static constexpr std::size_t kTreeVideos = 2;
    static constexpr std::size_t kScavengerVideos = 3;
    static constexpr std::size_t kEatingVideo = 0;
    static constexpr std::size_t kPauseVideo = 1;

    explicit w2_z12_n130(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    // The end of the eating or the pause video.
    void OnEatingStopped(TVBase* video, std::uint32_t tag);

    // min + Random(max - min + 1) + 1, max below min counting as min.
    std::uint64_t DrawLoops();

    bool FruitOnFloor() const { return m_fruitOnFloor; }
    std::uint64_t LoopsLeft() const { return m_loopsLeft; }

private:
    void PlayScavenger(std::size_t video);

    std::unique_ptr<TVVariableRef> m_scavEatingFishName;
    std::unique_ptr<TVVariableRef> m_fruitOnFloorName;
    std::unique_ptr<TVVariableRef> m_scavFirstTimeName;
    std::unique_ptr<TVVideoSurfaceRef> m_treePanel;
    std::array<std::unique_ptr<TVBaseRef>, kTreeVideos> m_treeVideo;
    std::unique_ptr<TVLinkNodeRef> m_treeHotspot;
    std::unique_ptr<TVRailRef> m_treeRail;
    std::unique_ptr<TVVideoSurfaceRef> m_fruitSolPanel;
    std::unique_ptr<TVBaseRef> m_fruitSolVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_fruitPanel;
    std::unique_ptr<TVBaseRef> m_fruitVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_scavPanel;
    std::array<std::unique_ptr<TVBaseRef>, kScavengerVideos> m_scavVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_omniPanel;
    std::unique_ptr<TVBaseRef> m_omniVideo;
    std::uint32_t m_minCycleEat = 0;
    std::uint32_t m_maxCycleEat = 0;

    bool m_fruitOnFloor = false;
    std::uint64_t m_loopsLeft = 0;
};

class w2_z12_n190 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z12_n190";
    static constexpr std::size_t kVideos = 7;
    static constexpr std::uint32_t kPerchOptimization = 1;

    explicit w2_z12_n190(const TVBehaviourContext& context);
    void BindReferences() override;
    // The handlers, the three first arrivals scheduled, the flags cleared.
    void Activate() override;

    // The delayed calls: each scavenger comes when the perch lets it, or
    // tries again later.
    void ArriveScav2();
    void ArriveScav3();
    void ArriveScav4();
    // Stop handlers, tagged with the ended video's index.
    void OnScav2Stopped(TVBase* video, std::uint32_t index);
    void OnScav3Stopped(TVBase* video, std::uint32_t index);
    void OnScav4Stopped(TVBase* video, std::uint32_t tag);

    bool Scav4Active() const { return m_scav4Active; }
    bool Scav2Busy() const { return m_scav2Busy; }
    bool Scav3Busy() const { return m_scav3Busy; }
    bool Scav3Perched() const { return m_scav3Perched; }
    bool Scav2Settled() const { return m_scav2Settled; }

private:
    using Videos = std::array<std::unique_ptr<TVBaseRef>, kVideos>;
    template <auto Arrival>
    void Schedule(std::uint32_t minMs, std::uint32_t maxMs);
    void PlayScav2(std::size_t video);
    void PlayScav3(std::size_t video);
    // Random(n) != 0.
    bool Draw(std::uint32_t n);

    std::unique_ptr<TVVideoSurfaceRef> m_panelScav2;
    Videos m_videoScav2;
    std::unique_ptr<TVVideoSurfaceRef> m_panelScav3;
    Videos m_videoScav3;
    std::unique_ptr<TVVideoSurfaceRef> m_panelScav4;
    std::unique_ptr<TVBaseRef> m_videoScav4;

    bool m_scav4Active = false;
    bool m_scav2Busy = false;
    bool m_scav3Busy = false;
    bool m_scav3Perched = false;
    bool m_scav2Settled = false;
};

}  // namespace vt
