/*
 * Each flow runs as a chain of checks that ends with false at the first refusal or failure, and
 * the current game is touched late in that chain. New and opened games meet in MakeLive, which
 * swaps the loaded model in and activates it; saving goes the other way, from live values through
 * a snapshot to bytes on disk. The saved-games list is refilled for each dialog run, and its
 * chosen file and title carry the user's answer back to the flow after the dialog has closed. File
 * name and title of the current game are remembered between flows to preselect its entry the next
 * time.
 */
#include "app/model/savegame/game_flows.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/file/game_strings.h"
#include "core/log.h"
#include "platform/atomic_file.h"
#include "platform/case_insensitive_path.h"

namespace vt {

namespace {

using win::TVMessageButtons;
using win::TVMessageKind;
using win::TVMessageResult;

constexpr std::string_view kChooseGameFirst = "Please choose a game first by using the Options menu.";
constexpr std::string_view kSaveFirst = "Do you want to save this game?";
constexpr std::string_view kDefaultSavegame = "default.m4s";
// The dialog reads a title from the file's head; a longer title reads the file.
constexpr std::size_t kTitleHeadBytes = 16 + 2 * 1024;

// Folds A to Z and leaves other letters alone: "ÄRA" equals "Ära" under this rule, but not "ära".
char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

TVMessageResult Ask(win::TVMessageBoxes& boxes, std::string_view text, std::string_view caption,
                    TVMessageButtons buttons, TVMessageKind kind)
{
    win::TVMessageBox box;
    box.text = std::string(text);
    box.caption = std::string(caption);
    box.kind = kind;
    box.buttons = buttons;
    return boxes.Show(box);
}

}  // namespace

// --- the disk folder ---

std::optional<std::filesystem::path> TVDiskSavegameFolder::Find(std::string_view name) const
{
    // A slash would let a name reach outside the folder's own entries, so such a name, like an
    // empty one, counts as not found.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    return FindPathCaseInsensitive(m_folder / std::string(name));
}

std::vector<std::string> TVDiskSavegameFolder::ListSavegames() const
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be opened gives an empty loop and so
    // an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        std::string name = entry.path().filename().string();
        // The length must exceed 4, so a file called just ".m4s" is left out.
        if (name.size() > 4 && EqualsIgnoreCaseAscii(std::string_view(name).substr(name.size() - 4), ".m4s"))
            names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting keeps the list stable between runs. The
    // comparison is by bytes: "B.m4s" comes before "a.m4s".
    std::sort(names.begin(), names.end());
    return names;
}

