#pragma once
// The predator hunt of Vorer's south forest: a predator stalks four omnis
// hiding in five nests of a clearing.
//
//   w2_z05_n040  the predator's arrival, played the first time its panel is
//                seen, then its idle loops
//   w2_z05_n060  binds three variables, shows nothing
//   w2_z05_n080  the clearing: the nests, the omnis and the predator as the
//                saved hunt leaves them (or the start layout before the
//                introduction), the predator idling and, once, moving to
//                the nest of the omni last seen in a close-up
//   w2_z05_n08x  a close-up of the clearing: the omni last seen, with the
//                predator when it stands at that nest; the view is frozen
//                while it is shown
//
// No variable is written. A saved nest outside 0..4 has no nest, no wait and
// no move video: an omni or empty nest there changes no nest, a predator
// there plays nothing; each is logged once a load.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ages/vorer/forest_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

class w2_z05_n040 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n040";
    static constexpr std::size_t kVideos = 4;
    // Below this draw the predator idles on video 2, above it on video 3.
    static constexpr double kFirstIdleChance = 0.9;

    explicit w2_z05_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    void OnPredatorInView(TVBase* panel, std::uint32_t tag);
    void OnPredatorStopped(TVBase* video, std::uint32_t tag);

private:
    std::unique_ptr<TVVariableRef> m_isPredArriveN40Name;
    std::unique_ptr<TVVariableRef> m_isComm2PuzzleFinishName;
    std::unique_ptr<TVVideoSurfaceRef> m_panelPred;
    std::array<std::unique_ptr<TVBaseRef>, kVideos> m_videoPred;
    std::unique_ptr<TVLinkNodeRef> m_h_to_w2_z05_n090_fakegeo;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z05_n090;
};

class w2_z05_n060 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n060";
    static constexpr std::uint32_t kForestZone = 5;

    explicit w2_z05_n060(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_isPredArriveN40Name;
    std::unique_ptr<TVVariableRef> m_isPredIntroPlayed;
    std::unique_ptr<TVVariableRef> m_isComm2PuzzleFinishName;
};

