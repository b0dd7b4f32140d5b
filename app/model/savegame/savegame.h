#pragma once
// TVSavegame: the one game the editor has loaded, held as objects between a
// load and the next save: title, save time, camera angles, the view's
// thumbnail, position, the saved game-state variables by group, the game's
// carried item groups and triples, the 999 journal slots and the view matrix.
// The file layout is savegame_codec.h.
//
// A game is read in two steps so that a damaged file never harms the game in
// memory: Load reads a file into an empty model and either takes all of it or
// nothing; only then does the caller clear the current game, take the new one
// (TakeGame) and make it the live one (Activate: bind and apply the saved
// variables, bind the state slots, write the journal pictures, set the camera
// and the node to load). A save likewise builds the whole file in memory
// (PrepareSave, BuildFile) and changes the model only once the file is written
// (CommitSave).
//
// While a game is live, each journal slot i that has a picture owns the file
// "picture" + i in the journal folder; clearing or destroying the model
// deletes exactly those files. Everything here runs on the GUI thread.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/savegame/savegame_codec.h"
#include "app/model/savegame/state_binding.h"
#include "core/math/math_matrix.h"

namespace vt {

class StateSlotTable;
class TVStream;

// The Windows system-time record the file stores (UTC).
struct TVSystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;  // 0 Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
    friend bool operator==(const TVSystemTime&, const TVSystemTime&) = default;
};

TVSystemTime UtcSystemTime(std::chrono::system_clock::time_point time);
// "%d.%d.%d___%d_%d_%d.m4s" of year, month, day, hour, minute and second,
// without padding: 14:07:09 UTC on 5 March 2007 gives "2007.3.5___14_7_9.m4s".
std::string SavegameFileNameOf(const TVSystemTime& time);

struct TVNodePosition {
    std::int32_t world = 0;
    std::int32_t zone = 0;
    std::int32_t node = 0;
    friend bool operator==(const TVNodePosition&, const TVNodePosition&) = default;
};

// Degrees.
struct TVCameraAngles {
    float pitch = 0;
    float yaw = 0;
    float roll = 0;
};

// A picture of the view: top-down rows of `width` pixels, four bytes each in
// the order blue, green, red, unused.
struct TVThumbnail {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::byte> pixels;
    bool Empty() const { return width == 0 || height == 0; }
};

// Encodes a picture as a baseline colour JPEG of the quality; an empty result
// when it could not (the save then stores no thumbnail). The shell fills it
// with the renderer's JPEG encoder.
using TVThumbnailEncoder = std::function<std::vector<std::byte>(const TVThumbnail& picture, int quality)>;
inline constexpr int kThumbnailJpegQuality = 90;

// What the saved game touches in the running game: the scene's state
// variables, the camera, the node loader and the view. The shell fills it;
// tests fake it.
class TVLiveGame : public TVStatePathResolver {
public:
    virtual TVCameraAngles CameraAngles() const = 0;
    // Sets the yaw, then the pitch; the camera applies its limits.
    virtual void SetCameraAngles(float yaw, float pitch) = 0;
    // The node loaded now.
    virtual TVNodePosition CurrentNode() const = 0;
    // The node to load at the next frame.
    virtual void SetTargetNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) = 0;
    // The node loader's previous node := "w0_z00_n000".
    virtual void ResetPreviousNode() = 0;
    // The view as last drawn; nothing where it cannot be captured (the
    // software device), and the saved game then keeps its last thumbnail.
    virtual std::optional<TVThumbnail> CaptureView() = 0;
};

class TVSavedStateGroup {
public:
    explicit TVSavedStateGroup(std::string name) : m_name(std::move(name)) {}
    // Without "global.state." ("zazuvur_general"), every byte as stored; the
    // game knows the group by the text up to a NUL (TextAsTheGameReads).
    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<TVSavedVariable>>& Variables() const { return m_variables; }
    TVSavedVariable& Add(std::unique_ptr<TVSavedVariable> variable);
    // The first variable stored under that name, byte for byte; nullptr when
    // none.
    TVSavedVariable* Find(std::string_view name) const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<TVSavedVariable>> m_variables;
};

// The game's own records, carried from the loaded file to the next save.
using TVSavedItem = TVSavegameItemRecord;
using TVSavedItemGroup = TVSavegameItemGroupRecord;
using TVSavedTriple = TVSavegameTripleRecord;

struct TVJournalEntry {
    std::u16string caption;  // as stored, a NUL and what follows it included
    bool hasPicture = false;
    std::uint8_t flag = 0;  // carried; the editor gives it no meaning
};

// "picture" + slot, decimal, no padding, no extension.
std::string JournalPictureFileName(std::size_t slot);

// What making a game live found; each list is also written to the log once.
struct TVActivationReport {
    std::vector<std::string> unboundNames;          // saved variables that fill no state slot
    std::size_t unboundSlots = 0;                   // state slots that stayed empty
    std::vector<std::string> withoutLiveVariable;   // no live game-state variable of that name
    std::vector<std::string> typeMismatches;        // the live variable holds another type
    std::vector<std::string> pictureErrors;         // journal pictures that could not be written
};

