// Interface widgets: records loaded through the class registry, trees laid
// out from their parents' positions and hit-tested, quad widgets drawing the
// image of their state on the headless device, damaged records, and the
// sample installation's interface: a widget group with text in its font.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/video/video.h"
#include "render/widget/font.h"
#include "render/widget/text_table.h"
#include "render/widget/rail_slider_widget.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget_classes.h"
#include "render/widget/widget_group.h"
#include "render/widget/widget_image.h"
#include "render/widget/widget_painter.h"
#include "render/widget/widget_quad.h"
#include "render/widget/widget_text.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_font.h"
#include "testkit/sample/sample_interface.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/widget_writer.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

using testkit::QuadWidgetChild;
using testkit::WidgetBase;
using testkit::WidgetChild;
using testkit::WidgetPanelChild;

// The trees make this the scene's current node name, and ImagePath puts it in front of each object
// name, so the two must agree for a dotted path to resolve.
constexpr std::string_view kNode = "w1_z01_n010";

using testkit::LogCapture;

// An image that holds one texture of a single colour (none without a device).
class ColourImage final : public TVBase, public TVWidgetImage {
public:
    // The texture is one A8R8G8B8 texel, so copying the four bytes of argb fills the whole image
    // and whatever a quad shows of it is that one colour. When CreateBlank or Lock fails, as
    // without a device, the texel stays unwritten and the object still serves as a named image.
    ColourImage(TVEventRegistry& events, std::string name, const TVTextureContext& textures, std::uint32_t argb)
        : TVBase(events), m_texture(MakeResource<TVImageTexture>(textures))
    {
        SetName(std::move(name));
        gfx::LockedRect locked;
        if (m_texture->CreateBlank(1, 1, gfx::Format::A8R8G8B8) && m_texture->Lock(locked, gfx::Lock::None)) {
            std::memcpy(locked.bits, &argb, 4);
            m_texture->Unlock();
        }
    }
    // Null tells a caller that there is nothing to draw. It depends on the device texture, not on
    // the resource object, which exists in either case.
    TVTexture* WidgetTexture() const override { return m_texture->DeviceTexture() ? m_texture.Get() : nullptr; }

private:
    TVTextureRef<TVImageTexture> m_texture;
};

// Gives the full dotted path of an object in the node: "red" becomes "w1_z01_n010.red".
std::string ImagePath(std::string_view name) { return std::string(kNode) + "." + std::string(name); }

// A scene with a loaded node, and a registry that makes the widget classes.
class WidgetTrees {
public:
    // The node name and the classes have to be in place before the first Load: records name their
    // images by paths that begin with the node, and the registry can build a type only once the
    // catalog has been poured into it.
    explicit WidgetTrees(const TVWidgetContext& context)
    {
        scene.SetCurrentNodeName(std::string(kNode));
        TVClassCatalog catalog;
        OfferWidgetClasses(catalog, context);
        OfferTextTableClass(catalog);
        FillClassRegistry(registry, catalog, true);
    }

    // Puts the type id in front of the bare record and loads the result from memory, so a test can
    // damage single bytes without writing a file. A loaded object joins the scene's Node list,
    // which owns it; a refused record gives null.
    TVBase* Load(std::int32_t typeId, const std::vector<std::byte>& record)
    {
        TVStream stream = TVStream::FromBytes(testkit::ObjectRecord(typeId, record), "widgets.bin");
        return registry.LoadObjectStream("/node/widgets.bin", stream, TVLoadScope::Node);
    }
    // Type 47 is the panel. The cast passes a null on, so a refused record and an object of
    // another class both come back as null.
    TVWidgetPanel* LoadPanel(const WidgetBase& base, std::span<const WidgetChild> children)
    {
        return dynamic_cast<TVWidgetPanel*>(Load(47, testkit::WidgetPanelRecord(base, children)));
    }
    // The reference is taken before the pointer is moved away. It stays good because the scene
    // takes over the same heap object, until that object is removed from the Node list.
    template <typename T>
    T& AddImage(std::unique_ptr<T> image)
    {
        T& result = *image;
        scene.AddObject(std::move(image), TVSceneList::Node);
        return result;
    }

