/*
 * Turns the folder tree under "/global" into the three lists a user picks from: worlds, then the
 * zones of one world, then the nodes of one zone. Each list builder walks the direct children of
 * one archive folder, reads the number at the end of each name and uses it to look up a display
 * name or to drop the entry. The two tables are constant and nothing is cached, so every call
 * reads the file system it is given anew. Names without a usable number are kept under a fallback
 * text.
 */
#include "app/ui/viewer/viewer_lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "core/file/archive_fs.h"

namespace vt {

namespace {

// Searched from the front, so the order of ids is free but a repeated id would hide the later
// text. The array size must match the number of entries: a size too large adds entries with id 0
// and an empty text.
constexpr std::array<std::pair<int, std::string_view>, 40> kStringTable{{
    {100, "Zazuvur (night)"}, {101, "Exterior"},        {102, "Observatory"},       {103, "Davur' study"},
    {104, "Gardens"},         {105, "Kitchen"},         {106, "Linking chamber"},   {107, "Viduzi's bedroom"},
    {109, "Davur' bedroom"},  {200, "Vorer"},           {201, "Shipwreck"},         {202, "Linking chamber"},
    {203, "Mangree area"},    {204, "Swamp"},           {205, "South forest"},      {206, "Lakehouse"},
    {207, "Camoudile area"},  {212, "Forest"},          {300, "Vizev"},             {301, "Upper level"},
    {302, "Middle level"},    {303, "Revavo' lab"},     {304, "Nearest island"},    {305, "Spider chair"},
    {306, "Bomb factory"},    {400, "Vudurir"},         {401, "Age entrance"},      {402, "Stone forest"},
    {403, "Hall of spirits"}, {404, "Memory chamber"},  {405, "Root chamber"},      {406, "Old memory chamber"},
    {500, "Zazuvur (day)"},   {501, "Exterior"},        {502, "Observatory"},       {504, "Gardens"},
    {509, "Davur' bedroom"},  {600, "Interface"},       {601, "Intro"},             {606, "Menus"},
}};

struct Exclusion {
    int world;
    int zone;
    // Refers to numbers it does not own; their storage lives as long as the table below, so a copy
    // must not outlive it.
    std::initializer_list<int> nodes;
};

// Keep one row per world and zone, because the search stops at the first row that matches both.
const Exclusion kExclusions[] = {
    {1, 2, {32}},       {1, 3, {91, 94}},  {1, 4, {103, 104, 115}}, {1, 7, {22, 34}},
    {1, 9, {62, 63}},   {2, 1, {181}},     {2, 6, {12, 153}},       {2, 7, {22}},
    {2, 12, {81, 192}}, {3, 1, {32, 132}}, {3, 2, {102, 103}},      {3, 3, {54, 72}},
    {3, 6, {51}},       {4, 2, {181}},     {4, 5, {72}},            {5, 4, {115}},
};

// The short demo's archives leave this zone out.
constexpr int kShortDemoMissingZone = 103;

// Accepts plain decimal digits only. The check up front also refuses a minus sign, which
// from_chars would take, and a number too large for int gives nullopt.
std::optional<int> ParseDigits(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Visits direct children only, in sibling order; a missing folder simply yields no visits.
template <typename Visit>
void ForEachSubFolder(const TM4BFileSystem& files, const std::string& path, Visit visit)
{
    const TM4BFolder* folder = files.FindFolder(path);
    if (folder == nullptr)
        return;
    for (const TM4BFolder* child = folder->FirstChild(); child != nullptr; child = child->NextSibling())
        visit(child->Name());
}

std::string TableTextOr(int id, std::string_view fallback)
{
    const auto text = ViewerStringText(id);
    return std::string(text ? *text : fallback);
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::optional<std::string_view> ViewerStringText(int id)
{
    for (const auto& [key, text] : kStringTable)
        if (key == id)
            return text;
    return std::nullopt;
}

bool IsExcludedNode(int world, int zone, int node)
{
    for (const Exclusion& e : kExclusions)
        if (e.world == world && e.zone == zone)
            return std::find(e.nodes.begin(), e.nodes.end(), node) != e.nodes.end();
    return false;
}

std::optional<int> TrailingNumber(std::string_view name, std::size_t count)
{
    // Without this test the subtraction below would wrap around for a short name.
    if (name.size() < count)
        return std::nullopt;
    return ParseDigits(name.substr(name.size() - count));
}

std::vector<TVViewerListEntry> WorldListEntries(const TM4BFileSystem& files)
{
    std::vector<TVViewerListEntry> entries;
    ForEachSubFolder(files, "/global", [&](const std::string& name) {
        const auto world = TrailingNumber(name, 1);
        // "w1" gives 1 and looks up id 100, "Zazuvur (night)"; "w7" gives 700, which has no text,
        // so the folder name is shown.
        entries.push_back({name, world ? TableTextOr(*world * 100, name) : name});
    });
    return entries;
}

std::vector<TVViewerListEntry> ZoneListEntries(const TM4BFileSystem& files, std::string_view worldFolder,
                                               TVArchiveTable table)
{
    std::vector<TVViewerListEntry> entries;
    const auto world = TrailingNumber(worldFolder, 1);
    ForEachSubFolder(files, "/global/" + std::string(worldFolder), [&](const std::string& name) {
        const auto zone = TrailingNumber(name, 2);
        // "w1" and "z03" give 1 * 100 + 3 = 103. Two digits keep a zone below 100, so it can't run
        // into the next world's ids; -1 marks a name without a number.
        const int id = world && zone ? *world * 100 + *zone : -1;
        if (table == TVArchiveTable::Flat && id == kShortDemoMissingZone)
            return;
        entries.push_back({name, id >= 0 ? TableTextOr(id, name) : name});
    });
    return entries;
}

std::vector<TVViewerListEntry> NodeListEntries(const TM4BFileSystem& files, std::string_view worldFolder,
                                               std::string_view zoneFolder)
{
    std::vector<TVViewerListEntry> entries;
    const auto world = TrailingNumber(worldFolder, 1);
    const auto zone = TrailingNumber(zoneFolder, 2);
    const std::string path = "/global/" + std::string(worldFolder) + "/" + std::string(zoneFolder);
    ForEachSubFolder(files, path, [&](const std::string& name) {
        if (name.empty())
            return;
        const auto node = TrailingNumber(name, 3);
        // For "w1", "z02" and "n032" this asks about node 32 of world 1, zone 2, which is in the
        // table, so the entry is dropped. If one of the three numbers is missing, the node is
        // listed.
        if (world && zone && node && IsExcludedNode(*world, *zone, *node))
            return;
        entries.push_back({name, NodeDisplayText(name)});
    });
    return entries;
}

std::string NodeDisplayText(std::string_view folder)
{
    std::string digits;
    for (char c : folder)
        if (c != 'n' && c != 'N')
            digits += c;
    // Going through int strips the leading zeros; digits too large for int fall through and keep
    // them.
    if (const auto number = ParseDigits(digits))
        return std::to_string(*number);
    return digits;
}

}  // namespace vt
