// Serves "ccstatemachine", "ccstatemachinesave" and "ccstatemachinekf".

#include "game/interface/video_state_machines.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "game/kit/interpolator_value.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// A panel member holding this text turns its entry into a pause, unless key frames are being read.
constexpr std::string_view kPausePanel = "NULL";
// Nodes and entries stay below this, so a stop tag holds both.
constexpr std::uint32_t kTagBase = 65536;
// With both indexes below 65536 the sum node * 65536 + entry cannot collide or overflow 32 bits:
// node 2, entry 3 gives 131075, and the largest pair gives 4294967295.
static_assert(kMaxMemberListSize < kTagBase);

std::string Indexed(std::string_view format, std::uint32_t node, std::uint32_t entry)
{
    return TVAIObject::ElementName(format, {node, entry});
}

// The pause a pause entry's video text gives, in milliseconds.
std::uint32_t PauseMilliseconds(const TVAIObject& machine, const std::string& member)
{
    const std::string text = machine.GetMemberString(member);
    std::uint32_t milliseconds = 0;
    const char* end = text.data() + text.size();
    // The whole text must be one unsigned decimal number. "1500" gives 1500, while "-5", "1.5",
    // "1500 " and a number too large for 32 bits all end in the warning and a pause of 0, which is
    // over at the next tick that counts it.
    const auto [at, error] = std::from_chars(text.data(), end, milliseconds);
    if (text.empty() || error != std::errc{} || at != end) {
        TVLog::WarningLine("\"" + machine.Name() + "\": " + member + " = \"" + text +
                           "\" is no pause in milliseconds; the pause is 0 ms");
        return 0;
    }
    return milliseconds;
}

}  // namespace

// --- entries ---------------------------------------------------------------

TCCStateEntry::~TCCStateEntry()
{
    if (video)
        VideoStop(video->Cached());
}

TVVideoSurface* TCCStateEntry::Panel() const
{
    return panel ? dynamic_cast<TVVideoSurface*>(panel->Resolve()) : nullptr;
}

TVBase* TCCStateEntry::Video() const { return video ? video->Resolve() : nullptr; }

// --- the machine -----------------------------------------------------------

TCCStateMachine::TCCStateMachine(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

// This body runs before the members are destroyed, so m_nodes is still whole when the events come
// off. Leaving it to the base class would be too late, as the entries are gone by then.
TCCStateMachine::~TCCStateMachine()
{
    // The entries stop their videos, whose stop events must not reach a
    // machine half gone.
    UnhookEvents();
}

void TCCStateMachine::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // Matches no case of the type checks until BindReferences reads the real type.
    m_type = kUnread;
}

// Sizes m_nodes, so a variant must call this before BindNodes, which fills the nodes by index.
void TCCStateMachine::BindReferences()
{
    const std::uint32_t count = ReadListSize(*this, "m_CCNodeVectorSize");
    m_type = MemberOr<std::uint32_t>("m_CC_type", 0);
    // The two bounds stay 0 for the other types, which start no wait.
    if (m_type == kWaitBetween) {
        m_minTime = MemberOr<std::uint32_t>("m_min_time", 0);
        m_maxTime = MemberOr<std::uint32_t>("m_max_time", 0);
    }
    if (m_type == kFpsDriven)
        BindRef(m_fpsInterpolator, "m_fps_interpolator");
    m_startingNode = MemberOr<std::uint32_t>("m_starting_node", 0);
    // Clearing first destroys the entries of an earlier binding, and their destructors stop their
    // videos; resizing then makes count nodes without entries.
    m_nodes.clear();
    m_nodes.resize(count);
}

