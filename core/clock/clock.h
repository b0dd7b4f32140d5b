#pragma once
// The frame clock: measures each frame's step on the monotonic clock, caps it,
// advances game time, the per-world clocks and the accumulator, and runs the
// calls that objects schedule some seconds ahead.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/object/event.h"
#include "core/object/invalid_cast.h"

namespace vt {

// The GUI's idle loop, filled by the shell: it calls the handler whenever it
// is idle and keeps calling it without waiting for events while the handler
// returns false ("not done").
class TVIdleHost {
public:
    virtual ~TVIdleHost() = default;
    // An empty handler removes it.
    virtual void SetIdleHandler(std::function<bool()> handler) = 0;
    // The handler will want to run again (the clock was enabled).
    virtual void WakeIdle() {}
};

// Delayed calls belong to the object they call: the event registry, which hears
// of every dying event target, has the clock drop that object's calls, so none
// runs on a freed object.
class TVClock final : public TVHandlerHolder {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where "now" comes from; tests inject their own.
    using TimeSource = std::function<TimePoint()>;
    // The object a delayed call belongs to, with the address the event
    // registry knows it by (OwnerKeyOf); its destruction cancels its calls.
    using OwnerKey = const void*;

    static constexpr double kMaxStep = 0.1;
    static constexpr int kWorldClockCount = 6;

    // Without a time source, std::chrono::steady_clock. Without a host, the
    // shell calls Idle itself. Without a registry, owners must call
    // RemoveDelayedCallsOf themselves before they die. Registry and host are
    // not owned and must outlive the clock.
    explicit TVClock(TVEventRegistry* registry = nullptr, TimeSource timeSource = {},
                     TVIdleHost* idleHost = nullptr);
    ~TVClock();
    TVClock(const TVClock&) = delete;
    TVClock& operator=(const TVClock&) = delete;

    // The idle procedure: runs the tick handler while enabled; returns whether
    // the GUI may wait for events (not enabled).
    bool Idle();
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void SetTickHandler(std::function<void()> handler) { m_tickHandler = std::move(handler); }

    // One frame: step, game time, world clocks, accumulator, due delayed calls.
    void Tick();
    // The step without game time or delayed calls, so that time spent in a
    // long load does not reach the next frames.
    void Resync();

    // The world clock of this world starts running; worlds outside 1..6 have none.
    void EnableWorldClock(int world);
    void ResetAccumulator();

    double Step() const { return m_step; }
    double GameTime() const { return m_gameTime; }
    double ClockTime() const { return m_clockTime; }
    double Accumulator() const { return m_accumulator; }
    bool IsAccumulatorRunning() const { return m_accumulatorRunning; }
    // 0 for worlds outside 1..6.
    double WorldClock(int world) const;
    bool IsWorldClockEnabled(int world) const;

    // A call of object.*Method after `delay` seconds of game steps. Identified
    // by (Method, object) for RemoveDelayedCall, owned by `object`.
    template <auto Method, class T>
    void AddDelayedCall(double delay, T& object)
    {
        Append(delay, &Invoke<Method, T>, OwnerKeyOf(&object), {});
    }
    // Every pending call of object.*Method, however often it was added.
    template <auto Method, class T>
    void RemoveDelayedCall(T& object)
    {
        RemoveMatching(&Invoke<Method, T>, OwnerKeyOf(&object));
    }
    // A call of any callable, cancelled with its owner.
    template <class T>
    void AddDelayedCall(double delay, T* owner, std::function<void()> call)
    {
        Append(delay, nullptr, OwnerKeyOf(owner), std::move(call));
    }
    // Every pending call of this owner: what an object's destruction runs.
    void RemoveDelayedCallsOf(OwnerKey owner);
    template <class T>
    void RemoveDelayedCallsOf(T* owner)
    {
        RemoveDelayedCallsOf(OwnerKeyOf(owner));
    }
    // The registry's notice of a dying object.
    void RemoveObject(const void* object) override { RemoveDelayedCallsOf(object); }
    void ClearDelayedCalls();
    std::size_t DelayedCallCount() const;

private:
    using Thunk = void (*)(const void*);

    template <class T>
    static OwnerKey OwnerKeyOf(T* object)
    {
        return event_detail::DataOf(object);
    }

    template <auto Method, class T>
    static void Invoke(const void* owner)
    {
        T* object = event_detail::ObjectOf<T>(const_cast<void*>(owner));
        CallStoppingAtInvalidCast(event_detail::OwnerName(object), [object] { (object->*Method)(); });
    }

    struct DelayedCall {
        Thunk code = nullptr;        // with owner, the identity of a method call
        OwnerKey owner = nullptr;    // passed to code
        std::function<void()> call;  // when code is null
        double remaining = 0;
        bool dead = false;
    };

    void Append(double delay, Thunk code, OwnerKey owner, std::function<void()> call);
    void RemoveMatching(Thunk code, const void* owner);
    void Advance();
    void RunDelayedCalls();
    void Compact();

    TVEventRegistry* m_registry;
    TimeSource m_timeSource;
    TVIdleHost* m_idleHost;
    TimePoint m_now;
    TimePoint m_previous;
    double m_clockTime = 0;
    double m_step = 0;
    double m_accumulator = 0;
    std::array<double, kWorldClockCount> m_worldClocks{};
    std::array<bool, kWorldClockCount> m_worldClockEnabled{};
    bool m_accumulatorRunning = false;
    bool m_enabled = false;
    std::vector<DelayedCall> m_delayedCalls;
    // While the calls are walked, removals only mark records.
    bool m_walking = false;
    std::function<void()> m_tickHandler;
    double m_gameTime = 0;
};

}  // namespace vt
