#pragma once
// The Vizev's upper level (zone 01): the tension gauge ("w3_z01_n110"), two
// lever nodes ("w3_z01_n251", "w3_z01_n252") and the linking book
// ("w3_z01_n271"). Each shows its panels when its node has loaded.

#include <cstddef>
#include <memory>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

// The gauge's slider at the key frame of the saved tension; a tension the
// table has no frame for leaves the slider at its frame, with a warning.
class w3_z01_n110 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n110";
    static constexpr std::size_t kTensions = 9;

    explicit w3_z01_n110(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_tensiometreSlide;
    std::unique_ptr<TVBaseRef> m_tensiometreSlideVideo;
    RefList m_tensiometreSlideVideoKF;
    std::unique_ptr<TVBaseRef> m_tension;
};

class w3_z01_n251 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n251";

    explicit w3_z01_n251(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverPanelState;
    std::unique_ptr<TVBaseRef> m_cadranPanel;
    std::unique_ptr<TVBaseRef> m_cadranPanelState;
};

class w3_z01_n252 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n252";

    explicit w3_z01_n252(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_leverPanel;
    std::unique_ptr<TVBaseRef> m_leverPanelState;
};

// The linking book; its link to world 1 stays closed here.
class w3_z01_n271 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z01_n271";

    explicit w3_z01_n271(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    std::unique_ptr<TVBaseRef> m_linkingBookPanel;
    std::unique_ptr<TVBaseRef> m_linkingBookPanelState;
    std::unique_ptr<TVBaseRef> m_hToW1Z06N010;
};

}  // namespace vt
