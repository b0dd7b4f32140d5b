#pragma once
// The interface classes the class registry creates from the game's object
// streams: the widget groups (47, 60), the quad widget (48), the image widget
// (49), the text table (37) and the video (41). Start-up offers them once, after the graphics
// device exists:
//
//   TVInterfaceContext interface{widgets, videos};   // owned by the services
//   OfferInterfaceClasses(catalog, interface);
//   FillClassRegistry(registry, catalog, threeD);

#include "render/video/video.h"
#include "render/widget/widget.h"

namespace vt {

class TVClassCatalog;

struct TVInterfaceContext {
    TVWidgetContext widgets;
    TVVideoContext videos;
};

// The widgets are made with `context`, which outlives every registry filled
// from the catalog; quad widgets resolve their image paths in the registry's
// scene, groups make their children through the registry.
void OfferWidgetClasses(TVClassCatalog& catalog, const TVWidgetContext& context);
// The widgets, the text table and the video.
void OfferInterfaceClasses(TVClassCatalog& catalog, const TVInterfaceContext& context);

}  // namespace vt
