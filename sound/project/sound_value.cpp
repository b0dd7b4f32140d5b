/*
 * Creates sound values by class name and reads their payloads, either in place or from a file of
 * their own. ReadReference decides between the two, and a sequence calls back into the same reader
 * for its elements, with the Nesting guard counting the depth over sequences and external files
 * alike. An error inside an external file costs only that value, which comes back null; an error
 * in the stream at hand is thrown on to the caller.
 */
#include "sound/project/sound_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/file/game_strings.h"
#include "core/log.h"
#include "sound/bank/sb0_nodes.h"
#include "sound/project/sound_file_header.h"

namespace vt::snd {
namespace {

// The smallest element of a value sequence: 4 unused bytes, an empty class
// name's count, a 4-byte payload.
constexpr std::uint64_t kSmallestSequenceElement = 12;
constexpr std::uint32_t kRangeResolution = 1u << 24;

}  // namespace

void InitValueConstF32::Load(TVStream& stream, SoundValueReader&) { m_value = stream.ReadF32(); }

void InitValueConstS32::Load(TVStream& stream, SoundValueReader&) { m_value = stream.ReadS32(); }

void InitValueConstVector3::Load(TVStream& stream, SoundValueReader&)
{
    m_value.x = stream.ReadF32();
    m_value.y = stream.ReadF32();
    m_value.z = stream.ReadF32();
}

void InitValueRangeF32::Load(TVStream& stream, SoundValueReader&)
{
    m_low = stream.ReadF32();
    m_high = stream.ReadF32();
}

double InitValueRangeF32::GetValue()
{
    // The draw becomes a fraction in steps of 1/2^24, from 0 to just under 1. With low 2 and high
    // 4, a draw of 2^23 gives 0.5 and so 3; bounds in reverse order work the same way.
    const double r = static_cast<double>(m_random.Below(kRangeResolution)) / kRangeResolution;
    return m_low + r * (static_cast<double>(m_high) - m_low);
}

void InitValueSequenceF32::Load(TVStream& stream, SoundValueReader& reader)
{
    SoundValueReader::Nesting nesting(reader, stream);
    const std::uint32_t count = stream.ReadU32();
    // Comes before the reserve, so that a broken count is caught before memory is set aside for
    // it. Ten elements, for instance, need at least 120 bytes.
    stream.RequireRecords(count, kSmallestSequenceElement);
    m_elements.clear();
    m_elements.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        stream.Skip(4);
        const std::string className = ReadString(stream);
        auto element = reader.CreateElement(className);
        element->Load(stream, reader);
        m_elements.push_back(std::move(element));
    }
    stream.Skip(4);
    // A repeated load may bring fewer elements than the old index allows for.
    m_next = 0;
}

double InitValueSequenceF32::GetValue()
{
    if (m_elements.empty())
        return 0;
    // The elements take turns: three of them give 0, 1, 2, 0 and so on. A sequence inside a
    // sequence moves on only when its own turn comes.
    const double value = m_elements[m_next]->GetValue();
    m_next = (m_next + 1) % m_elements.size();
    return value;
}

// Falls evenly from 0 at the front to -2 at 180 degrees, the same on both sides: 90 and 270 both
// give -1, and so does -90, which is first brought to 270. An angle that is not finite counts as
// 0.
float PanningAttenuation(float degrees)
{
    double angle = std::isfinite(degrees) ? std::fmod(static_cast<double>(degrees), 360.0) : 0.0;
    if (angle < 0)
        angle += 360;
    double a = -angle;
    if (a < 0)
        a += 360;
    if (a > 180)
        a = std::fabs(a - 360);
    return static_cast<float>(a / 180 * -2.0);
}

void VirtualPanning::Load(TVStream& stream, SoundValueReader&)
{
    m_angle = stream.ReadF32();
    stream.Skip(5 * 4);
    m_attenuation = PanningAttenuation(m_angle);
}

SoundValueReader::SoundValueReader(RandomSource& random, FileOpener files)
    : m_random(random), m_files(std::move(files))
{
}

