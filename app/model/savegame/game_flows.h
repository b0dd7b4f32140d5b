#pragma once
// The game flows: start a new game from the edition's start template, open a
// saved game, save the current game into the savegame folder, and offer to
// save before a game is replaced or the program quits. Also the logic of the
// saved-games dialog (TVSavedGamesList), which the shell's dialog shows and
// drives; the flows only ask it to run modally. Everything runs on the GUI
// thread.
//
// No flow harms what exists when it fails: a game is read into a fresh model
// and replaces the current one only when the whole file was good; a save is
// built in memory, written to a temporary file renamed over the target, and
// only then is the file it replaces removed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/game_installation.h"
#include "app/model/savegame/savegame.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/file/stream.h"
#include "platform/win/message_box.h"

namespace vt {

// The current edition's savegame folder, as the flows and the dialog use it.
// Names are file names without folder; the disk folder matches them ignoring
// case, as Windows does.
class TVSavegameFolder {
public:
    virtual ~TVSavegameFolder() = default;
    // The plain files whose extension is ".m4s" (any case), sorted by name.
    virtual std::vector<std::string> ListSavegames() const = 0;
    virtual bool Exists(std::string_view name) const = 0;
    // Up to `maxBytes` from the file's start; nothing, and `error`, when the
    // file cannot be read.
    virtual std::optional<std::vector<std::byte>> Read(std::string_view name, std::size_t maxBytes,
                                                       std::string& error) const = 0;
    // Writes the whole file so that it either is complete or the old file of
    // that name is untouched; false and `error` on failure.
    virtual bool Write(std::string_view name, std::span<const std::byte> bytes, std::string& error) = 0;
    virtual bool Remove(std::string_view name, std::string& error) = 0;
};

class TVDiskSavegameFolder final : public TVSavegameFolder {
public:
    explicit TVDiskSavegameFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return m_folder; }

    std::vector<std::string> ListSavegames() const override;
    bool Exists(std::string_view name) const override;
    std::optional<std::vector<std::byte>> Read(std::string_view name, std::size_t maxBytes,
                                               std::string& error) const override;
    bool Write(std::string_view name, std::span<const std::byte> bytes, std::string& error) override;
    bool Remove(std::string_view name, std::string& error) override;

private:
    std::optional<std::filesystem::path> Find(std::string_view name) const;
    std::filesystem::path m_folder;
};

// The thumbnail JPEG stored in a saved game's file, after its title and save
// time; empty when the file holds none, cannot be read, is not a savegame or
// gives a length beyond any picture of the view. Reads no more of the file
// than the thumbnail's end.
std::vector<std::byte> ReadSavegameThumbnailJpeg(const TVSavegameFolder& folder, std::string_view name);

// One entry of the saved-games list.
struct TVSaveSlotItem {
    std::string fileName;
    std::u16string title;
};

// The saved-games dialog without its widgets: the list of titles, the edit
// box, the selection and which buttons are enabled. The shell's dialog calls
// one operation per event and shows the state after it.
class TVSavedGamesList {
public:
    // Filled each time the dialog opens: every ".m4s" file of the folder but
    // "default.m4s" (exact), with its title. The entry of `title` (ignoring
    // case) is selected, the current game's own file first when several share
    // it. Folder and boxes serve "&Delete" until Close.
    void Show(TVSavegameFolder& folder, win::TVMessageBoxes& boxes, bool loadMode, std::u16string_view title,
              std::string_view currentFileName);
    // The dialog closes: the list is emptied.
    void Close();

    bool LoadMode() const { return m_loadMode; }
    // The folder listed, until Close; nullptr otherwise.
    TVSavegameFolder* Folder() const { return m_folder; }
    const std::vector<TVSaveSlotItem>& Entries() const { return m_entries; }
    std::optional<std::size_t> Selection() const { return m_selection; }
    const std::u16string& EditText() const { return m_editText; }
    bool OkEnabled() const { return m_okEnabled; }
    bool DeleteEnabled() const { return m_deleteEnabled; }

    // A click on an entry (nothing: on no entry).
    void Select(std::optional<std::size_t> index);
    // A double click: select it and press OK; returns whether OK closed it.
    bool Activate(std::size_t index);
    void SetEditText(std::u16string text);
    // "&OK": false while it is disabled. The chosen title is the edit text,
    // the chosen file that of the selected entry when its title is the edit
    // text, else of the first entry with that title, else none (a new save).
    bool Ok();
    // "&Delete": the selected entry when its title is the edit text, else the
    // first entry with that title, else the selected one; asks first, then
    // deletes its file and the entry.
    void Delete();

    const std::string& ChosenFileName() const { return m_chosenFileName; }
    const std::u16string& ChosenTitle() const { return m_chosenTitle; }

private:
    std::optional<std::size_t> EntryForEditText() const;

    TVSavegameFolder* m_folder = nullptr;
    win::TVMessageBoxes* m_boxes = nullptr;
    bool m_loadMode = false;
    std::vector<TVSaveSlotItem> m_entries;
    std::optional<std::size_t> m_selection;
    std::u16string m_editText;
    bool m_okEnabled = false;
    bool m_deleteEnabled = false;
    std::string m_chosenFileName;
    std::u16string m_chosenTitle;
};

