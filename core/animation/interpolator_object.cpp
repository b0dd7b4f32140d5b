/*
 * Owns one interpolator, picks its concrete kind from two bytes and passes the object's calls on
 * to it. Loading builds the interpolator and then hands it the same stream for its own record.
 * Update feeds it the clock's step and turns its finished state into one event. Looping, rewinding
 * and value handlers reach only the interpolator held at that moment, so they belong after loading
 * or SetKinds.
 */
#include "core/animation/interpolator_object.h"

#include "core/animation/interpolator_pack.h"
#include "core/clock/clock.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

namespace {

std::unique_ptr<TVInterpolator> CreateInterpolatorOfKinds(std::uint8_t curve, std::uint8_t value,
                                                          TVEventRegistry* registry)
{
    // Curve 2 means a pack whatever the value byte holds; the formula factory is not asked.
    if (curve == 2)
        return std::make_unique<TVPackInterpolator>(registry);
    return CreateFormulaInterpolator(curve, value, registry);
}

}  // namespace

TVInterpolatorObject::TVInterpolatorObject(TVEventRegistry& events, const TVClock* clock)
    : TVBase(events), m_finished(events), m_clock(clock)
{
}

TVInterpolatorObject::TVInterpolatorObject(TVCloneTag, const TVInterpolatorObject& source)
    : TVBase(TVCloneTag{}, source),
      m_firstWord(source.m_firstWord),
      m_secondFlag(source.m_secondFlag),
      m_lastWord(source.m_lastWord),
      m_interpolator(source.m_interpolator ? source.m_interpolator->CreateCopy() : nullptr),
      m_finished(source.Events()),
      m_clock(source.m_clock)
{
}

TVInterpolatorObject::~TVInterpolatorObject() = default;

std::unique_ptr<TVInterpolatorObject> TVInterpolatorObject::CreateCopy() const
{
    return std::make_unique<TVInterpolatorObject>(TVCloneTag{}, *this);
}

// The record: 4 bytes skipped, the name (scrambled string), curve (u8),
// value (u8), then the interpolator's own record.
void TVInterpolatorObject::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    const std::uint8_t curve = stream.ReadU8();
    const std::uint8_t value = stream.ReadU8();
    // Filled in a local first: if reading throws, the previous interpolator stays, though the name
    // has already changed.
    auto interpolator = CreateInterpolatorOfKinds(curve, value, &Events());
    if (interpolator)
        interpolator->LoadFromStream(stream);
    m_interpolator = std::move(interpolator);
}

void TVInterpolatorObject::Update()
{
    if (!m_playing || !m_interpolator)
        return;
    m_interpolator->Update(m_clock ? m_clock->Step() : 0.0);
    if (m_interpolator->Finished()) {
        // Cleared before the event fires, so a handler that calls Start keeps the object playing.
        m_playing = false;
        m_finished.Fire(this);
    }
}

bool TVInterpolatorObject::SetKinds(std::uint8_t curve, std::uint8_t value)
{
    // The old interpolator goes even when the pair is unknown, and value handlers added to it go
    // too.
    m_interpolator = CreateFormulaInterpolator(curve, value, &Events());
    return m_interpolator != nullptr;
}

void TVInterpolatorObject::Rewind()
{
    if (m_interpolator)
        m_interpolator->SetElapsed2(0);
}

void TVInterpolatorObject::SetLooping(bool loop)
{
    if (m_interpolator)
        m_interpolator->SetLooping(loop);
}

TVPackInterpolator* TVInterpolatorObject::PackInterpolator() const
{
    // The cast gives nullptr both for a formula interpolator and for none at all.
    return dynamic_cast<TVPackInterpolator*>(m_interpolator.get());
}

}  // namespace vt
