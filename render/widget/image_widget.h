#pragma once
// The image widget (object type 49): a rectangle of the interface that shows
// one source, a picture texture, a video or an animated texture, stretched
// over it. The source is named by a dotted path in the record, found when the
// widget loads and forgotten when it dies; behaviours give it another one.

#include <cstdint>
#include <string>

#include "render/widget/widget.h"

namespace vt {

class TVScene;
class TVWidgetImage;

class TVImageWidget final : public TVWidget {
public:
    static constexpr std::uint32_t kTypeId = 49;

    // Visible from creation. The scene resolves the source's path; not
    // owned, it must outlive the load. Without one no source is found.
    TVImageWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent, const TVScene* scene);
    ~TVImageWidget() override;

    // The widget's record, then the source's path (scrambled string); a path
    // that names nothing leaves the widget without a source.
    void LoadFromStream(TVStream& stream) override;

    TVBase* Source() const { return m_source; }
    // Shows the object, when it holds a picture (a TVWidgetImage); nil or any
    // other object changes nothing.
    void SetSource(TVBase* source);

    // 0 transparent .. 1 opaque.
    void SetAlpha(float value) override;
    float Opacity() const { return m_opacity; }

protected:
    // The source's picture over the rectangle; nothing without one.
    void DrawVisible() override;

private:
    void OnSourceDestroyed();

    const TVScene* m_scene;
    TVBase* m_source = nullptr;
    TVWidgetImage* m_image = nullptr;
    float m_opacity = 1;
};

}  // namespace vt
