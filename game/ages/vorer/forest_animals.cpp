// Serves the keys "w2_z12_n100", "w2_z12_n130" and "w2_z12_n190".
#include "game/ages/vorer/forest_animals.h"

#include <algorithm>
#include <limits>

#include "core/camera/mouse_input.h"
#include "core/clock/clock.h"
#include "core/math/program_random.h"
#include "render/frame/hand_click_overlay.h"
#include "render/render_contexts.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- w2_z12_n100: the grazing herbivores --------------------------------------------------

w2_z12_n100::w2_z12_n100(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n100::BindReferences()
{
    BindRef(m_firstTimeN100, "m_firstTimeN100");
    BindRef(m_hotspot, "m_hotspot");
    BindRef(m_herb1Panel, "m_herb1Panel");
    BindRefArray<TVBaseRef>(m_herb1Video, "m_herb1Video");
    BindRef(m_herb2Panel, "m_herb2Panel");
    BindRefArray<TVBaseRef>(m_herb2Video, "m_herb2Video");
}

// With the variable false neither herbivore is shown or hooked from here. Otherwise the end
// handlers are in place before the first videos play, so the chain of videos cannot lose its first
// link.
void w2_z12_n100::Activate()
{
    if (!Bool(m_firstTimeN100))
        return;
    for (std::size_t i = 0; i < kGrazingVideos; ++i) {
        const auto tag = static_cast<std::uint32_t>(i);
        VideoWaitSignalStop(Target(m_herb1Video[i]), TVNotifyEvent::Bind<&w2_z12_n100::OnHerb1Stopped>(this, tag));
        VideoWaitSignalStop(Target(m_herb2Video[i]), TVNotifyEvent::Bind<&w2_z12_n100::OnHerb2Stopped>(this, tag));
    }
    ShowAndPlay(Target(m_herb1Panel), Target(m_herb1Video[kFirstVideo]));
    ShowAndPlay(Target(m_herb2Panel), Target(m_herb2Video[kFirstVideo]));
}

// Runs the same whether or not Activate started the herbivores, so a hidden hand or paused mouse
// motion does not outlast the node.
void w2_z12_n100::Deactivate()
{
    if (m_context.render != nullptr)
        m_context.render->HandClickOverlay().SetHandShown(true);
    if (m_context.input != nullptr)
        m_context.input->SetMotionPaused(false);
}

// The video that ended is the whole state. Videos 0 and 2 repeat three times in four, so each runs
// four times on average before moving on; 1 and 3 play once, as the links from 0 to 2 and from 2
// back to 0.
std::size_t w2_z12_n100::NextVideo(std::size_t ended)
{
    switch (ended) {
    case 0: return m_context.random.Next(4) == 0 ? 1 : 0;
    case 1: return 2;
    case 2: return m_context.random.Next(4) == 0 ? 3 : 2;
    default: return 0;
    }
}

void w2_z12_n100::Graze(const std::unique_ptr<TVVideoSurfaceRef>& panel, const Videos& videos, std::uint32_t ended)
{
    // The tag indexes the table of videos by way of NextVideo, so one outside the range is dropped
    // and that animal's chain ends.
    if (ended >= kGrazingVideos)
        return;
    ShowAndPlay(Target(panel), Target(videos[NextVideo(ended)]));
}

void w2_z12_n100::OnHerb1Stopped(TVBase*, std::uint32_t index) { Graze(m_herb1Panel, m_herb1Video, index); }

void w2_z12_n100::OnHerb2Stopped(TVBase*, std::uint32_t index) { Graze(m_herb2Panel, m_herb2Video, index); }

// --- w2_z12_n130: the fruit tree and the eating scavenger ----------------------------------

w2_z12_n130::w2_z12_n130(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n130::BindReferences()
{
    BindRef(m_scavEatingFishName, "m_scavEatingFishName");
    BindRef(m_fruitOnFloorName, "m_fruitOnFloorName");
    BindRef(m_scavFirstTimeName, "m_scavFirstTimeName");
    BindRef(m_treePanel, "m_treePanel");
    BindRefArray<TVBaseRef>(m_treeVideo, "m_treeVideo");
    BindRef(m_treeHotspot, "m_treeHotspot");
    BindRef(m_treeRail, "m_treeRail");
    BindRef(m_fruitSolPanel, "m_fruitSolPanel");
    BindRef(m_fruitSolVideo, "m_fruitSolVideo");
    BindRef(m_fruitPanel, "m_fruitPanel");
    BindRef(m_fruitVideo, "m_fruitVideo");
    BindRef(m_scavPanel, "m_scavPanel");
    BindRefArray<TVBaseRef>(m_scavVideo, "m_scavVideo");
    BindRef(m_omniPanel, "m_omniPanel");
    BindRef(m_omniVideo, "m_omniVideo");
    ReadMember(m_minCycleEat, "m_minCycleEat", 0);
    ReadMember(m_maxCycleEat, "m_maxCycleEat", 0);
}

// Gives the drawn number plus one, because the end of the pause video is counted too. With 2 to 4
// the range is 3, the draw 0 to 2 and the result 3 to 5. A maximum below the minimum counts as the
// minimum. The result is at least 1, so the countdown in OnEatingStopped does not start from 0,
// and 64 bits hold the sum at the top of the u32 range.
std::uint64_t w2_z12_n130::DrawLoops()
{
    const std::uint64_t low = m_minCycleEat;
    const std::uint64_t high = std::max(m_maxCycleEat, m_minCycleEat);
    // The whole u32 span is one more than a range can say; the last count
    // of it is left out.
    const auto range = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(high - low + 1, std::numeric_limits<std::uint32_t>::max()));
    return low + m_context.random.Next(range) + 1;
}

void w2_z12_n130::PlayScavenger(std::size_t video)
{
    ShowAndPlay(Target(m_scavPanel), Target(m_scavVideo[video]));
}

void w2_z12_n130::Activate()
{
    PanelSetStateVideo(Target(m_treePanel), Target(m_treeVideo[0]));
    m_fruitOnFloor = Bool(m_fruitOnFloorName);
    if (Bool(m_scavEatingFishName)) {
        TVBase* eating = Target(m_scavVideo[kEatingVideo]);
        TVBase* pause = Target(m_scavVideo[kPauseVideo]);
        // One binding does for both videos, since OnEatingStopped counts ends without asking which
        // video ended.
        const auto binding = TVNotifyEvent::Bind<&w2_z12_n130::OnEatingStopped>(this);
        VideoWaitSignalStop(eating, binding);
        // One video for both is one end, counted once.
        if (pause != eating)
            VideoWaitSignalStop(pause, binding);
        // The count must be set before the first play, as the first end already takes one from it.
        m_loopsLeft = DrawLoops();
        PlayScavenger(kEatingVideo);
        return;
    }
    // Reached only when the scavenger is not eating; its branch returns above, so the two are not
    // set up together.
    if (m_fruitOnFloor)
        PanelSetStateVideo(Target(m_omniPanel), Target(m_omniVideo));
}

// With a count of 3 after a pause, the pause's own end leaves 2 and two eating videos follow, the
// second bringing it to 0 and the next pause. The first round has no pause before it, so there the
// same count gives three eating videos.
void w2_z12_n130::OnEatingStopped(TVBase*, std::uint32_t)
{
    --m_loopsLeft;
    if (m_loopsLeft != 0) {
        PlayScavenger(kEatingVideo);
        return;
    }
    m_loopsLeft = DrawLoops();
    PlayScavenger(kPauseVideo);
}

// --- w2_z12_n190: the scavengers' perch ---------------------------------------------------

w2_z12_n190::w2_z12_n190(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n190::BindReferences()
{
    BindRef(m_panelScav2, "m_panelScav2");
    BindRefArray<TVBaseRef>(m_videoScav2, "m_videoScav2");
    BindRef(m_panelScav3, "m_panelScav3");
    BindRefArray<TVBaseRef>(m_videoScav3, "m_videoScav3");
    BindRef(m_panelScav4, "m_panelScav4");
    BindRef(m_videoScav4, "m_videoScav4");
}

// Both ends are included: 2000 and 5000 draw from 3001 values and give 2.0 to 5.0 seconds. The
// maximum must not be below the minimum, or the unsigned subtraction wraps.
template <auto Arrival>
void w2_z12_n190::Schedule(std::uint32_t minMs, std::uint32_t maxMs)
{
    const std::uint32_t ms = m_context.random.Next(maxMs - minMs + 1) + minMs;
    m_context.clock.AddDelayedCall<Arrival>(ms / 1000.0, *this);
}

// True in all but one of n cases: Draw(4) is true three times in four, Draw(2) half the time.
bool w2_z12_n190::Draw(std::uint32_t n) { return m_context.random.Next(n) != 0; }

void w2_z12_n190::Activate()
{
    for (std::size_t i = 0; i < kVideos; ++i) {
        const auto tag = static_cast<std::uint32_t>(i);
        VideoSetOptimizationType(Target(m_videoScav2[i]), kPerchOptimization);
        VideoSetOptimizationType(Target(m_videoScav3[i]), kPerchOptimization);
        VideoWaitSignalStop(Target(m_videoScav2[i]), TVNotifyEvent::Bind<&w2_z12_n190::OnScav2Stopped>(this, tag));
        VideoWaitSignalStop(Target(m_videoScav3[i]), TVNotifyEvent::Bind<&w2_z12_n190::OnScav3Stopped>(this, tag));
    }
    VideoWaitSignalStop(Target(m_videoScav4), TVNotifyEvent::Bind<&w2_z12_n190::OnScav4Stopped>(this));
    // Scavengers 2 and 3 draw from the same range, but 2 is turned away until 3 has perched, so 3
    // is the first of the two to land.
    Schedule<&w2_z12_n190::ArriveScav2>(2000, 5000);
    Schedule<&w2_z12_n190::ArriveScav3>(2000, 5000);
    Schedule<&w2_z12_n190::ArriveScav4>(5000, 10000);
    m_scav4Active = false;
    m_scav2Busy = false;
    m_scav3Busy = false;
    m_scav3Perched = false;
    m_scav2Settled = false;
}

void w2_z12_n190::PlayScav2(std::size_t video)
{
    ShowAndPlay(Target(m_panelScav2), Target(m_videoScav2[video]));
}

void w2_z12_n190::PlayScav3(std::size_t video)
{
    ShowAndPlay(Target(m_panelScav3), Target(m_videoScav3[video]));
}

// A refused arrival books itself again, so the scavenger keeps trying. The busy flag goes up
// before the video starts, which holds off the other two during the landing.
void w2_z12_n190::ArriveScav2()
{
    if (m_scav4Active || m_scav3Busy || !m_scav3Perched) {
        Schedule<&w2_z12_n190::ArriveScav2>(1000, 3000);
        return;
    }
    m_scav2Busy = true;
    PlayScav2(0);
}

void w2_z12_n190::ArriveScav3()
{
    if (m_scav4Active || m_scav2Busy) {
        Schedule<&w2_z12_n190::ArriveScav3>(1000, 3000);
        return;
    }
    m_scav3Busy = true;
    PlayScav3(0);
}

// Only a landing or a departure in progress holds this one back; scavengers already sitting on the
// perch do not.
void w2_z12_n190::ArriveScav4()
{
    if (m_scav2Busy || m_scav3Busy) {
        Schedule<&w2_z12_n190::ArriveScav4>(6000, 10000);
        return;
    }
    m_scav4Active = true;
    ShowAndPlay(Target(m_panelScav4), Target(m_videoScav4));
}

void w2_z12_n190::OnScav4Stopped(TVBase*, std::uint32_t)
{
    // While this flag is up, both other arrivals keep putting themselves off, so it has to fall
    // when the video ends.
    m_scav4Active = false;
    Schedule<&w2_z12_n190::ArriveScav4>(9000, 16000);
}

// The index of the ended video picks the next one. Video 1 is the resting loop: it repeats in 3/4
// of cases, goes to 3 in 1/4 x 2/3 = 1/6, and to the departure, 2, in the remaining 1/12. Videos 2
// and 6 end the stay, and each books a new arrival; without that the scavenger would not return.
void w2_z12_n190::OnScav2Stopped(TVBase*, std::uint32_t index)
{
    switch (index) {
    case 0:
        m_scav2Busy = true;
        PlayScav2(1);
        break;
    case 1:
        m_scav2Busy = false;
        m_scav2Settled = true;
        if (Draw(4)) {
            PlayScav2(1);
        } else if (Draw(3)) {
            PlayScav2(3);
        } else {
            m_scav2Busy = true;
            PlayScav2(2);
        }
        break;
    case 2:
        m_scav2Busy = false;
        m_scav2Settled = false;
        Schedule<&w2_z12_n190::ArriveScav2>(5000, 8000);
        break;
    case 3:
        // No longer settled from here on, which lets scavenger 3 leave while videos 3 and 4 run.
        m_scav2Settled = false;
        PlayScav2(4);
        break;
    case 4:
        // Repeats in 7/8 of cases and goes to 6 in 1/8 x 1/3 = 1/24. The last 1/12 leads through 5
        // back to the resting loop, but only with scavenger 3 perched; otherwise 4 runs again.
        if (Draw(8))
            PlayScav2(4);
        else if (!Draw(3))
            PlayScav2(6);
        else
            PlayScav2(m_scav3Perched ? 5 : 4);
        break;
    case 5: PlayScav2(1); break;
    case 6: Schedule<&w2_z12_n190::ArriveScav2>(5000, 8000); break;
    default: break;
    }
}

// Works like OnScav2Stopped, with video 1 as the resting loop: it repeats in 3/4 of cases, goes to
// 2 in 1/8, and in the last 1/8 tries to leave.
void w2_z12_n190::OnScav3Stopped(TVBase*, std::uint32_t index)
{
    switch (index) {
    case 0:
        m_scav3Perched = true;
        m_scav3Busy = true;
        PlayScav3(1);
        break;
    case 1:
        m_scav3Busy = false;
        if (Draw(4)) {
            PlayScav3(1);
        } else if (Draw(2)) {
            // Scavenger 3 stays while 2 is settled or busy, so it does not leave during the
            // other's landing or rest.
            PlayScav3(2);
        } else if (m_scav2Settled || m_scav2Busy) {
            PlayScav3(1);
        } else {
            // Perched is cleared as the departure starts, not when it ends, so scavenger 2 stops
            // landing at once; busy holds off scavenger 4 until video 6 is over.
            m_scav3Busy = true;
            m_scav3Perched = false;
            PlayScav3(6);
        }
        break;
    case 2: PlayScav3(3); break;
    case 3:
        if (Draw(3))
            PlayScav3(3);
        else
            PlayScav3(Draw(2) ? 4 : 5);
        break;
    case 4: PlayScav3(Draw(3) ? 4 : 3); break;
    case 5: PlayScav3(1); break;
    case 6:
        m_scav3Busy = false;
        Schedule<&w2_z12_n190::ArriveScav3>(5000, 8000);
        break;
    default: break;
    }
}

}  // namespace vt
