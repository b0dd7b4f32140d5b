#pragma once
// What a quad widget can show in one of its states: an engine object that
// holds a texture (a picture texture, a video's placeholder, an animated
// texture). The widget finds the object by its dotted path and asks it for
// its texture each time it draws, so an object that changes its texture
// (a video moving to another frame's picture) shows the new one.

namespace vt {

class TVTexture;

class TVWidgetImage {
public:
    // nullptr while the object holds no texture.
    virtual TVTexture* WidgetTexture() const = 0;

protected:
    ~TVWidgetImage() = default;
};

}  // namespace vt
