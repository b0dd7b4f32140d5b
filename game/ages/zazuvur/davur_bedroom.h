#pragma once
// Davur's bedroom of Zazuvur by night: each node shows the two lamps (their
// halos fade through "aigeometryfader" behaviours) and the necklace as the
// game state has them when the node is activated. None writes a variable;
// switching a lamp or taking the necklace is the node's own command data.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/state_variable.h"
#include "game/ages/zazuvur/night_references.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/command_block.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;
class TVAIGeometryFader;

// The fader a plain reference names: nil when it names nothing; another
// class is the invalid cast.
TVAIGeometryFader* FaderOf(TVBaseRef* reference);

// A lamp's fader range as it was loaded, kept while the lamp is off so that
// switching it on gives the halo its own range back.
class SavedFader {
public:
    void Save(TVBaseRef* reference);
    void Zero(TVBaseRef* reference) const;
    void Restore(TVBaseRef* reference) const;

private:
    float m_alphaMin = 0;
    float m_alphaMax = 0;
};

class DavurBedroomNode : public TVAIObject {
protected:
    explicit DavurBedroomNode(const TVBehaviourContext& context);
    bool On(const std::unique_ptr<TVVariableRef>& variable) const;

    const TVBehaviourContext& m_context;
};

// A lamp seen as two drawables, [0] the lamp and [1] its glow, with the
// halo's fader.
struct DrawableLamp {
    void Bind(const TVAIObject& behaviour, std::string_view variable, std::string_view geometry,
              std::string_view fader);
    // `restoreFader` false leaves the fader alone when the lamp is on.
    void Show(bool on, bool restoreFader);

    std::unique_ptr<TVVariableRef> variable;
    std::vector<std::unique_ptr<TVDrawableRef>> geometry;
    std::unique_ptr<TVBaseRef> fader;
    SavedFader saved;
};

// The necklace on the floor: its panel shows it when it lies there.
struct Necklace {
    void Bind(const TVAIObject& behaviour, std::string_view groundVariable);
    // True when it lies on the floor and is shown.
    bool Show(bool onGround);

    std::unique_ptr<TVVariableRef> onGround;
    std::unique_ptr<TVVideoSurfaceRef> panel;
    std::unique_ptr<TVBaseRef> state;
};

class w1_z09_n010 final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n010";
    explicit w1_z09_n010(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    DrawableLamp m_lamp60;
    NightRefList m_unused;
};

// n020 and n070 see both lamps as link nodes and the necklace with its
// glint's fader.
class BothLampsNode : public DavurBedroomNode {
public:
    void BindReferences() override;

protected:
    using DavurBedroomNode::DavurBedroomNode;
    void ShowNecklace();

    std::unique_ptr<TVVariableRef> m_lamp40Open;
    std::unique_ptr<TVVariableRef> m_lamp60Open;
    std::unique_ptr<TVLinkNodeRef> m_lamp40geo;
    std::unique_ptr<TVLinkNodeRef> m_lamp60geo;
    Necklace m_necklace;
    std::unique_ptr<TVBaseRef> m_necklaceFader;
};

// A lamp that is on keeps the visibility its node data gave it.
class w1_z09_n020 final : public BothLampsNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n020";
    explicit w1_z09_n020(const TVBehaviourContext& context);
    void Activate() override;
};

class w1_z09_n070 final : public BothLampsNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n070";
    explicit w1_z09_n070(const TVBehaviourContext& context);
    void Activate() override;
};

class w1_z09_n050 final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n050";
    explicit w1_z09_n050(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVariableRef> m_lamp40Open;
    std::unique_ptr<TVLinkNodeRef> m_lamp40geo;
    Necklace m_necklace;
};

// By day the node binds its lamp-click members only and shows nothing.
class w1_z09_n040 final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n040";
    explicit w1_z09_n040(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    bool m_day = false;
    DrawableLamp m_lamp40;
    Necklace m_necklace;
    NightRefList m_unused;
};