bool TVDiskSavegameFolder::Exists(std::string_view name) const
{
    const std::optional<std::filesystem::path> path = Find(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<std::byte>> TVDiskSavegameFolder::Read(std::string_view name, std::size_t maxBytes,
                                                                 std::string& error) const
{
    const std::optional<std::filesystem::path> path = Find(name);
    std::ifstream in;
    if (path)
        in.open(*path, std::ios::binary);
    // A stream that was not opened still tests as good, but reading from it fails; see the path
    // check above, which decides whether an open is tried.
    if (!in) {
        error = "cannot open \"" + (m_folder / std::string(name)).string() + "\"";
        return std::nullopt;
    }
    std::vector<std::byte> bytes;
    constexpr std::size_t kChunk = 1 << 16;
    // Grows by at most 64 KiB a turn, so a limit of SIZE_MAX costs no more memory than the file
    // needs. A file of 100000 bytes arrives as 65536 and then 34464 bytes; the second read comes
    // up short, which fails the stream and ends the loop.
    while (bytes.size() < maxBytes) {
        const std::size_t at = bytes.size();
        const std::size_t want = std::min(kChunk, maxBytes - at);
        bytes.resize(at + want);
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(want));
        // Cuts the buffer back to what really arrived, so no zero filler is left after the file's
        // last byte.
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    // Reaching the end of the file also fails the stream, but does not set the bad bit, which
    // stands for a real read error.
    if (in.bad()) {
        error = "cannot read \"" + path->string() + "\"";
        return std::nullopt;
    }
    return bytes;
}

bool TVDiskSavegameFolder::Write(std::string_view name, std::span<const std::byte> bytes, std::string& error)
{
    if (name.empty() || name.find('/') != std::string_view::npos) {
        error = "no file name: \"" + std::string(name) + "\"";
        return false;
    }
    // The result of making the folder is not looked at here; the caller learns of success or
    // failure from the write.
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    // An existing file of that name in another letter case is the one replaced.
    const std::filesystem::path path = Find(name).value_or(m_folder / std::string(name));
    return WriteFileAtomically(path, bytes, error);
}

bool TVDiskSavegameFolder::Remove(std::string_view name, std::string& error)
{
    const std::optional<std::filesystem::path> path = Find(name);
    // A file that is not there counts as removed, so callers can repeat a removal.
    if (!path)
        return true;
    std::error_code ec;
    // remove returns false without an error code when the file vanished after the lookup, and that
    // is a success too.
    if (!std::filesystem::remove(*path, ec) && ec) {
        error = "cannot delete \"" + path->string() + "\": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::byte> ReadSavegameThumbnailJpeg(const TVSavegameFolder& folder, std::string_view name)
{
    // Beyond any picture of the view or title of a game: a damaged file.
    constexpr std::uint32_t kMaxThumbnailBytes = 16u << 20;
    // The limits are checked before a count is used as a size: a damaged count of 0xFFFFFFFF units
    // would otherwise ask for a read of about 8 GB.
    constexpr std::uint32_t kMaxTitleUnits = 1u << 20;
    constexpr std::size_t kHeadBytes = 16;  // tag, version, the title's count
    constexpr std::size_t kSaveTimeBytes = 32;
    std::string error;
    try {
        // The folder reads from the file's start and takes no offset, so the file is read three
        // times, each time a little further: to the title's count, to the thumbnail's length, to
        // the thumbnail's end.
        std::optional<std::vector<std::byte>> head = folder.Read(name, kHeadBytes, error);
        if (!head)
            return {};
        TVStream headStream(*head, std::string(name));
        if (ReadSavegameVersion(headStream) < 0)
            return {};
        const std::uint32_t units = headStream.ReadU32();
        if (units > kMaxTitleUnits)
            return {};
        // A title unit takes two bytes. With a title of 5 units the length lies at 16 + 10 + 32 =
        // 58, so the second read asks for 62 bytes; a thumbnail of 1000 bytes then makes the third
        // read 1062 bytes.
        const std::size_t lengthAt = kHeadBytes + 2 * std::size_t{units} + kSaveTimeBytes;
        head = folder.Read(name, lengthAt + 4, error);
        if (!head)
            return {};
        TVStream lengthStream(*head, std::string(name));
        lengthStream.Seek(lengthAt);
        const std::uint32_t length = lengthStream.ReadU32();
        if (length == 0 || length > kMaxThumbnailBytes)
            return {};
        std::optional<std::vector<std::byte>> bytes = folder.Read(name, lengthAt + 4 + length, error);
        // Read may return fewer bytes than asked for, so a file cut off inside its picture is
        // recognised by its size.
        if (!bytes || bytes->size() != lengthAt + 4 + length)
            return {};
        bytes->erase(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(lengthAt + 4));
        // The vector sits inside an optional, so without the move it would be copied on return.
        return std::move(*bytes);
    } catch (const TVStreamError&) {
        // The file ends before its thumbnail's length.
        return {};
    }
}

// --- the saved-games list ---

bool SameSaveTitle(std::u16string_view a, std::u16string_view b)
{
    // The sizes are compared first because std::equal is given no end for b and would run past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

void TVSavedGamesList::Show(TVSavegameFolder& folder, win::TVMessageBoxes& boxes, bool loadMode,
                            std::u16string_view title, std::string_view currentFileName)
{
    m_folder = &folder;
    m_boxes = &boxes;
    m_loadMode = loadMode;
    m_entries.clear();
    m_selection.reset();
    // The last answer is cleared here and not in Close, so a cancelled dialog cannot hand back the
    // choice of an earlier run. The edit text is kept.
    m_chosenFileName.clear();
    m_chosenTitle.clear();
    for (const std::string& name : folder.ListSavegames()) {
        if (name == kDefaultSavegame)
            continue;
        std::string error;
        std::optional<std::vector<std::byte>> head = folder.Read(name, kTitleHeadBytes, error);
        std::optional<std::u16string> entryTitle;
        if (head)
            entryTitle = ReadSavegameTitle(*head);
        // A head of exactly 2064 bytes may have been cut inside a long title, so the whole file is
        // tried. A shorter head already was the whole file, and reading it again would change
        // nothing.
        if (head && !entryTitle && head->size() == kTitleHeadBytes)
            if ((head = folder.Read(name, SIZE_MAX, error)))
                entryTitle = ReadSavegameTitle(*head);
        if (!entryTitle) {
            // If the second read fails, head is empty and the read's own error is logged; if bytes
            // are there, the title in them is at fault.
            TVLog::WarningLine("The saved game \"" + name + "\" is not listed: " +
                               (head ? std::string("its title cannot be read") : error));
            continue;
        }
        m_entries.push_back({name, std::move(*entryTitle)});
    }

    // The first matching title is taken for now, and the current game's own file replaces it and
    // ends the search. With "Camp" in a.m4s and "camp" in b.m4s, the second is selected when b.m4s
    // is current, else the first.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!SameSaveTitle(m_entries[i].title, title))
            continue;
        if (!m_selection || m_entries[i].fileName == currentFileName)
            m_selection = i;
        if (m_entries[i].fileName == currentFileName)
            break;
    }
    m_deleteEnabled = m_selection.has_value();
    // Loading needs an existing entry, while saving needs a title, which may be new.
    m_okEnabled = loadMode ? m_selection.has_value() : !m_editText.empty();
}

// The chosen file name and title stay, since the flows read them after the dialog has closed.
void TVSavedGamesList::Close()
{
    m_entries.clear();
    m_selection.reset();
    m_folder = nullptr;
    m_boxes = nullptr;
}

void TVSavedGamesList::Select(std::optional<std::size_t> index)
{
    // An index past the end is treated as a click on no entry, so a set selection can be used to
    // index the entries.
    if (index && *index >= m_entries.size())
        index.reset();
    m_selection = index;
    // Clearing the selection leaves the edit text and the OK button as they are; picking an entry
    // sets both through SetEditText.
    if (m_selection)
        SetEditText(m_entries[*m_selection].title);
    m_deleteEnabled = m_selection.has_value();
}

bool TVSavedGamesList::Activate(std::size_t index)
{
    if (index >= m_entries.size())
        return false;
    Select(index);
    // Selecting copies the entry's title into the edit text first, so OK resolves to this very
    // entry even if another has the same title. An entry with an empty title leaves OK disabled,
    // and the result is false.
    return Ok();
}

void TVSavedGamesList::SetEditText(std::u16string text)
{
    m_editText = std::move(text);
    m_okEnabled = !m_editText.empty();
}

std::optional<std::size_t> TVSavedGamesList::EntryForEditText() const
{
    // The entry the user picked wins over another of the same title.
    if (m_selection && SameSaveTitle(m_entries[*m_selection].title, m_editText))
        return m_selection;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (SameSaveTitle(m_entries[i].title, m_editText))
            return i;
    return std::nullopt;
}

bool TVSavedGamesList::Ok()
{
    if (!m_okEnabled)
        return false;
    m_chosenTitle = m_editText;
    const std::optional<std::size_t> entry = EntryForEditText();
    // An empty file name tells the caller that no listed entry has this title; when saving, that
    // means a new file with no question about overwriting.
    m_chosenFileName = entry ? m_entries[*entry].fileName : std::string();
    return true;
}

void TVSavedGamesList::Delete()
{
    const std::optional<std::size_t> entry = EntryForEditText() ? EntryForEditText() : m_selection;
    if (!entry || !m_folder || !m_boxes)
        return;
    TVSavegameFolder& folder = *m_folder;
    win::TVMessageBoxes& boxes = *m_boxes;
    // Nothing is changed before the answer is Yes. Any other result leaves both file and entry in
    // place.
    if (Ask(boxes, "Are you sure you want to delete this game?", "Delete game", TVMessageButtons::YesNo,
            TVMessageKind::Question) != TVMessageResult::Yes)
        return;
    std::string error;
    // A file that is already gone skips the removal, and its entry is still dropped below. A
    // failed removal keeps the entry, so the list goes on showing what is on disk.
    if (folder.Exists(m_entries[*entry].fileName) && !folder.Remove(m_entries[*entry].fileName, error)) {
        Ask(boxes, "The saved game could not be deleted: " + error, "Delete game", TVMessageButtons::Ok,
            TVMessageKind::Error);
        return;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*entry));
    // Erasing shifts the entries behind it down by one, so a kept index could point at the wrong
    // game or past the end.
    m_selection.reset();
    m_deleteEnabled = false;
}

// --- the rules around a save ---

TVPreSaveRules::TVPreSaveRules(StateSlotTable& slots) : m_slots(slots)
{
    constexpr TVStateSlot kShamanFirstTimeZ04N020 = StateSlot("mainage_general", "is_shaman_first_time_z04_n020");
    constexpr TVStateSlot kShamanFirstTimeZ04N090 = StateSlot("mainage_general", "is_shaman_first_time_z04_n090");
    constexpr TVStateSlot kShamanZ04N090 = StateSlot("mainage_general", "is_shaman_z04_n090");
    constexpr TVStateSlot kShamanHotelN50 = StateSlot("mainage_general", "is_shaman_hotel_n50");
    constexpr TVStateSlot kZizurodoFirstTimeN130 = StateSlot("mainage_general", "is_zizurodo_first_time_n130");
    constexpr TVStateSlot kZizurodoN130 = StateSlot("mainage_general", "is_zizurodo_n130");
    constexpr TVStateSlot kTestPersonalityBeginN50 = StateSlot("mainage_general", "is_test_personality_begin_n50");
    constexpr TVStateSlot kPersonality = StateSlot("personality_test", "player_personality_var");

    // A value of 0 or below counts as no personality yet.
    const bool personality = slots.GetS8(kPersonality) > 0;
    // Example: with z04_n020 false, z04_n090 true, no personality and hotel_n50 false, both
    // is_shaman_z04_n090 and is_shaman_hotel_n50 are set. If is_zizurodo_first_time_n130 is true
    // as well, is_zizurodo_n130 follows, and the rule after this block does not apply.
    if (!slots.GetBool(kShamanFirstTimeZ04N020)) {
        if (slots.GetBool(kShamanFirstTimeZ04N090)) {
            Set(kShamanZ04N090);
            if (!personality && !slots.GetBool(kShamanHotelN50))
                Set(kShamanHotelN50);
        }
        if (slots.GetBool(kZizurodoFirstTimeN130))
            Set(kZizurodoN130);
    }
    // Stands outside the block above, so it applies whatever the value of
    // is_shaman_first_time_z04_n020.
    if (!slots.GetBool(kZizurodoFirstTimeN130) && !personality)
        Set(kTestPersonalityBeginN50);
}

void TVPreSaveRules::Set(TVStateSlot slot)
{
    // A slot without a variable is skipped, so nothing is recorded for it and the destructor has
    // nothing to restore. The recorded pointers must stay valid for as long as the guard lives.
    TVSavedVariable* v = m_slots.Variable(slot);
    if (!v)
        return;
    m_changed.emplace_back(v, v->Value().GetBool());
    v->Value().SetBool(true);
}

TVPreSaveRules::~TVPreSaveRules()
{
    // Newest first, so a variable recorded twice would end with the value it had before the first
    // change.
    for (auto it = m_changed.rbegin(); it != m_changed.rend(); ++it)
        it->first->Value().SetBool(it->second);
}

// --- the flows ---

std::string_view StartTemplatePath(TVEdition edition)
{
    // The cases are spelled out without a default, so a compiler can warn when an edition is added
    // and not handled here.
    switch (edition) {
    case TVEdition::LongDemo: return "/common/save/long.m4s";
    case TVEdition::ShortDemo: return "/common/save/short.m4s";
    case TVEdition::Full:
    case TVEdition::Dvd:
    case TVEdition::None: break;
    }
    return "/common/save/full.m4s";
}

std::optional<TVFlowEdition> FlowEditionOf(const TGameInstallation& installation)
{
    const TVGame* current = installation.Current();
    if (!current || installation.Edition() == TVEdition::None)
        return std::nullopt;
    return TVFlowEdition{installation.Edition(), current->SavesAllowed, current->JournalFolder};
}

TVGameFlows::TVGameFlows(TVSavegame& savegame, StateSlotTable& slots, TVLiveGame& live, TVGameFlowHost& host,
                         win::TVMessageBoxes& boxes, TVSavedGamesDialog& dialog, TVThumbnailEncoder encoder,
                         TVUtcClock clock)
    : m_savegame(savegame),
      m_slots(slots),
      m_live(live),
      m_host(host),
      m_boxes(boxes),
      m_dialog(dialog),
      m_encoder(std::move(encoder)),
      m_clock(clock ? std::move(clock) : TVUtcClock([] { return std::chrono::system_clock::now(); }))
{
}

void TVGameFlows::Tell(std::string text, std::string_view caption, TVMessageKind kind)
{
    // Errors go to the log as well as to the box; warnings and questions are shown without a log
    // line.
    if (kind == TVMessageKind::Error)
        TVLog::ErrorLine(text);
    Ask(m_boxes, text, caption, TVMessageButtons::Ok, kind);
}

std::optional<TVFlowEdition> TVGameFlows::RequireEdition()
{
    std::optional<TVFlowEdition> edition = m_host.Edition();
    if (!edition)
        Ask(m_boxes, kChooseGameFirst, "Error", TVMessageButtons::Ok, TVMessageKind::Warning);
    return edition;
}

bool TVGameFlows::OfferToSaveFirst(std::string_view caption, std::string_view worldSixQuestion)
{
    // Asks the host directly and not through RequireEdition: a missing edition means there is
    // nothing to offer, not something to complain about.
    const std::optional<TVFlowEdition> edition = m_host.Edition();
    if (!m_savegame.IsLoaded() || !edition || !edition->savesAllowed)
        return true;
    switch (Ask(m_boxes, kSaveFirst, caption, TVMessageButtons::YesNoCancel, TVMessageKind::Question)) {
    case TVMessageResult::No: return true;
    case TVMessageResult::Yes: break;
    case TVMessageResult::Cancel:
    // Cancel stops the action that was about to replace the game, unlike No, which lets it go on
    // unsaved.
    case TVMessageResult::Ok: return false;
    }
    // Yes to saving cannot be carried out in world 6, so a second question asks whether to go on
    // without it. No save is made on this path.
    if (m_host.CurrentWorld() == 6)
        return Ask(m_boxes, worldSixQuestion, "Error", TVMessageButtons::YesNo, TVMessageKind::Warning) ==
               TVMessageResult::Yes;
    // A save that is cancelled or fails gives false, so the caller stops and the unsaved game
    // stays loaded.
    return SaveGame();
}

void TVGameFlows::MakeLive(TVSavegame& fresh, const TVFlowEdition& edition)
{
    // The game must be taken over before it is activated, because activation works on the member
    // and not on the fresh model, whose contents have been moved away by then.
    m_savegame.TakeGame(std::move(fresh));
    const TVActivationReport report = m_savegame.Activate(m_live, m_slots, edition.journalFolder);
    // Failed pictures do not undo the activation: the game is live by now, and the box names just
    // the first error.
    if (!report.pictureErrors.empty())
        Tell("Some journal pictures could not be written to the journal folder; the game keeps them and will "
             "save them. " +
                 report.pictureErrors.front(),
             "Journal", TVMessageKind::Warning);
}

bool TVGameFlows::NewGame(bool askToSaveFirst)
{
    const std::optional<TVFlowEdition> edition = RequireEdition();
    if (!edition)
        return false;
    // The edition is required before this question, so the user is not asked to save for a new
    // game that could not start.
    if (askToSaveFirst &&
        !OfferToSaveFirst("New game", "Unable to save in the current node. Do you want to create a new game anyway?"))
        return false;

    const std::string_view path = StartTemplatePath(edition->mode);
    std::optional<TVStream> stream = m_host.OpenArchiveItem(path);
    if (!stream) {
        Tell("The start template \"" + std::string(path) + "\" is missing from the game's archives.", "New game",
             TVMessageKind::Error);
        return false;
    }
    const bool shortDemo = edition->mode == TVEdition::ShortDemo;
    // Loading into a separate model means that a damaged template leaves the current game as it
    // was.
    TVSavegame fresh;
    std::string error;
    if (!fresh.Load(*stream, shortDemo ? kSavegameVersion1 : kSavegameVersion3, error)) {
        Tell("Damaged savegame \"" + std::string(path) + "\": " + error, "New game", TVMessageKind::Error);
        return false;
    }
    MakeLive(fresh, *edition);
    // A new game has no file yet. With the old name kept, the next save dialog could prefer the
    // previous game's entry.
    m_savegameFileName.clear();

    m_host.ShowEditionInterface(edition->mode);
    m_host.RefreshStateTabs(edition->mode);
    // Must precede the node selection below, since the node loader looks at this mark after its
    // next load.
    m_host.SetGameStarted();
    m_host.SelectWorldZoneNode(6, 1, shortDemo ? 12 : 21);
    m_host.ResetWorldHandlerFlag();
    return true;
}

bool TVGameFlows::ChooseInDialog(std::string_view caption, bool loadMode)
{
    // The title and file of the current game go in to preselect its entry. Closing the list
    // afterwards, on OK and cancel alike, drops its pointers to the folder and the boxes.
    m_list.Show(m_host.SavegameFolder(), m_boxes, loadMode, m_savegameTitle, m_savegameFileName);
    const bool ok = m_dialog.ShowModal(caption, m_list);
    m_list.Close();
    return ok;
}

bool TVGameFlows::OpenGame()
{
    const std::optional<TVFlowEdition> edition = RequireEdition();
    if (!edition)
        return false;
    if (!OfferToSaveFirst("Open game", "Unable to save in the current node. Do you want to open a game anyway?"))
        return false;
    if (!ChooseInDialog("Load game", true))
        return false;

    const std::string name = m_list.ChosenFileName();
    TVSavegameFolder& folder = m_host.SavegameFolder();
    // The file may have gone while the dialog was open, and an edit text that matches no entry
    // gives an empty name.
    if (name.empty() || !folder.Exists(name)) {
        TVLog::WarningLine("The saved game \"" + name + "\" chosen to open does not exist");
        return false;
    }
    std::string error;
    std::optional<std::vector<std::byte>> bytes = folder.Read(name, SIZE_MAX, error);
    if (!bytes) {
        Tell("The saved game \"" + name + "\" cannot be read: " + error, "Open game", TVMessageKind::Error);
        return false;
    }
    TVStream stream = TVStream::FromBytes(std::move(*bytes), name);
    TVSavegame fresh;
    if (!fresh.Load(stream, edition->mode == TVEdition::ShortDemo ? kSavegameVersion1 : kSavegameVersion3, error)) {
        Tell("Damaged savegame \"" + name + "\": " + error, "Open game", TVMessageKind::Error);
        return false;
    }
    MakeLive(fresh, *edition);
    // Set after the load has succeeded, so a failed open leaves the current game tied to its own
    // file.
    m_savegameFileName = name;
    m_savegameTitle = m_list.ChosenTitle();

    m_host.SetGameStarted();
    if (edition->mode != TVEdition::Dvd)
        m_host.ShowEditionInterface(edition->mode);
    // The DVD's interface is shown already, but its tabs still show the game
    // that was replaced.
    m_host.RefreshStateTabs(edition->mode);
    m_host.ResetWorldHandlerFlag();
    return true;
}

std::string TVGameFlows::UnusedFileName(const TVSystemTime& time, std::string_view replacing) const
{
    const std::string base = SavegameFileNameOf(time);
    const TVSavegameFolder& folder = m_host.SavegameFolder();
    // Two saves within one second get one name; the second must not take the
    // place of another game's file.
    std::string name = base;
    // The base must end in a four-character extension: "X.m4s" becomes "X-2.m4s", then "X-3.m4s",
    // until a name is free. A taken name is still accepted when it is the file being replaced, as
    // the user has agreed to lose that one.
    for (int n = 2; folder.Exists(name) && !EqualsIgnoreCaseAscii(name, replacing); ++n)
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".m4s";
    return name;
}

bool TVGameFlows::SaveGame()
{
    const std::optional<TVFlowEdition> edition = RequireEdition();
    if (!edition)
        return false;
    if (!m_savegame.IsLoaded()) {
        Tell("There is no game to save.", "Save game", TVMessageKind::Warning);
        return false;
    }
    std::string replacing;
    // A No to overwriting returns to the dialog instead of ending the save; cancelling the dialog
    // is the way out.
    for (;;) {
        if (!ChooseInDialog("Save game", false))
            return false;
        // Stored before the overwrite question, so that after a No the dialog comes back with the
        // entry of this title selected.
        m_savegameTitle = m_list.ChosenTitle();
        replacing = m_list.ChosenFileName();
        if (replacing.empty() || Ask(m_boxes, "Would you like to overwrite this saved game?", "Save",
                                     TVMessageButtons::YesNo, TVMessageKind::Question) == TVMessageResult::Yes)
            break;
    }

    // One reading of the clock serves both the file name and the save time in the snapshot, so the
    // two agree.
    const TVSystemTime time = UtcSystemTime(m_clock());
    TVSavegameFolder& folder = m_host.SavegameFolder();
    const std::string name = UnusedFileName(time, replacing);

    std::string error;
    std::optional<std::vector<std::byte>> bytes;
    TVSaveSnapshot snapshot;
    try {
        // The live values are copied back before the rules run; copied later, they could overwrite
        // what the rules have set.
        m_savegame.CopyLiveValuesBack();
        // The guard lives to the end of the try block, so its changes are in the built bytes but
        // are undone before the file is written, and also when an exception leaves the block.
        const TVPreSaveRules rules(m_slots);
        snapshot = m_savegame.PrepareSave(m_live, m_encoder, m_savegameTitle, time);
        bytes = m_savegame.BuildFile(snapshot, error);
    } catch (const std::exception& e) {
        error = e.what();
        bytes.reset();
    }
    if (!bytes || !folder.Write(name, *bytes, error)) {
        Tell("The game could not be saved: " + error, "Save game", TVMessageKind::Error);
        return false;
    }
    // Only now that the new file is complete does the old one go.
    if (!replacing.empty() && !EqualsIgnoreCaseAscii(replacing, name) && !folder.Remove(replacing, error))
        TVLog::WarningLine("The replaced saved game stays: " + error);
    // The snapshot is committed after the write, so a failed save leaves the model as not saved.
    m_savegame.CommitSave(std::move(snapshot));
    m_savegameFileName = name;
    return true;
}

void TVGameFlows::ClearGame()
{
    m_savegame.Clear();
    m_savegameFileName.clear();
}

bool TVGameFlows::ConfirmQuit()
{
    const std::optional<TVFlowEdition> edition = m_host.Edition();
    // With no game loaded, no edition selected or saves not allowed, the program may close without
    // a question.
    if (!m_savegame.IsLoaded() || !edition || !edition->savesAllowed)
        return true;
    switch (Ask(m_boxes, kSaveFirst, "Quitting", TVMessageButtons::YesNoCancel, TVMessageKind::Question)) {
    case TVMessageResult::No: return true;
    // A cancelled or failed save keeps the program open, so the game is not lost by quitting.
    case TVMessageResult::Yes: return SaveGame();
    case TVMessageResult::Cancel:
    case TVMessageResult::Ok: break;
    }
    return false;
}

}  // namespace vt
