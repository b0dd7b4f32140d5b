#pragma once
// A line of text on the interface: the text drawn in a font from the widget's
// top-left corner, its glyphs as high as the widget. The game's own text
// areas (object types 58 and 59) have records of their own; this widget is
// made in code (by the interface behaviours, the viewer) and joins a widget
// group as a child, so the group draws it with the rest.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/widget/widget.h"

namespace vt {

class TVFont;

class TVTextWidget final : public TVWidget {
public:
    // Visible from creation.
    TVTextWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent);
    ~TVTextWidget() override;

    // Not owned; forgotten when it dies. nullptr: nothing is drawn.
    void SetFont(TVFont* font);
    TVFont* Font() const { return m_font; }
    void SetText(std::u16string text) { m_text = std::move(text); }
    const std::u16string& Text() const { return m_text; }
    // A8R8G8B8; its alpha is multiplied by the opacity.
    void SetColour(std::uint32_t argb) { m_colour = argb; }
    std::uint32_t Colour() const { return m_colour; }
    void SetAlpha(float value) override;
    float Opacity() const { return m_opacity; }

protected:
    // The glyphs of each page in one draw, page after page.
    void DrawVisible() override;

private:
    void OnFontDestroyed();

    TVFont* m_font = nullptr;
    std::u16string m_text;
    std::uint32_t m_colour = 0xFFFFFFFF;
    float m_opacity = 1;
};

}  // namespace vt
