#pragma once
// TVPackInterpolator: the interpolator kind that, instead of a formula, plays
// one of several animation packs. Applying it samples the current pack (every
// track writes its targets) and takes the value of the pack's first track,
// which then runs through the modifiers like any interpolator's value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/animation/animation_pack.h"
#include "core/animation/interpolator.h"
#include "core/object/resource.h"

namespace vt {

class TVPackInterpolator final : public TVInterpolator {
public:
    explicit TVPackInterpolator(TVEventRegistry* registry = nullptr)
        : TVInterpolator(TVInterpolatorValueKind::Single, registry)
    {
    }
    // The copy constructor of CreateCopy: the packs are shared, each with a
    // reference of the copy's own.
    TVPackInterpolator(CopyTag, const TVPackInterpolator& source);

    std::unique_ptr<TVInterpolator> CreateCopy() const override;

    // Sets the elapsed time and applies at it.
    void SetElapsed(long double t) override;
    // Samples the current pack at the elapsed time (every track writes its
    // targets; the pack wraps the time at its length), then publishes the
    // first track's value at that same time.
    void Apply() override;
    // Packs have no range of their own; nothing changes.
    void SetRange(double, double) override {}

    std::size_t PackCount() const { return m_packs.size(); }
    TAnimationPack* Pack(std::size_t index) const
    {
        return index < m_packs.size() ? m_packs[index].Get() : nullptr;
    }
    void AddPack(TVResourceRef<TAnimationPack> pack);

    // Chosen from outside; an index outside the packs yields no value.
    std::int32_t CurrentPackIndex() const { return m_currentPack; }
    void SetCurrentPackIndex(std::int32_t index) { m_currentPack = index; }
    TAnimationPack* CurrentPack() const;

    // The first track's last value.
    float Value() const { return m_value; }

protected:
    // The first track's value at t; nothing without a pack, a track or a
    // float value.
    std::optional<TVInterpolatedValue> Evaluate(float t) override;
    // Skips a byte, reads the pack count (u8) and the packs.
    void ReadOwnData(TVStream& stream) override;

private:
    std::vector<TVResourceRef<TAnimationPack>> m_packs;
    std::int32_t m_currentPack = 0;
    float m_value = 0;
};

}  // namespace vt
