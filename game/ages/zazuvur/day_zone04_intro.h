#pragma once
// Zone 04 of Zazuvur by day, the garden: the incubator ("w5_z04_incub"),
// Viduzi about the garden ("w5_z04_n040", "w5_z04_n050", "w5_z04_n090",
// "w5_z04_n140"), the microscope ("w5_z04_n110") and the lamp
// ("w5_z04_n130"); beside them the fireplace button of Davur's bedroom by
// day ("w5_z09_n030") and the intro panel of the interface world
// ("w6_z01_n021"). Each shows, when its node has loaded, what the game's
// variables say; the incubator's items then keep running and standing
// still by turns for as long as the node stays.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/ages/zazuvur/day_node.h"

namespace vt {

class TVBase;
struct TVBehaviourContext;

// One item of the incubator: its panel and its animated texture.
struct IncubatorItem {
    std::unique_ptr<TVBaseRef> panel;
    std::unique_ptr<TVBaseRef> video;
};

class w5_z04_incub final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_incub";

    explicit w5_z04_incub(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    std::size_t ItemCount() const { return m_items.size(); }

private:
    // Either way the pause went, it goes the other way after a while.
    void ItemPaused(TVBase* sender, bool paused, std::uint32_t item);
    void TogglePause(std::size_t item);

    Ref m_isRow6Activated;
    std::int32_t m_timeMin = 0;
    std::int32_t m_timeMax = 0;
    std::vector<IncubatorItem> m_items;
};

class w5_z04_n040 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n040";

    explicit w5_z04_n040(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_yeePanel;
    Ref m_yeePanelState;
    Ref m_firstTimeInNode;
};

class w5_z04_n050 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n050";

    explicit w5_z04_n050(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    bool FirstVisit() const { return m_firstVisit; }

private:
    Ref m_yeePanel;
    RefList m_yeePanelState;
    Ref m_gekoPanel;
    Ref m_gekoPanelState;
    Ref m_firstTimeInNode;
    Ref m_viduziHappy;
    Ref m_viduziInGarden;
    RefList m_hotspots;
    bool m_firstVisit = false;
};

class w5_z04_n090 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n090";

    explicit w5_z04_n090(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    // 0 with the butterflies out, else 1.
    std::uint32_t Happy() const { return m_happy; }
    bool LiveAction() const { return m_liveAction; }

private:
    Ref m_doorPanel;
    Ref m_doorOpenNotHappy;
    Ref m_doorOpenHappy;
    Ref m_yeePanel;
    RefList m_yeePanelState;
    Ref m_yee2Panel;
    Ref m_yee2PanelState;
    Ref m_butterflysOut;
    Ref m_viduziInStudy;
    Ref m_firstTimeInNode;
    Ref m_viduziAtVivarium;
    float m_liveActionMinPitch = 0;
    std::uint32_t m_happy = 0;
    bool m_liveAction = false;
};

class w5_z04_n110 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n110";
    static constexpr std::size_t kLenses = 3;

    explicit w5_z04_n110(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    bool AtVivarium() const { return m_atVivarium; }

private:
    Ref m_yeePanel;
    RefList m_yeePanelState;
    Ref m_viduziAtVivarium;
    Ref m_butterflysOut;
    RefList m_hotspots;
    Ref m_microscopePanel;
    Ref m_microscopePanelState;
    RefList m_microscopePanelStateKf;
    Ref m_leverPanel;
    Ref m_leverPanelState;
    Ref m_microscopeRail;
    Ref m_lensState;
    Ref m_hotspotTo112;
    Ref m_hotspotTo113;
    Ref m_hotspotTo114;
    bool m_atVivarium = false;
    bool m_lensLogged = false;
};

class w5_z04_n130 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n130";
    // The lamp's video frames the second rail follows; past them it is off.
    static constexpr std::uint32_t kSecondRailFrames = 60;

    explicit w5_z04_n130(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    float LampPosition() const { return m_lampPosition; }
    bool LampOn() const { return m_lampOn; }
    bool LiveAction() const { return m_liveAction; }

private:
    Ref m_yeePanel;
    RefList m_yeePanelState;
    Ref m_viduziInGarden2;
    Ref m_firstTimeInNode;
    RefList m_hotspots;
    Ref m_lampPanel;
    Ref m_lampPanelState;
    Ref m_buttonPanel;
    Ref m_buttonPanelState;
    Ref m_lampRail;
    Ref m_lampRail2;
    Ref m_lampPositionVariable;
    Ref m_lampIsOnVariable;
    float m_liveActionMinPitch = 0;
    float m_liveActionFixYaw = 0;
    float m_lampPosition = 0.5f;
    bool m_lampOn = false;
    bool m_liveAction = false;
};

class w5_z04_n140 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z04_n140";

    explicit w5_z04_n140(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

    bool FirstTime() const { return m_firstTime; }
    bool ViduziHappy() const { return m_happy; }

private:
    Ref m_firstTimeInNode;
    Ref m_viduziHappy;
    bool m_firstTime = false;
    bool m_happy = false;
};

class w5_z09_n030 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w5_z09_n030";

    explicit w5_z09_n030(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_buttonPanel;
    Ref m_buttonVideo;
};

class w6_z01_n021 final : public ZazuvurDayNode {
public:
    static constexpr std::string_view kKey = "w6_z01_n021";

    explicit w6_z01_n021(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;

private:
    Ref m_introPanel;
    RefList m_introState;
};

}  // namespace vt
