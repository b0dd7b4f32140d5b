/*
 * Makes the objects that a node case lists, one builder call per entry chosen by its kind, with
 * frame counts and rail points taken from the layout. A pack reference takes two steps: an
 * interpolator is created, then filled by loading a record composed in memory.
 */
#include "tests/game/ages/vizev/node_case_writer.h"

#include <memory>

#include "core/animation/interpolator_object.h"
#include "core/file/stream.h"
#include "testkit/animation_writer.h"

namespace vt::gametest {

void NodeCaseWriter::Build(NodeBuilder& b, const std::vector<std::pair<std::string, Kind>>& objects,
                           const Layout& layout)
{
    for (const auto& [name, kind] : objects)
        switch (kind) {
        case Kind::Panel: b.Panel(name); break;
        case Kind::Video: b.Video(name, layout.videoFrames); break;
        case Kind::AnimatedTexture: b.AnimatedTexture(name, {layout.textureFrames, layout.textureFrames}); break;
        case Kind::Hotspot: b.Hotspot(name); break;
        case Kind::Rail: b.Rail(name, layout.railPoints); break;
        case Kind::Cube: b.CubeNode(name); break;
        case Kind::Geometry: b.NodeDrawable(name); break;
        case Kind::Glow:
            b.Object(name, [](TVEventRegistry& events) { return std::make_unique<RecordingGlow>(events); });
            break;
        case Kind::Alpha:
            b.Object(name, [](TVEventRegistry& events) { return std::make_unique<AlphaDrawable>(events); });
            break;
        case Kind::Reference: AddPackReference(b, name); break;
        }
}

void AddPackReference(NodeBuilder& b, std::string_view name, const ReferencePacks& values, bool pack)
{
    TVInterpolatorObject& reference = b.Interpolator(name, 0, 1, 1000);
    // Without a pack the interpolator stays as the builder made it, and the values are not used.
    if (!pack)
        return;
    std::vector<testkit::AnimPackData> packs;
    // A value becomes its own pack with equal keys at 0 and 1, so it stays constant over the
    // pack's length.
    for (float value : values) {
        testkit::AnimPackData data;
        data.length = 1;
        testkit::AnimTrackData track;
        track.code = 4;
        track.keys = {testkit::AnimKeyData{0, {value}}, testkit::AnimKeyData{1, {value}}};
        data.tracks = {track};
        packs.push_back(data);
    }
    testkit::InterpolatorData fields;
    fields.duration = 1000;
    fields.ownData = testkit::PackInterpolatorData(packs);
    // The record is a named local, so its bytes exist until the load is done.
    const std::vector<std::byte> record = testkit::InterpolatorObjectRecord(std::string(name), 2, 0, fields);
    TVStream stream(record, "reference.bin");
    reference.LoadFromStream(stream);
}

}  // namespace vt::gametest