// The shell's saved-games dialog.
class TVSavedGamesDialog {
public:
    virtual ~TVSavedGamesDialog() = default;
    // Shows the filled list modally under the caption ("Load game", "Save
    // game"); true when it was closed with OK (TVSavedGamesList::Ok).
    virtual bool ShowModal(std::string_view caption, TVSavedGamesList& list) = 0;
};

// Title comparison of the dialog: equal ignoring the case of ASCII letters.
bool SameSaveTitle(std::u16string_view a, std::u16string_view b);

// The rules applied to the saved values before a save, so the file shows what
// the game counts as done; undone when the guard goes, on every path. They
// change only saved values, never the live game.
class TVPreSaveRules {
public:
    explicit TVPreSaveRules(StateSlotTable& slots);
    ~TVPreSaveRules();
    TVPreSaveRules(const TVPreSaveRules&) = delete;
    TVPreSaveRules& operator=(const TVPreSaveRules&) = delete;

private:
    void Set(TVStateSlot slot);

    StateSlotTable& m_slots;
    std::vector<std::pair<TVSavedVariable*, bool>> m_changed;
};

// The start template of an edition inside the mounted archives.
std::string_view StartTemplatePath(TVEdition edition);

struct TVFlowEdition {
    TVEdition mode = TVEdition::None;
    bool savesAllowed = false;
    std::filesystem::path journalFolder;
};
// The selected edition of the installation; nothing when none is selected.
std::optional<TVFlowEdition> FlowEditionOf(const TGameInstallation& installation);

// What the flows need of the rest of the program; the shell fills it.
class TVGameFlowHost {
public:
    virtual ~TVGameFlowHost() = default;
    virtual std::optional<TVFlowEdition> Edition() const = 0;
    virtual TVSavegameFolder& SavegameFolder() = 0;
    // The item of the mounted archives at the path; nothing when missing.
    virtual std::optional<TVStream> OpenArchiveItem(std::string_view path) = 0;
    // The world of the loaded node; world 6 is the interface world, where the
    // game itself cannot save.
    virtual std::uint8_t CurrentWorld() const = 0;
    virtual void ShowEditionInterface(TVEdition edition) = 0;
    // The state tabs show the game that was just started or opened.
    virtual void RefreshStateTabs(TVEdition /*edition*/) {}
    virtual void SelectWorldZoneNode(int world, int zone, int node) = 0;
    virtual void ResetWorldHandlerFlag() = 0;
    // The node loader reads and clears it after the next load.
    virtual void SetGameStarted() = 0;
};

using TVUtcClock = std::function<std::chrono::system_clock::time_point()>;

class TVGameFlows {
public:
    // Nothing is owned; all must outlive the flows. Without a clock, the
    // system clock.
    TVGameFlows(TVSavegame& savegame, StateSlotTable& slots, TVLiveGame& live, TVGameFlowHost& host,
                win::TVMessageBoxes& boxes, TVSavedGamesDialog& dialog, TVThumbnailEncoder encoder,
                TVUtcClock clock = {});

    // A new game from the edition's start template. `askToSaveFirst` false:
    // the edition switch, which has asked already.
    bool NewGame(bool askToSaveFirst = true);
    bool OpenGame();
    bool SaveGame();
    // May the program close? Asks to save a loaded game where saves are allowed.
    bool ConfirmQuit();
    // The edition switch leaves the game: it is emptied, and its file, which
    // lies in the folder of the edition left, is forgotten.
    void ClearGame();
    // The question before a game is replaced; true when the action may go on
    // (saved, not wanted, or not asked).
    bool OfferToSaveFirst(std::string_view caption, std::string_view worldSixQuestion);

    bool IsGameLoaded() const { return m_savegame.IsLoaded(); }
    // The file of the current game in the savegame folder; empty when it has
    // none yet.
    const std::string& SavegameFileName() const { return m_savegameFileName; }
    const std::u16string& SavegameTitle() const { return m_savegameTitle; }
    TVSavedGamesList& SavedGamesList() { return m_list; }

private:
    std::optional<TVFlowEdition> RequireEdition();
    bool ChooseInDialog(std::string_view caption, bool loadMode);
    // Replaces the current game by the fresh one and makes it live.
    void MakeLive(TVSavegame& fresh, const TVFlowEdition& edition);
    std::string UnusedFileName(const TVSystemTime& time, std::string_view replacing) const;
    void Tell(std::string text, std::string_view caption, win::TVMessageKind kind);

    TVSavegame& m_savegame;
    StateSlotTable& m_slots;
    TVLiveGame& m_live;
    TVGameFlowHost& m_host;
    win::TVMessageBoxes& m_boxes;
    TVSavedGamesDialog& m_dialog;
    TVThumbnailEncoder m_encoder;
    TVUtcClock m_clock;
    TVSavedGamesList m_list;
    std::string m_savegameFileName;
    std::u16string m_savegameTitle;
};

}  // namespace vt
