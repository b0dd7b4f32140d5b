#pragma once
// What the node loader asks of the renderer for the cross-fade between two
// nodes. The loader keeps the fade's weight and timing; the renderer keeps the
// captured picture and draws it.

namespace vt {

class TVNodeFadeSink {
public:
    virtual ~TVNodeFadeSink() = default;
    // Keeps the frame just drawn (before it is presented) as the old node's
    // picture.
    virtual void CaptureFrame() = 0;
    // Draws the kept picture over what the frame has drawn so far: 1 shows
    // only the old node, 0 only the new one. Nothing is drawn while no
    // picture is kept.
    virtual void DrawFade(float opacity) = 0;
};

}  // namespace vt