void TCCStateMachine::BindNodes(bool keyFrames)
{
    for (std::uint32_t n = 0; n < NodeCount(); ++n) {
        const std::uint32_t count = ReadListSize(*this, ElementName("NbrVideosInNode", {n}));
        auto& entries = m_nodes[n].entries;
        entries.clear();
        for (std::uint32_t e = 0; e < count; ++e) {
            // Each entry has its own allocation because it can be neither copied nor moved, and
            // because m_currentEntry points at the entry itself, which must stay put while the
            // vector grows.
            auto entry = std::make_unique<TCCStateEntry>();
            const std::string panel = GetMemberString(Indexed("panneau", n, e));
            // With key frames the text "NULL" is an ordinary panel name, and the entry keeps its
            // video reference.
            entry->pause = !keyFrames && panel == kPausePanel;
            BindRef(entry->panel, Indexed("panneau", n, e));
            if (entry->pause)
                entry->pauseMilliseconds = PauseMilliseconds(*this, Indexed("video", n, e));
            else
                BindRef(entry->video, Indexed("video", n, e));
            if (keyFrames) {
                BindRef(entry->startKeyFrame, Indexed("start_kf", n, e));
                BindRef(entry->stopKeyFrame, Indexed("stop_kf", n, e));
            }
            entry->nextState = MemberOr<std::uint32_t>(Indexed("next_state", n, e), 0);
            // An entry without a weight gets 0. It adds nothing to the running sum, so the draw
            // cannot land on it; it can still be taken as the fallback when it is entry 0.
            entry->probability = MemberOr<float>(Indexed("probability", n, e), 0);
            entry->optimization = MemberOr<std::uint32_t>(Indexed("optimization", n, e), 0);
            entries.push_back(std::move(entry));
        }
    }
}

const TCCStateNode* TCCStateMachine::Node(std::uint32_t index) const
{
    return index < NodeCount() ? &m_nodes[index] : nullptr;
}

TCCStateNode* TCCStateMachine::NodeAt(std::uint32_t index)
{
    return index < NodeCount() ? &m_nodes[index] : nullptr;
}

void TCCStateMachine::WarnNodeOutOfRange(std::uint32_t index)
{
    if (m_warnedNode)
        return;
    m_warnedNode = true;
    TVLog::WarningLine("\"" + Name() + "\": node " + std::to_string(index) + " is not one of its " +
                       std::to_string(NodeCount()) + " nodes; the machine stands there as at a node without entries");
}

TCCStateNode* TCCStateMachine::CurrentNode()
{
    TCCStateNode* node = NodeAt(m_currentNode);
    if (node == nullptr)
        WarnNodeOutOfRange(m_currentNode);
    return node;
}

TVInterpolatorObject* TCCStateMachine::FpsInterpolator()
{
    if (!m_fpsInterpolator)
        return nullptr;
    return CheckedCast<TVInterpolatorObject>(m_fpsInterpolator->Resolve(), Name() + ".m_fps_interpolator");
}

// The type check matches BindReferences, which binds the interpolator for type 5 alone.
void TCCStateMachine::StopFpsInterpolator()
{
    if (m_type == kFpsDriven)
        InterpolatorStop(FpsInterpolator());
}

