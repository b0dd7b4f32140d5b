#pragma once
// The particle context a fuzzed node's systems run in (the node's cameras,
// events, clock and generator), and systems loaded from written records.

#include <memory>

#include "core/file/stream.h"
#include "fuzz/behaviour_node.h"
#include "render/particles/particle_context.h"
#include "render/particles/particle_system.h"
#include "testkit/particle_writer.h"

namespace vt::fuzz {

struct NodeParticles {
    explicit NodeParticles(BehaviourNode& node) : context(Deps(node)) {}

    static TVParticleDeps Deps(BehaviourNode& node)
    {
        TVParticleDeps deps;
        deps.host.cameras = &node.cameras;
        deps.events = &node.events;
        deps.clock = &node.clock;
        deps.uniform = [&random = node.random] { return random.NextFloat(); };
        return deps;
    }

    // The system `data` describes, loaded from its record, under data.name.
    void Add(BehaviourNode& node, const testkit::ParticleSystemData& data)
    {
        auto system = std::make_unique<TVParticleSystem>(context);
        TVStream stream = TVStream::FromBytes(testkit::ParticleSystemRecord(data), data.name);
        system->LoadFromStream(stream);
        node.Add(std::move(system), data.name);
    }

    TVParticleContext context;
};

}  // namespace vt::fuzz