    // The order of these members matters: scene is built from events, and registry from scene and
    // files. They are destroyed in reverse, so the registry goes first and the events go last.
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
};

template <typename T = TVWidget>
T& ChildAt(const TVBase& parent, std::size_t index)
{
    auto* child = dynamic_cast<T*>(parent.GetChild(index));
    EXPECT_NE(child, nullptr) << "child " << index;
    return *child;
}

// --- records and layout -----------------------------------------------------------------

TEST(WidgetLayout, ChildrenSitAtTheirParentsPositionPlusTheirOffsetWithTheirOwnSize)
{
    // This context has no painter. Loading, layout and hit tests do without one, so these tests
    // need no device.
    TVWidgetContext context;
    WidgetTrees trees(context);
    const WidgetChild button = QuadWidgetChild({"button", 0.05f, 0, 0.1f, 0.05f}, {});
    const WidgetChild inner = WidgetPanelChild({"inner", 0.2f, 0.1f, 0.1f, 0.1f}, {&button, 1});
    const std::array<WidgetChild, 2> children = {QuadWidgetChild({"back", 0.1f, 0.1f, 0.2f, 0.3f}, {}), inner};
    TVWidgetPanel* menu = trees.LoadPanel({"menu", 0.5f, 0.25f, 0.4f, 0.4f}, children);
    ASSERT_NE(menu, nullptr);

    struct Expected {
        const TVWidget* widget;
        TVWidgetRect rect;
    };
    const TVWidget& back = ChildAt(*menu, 0);
    const TVWidget& innerPanel = ChildAt(*menu, 1);
    const TVWidget& innerButton = ChildAt(innerPanel, 0);
    // Offsets add up along the chain of parents: the button's x is 0.5 + 0.2 + 0.05 = 0.75 and its
    // y is 0.25 + 0.1 + 0 = 0.35. Sizes are taken from the record as they are, not scaled by the
    // parent.
    const Expected cases[] = {
        {menu, {0.5f, 0.25f, 0.4f, 0.4f}},
        {&back, {0.6f, 0.35f, 0.2f, 0.3f}},
        {&innerPanel, {0.7f, 0.35f, 0.1f, 0.1f}},
        {&innerButton, {0.75f, 0.35f, 0.1f, 0.05f}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.widget->Name());
        EXPECT_FLOAT_EQ(c.widget->X(), c.rect.x);
        EXPECT_FLOAT_EQ(c.widget->Y(), c.rect.y);
        EXPECT_FLOAT_EQ(c.widget->Width(), c.rect.width);
        EXPECT_FLOAT_EQ(c.widget->Height(), c.rect.height);
    }
    EXPECT_EQ(menu->ParentWidget(), nullptr);
    // Without a parent the reference rectangle is the whole view, 0 to 1 on both axes, so a top
    // widget's offset is also its position.
    EXPECT_EQ(menu->ParentRect(), (TVWidgetRect{0, 0, 1, 1}));
    EXPECT_EQ(innerButton.ParentWidget(), &innerPanel);

    // Panels are visible from creation and containers that dotted paths enter.
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_FALSE(back.IsVisible());
    // The path walks node, panel, inner panel and button by name, so each panel on the way has to
    // let the path through.
    EXPECT_EQ(trees.scene.ResolvePath(ImagePath("menu.inner.button")), &innerButton);
}

