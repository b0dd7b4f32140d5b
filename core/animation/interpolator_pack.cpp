/*
 * Holds shared animation packs and an index that chooses the one to play. Setting the time or
 * applying it samples the chosen pack, then passes the time that sampling returned to ApplyAt.
 * Evaluate reads the first track and remembers its value for Value().
 */
#include "core/animation/interpolator_pack.h"

#include "core/file/stream.h"

namespace vt {

namespace {

// The least a pack takes: its length and its track count.
constexpr std::uint64_t kMinPackSize = 8;

}  // namespace

TVPackInterpolator::TVPackInterpolator(CopyTag, const TVPackInterpolator& source)
    : TVInterpolator(CopyTag{}, source), m_packs(source.m_packs), m_value(source.m_value)
{
}

std::unique_ptr<TVInterpolator> TVPackInterpolator::CreateCopy() const
{
    return std::make_unique<TVPackInterpolator>(CopyTag{}, *this);
}

void TVPackInterpolator::SetElapsed(long double t)
{
    TVInterpolator::SetElapsed(t);
    Apply();
}

void TVPackInterpolator::Apply()
{
    // The first track's value is read at the time the pack applied its
    // tracks at, so that its targets and the value agree.
    long double t = Elapsed();
    if (TAnimationPack* pack = CurrentPack())
        t = pack->Sample(true, static_cast<float>(t));
    ApplyAt(t);
}

void TVPackInterpolator::AddPack(TVResourceRef<TAnimationPack> pack)
{
    // Null references are dropped and take up no index.
    if (pack)
        m_packs.push_back(std::move(pack));
}

TAnimationPack* TVPackInterpolator::CurrentPack() const
{
    // Tested before the cast, which would turn -1 into a huge index.
    if (m_currentPack < 0)
        return nullptr;
    return Pack(static_cast<std::size_t>(m_currentPack));
}

std::optional<TVInterpolatedValue> TVPackInterpolator::Evaluate(float t)
{
    TAnimationPack* pack = CurrentPack();
    TVAnimTrack* track = pack ? pack->FindTrack({}) : nullptr;
    float value = 0;
    // On failure m_value keeps the last value that was read.
    if (!track || !track->GetValueAt(value, t))
        return std::nullopt;
    m_value = value;
    return TVInterpolatedValue{TVInterpolatorValueKind::Single, value, 0};
}

void TVPackInterpolator::ReadOwnData(TVStream& stream)
{
    stream.Skip(1);
    const std::uint8_t count = stream.ReadU8();
    // Checked before anything is reserved: a count of 3 asks for 3 * 8 = 24 bytes.
    stream.RequireRecords(count, kMinPackSize);
    // Collected apart, so a throw halfway adds no packs; the finished list is appended to the
    // packs already held.
    std::vector<TVResourceRef<TAnimationPack>> packs;
    packs.reserve(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        auto pack = MakeResource<TAnimationPack>();
        pack->LoadFromStream(stream);
        packs.push_back(std::move(pack));
    }
    for (auto& pack : packs)
        m_packs.push_back(std::move(pack));
}

}  // namespace vt
