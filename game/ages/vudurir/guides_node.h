#pragma once
// The three guides' node in Vudurir's zone 03 ("w4_z03_n050"), where the
// personality test picks the guide the player follows. The behaviour only
// sets the node up: the podium and the incense by whether the shaman is at
// the hotel, the ways on closed while he is, and the guides waiting before
// the test or in their test-time poses. The test itself, its scores and the
// sequences after it belong elsewhere; their members are bound and unused.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

class TVInterpolatorObject;

class w4_z03_n050 final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_z03_n050";
    // Wind, water, fire.
    static constexpr std::size_t kGuides = 3;

    explicit w4_z03_n050(const TVBehaviourContext& context);
    ~w4_z03_n050() override;

    void BindMembers() override;
    void Start() override;
    // Leaving the node takes the interpolator off the frame event.
    void Stop() override;

    TVInterpolatorObject& Interpolator() const { return *m_interpolator; }

private:
    struct Guide {
        Ref panel;
        RefList videos;  // waiting, test time
        Ref cinePanel;
        Ref cineVideo;
    };

    void SetUpTestTime() const;
    void SetUpWaiting() const;

    std::array<Guide, kGuides> m_guides;
    Ref m_explanationPanel;
    Ref m_explanationVideo;
    Ref m_fireBlowPanel;
    Ref m_fireBlowVideo;
    Ref m_windBlowPanel;
    Ref m_windBlowVideo;
    Ref m_tissuPanel;
    Ref m_tissuVideo;
    Ref m_ballPanel;
    RefList m_ballVideo;
    std::array<Ref, 4> m_waysOn;
    Ref m_isShamanHotel;
    Ref m_isTestBegin;
    Ref m_dreamSphere;
    std::array<Ref, 3> m_incense;
    Ref m_layerDefault;
    std::string m_podiumHigh;
    std::string m_default;
    std::unique_ptr<TVInterpolatorObject> m_interpolator;
};

}  // namespace vt