TEST(WidgetLayout, AQuadKeepsItsCornersInThePlaneOfTheInterfaceAndMovesThem)
{
    TVWidgetContext context;
    WidgetTrees trees(context);
    auto* quad = dynamic_cast<TVQuadWidget*>(trees.Load(48, testkit::QuadWidgetRecord({"q", 0.1f, 0.2f, 0.3f, 0.4f}, {})));
    ASSERT_NE(quad, nullptr);
    // Four corners of three floats each. The copy and the memcpy stand in one expression because
    // the array Copy returns is a temporary that is gone at the end of it.
    const auto corners = [&] {
        std::array<float, 12> values{};
        std::memcpy(values.data(), quad->Positions().Copy().data(), sizeof values);
        return values;
    };
    // The corners run bottom left, top left, top right, bottom right. The interface's y is stored
    // in z, and the middle coordinate stays 0. With y = 0.2 and height 0.4 the lower edge is at
    // 0.6, so y grows downwards.
    const std::array<float, 12> loaded = {0.1f, 0, 0.6f, 0.1f, 0, 0.2f, 0.4f, 0, 0.2f, 0.4f, 0, 0.6f};
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(corners()[i], loaded[i]) << i;
    // With two arguments the quad moves and keeps its size: the right edge becomes 0.5 + 0.3 = 0.8
    // and the lower edge 0 + 0.4 = 0.4.
    quad->SetRect(0.5f, 0);
    const std::array<float, 12> moved = {0.5f, 0, 0.4f, 0.5f, 0, 0, 0.8f, 0, 0, 0.8f, 0, 0.4f};
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(corners()[i], moved[i]) << i;
    EXPECT_FLOAT_EQ(quad->X(), 0.5f);
    EXPECT_EQ(quad->State(), 0);
}

TEST(WidgetLayout, ASheetReadsPastItsNamesAndLoadsItsChildrenAsAPanelDoes)
{
    // The names differ in length and one is empty. The children follow them in the stream, so a
    // name read with the wrong length would spoil every child after it.
    const std::vector<std::string> named = {"a", "", "menu_options", "x"};
    // The first round has no names and an empty extra string, the second has four names and a
    // filled one; the children must come out the same both times.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, named}) {
        TVWidgetContext context;
        WidgetTrees trees(context);
        const std::array<WidgetChild, 2> children = {QuadWidgetChild({"one", 0.1f, 0, 0.1f, 0.1f}, {}),
                                                     QuadWidgetChild({"two", 0.2f, 0, 0.1f, 0.1f}, {})};
        TVBase* object = trees.Load(60, testkit::WidgetSheetRecord({"sheet", 0.5f, 0.5f, 0.5f, 0.5f}, names,
                                                                   names.empty() ? "" : "extra", children));
        auto* sheet = dynamic_cast<TVWidgetSheet*>(object);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetChildCount(), 2u);
        EXPECT_EQ(ChildAt(*sheet, 1).Name(), "two");
        // The sheet's 0.5 plus the child's offset of 0.2. Reading the second child correctly also
        // shows that the first one was consumed to its exact end.
        EXPECT_FLOAT_EQ(ChildAt(*sheet, 1).X(), 0.7f);
        // Unlike a panel, a sheet is hidden after loading.
        EXPECT_FALSE(sheet->IsVisible());
        EXPECT_TRUE(sheet->IsPathContainer());
    }
}

