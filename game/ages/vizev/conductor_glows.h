#pragma once
// "w3_z02_n202": the conductors of the Vizev's middle level, which show where
// the three power consoles' power runs. When the node has loaded everything
// is dark; after the start delay the cable panels play, each line whose
// console is on climbs its conductor row one glow per period to its power
// and fades its cables in, and, once power reaches the fuse, the fuse, the
// musical instrument and (with the selector the other way) the elevator and
// the figurines fade in. It changes no variable.
//
// A saved power may be any s8: the rows hold a fade within themselves, and
// the nearest line lights only at the powers its console can give.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/animation/interpolator.h"
#include "game/ages/vizev/elmos_fade.h"
#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class TVInterpolatorObject;

class w3_z02_n202 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z02_n202";
    static constexpr std::size_t kGardenConductors = 4;
    static constexpr std::size_t kDockingConductors = 7;
    static constexpr std::size_t kNearestConductors = 7;
    static constexpr std::size_t kCablePanels = 2;

    // The glows that fade in once, each by an interpolator of its own.
    enum class Glow : std::uint8_t {
        GardenCables,
        DockingCables,
        NearestCables,
        Fuse,
        MusicalInstrument,
        Elevator,
        Figurines,
    };
    static constexpr std::size_t kGlows = 7;

    // The nearest row's target at a nearest power; none at a power the
    // nearest console does not give.
    static std::optional<int> NearestTarget(int power);

    explicit w3_z02_n202(const TVBehaviourContext& context);
    ~w3_z02_n202() override;

    void BindMembers() override;
    void Start() override;
    void Tick() override;

    TElmosFade& GardenRow() { return *m_gardenRow; }
    TElmosFade& DockingRow() { return *m_dockingRow; }
    TElmosFade& NearestRow() { return *m_nearestRow; }

private:
    void ConfigureRow(TElmosFade& row, std::string_view conductors, std::size_t count, std::int32_t speed) const;
    void LightUp();
    void FadeIn(Glow glow);
    void OnGlowValue(TVInterpolatorValueKind kind, const void* value, std::uint32_t glow);
    bool ConsoleOn(std::unique_ptr<TVBaseRef>& console) const;

    std::unique_ptr<TElmosFade> m_gardenRow;
    std::unique_ptr<TElmosFade> m_dockingRow;
    std::unique_ptr<TElmosFade> m_nearestRow;
    std::array<std::unique_ptr<TVInterpolatorObject>, kGlows> m_fades;

    std::array<std::unique_ptr<TVBaseRef>, kGlows> m_glows;
    RefList m_cablePanel;
    RefList m_cablePanelState;
    std::unique_ptr<TVBaseRef> m_gardenPowerVariable;
    std::unique_ptr<TVBaseRef> m_dockingPowerVariable;
    std::unique_ptr<TVBaseRef> m_nearestPowerVariable;
    std::unique_ptr<TVBaseRef> m_gardenConsoleOnVariable;
    std::unique_ptr<TVBaseRef> m_dockingConsoleOnVariable;
    std::unique_ptr<TVBaseRef> m_nearestConsoleOnVariable;
    std::unique_ptr<TVBaseRef> m_fuseStateVariable;
    std::unique_ptr<TVBaseRef> m_selectorStateVariable;
    std::int32_t m_timeToStart = 0;
};

}  // namespace vt
