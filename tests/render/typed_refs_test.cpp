// The typed references of the renderer's classes and of the command block: a
// name that finds the class (or a class derived from it) gives the object,
// one that finds nothing gives nil, one that finds another class is the
// invalid-cast error that the engine reports where it called the behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/heat_patch.h"
#include "render/panorama/lightset.h"
#include "render/video/video_surface.h"
#include "render/widget/widget_quad.h"

namespace vt {
namespace {

class TypedRefsTest : public ::testing::Test {
protected:
    static constexpr std::string_view kNode = "w1_z01_n020";

    void SetUp() override { scene.SetCurrentNodeName(std::string(kNode)); }

    template <typename T>
    T* Add(std::string_view name, std::unique_ptr<T> object)
    {
        object->SetName(std::string(name));
        T* raw = object.get();
        scene.AddObject(std::move(object), TVSceneList::Node);
        return raw;
    }
    static std::string Path(std::string_view name) { return std::string(kNode) + "." + std::string(name); }

    // The reference kind found by `own`, nil for a name naming nothing, and
    // the error for the plain object.
    template <typename Ref>
    void Check(std::string_view own, const TVBase* expected)
    {
        Ref found(scene, Path(own));
        EXPECT_EQ(found.Get(), expected) << own;
        Ref none(scene, Path("nothing"));
        EXPECT_EQ(none.Get(), nullptr) << own;
        Ref wrong(scene, Path("plain"));
        EXPECT_THROW(wrong.Get(), TVInvalidCastError) << own;
    }

    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVPanoramaContext panorama{TVPanoramaDeps{}};
    TVVideoSurfaceContext panels;
    TVWidgetContext widgets;
    TVScriptEngine scripts;
    TVCommandBlockRunner runner{scripts};
};

TEST_F(TypedRefsTest, EachReferenceFindsItsClassAndRefusesAnother)
{
    Add("plain", std::make_unique<TVBase>(events));
    auto* panel = Add("panel", std::make_unique<TVVideoSurface>(events, panels, &scene));
    auto* lights = Add("lights", std::make_unique<TVLightset>(events));
    auto* button = Add("button", std::make_unique<TVQuadWidget>(events, widgets, nullptr, &scene));
    auto* cube = Add("layer_default", std::make_unique<TVCubeNode>(panorama, scene, files));
    auto* heat = Add("heat", std::make_unique<TVHeatObject>(panorama, registry));
    auto* block = Add("block", std::make_unique<TVCommandBlock>(events, runner));

    Check<TVVideoSurfaceRef>("panel", panel);
    Check<TVDrawableRef>("panel", panel);   // a panel is a drawable
    Check<TVDrawableRef>("button", button); // so is a widget
    Check<TVLightsetRef>("lights", lights);
    Check<TVWidgetRef>("button", button);
    Check<TVCubeNodeRef>("layer_default", cube);
    Check<TVHeatRef>("heat", heat);
    Check<TVCommandBlockRef>("block", block);

    // Another renderer class is as wrong as a plain object.
    TVWidgetRef notAWidget(scene, Path("panel"));
    EXPECT_THROW(notAWidget.Get(), TVInvalidCastError);
}

}  // namespace
}  // namespace vt