TEST(WidgetLayout, HitTestsFindTheTopmostVisibleWidget)
{
    TVWidgetContext context;
    WidgetTrees trees(context);
    // "low" and "high" overlap in 0.3..0.4; "high" comes later and lies on top.
    // "hidden" covers the top right but is not shown. "far" lies outside the
    // panel's own rectangle.
    const WidgetChild button = QuadWidgetChild({"button", 0.05f, 0.05f, 0.1f, 0.1f}, {});
    const std::array<WidgetChild, 5> children = {
        QuadWidgetChild({"low", 0.1f, 0.1f, 0.3f, 0.3f}, {}),
        QuadWidgetChild({"high", 0.3f, 0.1f, 0.3f, 0.3f}, {}),
        QuadWidgetChild({"hidden", 0.6f, 0.0f, 0.2f, 0.2f}, {}),
        WidgetPanelChild({"box", 0.0f, 0.5f, 0.3f, 0.3f}, {&button, 1}),
        QuadWidgetChild({"far", 0.9f, 0.9f, 0.05f, 0.05f}, {}),
    };
    TVWidgetPanel* menu = trees.LoadPanel({"menu", 0, 0, 0.8f, 0.8f}, children);
    ASSERT_NE(menu, nullptr);
    // Quads load hidden and a hidden widget cannot be hit. Index 2 is left out on purpose, and
    // index 3 is a panel, which is visible already.
    for (std::size_t i : {0u, 1u, 4u})
        ChildAt(*menu, i).SetVisible(true);
    // Each widget has its own flag, so showing the box does not show the button inside it.
    ChildAt(ChildAt(*menu, 3), 0).SetVisible(true);

    struct Case {
        float x, y;
        const char* expected;  // nullptr: nothing
    };
    // At (0.65, 0.1) the hidden quad is passed over and the panel behind it answers. The button
    // covers 0.05 to 0.15 by 0.55 to 0.65, so (0.1, 0.6) finds it while (0.25, 0.75) finds only
    // its box. "far" is hit although the menu ends at 0.8, so children are not clipped to their
    // panel; (0.85, 0.5) meets neither.
    const Case cases[] = {
        {0.15f, 0.15f, "low"}, {0.35f, 0.2f, "high"}, {0.55f, 0.35f, "high"}, {0.65f, 0.1f, "menu"},
        {0.1f, 0.6f, "button"}, {0.25f, 0.75f, "box"}, {0.92f, 0.92f, "far"}, {0.85f, 0.5f, nullptr},
        // The right and bottom edges belong to the neighbour.
        {0.4f, 0.39f, "high"}, {0.6f, 0.2f, "menu"},
    };
    for (const Case& c : cases) {
        const TVWidget* hit = menu->HitTest(c.x, c.y);
        EXPECT_EQ(hit != nullptr ? hit->Name() : "(none)", c.expected != nullptr ? c.expected : "(none)")
            << c.x << "," << c.y;
    }
    // Hiding the panel takes its whole subtree out of the test, though "low" under this point
    // still has its own flag set.
    menu->SetVisible(false);
    EXPECT_EQ(menu->HitTest(0.15f, 0.15f), nullptr);
}

// --- damaged records ---------------------------------------------------------------------

TEST(WidgetRecords, AnUnknownChildTypeAbandonsTheWholeRecord)
{
    LogCapture log;
    TVWidgetContext context;
    WidgetTrees trees(context);
    // The unknown child sits two levels down and after a good sibling. The failure has to travel
    // up through "inner" to "menu", and the quad "ok" that was already read must not stay behind
    // in the scene.
    const WidgetChild unknown{99, {std::byte{1}, std::byte{2}}};
    const WidgetChild inner = WidgetPanelChild({"inner", 0, 0, 1, 1}, {&unknown, 1});
    const std::array<WidgetChild, 2> children = {QuadWidgetChild({"ok", 0, 0, 1, 1}, {}), inner};
    EXPECT_EQ(trees.LoadPanel({"menu", 0, 0, 1, 1}, children), nullptr);
    EXPECT_EQ(trees.scene.List(TVSceneList::Node).Count(), 0u);
    EXPECT_NE(log.Text().find("Unknown type (99)"), std::string::npos);
}

TEST(WidgetRecords, TruncatedRecordsAndLyingCountsLoadNothing)
{
    LogCapture log;
    TVWidgetContext context;
    WidgetTrees trees(context);
    const std::array<WidgetChild, 2> children = {QuadWidgetChild({"a", 0, 0, 1, 1}, {"x.y", "", "", ""}),
                                                 WidgetPanelChild({"b", 0, 0, 1, 1}, {})};
    const std::vector<std::byte> whole = testkit::WidgetPanelRecord({"menu", 0, 0, 1, 1}, children);
    // The full record has to load first; otherwise the refusals below could come from a bad record
    // and not from the cut. Clearing the scene afterwards makes the final count of 0 meaningful.
    ASSERT_NE(trees.Load(47, whole), nullptr);
    trees.scene.ClearAll();
    // Each shorter prefix is tried, from no bytes to one byte too few, so the cut falls at least
    // once inside each field, string and nested child.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(trees.Load(47, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}), nullptr)
            << size;
    // The last argument replaces the child count: the record claims 0x40000000 children and holds
    // two.
    EXPECT_EQ(trees.Load(47, testkit::WidgetPanelRecord({"menu", 0, 0, 1, 1}, children, 0x40000000)), nullptr);
    EXPECT_EQ(trees.scene.List(TVSceneList::Node).Count(), 0u);
}

