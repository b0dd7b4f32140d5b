// Serves the key "w4_z06_n061".
#include "game/ages/vudurir/ball_network.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "core/camera/camera_controller.h"
#include "core/math/program_random.h"
#include "core/object/state_variable.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/integer_conversion.h"
#include "render/hierarchy/node_drawable.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

constexpr std::size_t kDoorViews = 2;
constexpr std::size_t kGoodSolution = 6;
constexpr std::size_t kPossibleSolutions = 10;
constexpr std::size_t kSounds = 5;

// A pixel of the view: a point in the camera's plane projects to thousands
// of screens away, and one beside it to infinity or NaN.
std::int32_t Pixel(double value)
{
    return TruncToRange<std::int32_t>(std::round(value));
}

// The tables index the board's arrays and the key frames' members: checked
// here once, so no index needs a check where it is used.
constexpr bool TablesInRange()
{
    for (const w4_z06_n061::LinkEnds& ends : w4_z06_n061::kLinkTable)
        if (ends.a >= w4_z06_n061::kNodes || ends.b >= w4_z06_n061::kNodes ||
            ends.first >= w4_z06_n061::kKeyFrames || ends.second >= w4_z06_n061::kKeyFrames)
            return false;
    for (const w4_z06_n061::LinkList& list : w4_z06_n061::kNodeLinks)
        for (std::size_t i = 0; i < list.count; ++i)
            if (list.count > w4_z06_n061::kMostLinksOfANode || list.links[i] >= w4_z06_n061::kLinks)
                return false;
    for (std::uint8_t keyFrame : w4_z06_n061::kRestKeyFrames)
        if (keyFrame >= w4_z06_n061::kKeyFrames)
            return false;
    return true;
}
static_assert(TablesInRange());
// The nodes that may hold a ball are as many as the balls: the pool is
// empty exactly when the last of them has drawn.
static_assert(w4_z06_n061::kNodes - std::popcount(w4_z06_n061::kEmptyNodes) == w4_z06_n061::kBalls);

}  // namespace

w4_z06_n061::w4_z06_n061(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
    if (m_context.cameras != nullptr)
        m_context.cameras->AddCameraChangedHandler<&w4_z06_n061::OnCameraChanged>(this);
}

w4_z06_n061::~w4_z06_n061()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->RemoveCameraChangedHandler<&w4_z06_n061::OnCameraChanged>(this);
}

void w4_z06_n061::BindMembers()
{
    ReadUnusedNumbers({"m_goBackWorld", "m_goBackZone", "m_goBackNode"});
    m_ballPanel = BindArray("m_ball_panel", kBalls);
    m_ballPanelState = BindArray("m_ball_panel_state", kBalls);
    m_ballPanelKf = BindArray("m_ball_panel_kf", kKeyFrames);
    m_nodePanel = BindArray("m_node_panel", kNodes);
    m_linkPanel = BindArray("m_link_panel", kLinks);
    m_doorPanel = Bind("m_door_panel");
    m_doorPanelState = BindArray("m_door_panel_state", kDoorViews);
    m_resetButtonPanel = Bind("m_resetButton_panel");
    m_resetButtonPanelState = Bind("m_resetButton_panel_state");
    m_successWhite = Bind("m_success_white");
    BindUnusedArray("m_goodSolution_variable", kGoodSolution);
    for (std::size_t i = 0; i < kPossibleSolutions; ++i)
        BindUnusedArray(ElementName("m_possibleSolutions_variable", {i}), kGoodSolution);
    BindUnused({"m_numGoodSolutionsByPlayer_variable", "m_isRevavoKeyVisited_variable", "m_isPuzzleSolved_variable",
                "m_success_interpolator"});
    BindUnusedArray("m_sounds", kSounds);
}

