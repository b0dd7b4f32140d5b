#pragma once
// TElmosFade: a row of geometries lit like a gauge of lamps. The row shows a
// level (geometries 0 .. level - 1 lit); a fade moves the level one geometry
// per delay towards a target, cross-fading the geometry that changes through
// its vertex diffuse alpha. The Vizev power consoles keep four of them, and
// other Vizev machines keep theirs. It is a plain object owned by its
// behaviour: no key, no members, only its per-frame update.
//
// Levels and targets are ints: what a console passes comes from saved bytes
// of either sign, and a row shows any level (below 0 dark, above the row
// full). A fade, though, runs within the row: its target and its start are
// held to 0 .. Count, so every fade ends, and it ends once, when the level
// reaches the target, with the row showing that level.
//
// A row cancels its own pending step when it is destroyed (its owner may be
// freed without the node loader clearing the clock first) and when a new fade
// starts, so one chain of steps runs at a time; a fade that starts while
// another runs first settles the row at the level it has reached.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/animation/interpolator.h"
#include "core/object/event.h"

namespace vt {

class TElmosFade;
class TVBase;
class TVClock;
class TVDrawable;
class TVInterpolatorObject;
class TVScene;
class TVSoundObject;

// Handlers of a row's end of fade receive the row.
using TElmosFadeEvent = TVEventKind<void(TElmosFade* sender)>;

class TElmosFade final : public TVEventTarget {
public:
    // The scene's frame event drives the row; the clock runs its steps. Both
    // must outlive the row.
    TElmosFade(TVScene& scene, TVClock& clock);
    ~TElmosFade();
    TElmosFade(const TElmosFade&) = delete;
    TElmosFade& operator=(const TElmosFade&) = delete;

    // The row, entry 0 lit first; entries may be nil. A geometry that dies
    // leaves a nil entry behind.
    void SetGeometries(std::span<TVDrawable* const> geometries);
    // Milliseconds from one step to the next, and of each cross-fade; both
    // ignored while a fade runs.
    void SetDelay(std::uint32_t milliseconds);
    void SetDuration(std::uint32_t milliseconds);
    // Played at the start of each step; not owned, forgotten when it dies.
    void SetSound(TVSoundObject* sound);

    // Shows the level at once: entries below it lit at alpha 1, the others
    // hidden at alpha 0. The target stays.
    void SetLevel(int level);
    // Starts a fade towards the target, from wherever the row stands, even
    // while another runs. At the target already: Finished fires at once.
    void FadeTo(int target);

    template <auto Method, typename T>
    void SubscribeFinished(T* object, std::uint32_t tag = 0)
    {
        m_finished.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void UnsubscribeFinished(T* object)
    {
        m_finished.Remove<Method>(object);
    }

    int Level() const { return m_level; }
    int Target() const { return m_target; }
    bool Running() const { return m_running; }
    bool Descending() const { return m_descending; }
    int Count() const { return static_cast<int>(m_geometries.size()); }
    std::uint32_t Delay() const { return m_delay; }
    std::uint32_t Duration() const { return m_duration; }
    TVDrawable* Geometry(int index) const;
    TVSoundObject* Sound() const { return m_sound; }

private:
    void OnValue(TVInterpolatorValueKind kind, const void* value);
    void Step();
    void Update();
    void ScheduleStep();
    void PlaySound();
    void EndFade();
    void OnGeometryDestroyed(std::uint32_t index);
    void OnSoundDestroyed();
    void ForgetGeometries();
    bool InRow(int index) const { return index >= 0 && index < Count(); }

    TVScene& m_scene;
    TVClock& m_clock;
    std::vector<TVDrawable*> m_geometries;
    std::unique_ptr<TVInterpolatorObject> m_interpolator;
    TElmosFadeEvent m_finished;
    TVSoundObject* m_sound = nullptr;
    std::uint32_t m_delay = 0;
    std::uint32_t m_duration = 0;
    int m_index = 0;
    int m_target = 0;
    int m_level = 0;
    bool m_descending = false;
    bool m_running = false;
};

}  // namespace vt
