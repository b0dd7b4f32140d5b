#pragma once
// The Vizev's zone 04 around the floating rock that blocks the road: the road
// nodes ("w3_z04_n100", "w3_z04_n110", "w3_z04_n160"), whose floating rock
// shows its video once the road rock is free, with the slingshot at n100 and
// the way on at n110 shut until then; the book ("w3_z04_n150"), closing when
// the player comes back from its own node; the winches ("w3_z04_n170"); and
// the rock's layer ("w3_z04_n180"). Each shows the state when its node has
// loaded.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/loading/node_location.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

// The road nodes' floating rock: its video once the road rock is free.
class FloatingRockNode : public VizevNodeBehaviour {
protected:
    explicit FloatingRockNode(const TVBehaviourContext& context);
    void BindRock();
    // True when the road rock is free, its panel then showing the video.
    bool ShowFreedRock() const;

private:
    std::unique_ptr<TVBaseRef> m_rockPanel;
    std::unique_ptr<TVBaseRef> m_rockVideo;
    std::unique_ptr<TVBaseRef> m_roadRockFree;
};

class w3_z04_n100 final : public FloatingRockNode {
public:
    static constexpr std::string_view kKey = "w3_z04_n100";

    explicit w3_z04_n100(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_slingshotPanel;
    std::unique_ptr<TVBaseRef> m_slingshotVideo;
};

class w3_z04_n110 final : public FloatingRockNode {
public:
    static constexpr std::string_view kKey = "w3_z04_n110";

    explicit w3_z04_n110(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_wayOn;
};

class w3_z04_n160 final : public FloatingRockNode {
public:
    static constexpr std::string_view kKey = "w3_z04_n160";

    explicit w3_z04_n160(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
};

class w3_z04_n150 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z04_n150";
    // The book's own node, from which the player comes back to close it.
    static constexpr TVNodeLocation kBookNode{3, 4, 151};

    explicit w3_z04_n150(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_bookPanel;
    std::unique_ptr<TVBaseRef> m_bookOpen;
    std::unique_ptr<TVBaseRef> m_bookClose;
};

// The three winches turn once the road rock is free, and winch 1 stays
// blocked while the wheel rock is not free either.
class w3_z04_n170 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z04_n170";
    static constexpr std::size_t kWinches = 3;
    static constexpr std::int32_t kHandleLayer = 1;

    explicit w3_z04_n170(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::array<std::unique_ptr<TVBaseRef>, kWinches> m_winchPanels;
    std::array<std::unique_ptr<TVBaseRef>, kWinches> m_turningVideos;
    std::array<std::unique_ptr<TVBaseRef>, kWinches> m_turningLastFrames;
    std::unique_ptr<TVBaseRef> m_blockedVideo;
    std::unique_ptr<TVBaseRef> m_handlePanel;
    std::unique_ptr<TVBaseRef> m_handleVideo;
    std::unique_ptr<TVBaseRef> m_roadRockFree;
    std::unique_ptr<TVBaseRef> m_wheelRockFree;
};

class w3_z04_n180 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z04_n180";

    explicit w3_z04_n180(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_roadRockFree;
    std::unique_ptr<TVBaseRef> m_layerDefault;
    std::string m_layerUp;
};

}  // namespace vt
