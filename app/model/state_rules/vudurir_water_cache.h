#pragma once
// The two linked water puzzles of Vudurir as the editor keeps them: the
// irrigation system (four devices that open and close nine streams) and the
// bathysphere basin, whose highest water level follows from the streams, the
// drain, the door and the bathysphere.
//
// The cache holds the saved variables of both puzzles between two loads. Its
// setters write a variable (setter, then apply into the live game), keep the
// cache equal to it and run the water-flow rules that follow, which call
// further setters; each call of a cascade runs to its end before the next
// starts, and every test reads the cache as the earlier writes left it. The
// rules run only when a setter runs: a load never corrects a savegame whose
// streams disagree with its devices. Values outside the ranges the rules
// know are kept as they are; the rules simply find no case for them.

#include <array>
#include <cstdint>

#include "app/model/state_rules/state_tab_model.h"

namespace vt {

class TVVudurirWaterCache {
public:
    static constexpr int kStreamCount = 9;

    explicit TVVudurirWaterCache(TVStateTabContext& context) : m_context(context) {}
    TVVudurirWaterCache(const TVVudurirWaterCache&) = delete;
    TVVudurirWaterCache& operator=(const TVVudurirWaterCache&) = delete;

    // From the loaded game; nothing is written. The bathysphere load also
    // recomputes the highest level.
    void LoadIrrigation();
    void LoadBathysphere();

    // --- irrigation ---
    std::uint8_t Device1() const { return m_device1; }  // the wheel: 0 not turned
    std::uint8_t Device2() const { return m_device2; }  // the carriage: row * 3 + column
    std::uint8_t Device2Block() const { return m_device2Block; }
    std::uint8_t Device3() const { return m_device3; }  // the handle
    std::uint8_t Device4() const { return m_device4; }  // the outlet
    // Stream 1 to 9.
    bool Stream(int number) const;

    // Written unconditionally (the cells tell the live game only of a real
    // change), then the device's or stream's rule runs.
    void SetDevice1(std::uint8_t value);
    void SetDevice2(std::uint8_t value);
    void SetDevice2Block(std::uint8_t value);
    void SetDevice3(std::uint8_t value);
    void SetDevice4(std::uint8_t value);
    // Stream 1 and 3 to 9; stream 2 is never changed by the editor.
    void SetStream(int number, bool value);

    // --- bathysphere ---
    bool BathysphereUp() const { return m_bathysphere; }
    bool DoorOpened() const { return m_door; }
    bool Drain() const { return m_drain; }
    bool Filled() const { return m_filled; }
    std::uint8_t WaterLevel() const { return m_waterLevel; }
    std::uint8_t MaxWaterLevel() const { return m_maxWaterLevel; }
    // The lowest level the open drain leaves.
    std::uint8_t MinWaterLevel() const { return m_drain ? 3 : 0; }

    // Nothing at all when the value is the cached one; otherwise the cache,
    // the variable and the highest level.
    void SetBathysphere(bool value);
    void SetDoor(bool value);
    void SetFilled(bool value);
    void SetDrain(bool value);
    // Nothing when equal; the highest level is not recomputed.
    void SetWaterLevel(std::uint8_t value);

    // The irrigation water reaches the basin: from the saved variables, not
    // from the cache.
    bool BathysphereIrrigated() const;
    void UpdateMaxWaterLevel();

private:
    void WriteStream(int number, bool value);
    void Stream1Or4Changed(bool value);
    void FeedFromBlock();

    TVStateTabContext& m_context;
    std::uint8_t m_device1 = 0;
    std::uint8_t m_device2 = 0;
    std::uint8_t m_device2Block = 0;
    std::uint8_t m_device3 = 0;
    std::uint8_t m_device4 = 0;
    std::array<bool, kStreamCount> m_streams{};
    bool m_bathysphere = false;
    bool m_door = false;
    bool m_drain = false;
    bool m_filled = false;
    std::uint8_t m_waterLevel = 0;
    std::uint8_t m_maxWaterLevel = 0;
};

}  // namespace vt
