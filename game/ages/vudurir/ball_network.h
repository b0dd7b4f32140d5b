#pragma once
// Vudurir's workshop board ("w4_z06_n061"): 25 nodes joined by 36 links, a
// ring of 24 with six spokes from the centre and a chord in each sixth, and
// 18 balls dealt anew over the 18 nodes that may hold one at every visit.
// Each ball shows on its own panel at the frame of its video that rests it
// on its node; the node and link markers are hidden, and the nodes' screen
// positions follow the camera for as long as the behaviour lives. The class
// moves no ball and checks no solution: the members of the solutions, the
// success and the way back are bound and never used.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVCamera;

class w4_z06_n061 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z06_n061";
    static constexpr std::size_t kBalls = 18;
    static constexpr std::size_t kNodes = 25;
    static constexpr std::size_t kLinks = 36;
    static constexpr std::size_t kKeyFrames = 72;
    static constexpr std::size_t kMostLinksOfANode = 6;
    // Bit k set: node k never holds a ball (0, 3, 7, 11, 15, 19, 23).
    static constexpr std::uint32_t kEmptyNodes = 0x888889;
    static constexpr std::uint8_t kNoBall = 255;
    // The ball video's frame of a ball at rest on the centre.
    static constexpr std::uint32_t kCentreRestFrame = 1;

    // A link's two nodes and its two key frames (indices of `m_ball_panel_kf`).
    struct LinkEnds {
        std::uint8_t a, b;
        std::uint8_t first, second;
    };
    struct LinkList {
        std::uint8_t count;
        std::array<std::uint8_t, kMostLinksOfANode> links;
    };
    static constexpr std::array<LinkEnds, kLinks> kLinkTable{{
        {0, 1, 13, 12},   {1, 2, 0, 11},    {2, 3, 1, 8},     {3, 4, 2, 7},     {2, 4, 9, 10},
        {4, 5, 3, 6},     {5, 6, 14, 26},   {6, 7, 15, 22},   {7, 8, 16, 21},   {6, 8, 23, 25},
        {8, 9, 17, 20},   {9, 10, 24, 37},  {10, 11, 27, 34}, {11, 12, 28, 33}, {10, 12, 35, 36},
        {12, 13, 29, 32}, {13, 14, 38, 49}, {14, 15, 39, 46}, {15, 16, 40, 45}, {14, 16, 47, 48},
        {16, 17, 41, 44}, {17, 18, 50, 61}, {18, 19, 51, 58}, {19, 20, 52, 57}, {18, 20, 59, 60},
        {20, 21, 53, 56}, {21, 22, 62, 71}, {22, 23, 63, 68}, {23, 24, 64, 67}, {22, 24, 69, 70},
        {1, 24, 66, 65},  {0, 5, 5, 4},     {0, 9, 19, 18},   {0, 13, 31, 30},  {0, 17, 43, 42},
        {0, 21, 55, 54},
    }};
    static constexpr std::array<LinkList, kNodes> kNodeLinks{{
        {6, {0, 31, 32, 33, 34, 35}}, {3, {0, 1, 30}},   {3, {1, 2, 4}},    {2, {2, 3}},      {3, {3, 4, 5}},
        {3, {5, 6, 31}},              {3, {6, 7, 9}},    {2, {7, 8}},       {3, {8, 9, 10}},  {3, {10, 11, 32}},
        {3, {11, 12, 14}},            {2, {12, 13}},     {3, {13, 14, 15}}, {3, {15, 16, 33}}, {3, {16, 17, 19}},
        {2, {17, 18}},                {3, {18, 19, 20}}, {3, {20, 21, 34}}, {3, {21, 22, 24}}, {2, {22, 23}},
        {3, {23, 24, 25}},            {3, {25, 26, 35}}, {3, {26, 27, 29}}, {2, {27, 28}},    {3, {28, 29, 30}},
    }};
    // Of nodes 1..24 (entry 0 stands for the centre, which rests at frame 1):
    // the key frame whose variable holds the ball video's rest frame there.
    static constexpr std::array<std::uint8_t, kNodes> kRestKeyFrames{
        0, 0, 1, 2, 3, 4, 15, 16, 17, 18, 27, 28, 29, 30, 39, 40, 41, 42, 51, 52, 53, 54, 63, 64, 65,
    };

    struct Node;
    struct Link {
        std::uint32_t number = 0;
        Node* a = nullptr;
        Node* b = nullptr;
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        std::uint8_t flag = 0;
    };
    struct Node {
        std::uint32_t number = 0;
        std::uint8_t ball = kNoBall;
        // Made at Start, let go at Stop.
        std::vector<const Link*> links;
        std::uint8_t holdsBall = 0;
        std::uint8_t mark = 0;
    };
    struct ScreenPosition {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const ScreenPosition&) const = default;
    };

    explicit w4_z06_n061(const TVBehaviourContext& context);
    ~w4_z06_n061() override;
    void BindMembers() override;
    void Start() override;
    void Stop() override;

    const std::array<Node, kNodes>& Nodes() const { return m_nodes; }
    const std::array<Link, kLinks>& Links() const { return m_links; }
    const std::array<ScreenPosition, kNodes>& ScreenPositions() const { return m_screen; }

private:
    void SetUpBoard();
    void OnCameraChanged(TVCamera* camera);
    void UpdateScreenPositions();
    std::uint32_t RestFrame(std::size_t node) const;

    RefList m_ballPanel;
    RefList m_ballPanelState;
    RefList m_ballPanelKf;
    RefList m_nodePanel;
    RefList m_linkPanel;
    Ref m_doorPanel;
    RefList m_doorPanelState;
    Ref m_resetButtonPanel;
    Ref m_resetButtonPanelState;
    Ref m_successWhite;

    std::array<Node, kNodes> m_nodes{};
    std::array<Link, kLinks> m_links{};
    std::array<ScreenPosition, kNodes> m_screen{};
};

}  // namespace vt
