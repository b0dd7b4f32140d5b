/*
 * Carries a saved game between its file records, the model's groups of saved cells and the running
 * game. Load checks a whole file before the model takes it, and Activate then ties the cells to
 * the live variables and the state slots and writes the journal pictures to a folder. For saving,
 * CopyLiveValuesBack refreshes the cells, PrepareSave takes a snapshot of the live game, BuildFile
 * makes the bytes from both, and CommitSave moves the snapshot into the model. m_pendingPictures
 * and m_journalFolder together decide where a picture's bytes are found.
 */
#include "app/model/savegame/savegame.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <utility>
#include <stdexcept>
#include <system_error>

#include "app/model/savegame/state_slot_table.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "platform/atomic_file.h"

namespace vt {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// "group.name" for the log and the messages; a byte below 32 (a NUL kept
// from the file) is shown as \xHH.
std::string FullName(std::string_view group, std::string_view name)
{
    std::string full;
    const auto append = [&](std::string_view text) {
        for (char c : text) {
            // char may be signed, and a byte such as 0xE9 would then be negative and count as
            // below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                full += "\\x";
                full += kHex[byte >> 4];
                full += kHex[byte & 0xF];
            } else {
                full += c;
            }
        }
    };
    append(group);
    full += '.';
    append(name);
    return full;
}

// One log line for a whole load, however many names it lists.
void LogNames(std::string_view what, const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    // The line starts with the full count but lists at most 20 names: for 23 names it ends in "
    // and 3 more".
    constexpr std::size_t kShown = 20;
    std::string line = std::to_string(names.size()) + " " + std::string(what) + ": ";
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
        if (i > 0)
            line += ", ";
        line += names[i];
    }
    if (names.size() > kShown)
        line += " and " + std::to_string(names.size() - kShown) + " more";
    TVLog::WarningLine(line);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::byte>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open \"" + path.string() + "\"";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        error = "cannot read \"" + path.string() + "\"";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file is a success with no bytes. A read that comes up short fails, and the buffer
    // may then hold part of the file.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read \"" + path.string() + "\"";
        return false;
    }
    return true;
}

TVSystemTime SystemTimeOf(const TVSaveTimeRecord& r)
{
    TVSystemTime t;
    t.year = r.year.value;
    t.month = r.month.value;
    t.dayOfWeek = r.dayOfWeek.value;
    t.day = r.day.value;
    t.hour = r.hour.value;
    t.minute = r.minute.value;
    t.second = r.second.value;
    t.milliseconds = r.milliseconds.value;
    return t;
}

TVSaveTimeRecord RecordOf(const TVSystemTime& t)
{
    TVSaveTimeRecord r;
    r.year.value = t.year;
    r.month.value = t.month;
    r.dayOfWeek.value = t.dayOfWeek;
    r.day.value = t.day;
    r.hour.value = t.hour;
    r.minute.value = t.minute;
    r.second.value = t.second;
    r.milliseconds.value = t.milliseconds;
    return r;
}

// The saved cell of a variable record; nothing, and `error`, for a value the
// game could not read back.
std::unique_ptr<TVValue> CellOf(const TVSavegameVariableRecord& record, std::string_view group, std::string& error)
{
    // An unknown code rejects the whole file, because Load gives up at the first cell it cannot
    // make.
    const std::optional<TVValueKind> kind = ValueKindOfTypeCode(record.typeCode);
    if (!kind) {
        error = "the variable \"" + FullName(group, record.name) + "\" has the unknown type code " +
                std::to_string(record.typeCode);
        return nullptr;
    }
    auto cell = std::make_unique<TVValue>(*kind);
    if (cell->IsText()) {
        // The game reads a longer text as 30 bytes and then misreads the rest
        // of the file, so such a file is not one the game wrote.
        if (record.value.size() > kMaxPlainStringLength) {
            error = "the text of \"" + FullName(group, record.name) + "\" is " + std::to_string(record.value.size()) +
                    " bytes long, more than the " + std::to_string(kMaxPlainStringLength) + " bytes the game reads";
            return nullptr;
        }
        // Every byte is kept, a NUL and what follows it included, so that the
        // text is saved again as it was read; the live game gets what the
        // game reads of it (TVSavedVariable::ApplyToGame).
        cell->SetString(std::string_view(reinterpret_cast<const char*>(record.value.data()), record.value.size()));
        return cell;
    }
    TVStream value(record.value, "value");
    cell->ReadValue(value);
    return cell;
}

