// Reads the input as a widget record through the class registry (the first
// byte picks the panel, the quad widget, the sheet or the rail slider), with a scene that
// holds one image object, then hit-tests and draws (without a painter) what
// loaded.
#include <array>

#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "render/widget/text_table.h"
#include "render/widget/widget_classes.h"
#include "render/widget/widget_group.h"
#include "testkit/object_stream_writer.h"
#include "testkit/widget_writer.h"

namespace {

constexpr std::array<std::int32_t, 4> kTypes = {47, 48, 60, 61};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::int32_t type = kTypes[data[0] % kTypes.size()];
    const std::vector<std::byte> object =
        vt::testkit::ObjectRecord(type, {reinterpret_cast<const std::byte*>(data + 1), size - 1});

    vt::TVEventRegistry events;
    vt::TVScene scene{events};
    scene.SetCurrentNodeName("n");
    vt::TVBase* image = scene.AddObject(std::make_unique<vt::TVBase>(events), vt::TVSceneList::Node);
    image->SetName("image");
    vt::TM4BFileSystem files;
    vt::TVClassRegistry registry{scene, files};
    vt::TVClassCatalog catalog;
    vt::TVWidgetContext context;
    vt::OfferWidgetClasses(catalog, context);
    vt::OfferTextTableClass(catalog);
    vt::FillClassRegistry(registry, catalog, true);

    vt::TVStream stream({object.data(), object.size()}, "fuzz.widget");
    auto* widget = dynamic_cast<vt::TVWidget*>(registry.LoadObjectStream("/node/fuzz.bin", stream, vt::TVLoadScope::Node));
    if (widget != nullptr) {
        for (const float at : {0.0f, 0.25f, 0.5f, 0.99f})
            widget->HitTest(at, at);
        widget->SetVisible(true);
        widget->Draw();
    }
    // The image dies before the widgets that show it.
    scene.RemoveObject(image, vt::TVSceneList::Node);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    const WidgetChild quad = QuadWidgetChild({"q", 0.1f, 0.1f, 0.2f, 0.2f}, {"n.image", "", "n.missing", ""});
    const WidgetChild inner = WidgetPanelChild({"inner", 0.5f, 0, 0.1f, 0.1f}, {&quad, 1});
    const std::array<WidgetChild, 2> children = {quad, inner};
    return {
        fuzz::SelectedSeed(0, WidgetPanelRecord({"menu", 0, 0, 1, 1}, children)),
        fuzz::SelectedSeed(1, QuadWidgetRecord({"q", 0, 0, 1, 1}, {"n.image", "n.image", "", ""})),
        fuzz::SelectedSeed(2, WidgetSheetRecord({"sheet", 0, 0, 1, 1}, {}, "x", {&quad, 1})),
        fuzz::SelectedSeed(3, RailSliderRecord({"slider", 0, 0, 1, 0.1f}, 0.5f, 1)),
    };
}
