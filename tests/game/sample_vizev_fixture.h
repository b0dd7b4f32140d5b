#pragma once
// The viewer engine on the sample installation, with what the Vizev sample
// tests ask of a loaded node: an object that must be there, and how many of
// the splinter cell's lights are lit.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "testkit/sample/sample_vizev_cell.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt::gametest {

class SampleVizevFixture : public SampleEngineFixture {
protected:
    // The object `name` of the node loaded now; throws when there is none.
    template <typename T>
    T& Get(std::string_view name) const
    {
        auto* object = Find<T>(name);
        if (object == nullptr)
            throw std::runtime_error("no " + std::string(name));
        return *object;
    }
    // The lights of the node's splinter cell lights that are lit.
    std::size_t LitLights() const
    {
        auto& lights = Get<w3_splinter_cell_lights>(testkit::kSampleCellLightsName);
        std::size_t lit = 0;
        for (std::size_t i = 0; i < w3_splinter_cell_lights::kLights; ++i)
            lit += lights.LightAnimation(i) == w3_splinter_cell_lights::kLit ? 1 : 0;
        return lit;
    }
};

}  // namespace vt::gametest