// The record of a saved cell; false, and `error`, when its text is too long.
bool RecordValueOf(const TVValue& cell, std::string_view group, std::string_view name,
                   TVSavegameVariableRecord& record, std::string& error)
{
    const std::optional<std::uint32_t> code = TypeCodeOf(cell.Kind());
    if (!code) {
        error = "the variable \"" + FullName(group, name) + "\" holds a value of no savegame type";
        return false;
    }
    record.typeCode = static_cast<std::uint8_t>(*code);
    if (cell.IsText()) {
        const std::string text = cell.GetString();
        // The limit is the one CellOf applies on loading, so a text that passes here is accepted
        // when the file is read again.
        if (text.size() > kMaxPlainStringLength) {
            error = "the text of \"" + FullName(group, name) + "\" is " + std::to_string(text.size()) +
                    " bytes long, more than the " + std::to_string(kMaxPlainStringLength) + " bytes the game reads";
            return false;
        }
        auto bytes = AsBytes(text);
        record.value.assign(bytes.begin(), bytes.end());
        return true;
    }
    TVStreamWriter w;
    cell.WriteValue(w);
    record.value = w.Take();
    return true;
}

}  // namespace

TVSystemTime UtcSystemTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // floor rounds towards the past, so the time left within the day is never negative. One
    // millisecond before the clock's epoch gives the day before it and 23:59:59.999; rounding
    // towards zero would give the epoch's own day and minus one millisecond.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<milliseconds>(time - day)};
    TVSystemTime t;
    t.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    t.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    t.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0 to Saturday as 6.
    t.dayOfWeek = static_cast<std::uint16_t>(weekday{day}.c_encoding());
    t.hour = static_cast<std::uint16_t>(clock.hours().count());
    t.minute = static_cast<std::uint16_t>(clock.minutes().count());
    t.second = static_cast<std::uint16_t>(clock.seconds().count());
    t.milliseconds = static_cast<std::uint16_t>(clock.subseconds().count());
    return t;
}

std::string SavegameFileNameOf(const TVSystemTime& t)
{
    // The numbers are not padded: a time of 09:07:02 ends the name in "9_7_2.m4s", so sorting by
    // name does not sort by time. Milliseconds are left out, and two times within the same second
    // give the same name.
    return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + "___" +
           std::to_string(t.hour) + "_" + std::to_string(t.minute) + "_" + std::to_string(t.second) + ".m4s";
}

std::string JournalPictureFileName(std::size_t slot)
{
    // Activate, BuildFile and DeleteJournalPictures all reach a picture through this name, so they
    // stay in step only while each of them uses it. Slot 3 is "picture3", without an extension.
    return "picture" + std::to_string(slot);
}

Matrix SavedViewMatrix(const TVCameraAngles& camera)
{
    const auto radians = [](float degrees) { return static_cast<float>(degrees / kDegreesPerRadian); };
    // Rotations do not commute, so the order matters: roll about Y, then pitch about X, then yaw
    // about Z.
    const Matrix rotation = MatMultiplyRotation(
        MatMultiplyRotation(MatRotationY(radians(camera.roll)), MatRotationX(radians(camera.pitch))),
        MatRotationZ(radians(camera.yaw)));
    // For a pure rotation the transpose is also the inverse, so the result undoes the turn built
    // above.
    return MatTranspose(rotation);
}

