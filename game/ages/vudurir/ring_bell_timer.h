#pragma once
// The bell of Vudurir's shaman village ("w4_ring_bell"): while the shaman
// stands at node 20 it rings at random intervals, each ring telling its
// subscribers and, a moment later, running the bell's sound block unless a
// bell behaviour has attached itself and plays the bell on its own. The time
// of the last ring and the ring count the shaman node advances belong to the
// engine, so a return to the node rings on from the previous ring.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/object/event.h"
#include "game/ages/vudurir/vudurir_behaviour.h"

namespace vt {

// What every ring-bell of one engine shares, kept across node loads.
struct TVBellRingRecord {
    // The clock's game time of the last ring; 0 until first set.
    double lastRingTime = 0.0;
    std::int32_t bellRingCount = 0;
};

// The engine's record; nil for a context without an engine store.
TVBellRingRecord* BellRingRecordOf(const TVBehaviourContext& context);

class w4_ring_bell final : public VudurirBehaviour {
public:
    static constexpr std::string_view kKey = "w4_ring_bell";
    // The counts up to which the plain pair is drawn, and at which the last.
    static constexpr std::int32_t kLastRing = 5;

    explicit w4_ring_bell(const TVBehaviourContext& context);
    ~w4_ring_bell() override;

    void BindMembers() override;
    void Start() override;

    // The interval to the next ring in seconds for this ring count; none
    // past the last ring. Crossed bounds give the lower one.
    std::optional<double> DrawInterval(std::int32_t ringCount) const;

    template <auto Method, typename T>
    void SubscribeRing(std::uint32_t tag, T* handler)
    {
        m_ring.Add<Method>(handler, tag);
    }
    bool BellAttached = false;

private:
    void Ring();
    void Sound();
    void ScheduleRing(double delay);

    Ref m_isShamanN20;
    Ref m_commandBlock;
    std::int32_t m_min = 0;
    std::int32_t m_max = 0;
    std::int32_t m_lastMin = 0;
    std::int32_t m_lastMax = 0;
    std::int32_t m_timeBeforeStartSound = 0;
    TVEvent m_ring;
};

}  // namespace vt
