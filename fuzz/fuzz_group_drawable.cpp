// Reads the input as a group drawable's record; its children are drawables
// whose record is one u32 (type 7), and every other type is unknown.
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "render/frame/group_drawable.h"

namespace {

// The overrides do nothing, so drawing a child runs just the base class's own handling.
class Child final : public vt::TVDrawable {
public:
    using TVDrawable::TVDrawable;
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

protected:
    void DrawVisible() override {}
};

class Factory final : public vt::TVDataEntryFactory {
public:
    explicit Factory(vt::TVEventRegistry& events) : m_events(events) {}
    vt::TVBase* CreateDataEntryWithOwner(std::uint32_t typeId, vt::TVStream& stream, vt::TVBase& owner) override
    {
        // Returns before reading anything, so an unknown type leaves the stream where it was.
        if (typeId != 7)
            return nullptr;
        auto child = std::make_unique<Child>(m_events, vt::TVDrawableDeps{});
        // The read may throw at the end of the input; the child is still held by the unique_ptr
        // then and is freed.
        child->SetVisible(stream.ReadU32() != 0);
        return owner.AddChild(std::move(child));
    }

private:
    vt::TVEventRegistry& m_events;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    vt::TVEventRegistry events;
    Factory factory(events);
    // Declared after the registry and factory it is given, so it is destroyed before them.
    vt::TVGroupDrawable group(events, {}, nullptr, &factory);
    try {
        group.LoadFromStream(s);
        // Reached just when the whole record loads, as a throw skips it.
        group.Draw();
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Two children follow the name: type 7 with 1, made visible, and type 7 with 0, made hidden.
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, "sprites");
    w.WriteU32(2);
    w.WriteU32(7);
    w.WriteU32(1);
    w.WriteU32(7);
    w.WriteU32(0);
    return {w.Take()};
}
