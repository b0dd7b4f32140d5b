/*
 * Keeps copies of the irrigation and bathysphere variables and carries the water rules between
 * them. The setters update the copy first, then write through the context, and then work out what
 * follows from the change. A device change runs down through SetStream, which calls itself for the
 * streams further on; a bathysphere change ends in a new highest level. The load methods must run
 * first, since the setters decide by the copies.
 */
#include "app/model/state_rules/vudurir_water_cache.h"

#include <cassert>

#include "app/model/state_rules/vudurir_slots.h"

namespace vt {

using namespace vudurir_slots;

void TVVudurirWaterCache::LoadIrrigation()
{
    m_device1 = m_context.GetU8(kDevice1);
    m_device2 = m_context.GetU8(kDevice2);
    m_device2Block = m_context.GetU8(kDevice2Block);
    m_device3 = m_context.GetU8(kDevice3);
    m_device4 = m_context.GetU8(kDevice4);
    for (std::size_t i = 0; i < kStreams.size(); ++i)
        m_streams[i] = m_context.GetBool(kStreams[i]);
}

// The highest level is worked out last because it depends on the flags loaded above it.
void TVVudurirWaterCache::LoadBathysphere()
{
    m_bathysphere = m_context.GetBool(kBathysphere);
    m_door = m_context.GetBool(kBathyDoor);
    m_waterLevel = m_context.GetU8(kWaterLevel);
    m_filled = m_context.GetBool(kFilled);
    m_drain = m_context.GetBool(kDrain);
    UpdateMaxWaterLevel();
}

bool TVVudurirWaterCache::Stream(int number) const
{
    assert(number >= 1 && number <= kStreamCount);
    return m_streams[static_cast<std::size_t>(number - 1)];
}

void TVVudurirWaterCache::WriteStream(int number, bool value)
{
    const auto i = static_cast<std::size_t>(number - 1);
    m_streams[i] = value;
    m_context.WriteBool(kStreams[i], value);
}

// The copy is set before the streams because Stream1Or4Changed reads it when water arrives later.
// With streams 1 and 4 both dry, stream 9 is left alone.
void TVVudurirWaterCache::SetDevice1(std::uint8_t value)
{
    m_device1 = value;
    m_context.WriteU8(kDevice1, value);
    // The wheel diverts the water of stream 9 while streams 7 to 9 carry any.
    if (Stream(1) || Stream(4))
        SetStream(9, value == 0);
}

void TVVudurirWaterCache::SetDevice2(std::uint8_t value)
{
    m_device2 = value;
    m_context.WriteU8(kDevice2, value);
}

void TVVudurirWaterCache::SetDevice2Block(std::uint8_t value)
{
    m_device2Block = value;
    m_context.WriteU8(kDevice2Block, value);
    // With stream 3 dry the new position is only stored; SetStream applies it once stream 3
    // carries water.
    if (Stream(3))
        FeedFromBlock();
}

void TVVudurirWaterCache::SetDevice3(std::uint8_t value)
{
    m_device3 = value;
    m_context.WriteU8(kDevice3, value);
    // The handle feeds stream 1 in positions 0 and 1, stream 3 in 1 and 2;
    // stream 1 always first.
    switch (value) {
    case 0:
        SetStream(1, true);
        SetStream(3, false);
        break;
    case 1:
        SetStream(1, true);
        SetStream(3, true);
        break;
    case 2:
        SetStream(1, false);
        SetStream(3, true);
        break;
    // Another value is stored and written, but the streams stay as they were.
    default:
        break;
    }
}

void TVVudurirWaterCache::SetDevice4(std::uint8_t value)
{
    m_device4 = value;
    m_context.WriteU8(kDevice4, value);
}

void TVVudurirWaterCache::FeedFromBlock()
{
    // Stream 3's water goes on to stream 6 only, to both, or to stream 4
    // only; stream 4 always first.
    switch (m_device2Block) {
    case 0:
        SetStream(4, false);
        SetStream(6, true);
        break;
    case 1:
        SetStream(4, true);
        SetStream(6, true);
        break;
    case 2:
        SetStream(4, true);
        SetStream(6, false);
        break;
    default:
        break;
    }
}

// Example: water arriving with device 1 at 1 turns on streams 7 and 8 and leaves 9 dry.
void TVVudurirWaterCache::Stream1Or4Changed(bool value)
{
    SetStream(7, value);
    SetStream(8, value);
    SetStream(9, value && m_device1 == 0);
}

// Writes the stream before passing the change on, so the tests below see its new state. The
// recursion ends because water only runs from 3 to 4, 5 and 6, and from 1 or 4 to 7, 8 and 9.
// Stream 2 has no rule here and is refused by the assert.
void TVVudurirWaterCache::SetStream(int number, bool value)
{
    assert(number >= 1 && number <= kStreamCount && number != 2);
    WriteStream(number, value);
    switch (number) {
    case 1:
        // Streams 7 to 9 follow either of streams 1 and 4: a change of one
        // reaches them only while the other is dry.
        if (!Stream(4))
            Stream1Or4Changed(value);
        break;
    case 3:
        SetStream(5, value);
        if (value) {
            FeedFromBlock();
        } else {
            // Stream 4 running dry takes 7 to 9 with it unless stream 1 still carries water.
            SetStream(4, false);
            SetStream(6, false);
        }
        break;
    case 4:
        if (!Stream(1))
            Stream1Or4Changed(value);
        break;
    default:
        break;
    }
}

// Like the other bathysphere setters, an unchanged value returns early and writes nothing; the
// irrigation setters write every time.
void TVVudurirWaterCache::SetBathysphere(bool value)
{
    if (value == m_bathysphere)
        return;
    m_bathysphere = value;
    m_context.WriteBool(kBathysphere, value);
    UpdateMaxWaterLevel();
}

void TVVudurirWaterCache::SetDoor(bool value)
{
    if (value == m_door)
        return;
    m_door = value;
    m_context.WriteBool(kBathyDoor, value);
    UpdateMaxWaterLevel();
}

void TVVudurirWaterCache::SetFilled(bool value)
{
    if (value == m_filled)
        return;
    m_filled = value;
    m_context.WriteBool(kFilled, value);
    UpdateMaxWaterLevel();
}

void TVVudurirWaterCache::SetDrain(bool value)
{
    if (value == m_drain)
        return;
    m_drain = value;
    m_context.WriteBool(kDrain, value);
    UpdateMaxWaterLevel();
}

// Stores the level as given, without holding it against the highest level; VudurirKeepWaterLevel
// is the rule for that.
void TVVudurirWaterCache::SetWaterLevel(std::uint8_t value)
{
    if (value == m_waterLevel)
        return;
    m_waterLevel = value;
    m_context.WriteU8(kWaterLevel, value);
}

bool TVVudurirWaterCache::BathysphereIrrigated() const
{
    // Stream 7 is read from the context, not from the copy, so the answer does not depend on
    // LoadIrrigation having run.
    return m_context.GetBool(kIrrigation) || m_context.GetBool(kStreams[6]);
}

// Irrigated, the drain alone decides: 3 when open, 0 when closed. Otherwise the limit is 4, or 5
// when the filled and bathysphere flags are set and the door is closed. Only the limit changes
// here, not the level itself.
void TVVudurirWaterCache::UpdateMaxWaterLevel()
{
    if (BathysphereIrrigated())
        m_maxWaterLevel = m_drain ? 3 : 0;
    else
        m_maxWaterLevel = m_filled && m_bathysphere && !m_door ? 5 : 4;
}

}  // namespace vt