TVCameraAngles AnglesOfVersion1Matrix(const Matrix& view)
{
    const auto point = [&](double x, double y, double z) {
        std::array<double, 4> r{};
        for (std::size_t j = 0; j < 4; ++j)
            r[j] = x * view.m[0][j] + y * view.m[1][j] + z * view.m[2][j] + view.m[3][j];
        return r;
    };
    std::array<double, 4> a = point(0, 1, 0);
    std::array<double, 4> b = point(0, 0, 1);
    TVCameraAngles angles;
    // A matrix that sends the points to infinity is no view; the camera then
    // starts level, looking ahead.
    if (a[3] == 0 || b[3] == 0)
        return angles;
    for (std::size_t j = 0; j < 3; ++j) {
        a[j] /= a[3];
        b[j] /= b[3];
    }
    // The angle between the first transformed point and the plane of the first two axes. The
    // square root is never negative, so the pitch stays within -90 to 90 degrees: (0, 1, 0) gives
    // 0 and (0, 0, 1) gives 90.
    const double pitch = std::atan2(a[2], std::sqrt(a[0] * a[0] + a[1] * a[1]));
    // With a[2] at 1 or -1, a point of unit length has zero in a[0] and a[1], and their arctangent
    // says nothing about the turn; the second point supplies the yaw there.
    double yaw0;
    if (a[2] == 1)
        yaw0 = std::atan2(b[0], b[1]);
    else if (a[2] == -1)
        yaw0 = -std::atan2(b[0], b[1]);
    else
        yaw0 = std::atan2(a[0], a[1]);
    const double pitchDegrees = pitch * kDegreesPerRadian;
    // yaw0 lies between -180 and 180 degrees, so the yaw comes out between 180 and 540 and is not
    // wrapped. The identity matrix gives yaw0 = 0 and so a yaw of 360.
    const double yawDegrees = 360.0 - yaw0 * kDegreesPerRadian;
    // A NaN in the matrix does not equal 0 and so passes the test on a[3] and b[3]; it shows up
    // here, and the default angles are returned.
    if (!std::isfinite(pitchDegrees) || !std::isfinite(yawDegrees))
        return angles;
    angles.pitch = static_cast<float>(pitchDegrees);
    angles.yaw = static_cast<float>(yawDegrees);
    return angles;
}

// --- TVSavedStateGroup ---

TVSavedVariable& TVSavedStateGroup::Add(std::unique_ptr<TVSavedVariable> variable)
{
    m_variables.push_back(std::move(variable));
    // The reference survives later calls: a growing vector moves the owning pointers, not the
    // variables they own. The variable passed in must not be null.
    return *m_variables.back();
}

TVSavedVariable* TVSavedStateGroup::Find(std::string_view name) const
{
    // Compares all bytes of the stored name, a NUL and what follows it included, unlike Activate,
    // which looks names up by what the game reads of them. The group keeps ownership of the
    // result.
    for (const auto& v : m_variables)
        if (v->Name() == name)
            return v.get();
    return nullptr;
}

// --- TVSavegame ---

TVSavegame::TVSavegame() = default;

TVSavegame::~TVSavegame()
{
    // Destroying a live model also resets its state slots and deletes its picture files. The slot
    // table is held by address, so it has to outlive a model that is still live.
    Clear();
}

TVSavedVariable* TVSavegame::FindVariable(std::string_view group, std::string_view name) const
{
    // Load refuses a repeated pair of group and variable name, not a repeated group name, so a
    // group without the variable does not end the search.
    for (const auto& g : m_groups)
        if (g->Name() == group)
            if (TVSavedVariable* v = g->Find(name))
                return v;
    return nullptr;
}

bool TVSavegame::Load(TVStream& stream, std::int32_t version, std::string& error)
{
    TVSavegameFile file;
    try {
        const std::uint64_t start = stream.Position();
        // The version is read on its own first, so that a wrong file gets a message naming what
        // was found. A negative result stands for a missing tag.
        const std::int32_t found = ReadSavegameVersion(stream);
        if (found != version) {
            error = found < 0 ? "not a savegame (the file does not begin with \"" + std::string(kSavegameTag) + "\")"
                              : "a savegame of version " + std::to_string(found) + ", not of version " +
                                    std::to_string(version);
            return false;
        }
        // ReadSavegameFile starts at the tag again, which need not be position 0 of the stream.
        stream.Seek(start);
        file = ReadSavegameFile(stream);
    } catch (const TVStreamError& e) {
        error = e.what();
        return false;
    }
    return Load(std::move(file), version, stream.Name(), error);
}

