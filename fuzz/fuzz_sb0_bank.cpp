// Loads the input as an SB0 bank (every external sample file being the input
// again), walks each entry a few samples into a mixer without a device, and
// mixes what the walk started.
#include "fuzz/fuzz_target.h"
#include "platform/audio/mixer.h"
#include "sound/bank/sb0_bank.h"
#include "testkit/sb0_writer.h"
#include "testkit/wav_writer.h"

namespace {

// The requested name is ignored, so any external file a bank refers to opens as the bank's own
// bytes. Only a reference is held: the input stream must outlive this object.
class InputFiles final : public vt::SampleFileLookup {
public:
    explicit InputFiles(const vt::TVStream& input) : m_input(input) {}
    std::shared_ptr<vt::SampleReader> OpenSampleFile(std::string_view) override
    {
        return vt::MakeSampleReader(m_input);
    }

private:
    const vt::TVStream& m_input;
};

// Together with the step limit this allows at most 8 * 4 = 32 steps per input, however many
// entries a bank declares.
constexpr std::size_t kMaxEntries = 8;
constexpr int kStepsPerEntry = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream input({reinterpret_cast<const std::byte*>(data), size}, "fuzz.sb0");
    InputFiles files(input);
    vt::audio::Mixer mixer;
    mixer.Init(vt::audio::OutputMode::NoDevice);
    {
        // Loading works on a copy, so the stream that InputFiles hands out is not the object being
        // read here.
        vt::TVStream stream = input;
        auto bank = vt::LoadSoundBank(stream, {nullptr, &files, "en"});
        if (bank) {
            // A fixed seed makes the random picks the same on each run, so an input that fails
            // once can be replayed.
            vt::DefaultRandomSource random(1);
            vt::BankWalk walk(&mixer, random);
            for (std::size_t e = 0; e < bank->entries.size() && e < kMaxEntries; ++e) {
                // The cursor lives across the steps of one entry, so each step goes on from where
                // the last one stopped. The next entry starts with a fresh one.
                vt::PlayCursor root;
                for (int step = 0; step < kStepsPerEntry; ++step) {
                    auto source = bank->entries[e]->Next(root, walk);
                    if (!source)
                        break;
                    if (source->handle != 0)
                        mixer.ChannelPlay(source->handle, true);
                }
            }
            std::vector<float> out(2 * 1024);
            mixer.Render(out);
        }
    }
    // The streams read the input in place: they go before it does.
    mixer.Free();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    std::vector<std::int16_t> samples(40);
    // The index is unsigned, so the difference wraps for the first twenty samples until the cast
    // restores the sign: i = 0 gives -6000, i = 39 gives 5700.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i * 300 - 6000);
    auto pcm = testkit::Pcm16Bytes(samples);
    auto adpcm = testkit::EncodeAdpcm(1, samples).stored;

    std::vector<std::vector<std::byte>> seeds;
    // The same bank is written in both versions, so each starts with a seed that has the same
    // structure.
    for (std::uint32_t version : {testkit::kSb0Version100000, testkit::kSb0VersionOlder}) {
        testkit::Sb0Writer w(version);
        std::uint32_t a = w.AddSample(testkit::InlineSample(1, 1, 22050, 16, pcm, true));
        std::uint32_t b = w.AddSample(testkit::InlineSample(3, 1, 11025, 16, adpcm));
        std::uint32_t c = w.AddSample(testkit::InlineSample(4, 1, 8000, 16, testkit::WavFile(1, 8000, 8, pcm)));
        // Carries no data of its own, only a name and a size. When the seed is run, InputFiles
        // answers that name with the whole bank.
        testkit::Sb0Sample external;
        external.external = true;
        external.fileName = "EXT.SS0";
        external.dataSize = 80;
        std::uint32_t d = w.AddSample(external);
        std::uint32_t gap = w.AddSilence(0.005f);
        // The three 20000s and the 5536 add up to 65536.
        std::uint32_t pick = w.AddRandom({{a, 20000}, {b, 20000}, {d, 20000}}, 5536);
        std::uint32_t last = w.AddLoopLast({c, gap});
        std::uint32_t seq = w.AddSequence({pick, gap, last}, {.loop = true, .first = 0, .last = 1, .count = 1});
        // Its result is dropped, so no entry or container built here refers to it.
        w.AddUnknown(77);
        w.AddEntry(1, 2, seq);
        w.AddEntry(3, 2, b);
        seeds.push_back(w.Build());
    }
    return seeds;
}
