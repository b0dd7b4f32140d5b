#pragma once
// TVTextArea (object types 58 and 59, one class): a line of the game's text on the interface, in
// one of the loaded fonts. Its record names the font, a text table of the
// node (a dotted path) and the text's group and key; the text is taken from
// the table when the area loads, so the table must load first. The line is
// drawn by a text widget of its own, as high as the area.

#include <cstdint>
#include <memory>
#include <string>

#include "render/widget/widget.h"

namespace vt {

class TVClassCatalog;
class TVFont;
class TVFontList;
class TVScene;
class TVTextWidget;

struct TVTextAreaContext {
    TVWidgetContext widgets;
    // Where the area finds its font by name; null: it draws nothing.
    const TVFontList* fonts = nullptr;
};

class TVTextArea final : public TVWidget {
public:
    static constexpr std::uint32_t kTypeId = 58;
    static constexpr std::uint32_t kSecondTypeId = 59;

    // Visible from creation. `scene` resolves the table's path; null: the
    // area keeps no text.
    TVTextArea(TVEventRegistry& events, const TVTextAreaContext& context, TVBase* parent, const TVScene* scene);
    ~TVTextArea() override;

    // See ReadTextAreaRecord in the .cpp for the layout. A record cut short
    // throws TVStreamError; a table or text that cannot be found is logged
    // and leaves the area empty.
    void LoadFromStream(TVStream& stream) override;

    void SetAlpha(float value) override;

    const std::string& FontName() const { return m_fontName; }
    const std::u16string& Text() const;
    // Replaces the text the record took from its table.
    void SetText(std::u16string text);
    std::uint32_t Colour() const;
    // The font the line draws with. While it has none the area looks for it
    // again at every draw, so a font list loaded (or reloaded) after the
    // area still serves it.
    TVFont* Font() const;

protected:
    void DrawVisible() override;

private:
    void PlaceLine();

    const TVTextAreaContext* m_context;
    const TVScene* m_scene;
    std::string m_fontName;
    std::unique_ptr<TVTextWidget> m_line;
};

// Offers the text area under both its types. The context outlives every registry filled
// from the catalog.
void OfferTextAreaClass(TVClassCatalog& catalog, const TVTextAreaContext& context);

}  // namespace vt