TEST(StatePanelRecords, StatesLoadByPathAndBadRecordsOrStatesAreRefused)
{
    LogCapture log;
    TVWidgetContext context;
    WidgetTrees trees(context);
    const std::array<std::string, 3> states = {ImagePath("normal"), ImagePath("dim"), ImagePath("lit")};
    // The final 2 is the state shown first, here "lit".
    const std::vector<std::byte> whole = testkit::StatePanelRecord({"resume", 0.1f, 0.2f, 0.3f, 0.1f}, states, 2);
    auto* panel = dynamic_cast<TVStatePanel*>(trees.Load(testkit::kStatePanelTypeId, whole));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->StateCount(), 3u);
    EXPECT_EQ(panel->State(), 2u);
    EXPECT_EQ(panel->CurrentSource(), nullptr);  // "lit" names nothing yet
    // "dim" enters the scene after the panel was loaded, so its path must still be resolvable
    // later: a name missing at load time is no lasting failure.
    TVBase& dim = *trees.scene.AddObject(std::make_unique<TVBase>(trees.events), TVSceneList::Node);
    dim.SetName("dim");
    panel->SetState(1);
    EXPECT_EQ(panel->CurrentSource(), &dim);
    // A state beyond the panel's is refused and said.
    panel->SetState(3);
    EXPECT_EQ(panel->State(), 1u);
    EXPECT_NE(log.Text().find("WARNING: State panel \"resume\" has no state 3"), std::string::npos);
    trees.scene.ClearAll();

    // Cut short anywhere, or a count the bytes cannot hold: nothing loads.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(trees.Load(testkit::kStatePanelTypeId, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}),
                  nullptr)
            << size;
    std::vector<std::byte> lying = whole;
    // A record without states ends in its count and its first state, four bytes each, so the count
    // starts 8 bytes before the end. The fields before it are the same in the full record, and the
    // offset holds there too.
    const std::size_t countAt = testkit::StatePanelRecord({"resume", 0.1f, 0.2f, 0.3f, 0.1f}, {}).size() - 8;
    // Sets the count's highest byte (the lowest comes first), turning 3 into 0x40000003 while the
    // bytes for three states follow.
    lying[countAt + 3] = std::byte{0x40};
    EXPECT_EQ(trees.Load(testkit::kStatePanelTypeId, lying), nullptr);
    // A first state beyond the states shows state 0.
    auto* first = dynamic_cast<TVStatePanel*>(
        trees.Load(testkit::kStatePanelTypeId, testkit::StatePanelRecord({"save", 0, 0, 1, 1}, states, 7)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->State(), 0u);
}

TEST(RailSliderRecords, TheKnobLoadsIntoItsTravelAndCutRecordsAreRefused)
{
    TVWidgetContext context;
    WidgetTrees trees(context);
    // Pairs of stored and expected position: the knob is held within 0 to 1. NaN has a case of its
    // own because it compares false with both limits, so plain comparisons would let it through;
    // it has to end at 0.
    const std::pair<float, float> knobs[] = {{0.25f, 0.25f}, {-2.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [stored, shown] : knobs) {
        auto* slider = dynamic_cast<TVRailSlider*>(
            trees.Load(testkit::kRailSliderTypeId, testkit::RailSliderRecord({"volume", 0, 0, 0.5f, 0.1f}, stored, 2)));
        ASSERT_NE(slider, nullptr) << stored;
        EXPECT_FLOAT_EQ(slider->KnobPosition(), shown) << stored;
        EXPECT_EQ(slider->GrabState(), 2u);
        slider->ClearGrab();
        EXPECT_EQ(slider->GrabState(), 0u);
        slider->UpdateKnob(0.75f);
        EXPECT_FLOAT_EQ(slider->KnobPosition(), 0.75f);
    }
    trees.scene.ClearAll();
    const std::vector<std::byte> whole = testkit::RailSliderRecord({"volume", 0, 0, 0.5f, 0.1f}, 0.5f, 1);
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(trees.Load(testkit::kRailSliderTypeId, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}),
                  nullptr)
            << size;
}

