/*
 * Registers a factory for each interface class under its type id, so the registry can build
 * widgets, text tables and videos from a stream. The factories run long after these functions
 * return and take the owner, event registry and scene from the class context of each call. The
 * widget context is the one thing they hold on to, by reference.
 */
#include "render/widget/widget_classes.h"

#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "render/widget/image_widget.h"
#include "render/widget/rail_slider_widget.h"
#include "render/widget/state_panel.h"
#include "render/widget/text_table.h"
#include "render/widget/widget_group.h"
#include "render/widget/widget_quad.h"

namespace vt {

void OfferWidgetClasses(TVClassCatalog& catalog, const TVWidgetContext& context)
{
    // The lambda captures the caller's context object by reference, not a copy, so a temporary
    // must not be passed here. The owner becomes the parent, and the registry goes along because a
    // panel creates its children through it.
    catalog.AddTypeId(static_cast<std::int32_t>(TVWidgetPanel::kTypeId),
                      {"TVWidgetPanel", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVWidgetPanel>(c.registry.Events(), context, c.owner, &c.registry);
                       }});
    catalog.AddTypeId(static_cast<std::int32_t>(TVQuadWidget::kTypeId),
                      {"TVQuadWidget", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           // Takes the scene instead of the registry: a quad has image paths to
                           // resolve but no child records to create.
                           return std::make_unique<TVQuadWidget>(c.registry.Events(), context, c.owner,
                                                                 &c.registry.Scene());
                       }});
    catalog.AddTypeId(static_cast<std::int32_t>(TVImageWidget::kTypeId),
                      {"TVImageWidget", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVImageWidget>(c.registry.Events(), context, c.owner,
                                                                  &c.registry.Scene());
                       }});
    catalog.AddTypeId(static_cast<std::int32_t>(TVWidgetSheet::kTypeId),
                      {"TVWidgetSheet", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVWidgetSheet>(c.registry.Events(), context, c.owner, &c.registry);
                       }});
    OfferStatePanelClass(catalog, context);
    OfferRailSliderClass(catalog, context);
}

void OfferInterfaceClasses(TVClassCatalog& catalog, const TVInterfaceContext& context)
{
    // Hands on a reference to a member, so the whole TVInterfaceContext has to stay alive as long
    // as the factories may run.
    OfferWidgetClasses(catalog, context.widgets);
    OfferTextTableClass(catalog);
    OfferVideoClass(catalog, context.videos);
}

}  // namespace vt
