#pragma once
// The Vizev's zone 06 instrument: the lever and dial ("w3_z06_n071"), the
// three roulettes with their levers and strings ("w3_z06_n080", which also
// holds the camera to the instrument until its node is left) and the six
// ball panels of the chosen solutions ("w3_z06_n091"). Each brings its panels
// into line with the game state when its node has loaded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class w3_z06_n071 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z06_n071";

    explicit w3_z06_n071(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverState;
    std::unique_ptr<TVBaseRef> m_dialPanel;
    std::unique_ptr<TVBaseRef> m_dialState;
    std::unique_ptr<TVBaseRef> m_rail;
};

// Roulette i stands at position s (its saved u8): each part's video and
// string shows the frame of s, and its rail stands at point s, a drag kept
// between that point's time and 1. Roulette 1 has one string.
class w3_z06_n080 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z06_n080";
    static constexpr std::size_t kRoulettes = 3;
    static constexpr std::size_t kPositions = 17;
    static constexpr std::size_t kStrings = 2;
    static constexpr std::size_t kOneStringRoulette = 1;
    static constexpr float kRangeEnd = 1.0f;

    explicit w3_z06_n080(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

    static std::size_t StringsOf(std::size_t roulette) { return roulette == kOneStringRoulette ? 1 : kStrings; }

private:
    void ShowRoulette(std::size_t i) const;
    void PlaceRail(std::size_t i, std::size_t position) const;

    RefList m_states;
    RefList m_rails;
    RefList m_leverPanels;
    RefList m_leverVideos;
    RefList m_roulettePanels;
    RefList m_rouletteVideos;
    RefList m_roulettePanels2;
    RefList m_rouletteVideos2;
    RefList m_rouletteFrames;
    RefList m_rouletteFrames2;
    RefList m_stringPanels;
    RefList m_stringVideos;
    RefList m_stringFrames;
    std::unique_ptr<TVBaseRef> m_buttonPanel;
    std::unique_ptr<TVBaseRef> m_buttonState;
    float m_MinPitch = 0;
    float m_MaxPitch = 0;
    float m_MinYaw = 0;
    float m_MaxYaw = 0;
};

class w3_z06_n091 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z06_n091";
    static constexpr std::size_t kBalls = 6;
    static constexpr std::size_t kValues = 6;
    static constexpr std::size_t kSolutions = 10;

    explicit w3_z06_n091(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    // The key frame index of a ball's value: 1, 10, 100, 2, 20, 200 in that
    // order, any other value as 1.
    static std::size_t ValueIndex(int value);

private:
    RefList m_ballPanels;
    RefList m_ballStates;
    RefList m_solutions;
    RefList m_ballFrames;
};

}  // namespace vt