SoundValueReader::Nesting::Nesting(SoundValueReader& reader, const TVStream& stream) : m_reader(reader)
{
    if (++m_reader.m_depth > kMaxNesting) {
        // A constructor that throws gets no destructor call, so the level has to be given back
        // here before Fail.
        --m_reader.m_depth;
        stream.Fail("sound values nested too deeply");
    }
}

std::unique_ptr<SoundValue> SoundValueReader::Create(std::string_view className)
{
    if (className == kConstF32Name)
        return std::make_unique<InitValueConstF32>();
    if (className == kConstS32Name)
        return std::make_unique<InitValueConstS32>();
    if (className == kRangeF32Name)
        return std::make_unique<InitValueRangeF32>(m_random);
    if (className == kSequenceF32Name)
        return std::make_unique<InitValueSequenceF32>();
    if (className == kConstVector3Name)
        return std::make_unique<InitValueConstVector3>();
    if (className == kVirtualPanningName)
        return std::make_unique<VirtualPanning>();
    return nullptr;
}

// Never returns null, which the sequence relies on. An unknown name, or that of the panning, is
// read as a 4-byte integer, so the elements after it can still be found.
std::unique_ptr<SoundValue> SoundValueReader::CreateElement(std::string_view className)
{
    if (className != kVirtualPanningName)
        if (auto value = Create(className))
            return value;
    return std::make_unique<InitValueConstS32>();
}

std::unique_ptr<SoundValue> SoundValueReader::ReadReference(TVStream& stream)
{
    // Null means no value here, but ReadExternal may return it for a failed file too. With a file
    // name present, neither class name nor payload is read from this stream.
    if (stream.ReadU8() == 0)
        return nullptr;
    const std::string fileName = ReadString(stream);
    if (!fileName.empty())
        return ReadExternal(fileName);
    const std::string className = ReadString(stream);
    auto value = Create(className);
    if (!value) {
        TVLog::ErrorLine("Unregistered class: " + className);
        // Its payload has no known size, so nothing after it can be read.
        stream.Fail("sound value of unknown class \"" + className + "\"");
    }
    value->Load(stream, *this);
    return value;
}

std::unique_ptr<SoundValue> SoundValueReader::ReadExternal(const std::string& fileName)
{
    std::optional<TVStream> file = m_files ? m_files(fileName) : std::nullopt;
    if (!file) {
        TVLog::ErrorLine("Error loading sound value " + fileName + ": file not found");
        return nullptr;
    }
    try {
        // Stands inside the try because the guard itself can throw: a file nested too deeply is
        // logged and gives null like any other broken one.
        Nesting nesting(*this, *file);
        const std::optional<std::int32_t> version = ReadSoundFileHeader(*file);
        if (!version || !IsExternalValueVersion(*version)) {
            TVLog::ErrorLine("Error loading sound value " + fileName + ": not a sound object file");
            return nullptr;
        }
        const std::string className = ReadString(*file);
        auto value = Create(className);
        if (!value) {
            TVLog::ErrorLine("Unregistered class: " + className);
            // No throw is needed here, unlike in ReadReference: the referring stream is already
            // past the file name and can be read on.
            return nullptr;
        }
        value->Load(*file, *this);
        return value;
    } catch (const TVStreamError& e) {
        TVLog::ErrorLine("Error loading sound value " + fileName + ": " + e.what());
        return nullptr;
    }
}

std::uint32_t CountOf(double value)
{
    if (!(value == value))
        return 0;
    // The upper bound is 9.0e18 because the largest 64-bit integer rounds up to 2^63 as a double,
    // which would no longer fit the cast. The fraction is cut off and the rest wraps to 32 bits:
    // 2.9 gives 2, -1 gives 4294967295 and 4294967297 gives 1.
    const double clamped = std::clamp(value, static_cast<double>(std::numeric_limits<std::int64_t>::min()),
                                      9.0e18);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(clamped));
}

}  // namespace vt::snd