bool TVSavegame::Load(TVSavegameFile file, std::int32_t version, std::string_view name, std::string& error)
{
    // A load puts one entry per journal slot into m_pendingPictures even for a file without
    // groups, so this also stops a second load into a model that was loaded but not activated.
    if (m_loaded || !m_groups.empty() || !m_pendingPictures.empty()) {
        error = "a game is already loaded into this model";
        return false;
    }
    if (file.version != version) {
        error = "a savegame of version " + std::to_string(file.version) + ", not of version " +
                std::to_string(version);
        return false;
    }
    // The loop that fills the journal below indexes this list by slot and relies on the exact
    // count.
    if (file.journal.size() != kJournalSlotCount) {
        error = "a savegame of " + std::to_string(file.journal.size()) + " journal entries";
        return false;
    }

    // The node loader takes world and zone as bytes and the node as a word: a
    // position beyond them is a damaged file, not a node to wrap around to.
    if (file.world < 0 || file.world > 0xFF || file.zone < 0 || file.zone > 0xFF || file.node < 0 ||
        file.node > 0xFFFF) {
        error = "the saved position (world " + std::to_string(file.world) + ", zone " + std::to_string(file.zone) +
                ", node " + std::to_string(file.node) + ") is out of range";
        return false;
    }

    // The length the file gives against what its groups hold, measured on the
    // file as read, before its names move into the model.
    const bool v3 = file.version == kSavegameVersion3;
    const std::uint32_t heldLength = v3 ? SavegameStateBlockLength(file) : 0;

    // Names keep every byte they were stored with. The game looks a variable
    // up by what it reads of its group's and its own name, the text up to a
    // NUL: a second variable that reads as an earlier one would take the
    // earlier one's place in the live game and the state slots, so such a
    // file is damaged, not one to load half.
    std::vector<std::unique_ptr<TVSavedStateGroup>> groups;
    groups.reserve(file.groups.size());
    // The views point into names owned by the groups and variables, which stay in place when only
    // their owning pointers are moved.
    std::set<std::pair<std::string_view, std::string_view>> readNames;
    for (TVSavegameGroupRecord& g : file.groups) {
        auto group = std::make_unique<TVSavedStateGroup>(std::move(g.name));
        for (TVSavegameVariableRecord& v : g.variables) {
            // g.name has been moved from by now, so the messages take the name from the new group.
            // v.name is still whole here and is moved only after the cell is made.
            std::unique_ptr<TVValue> cell = CellOf(v, group->Name(), error);
            if (!cell)
                return false;
            const TVSavedVariable& variable =
                group->Add(std::make_unique<TVSavedVariable>(std::move(v.name), std::move(cell)));
            const std::string_view groupRead = TextAsTheGameReads(group->Name());
            const std::string_view nameRead = TextAsTheGameReads(variable.Name());
            // Within one group, "door" and "door" followed by a NUL and more text both read as
            // "door", so the second is refused; the same name in another group is accepted.
            // Returning here drops the local groups and leaves the model untouched.
            if (!readNames.emplace(groupRead, nameRead).second) {
                error = "the variable \"" + FullName(group->Name(), variable.Name()) + "\" reads as \"" +
                        FullName(groupRead, nameRead) + "\", as an earlier variable of the file does";
                return false;
            }
        }
        groups.push_back(std::move(group));
    }

    // Everything checked: the model takes the file.
    m_version = file.version;
    m_title = std::move(file.title);
    m_saveTime = SystemTimeOf(file.saveTime);
    m_position = {file.world, file.zone, file.node};
    m_viewMatrix = MatFromValues(file.viewMatrix);
    // Version 1 takes its angles from the matrix, so m_viewMatrix has to be set first; the other
    // versions use the angles stored in the file.
    if (file.version == kSavegameVersion1) {
        const TVCameraAngles angles = AnglesOfVersion1Matrix(m_viewMatrix);
        m_pitch = angles.pitch;
        m_yaw = angles.yaw;
    } else {
        m_pitch = file.pitch;
        m_yaw = file.yaw;
    }
    m_groups = std::move(groups);
    m_itemGroups = std::move(file.itemGroups);
    m_triples = std::move(file.triples);
    m_pendingPictures.assign(kJournalSlotCount, {});
    for (std::size_t slot = 0; slot < kJournalSlotCount; ++slot) {
        TVSavegameJournalRecord& e = file.journal[slot];
        m_journal[slot].caption = std::move(e.caption);
        m_journal[slot].hasPicture = e.hasPicture != 0;
        m_journal[slot].flag = e.flag;
        // The picture stays in memory until Activate has written it to the journal folder.
        m_pendingPictures[slot] = std::move(e.picture);
    }
    if (v3 && file.stateBlockWord != heldLength)
        TVLog::WarningLine("The savegame \"" + std::string(name) + "\" gives its state block as " +
                           std::to_string(file.stateBlockWord) + " bytes; it holds " + std::to_string(heldLength));
    // m_loaded is still false here: Activate sets it when the game goes live.
    return true;
}

