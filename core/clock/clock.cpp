/*
 * Turns readings of a time source into capped steps, and adds each step to the running clocks. The
 * idle host calls Idle, which runs the tick handler while the clock is enabled; time itself moves
 * only through Tick or Resync. Tick also counts down the delayed calls and runs those that are
 * due, after the clocks have moved, so a call sees the new times. Removing a call marks its record
 * dead, and Compact erases it once no walk over the list is under way.
 */
#include "core/clock/clock.h"

#include <algorithm>
#include <utility>

namespace vt {

TVClock::TVClock(TVEventRegistry* registry, TimeSource timeSource, TVIdleHost* idleHost)
    : m_registry(registry),
      m_timeSource(timeSource ? std::move(timeSource) : TimeSource([] { return std::chrono::steady_clock::now(); })),
      m_idleHost(idleHost)
{
    // Both readings start equal, so the first step is measured from construction.
    m_now = m_timeSource();
    m_previous = m_now;
    if (m_registry != nullptr)
        m_registry->AddHolder(*this);
    if (m_idleHost != nullptr)
        m_idleHost->SetIdleHandler([this] { return Idle(); });
}

TVClock::~TVClock()
{
    // The idle handler holds a pointer to this clock, so the host has to drop it before the clock
    // is gone.
    if (m_idleHost != nullptr)
        m_idleHost->SetIdleHandler({});
    if (m_registry != nullptr)
        m_registry->RemoveHolder(*this);
}

bool TVClock::Idle()
{
    // Read before the handler runs: a tick that disables the clock still returns false, and the
    // next idle call returns true.
    const bool done = !m_enabled;
    if (m_enabled && m_tickHandler)
        m_tickHandler();
    return done;
}

void TVClock::SetEnabled(bool enabled)
{
    const bool wake = enabled && !m_enabled;
    m_enabled = enabled;
    if (wake && m_idleHost != nullptr)
        m_idleHost->WakeIdle();
}

void TVClock::Advance()
{
    m_previous = m_now;
    // Takes the full reading even when the step is capped below, so time beyond kMaxStep is
    // dropped, not made up later.
    m_now = m_timeSource();
    const std::chrono::duration<double> elapsed = m_now - m_previous;
    // A source that runs backwards (only an injected one can) gives no step.
    m_step = std::clamp(elapsed.count(), 0.0, kMaxStep);
    m_clockTime += m_step;
}

void TVClock::Tick()
{
    Advance();
    m_gameTime += m_step;
    for (std::size_t i = 0; i < m_worldClocks.size(); ++i)
        if (m_worldClockEnabled[i])
            m_worldClocks[i] += m_step;
    if (m_accumulatorRunning)
        m_accumulator += m_step;
    RunDelayedCalls();
}

// Unlike Tick, this leaves the game time and the delayed calls alone, so the time skipped here
// brings no call nearer.
void TVClock::Resync()
{
    Advance();
    for (std::size_t i = 0; i < m_worldClocks.size(); ++i)
        if (m_worldClockEnabled[i])
            m_worldClocks[i] += m_step;
    if (m_accumulatorRunning)
        m_accumulator += m_step;
}

void TVClock::EnableWorldClock(int world)
{
    if (world >= 1 && world <= kWorldClockCount)
        m_worldClockEnabled[static_cast<std::size_t>(world - 1)] = true;
}

void TVClock::ResetAccumulator()
{
    m_accumulator = 0;
    m_accumulatorRunning = true;
}

double TVClock::WorldClock(int world) const
{
    if (world < 1 || world > kWorldClockCount)
        return 0;
    return m_worldClocks[static_cast<std::size_t>(world - 1)];
}

bool TVClock::IsWorldClockEnabled(int world) const
{
    return world >= 1 && world <= kWorldClockCount && m_worldClockEnabled[static_cast<std::size_t>(world - 1)];
}

void TVClock::Append(double delay, Thunk code, OwnerKey owner, std::function<void()> call)
{
    // A record needs something to run; when both are given, RunDelayedCalls uses code and ignores
    // call.
    if (code == nullptr && !call)
        return;
    DelayedCall record;
    record.code = code;
    record.owner = owner;
    record.call = std::move(call);
    record.remaining = delay;
    m_delayedCalls.push_back(std::move(record));
}

void TVClock::RemoveMatching(Thunk code, OwnerKey owner)
{
    for (auto& record : m_delayedCalls)
        if (record.code == code && record.owner == owner)
            record.dead = true;
    Compact();
}

void TVClock::RemoveDelayedCallsOf(OwnerKey owner)
{
    for (auto& record : m_delayedCalls)
        if (record.owner == owner)
            record.dead = true;
    Compact();
}

void TVClock::ClearDelayedCalls()
{
    for (auto& record : m_delayedCalls)
        record.dead = true;
    Compact();
}

std::size_t TVClock::DelayedCallCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_delayedCalls.begin(), m_delayedCalls.end(), [](const DelayedCall& r) { return !r.dead; }));
}

void TVClock::Compact()
{
    // Erasing during a walk would shift the indexes it uses; RunDelayedCalls compacts when the
    // outermost walk ends.
    if (m_walking)
        return;
    std::erase_if(m_delayedCalls, [](const DelayedCall& r) { return r.dead; });
}

void TVClock::RunDelayedCalls()
{
    // Calls may add calls (first counted next tick: they lie past `count`),
    // remove calls or clear them all; records are only marked until the walk
    // ends, and each is moved out before it runs, so growth cannot move it.
    const bool outerWalk = !m_walking;
    m_walking = true;
    const std::size_t count = m_delayedCalls.size();
    // Goes from the newest record to the oldest, so of two calls due in the same tick the later
    // added runs first.
    for (std::size_t i = count; i-- > 0;) {
        if (m_delayedCalls[i].dead)
            continue;
        // With steps of 0.02 a delay of 0.05 falls to 0.03, 0.01 and -0.01, so the call runs on
        // the third tick.
        m_delayedCalls[i].remaining -= m_step;
        if (m_delayedCalls[i].remaining > 0)
            continue;
        DelayedCall& record = m_delayedCalls[i];
        // Marked before the call runs, so a nested walk skips this record and it runs only once.
        record.dead = true;
        const Thunk code = record.code;
        const OwnerKey owner = record.owner;
        std::function<void()> call = std::move(record.call);
        if (code != nullptr)
            code(owner);
        else
            CallStoppingAtInvalidCast({}, call);
    }
    if (outerWalk) {
        m_walking = false;
        Compact();
    }
}

}  // namespace vt
