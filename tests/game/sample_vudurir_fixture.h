#pragma once
// The viewer engine on the sample installation, with what the Vudurir sample
// tests ask of a loaded node: its objects by name, what its panels show,
// whether its drawables are seen and the layer its cube draws.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/loading/node_loader.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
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
    std::string Layer() const
    {
        auto* cube = dynamic_cast<TVCubeNode*>(Find(testkit::kSampleDefaultCube));
        return cube != nullptr && cube->CurrentLayer() != nullptr ? cube->CurrentLayer()->Name() : "";
    }
};

}  // namespace vt::gametest