void w4_z06_n061::SetUpBoard()
{
    std::array<std::uint8_t, kBalls> pool{};
    std::iota(pool.begin(), pool.end(), std::uint8_t{0});
    std::uint32_t poolSize = kBalls;
    UpdateScreenPositions();
    for (std::size_t k = 0; k < kNodes; ++k) {
        Node& node = m_nodes[k];
        node.number = static_cast<std::uint32_t>(k);
        if ((kEmptyNodes >> k & 1u) != 0) {
            node.holdsBall = 0;
            node.ball = kNoBall;
        } else {
            const std::uint32_t r = m_context.random.Next(poolSize);
            node.ball = pool[r];
            pool[r] = pool[poolSize - 1];
            --poolSize;
            node.holdsBall = 1;
        }
        // Assigned, not appended: a second Start builds the lists anew.
        node.links.clear();
        node.mark = 0;
    }
    for (std::size_t j = 0; j < kLinks; ++j) {
        const LinkEnds& ends = kLinkTable[j];
        m_links[j] = {static_cast<std::uint32_t>(j), &m_nodes[ends.a], &m_nodes[ends.b], ends.first, ends.second, 0};
    }
    for (std::size_t k = 0; k < kNodes; ++k)
        for (std::size_t i = 0; i < kNodeLinks[k].count; ++i)
            m_nodes[k].links.push_back(&m_links[kNodeLinks[k].links[i]]);
}

std::uint32_t w4_z06_n061::RestFrame(std::size_t node) const
{
    if (node == 0)
        return kCentreRestFrame;
    auto* variable = As<TVStateVariable>(*m_ballPanelKf[kRestKeyFrames[node]]);
    const std::int32_t frame = variable != nullptr ? variable->GetS32() : 0;
    // The video clamps a frame beyond its end; a negative one means none.
    return static_cast<std::uint32_t>(std::max(frame, 0));
}

void w4_z06_n061::Start()
{
    SetUpBoard();
    for (std::size_t k = 0; k < kNodes; ++k) {
        if (Expect(*m_nodePanel[k]) != nullptr)
            SetVisible(*m_nodePanel[k], false);
        const Node& node = m_nodes[k];
        if (node.holdsBall == 0)
            continue;
        if (Expect(*m_ballPanel[node.ball]) != nullptr)
            Show(*m_ballPanel[node.ball], *m_ballPanelState[node.ball]);
        VideoGotoFrame(m_ballPanelState[node.ball]->Resolve(), RestFrame(k));
    }
    if (Expect(*m_successWhite) != nullptr)
        WidgetSetAlpha(As<TVDrawable>(*m_successWhite), 0.0f);
    if (Expect(*m_resetButtonPanel) != nullptr)
        Show(*m_resetButtonPanel, *m_resetButtonPanelState);
    if (Expect(*m_doorPanel) != nullptr)
        Show(*m_doorPanel, *m_doorPanelState[0]);
    for (Ref& link : m_linkPanel)
        if (Expect(*link) != nullptr)
            SetVisible(*link, false);
}

void w4_z06_n061::Stop()
{
    for (Node& node : m_nodes)
        node.links = {};
}

void w4_z06_n061::OnCameraChanged(TVCamera* /*camera*/)
{
    UpdateScreenPositions();
}

void w4_z06_n061::UpdateScreenPositions()
{
    // The camera may change before the members are bound.
    if (m_context.cameras == nullptr || m_nodePanel.size() != kNodes)
        return;
    // Rebuilds what is stale without firing the event that called us.
    const TVCamera& camera = m_context.cameras->GetViewCamera();
    const double width = m_context.cameras->ViewportWidth();
    const double height = m_context.cameras->ViewportHeight();
    for (std::size_t k = 0; k < kNodes; ++k) {
        // Without a warning each camera change: Start has given it. The
        // world matrix is the attached node's, or the frame a hierarchy node
        // places itself by: a marker is a link node as often as a mesh.
        const auto* marker = dynamic_cast<const TVNodeDrawable*>(m_nodePanel[k]->Resolve());
        const Matrix world = marker != nullptr ? marker->GetWorldMatrix() : kIdentityMatrix;
        const Vector3 position{world.m[3][0], world.m[3][1], world.m[3][2]};
        const Vector3 p = camera.ProjectPoint(Vec3ToVec4(position));
        m_screen[k] = {Pixel((p.x + 1.0) / 2.0 * width), Pixel((1.0 - (p.y + 1.0) / 2.0) * height)};
    }
}

}  // namespace vt
