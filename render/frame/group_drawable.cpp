/*
 * Loads child drawables through the factory into the group's child list and draws them in turn
 * when the overlay draws the group.
 */
#include "render/frame/group_drawable.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "render/frame/sprite_overlay.h"

namespace vt {

TVGroupDrawable::TVGroupDrawable(TVEventRegistry& events, const TVDrawableDeps& host, TVSpriteOverlay* overlay,
                                 TVDataEntryFactory* factory)
    : TVDrawable(events, host), m_overlay(overlay), m_factory(factory)
{
    if (m_overlay)
        m_overlay->Add(this);
    SetPathContainer(true);
}

TVGroupDrawable::~TVGroupDrawable()
{
    // The overlay holds a plain pointer to this group, so it must be dropped before the object is
    // gone.
    if (m_overlay)
        m_overlay->Remove(this);
}

void TVGroupDrawable::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    SetVisible(true);
    const std::uint32_t count = stream.ReadU32();
    // Every child record starts with its type id.
    stream.RequireRecords(count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t typeId = stream.ReadU32();
        // On a failure the children made so far stay in the group and are drawn; the load just
        // ends early without throwing.
        if (!m_factory || !m_factory->CreateDataEntryWithOwner(typeId, stream, *this)) {
            // The test comes first so that the message is built only when it will be written.
            // Children are numbered from 1 in it.
            if (TVLog::WritesErrors())
                TVLog::ErrorLine("Group \"" + Name() + "\": child " + std::to_string(i + 1) + " of " +
                                 std::to_string(count) + " (type " + std::to_string(typeId) +
                                 ") could not be loaded; the children after it are skipped");
            return;
        }
    }
}

// The count is read again on each turn, so the index stays inside a list that shrinks. Children
// that are no drawables are skipped.
void TVGroupDrawable::DrawVisible()
{
    // By index: a child may be removed while the group draws.
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (auto* drawable = dynamic_cast<TVDrawable*>(GetChild(i)))
            drawable->Draw();
}

}  // namespace vt