class w2_z05_n080 final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n080";
    static constexpr std::size_t kNests = 5;
    static constexpr std::size_t kOmnis = 4;
    static constexpr std::size_t kNestLooks = 3;
    static constexpr std::size_t kBCDOmnis = 3;
    // The move marker once the pending move has played.
    static constexpr std::uint32_t kMovePlayed = 5;
    // One idle in this many is the breaker.
    static constexpr double kBreakerOdds = 51.0;
    // Where the introduction starts: the predator, the empty nest, the
    // nests of omnis A to D.
    static constexpr std::uint32_t kStartPredator = 0;
    static constexpr std::uint32_t kStartEmptyNest = 2;
    static constexpr std::array<std::uint32_t, kOmnis> kStartOmniNests{0, 1, 3, 4};

    explicit w2_z05_n080(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The view's first frame: the introduction's or the return's angles.
    void Tick() override;

    void OnIdleStopped(TVBase* video, std::uint32_t tag);

    bool HuntOver() const { return m_huntOver; }
    std::uint32_t PredatorPosition() const { return m_predator; }
    std::uint8_t TargetPosition() const { return m_target; }

private:
    template <typename Ref, std::size_t N>
    using Refs = std::array<std::unique_ptr<Ref>, N>;
    enum class FirstFrame { None, Introduction, Return };

    void ShowFallen();
    void ShowStartLayout();
    void ShowSavedLayout();
    void ShowNest(std::uint32_t nest, std::size_t look, bool open);
    // The position when it names a nest; logged once otherwise.
    bool IsNest(std::uint32_t position, std::string_view what);
    void JoinFirstFrame(FirstFrame step);
    void PlayPredator(TVBase* video);

    std::unique_ptr<TVVariableRef> m_isPredArriveN40Name;
    std::unique_ptr<TVVariableRef> m_isComm2PuzzleFinishName;
    std::unique_ptr<TVVariableRef> m_isPredIntroPlayed;
    std::unique_ptr<TVVariableRef> m_posPredName;
    Refs<TVVariableRef, kOmnis> m_posOmniName;
    std::unique_ptr<TVVariableRef> m_posNoOmniName;
    std::unique_ptr<TVVariableRef> m_isBackSubNodeName;
    std::unique_ptr<TVVariableRef> m_lastPosOmniShowName;
    std::unique_ptr<TVVideoSurfaceRef> m_panelFruitLeft;
    std::unique_ptr<TVBaseRef> m_videoFruitLeftPred;
    std::unique_ptr<TVBaseRef> m_videoFruitLeftPredMiss;
    std::unique_ptr<TVBaseRef> m_videoFruitLeftBCD;
    std::unique_ptr<TVVideoSurfaceRef> m_panelFruitRight;
    std::unique_ptr<TVBaseRef> m_videoFruitRightPred;
    std::unique_ptr<TVBaseRef> m_videoFruitRightPredMiss;
    std::unique_ptr<TVVideoSurfaceRef> m_panelPlant;
    std::unique_ptr<TVBaseRef> m_videoPlantGrow;
    std::unique_ptr<TVBaseRef> m_videoPlantExplode;
    std::unique_ptr<TVVideoSurfaceRef> m_panelPred;
    std::unique_ptr<TVVideoSurfaceRef> m_panelPredCine;
    std::unique_ptr<TVBaseRef> m_videoPredCine;
    Refs<TVBaseRef, kNests> m_videoPredWait;
    Refs<TVBaseRef, kNests> m_videoPredWaitBreaker;
    Refs<TVBaseRef, kNests * kNests> m_videoPredMove;
    std::unique_ptr<TVBaseRef> m_videoPredTryEscapeLeft;
    std::unique_ptr<TVBaseRef> m_videoPredTryEscapeRight;
    std::unique_ptr<TVBaseRef> m_videoPredFallRight;
    std::unique_ptr<TVBaseRef> m_videoPredEscapeLeft;
    std::unique_ptr<TVBaseRef> m_videoPredEscapeRight;
    std::unique_ptr<TVBaseRef> m_videoPredFallLeft;
    Refs<TVVideoSurfaceRef, kOmnis> m_panelOmni;
    Refs<TVVideoSurfaceRef, kOmnis> m_panelOmniCine;
    std::unique_ptr<TVVariableRef> m_predArriveKf;
    std::unique_ptr<TVVideoSurfaceRef> m_panelOmniBCD;
    Refs<TVBaseRef, kOmnis> m_videoOmniCine;
    Refs<TVBaseRef, kNests * kNests * kOmnis> m_videoOmniMove;
    std::unique_ptr<TVBaseRef> m_videoOmniAThrow;
    Refs<TVBaseRef, kBCDOmnis> m_videoOmniBCDThrow;
    std::unique_ptr<TVVariableRef> m_kfOmniAThrow;
    Refs<TVVariableRef, kBCDOmnis> m_kfOmniBCDThrow;
    Refs<TVVideoSurfaceRef, kNests> m_panelNid;
    Refs<TVBaseRef, kNests * kNestLooks> m_videoNidOpen;
    Refs<TVBaseRef, kNests * kNestLooks> m_videoNidClose;
    std::uint32_t m_addTimeBeforePlantExplosion = 0;
    float m_timeBeforeCloseNid = 0;
    float m_cinePitch = 0;
    float m_cineYaw = 0;
    std::unique_ptr<TVVariableRef> m_videoFruitLeftPred_kf;

    bool m_huntOver = false;
    std::array<std::uint32_t, kOmnis> m_omni{};
    std::uint32_t m_emptyNest = 0;
    std::uint32_t m_predator = 0;
    std::uint8_t m_target = 0;
    std::uint32_t m_moveMarker = 0;
    FirstFrame m_firstFrame = FirstFrame::None;
};

class w2_z05_n08x final : public ForestNode {
public:
    static constexpr std::string_view kKey = "w2_z05_n08x";
    static constexpr std::size_t kOmnis = 4;
    static constexpr std::size_t kLooks = 2;

    explicit w2_z05_n08x(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The hand shown and the mouse turning the view again.
    void Deactivate() override;
    // The first frame: the hand hidden and the view frozen.
    void Tick() override;

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, kOmnis> m_panelOmni;
    std::array<std::unique_ptr<TVBaseRef>, kOmnis * kLooks> m_videoOmni;
    std::array<std::unique_ptr<TVVariableRef>, kOmnis> m_posOmniName;
    std::unique_ptr<TVVariableRef> m_isBackSubNodeName;
    std::unique_ptr<TVVariableRef> m_lastPosOmniShowName;
    std::unique_ptr<TVVariableRef> m_lastPosPredName;
};

}  // namespace vt