void TVSavegame::DeleteJournalPictures()
{
    // Without a folder no picture files belong to this model. Going on would build bare names like
    // "picture0" and delete them from the current directory.
    if (m_journalFolder.empty())
        return;
    // Each slot deletes its own file, whatever the others hold.
    for (std::size_t slot = 0; slot < kJournalSlotCount; ++slot) {
        if (!m_journal[slot].hasPicture)
            continue;
        // A file that is already gone or cannot be deleted does not stop the clearing.
        std::error_code ignored;
        std::filesystem::remove(m_journalFolder / JournalPictureFileName(slot), ignored);
    }
    m_journalFolder.clear();
}

void TVSavegame::ClearContent()
{
    m_title.clear();
    // The slots were bound to variables owned by m_groups, so they are reset before the groups are
    // destroyed below.
    if (m_slots) {
        m_slots->ResetStateVariables();
        m_slots = nullptr;
    }
    m_pitch = 0;
    m_yaw = 0;
    m_position = {};
    m_groups.clear();
    m_itemGroups.clear();
    m_triples.clear();
    // Comes before m_journal is emptied, because hasPicture tells which files to delete.
    DeleteJournalPictures();
    m_journal.fill({});
    m_pendingPictures.clear();
    m_viewMatrix = kIdentityMatrix;
    m_loaded = false;
    m_version = kSavegameVersion3;
}

void TVSavegame::Clear()
{
    ClearContent();
}

void TVSavegame::TakeGame(TVSavegame&& other)
{
    if (&other == this)
        return;
    // A live game owns picture files and slots; only a game not made live
    // moves from model to model.
    if (other.m_loaded || other.m_slots || !other.m_journalFolder.empty())
        throw std::logic_error("TVSavegame::TakeGame takes a loaded game that is not live");
    // If this model is live, its own slots and picture files are released before it takes the
    // other game.
    ClearContent();
    m_title = std::move(other.m_title);
    m_saveTime = other.m_saveTime;
    m_pitch = other.m_pitch;
    m_yaw = other.m_yaw;
    m_position = other.m_position;
    m_groups = std::move(other.m_groups);
    m_itemGroups = std::move(other.m_itemGroups);
    m_triples = std::move(other.m_triples);
    m_journal = std::move(other.m_journal);
    m_pendingPictures = std::move(other.m_pendingPictures);
    m_viewMatrix = other.m_viewMatrix;
    m_version = other.m_version;
    // Leaves the other model empty and ready for another Load. It has no journal folder, as tested
    // above, so no files are deleted.
    other.ClearContent();
}

