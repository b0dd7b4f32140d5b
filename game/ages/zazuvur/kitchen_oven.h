#pragma once
// The kitchen of Zazuvur (world 1, zone 05): the hearth ("w1_z05_n020"),
// whose fire loops between two key frames while it burns and whose embers
// loop otherwise; the faucet, sink and can ("w1_z05_n050") and the two cans
// ("w1_z05_n052"), reset to the start of their videos; and the oven
// ("w1_z05_oven"), whose three dials set the gas sounds and the flames and
// whose first two burners start and stop their smoke after delays the game
// state keeps. None writes a variable.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "core/services/sound_services.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/kit/saved_fraction.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/particles/particle_refs.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

using TVSoundRef = TVTypedRef<TVSoundObject>;

// The hearth: embers, bellows and fire.
class w1_z05_n020 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z05_n020";
    static constexpr float kFireFps = 15.0f;

    explicit w1_z05_n020(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_fireStarted;
    std::unique_ptr<TVVideoSurfaceRef> m_emberPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_bellowsPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_firePanel;
    std::unique_ptr<TVBaseRef> m_emberVideo;
    std::unique_ptr<TVBaseRef> m_bellowsVideo;
    std::unique_ptr<TVBaseRef> m_fireVideo;
    // [1] and [2] bound the burning loop; [0] is not used.
    std::vector<std::unique_ptr<TVVariableRef>> m_fireKeyFrames;
    std::unique_ptr<TVLinkNodeRef> m_bellowsHotspot;
    NightRefList m_unused;
};

// The faucet, the sink and a can.
class w1_z05_n050 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z05_n050";

    explicit w1_z05_n050(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_faucetPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_sinkPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_canPanel;
    std::unique_ptr<TVBaseRef> m_faucetVideo;
    std::unique_ptr<TVBaseRef> m_sinkVideo;
    std::unique_ptr<TVBaseRef> m_canVideo;
    std::unique_ptr<TVRailRef> m_faucetRail;
    NightRefList m_unused;
};

// Two cans.
class w1_z05_n052 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z05_n052";

    explicit w1_z05_n052(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::array<std::unique_ptr<TVVideoSurfaceRef>, 2> m_canPanel;
    std::array<std::unique_ptr<TVBaseRef>, 2> m_canVideo;
};

// The oven: three gas dials, the first two with a burner each.
class w1_z05_oven final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z05_oven";
    static constexpr std::size_t kDials = 3;
    static constexpr std::size_t kBurners = 2;
    static constexpr float kSilentDb = -96.3f;
    // Decibels below full a dial at 0+ plays its gas at, fading to 0 at 1.
    static constexpr float kGasRangeDb = 30.0f;
    static constexpr float kDialSensitivity = 0.5f;
    // The smoke's speed range: the force's second value lies this far above
    // its first.
    static constexpr float kSmokeSpeedSpread = 10.0f;

    explicit w1_z05_oven(const TVBehaviourContext& context);
    void BindReferences() override;
    void SetActive(bool active) override;
    void Activate() override;
    void Start() override;
    void Tick() override;

    // The gas level of a dial at p (0..1).
    static float GasLevel(float p);
    // The smoke count between `min` at 0 and `max` at 1, either way round.
    static std::int64_t SmokeAmount(std::uint32_t min, std::uint32_t max, float p);

private:
    struct Burner {
        bool smoking = false;
        bool starting = false;
        std::uint32_t startLeft = 0;
        bool stopping = false;
        std::uint32_t stopLeft = 0;
    };

    // Dial d's saved position, held to 0..1.
    float DialPosition(std::size_t d);
    void StartSmoke(std::size_t b);
    void StopSmoke(std::size_t b);
    void SetSmokeAmount(std::size_t b, float p);
    void SetSmokeSpeed(float p);
    // Starts the burner's smoke at the dial's position.
    void Smoke(std::size_t b, float p);
    std::uint32_t U32(TVVariableRef* variable) const;

    const TVBehaviourContext& m_context;
    TVSavedFractionReader m_fractions{std::string(kKey)};
    std::vector<std::unique_ptr<TVRailRef>> m_dialRail;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_dialPanel;
    std::vector<std::unique_ptr<TVBaseRef>> m_dialVideo;
    std::vector<std::unique_ptr<TVVariableRef>> m_dialPosition;
    std::vector<std::unique_ptr<TVVariableRef>> m_timeToStart;
    std::vector<std::unique_ptr<TVVariableRef>> m_timeToStop;
    float m_isOnThreshold = 0;
    std::vector<std::unique_ptr<TVParticleSystemRef>> m_smoke;
    std::unique_ptr<TVEmitterRef> m_smokeEmitter;
    std::vector<std::unique_ptr<TVLinkNodeRef>> m_fireGeo;
    std::vector<std::unique_ptr<TVSoundRef>> m_startSound;
    std::vector<std::unique_ptr<TVSoundRef>> m_gasSound;
    std::array<std::uint32_t, kBurners> m_minSmoke{};
    std::array<std::uint32_t, kBurners> m_maxSmoke{};
    float m_minSmokeSpeed = 0;
    float m_maxSmokeSpeed = 0;
    std::uint32_t m_ovenWorld = 0;
    std::uint32_t m_ovenZone = 0;
    std::uint32_t m_ovenNode = 0;
    std::array<Burner, kBurners> m_burners{};
    NightRefList m_unused;
};

}  // namespace vt
