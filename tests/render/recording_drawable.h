#pragma once
// A drawable that writes what happens to it into a shared log, with the
// wrapper states the cache wants at the moment it draws, for the tests of the
// render layers, the sprite overlay and the group drawable.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"

namespace vt::testing {

using Log = std::vector<std::string>;

// Kind only makes distinct classes, for the BeginClass runs.
template <int Kind>
class RecordingDrawableOf : public TVDrawable {
public:
    RecordingDrawableOf(TVEventRegistry& events, const TVDrawableDeps& host, Log& log, std::string name,
                        const TVRenderStateCache* cache = nullptr)
        : TVDrawable(events, host), m_log(log), m_cache(cache)
    {
        SetName(std::move(name));
        SetVisible(true);
    }

    RecordingDrawableOf(TVCloneTag tag, const RecordingDrawableOf& source)
        : TVDrawable(tag, source), m_log(source.m_log), m_cache(source.m_cache)
    {
    }

    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    void BeginClass() override { m_log.push_back("class " + Name()); }
    std::int32_t GetRenderLayer() const override
    {
        return m_reportedLayer.value_or(TVDrawable::GetRenderLayer());
    }
    // A layer the drawable reports in place of the stored one.
    void ReportLayer(std::int32_t layer) { m_reportedLayer = layer; }
    void ThrowOnDraw() { m_throw = true; }

protected:
    void DrawVisible() override
    {
        std::string line = "draw " + Name();
        if (m_cache) {
            auto wanted = [&](TVCachedState s) { return std::to_string(m_cache->Wanted(s)); };
            line += " z" + wanted(TVCachedState::ZEnable) + " zw" + wanted(TVCachedState::ZWriteEnable) + " cull" +
                    wanted(TVCachedState::CullMode) + " light" + wanted(TVCachedState::Lighting) + " cw" +
                    wanted(TVCachedState::ColorWriteEnable);
        }
        m_log.push_back(line);
        if (m_throw)
            throw std::runtime_error("draw failed");
    }

private:
    Log& m_log;
    const TVRenderStateCache* m_cache;
    std::optional<std::int32_t> m_reportedLayer;
    bool m_throw = false;
};

using RecordingDrawable = RecordingDrawableOf<0>;
using OtherRecordingDrawable = RecordingDrawableOf<1>;

}  // namespace vt::testing
