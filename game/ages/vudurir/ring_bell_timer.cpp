// Serves the key "w4_ring_bell".
#include "game/ages/vudurir/ring_bell_timer.h"

#include <algorithm>
#include <limits>

#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"

namespace vt {

TVBellRingRecord* BellRingRecordOf(const TVBehaviourContext& context)
{
    return context.store != nullptr ? &context.store->Get<TVBellRingRecord>() : nullptr;
}

w4_ring_bell::w4_ring_bell(const TVBehaviourContext& context)
    : VudurirBehaviour(context), m_ring(context.scene.Events())
{
    // The constructor only asks for the start call; the references and times it needs come from
    // BindMembers, which has to run before Start.
    SubscribeStart();
}

// The pending rings and sounds are this object's: they go with it.
w4_ring_bell::~w4_ring_bell()
{
    m_context.clock.RemoveDelayedCallsOf(this);
}

void w4_ring_bell::BindMembers()
{
    m_isShamanN20 = Bind("m_isShamanN20");
    m_commandBlock = Bind("m_commandBlock");
    m_min = MemberOr<std::int32_t>("m_timeBeforeRingBellMin", 0);
    m_max = MemberOr<std::int32_t>("m_timeBeforeRingBellMax", 0);
    m_lastMin = MemberOr<std::int32_t>("m_timeBeforeRingBellLastMin", 0);
    m_lastMax = MemberOr<std::int32_t>("m_timeBeforeRingBellLastMax", 0);
    m_timeBeforeStartSound = MemberOr<std::int32_t>("m_timeBeforeStartSound", 0);
}

std::optional<double> w4_ring_bell::DrawInterval(std::int32_t ringCount) const
{
    if (ringCount > kLastRing)
        return std::nullopt;
    // Kept in 64 bits so the span cannot overflow: bounds of -2^31 and 2^31 - 1 make 2^32 values,
    // one more than the 32-bit argument of Next can hold.
    const std::int64_t low = ringCount == kLastRing ? m_lastMin : m_min;
    const std::int64_t high = ringCount == kLastRing ? m_lastMax : m_max;
    std::int64_t drawn = 0;
    // Both bounds are drawn; the widest span, over 2^32 values, loses its top.
    if (high > low) {
        const std::int64_t values = std::min<std::int64_t>(high - low + 1, std::numeric_limits<std::uint32_t>::max());
        drawn = m_context.random.Next(static_cast<std::uint32_t>(values));
    }
    // The bounds are milliseconds: 2000 and 5000 make 3001 values, so a draw of 0 to 3000 gives
    // 2.0 to 5.0 seconds.
    return static_cast<double>(low + drawn) / 1000.0;
}

void w4_ring_bell::Start()
{
    TVBellRingRecord* record = BellRingRecordOf(m_context);
    if (record == nullptr) {
        TVLog::WarningLine(Name() + ": no engine record of the rings; the bell stays silent");
        return;
    }
    const double now = m_context.clock.GameTime();
    // Without this a first visit would count the whole game time so far as time since the last
    // ring.
    if (record->lastRingTime == 0.0)
        record->lastRingTime = now;
    if (!ReadBool(*m_isShamanN20))
        return;
    // Time already waited is taken off: an interval of 30 s with the last ring 12 s ago leaves 18
    // s. After a longer absence the delay is below zero.
    if (const std::optional<double> interval = DrawInterval(record->bellRingCount))
        ScheduleRing(*interval - (now - record->lastRingTime));
}

void w4_ring_bell::ScheduleRing(double delay)
{
    m_context.clock.AddDelayedCall<&w4_ring_bell::Ring>(delay, *this);
}

void w4_ring_bell::Ring()
{
    // Needs no null check, as Start schedules nothing without a record.
    TVBellRingRecord* record = BellRingRecordOf(m_context);
    record->lastRingTime = m_context.clock.GameTime();
    // The next interval is drawn before the subscribers hear of this ring, so a count they advance
    // affects the draw after it.
    if (const std::optional<double> interval = DrawInterval(record->bellRingCount))
        ScheduleRing(*interval);
    m_ring.Fire();
    m_context.clock.AddDelayedCall<&w4_ring_bell::Sound>(m_timeBeforeStartSound / 1000.0, *this);
}

void w4_ring_bell::Sound()
{
    // Tested when the sound is due, so a bell that attaches after the ring still silences the
    // block.
    if (BellAttached)
        return;
    if (auto* block = As<TVCommandBlock>(*m_commandBlock))
        block->Run();
}

}  // namespace vt
