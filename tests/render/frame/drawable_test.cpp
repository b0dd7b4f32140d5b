// The drawable base: where it registers with the render layers, the
// layer-change event, view tracking, and what a copy keeps.
#include <gtest/gtest.h>

#include <memory>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "render/frame/render_layers.h"
#include "tests/render/recording_drawable.h"

namespace vt {
namespace {

using testing::Log;
using testing::RecordingDrawable;

// Exercises a drawable against real layer lists and a real camera event. The fixture owns the
// registry, layers and cameras, and Make builds a counting drawable wired to them. The tests
// change its layer, group or view tracking, then read the layer lists, the listener or the counter
// to see what moved and what fired. Drawables are locals of each test, so they die before the
// layers and cameras they point into.
class ViewCounter final : public RecordingDrawable {
public:
    using RecordingDrawable::RecordingDrawable;
    // The copy, as the drawable classes make theirs.
    ViewCounter(TVCloneTag tag, const ViewCounter& source) : RecordingDrawable(tag, source) {}
    void OnViewChanged() override { ++viewChanges; }
    int viewChanges = 0;
};

// Records the group carried by each event and, through the sender, the group the drawable itself
// reports at that moment. The two differ when the event fires before the new group is stored.
struct LayerChangeListener : TVEventTarget {
    explicit LayerChangeListener(TVEventRegistry& r) : TVEventTarget(&r) {}
    void OnLayerChanged(TVBase* sender, std::int32_t group)
    {
        groups.push_back(group);
        // The downcast is unchecked; it holds because the listener is only subscribed to events of
        // drawables here.
        groupWhenFired = static_cast<TVDrawable*>(sender)->GetLayerGroup();
    }
    std::vector<std::int32_t> groups;
    std::int32_t groupWhenFired = -1;
};

class DrawableTest : public ::testing::Test {
protected:
    std::unique_ptr<ViewCounter> Make(const std::string& name)
    {
        return std::make_unique<ViewCounter>(events, host, log, name);
    }
    const std::vector<TVDrawable*>& List(std::int32_t group, std::int32_t layer)
    {
        return layers.List(group, layer);
    }