// Handlers and nominal frame rates are set up before the first GoToState, since the video played
// there may stop or have its rate scaled at once.
void TCCStateMachine::Activate()
{
    SubscribeTick();
    for (std::uint32_t n = 0; n < NodeCount(); ++n) {
        const auto& entries = m_nodes[n].entries;
        for (std::uint32_t e = 0; e < entries.size(); ++e) {
            TCCStateEntry& entry = *entries[e];
            // An entry whose panel is not a video surface now gets no stop handler, and its
            // nominal rate stays 0. Pause entries normally leave here.
            if (entry.Panel() == nullptr)
                continue;
            TVBase* video = entry.Video();
            VideoWaitSignalStop(video, TVNotifyEvent::Bind<&TCCStateMachine::OnVideoStop>(this, n * kTagBase + e));
            entry.nominalFps = GetVideoFPS(video);
            VideoSetOptimizationType(video, entry.optimization);
        }
    }
    // This is the first entry of node 0, whatever the starting node is; types 1 and 3 use it for
    // the picture shown before anything plays.
    TCCStateEntry* first = NodeCount() > 0 && !m_nodes[0].entries.empty() ? m_nodes[0].entries[0].get() : nullptr;
    switch (m_type) {
    case kWaitForView:
        if (first != nullptr) {
            TVVideoSurface* panel = first->Panel();
            PanelSetStateVideo(panel, first->Video());
            GeometrySetVisibility(panel, false);
            if (panel != nullptr) {
                // Remembered so that OnFirstView can unsubscribe from the same panel. Both view
                // events lead to that handler, and whichever comes first starts the machine.
                m_firstViewPanel.Reset(panel);
                panel->SubscribeEnterView<&TCCStateMachine::OnFirstView>(this);
                panel->SubscribeInView<&TCCStateMachine::OnFirstView>(this);
            }
        }
        break;
    case kStay:
        if (first != nullptr)
            PanelSetStateVideo(first->Panel(), first->Video());
        break;
    case kFpsDriven:
        if (TVInterpolatorObject* interpolator = FpsInterpolator())
            interpolator->AddValueHandler<&TCCStateMachine::OnFpsValue>(this);
        break;
    default:
        break;
    }
    // A start at or past the node count is replaced by a random draw: with 4 nodes, a start of 4
    // or 9 is drawn anew. The result is stored, so switching the machine on again later returns to
    // the same node.
    if (NodeCount() <= m_startingNode)
        m_startingNode = m_context.random.Next(NodeCount());
    // A type 1 machine is not started here; OnFirstView makes this call once the panel is seen.
    if (m_type != kWaitForView)
        GoToState(m_startingNode);
}

void TCCStateMachine::Deactivate() { StopFpsInterpolator(); }

void TCCStateMachine::GoToState(std::uint32_t node)
{
    if (!m_enabled)
        return;
    m_currentNode = node;
    // The interpolator is rewound on each jump made through here. Entries that follow a video or a
    // pause go straight to PlayNextState, so it runs on through them.
    if (m_type == kFpsDriven) {
        TVInterpolatorObject* interpolator = FpsInterpolator();
        InterpolatorReset(interpolator);
        InterpolatorLoop(interpolator, true);
        InterpolatorPlay(interpolator);
    }
    // ChooseEntry moves m_currentNode on to the chosen entry's next state, so while a video plays
    // CurrentNodeIndex() already names the node that comes after it.
    PlayNextState();
}

// The node must have at least one entry, which both callers check first, because index 0 is the
// fallback of both ways of choosing.
TCCStateEntry& TCCStateMachine::ChooseEntry(TCCStateNode& node)
{
    std::size_t chosen = 0;
    // Type 3 takes the first entry that leads back to the current node, and entry 0 if none does.
    // The search has to come before m_currentNode is overwritten below.
    if (m_type == kStay) {
        for (std::size_t i = 0; i < node.entries.size(); ++i)
            if (node.entries[i]->nextState == m_currentNode) {
                chosen = i;
                EnableObject(node.entries[i]->Panel(), true);
                break;
            }
    } else {
        // Weighted draw over running sums. With weights 0.2, 0.5 and 0.3 and r = 0.6, the sums 0.2
        // and 0.7 choose entry 1. Weights need not add up to 1: with 0.2 and 0.3 and r = 0.8 no
        // sum exceeds r, and entry 0 is taken.
        const double r = m_context.random.NextFloat();
        double sum = 0;
        for (std::size_t i = 0; i < node.entries.size(); ++i) {
            sum += node.entries[i]->probability;
            if (r < sum) {
                chosen = i;
                break;
            }
        }
    }
    // The old panel is hidden before the caller shows the new one, so two entries in a row on the
    // same panel leave it visible.
    if (m_currentEntry != nullptr)
        GeometrySetVisibility(m_currentEntry->Panel(), false);
    m_currentEntry = node.entries[chosen].get();
    m_currentNode = m_currentEntry->nextState;
    return *m_currentEntry;
}