// --- images ---------------------------------------------------------------------------------

TEST(QuadWidgetImages, PathsAreResolvedOnceAndDyingImagesAreForgotten)
{
    TVWidgetContext context;
    // With no device these images hold no texture. That is enough here, since the test compares
    // which object each state points to and draws nothing.
    TVTextureContext textures;
    WidgetTrees trees(context);
    ColourImage& shared = trees.AddImage(std::make_unique<ColourImage>(trees.events, "shared", textures, 0));
    TVBase& plain = *trees.scene.AddObject(std::make_unique<TVBase>(trees.events), TVSceneList::Node);
    plain.SetName("plain");
    auto* quad = dynamic_cast<TVQuadWidget*>(trees.Load(
        48, testkit::QuadWidgetRecord({"q", 0, 0, 1, 1},
                                      {ImagePath("shared"), ImagePath("missing"), ImagePath("shared"),
                                       ImagePath("plain")})));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Image(0), &shared);
    EXPECT_EQ(quad->Image(1), nullptr);
    EXPECT_EQ(quad->Image(2), &shared);
    // Found, though it holds no texture: it draws nothing.
    EXPECT_EQ(quad->Image(3), &plain);
    // A quad has four images, 0 to 3; an index past them gives null.
    EXPECT_EQ(quad->Image(4), nullptr);

    // One image in two states: both forget it when it dies, also after one
    // of them was given another image.
    quad->SetImage(0, &plain);
    EXPECT_TRUE(trees.scene.RemoveObject(&shared, TVSceneList::Node));
    EXPECT_EQ(quad->Image(2), nullptr);
    EXPECT_EQ(quad->Image(0), &plain);
    EXPECT_TRUE(trees.scene.RemoveObject(&plain, TVSceneList::Node));
    EXPECT_EQ(quad->Image(0), nullptr);
    EXPECT_EQ(quad->Image(3), nullptr);
}

// Opaque colours as 0xAARRGGBB. Grey is what the target is cleared to, so a pixel that is still
// grey was not drawn on, and black remains free to mean a black image.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGrey = 0xFF404040;

// Adds a painter with the interface camera to the render state fixture and starts each test on a
// grey target. Tests build their trees from context in the test body, so the trees are gone before
// the painter that context points to.
class WidgetDeviceTest : public testing::RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // checked here before the device and the cache are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        textures.device = &device();
        painter = std::make_unique<TVWidgetPainter>(device(), *cache, transforms);
        painter->SetStatesReplacedHook([this] { ++statesReplaced; });
        context.painter = painter.get();
        painter->ApplyInterfaceCamera();
        device().Clear({}, gfx::ClearFlags::Target, kGrey, 1.0f, 0);
    }
    // The pixel under an interface point of the 64 x 32 target.
    static std::uint32_t At(const testing::Picture& p, float x, float y)
    {
        return p.At(static_cast<std::uint32_t>(x * static_cast<float>(p.width)),
                    static_cast<std::uint32_t>(y * static_cast<float>(p.height)));
    }

    TVTextureContext textures;
    std::unique_ptr<TVWidgetPainter> painter;
    TVWidgetContext context;
    // Counted by the painter's hook. It starts at 0 in each test, because gtest makes a new
    // fixture object for each.
    int statesReplaced = 0;
};

