/*
 * Shows a rectangle with one image per state, drawing the image of the current state. Loading
 * fills the base rectangle, derives four corner positions from it and resolves one path per state
 * to an object. These objects are not owned, so a destroy subscription empties their slots when
 * they die; however many states share an object, it carries one subscription. Drawing joins the
 * stored corners with texture coordinates and opacity and passes two triangles to the painter.
 */
#include "render/widget/widget_quad.h"

#include <algorithm>
#include <cstring>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/scene.h"
#include "render/texture/texture.h"
#include "render/widget/widget_image.h"
#include "render/widget/widget_painter.h"

namespace vt {

namespace {

constexpr std::uint32_t kCornerCount = 4;
constexpr std::uint32_t kPositionStride = 12;

// The corners in the order the quad keeps them; its two triangles are
// (0, 1, 2) and (0, 2, 3).
constexpr std::array<std::array<float, 2>, kCornerCount> kCornerUv = {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};

}  // namespace

TVQuadWidget::TVQuadWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                           const TVScene* scene)
    : TVWidget(events, context, parent), m_scene(scene), m_positions(nullptr, kPositionStride)
{
    // The buffer has to exist before BuildQuad, which locks it and writes the corners.
    m_positions.Allocate(kCornerCount);
    BuildQuad();
}

TVQuadWidget::~TVQuadWidget()
{
    // Removes the remaining subscriptions, since a surviving image would otherwise call a handler
    // on a destroyed widget.
    for (std::size_t state = 0; state < kStateCount; ++state)
        ForgetImage(state);
}

void TVQuadWidget::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    // Runs after the base load because the corners come from the position and size just read.
    BuildQuad();
    std::array<std::string, kStateCount> paths;
    for (std::string& path : paths)
        path = ReadCryptedString(stream);
    // Starts only when all paths are read, so a record cut short among them leaves the images as
    // they were. A path that resolves to nothing empties its state.
    for (std::size_t state = 0; state < kStateCount; ++state)
        SetImage(state, m_scene != nullptr ? m_scene->ResolvePath(paths[state]) : nullptr);
}

void TVQuadWidget::BuildQuad() { SetRect(X(), Y()); }

void TVQuadWidget::SetRect(float x, float y)
{
    TVWidget::MoveTo(x, y);
    const float left = x;
    const float right = x + Width();
    const float top = y;
    const float bottom = y + Height();
    // The order must match kCornerUv: bottom left, top left, top right, bottom right.
    const std::array<std::array<float, 3>, kCornerCount> corners = {{
        {left, 0, bottom},
        {left, 0, top},
        {right, 0, top},
        {right, 0, bottom},
    }};
    std::span<std::byte> bytes = m_positions.Lock(false);
    std::memcpy(bytes.data(), corners.data(), std::min(bytes.size(), sizeof corners));
    m_positions.Unlock();
}

// The range matters to DrawVisible, where a larger value would overflow the 8 bits of alpha.
void TVQuadWidget::SetOpacity(float value) { m_opacity = std::clamp(value, 0.0f, 1.0f); }

void TVQuadWidget::SetImage(std::size_t state, TVBase* image)
{
    if (state >= kStateCount)
        return;
    // Comes before the search below, so the slot being replaced does not count as a state that
    // already watches the image.
    ForgetImage(state);
    if (image == nullptr)
        return;
    const bool watched = std::any_of(m_images.begin(), m_images.end(),
                                     [image](const ImageSlot& slot) { return slot.object == image; });
    // An object that is not a TVWidgetImage still takes the slot and is watched, but its null
    // image pointer makes the state draw nothing.
    m_images[state] = {image, dynamic_cast<TVWidgetImage*>(image)};
    if (!watched)
        image->SubscribeDestroy<&TVQuadWidget::OnImageDestroyed>(this, static_cast<std::uint32_t>(state));
}

void TVQuadWidget::ForgetImage(std::size_t state)
{
    TVBase* object = m_images[state].object;
    if (object == nullptr)
        return;
    // Emptied first, so the loop below finds only other states. If states 0 and 1 share an object
    // and 0 is forgotten, the handler is subscribed again with tag 1.
    m_images[state] = {};
    // One destroy handler serves every state that shows the object; its tag
    // must name a state that still does.
    object->UnsubscribeDestroy<&TVQuadWidget::OnImageDestroyed>(this);
    for (std::size_t other = 0; other < kStateCount; ++other) {
        if (m_images[other].object == object) {
            object->SubscribeDestroy<&TVQuadWidget::OnImageDestroyed>(this, static_cast<std::uint32_t>(other));
            break;
        }
    }
}

void TVQuadWidget::OnImageDestroyed(std::uint32_t state)
{
    // The tag leads to the dying object, and each slot holding it is cleared, not just the tagged
    // one. ForgetImage then has no dangling pointer to unsubscribe from.
    const TVBase* dying = state < kStateCount ? m_images[state].object : nullptr;
    for (ImageSlot& slot : m_images)
        if (slot.object == dying)
            slot = {};
}

void TVQuadWidget::DrawVisible()
{
    if (m_state >= kStateCount || Painter() == nullptr)
        return;
    const TVWidgetImage* image = m_images[m_state].image;
    const TVTexture* texture = image != nullptr ? image->WidgetTexture() : nullptr;
    // A state whose path named nothing shows nothing: binding no texture
    // would draw the rectangle in plain white.
    if (texture == nullptr)
        return;

    TVWidgetPainter& painter = *Painter();
    painter.BeginTextured(*texture);
    // Adding 0.5 rounds to nearest: an opacity of 0.5 gives 128 and a diffuse of 0x80FFFFFF, white
    // that leaves the texture's colour unchanged.
    const auto alpha = static_cast<std::uint32_t>(m_opacity * 255.0f + 0.5f);
    const std::uint32_t diffuse = alpha << 24 | 0x00FFFFFFu;
    std::array<TVWidgetVertex, kCornerCount> corners{};
    const std::span<const std::byte> positions = m_positions.Copy();
    for (std::uint32_t i = 0; i < kCornerCount; ++i) {
        std::array<float, 3> p{};
        // Corner 3 needs 48 bytes; a corner the copy does not fully hold stays at the origin
        // instead of being read out of bounds.
        if (positions.size() >= (i + 1) * kPositionStride)
            std::memcpy(p.data(), positions.data() + i * kPositionStride, sizeof p);
        corners[i] = {p[0], p[1], p[2], diffuse, kCornerUv[i][0], kCornerUv[i][1]};
    }
    const std::array<TVWidgetVertex, 6> triangles = {corners[0], corners[1], corners[2],
                                                     corners[0], corners[2], corners[3]};
    painter.Draw(triangles);
}

}  // namespace vt
