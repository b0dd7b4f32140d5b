// Reads the input as a text area record (type 58) inside a panel through the
// class registry, with a scene holding the sample's text table and a font
// list without fonts, then draws (without a painter) what loaded.
#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "render/widget/font.h"
#include "render/widget/text_table.h"
#include "render/widget/widget_classes.h"
#include "render/widget/widget_text_area.h"
#include "testkit/object_stream_writer.h"
#include "testkit/text_table_writer.h"
#include "testkit/widget_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is only the body of the child record. The panel and object records around it come
    // from the testkit writers, so the bytes under test reach the text area without having to get
    // the outer framing right.
    const vt::testkit::WidgetChild area{vt::testkit::kTextAreaTypeId,
                                        {reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size}};
    const std::vector<std::byte> object =
        vt::testkit::ObjectRecord(47, vt::testkit::WidgetPanelRecord({"panel", 0, 0, 1, 1}, {&area, 1}));

    vt::TVEventRegistry events;
    vt::TVScene scene{events};
    // With the table named "texts" below, this gives the "n.texts" that the first seed refers to.
    scene.SetCurrentNodeName("n");
    vt::TM4BFileSystem files;
    vt::TVClassRegistry registry{scene, files};
    const vt::TVTextureContext textures;
    vt::TVFontList fonts(events, files, textures);
    const vt::TVTextAreaContext context{{}, &fonts};
    // The catalog has to be complete before the registry is filled from it, and both must come
    // before the first object is loaded.
    vt::TVClassCatalog catalog;
    vt::OfferWidgetClasses(catalog, context.widgets);
    vt::OfferTextTableClass(catalog);
    vt::OfferTextAreaClass(catalog, context);
    vt::FillClassRegistry(registry, catalog, true);

    const vt::testkit::TextTableGroup menu{"menu", {{"title", u"TITLE"}}, {}};
    const std::vector<std::byte> table = vt::testkit::ObjectRecord(37, vt::testkit::TextTableRecord("texts", {&menu, 1}));
    vt::TVStream tableStream({table.data(), table.size()}, "texts");
    // Loaded ahead of the panel, so the table is already there when the text area names it.
    registry.LoadObjectStream("/node/texts.bin", tableStream, vt::TVLoadScope::Node);

    vt::TVStream stream({object.data(), object.size()}, "fuzz.text_area");
    // The cast gives null both for a failed load and for an object that is no widget, and drawing
    // is then skipped.
    if (auto* panel = dynamic_cast<vt::TVWidget*>(registry.LoadObjectStream("/node/fuzz.bin", stream, vt::TVLoadScope::Node)))
        panel->Draw();
    // The scene is declared before the fonts and would outlive them, so it is emptied while they
    // still exist.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    return {TextAreaRecord({"title", 0, 0.25f, 1, 0.75f}, {"vantorhune_18", "n.texts", "menu", "title"}),
            TextAreaRecord({"missing", 0, 0, 1, 1}, {"none", "n.nothing", "", ""})};
}
