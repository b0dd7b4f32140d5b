// Serves the key "w4_z03_n050".
#include "game/ages/vudurir/guides_node.h"

#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "game/kit/behaviour_context.h"

namespace vt {

namespace {

// BindMembers splices these names into member names and stores the result at the same index, so
// their order has to match kWind, kWater and kFire below. Index 1, for instance, fills
// m_guides[kWater] from "m_water_guide_panel".
constexpr std::string_view kGuideNames[w4_z03_n050::kGuides] = {"wind", "water", "fire"};
constexpr std::size_t kWind = 0;
constexpr std::size_t kWater = 1;
constexpr std::size_t kFire = 2;

}  // namespace

// The interpolator is built in the initialiser list because the body hands its address to the
// frame event. SubscribeStart and SubscribeStop are what bring the node's load and leave to Start
// and Stop.
w4_z03_n050::w4_z03_n050(const TVBehaviourContext& context)
    : VudurirBehaviour(context),
      m_interpolator(std::make_unique<TVInterpolatorObject>(context.scene.Events(), &context.clock))
{
    SubscribeStart();
    SubscribeStop();
    // The frame event is given a raw pointer to an object this class owns, so the registration
    // must not outlive m_interpolator. Stop removes it with the same function and the same
    // pointer.
    Scene().FrameEvent().Add<&TVInterpolatorObject::Update>(m_interpolator.get());
}

// The interpolator leaves the frame event by itself as it dies.
w4_z03_n050::~w4_z03_n050() = default;

void w4_z03_n050::BindMembers()
{
    // Four members are bound per guide, and their names differ by the guide's name alone. A
    // further guide would need a name in kGuideNames and a larger kGuides, and no new lines here.
    for (std::size_t i = 0; i < kGuides; ++i) {
        const std::string guide(kGuideNames[i]);
        m_guides[i].panel = Bind("m_" + guide + "_guide_panel");
        m_guides[i].videos = BindArray("m_" + guide + "_guide_panel_video", 2);
        m_guides[i].cinePanel = Bind("m_" + guide + "_guide_cine_panel");
        m_guides[i].cineVideo = Bind("m_" + guide + "_guide_cine_video");
    }
    m_explanationPanel = Bind("m_fire_guide_explanation_panel");
    m_explanationVideo = Bind("m_fire_guide_explanation_video");
    m_fireBlowPanel = Bind("m_firefx_blow_panel");
    m_fireBlowVideo = Bind("m_firefx_blow_video");
    m_windBlowPanel = Bind("m_windfx_blow_panel");
    m_windBlowVideo = Bind("m_windfx_blow_video");
    m_tissuPanel = Bind("m_tissu_panel");
    m_tissuVideo = Bind("m_tissu_video");
    m_ballPanel = Bind("m_fireWaterBallPanel");
    m_ballVideo = BindArray("m_fireWaterBallVideo", 3);
    // The loop below runs to m_waysOn.size() and indexes this list with the same counter. The two
    // must therefore have the same length, four at present, or the loop would read past the names
    // or leave some out.
    constexpr std::string_view kWays[] = {"m_h_to_w4_z03_n051", "m_h_to_w4_z03_n060", "m_h_to_w4_z03_n070",
                                          "m_h_to_w4_z03_n080"};
    for (std::size_t i = 0; i < m_waysOn.size(); ++i)
        m_waysOn[i] = Bind(kWays[i]);
    // Start reads these two variables to choose the set-up: the first decides whether the guides
    // are handled at all, the second which of the two poses they take.
    m_isShamanHotel = Bind("m_isShamanHotel");
    m_isTestBegin = Bind("m_isTestPersonalityBegin");
    m_dreamSphere = Bind("m_dreamSphere");
    m_incense = {Bind("m_insense_bubble"), Bind("m_insense_fire"), Bind("m_insense_polen")};
    m_layerDefault = Bind("m_layer_default");
    // These two are kept as plain strings, not as bound references, because Start passes one of
    // them to SetLayer as the value for m_layerDefault.
    m_podiumHigh = GetMemberString("m_podium_high");
    m_default = GetMemberString("m_default");

    BindUnused({"m_h_to_w4_z03_n040",
                "m_h_boule",
                "m_ombreArrivalPanel",
                "m_ombreArrivalVideo",
                "m_sky",
                "m_lsDreamworld",
                "m_volumetricLight01",
                "m_volumetricLight02",
                "m_journalWidget",
                "m_journalWidgetInterpolator",
                "m_sound_Waterblow",
                "m_sound_Fireblow",
                "m_sound_Airblow",
                "m_bubble_ps",
                "m_fire_ps",
                "m_polen_ps",
                "m_polen2_ps",
                "m_bubble_ps_low_quality",
                "m_fire_ps_low_quality",
                "m_polen_ps_low_quality",
                "m_polen2_ps_low_quality",
                "m_emit_bubble",
                "m_emit_fire",
                "m_emit_polen",
                "m_testPersonalityAmulet",
                "m_testPersonalityTimeInGame",
                "m_testPersonalityPictureTaken",
                "m_testPersonalityPageInJounal",
                "m_testPersonalityHelpMapHint",
                "m_testPersonalityZipUsage",
                "m_testPersonality_w5_z04_n050_SeeZizidaGecko",
                "m_testPersonality_w5_z02_n030_DoneSoundPuzzle",
                "m_testPersonality_w5_z04_n130_ViduziFlute",
                "m_testPersonality_w1_z02_n041_SeeDavurCrystalViewer",
                "m_testPersonality_w5_z01_n010_TookPhotoZizida",
                "m_testPersonalityLB_w1_z03_n090_Vudurir",
                "m_testPersonalityLB_w1_z06_n010_Vorer",
                "m_testPersonalityLB_w1_z06_n010_Zazoz",
                "m_testPersonalityLB_w2_z02_n012_Zazuvur",
                "m_testPersonalityLB_w3_z01_n271_Zazuvur",
                "m_testPersonalityLB_w4_z01_n010_Zazuvur",
                "m_testPersonalityHeadLine",
                "m_testPersonalityFateLine",
                "m_testPersonalityLifeLine",
                "m_testPersonalityOffspringLine",
                "m_testPersonalityHeartLine",
                "m_testPersonalityHealthLine",
                "m_player_personality_type",
                "m_player_personality_testDone_variable"});
    ReadUnusedNumbers({"m_timerBeforeBallStart", "m_timeWaitStatue",     "m_timeWaitSky",
                       "m_waterpitch_frame",     "m_firefx_frame",       "m_windfx_frame",
                       "m_ball_frame",           "m_wallvanish_frame",   "m_wind_givenCloth_frame",
                       "m_water_givenCloth_frame", "m_fire_givenCloth_frame", "m_lookatFireGuide_frame",
                       "m_unlockFireGuide_frame", "m_lookatSphere_frame", "m_TPAmuletMAX",
                       "m_TPTimeInGameMAX",      "m_TPPictureTakenMAX",  "m_TPPageInJournalMAX",
                       "m_TPHelpMapHintMAX",     "m_TPZipUsageMAX",      "m_liveActionMinPitch",
                       "m_force_associated_guide_type"});
    ReadUnusedStrings({"m_dreamworld"});
}

// The sphere, the podium layer and the incense are set on every load, whichever way the hotel
// variable reads. What concerns the ways and the guides runs while that variable is true.
void w4_z03_n050::Start()
{
    Expect(*m_dreamSphere);
    Expect(*m_layerDefault);
    SetVisible(*m_dreamSphere, false);
    const bool atHotel = ReadBool(*m_isShamanHotel);
    SetLayer(*m_layerDefault, atHotel ? m_podiumHigh : m_default);
    for (const Ref& incense : m_incense)
        SetVisible(*incense, atHotel);
    // With the shaman elsewhere the ways and the guide panels are left exactly as they are: this
    // return comes before the first line that touches them.
    if (!atHotel)
        return;
    // The ways are closed before the pose is chosen, so both the waiting and the test-time set-up
    // start with them disabled.
    for (const Ref& way : m_waysOn)
        Enable(*way, false);
    // Both videos of a guide are set to loop, six in all, before the pose is known, so neither
    // set-up method has to do it. SetUpWaiting still calls Play on the one video that is to move.
    for (std::size_t guide : {kWind, kFire, kWater})
        for (const Ref& video : m_guides[guide].videos)
            Loop(video->Resolve());
    // Exactly one of the two poses is applied per load. They use different entries of the same
    // video lists: entry 1 at test time, entry 0 while waiting.
    if (ReadBool(*m_isTestBegin))
        SetUpTestTime();
    else
        SetUpWaiting();
}

// The fire guide's own panel keeps what it showed: at test time the fire
// guide is on the explanation panel.
void w4_z03_n050::SetUpTestTime() const
{
    Expect(*m_guides[kWind].panel);
    Expect(*m_guides[kWater].panel);
    Expect(*m_ballPanel);
    Expect(*m_tissuPanel);
    Expect(*m_windBlowPanel);
    Expect(*m_fireBlowPanel);
    Expect(*m_explanationPanel);
    Show(*m_guides[kWind].panel, *m_guides[kWind].videos[1]);
    Show(*m_guides[kWater].panel, *m_guides[kWater].videos[1]);
    Show(*m_ballPanel, *m_ballVideo[0]);
    // Hidden, then made visible again by the source they are given.
    for (std::size_t guide : {kWind, kFire, kWater})
        SetVisible(*m_guides[guide].cinePanel, false);
    // A second loop, so that all three cine panels are hidden before the first is given its video.
    // Show has the last word here, and the panels end up visible.
    for (std::size_t guide : {kWind, kFire, kWater})
        Show(*m_guides[guide].cinePanel, *m_guides[guide].cineVideo);
    Show(*m_tissuPanel, *m_tissuVideo);
    Show(*m_windBlowPanel, *m_windBlowVideo);
    Show(*m_fireBlowPanel, *m_fireBlowVideo);
    // Hiding has to come after Show, because Show makes a panel visible. The two blow panels thus
    // end up with their video in place but unseen; with the order swapped they would be on screen
    // from the start of the test.
    SetVisible(*m_windBlowPanel, false);
    SetVisible(*m_fireBlowPanel, false);
    Show(*m_explanationPanel, *m_explanationVideo);
}

// Only the fire guide moves while the guides wait.
void w4_z03_n050::SetUpWaiting() const
{
    Expect(*m_guides[kWind].panel);
    Expect(*m_guides[kWater].panel);
    Expect(*m_guides[kFire].panel);
    for (std::size_t guide : {kWind, kWater, kFire})
        Show(*m_guides[guide].panel, *m_guides[guide].videos[0]);
    // Looping was already set in Start, so this call is the one difference in treatment between
    // the fire guide and the other two, whose first videos are shown without a Play.
    Play(m_guides[kFire].videos[0]->Resolve());
}

// The object and function named here must be the ones the constructor added. The interpolator
// itself is not destroyed, so Interpolator() still returns a live object after the node has been
// left.
void w4_z03_n050::Stop()
{
    Scene().FrameEvent().Remove<&TVInterpolatorObject::Update>(m_interpolator.get());
}

}  // namespace vt
