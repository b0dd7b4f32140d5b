#include "testkit/sample/sample_particles.h"

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/particle_writer.h"
#include "testkit/sample/sample_meshes.h"

namespace vt::testkit {

namespace {

constexpr std::int32_t kParticleSystemTypeId = 29;


std::string Resource(std::string_view file)
{
    std::string resource = "/node/" + std::string(file);
    resource.resize(resource.size() - 4);  // ".bin"
    return resource;
}

ParticleSystemData Smoke()
{
    ParticleSystemData smoke;
    smoke.name = std::string(kSampleSmokeSystem);
    smoke.kind = 1;
    // A disc in the X-Y plane of the world (the shape's X-Z plane turned up),
    // its Y axis pointing up the world's Z.
    smoke.shape.kind = 2;
    smoke.shape.a = 0.4f;
    smoke.shape.velocityMode = 2;
    smoke.shape.speedMin = 0.3f;
    smoke.shape.speedMax = 0.6f;
    smoke.shape.angleA = 0.3f;
    smoke.shape.angleB = 0.3f;
    smoke.shape.position = SampleSmokeOrigin();
    smoke.shape.rotation = {90, 0, 0};
    smoke.maxCount = 48;
    smoke.rate = 12;
    smoke.lifetime = {"life", true, true, true, {2, 3.5f, 0}};
    smoke.growth = {"growth", true, true, true, {0.6f, 0.25f, 0}};
    smoke.width = smoke.height = 0.35f;
    smoke.colour = kSampleSmokeColour;
    smoke.sourceBlend = 4;       // source alpha
    smoke.destinationBlend = 1;  // one
    ParticleForceData field;
    field.code = 1;
    field.name = "updraft";
    field.position = Vec3Add(SampleSmokeOrigin(), {0, 0, 0.8f});
    field.rotation = {90, 0, 0};
    field.strength = 0.6f;
    field.radius = 1.2f;
    ParticleForceData drag;
    drag.code = 3;
    drag.name = "drag";
    drag.k = 0.4f;
    smoke.forces = {field, drag};
    return smoke;
}

ParticleSystemData Drops()
{
    ParticleSystemData drops;
    drops.name = std::string(kSampleDropsSystem);
    drops.kind = 2;
    drops.shape.kind = 0;
    drops.shape.velocityMode = 2;
    drops.shape.speedMin = 0.2f;
    drops.shape.speedMax = 0.4f;
    drops.shape.angleA = 0.8f;
    drops.shape.angleB = 0.8f;
    drops.shape.position = SampleDropsOrigin();
    drops.shape.rotation = {90, 0, 0};
    drops.maxCount = 2;
    drops.rate = 2;
    drops.acceleration = {0, 0, -0.3f};
    // Below the origin the drops die and start again at the point.
    drops.death = {"floor", true, true, {0, 0, 1, -(SampleDropsOrigin().z - 0.9f)}};
    // The meshes draw themselves in their layers, on their slots.
    drops.meshByte = 1;
    drops.meshEnabled = true;
    drops.scaleMin = drops.scaleMax = 1;
    ParticleForceData hand;
    hand.code = 4;
    hand.name = "hand";
    hand.position = Vec3Add(SampleDropsOrigin(), {0.3f, 0, -0.6f});
    hand.strength = 0.5f;
    hand.radius = 0.6f;
    hand.length = 0.5f;
    drops.forces = {hand};
    return drops;
}

}  // namespace

std::string SampleParticlesInitBlockName(std::string_view nodeName)
{
    return std::string(nodeName) + "_particles_init";
}

Vector3 SampleSmokeOrigin()
{
    return {1.6f, 6, -0.6f};
}

Vector3 SampleDropsOrigin()
{
    return {0.9f, 6, 1.3f};
}

SampleParticles AddSampleParticles(std::vector<M4BFile>& nodeFiles, std::string_view nodeName)
{
    SampleParticles particles;
    const auto add = [&](std::string file, std::vector<std::byte> bytes) {
        particles.objects.push_back(Resource(file));
        nodeFiles.push_back({std::move(file), std::move(bytes), {}, {}});
    };
    add("objects/particles_smoke.bin", ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Smoke())));
    add("objects/particles_drops.bin", ObjectRecord(kParticleSystemTypeId, ParticleSystemRecord(Drops())));

    // Small quads facing the camera, each drawn by a hierarchy loader named
    // after its geometry's node; the slot's particle gives the position, the
    // node's matrix only turns and shrinks it.
    constexpr std::int32_t kHierarchyLoaderTypeId = 24;
    const Matrix small = MatMake(0.3f, 0, 0, 0,   //
                                 0, 0, 0.3f, 0,   //
                                 0, -0.3f, 0, 0,  //
                                 0, 0, 0, 1);
    std::vector<std::string> lines;
    std::size_t slot = 0;
    for (const std::string_view name : kSampleDropMeshes) {
        const std::string geometry = "geometry/" + std::string(name) + ".bin";
        nodeFiles.push_back(SampleTwoMaterialGeometry(geometry, name, small));
        add("objects/" + std::string(name) + ".bin",
            ObjectRecord(kHierarchyLoaderTypeId, HierarchyLoaderRecord("/node/" + geometry)));
        lines.push_back("ParticleRendererSet('" + std::string(nodeName) + "." + std::string(kSampleDropsSystem) +
                        ".renderer', " + std::to_string(slot++) + ", '" + std::string(nodeName) + "." +
                        std::string(name) + "')");
    }
    // The node loader activates behaviours only: the block starts the systems.
    for (const std::string_view system : {kSampleSmokeSystem, kSampleDropsSystem})
        lines.push_back("ParticleSystemStart('" + std::string(nodeName) + "." + std::string(system) + "')");
    const std::string block = SampleParticlesInitBlockName(nodeName);
    add("objects/" + block + ".bin", CommandBlockRecord(block, lines));
    return particles;
}

}  // namespace vt::testkit