TVActivationReport TVSavegame::Activate(TVLiveGame& live, StateSlotTable& slots,
                                        const std::filesystem::path& journalFolder)
{
    TVActivationReport report;
    // A model activated earlier with another table lets that one go, so it does not stay bound to
    // this model's variables.
    if (m_slots && m_slots != &slots)
        m_slots->ResetStateVariables();
    m_slots = &slots;
    slots.ResetStateVariables();

    // The live game and the slots know each variable by what the game reads
    // of its names.
    for (const auto& group : m_groups) {
        const std::string_view groupName = TextAsTheGameReads(group->Name());
        TVBase* liveGroup = FindLiveStateGroup(live, groupName);
        for (const auto& variable : group->Variables()) {
            const std::string_view variableName = TextAsTheGameReads(variable->Name());
            TVStateVariable* liveVariable = FindLiveStateVariable(liveGroup, variableName);
            // Two cells of different types are not joined: the live variable is left out of the
            // binding, while the saved value stays in the model and still goes into the next file
            // through BuildFile.
            if (liveVariable && liveVariable->Value() &&
                !SameValueType(liveVariable->Value()->Kind(), variable->Value().Kind())) {
                report.typeMismatches.push_back(FullName(group->Name(), variable->Name()));
                liveVariable = nullptr;
            } else if (!liveVariable || !liveVariable->Value()) {
                report.withoutLiveVariable.push_back(FullName(group->Name(), variable->Name()));
            }
            variable->BindLive(liveVariable);
            variable->ApplyToGame();
            // A state slot is looked for whether or not a live variable was found.
            if (!slots.BindStateVariable(*variable, groupName, variableName))
                report.unboundNames.push_back(FullName(group->Name(), variable->Name()));
        }
    }
    report.unboundSlots = kStateSlotCount - slots.BoundCount();

    m_journalFolder = journalFolder;
    bool folderMade = false;
    for (std::size_t slot = 0; slot < kJournalSlotCount && slot < m_pendingPictures.size(); ++slot) {
        if (!m_journal[slot].hasPicture)
            continue;
        // The folder is made only once a picture needs it. Its error can be ignored, since a
        // folder that could not be made shows up as a failed write below.
        if (!folderMade) {
            std::error_code ignored;
            std::filesystem::create_directories(journalFolder, ignored);
            folderMade = true;
        }
        std::string error;
        // Swapping with an empty vector gives the memory back, which clear would not do. The empty
        // entry is also the sign for BuildFile to read the picture from the folder.
        if (WriteFileAtomically(journalFolder / JournalPictureFileName(slot), m_pendingPictures[slot], error))
            std::vector<std::byte>().swap(m_pendingPictures[slot]);
        else
            report.pictureErrors.push_back(error);  // the bytes stay here for the next save
    }

    m_loaded = true;
    live.SetCameraAngles(m_yaw, m_pitch);
    if (m_version == kSavegameVersion3)
        live.ResetPreviousNode();
    // Load has limited world and zone to 0..255 and node to 0..65535, so these casts lose nothing.
    live.SetTargetNode(static_cast<std::uint8_t>(m_position.world), static_cast<std::uint8_t>(m_position.zone),
                       static_cast<std::uint16_t>(m_position.node));

    // The problems gathered on the way are logged together, one line for each kind of name; none
    // of them stops the activation.
    LogNames("saved variables fill no state slot", report.unboundNames);
    if (report.unboundSlots > 0) {
        std::vector<std::string> names;
        for (TVStateSlot slot : slots.UnboundSlots())
            names.push_back(StateSlotFullName(slot));
        LogNames("state slots stay empty", names);
    }
    LogNames("saved variables have no live game-state variable", report.withoutLiveVariable);
    LogNames("saved variables differ in type from their live game-state variable", report.typeMismatches);
    for (const std::string& e : report.pictureErrors)
        TVLog::ErrorLine("Journal picture not written: " + e);
    return report;
}

void TVSavegame::CopyLiveValuesBack()
{
    std::vector<std::string> mismatches;
    for (const auto& group : m_groups)
        for (const auto& variable : group->Variables())
            if (variable->CopyFromGame() == TVApplyResult::TypeMismatch)
                mismatches.push_back(FullName(group->Name(), variable->Name()));
    LogNames("live game-state variables now hold another type than their saved variable", mismatches);
}