TEST_F(WidgetDeviceTest, AQuadDrawsTheImageOfItsStateAndNothingWithoutOne)
{
    WidgetTrees trees(context);
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "red", textures, kRed));
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "green", textures, kGreen));
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "blue", textures, kBlue));
    auto* quad = dynamic_cast<TVQuadWidget*>(trees.Load(
        48, testkit::QuadWidgetRecord({"q", 0.25f, 0.25f, 0.5f, 0.5f},
                                      {ImagePath("red"), ImagePath("green"), ImagePath("blue"), ImagePath("none")})));
    ASSERT_NE(quad, nullptr);
    // Hidden until a behaviour shows it.
    quad->Draw();
    EXPECT_EQ(At(ReadBackBuffer(), 0.5f, 0.5f), kGrey);
    quad->SetVisible(true);

    struct Case {
        std::uint8_t state;
        std::uint32_t inside;
    };
    // State 3 has a path that finds no object, and 4 and 255 lie past the four images. All three
    // leave the target as it was.
    const Case cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {3, kGrey}, {4, kGrey}, {255, kGrey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Without this the colour of the previous state would remain, and a state that draws
        // nothing would look as if it had drawn.
        device().Clear({}, gfx::ClearFlags::Target, kGrey, 1.0f, 0);
        quad->SetState(c.state);
        quad->Draw();
        const testing::Picture p = ReadBackBuffer();
        // The quad covers columns 16 to 47 and rows 8 to 23. The first two points lie in its
        // middle and near its top left corner, the other two to the left of it and below it.
        EXPECT_EQ(At(p, 0.5f, 0.5f), c.inside);
        EXPECT_EQ(At(p, 0.3f, 0.3f), c.inside);
        EXPECT_EQ(At(p, 0.1f, 0.5f), kGrey);
        EXPECT_EQ(At(p, 0.5f, 0.9f), kGrey);
    }
    // Seven calls to Draw, counting the hidden one, but only states 0, 1 and 2 had something to
    // show. A quad that draws nothing does not replace device states either.
    EXPECT_EQ(statesReplaced, 3);
}

TEST_F(WidgetDeviceTest, AMovedQuadDrawsAtItsNewPlaceWithItsOpacity)
{
    WidgetTrees trees(context);
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "red", textures, kRed));
    auto* quad = dynamic_cast<TVQuadWidget*>(
        trees.Load(48, testkit::QuadWidgetRecord({"q", 0, 0, 0.25f, 0.5f}, {ImagePath("red"), "", "", ""})));
    ASSERT_NE(quad, nullptr);
    quad->SetVisible(true);
    quad->SetRect(0.5f, 0.5f);
    quad->SetAlpha(0.5f);
    quad->Draw();
    const testing::Picture p = ReadBackBuffer();
    // This point lies in the quad's old rectangle, so grey here shows that nothing was drawn from
    // the stale corners.
    EXPECT_EQ(At(p, 0.1f, 0.1f), kGrey);
    // Half red over the grey.
    // (The target's own alpha is of no concern here.)
    EXPECT_TRUE(testing::NearArgb(At(p, 0.6f, 0.75f) | 0xFF000000u, 0xFFA02020, 2));
}

TEST_F(WidgetDeviceTest, APanelDrawsItsChildrenInOrderOnlyWhileVisible)
{
    WidgetTrees trees(context);
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "red", textures, kRed));
    trees.AddImage(std::make_unique<ColourImage>(trees.events, "blue", textures, kBlue));
    const std::array<WidgetChild, 2> children = {
        QuadWidgetChild({"under", 0, 0, 0.5f, 1}, {ImagePath("red"), "", "", ""}),
        QuadWidgetChild({"over", 0.25f, 0, 0.5f, 1}, {ImagePath("blue"), "", "", ""})};
    TVWidgetPanel* panel = trees.LoadPanel({"p", 0, 0, 1, 1}, children);
    ASSERT_NE(panel, nullptr);
    ChildAt(*panel, 0).SetVisible(true);
    ChildAt(*panel, 1).SetVisible(true);
    // Both children are visible themselves, so grey below can only come from the panel's own flag.
    panel->SetVisible(false);
    panel->Draw();
    EXPECT_EQ(At(ReadBackBuffer(), 0.1f, 0.5f), kGrey);
    panel->SetVisible(true);
    panel->Draw();
    const testing::Picture p = ReadBackBuffer();
    // "under" spans 0 to 0.5 and "over" spans 0.25 to 0.75: at 0.1 there is only red, at 0.4 both
    // lie and the later child wins, and at 0.9 there is neither.
    EXPECT_EQ(At(p, 0.1f, 0.5f), kRed);
    EXPECT_EQ(At(p, 0.4f, 0.5f), kBlue);
    EXPECT_EQ(At(p, 0.9f, 0.5f), kGrey);
}

