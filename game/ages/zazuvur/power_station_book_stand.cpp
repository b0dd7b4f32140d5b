// Serves the keys "w1_z01_n140", "w1_z01_n021" and "w1_z01_n270".
#include "game/ages/zazuvur/power_station_book_stand.h"

#include "app/model/config.h"
#include "core/object/state_variable.h"
#include "core/services/sound_services.h"
#include "core/script/engine_procedures.h"
#include "game/ages/zazuvur/watched_members.h"
#include "game/kit/behaviour_context.h"
#include "render/panorama/lightset.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

void Loop(const TVWatchPtr& video)
{
    BaseVideoSetLooping(video.Get(), true);
}

// The panel is called directly, so a nil one is skipped here. A nil video is not skipped: it is
// handed on, and the panel's source is then set to nil.
void SetSource(TVVideoSurface* panel, const TVWatchPtr& video)
{
    if (panel != nullptr)
        panel->SetSource(video.Get());
}

// One factor goes to all four components, so the lightset is scaled as a whole. The callers use 0
// when a jet is shown running and 1 when everything is closed.
void SetColorFactor(const TVWatchPtr& lightset, float factor)
{
    if (TVLightset* held = Held<TVLightset>(lightset))
        held->SetColorFactor(factor, factor, factor, factor);
}

}  // namespace

// --- the power station ----------------------------------------------------------------

w1_z01_n140::w1_z01_n140(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z01_n140::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // The whole opening picture is made in Start, so without this subscription the panels would
    // stay without their videos.
    SubscribeStart();
    // It does nothing; it is only there, as in the game.
    SubscribeStop();
}

void w1_z01_n140::BindMembers()
{
    Watch<TVVideoSurface>(m_accu_panel, *this, "m_accu_panel");
    Watch<TVVideoSurface>(m_bt_panel, *this, "m_bt_panel");
    // Videos are watched as plain TVBase, so a video of whatever class is accepted, while panels,
    // variables, sounds and the lightset are watched by their own class.
    Watch<TVBase>(m_accu_panel_video, *this, "m_accu_panel_video");
    Watch<TVBase>(m_bt_panel_video, *this, "m_bt_panel_video");
    WatchArray<TVStateVariable>(m_accu_panel_video_kf, *this, "m_accu_panel_video_kf");
    WatchArray<TVStateVariable>(m_bt_panel_video_kf, *this, "m_bt_panel_video_kf");
    WatchArray<TVVideoSurface>(m_eaud_panel, *this, "m_eaud_panel");
    WatchArray<TVVideoSurface>(m_eaug_panel, *this, "m_eaug_panel");
    WatchArray<TVVideoSurface>(m_roue_panel, *this, "m_roue_panel");
    WatchArray<TVVideoSurface>(m_lightning_panel, *this, "m_lightning_panel");
    WatchArray<TVVideoSurface>(m_lumiere_panel, *this, "m_lumiere_panel");
    WatchArray<TVBase>(m_eaud_panel_video, *this, "m_eaud_panel_video");
    WatchArray<TVBase>(m_eaug_panel_video, *this, "m_eaug_panel_video");
    WatchArray<TVBase>(m_roue_panel_video, *this, "m_roue_panel_video");
    WatchArray<TVBase>(m_lightning_panel_video, *this, "m_lightning_panel_video");
    WatchArray<TVBase>(m_lumiere_panel_state, *this, "m_lumiere_panel_state");
    // The two-dimensional arrays are kept flat, one row for each pair. Column k of pair i is at i
    // * kJetFrames + k, so column 3 of pair 1 is at kJetFrames + 3. The wheel's array has its own
    // row length, kWheelFrames.
    WatchArray2D<TVStateVariable>(m_eaud_panel_video_kf, kJetFrames, *this, "m_eaud_panel_video_kf");
    WatchArray2D<TVStateVariable>(m_eaug_panel_video_kf, kJetFrames, *this, "m_eaug_panel_video_kf");
    WatchArray2D<TVStateVariable>(m_roue_panel_video_kf, kWheelFrames, *this, "m_roue_panel_video_kf");
    WatchArray<TVStateVariable>(m_rowsOnVariable, *this, "m_rowsOnVariable");
    Watch<TVStateVariable>(m_clap1OpenVariable, *this, "m_clap1OpenVariable");
    Watch<TVStateVariable>(m_clap2OpenVariable, *this, "m_clap2OpenVariable");
    Watch<TVLightset>(m_lightning_lightset, *this, "m_lightning_lightset");
    Watch<TVSoundObject>(m_wheelLoop_sound, *this, "m_wheelLoop_sound");
    Watch<TVSoundObject>(m_wheelStart_sound, *this, "m_wheelStart_sound");
    // The index runs along with the names, so m_unusedShake needs room for all five; a name added
    // here needs a larger array.
    std::size_t i = 0;
    for (std::string_view member : {"m_shake_time", "m_shakeAmplitude", "m_shakeFrequency", "m_shakeTheta", "m_shakeChaos"})
        m_unusedShake[i++] = MemberOr<float>(member, 0.0f);
}

