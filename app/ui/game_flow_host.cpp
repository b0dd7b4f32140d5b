/*
 * Adapters through which the game flows and the saved game reach the engine and the main window.
 * One reads and sets the camera and node loader, resolves scene paths and grabs the view; the
 * other answers for the selected edition, its savegame folder and archives, and passes interface
 * requests on to the window. Subsystems are looked up at the time of a call, and a missing one
 * gives an empty result or no action. The encoder turns a grabbed frame into JPEG bytes.
 */
#include "app/ui/game_flow_host.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#include "app/model/services.h"
#include "app/ui/main_window.h"
#include "app/ui/tabs/state_tabs_host.h"
#include "app/ui/viewer/viewer_panel.h"
#include "app/ui/viewer/viewer_runtime.h"
#include "core/loading/node_loader.h"
#include "render/image/image_jpeg.h"

namespace vt {

// ---------------------------------------------------------------------------
// The live game

TVShellLiveGame::TVShellLiveGame(Services& services, TVMainWindow& window)
    : m_services(services), m_window(window)
{
}

TVNodeLoader* TVShellLiveGame::Loader() const
{
    // The window makes its runtime in Create and drops it in Destroy, so the loader is asked for
    // afresh and not kept.
    return m_window.Runtime() != nullptr ? m_window.Runtime()->NodeLoader() : nullptr;
}

TVBase* TVShellLiveGame::ResolvePath(std::string_view path)
{
    return m_services.scene ? m_services.scene->ResolvePath(path) : nullptr;
}

TVCameraAngles TVShellLiveGame::CameraAngles() const
{
    const TVCameraController* camera = m_services.cameraController.get();
    if (camera == nullptr)
        return {};
    // Filled in the order pitch, yaw, roll, while SetCameraAngles takes yaw first; swapped floats
    // would compile without a word.
    return {camera->Pitch(), camera->Yaw(), camera->Roll()};
}

void TVShellLiveGame::SetCameraAngles(float yaw, float pitch)
{
    if (TVCameraController* camera = m_services.cameraController.get()) {
        camera->SetYaw(yaw);
        camera->SetPitch(pitch);
    }
}

TVNodePosition TVShellLiveGame::CurrentNode() const
{
    const TVNodeLoader* loader = Loader();
    if (loader == nullptr)
        return {};
    return {loader->CurrentWorld(), loader->CurrentZone(), loader->CurrentNode()};
}

void TVShellLiveGame::SetTargetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
{
    if (TVNodeLoader* loader = Loader()) {
        loader->SetNode(world, zone, node);
        // Set after the target, and only when there is a loader, so no load is requested for a
        // node that was not set.
        m_window.Globals().pendingLoad = 0;
    }
}

void TVShellLiveGame::ResetPreviousNode()
{
    if (TVNodeLoader* loader = Loader())
        loader->ForgetPreviousNode();
}

std::optional<TVThumbnail> TVShellLiveGame::CaptureView()
{
    TVViewerPanel* panel = m_window.ViewerPanel();
    TVGlView* view = panel != nullptr ? panel->GlView() : nullptr;
    if (!m_services.nodeGlobals.direct3DMode || view == nullptr || !view->HasContext())
        return std::nullopt;
    // The view keeps the frame the tick drew last; the grab reads it back.
    QImage frame = view->grabFramebuffer();
    if (frame.isNull())
        return std::nullopt;
    const QSize screen(static_cast<int>(TVViewerRuntime::kScreenWidth), static_cast<int>(TVViewerRuntime::kScreenHeight));
    // On a high-density display the grab has more pixels than the widget's logical size; scaling
    // gives thumbnails one size, at the cost of the aspect ratio if it differs.
    if (frame.size() != screen)
        frame = frame.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Format_RGB32 lies in memory as blue, green, red, unused.
    frame = frame.convertToFormat(QImage::Format_RGB32);
    TVThumbnail picture;
    picture.width = static_cast<std::uint32_t>(frame.width());
    picture.height = static_cast<std::uint32_t>(frame.height());
    const std::size_t rowBytes = std::size_t{picture.width} * 4;
    picture.pixels.resize(rowBytes * picture.height);
    // Copying by row packs the pixels at width * 4 bytes whatever stride the image uses: a width
    // of 800 gives rows of 3200 bytes.
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(picture.pixels.data() + rowBytes * static_cast<std::size_t>(y), frame.constScanLine(y), rowBytes);
    return picture;
}

std::vector<std::byte> EncodeThumbnailJpeg(const TVThumbnail& picture, int quality)
{
    // A 4 by 2 picture must hold exactly 32 bytes. The cast comes first so that the product is
    // computed in size_t and not in 32 bits.
    if (picture.Empty() || picture.pixels.size() != std::size_t{picture.width} * picture.height * 4)
        return {};
    TVDecodedImage bitmap;
    bitmap.info.width = picture.width;
    bitmap.info.height = picture.height;
    bitmap.info.bitsPerPixel = 32;
    bitmap.info.format = TVImageFormat::Bgrx;
    bitmap.pixels = picture.pixels;
    TVStreamWriter writer;
    // The clamp must come before the narrowing: a quality of 256 would otherwise wrap to 0 instead
    // of becoming 100.
    if (!SaveBitmapAsJpeg(writer, bitmap, 0, static_cast<std::uint8_t>(std::clamp(quality, 0, 100))))
        return {};
    return writer.Take();
}

// ---------------------------------------------------------------------------
// The flows' host

TVShellFlowHost::TVShellFlowHost(Services& services, TVMainWindow& window, TVStateTabsHost* tabs)
    : m_services(services), m_window(window), m_tabs(tabs)
{
}

std::optional<TVFlowEdition> TVShellFlowHost::Edition() const
{
    return m_services.installation ? FlowEditionOf(*m_services.installation) : std::nullopt;
}

TVSavegameFolder& TVShellFlowHost::SavegameFolder()
{
    const std::filesystem::path folder =
        m_services.installation ? m_services.installation->GetSavegameFolder() : std::filesystem::path();
    // The folder object is replaced only when the path differs, so a reference returned earlier
    // holds until the edition's folder changes. Without an installation the path is empty, yet an
    // object is still returned.
    if (!m_folder || m_folder->Folder() != folder)
        m_folder = std::make_unique<TVDiskSavegameFolder>(folder);
    return *m_folder;
}

std::optional<TVStream> TVShellFlowHost::OpenArchiveItem(std::string_view path)
{
    return m_services.fileSystem ? m_services.fileSystem->OpenItem(path) : std::nullopt;
}

std::uint8_t TVShellFlowHost::CurrentWorld() const
{
    const TVViewerRuntime* runtime = m_window.Runtime();
    const TVNodeLoader* loader = runtime != nullptr ? runtime->NodeLoader() : nullptr;
    return loader != nullptr ? loader->CurrentWorld() : std::uint8_t{0};
}

void TVShellFlowHost::ShowEditionInterface(TVEdition edition)
{
    // With no edition selected the window gets the same interface as the full game; only the two
    // demos narrow it.
    switch (edition) {
    case TVEdition::LongDemo: m_window.EnableLongDemoUI(); break;
    case TVEdition::ShortDemo: m_window.EnableShortDemoUI(); break;
    case TVEdition::Full:
    case TVEdition::Dvd:
    case TVEdition::None: m_window.EnableGameUI(); break;
    }
}

void TVShellFlowHost::RefreshStateTabs(TVEdition edition)
{
    if (m_tabs != nullptr)
        m_tabs->Refresh(edition);
}

void TVShellFlowHost::SelectWorldZoneNode(int world, int zone, int node)
{
    m_window.SelectWorldZoneNode(world, zone, node);
}

void TVShellFlowHost::ResetWorldHandlerFlag()
{
    m_window.ResetWorldHandlerFlag();
}

void TVShellFlowHost::SetGameStarted()
{
    m_window.MarkJumpLoad();
}

}  // namespace vt
