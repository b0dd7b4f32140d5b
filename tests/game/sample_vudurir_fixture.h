#pragma once
// The viewer engine on the sample installation, with what the Vudurir sample
// tests ask of a loaded node beside its objects and its cube's layer: what
// its panels show, whether its drawables are seen and its objects enabled.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/loading/node_loader.h"
#include "render/frame/drawable.h"
#include "render/video/video_surface.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt::gametest {

class SampleVudurirFixture : public SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    bool Shows(std::string_view panel, std::string_view source) const
    {
        auto* surface = dynamic_cast<TVVideoSurface*>(Find(panel));
        return surface != nullptr && surface->CurrentSource() != nullptr && surface->CurrentSource() == Find(source);
    }
    bool Visible(std::string_view drawable) const
    {
        auto* d = dynamic_cast<TVDrawable*>(Find(drawable));
        return d != nullptr && d->IsVisible();
    }
    bool Enabled(std::string_view object) const
    {
        TVBase* found = Find(object);
        return found != nullptr && found->Shown();
    }
};

}  // namespace vt::gametest