// The cabinet, its push button and the lever on two rails into the three
// sub-nodes. Only a player back from a sub-node finds the big door and the
// doors as the game state has them; anyone else finds them closed.
class w1_z09_n060 final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n060";
    explicit w1_z09_n060(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    bool BackFromASubNode() const;
    void ShowClosedCabinet();
    void ShowCabinetAsLeft();

    bool m_day = false;
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_video;
    std::unique_ptr<TVVideoSurfaceRef> m_buttonPanel;
    std::unique_ptr<TVBaseRef> m_buttonState;
    std::unique_ptr<TVVideoSurfaceRef> m_doorsPanel;
    std::unique_ptr<TVBaseRef> m_doorsState;
    std::unique_ptr<TVVariableRef> m_doorsOpenFrame;
    std::vector<std::unique_ptr<TVVariableRef>> m_keyFrames;
    std::vector<std::unique_ptr<TVHotspotRef>> m_subnodeHotspots;
    std::vector<std::string> m_subnodeNames;
    std::vector<std::unique_ptr<TVLinkNodeRef>> m_railHotspot;
    std::vector<std::unique_ptr<TVRailRef>> m_rail;
    float m_returnSpeed = 0;
    std::unique_ptr<TVVariableRef> m_doorsOpen;
    std::unique_ptr<TVVariableRef> m_bigDoorOpen;
    bool m_bigDoorIsOpen = false;
    DrawableLamp m_lamp60;
    NightRefList m_unused;
};

// The key board of 6 x 8 keys. After the descent (arriving from
// w1_z06_n050) it shows the solved pattern with both lasers off; from
// anywhere else every key is up and each lamp that is on starts its laser.
class w1_z09_n030 final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_n030";
    static constexpr std::size_t kRows = 6;
    static constexpr std::size_t kColumns = 8;
    static constexpr std::size_t kKeys = kRows * kColumns;
    explicit w1_z09_n030(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    // A lamp seen from the board: two link nodes, each with its fader.
    struct LaserLamp {
        std::unique_ptr<TVVariableRef> variable;
        std::vector<std::unique_ptr<TVLinkNodeRef>> geometry;
        std::vector<std::unique_ptr<TVBaseRef>> faders;
        std::array<SavedFader, 2> saved;
    };
    void MakeFixedReferences();
    bool AfterTheDescent() const;
    void ShowKeys(bool solved);
    void ShowLaser(LaserLamp& lamp, bool on, const std::unique_ptr<TVCommandBlockRef>& start);
    void ShowLasers(bool l40, bool l60);

    LaserLamp m_lamp40;
    LaserLamp m_lamp60;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_keyPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_keyVideo;
    // [row][column][1] is the pressed key's frame; [..][0] is not used.
    std::vector<std::unique_ptr<TVVariableRef>> m_keyFrames;
    std::array<bool, kKeys> m_solution{};
    std::unique_ptr<TVVideoSurfaceRef> m_descentPanel;
    std::unique_ptr<TVBaseRef> m_descentVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_fireplaceButton;
    std::unique_ptr<TVBaseRef> m_fireplaceButtonVideo;
    std::unique_ptr<TVVideoSurfaceRef> m_controlWindow;
    std::vector<std::unique_ptr<TVBaseRef>> m_controlWindowVideo;
    Necklace m_necklace;
    std::unique_ptr<TVBaseRef> m_necklaceFader;
    std::unique_ptr<TVHotspotRef> m_toN020;
    std::uint32_t m_worldToGo = 0;
    std::uint32_t m_zoneToGo = 0;
    std::uint32_t m_nodeToGo = 0;
    std::unique_ptr<TVCommandBlockRef> m_startLeftLaser;
    std::unique_ptr<TVCommandBlockRef> m_startRightLaser;
    std::unique_ptr<TVBaseRef> m_toW1Z06N050;
    NightRefList m_unused;
};

// Two plants whose videos loop at a speed each of two interpolators sets.
class w1_z09_plants final : public DavurBedroomNode {
public:
    static constexpr std::string_view kKey = "w1_z09_plants";
    static constexpr std::size_t kPlants = 2;
    explicit w1_z09_plants(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

    // The speed of a plant at interpolator value v: `minFps` at 0, up to
    // `minFps` + `maxFps` at 1 or more; rounded to whole frames, halves to
    // even.
    static double PlantSpeed(std::uint32_t minFps, std::uint32_t maxFps, double v);

private:
    void OnValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t plant);

    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_video;
    std::vector<std::unique_ptr<TVInterpolatorRef>> m_interpolator;
    std::array<std::uint32_t, kPlants> m_maxFps{};
    std::array<std::uint32_t, kPlants> m_minFps{};
};

}  // namespace vt
