// The shader loader: where it looks (the archives, else the installation's
// shader folder on disk), a shader asked for twice, missing, broken and
// oversized texts, the assembler's binding, and the selection on the device.
#include "render/material/shader_loader.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "testkit/effect_record_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_device_fixture.h"

namespace vt {
namespace {

// Reads the whole log file each time, so it counts everything logged since the test opened it. The
// search resumes one character after each match.
std::size_t CountOf(std::string_view text)
{
    const std::string log = testkit::ReadFileText(TVLog::FilePath());
    std::size_t count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

// Every test opens the log in a temporary folder of its own, so the counts of messages are not
// mixed with those of another test. The log is shared by the whole program, so TearDown closes it.
class ShaderLoaderTest : public testing::RenderDeviceTest {
protected:
    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(TVLog::Open(logDir.Path()));
        TVLog::SetLevel(3);
    }
    void TearDown() override { TVLog::Close(); }

    // Not part of SetUp, because the test of the folder on disk needs a file system without
    // /common/shader/.
    void MountShaders()
    {
        testkit::M4BFolder archive;
        archive.AddFile("common/shader/ps_lightmap_1_mod_0_add.asm", testkit::LightmapShaderText(1, 0));
        archive.AddFile("common/shader/ps_broken.asm", testkit::BrokenShaderText());
        // One byte over the limit, and blank, so it is the size alone that is put to the test.
        archive.AddFile("common/shader/ps_huge.asm", std::string(TVShaderLoader::kMaxSourceSize + 1, ' '));
        ASSERT_TRUE(files.MountExternal(dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(archive)), "/"));
    }

    testkit::TempDir logDir;
    testkit::TempDir dir;
    TM4BFileSystem files;
};

TEST_F(ShaderLoaderTest, AShaderAskedForAgainIsTheOneLoaded)
{
    MountShaders();
    TVShaderLoader loader(&device(), files);
    // The folder on disk is passed as well, but the archive has /common/shader/ and takes
    // precedence.
    loader.Init(dir.Path());
    EXPECT_TRUE(loader.InArchive());
    EXPECT_EQ(loader.ArchiveBase(), "/common/shader/");
    // Unbound, nothing is assembled.
    EXPECT_EQ(loader.LoadShader("ps_lightmap_1_mod_0_add"), nullptr);
    ASSERT_TRUE(loader.BindAssembler());
    // Binding again succeeds without a second binding, as the count of 1 shows.
    ASSERT_TRUE(loader.BindAssembler());
    EXPECT_EQ(loader.Assembler().BindCount(), 1u);

    // The same name was refused a moment ago for want of an assembler. That refusal is not
    // remembered, so the shader loads now.
    gfx::AssembledShader* shader = loader.LoadShader("ps_lightmap_1_mod_0_add");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->HasShader());
    EXPECT_EQ(loader.LoadShader("ps_lightmap_1_mod_0_add"), shader);
    EXPECT_EQ(loader.ShaderCount(), 1u);
    EXPECT_EQ(loader.FindShader("ps_lightmap_1_mod_0_add"), shader);
    // Names are compared with their case.
    EXPECT_EQ(loader.FindShader("PS_LIGHTMAP_1_MOD_0_ADD"), nullptr);

    loader.Select(shader);
    EXPECT_EQ(device().GetPixelShader(), shader->Shader());
    EXPECT_EQ(loader.Selection().Current(), shader);
    loader.Deselect();
    EXPECT_EQ(device().GetPixelShader(), nullptr);

    loader.Select(shader);
    // Clearing while the shader is selected also takes it off the device and releases the
    // assembler. The pointer in shader must not be used after this, and loading needs a new
    // BindAssembler.
    loader.Clear();
    EXPECT_EQ(loader.ShaderCount(), 0u);
    EXPECT_EQ(device().GetPixelShader(), nullptr);
    EXPECT_FALSE(loader.Assembler().IsAvailable());
    EXPECT_EQ(loader.LoadShader("ps_lightmap_1_mod_0_add"), nullptr);
}

TEST_F(ShaderLoaderTest, MissingBrokenAndOversizedTextsAreLoggedOnce)
{
    MountShaders();
    TVShaderLoader loader(&device(), files);
    loader.Init({});
    ASSERT_TRUE(loader.BindAssembler());
    // The second attempt must give the same answers without logging again, so a failure is
    // remembered under its name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(loader.LoadShader("ps_absent"), nullptr);
        // An absent text gives null, but a text that was found and failed gives an entry without a
        // shader. Callers have to test HasShader as well as the pointer.
        gfx::AssembledShader* broken = loader.LoadShader("ps_broken");
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(broken->HasShader());
        gfx::AssembledShader* huge = loader.LoadShader("ps_huge");
        ASSERT_NE(huge, nullptr);
        EXPECT_FALSE(huge->HasShader());
    }
    EXPECT_EQ(CountOf("WARNING: Shader \"ps_absent\" not found in /common/shader/"), 1u);
    EXPECT_EQ(CountOf("WARNING: Shader \"ps_broken\" does not assemble: (2)"), 1u);
    EXPECT_EQ(CountOf("Shader \"ps_huge\": the text is too large"), 1u);
    // Selecting a shader that failed changes nothing.
    loader.Select(loader.FindShader("ps_broken"));
    EXPECT_EQ(device().GetPixelShader(), nullptr);
}

TEST_F(ShaderLoaderTest, WithoutTheArchiveFolderTheInstallationsShaderFolderServes)
{
    const std::string text = testkit::LightmapShaderText(1, 0);
    // Nothing is mounted in this test, so the lookup falls to the Shader folder below the path
    // given to Init.
    dir.WriteFile("System/Shader/ps_disk.asm", text);
    TVShaderLoader loader(&device(), files);
    ASSERT_TRUE(loader.BindAssembler());
    // Here Init comes after BindAssembler, the reverse of the tests above; either order works.
    loader.Init(dir.Path() / "System");
    EXPECT_FALSE(loader.InArchive());
    gfx::AssembledShader* shader = loader.LoadShader("ps_disk");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->HasShader());

    // Neither there: the archive path stays and every shader is absent.
    TVShaderLoader nowhere(&device(), files);
    ASSERT_TRUE(nowhere.BindAssembler());
    nowhere.Init(dir.Path() / "Elsewhere");
    EXPECT_TRUE(nowhere.InArchive());
    EXPECT_EQ(nowhere.LoadShader("ps_disk"), nullptr);

    // Without a device nothing is assembled.
    TVShaderLoader headless(nullptr, files);
    // The assembler binds even with no device. The text is the one that loaded from disk above, so
    // the null below comes from the device alone.
    ASSERT_TRUE(headless.BindAssembler());
    headless.Init(dir.Path() / "System");
    EXPECT_EQ(headless.LoadShader("ps_disk"), nullptr);
}

}  // namespace
}  // namespace vt
