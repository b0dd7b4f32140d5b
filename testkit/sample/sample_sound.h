#pragma once
// The sound of the sample installation, made with the sound project and sound
// bank writers: a looping tone on every node and one music sequence for every
// world, so that the sound subsystem has something to play.

#include <cstdint>
#include <span>
#include <string>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

struct SampleSoundNode {
    std::uint8_t world = 1;
    std::uint8_t zone = 1;
    std::uint16_t node = 10;
};

// A short tone a node's behaviours play, beside the node's ambient loop.
struct SampleSoundEffect {
    SampleSoundNode node;
    std::string name;
};

// What AddSampleSound puts where.
inline constexpr std::uint16_t kSampleAmbientProject = 1;
inline constexpr std::uint16_t kSampleMusicProject = 2;
inline constexpr std::uint16_t kSampleMusicSoundId = 100;
// The effects of the node with index i count from this plus 16 i.
inline constexpr std::uint16_t kSampleEffectSoundIds = 200;
inline constexpr std::uint32_t kSampleToneRate = 22050;
// The ambient loop of the node with index i sounds at this frequency plus
// 110 Hz per index; the music at kSampleMusicFrequency.
inline constexpr float kSampleAmbientFrequency = 330.0f;
inline constexpr float kSampleMusicFrequency = 523.25f;
// "ambient_w1_z01_n010".
std::string SampleAmbientName(const SampleSoundNode& node);
std::string SampleNodeName(const SampleSoundNode& node);

// Adds to `soundArchive` (the archive mounted on "/sound"): the project
// "sample.snd" with one ambient sound per node (a looping tone that plays on
// its node, on the effects line) and its effects (short tones that wait on
// that node until something plays them), a bank per node ("data/<node>.sb0")
// holding them, the music sequence "sequence/sample_music.snd" with its bank
// "data/seq_sample_music.sb0", and the pack index
// "data/gamesnd_vidi4.sp0". Adds (or replaces) "music.bin" in
// `commonArchive` (mounted on "/common"), which plays the sequence on every
// world of the nodes.
void AddSampleSound(M4BFolder& soundArchive, M4BFolder& commonArchive, std::span<const SampleSoundNode> nodes,
                    std::span<const SampleSoundEffect> effects = {});

}  // namespace vt::testkit
