#pragma once
// What the game flows and the saved game touch of the running program, over
// the main window and the engine: the selected edition, its savegame folder
// and archives, the window's per-edition interface and lists, the state tabs
// (TVShellFlowHost); the scene's game-state variables, the camera, the node
// loader and the view (TVShellLiveGame); and the thumbnail encoder, the
// renderer's JPEG encoder over a captured frame.

#include <memory>
#include <optional>

#include "app/model/savegame/game_flows.h"
#include "app/model/savegame/savegame.h"

namespace vt {

class Services;
class TVMainWindow;
class TVNodeLoader;
class TVStateTabsHost;

class TVShellLiveGame final : public TVLiveGame {
public:
    // Neither is owned; both must outlive it. The node loader is the one the
    // window's run-time side has made (none before the window's creation).
    TVShellLiveGame(Services& services, TVMainWindow& window);

    TVBase* ResolvePath(std::string_view path) override;
    TVCameraAngles CameraAngles() const override;
    void SetCameraAngles(float yaw, float pitch) override;
    TVNodePosition CurrentNode() const override;
    // Also makes the frame tick load it.
    void SetTargetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) override;
    void ResetPreviousNode() override;
    // The view's last frame, on the hardware device only.
    std::optional<TVThumbnail> CaptureView() override;

private:
    TVNodeLoader* Loader() const;

    Services& m_services;
    TVMainWindow& m_window;
};

class TVShellFlowHost final : public TVGameFlowHost {
public:
    // Nothing is owned; all must outlive it. `tabs` may be null (no tabs).
    TVShellFlowHost(Services& services, TVMainWindow& window, TVStateTabsHost* tabs);

    std::optional<TVFlowEdition> Edition() const override;
    TVSavegameFolder& SavegameFolder() override;
    std::optional<TVStream> OpenArchiveItem(std::string_view path) override;
    std::uint8_t CurrentWorld() const override;
    void ShowEditionInterface(TVEdition edition) override;
    void RefreshStateTabs(TVEdition edition) override;
    void SelectWorldZoneNode(int world, int zone, int node) override;
    void ResetWorldHandlerFlag() override;
    void SetGameStarted() override;

private:
    Services& m_services;
    TVMainWindow& m_window;
    TVStateTabsHost* m_tabs;
    // Follows the selected edition's folder.
    std::unique_ptr<TVDiskSavegameFolder> m_folder;
};

// A baseline colour JPEG of the picture at the quality; empty when it cannot
// be encoded.
std::vector<std::byte> EncodeThumbnailJpeg(const TVThumbnail& picture, int quality);

}  // namespace vt