void TCCStateMachine::StandAtEmptyNode()
{
    if (m_type == kWaitBetween) {
        // The game takes the difference as an unsigned number, so bounds the
        // wrong way round wait very long; kept so.
        const std::uint32_t span = m_maxTime - m_minTime;
        // With bounds 2 and 5 and a draw of 0.5 the wait is 0.5 * 3 + 2 = 3.5, in the unit of the
        // clock step.
        m_wait.duration = static_cast<float>(m_context.random.NextFloat() * span + m_minTime);
        m_wait.elapsed = 0;
        m_wait.running = true;
    } else {
        StopFpsInterpolator();
    }
}

void TCCStateMachine::StartPause(const TCCStateEntry& entry)
{
    // Milliseconds become the seconds that Tick adds up: 1500 gives 1.5.
    m_pause.duration = static_cast<float>(entry.pauseMilliseconds) / 1000.0f;
    m_pause.elapsed = 0;
    m_pause.running = true;
}

void TCCStateMachine::Tick()
{
    const auto step = static_cast<float>(m_context.clock.Step());
    // A timer ends on the first tick that reaches its duration, and the excess is dropped: with
    // steps of 0.4, a duration of 1 ends at 1.2. The timers run on while the machine is disabled;
    // the end handlers check for that.
    if (m_wait.running) {
        m_wait.elapsed += step;
        if (m_wait.elapsed >= m_wait.duration) {
            m_wait.elapsed = 0;
            OnWaitEnd();
        }
    }
    if (m_pause.running) {
        m_pause.elapsed += step;
        if (m_pause.elapsed >= m_pause.duration) {
            // Cleared before the end runs, so a pause that follows a pause
            // keeps running.
            m_pause.elapsed = 0;
            m_pause.running = false;
            OnPauseEnd();
        }
    }
}

void TCCStateMachine::SetFlag(bool enabled)
{
    // Set before the video is stopped, so that a stop event raised by that call finds the machine
    // disabled and does not play the next entry.
    m_enabled = enabled;
    if (!enabled) {
        if (m_currentEntry != nullptr && !m_currentEntry->pause) {
            VideoStop(m_currentEntry->Video());
            GeometrySetVisibility(m_currentEntry->Panel(), false);
        }
        return;
    }
    GoToState(m_startingNode);
}

void TCCStateMachine::OnVideoStop(TVBase* /*sender*/, std::uint32_t /*tag*/)
{
    if (!m_enabled)
        return;
    if (m_currentEntry != nullptr && !m_currentEntry->pause)
        GeometrySetVisibility(m_currentEntry->Panel(), false);
    // ChooseEntry has already stored the next state as the current node, so this carries on from
    // there.
    PlayNextState();
}

void TCCStateMachine::OnPauseEnd()
{
    if (!m_enabled)
        return;
    m_pause.running = false;
    PlayNextState();
}

void TCCStateMachine::OnWaitEnd()
{
    // Cleared before GoToState, because node 0 may itself be empty and start a new wait, which
    // must keep running.
    m_wait.running = false;
    GoToState(0);
}

void TCCStateMachine::OnFirstView(TVBase* /*sender*/)
{
    // The cast holds because Activate stores nothing but a TVVideoSurface here. A null pointer
    // means that the first view was already handled or the panel is gone.
    auto* panel = static_cast<TVVideoSurface*>(m_firstViewPanel.Get());
    if (panel == nullptr)
        return;
    // Forgotten before the machine starts, so a second view event returns early.
    m_firstViewPanel.Reset(nullptr);
    panel->UnsubscribeEnterView<&TCCStateMachine::OnFirstView>(this);
    panel->UnsubscribeInView<&TCCStateMachine::OnFirstView>(this);
    if (const TCCStateNode* first = Node(0); first != nullptr && !first->entries.empty())
        PanelSetStateVideo(panel, first->entries[0]->Video());
    GoToState(m_startingNode);
}

