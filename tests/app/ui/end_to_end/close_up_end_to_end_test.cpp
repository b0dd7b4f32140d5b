// The sample's close-up node in a real window on the view's 3-D device: the
// user goes there with "Change"; the node's "_init" block puts the lens over
// the link node and the projector on the quad of two materials, and its
// sprite group draws over the frame; switched off, each leaves the frame.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>

#include "end_to_end_support.h"

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/loading/node_loader.h"
#include "core/object/scene.h"
#include "render/effects/screen_effects.h"
#include "render/frame/sprite_overlay.h"
#include "render/render_contexts.h"
#include "testkit/sample/sample_close_up.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace e2e;

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(EndToEnd, TheCloseUpNodeShowsTheLensTheProjectorAndASpriteGroup)
{
    testkit::TempDir dir;
    PrepareMachine(dir);

    win::TVMessageBoxRecorder boxes;
    Script script;
    TVMainWindow* shown = nullptr;
    bool jumpAsked = false;
    bool lensOn = false, lensOverLink = false, projectorOn = false, spritesIn = false;
    QImage withEffects, withoutEffects;
    std::uint64_t framesAtChange = 0;

    auto runtime = [&]() -> TVViewerRuntime& { return *shown->Runtime(); };
    auto loader = [&]() -> TVNodeLoader* { return runtime().NodeLoader(); };
    auto effects = [&]() -> TVScreenEffects& { return runtime().RenderContexts()->Effects(); };
    auto grab = [&] { return shown->ViewerPanel()->GlView()->grabFramebuffer(); };

    script.Add("the first node is drawn", [&] {
        TVNodeLoader* nodes = loader();
        return nodes != nullptr && nodes->CurrentNodeName() == "w6_z01_n021" && !nodes->IsFading() &&
               runtime().FramesDrawn() >= 5 && shown->ViewerPanel()->GlView() != nullptr;
    });
    script.Add("the lists choose the close-up node", [&] {
        Pick(*shown->WorldList(), 0);
        Pick(*shown->ZoneList(), 0);
        Pick(*shown->NodeList(), shown->NodeList()->findText("30"));
        QTest::mouseClick(shown->ChangeButton(), Qt::LeftButton);
        jumpAsked = loader()->NodeJumpLoad();
        return shown->Globals().pendingLoad == 0;
    });
    script.Add("the node has loaded and its block has run", [&] {
        TVNodeLoader* nodes = loader();
        if (nodes->CurrentNodeName() != testkit::kSampleCloseUpNode || nodes->IsFading())
            return false;
        if (framesAtChange == 0)
            framesAtChange = runtime().FramesDrawn();
        if (runtime().FramesDrawn() < framesAtChange + 3)
            return false;
        TVScene& scene = *shown->EngineServices().scene;
        const std::string node(testkit::kSampleCloseUpNode);
        lensOn = effects().Lens().IsEnabled();
        lensOverLink = effects().Lens().Geometry() != nullptr &&
                       effects().Lens().Geometry() == scene.ResolvePath(node + "." + std::string(testkit::kSampleZoneLink));
        projectorOn = effects().Projector().IsEnabled() && effects().Projector().Geometries().size() == 1;
        spritesIn = runtime().RenderContexts()->SpriteOverlay().Drawables().size() == 1;
        withEffects = grab();
        Screenshot(*shown, "close-up");
        // Each off: the next frames show the node without them.
        effects().Lens().SetEnabled(false);
        effects().Projector().SetEnabled(false);
        shown->EngineServices().config->Sprites = false;
        framesAtChange = runtime().FramesDrawn();
        return true;
    });
    script.Add("without the effects the frame changes", [&] {
        if (runtime().FramesDrawn() < framesAtChange + 3)
            return false;
        withoutEffects = grab();
        Screenshot(*shown, "close-up-plain");
        shown->EngineServices().config->Sprites = true;
        boxes.QueueAnswer(win::TVMessageResult::No);
        return true;
    });

    RunScript(dir, boxes, script, shown);
    EXPECT_TRUE(jumpAsked) << "\"Change\" did not ask for an editor jump";
    EXPECT_TRUE(lensOn);
    EXPECT_TRUE(lensOverLink);
    EXPECT_TRUE(projectorOn);
    EXPECT_TRUE(spritesIn);
    ASSERT_FALSE(withEffects.isNull());
    ASSERT_EQ(withEffects.size(), withoutEffects.size());
    // The sprite, an amber disc, in the middle of the sprite overlay's
    // rectangle, and gone without the sprites.
    const QPoint sprite(withEffects.width() / 2, withEffects.height() * 57 / 100);
    EXPECT_TRUE(Near(withEffects.pixel(sprite), qRgb(240, 170, 40), 10)) << std::hex << withEffects.pixel(sprite);
    EXPECT_FALSE(Near(withoutEffects.pixel(sprite), qRgb(240, 170, 40), 10));
    // The lamp adds its light on the quad of two materials, below the middle.
    EXPECT_NE(withEffects, withoutEffects);
}

}  // namespace
}  // namespace vt
