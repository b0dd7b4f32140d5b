// Serves the keys "w2_z12_n151" and "w2_z12_n150".
#include "game/ages/vorer/forest_gate_lock.h"

#include <string>

#include "core/math/frame_fraction.h"
#include "render/frame/hand_click_overlay.h"
#include "render/render_contexts.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The last frame a range ends before; a range ending at frame 0 ends there.
std::uint32_t LastOfRange(const TVBase* video)
{
    // The range end is exclusive, so a range ending at 50 has 49 as its last frame. The test for 0
    // matters because the subtraction is unsigned and would wrap to the largest 32-bit value.
    const std::uint32_t end = GetVideoRangeEnd(video);
    return end > 0 ? end - 1 : 0;
}

}  // namespace

// --- w2_z12_n151: the lock ------------------------------------------------------------

w2_z12_n151::w2_z12_n151(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n151::BindReferences()
{
    BindRef(m_couverclePanel, "m_couverclePanel");
    BindRef(m_couvercleVideo, "m_couvercleVideo");
    BindRef(m_couvercleRail, "m_couvercleRail");
    BindRef(m_couvercleHotspot, "m_couvercleHotspot");
    BindRef(m_couvercleOuvert_kf, "m_couvercleOuvert_kf");
    BindRefArray<TVVideoSurfaceRef>(m_sliderPanel, "m_sliderPanel");
    BindRefArray<TVBaseRef>(m_sliderVideo, "m_sliderVideo");
    BindRefArray<TVRailRef>(m_sliderRail, "m_sliderRail");
    BindRefArray<TVLinkNodeRef>(m_sliderHotspot, "m_sliderHotspot");
    BindRefArray<TVVideoSurfaceRef>(m_barrePanel, "m_barrePanel");
    BindRefArray<TVBaseRef>(m_barreVideo, "m_barreVideo");
    BindRef(m_barreGauchePanel, "m_barreGauchePanel");
    BindRef(m_barreGaucheVideo, "m_barreGaucheVideo");
    BindRefArray<TVVideoSurfaceRef>(m_hammerPanel, "m_hammerPanel");
    // The two-dimensional arrays are stored flat, hammer by hammer: state s of hammer h sits at h
    // * 6 + s, so state 2 of hammer 1 is entry 8. HammerVideo and HammerRail rely on this layout.
    BindRefArray2D<TVBaseRef>(m_hammerVideo, kHammers, kHammerStates, "m_hammerVideo");
    BindRefArray2D<TVRailRef>(m_hammerRail, kHammers, kHammerStates, "m_hammerRail");
    BindRefArray2D<TVLinkNodeRef>(m_hammerHotspot, kHammers, kHammerStates, "m_hammerHotspot");
    BindRefArray2D<TVBaseRef>(m_hammerSlideVideo, kHammers, kHammerSlides, "m_hammerSlideVideo");
    BindRefArray<TVBaseRef>(m_hammerSerrureVideo, "m_hammerSerrureVideo");
    BindRefArray<TVVariableRef>(m_sliderName, "m_sliderName");
    BindRefArray<TVVariableRef>(m_hammerName, "m_hammerName");
    BindRefArray<TVVariableRef>(m_hammerControlPointName, "m_hammerControlPointName");
    BindRefArray<TVVariableRef>(m_hammerKeyEnterName, "m_hammerKeyEnterName");
    BindRef(m_puzzleGateFinishName, "m_puzzleGateFinishName");
}

bool w2_z12_n151::FillSliderTable()
{
    // Only the first slider's video is measured, and the resulting table serves all three sliders.
    // Two frames or fewer would make the divisor below zero or wrap it, hence the early return,
    // which leaves the table untouched.
    const std::uint32_t frames = GetVideoFrameCount(Target(m_sliderVideo[0]));
    if (frames <= 2) {
        ReportOnce("slider video", "the first slider's video has " + std::to_string(frames) +
                                       " frames, too few to place the sliders; their rails stay where they are");
        return false;
    }
    // With 98 frames each frame is 1/96 of the rail, so at 24 frames a position the table becomes
    // 0, 0.25, 0.5 and 0.75.
    const float perFrame = 1.0f / static_cast<float>(frames - 2);
    m_sliderTable[0] = 0.0f;
    for (std::size_t k = 1; k < kSliderPositions; ++k)
        m_sliderTable[k] = static_cast<float>(kSliderStep * k) * perFrame;
    return true;
}

void w2_z12_n151::Activate()
{
    Show(m_couverclePanel, Target(m_couvercleVideo));
    Show(m_barreGauchePanel, Target(m_barreGaucheVideo));

    const bool placed = FillSliderTable();
    for (std::size_t i = 0; i < kSliders; ++i) {
        // The position is stored before any of the skips below, because ShowHammer compares it
        // later even when the slider has no rail or no valid place.
        m_sliderPosition[i] = U8(m_sliderName[i]);
        Show(m_sliderPanel[i], Target(m_sliderVideo[i]));
        Show(m_barrePanel[i], Target(m_barreVideo[i]));
        TVRail* rail = Target(m_sliderRail[i]);
        if (rail == nullptr)
            continue;
        // The handler is added before the position is checked, so a slider whose saved position
        // has no place still moves its video when dragged.
        rail->NotifyEvent().Add<&w2_z12_n151::OnSliderMoved>(this, static_cast<std::uint32_t>(i));
        // This check also protects the table lookup below, which has only four entries.
        if (m_sliderPosition[i] >= kSliderPositions) {
            ReportOnce("slider position", "the slider position " + std::to_string(m_sliderPosition[i]) +
                                              " has no place; the slider's rail stays where it is");
            continue;
        }
        if (!placed)
            continue;
        const float t = m_sliderTable[m_sliderPosition[i]];
        RailSetPosition(rail, t);
        // Only drags reach the handler: the video is brought to the rail here.
        OnSliderMoved(rail, t, static_cast<std::uint32_t>(i));
    }

    for (std::size_t h = 0; h < kHammers; ++h) {
        m_hammerState[h] = U8(m_hammerName[h]);
        m_hammerRailPosition[h] = Fraction(m_hammerControlPointName[h]);
        m_keyEntered[h] = Bool(m_hammerKeyEnterName[h]);
        // An entered key moves the bar with the hammer's own index to the end of its video. It
        // must follow the slider loop, which has already shown that bar in its ordinary state.
        if (m_keyEntered[h]) {
            TVBase* bar = Target(m_barreVideo[h]);
            PanelSetStateVideoAtFrame(Target(m_barrePanel[h]), bar, GetVideoFrameCount(bar));
        }
        // All six state videos go through the hammer's single panel, so this loop does not settle
        // which one stays; ShowHammer does that afterwards. Each rail is tagged with the hammer
        // rather than the state, since the handler looks up the current video itself.
        for (std::size_t s = 0; s < kHammerStates; ++s) {
            Show(m_hammerPanel[h], Target(m_hammerVideo[h * kHammerStates + s]));
            if (TVRail* rail = HammerRail(h, s))
                rail->NotifyEvent().Add<&w2_z12_n151::OnHammerMoved>(this, static_cast<std::uint32_t>(h));
        }
    }
    // ShowHammer needs the slider positions, hammer states and rail places read above, so it runs
    // once both loops are done.
    for (std::size_t h = 0; h < kHammers; ++h)
        ShowHammer(h);
}

void w2_z12_n151::ShowHammer(std::size_t hammer)
{
    // Cleared first, so that after the early return for an unknown state a drag finds no video to
    // move.
    m_hammerCurrent[hammer] = nullptr;
    const std::uint8_t state = m_hammerState[hammer];
    // Slider 1 takes part in neither condition.
    const bool locked = hammer == 0 ? state == 2 && m_sliderPosition[0] == 3 : state == 3 && m_sliderPosition[2] == 0;
    // A locked hammer is in state 2 or 3, so past this check the state is below 6 in either case
    // and may index the videos and rails.
    if (!locked && state >= kHammerStates) {
        ReportOnce("hammer state", "the hammer state " + std::to_string(state) +
                                       " has no video; the hammer stays as it was and its rails where they are");
        return;
    }
    // The lock changes only the video. The rail further down is still the one belonging to the
    // hammer's state.
    TVBaseRef* current = locked ? m_hammerSerrureVideo[hammer].get() : HammerVideo(hammer, state);
    TVBase* video = current != nullptr ? current->Resolve() : nullptr;
    PanelSetStateVideo(Target(m_hammerPanel[hammer]), video);
    m_hammerCurrent[hammer] = current;
    // The range is kept here so that each drag can turn a rail place into a frame of the video
    // chosen now.
    m_hammerFirst[hammer] = GetVideoRangeStart(video);
    m_hammerLast[hammer] = LastOfRange(video);
    TVRail* rail = HammerRail(hammer, state);
    RailSetPosition(rail, m_hammerRailPosition[hammer]);
    // The handler is called by hand to bring the video to the saved place. It reads the current
    // video and its range, so those must be set before this call.
    if (rail != nullptr)
        OnHammerMoved(rail, m_hammerRailPosition[hammer], static_cast<std::uint32_t>(hammer));
}

void w2_z12_n151::OnSliderMoved(TVBase*, float t, std::uint32_t slider)
{
    if (slider >= kSliders)
        return;
    TVBase* video = Target(m_sliderVideo[slider]);
    // The rail place is mapped onto the video's own range, whose bounds are read afresh on each
    // move, unlike the hammers' stored ones.
    VideoGotoFrame(video, FractionToFrame(GetVideoRangeStart(video), LastOfRange(video), t));
}

void w2_z12_n151::OnHammerMoved(TVBase*, float t, std::uint32_t hammer)
{
    if (hammer >= kHammers)
        return;
    // The reference is resolved on every move instead of keeping the video's pointer, which could
    // outlive the video.
    if (TVBaseRef* current = m_hammerCurrent[hammer])
        VideoGotoFrame(current->Resolve(), FractionToFrame(m_hammerFirst[hammer], m_hammerLast[hammer], t));
    // The place is recorded even when there is no video to move, so HammerRailPosition still
    // reports where the rail is.
    m_hammerRailPosition[hammer] = t;
}

void w2_z12_n151::Deactivate()
{
    if (m_context.render != nullptr)
        m_context.render->HandClickOverlay().SetHandShown(true);
}

// --- w2_z12_n150: the gate --------------------------------------------------------------

w2_z12_n150::w2_z12_n150(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n150::BindReferences()
{
    BindRef(m_puzzleGateFinishName, "m_puzzleGateFinishName");
    BindRef(m_firstTimeGateFinishName, "m_firstTimeGateFinishName");
    BindRef(m_geo_w2_z12_n190, "m_geo_w2_z12_n190");
    BindRef(m_geo_w2_z12_n151, "m_geo_w2_z12_n151");
    BindRef(m_gatePanel, "m_gatePanel");
    BindRef(m_gateVideo, "m_gateVideo");
    BindRefArray<TVVideoSurfaceRef>(m_gateStaticPanel, "m_gateStaticPanel");
    BindRefArray2D<TVBaseRef>(m_gateStaticFrame, kStillPanels, kStillStates, "m_gateStaticFrame");
    BindRef(m_gateOpen_kf, "m_gateOpen_kf");
}

void w2_z12_n150::Activate()
{
    // The puzzle is tested first, so the second variable counts only once the puzzle is finished:
    // unset it gives the open stills, set it gives the gate's video.
    if (!Bool(m_puzzleGateFinishName))
        ShowStills(0);
    else if (!Bool(m_firstTimeGateFinishName))
        ShowStills(1);
    else
        // Rewound by the showing; the node's data plays it.
        Show(m_gatePanel, Target(m_gateVideo));
}

void w2_z12_n150::ShowStills(std::size_t state)
{
    // The stills are stored in pairs per panel, so the open still of panel 2 is entry 2 * 2 + 1 =
    // 5. The state is not checked here; callers must pass 0 or 1.
    for (std::size_t i = 0; i < kStillPanels; ++i)
        Show(m_gateStaticPanel[i], Target(m_gateStaticFrame[i * kStillStates + state]));
}

}  // namespace vt