TVVideoSurface* w1_z01_n140::Panel(const TVWatchPtr& panel) const
{
    return Held<TVVideoSurface>(panel);
}

TVStateVariable* w1_z01_n140::Variable(const TVWatchPtr& variable) const
{
    return Held<TVStateVariable>(variable);
}

bool w1_z01_n140::Bool(const TVWatchPtr& variable) const
{
    return GetVariableBool(Variable(variable), m_context.warnings);
}

// The variable's signed value goes to the video as it is: a negative frame
// meets the video's own clamp, as a huge one does.
std::uint32_t w1_z01_n140::FrameOf(const TVWatchPtr& variable) const
{
    const TVStateVariable* held = Variable(variable);
    // A missing variable gives frame 0. A held -1 becomes 4294967295, which is how a negative
    // value ends up at the far end of the video's range and not at its beginning.
    return static_cast<std::uint32_t>(held != nullptr ? held->GetS32() : 0);
}

void w1_z01_n140::GotoFrameOf(const TVWatchPtr& video, const TVWatchPtr& frame) const
{
    BaseVideoGotoFrame(video.Get(), FrameOf(frame));
}

void w1_z01_n140::Start()
{
    // These panels get their videos whatever the valves say. The lumiere and lightning panels wait
    // for the branches below, because they are shown in some states and not in others.
    SetSource(Panel(m_accu_panel), m_accu_panel_video);
    SetSource(Panel(m_bt_panel), m_bt_panel_video);
    for (std::size_t i = 0; i < kPairs; ++i) {
        SetSource(Panel(m_eaud_panel[i]), m_eaud_panel_video[i]);
        SetSource(Panel(m_eaug_panel[i]), m_eaug_panel_video[i]);
        SetSource(Panel(m_roue_panel[i]), m_roue_panel_video[i]);
    }
    // The variables are copied into locals because the power check may override them; the
    // variables themselves are not changed. With row 2 unpowered and the first valve closed,
    // valve1 still becomes true. With row 2 powered, valve1 keeps the variable's value and the
    // row's light is shown, open or closed.
    bool valve1 = Bool(m_clap1OpenVariable);
    bool valve2 = Bool(m_clap2OpenVariable);
    // A row without power leaves its valve as good as open.
    if (!Bool(m_rowsOnVariable[2]))
        valve1 = true;
    else
        SetSource(Panel(m_lumiere_panel[0]), m_lumiere_panel_state[0]);
    if (!Bool(m_rowsOnVariable[3]))
        valve2 = true;
    else
        SetSource(Panel(m_lumiere_panel[1]), m_lumiere_panel_state[1]);
    // The closed picture needs both rows powered and both valves closed. With row 2 unpowered, row
    // 3 powered and its valve closed, the call is ShowJetsOpen(true, false), which runs one jet
    // and holds the other still.
    if (valve1 || valve2)
        ShowJetsOpen(valve1, valve2);
    else
        ShowAllClosed();
}

// Both valves open: both jets loop, the right ones on the left jets' frame
// variables, as the game has it.
void w1_z01_n140::ShowJetsOpen(bool left, bool right) const
{
    // The accu video has one frame for one open valve, index 2, and another for none, index 3 in
    // ShowAllClosed. With both open it is not moved and stays as Start put it up.
    if (!(left && right))
        GotoFrameOf(m_accu_panel_video, m_accu_panel_video_kf[2]);
    for (std::size_t i = 0; i < kPairs; ++i) {
        // Within a pair's row, columns 0 and 1 are the ends of the running loop, and column 3 is
        // the frame at which a closed jet stands still.
        const TVWatchPtr& leftFrom = m_eaug_panel_video_kf[i * kJetFrames];
        const TVWatchPtr& leftTo = m_eaug_panel_video_kf[i * kJetFrames + 1];
        if (left && right) {
            Loop(m_eaug_panel_video[i]);
            VideoPlayBetweenVariables(m_eaug_panel_video[i].Get(), Variable(leftFrom), Variable(leftTo));
            Loop(m_eaud_panel_video[i]);
            VideoPlayBetweenVariables(m_eaud_panel_video[i].Get(), Variable(leftFrom), Variable(leftTo));
            continue;
        }
        // Exactly one of left and right is true from here on: Start does not call this with both
        // false, and both true has already gone on to the next pair. That is why left alone can
        // choose which jet runs. The four references bind to the members without copying the
        // arrays, and each videos array must stay matched with its own frames.
        const auto& running = left ? m_eaug_panel_video : m_eaud_panel_video;
        const auto& runningFrames = left ? m_eaug_panel_video_kf : m_eaud_panel_video_kf;
        const auto& still = left ? m_eaud_panel_video : m_eaug_panel_video;
        const auto& stillFrames = left ? m_eaud_panel_video_kf : m_eaug_panel_video_kf;
        Loop(running[i]);
        PlayBetween(running[i], runningFrames[i * kJetFrames], runningFrames[i * kJetFrames + 1]);
        GotoFrameOf(still[i], stillFrames[i * kJetFrames + 3]);
    }
    // The lightning panels get no source in this state, so the light they would cast is taken away
    // as well.
    SetColorFactor(m_lightning_lightset, 0.0f);
}