    // Declaration order matters: the cameras take the registry's address and the host takes the
    // addresses of the layers and cameras, so each is declared after what it points to.
    TVEventRegistry events;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, nullptr};
    TVRenderLayers layers{nullptr, nullptr};
    TVDrawableDeps host{&layers, &cameras};
    Log log;
};

TEST_F(DrawableTest, ANewDrawableIsInNoLayerAndNeverReachesTheLayers)
{
    {
        // The inner scope runs the destructor before the last check, so destruction is covered as
        // well.
        auto d = Make("a");
        EXPECT_EQ(d->GetRenderLayer(), TVDrawable::kNoLayer);
        EXPECT_EQ(d->GetLayerGroup(), 4);
        d->SetRenderLayer(TVDrawable::kNoLayer);
    }
    // Every Add marks layer 8 for sorting: it stayed clear.
    EXPECT_FALSE(layers.Layer8NeedsSort());
}

TEST_F(DrawableTest, SetRenderLayerMovesBetweenListsOnce)
{
    auto d = Make("a");
    d->SetRenderLayer(5);
    // A repeated layer must not add a second entry; the list is compared with exactly one pointer.
    d->SetRenderLayer(5);
    EXPECT_EQ(List(4, 5), std::vector<TVDrawable*>{d.get()});
    d->SetRenderLayer(9);
    EXPECT_TRUE(List(4, 5).empty());
    // The group is still the initial 4, yet layer 9 is found under group 0, so the group does not
    // select the list for this layer.
    EXPECT_EQ(List(0, 9), std::vector<TVDrawable*>{d.get()});
    d.reset();
    EXPECT_TRUE(List(0, 9).empty());
}

TEST_F(DrawableTest, SetLayerGroupMovesTheDrawableAndFiresBeforeStoring)
{
    LayerChangeListener listener(events);
    auto d = Make("a");
    d->SubscribeLayerChanged<&LayerChangeListener::OnLayerChanged>(&listener);
    d->SetRenderLayer(4);

    d->SetLayerGroup(2);
    EXPECT_TRUE(List(4, 4).empty());
    EXPECT_EQ(List(2, 4), std::vector<TVDrawable*>{d.get()});
    EXPECT_EQ(listener.groups, std::vector<std::int32_t>{2});
    // The event carried 2 while the drawable still answered 4.
    EXPECT_EQ(listener.groupWhenFired, 4);
    EXPECT_EQ(d->GetLayerGroup(), 2);

    // The same group again: nothing moves, nothing fires.
    d->SetLayerGroup(2);
    EXPECT_EQ(listener.groups.size(), 1u);

    // A group without lists is stored; the drawable is in no list, and a
    // negative group fires even when it is the stored one.
    d->SetLayerGroup(-1);
    d->SetLayerGroup(-1);
    EXPECT_EQ(d->GetLayerGroup(), -1);
    EXPECT_TRUE(List(2, 4).empty());
    EXPECT_EQ(listener.groups, (std::vector<std::int32_t>{2, -1, -1}));
    // The layer survived the stay in group -1, so a valid group puts the drawable back in layer 4
    // without another SetRenderLayer.
    d->SetLayerGroup(3);
    EXPECT_EQ(List(3, 4), std::vector<TVDrawable*>{d.get()});
}

TEST_F(DrawableTest, SetLayerGroupInNoLayerOnlyFires)
{
    LayerChangeListener listener(events);
    auto d = Make("a");
    d->SubscribeLayerChanged<&LayerChangeListener::OnLayerChanged>(&listener);
    // 4 is the group a new drawable starts with, so this is no change and fires nothing.
    d->SetLayerGroup(4);
    EXPECT_TRUE(listener.groups.empty());
    d->SetLayerGroup(1);
    EXPECT_EQ(listener.groups, std::vector<std::int32_t>{1});
    EXPECT_FALSE(layers.Layer8NeedsSort());
}

TEST_F(DrawableTest, ViewTrackingFollowsTheCameraUntilSwitchedOff)
{
    auto d = Make("a");
    // Cleared first, so that the dirty flag seen later was set during this test.
    d->SetDirty(false);
    d->SetViewTracking(true);
    // Switching on twice must subscribe once; a second subscription would make the single Fire
    // below count 2.
    d->SetViewTracking(true);
    cameras.CameraChanged().Fire(&cameras.GetViewCamera());
    EXPECT_EQ(d->viewChanges, 1);
    EXPECT_FALSE(d->IsDirty());

    d->SetViewTracking(false);
    cameras.CameraChanged().Fire(&cameras.GetViewCamera());
    EXPECT_EQ(d->viewChanges, 1);
    EXPECT_TRUE(d->IsDirty());

    // A dying tracker leaves the event.
    d->SetViewTracking(true);
    d.reset();
    EXPECT_TRUE(cameras.CameraChanged().Empty());
}

TEST_F(DrawableTest, ACopyKeepsItsSourcesLookButNotItsPlace)
{
    auto source = Make("a");
    source->SetRenderLayer(3);
    source->SetLayerGroup(1);
    source->SetVisible(true);
    source->SetDepth(7);
    source->SetSortKey(99);
    source->SetCopyFlag(true);
    source->SetLayerFlag(true);
    source->SetAngleLimits(-10, 20, 30, 40);
    source->SetDirty(false);
    source->Placement().position = {1, 2, 3};
    source->Placement().matrix.m[3][1] = 5;
    source->Bounds().maximum = {4, 5, 6};
    source->SetViewTracking(true);

    ViewCounter copy(TVCloneTag{}, *source);
    EXPECT_EQ(copy.GetRenderLayer(), TVDrawable::kNoLayer);
    EXPECT_EQ(copy.GetLayerGroup(), 4);
    EXPECT_TRUE(copy.IsVisible());
    EXPECT_EQ(copy.Depth(), 7);
    EXPECT_EQ(copy.SortDepth(), 7);
    EXPECT_EQ(copy.SortKey(), 99u);
    EXPECT_TRUE(copy.CopyFlag());
    // Unlike the copy flag, the layer flag was set on the source and is not taken over.
    EXPECT_FALSE(copy.LayerFlag());
    EXPECT_FALSE(copy.IsDirty());
    EXPECT_EQ(copy.AngleLimits(), (TVAngleLimits{-10, 20, 30, 40}));
    // The four limits are copied but the switch that applies them is not, although SetAngleLimits
    // turned it on in the source.
    EXPECT_FALSE(copy.AngleLimitsOn());
    EXPECT_EQ(copy.Placement(), source->Placement());
    EXPECT_EQ(copy.Bounds(), source->Bounds());
    EXPECT_EQ(copy.Name(), "a");
    // Only the source is in the list, so copying registered nothing.
    EXPECT_EQ(List(1, 3), std::vector<TVDrawable*>{source.get()});

    // The copy tracks the view as its source does.
    cameras.CameraChanged().Fire(&cameras.GetViewCamera());
    EXPECT_EQ(copy.viewChanges, 1);
    EXPECT_EQ(source->viewChanges, 1);
}

TEST_F(DrawableTest, AngleLimitsAndDefaults)
{
    auto d = Make("a");
    EXPECT_EQ(d->AngleLimits(), (TVAngleLimits{-90, 90, 0, 360}));
    d->SetAngleLimits(1, 2, 3, 4);
    EXPECT_TRUE(d->AngleLimitsOn());
    d->ResetAngleLimits();
    EXPECT_FALSE(d->AngleLimitsOn());
    EXPECT_EQ(d->AngleLimits(), (TVAngleLimits{-90, 90, 0, 360}));
    EXPECT_EQ(d->GetWorldMatrix(), kIdentityMatrix);
}

TEST_F(DrawableTest, AnInvisibleDrawableDrawsNothing)
{
    auto d = Make("a");
    d->SetVisible(false);
    d->Draw();
    // Draw tests visibility itself; the recorder is not reached.
    EXPECT_TRUE(log.empty());
    d->SetVisible(true);
    d->Draw();
    EXPECT_EQ(log, Log{"draw a"});
}

}  // namespace
}  // namespace vt
