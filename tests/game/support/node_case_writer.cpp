/*
 * Turns what the writer has gathered into a behaviour case made of two deferred callbacks: one
 * builds the node's objects through a NodeBuilder, the other readies the test bed. Nothing is
 * built while the case is being written. Both callbacks carry copies of the writer's lists, so the
 * finished case does not need the writer to stay alive.
 */
#include "tests/game/support/node_case_writer.h"

#include <memory>

#include "core/animation/interpolator_object.h"
#include "core/file/stream.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "testkit/animation_writer.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/recording_drawables.h"

namespace vt::gametest {

BehaviourCase NodeCaseWriter::Done()
{
    // The spare video is built in every case, because members marked unused name it. The other
    // objects follow in the order they were added.
    m_case.objects = [objects = m_objects, layout = m_layout](NodeBuilder& b) {
        b.Video(layout.spare, layout.videoFrames);
        Build(b, objects, layout);
    };
    // The capture takes the earlier prepare before the assignment replaces it, so the new callback
    // wraps the old one. Sounds join first, so the old one can rely on them.
    m_case.prepare = [sounds = m_sounds, prepare = std::move(m_case.prepare)](BehaviourTestBed& bed) {
        for (const std::string& sound : sounds)
            bed.sound.AddSound(sound);
        if (prepare)
            prepare(bed);
    };
    // Moves the case out, so this has to be the last use of the writer.
    return std::move(m_case);
}

void NodeCaseWriter::Build(NodeBuilder& b, const std::vector<std::pair<std::string, Kind>>& objects,
                           const Layout& layout)
{
    for (const auto& [name, kind] : objects)
        switch (kind) {
        case Kind::Panel: b.Panel(name); break;
        case Kind::Video: b.Video(name, layout.videoFrames); break;
        case Kind::AnimatedTexture:
            b.AnimatedTexture(name, std::vector<std::uint32_t>(layout.textureVideos, layout.textureFrames));
            break;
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
        case Kind::Particles: b.ParticleSystem(name); break;
        // An object "open" gets the line "open = (open or 0) + 1": an unset global counts as 0 and
        // reads 1 after the first run. The name must therefore be a valid script identifier.
        case Kind::Block: b.CommandBlock(name, {name + " = (" + name + " or 0) + 1"}); break;
        case Kind::Interpolator: b.Interpolator(name, 0.0f, 1.0f, 2000); break;
        case Kind::Model: b.Model(name); break;
        case Kind::Clip:
            b.Object(name, [](TVEventRegistry& events) { return std::make_unique<TVAnimClip>(events); });
            break;
        }
}

// A plain interpolator is made first; for a pack, a record built in memory is then loaded into
// that same object.
void AddPackReference(NodeBuilder& b, std::string_view name, const ReferencePacks& values, bool pack)
{
    TVInterpolatorObject& reference = b.Interpolator(name, 0, 1, 1000);
    if (!pack)
        return;
    std::vector<testkit::AnimPackData> packs;
    for (float value : values) {
        testkit::AnimPackData data;
        data.length = 1;
        testkit::AnimTrackData track;
        track.code = 4;
        // Equal keys at both ends of the length of 1 keep the value constant: 0.25 gives 0.25 at 0
        // and at 1.
        track.keys = {testkit::AnimKeyData{0, {value}}, testkit::AnimKeyData{1, {value}}};
        data.tracks = {track};
        packs.push_back(data);
    }
    testkit::InterpolatorData fields;
    fields.duration = 1000;
    fields.ownData = testkit::PackInterpolatorData(packs);
    const std::vector<std::byte> record = testkit::InterpolatorObjectRecord(std::string(name), 2, 0, fields);
    TVStream stream(record, "reference.bin");
    reference.LoadFromStream(stream);
}

}  // namespace vt::gametest