// --- the sample installation's interface ------------------------------------------------------

TEST_F(WidgetDeviceTest, TheSampleNodeShowsAWidgetGroupWithTextInTheSampleFont)
{
    testkit::M4BFolder common;
    testkit::M4BFolder node;
    std::vector<testkit::M4BFile> nodeFiles;
    const testkit::SampleInterfacePaths paths = testkit::AddSampleInterface(common, nodeFiles, std::string(kNode));
    node.files = nodeFiles;
    // Declared before the file system and so destroyed after it: the folder outlives the mounts of
    // the archives written into it.
    testkit::TempDir dir;

    TVEventRegistry events;
    TVScene scene{events};
    // Has to be the name given to AddSampleInterface, since the sample's paths are built with it.
    scene.SetCurrentNodeName(std::string(kNode));
    TM4BFileSystem files;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(common)), "/common"));
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(node)), "/node"));
    TVClassRegistry registry{scene, files};
    TVClassCatalog catalog;
    const TVInterfaceContext interface{context, {&textures, nullptr}};
    OfferInterfaceClasses(catalog, interface);
    FillClassRegistry(registry, catalog, true);

    auto* video = dynamic_cast<TVVideo*>(registry.LoadObject(paths.video, TVLoadScope::Node));
    auto* texts = dynamic_cast<TVTextTable*>(registry.LoadObject(paths.texts, TVLoadScope::Node));
    auto* panel = dynamic_cast<TVWidgetPanel*>(registry.LoadObject(paths.panel, TVLoadScope::Node));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(texts, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(video->FrameCount(), 48u);
    EXPECT_DOUBLE_EQ(video->Fps(), 24.0);
    // Frames count from 1. At 24 frames a second the 48 frames last two seconds, with a keyframe
    // at the start of each.
    EXPECT_EQ(video->Keyframes(), (std::vector<std::uint32_t>{1, 25}));

    TVFontList fonts(events, files, textures);
    TVFont* font = fonts.LoadFont(testkit::kSampleFontName);
    ASSERT_NE(font, nullptr);
    const std::u16string* title = texts->FindText("menu", "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(*title, testkit::kSampleTitle);

    auto& backdrop = ChildAt<TVQuadWidget>(*panel, 0);
    EXPECT_EQ(backdrop.Image(0), video);
    backdrop.SetVisible(true);
    auto text = std::make_unique<TVTextWidget>(events, context, panel);
    text->SetFont(font);
    text->SetText(*title);
    // On the 32 rows of the target 0.25 is row 8 and 0.75 is 24 rows, which puts the sampled row
    // 12 inside the line of text.
    text->MoveTo(0, 0.25f);
    text->SetSize(1, 0.75f);
    // The panel takes over the widget and draws its children in order, so adding the text last
    // puts it over the backdrop.
    panel->AddChild(std::move(text));
    panel->Draw();

    const testing::Picture p = ReadBackBuffer();
    // The backdrop (the video's black placeholder) over the grey, under the
    // white text; the first glyph is "V", lit in its top-left corner.
    EXPECT_EQ(p.At(32, 1), kGrey);
    EXPECT_EQ(p.At(32, 6), kBlack);
    EXPECT_EQ(p.At(2, 12), 0xFFFFFFFFu);
    // Inside the text's rectangle but beside the stroke of the "V": the backdrop shows through, so
    // the glyph's empty parts are not painted.
    EXPECT_EQ(p.At(6, 12), kBlack);
}

}  // namespace
}  // namespace vt
