#pragma once
// TVInterpolatorObject: the engine object (node object type 14) that drives
// one interpolator from the game's data: it reads the interpolator's kind and
// record, advances it every frame while playing, and announces the end of a
// non-looping run through its finished event.

#include <cstdint>
#include <memory>

#include "core/animation/interpolator.h"
#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"

namespace vt {

class TVClock;
class TVPackInterpolator;

class TVInterpolatorObject : public TVBase {
public:
    static constexpr std::uint32_t kTypeId = 14;

    // The clock gives the frame step; without one the object never advances.
    // It is not owned and must outlive the object.
    explicit TVInterpolatorObject(TVEventRegistry& events, const TVClock* clock = nullptr);
    ~TVInterpolatorObject() override;

    // The clone: the base's clone, the three plain fields and a copy of the
    // interpolator of the same kind; not playing, no finished handlers.
    TVInterpolatorObject(TVCloneTag, const TVInterpolatorObject& source);
    std::unique_ptr<TVInterpolatorObject> CreateCopy() const;

    // Skips 4 bytes, reads the name (scrambled string), the curve and value
    // bytes, creates the interpolator of that pair and lets it read its
    // record. A pair outside the table creates none and reads no further.
    void LoadFromStream(TVStream& stream) override;
    // While playing: advances the interpolator by the clock's step; when its
    // run has ended, stops and fires the finished event with this object.
    void Update() override;

    // Creates the interpolator of a formula kind (curve 0 linear, 1 wave;
    // value 0 single, 1 double); false, and no interpolator, for another pair.
    bool SetKinds(std::uint8_t curve, std::uint8_t value);

    void Start() { m_playing = true; }
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    // Back to elapsed time 0; playing stays as it is.
    void Rewind();
    void SetLooping(bool loop);

    // nullptr when the record named no known kind.
    TVInterpolator* Interpolator() const { return m_interpolator.get(); }
    // The interpolator when it is a pack interpolator.
    TVPackInterpolator* PackInterpolator() const;

    const TVClock* Clock() const { return m_clock; }
    void SetClock(const TVClock* clock) { m_clock = clock; }

    // On the interpolator's value event; nothing without an interpolator.
    template <auto Method, typename T>
    void AddValueHandler(T* object, std::uint32_t tag = 0)
    {
        if (m_interpolator)
            m_interpolator->AddValueHandler<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveValueHandler(T* object)
    {
        if (m_interpolator)
            m_interpolator->RemoveValueHandler<Method>(object);
    }

    TVNotifyEvent& FinishedEvent() { return m_finished; }
    template <auto Method, typename T>
    void AddFinishedHandler(T* object, std::uint32_t tag = 0)
    {
        m_finished.Add<Method>(object, tag);
    }
    template <auto Method, typename T>
    void RemoveFinishedHandler(T* object)
    {
        m_finished.Remove<Method>(object);
    }

    // Fields without a known use: 0, 1 and 0 on creation, copied by CreateCopy.
    std::uint32_t FirstWord() const { return m_firstWord; }
    std::uint8_t SecondFlag() const { return m_secondFlag; }
    std::uint32_t LastWord() const { return m_lastWord; }

private:
    std::uint32_t m_firstWord = 0;
    bool m_playing = false;
    std::uint8_t m_secondFlag = 1;
    std::uint32_t m_lastWord = 0;
    std::unique_ptr<TVInterpolator> m_interpolator;
    TVNotifyEvent m_finished;
    const TVClock* m_clock;
};

using TVInterpolatorRef = TVTypedRef<TVInterpolatorObject>;

}  // namespace vt
