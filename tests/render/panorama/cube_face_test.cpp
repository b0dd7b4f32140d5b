// Cube faces and tiles on the headless device: the tile under the view at the
// screen's centre for views all round the cube, the view tests that keep
// faces and tiles out of view from drawing, tile lookup, and the light sets'
// image lookup.
#include <gtest/gtest.h>

#include "render/panorama/cube_face.h"
#include "tests/render/panorama_fixture.h"

namespace vt {
namespace {

using testing::PanoramaTest;
using testing::TileColour;

class CubeFaceTest : public PanoramaTest {};

TEST_F(CubeFaceTest, TheTileUnderTheViewShowsAtTheScreenCentre)
{
    ASSERT_NE(LoadStandardCube(), nullptr);
    struct Case {
        float yaw, pitch;
        std::uint32_t face, column, row;
    };
    // The yaw turns counter-clockwise seen from above: a larger yaw looks
    // further left.
    const Case cases[] = {
        {kSide, kSideUp, 1, 0, 0},         {360 - kSide, -kSideUp, 1, 1, 1},  // front
        {270 + kSide, -kSideUp, 3, 0, 1},  {270 - kSide, kSideUp, 3, 1, 0},   // right
        {180 + kSide, kSideUp, 0, 0, 0},   {180 - kSide, -kSideUp, 0, 1, 1},  // back
        {90 - kSide, kSideUp, 2, 1, 0},    {90 + kSide, -kSideUp, 2, 0, 1},   // left
        {135, kCap, 4, 0, 0},              {315, kCap, 4, 1, 1},              // top
        {45, -kCap, 5, 0, 0},              {225, -kCap, 5, 1, 1},             // bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.yaw) + " / " + ::testing::PrintToString(c.pitch));
        Look(c.yaw, c.pitch);
        EXPECT_TRUE(testing::NearArgb(CentreOfFrame(), TileColour(c.face, c.column, c.row), 1));
    }
}

TEST_F(CubeFaceTest, FacesAndTilesOutOfViewDrawNothing)
{
    TVCubeNode* cube = LoadStandardCube();
    ASSERT_NE(cube, nullptr);
    Look(0, 0);
    TVCubeFace& back = *cube->GetFace(0);
    TVCubeFace& front = *cube->GetFace(1);
    EXPECT_FALSE(back.InView());
    EXPECT_TRUE(front.InView());

    std::uint64_t before = panorama->TilesDrawn();
    back.Draw();
    EXPECT_EQ(panorama->TilesDrawn(), before);
    front.Draw();
    EXPECT_EQ(panorama->TilesDrawn(), before + 4);

    // Turned 40 degrees right, a little short of the corner (exactly on it
    // the view's edges lie along the faces' edges): all of the front face
    // and the right face's nearer column show, the back face and the left
    // face stay dark.
    Look(320, 0);
    EXPECT_FALSE(cube->GetFace(2)->InView());
    EXPECT_TRUE(cube->GetFace(3)->InView());
    before = panorama->TilesDrawn();
    Frame();
    EXPECT_EQ(panorama->TilesDrawn() - before, 6u);
}

TEST_F(CubeFaceTest, TilesRunInRowMajorOrderAndLookupsClampTheirIndexes)
{
    // Pictures for 2 x 2 tiles, a front face cut 3 x 2.
    testkit::M4BFolder archive = StandardCubeArchive();
    testkit::CubeFaceSlicing cut = slicing;
    cut[1] = {3, 2};
    for (testkit::M4BFile& file : archive.files)
        if (file.name == "cube.dsc")
            file.bytes = testkit::BytesOf(testkit::CubeDescription(cut));
    AddArchive("cube/layer_default.m4b", archive);
    MountNode();
    TVCubeNode* cube = LoadCube(StandardCube());
    ASSERT_NE(cube, nullptr);
    const TVCubeFace& front = *cube->GetFace(1);
    ASSERT_EQ(front.TileCount(), 6u);
    EXPECT_EQ(front.TileAt(1).Column(), 1u);
    EXPECT_EQ(front.TileAt(3).Row(), 1u);
    EXPECT_EQ(front.TileAt(3).TileName(), "front_00_01");
    struct Case {
        std::int64_t column, row;
        std::uint32_t wantColumn, wantRow;
    };
    for (const Case c : {Case{-1, 0, 0, 0}, Case{3, 1, 2, 1}, Case{1, 9, 1, 1}, Case{-5, -5, 0, 0}}) {
        const TVCubeFaceTile* tile = front.GetTile(c.column, c.row);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Column(), c.wantColumn) << c.column;
        EXPECT_EQ(tile->Row(), c.wantRow) << c.row;
    }
    // Tiles of the 3 x 2 face that the 2 x 2 pictures do not cover hold no
    // texture: they are invisible and leave the screen as it was.
    EXPECT_TRUE(front.GetTile(1, 1)->IsVisible());
    EXPECT_FALSE(front.GetTile(2, 0)->IsVisible());
    EXPECT_TRUE(front.GetTile(2, 0)->Textures().empty());
    Look(360 - 33.69f, 0);  // the centre of column 2 of 3: atan(2/3) to the right
    EXPECT_TRUE(testing::NearArgb(Frame().At(testing::kBackBufferWidth / 2, 4), 0xFF000000, 0));
}

TEST(CubeLightSetTest, ImagesAreFoundByBisectionWithinTheirFaceWordsRange)
{
    TVEventRegistry events;
    TVCubeLightSet set(events);
    TVTextureContext noDevice;
    for (std::string_view name : {"top_00_00", "front_01_00", "back_00_00", "front_00_00", "front_00_01",
                                  "left_00_00", "bottom_00_00", "front_01_01", "readme", "sky_00_00"})
        set.AddImage(std::make_unique<TVCubeStateImage>(std::string(name), MakeResource<TVImageTexture>(noDevice)));
    set.Finish();
    EXPECT_EQ(set.ImageAt(0).Name(), "back_00_00");
    EXPECT_EQ(set.Range(2), (std::pair<std::int32_t, std::int32_t>(2, 5)));  // front
    EXPECT_EQ(set.Range(4), (std::pair<std::int32_t, std::int32_t>(-1, -1)));  // right
    for (std::string_view found : {"front_00_00", "front_00_01", "front_01_00", "front_01_01", "top_00_00",
                                   "back_00_00", "bottom_00_00", "left_00_00"}) {
        const TVCubeStateImage* image = set.FindImage(found);
        ASSERT_NE(image, nullptr) << found;
        EXPECT_EQ(image->Name(), found);
    }
    for (std::string_view missing : {"front_02_00", "FRONT_00_00", "right_00_00", "sky_00_00", "readme", "front",
                                     "", "_00_00"})
        EXPECT_EQ(set.FindImage(missing), nullptr) << missing;
}

}  // namespace
}  // namespace vt