void TCCStateMachine::OnFpsValue(TVInterpolatorValueKind kind, const void* value)
{
    // Values can arrive before any entry has been chosen.
    if (m_currentEntry == nullptr)
        return;
    // Halves go to the even neighbour, as the game rounds.
    const double fps = std::nearbyint(m_currentEntry->nominalFps * InterpolatorValue(kind, value));
    VideoSetFPS(m_currentEntry->Video(), static_cast<float>(fps));
}

// --- "ccstatemachine" ------------------------------------------------------

void ccstatemachine::BindReferences()
{
    TCCStateMachine::BindReferences();
    BindNodes(false);
}

void ccstatemachine::PlayNextState()
{
    TCCStateNode* node = CurrentNode();
    if (node == nullptr || node->entries.empty()) {
        StandAtEmptyNode();
        return;
    }
    TCCStateEntry& entry = ChooseEntry(*node);
    if (entry.pause) {
        // ChooseEntry has hidden the previous panel, so nothing of this machine shows during the
        // pause; OnPauseEnd plays the next entry.
        StartPause(entry);
        return;
    }
    TVVideoSurface* panel = entry.Panel();
    TVBase* video = entry.Video();
    GeometrySetVisibility(panel, true);
    PanelSetStateVideo(panel, video);
    VideoPlay(video);
}

// --- "ccstatemachinesave" --------------------------------------------------

void ccstatemachinesave::BindReferences()
{
    BindRef(m_currentState, "m_currentState");
    ccstatemachine::BindReferences();
}

// The variable's value replaces m_starting_node; if the reference does not resolve to a state
// variable, the member's value stands.
void ccstatemachinesave::Activate()
{
    // A cell of another type is the getter's "Incorrect type", and node 0.
    if (auto* variable = CheckedCast<TVStateVariable>(m_currentState->Resolve(), Name() + ".m_currentState"))
        SetStartingNode(GetVariableU32(variable, m_context.warnings));
    // Comes after the start is set, because the base both checks its range and plays from it. A
    // stored node 7 in a machine of 4 nodes is therefore drawn at random.
    ccstatemachine::Activate();
}

// --- "ccstatemachinekf" ----------------------------------------------------

void ccstatemachinekf::BindReferences()
{
    TCCStateMachine::BindReferences();
    BindNodes(true);
}

// Has no pause branch, since BindNodes(true) makes no pause entries.
void ccstatemachinekf::PlayNextState()
{
    TCCStateNode* node = CurrentNode();
    if (node == nullptr || node->entries.empty()) {
        StandAtEmptyNode();
        return;
    }
    TCCStateEntry& entry = ChooseEntry(*node);
    TVVideoSurface* panel = entry.Panel();
    TVBase* video = entry.Video();
    GeometrySetVisibility(panel, true);
    auto* start = CheckedCast<TVStateVariable>(entry.startKeyFrame->Resolve(), entry.startKeyFrame->Name());
    auto* stop = CheckedCast<TVStateVariable>(entry.stopKeyFrame->Resolve(), entry.stopKeyFrame->Name());
    // Either key frame may be missing. With a start, the video plays from it to the stop or
    // without one; with a stop alone, it plays from frame 1; with neither, it plays whole.
    if (start != nullptr) {
        PanelSetStateVideoFromVariable(panel, video, start);
        if (stop != nullptr)
            VideoPlayBetweenVariables(video, start, stop);
        else
            VideoPlayFromVariable(video, start);
    } else {
        PanelSetStateVideo(panel, video);
        if (stop != nullptr)
            VideoPlayFromToVariable(video, 1, stop);
        else
            VideoPlay(video);
    }
    // The range set above stays; the video starts again from its start.
    PanelSetStateVideo(panel, video);
    VideoPlay(video);
}

}  // namespace vt
