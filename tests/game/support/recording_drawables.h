#pragma once
// Drawables that keep what a behaviour last gave them, where a test must see
// a fade: the alpha, or the vertex diffuse alpha of a glow (-1 before any).

#include <cstdint>

#include "render/frame/drawable.h"

namespace vt::gametest {

class AlphaDrawable final : public TVDrawable {
public:
    explicit AlphaDrawable(TVEventRegistry& events) : TVDrawable(events, TVDrawableDeps{}) {}
    void SetAlpha(float value) override { alpha = value; }
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    float alpha = -1;

protected:
    void DrawVisible() override {}
};

class RecordingGlow final : public TVDrawable {
public:
    explicit RecordingGlow(TVEventRegistry& events) : TVDrawable(events, TVDrawableDeps{}) {}
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    void SetVertexDiffuseAlpha(float value) override { alpha = value; }
    float alpha = -1;

protected:
    void DrawVisible() override {}
};

}  // namespace vt::gametest
