#pragma once
// The group drawable (object type 46): loads child drawables from its record
// and draws them as one unit inside the sprite overlay. It stays in no render
// layer; only the overlay draws it.

#include <cstdint>

#include "render/frame/drawable.h"

namespace vt {

class TVSpriteOverlay;
class TVStream;

// Creates an object of a type id, puts it into the owner's child list and
// lets it read its record from the stream (the class registry fills it).
// Null when the type id is unknown or the record fails; the factory reports
// it. A stream error from the child's record may also pass through.
class TVDataEntryFactory {
public:
    virtual ~TVDataEntryFactory() = default;
    virtual TVBase* CreateDataEntryWithOwner(std::uint32_t typeId, TVStream& stream, TVBase& owner) = 0;
};

class TVGroupDrawable final : public TVDrawable {
public:
    static constexpr std::uint32_t kTypeId = 46;

    // Joins the overlay (when given) and is a container that dotted paths
    // descend into. Overlay and factory are not owned and must outlive it.
    TVGroupDrawable(TVEventRegistry& events, const TVDrawableDeps& host, TVSpriteOverlay* overlay,
                    TVDataEntryFactory* factory);
    // Leaves the overlay.
    ~TVGroupDrawable() override;

    // Skips 4 bytes, reads the name (crypted string), becomes visible, then
    // reads a u32 child count and each child's u32 type id and record.
    // Throws TVStreamError on a truncated record or a count the bytes left
    // cannot hold; a child that cannot be made ends the load, as the records
    // after it cannot be found.
    void LoadFromStream(TVStream& stream) override;

    void SetAlpha(float /*value*/) override {}
    void SetBlendMode(std::uint32_t /*source*/, std::uint32_t /*destination*/) override {}

protected:
    // Draws every child drawable in child-list order.
    void DrawVisible() override;

private:
    TVSpriteOverlay* m_overlay;
    TVDataEntryFactory* m_factory;
};

}  // namespace vt
