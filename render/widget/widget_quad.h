#pragma once
// The quad widget (object type 48): a rectangle of the interface drawn as
// one textured quad, showing one of four state images. The images are engine
// objects named by dotted paths in the record (TVWidgetImage); they are
// found once, when the widget loads, and forgotten when they die.

#include <array>
#include <cstdint>

#include "render/mesh/vertex_buffer.h"
#include "render/widget/widget.h"

namespace vt {

class TVScene;
class TVWidgetImage;

class TVQuadWidget final : public TVWidget {
public:
    static constexpr std::uint32_t kTypeId = 48;
    static constexpr std::size_t kStateCount = 4;

    // The scene resolves the image paths; it is not owned and must outlive
    // the load. Without one no image is found.
    TVQuadWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent, const TVScene* scene);
    ~TVQuadWidget() override;

    // The widget's record, the quad for its rectangle, then four image paths
    // (scrambled strings) for states 0 to 3; a path that names nothing, or
    // an object that is not an image, leaves that state without image.
    void LoadFromStream(TVStream& stream) override;

    // Stores the new position and moves the quad's four corners there.
    void SetRect(float x, float y);
    void MoveTo(float x, float y) override { SetRect(x, y); }
    // The opacity of the quad's effect: 0 transparent .. 1 opaque.
    void SetOpacity(float value);
    void SetAlpha(float value) override { SetOpacity(value); }
    float Opacity() const { return m_opacity; }

    std::uint8_t State() const { return m_state; }
    // Any value is stored; states above 3 draw nothing.
    void SetState(std::uint8_t state) { m_state = state; }
    // The object shown in a state, nullptr when none (or for states above 3).
    TVBase* Image(std::size_t state) const { return state < kStateCount ? m_images[state].object : nullptr; }
    // Shows `image` in the state (nullptr: none). It must be a TVWidgetImage
    // to draw; it is forgotten when it dies.
    void SetImage(std::size_t state, TVBase* image);

    // The quad's corner positions (x, 0, y) in the order the quad keeps them.
    const TVVertexBuffer& Positions() const { return m_positions; }

protected:
    // Draws the image of the current state; without one (a state above 3, a
    // path that named nothing, an image that holds no texture) nothing.
    void DrawVisible() override;

private:
    struct ImageSlot {
        TVBase* object = nullptr;
        TVWidgetImage* image = nullptr;
    };

    void BuildQuad();
    void OnImageDestroyed(std::uint32_t state);
    void ForgetImage(std::size_t state);

    const TVScene* m_scene;
    std::array<ImageSlot, kStateCount> m_images{};
    TVVertexBuffer m_positions;
    float m_opacity = 1;
    std::uint8_t m_state = 0;
};

}  // namespace vt