void w1_z01_n140::ShowAllClosed() const
{
    GotoFrameOf(m_bt_panel_video, m_bt_panel_video_kf[1]);
    GotoFrameOf(m_accu_panel_video, m_accu_panel_video_kf[3]);
    // A context without settings counts as having sounds on; otherwise the player's setting
    // decides.
    SoundPlay(Held<TVSoundObject>(m_wheelLoop_sound), m_context.settings == nullptr || m_context.settings->Sounds());
    for (std::size_t i = 0; i < kPairs; ++i) {
        Loop(m_roue_panel_video[i]);
        // The wheel runs between columns 1 and 2 of its row, unlike the jets, which use 0 and 1.
        // Both jets then stand at column 3, the same still frame a single closed jet has in
        // ShowJetsOpen.
        PlayBetween(m_roue_panel_video[i], m_roue_panel_video_kf[i * kWheelFrames + 1],
                    m_roue_panel_video_kf[i * kWheelFrames + 2]);
        GotoFrameOf(m_eaud_panel_video[i], m_eaud_panel_video_kf[i * kJetFrames + 3]);
        GotoFrameOf(m_eaug_panel_video[i], m_eaug_panel_video_kf[i * kJetFrames + 3]);
        // The source is given here because Start leaves the lightning panels alone; this is the
        // one state that shows them. Looping is again set before the video is played.
        SetSource(Panel(m_lightning_panel[i]), m_lightning_panel_video[i]);
        Loop(m_lightning_panel_video[i]);
        VideoPlayRangeOrWhole(m_lightning_panel_video[i].Get(), true);
    }
    SetColorFactor(m_lightning_lightset, 1.0f);
}

// From the start variable's frame to the end variable's, by their signed
// values.
void w1_z01_n140::PlayBetween(const TVWatchPtr& video, const TVWatchPtr& from, const TVWatchPtr& to) const
{
    // Both ends of the range are set before play, so playback does not begin on a range left by an
    // earlier call. A missing variable counts as frame 0 at either end.
    VideoSetRangeStart(video.Get(), FrameOf(from));
    VideoSetRangeEnd(video.Get(), FrameOf(to));
    VideoPlayRangeOrWhole(video.Get(), false);
}

w1_z01_n021::w1_z01_n021(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void w1_z01_n021::BindReferences()
{
    BindRef(m_irisOpenVariable, "m_irisOpenVariable");
    BindRef(m_timer_valueVariable, "m_timer_valueVariable");
    // The length is a plain number from the lines, 0 when absent, while the timer's current value
    // is reached through a variable.
    m_timer_length = MemberOr<std::uint32_t>("m_timer_length", 0);
    BindRef(m_cmd_sound_iris, "m_cmd_sound_iris");
}

w1_z01_n270::w1_z01_n270(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z01_n270::BindReferences()
{
    BindRef(m_beento_w1_z06_n010Variable, "m_beento_w1_z06_n010Variable");
    BindRef(m_linking_book_panel, "m_linking_book_panel");
    BindRef(m_linking_book_panel_state, "m_linking_book_panel_state");
    BindRef(m_flybyFS_panel, "m_flybyFS_panel");
    BindRef(m_flybyFS_panel_state, "m_flybyFS_panel_state");
    BindRef(m_h_to_w4_z01_n010, "m_h_to_w4_z01_n010");
    BindUnusedRefs(*this, m_unused,
                   {"m_z01n190Elevator_variable", "m_linking_book_panel_state_kf", "m_rail_book", "m_hotspotRailBook",
                    "m_flyby_panel", "m_flyby_panel_state"});
}

// Showing the fly-by's state makes its panel visible, so it is hidden right
// after: the stand waits with the fly-by ready but unseen.
void w1_z01_n270::Activate()
{
    // Once the variable is true, neither panel is given a state here, so the book and the fly-by
    // are set up just for a player who has not yet been there.
    if (!GetVariableBool(Typed(m_beento_w1_z06_n010Variable), m_context.warnings)) {
        TVVideoSurface* flyby = Typed(m_flybyFS_panel);
        PanelSetStateVideo(flyby, Resolved(m_flybyFS_panel_state));
        GeometrySetVisibility(flyby, false);
        PanelSetStateVideo(Typed(m_linking_book_panel), Resolved(m_linking_book_panel_state));
    }
    // This stands outside the test, so the way on is shut at each activation, whatever the
    // variable says.
    EnableObject(Typed(m_h_to_w4_z01_n010), false);
}

}  // namespace vt