// What one save adds to the model once its file is written.
struct TVSaveSnapshot {
    std::u16string title;
    TVSystemTime time;
    TVCameraAngles camera;
    Matrix viewMatrix = kIdentityMatrix;
    TVNodePosition position;
    std::optional<TVThumbnail> capturedView;  // nothing: the old thumbnail stays
    std::vector<std::byte> thumbnailJpeg;     // empty: the file stores none
};

// The view matrix a save stores: the transpose of RotY(roll) x RotX(pitch) x
// RotZ(yaw), angles in degrees, rotation parts only.
Matrix SavedViewMatrix(const TVCameraAngles& camera);
// The camera angles (degrees) of a version-1 template's stored matrix.
TVCameraAngles AnglesOfVersion1Matrix(const Matrix& view);

class TVSavegame {
public:
    TVSavegame();
    // Deletes the live game's journal pictures and empties the state slots.
    ~TVSavegame();
    TVSavegame(const TVSavegame&) = delete;
    TVSavegame& operator=(const TVSavegame&) = delete;

    const std::u16string& Title() const { return m_title; }
    const TVSystemTime& SaveTime() const { return m_saveTime; }
    float Pitch() const { return m_pitch; }
    float Yaw() const { return m_yaw; }
    const TVThumbnail& Thumbnail() const { return m_thumbnail; }
    const TVNodePosition& Position() const { return m_position; }
    const std::vector<std::unique_ptr<TVSavedStateGroup>>& Groups() const { return m_groups; }
    const std::vector<TVSavedItemGroup>& ItemGroups() const { return m_itemGroups; }
    const std::vector<TVSavedTriple>& Triples() const { return m_triples; }
    const std::array<TVJournalEntry, kJournalSlotCount>& Journal() const { return m_journal; }
    const Matrix& ViewMatrix() const { return m_viewMatrix; }
    // The game is the live one (Activate ran and no Clear since).
    bool IsLoaded() const { return m_loaded; }
    // The saved variable stored under that group and name (first of each),
    // nullptr when none.
    TVSavedVariable* FindVariable(std::string_view group, std::string_view name) const;

    // Reads a savegame of the version (3, or 1 for the short demo's template:
    // the edition decides, not the file) from the stream's position into this
    // model, which must be empty. Names, texts, the title and the captions
    // keep every byte, so they are saved again as they were read. All or
    // nothing: on any fault (another tag or version, a short or lying file, an
    // out-of-range position, a text longer than the game reads, a variable
    // whose names read as an earlier one's up to a NUL) the model stays empty
    // and `error` says why.
    bool Load(TVStream& stream, std::int32_t version, std::string& error);
    // The same from a file the codec has read; `name` names it in the log.
    bool Load(TVSavegameFile file, std::int32_t version, std::string_view name, std::string& error);

    // Empties the model for the next game: the state slots first, then the
    // saved variables; a live game's journal pictures are deleted. The save
    // time and the thumbnail stay.
    void Clear();
    // Clears this model and takes the game that `other` has loaded (but not
    // made live); `other` is left empty.
    void TakeGame(TVSavegame&& other);
    // Makes the loaded game the live one: every saved variable is bound to
    // its live variable and applied to it, then offered to the state slots;
    // the journal pictures are written to their files; the camera is turned,
    // the previous node forgotten (version 3) and the saved node made the one
    // to load.
    TVActivationReport Activate(TVLiveGame& live, StateSlotTable& slots, const std::filesystem::path& journalFolder);

    // Copies the value of every bound live variable back into its saved
    // cell, so a save keeps what was played since the load.
    void CopyLiveValuesBack();

    // Takes what a save records from the live game: the node, the camera, the
    // view matrix and the view's picture, JPEG-encoded.
    TVSaveSnapshot PrepareSave(TVLiveGame& live, const TVThumbnailEncoder& encoder, std::u16string title,
                               const TVSystemTime& time) const;
    // The version-3 file of the model and the snapshot; the journal pictures
    // are read back from their files. The model does not change. Nothing, and
    // `error`, when the file cannot be built (a missing picture file, a text
    // too long for the game).
    std::optional<std::vector<std::byte>> BuildFile(const TVSaveSnapshot& snapshot, std::string& error) const;
    // Records a save whose file was written: title, time, angles, view matrix
    // and thumbnail.
    void CommitSave(TVSaveSnapshot&& snapshot);

private:
    void ClearContent();
    void DeleteJournalPictures();

    std::u16string m_title;
    TVSystemTime m_saveTime;
    float m_pitch = 0;
    float m_yaw = 0;
    TVThumbnail m_thumbnail;
    TVNodePosition m_position;
    std::vector<std::unique_ptr<TVSavedStateGroup>> m_groups;
    std::vector<TVSavedItemGroup> m_itemGroups;
    std::vector<TVSavedTriple> m_triples;
    std::array<TVJournalEntry, kJournalSlotCount> m_journal;
    Matrix m_viewMatrix = kIdentityMatrix;
    bool m_loaded = false;
    std::int32_t m_version = kSavegameVersion3;

    // Pictures read from a file but not yet written to the journal folder.
    std::vector<std::vector<std::byte>> m_pendingPictures;
    // Set while the game is live.
    StateSlotTable* m_slots = nullptr;
    std::filesystem::path m_journalFolder;
};

}  // namespace vt