TVSaveSnapshot TVSavegame::PrepareSave(TVLiveGame& live, const TVThumbnailEncoder& encoder, std::u16string title,
                                       const TVSystemTime& time) const
{
    TVSaveSnapshot s;
    s.title = std::move(title);
    s.time = time;
    s.position = live.CurrentNode();
    s.camera = live.CameraAngles();
    // Built from the angles just taken, so the saved matrix agrees with the saved pitch and yaw.
    s.viewMatrix = SavedViewMatrix(s.camera);
    s.capturedView = live.CaptureView();
    // Without a fresh view the thumbnail already in the model is used again.
    const TVThumbnail& picture = s.capturedView ? *s.capturedView : m_thumbnail;
    // With no encoder or an empty picture the JPEG stays empty, and the save goes on without it.
    if (encoder && !picture.Empty())
        s.thumbnailJpeg = encoder(picture, kThumbnailJpegQuality);
    return s;
}

std::optional<std::vector<std::byte>> TVSavegame::BuildFile(const TVSaveSnapshot& s, std::string& error) const
{
    TVSavegameFile file;
    // Saves are written as version 3, whatever version the game was loaded from.
    file.version = kSavegameVersion3;
    // Copied, not moved, because CommitSave takes the title from the same snapshot later.
    file.title = s.title;
    file.saveTime = RecordOf(s.time);
    file.thumbnail = s.thumbnailJpeg;
    file.world = s.position.world;
    file.zone = s.position.zone;
    file.node = s.position.node;
    file.viewMatrix = MatValues(s.viewMatrix);
    file.pitch = s.camera.pitch;
    file.yaw = s.camera.yaw;

    file.groups.reserve(m_groups.size());
    for (const auto& group : m_groups) {
        TVSavegameGroupRecord& g = file.groups.emplace_back();
        g.name = group->Name();
        g.variables.reserve(group->Variables().size());
        for (const auto& variable : group->Variables()) {
            TVSavegameVariableRecord& v = g.variables.emplace_back();
            v.name = variable->Name();
            // The values come from the saved cells, not from the live game, so changes made in
            // play are written only after CopyLiveValuesBack has run.
            if (!RecordValueOf(variable->Value(), group->Name(), variable->Name(), v, error))
                return std::nullopt;
        }
    }
    // Item groups and triples go out as they were loaded; nothing here interprets them.
    file.itemGroups = m_itemGroups;
    file.afterItemGroups = {s.position.world, 0};
    file.triples = m_triples;

    for (std::size_t slot = 0; slot < kJournalSlotCount; ++slot) {
        const TVJournalEntry& entry = m_journal[slot];
        TVSavegameJournalRecord& e = file.journal[slot];
        e.caption = entry.caption;
        e.flag = entry.flag;
        e.hasPicture = entry.hasPicture ? 1 : 0;
        if (!entry.hasPicture)
            continue;
        // Bytes still in memory come first: they belong to a picture that has not reached the
        // journal folder, either because the game is not live or because the write failed.
        if (slot < m_pendingPictures.size() && !m_pendingPictures[slot].empty()) {
            e.picture = m_pendingPictures[slot];
        } else if (m_journalFolder.empty()) {
            e.picture.clear();  // read from a file that is not live: the picture had no bytes
        } else {
            std::string readError;
            // Once Activate has written a picture and dropped its bytes, the model has only the
            // file. A picture that cannot be read fails the whole save, so no savegame is built
            // that claims a picture it lacks.
            if (!ReadWholeFile(m_journalFolder / JournalPictureFileName(slot), e.picture, readError)) {
                error = "the picture of journal entry " + std::to_string(slot) + " is missing: " + readError;
                return std::nullopt;
            }
        }
    }

    try {
        return WriteSavegameFile(file);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void TVSavegame::CommitSave(TVSaveSnapshot&& s)
{
    // Belongs after BuildFile: the title and the captured view are moved out, so the snapshot
    // cannot serve for building afterwards. PrepareSave and BuildFile are const, so a save that
    // fails before this point leaves the model as it was.
    m_title = std::move(s.title);
    m_saveTime = s.time;
    m_pitch = s.camera.pitch;
    m_yaw = s.camera.yaw;
    m_viewMatrix = s.viewMatrix;
    // Without a new view the old thumbnail stays, for the next save to fall back on.
    if (s.capturedView)
        m_thumbnail = std::move(*s.capturedView);
}

}  // namespace vt
