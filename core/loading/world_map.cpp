/*
 * Answers route queries between named points of the one node map held at a time. LoadSettings
 * comes first, because its "nodes" section tells LoadNodeMap which map file a node belongs to;
 * FindPath then searches the map that was loaded. Links refer to points by index and the adjacency
 * lists refer to links by index, so changing either vector calls for a new BuildGraph. When a map
 * cannot be loaded the held one is empty, and every route query on it finds nothing.
 */
#include "core/loading/world_map.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/log.h"

namespace vt {

namespace {

// Lowest byte first: 2C 01 00 gives 300. Separate statements fix the order of the reads.
std::uint32_t ReadU24(TVStream& stream)
{
    std::uint32_t b0 = stream.ReadU8();
    std::uint32_t b1 = stream.ReadU8();
    std::uint32_t b2 = stream.ReadU8();
    return b0 | (b1 << 8) | (b2 << 16);
}

// Link values are stored 3 bits off the byte grid: each value is the low 3
// bits of the previous byte followed by the high 5 bits of the current one.
void ReadLinkList(TVStream& stream, std::size_t pointCount, std::vector<TVMapLink>& links)
{
    std::uint32_t count = ReadU24(stream);
    // This extra byte only supplies the top three bits of the first value. It is read ahead of the
    // size check, so exactly three bytes per link remain.
    std::uint8_t previous = stream.ReadU8();
    stream.RequireRecords(count, 3);
    auto next = [&] {
        std::uint8_t current = stream.ReadU8();
        // With previous 0x05 and current 0x18, the low bits 101 become 0xA0 and the high five bits
        // give 3, so the value is 0xA3.
        std::uint8_t value = static_cast<std::uint8_t>(((previous << 5) & 0xFF) | (current >> 3));
        previous = current;
        return value;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        TVMapLink link;
        link.from = next();
        link.to = next();
        link.cost = next();
        // BuildGraph and FindPath index by these numbers without testing them again. As each is a
        // single byte, links can only name points 0 to 255.
        if (link.from >= pointCount || link.to >= pointCount)
            stream.Fail("map link " + std::to_string(i) + " names point " +
                        std::to_string(std::max(link.from, link.to)) + " of " + std::to_string(pointCount));
        links.push_back(link);
    }
}

}  // namespace

TVNodeMap TVNodeMap::Read(TVStream& stream)
{
    TVNodeMap map;
    std::uint16_t count = stream.ReadU16();
    stream.Skip(1);
    stream.RequireRecords(count, 2);  // a name count and a kind at least
    map.m_points.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        TVMapPoint point;
        point.name = ReadCryptedShortString(stream);
        point.kind = stream.ReadU8();
        point.passThrough = point.kind == 0;
        map.m_points.push_back(std::move(point));
    }
    // The three lists are joined into one vector in file order, which later decides between
    // equally cheap routes.
    for (int list = 0; list < 3; ++list)
        ReadLinkList(stream, map.m_points.size(), map.m_links);
    map.BuildGraph();
    return map;
}

void TVNodeMap::BuildGraph()
{
    m_pointByName.clear();
    for (std::uint32_t i = 0; i < m_points.size(); ++i)
        m_pointByName.emplace(m_points[i].name, i);  // the first of a name wins
    m_outgoing.assign(m_points.size(), {});
    m_incoming.assign(m_points.size(), {});
    // Each link is filed twice: under its source for the forward walk and under its target for the
    // backward search.
    for (std::uint32_t i = 0; i < m_links.size(); ++i) {
        m_outgoing[m_links[i].from].push_back(i);
        m_incoming[m_links[i].to].push_back(i);
    }
}

std::optional<std::uint32_t> TVNodeMap::FindPoint(std::string_view name) const
{
    auto it = m_pointByName.find(std::string(name));
    if (it == m_pointByName.end())
        return std::nullopt;
    return it->second;
}

// The cheapest cost from every point to the goal is found backwards first, so
// the forward walk only has to take, at each point, the first link in file
// order that stays on a cheapest route. That is the route a depth-first search
// in link order finds first among the cheapest, without its exponential cost
// on a hostile map.
std::vector<std::string> TVNodeMap::FindPath(std::string_view from, std::string_view to, bool any) const
{
    auto start = FindPoint(from);
    auto goal = FindPoint(to);
    if (!start || !goal)
        return {};
    if (!any) {
        if (*start == *goal)
            return {};
        const TVMapPoint& a = m_points[*start];
        const TVMapPoint& b = m_points[*goal];
        // Ends of the same kind are refused unless both are pass-through: kind 1 to kind 1 gives
        // nothing, while 0 to 0 and 1 to 2 are searched.
        if ((!a.passThrough || !b.passThrough) && a.kind == b.kind)
            return {};
    }
    if (*start == *goal)
        return {};

    constexpr std::uint64_t kUnreached = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> toGoal(m_points.size(), kUnreached);
    using Item = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    toGoal[*goal] = 0;
    queue.push({0, *goal});
    while (!queue.empty()) {
        auto [cost, point] = queue.top();
        queue.pop();
        // A point is queued again whenever its cost drops, and older items stay in the queue. If
        // it was queued at 9 and then at 5, the item with 9 no longer matches and is skipped.
        if (cost != toGoal[point])
            continue;
        // Routes run through pass-through points only, apart from their ends.
        if (point != *goal && !m_points[point].passThrough)
            continue;
        for (std::uint32_t linkIndex : m_incoming[point]) {
            const TVMapLink& link = m_links[linkIndex];
            std::uint64_t via = cost + link.cost;
            if (via < toGoal[link.from]) {
                toGoal[link.from] = via;
                queue.push({via, link.from});
            }
        }
    }
    if (toGoal[*start] == kUnreached)
        return {};

    // Only the points between the ends are returned, so a direct link gives an empty result, just
    // as no route does.
    std::vector<std::string> inner;
    std::vector<bool> onRoute(m_points.size(), false);
    std::uint32_t at = *start;
    onRoute[at] = true;
    while (at != *goal) {
        std::optional<std::uint32_t> step;
        for (std::uint32_t linkIndex : m_outgoing[at]) {
            const TVMapLink& link = m_links[linkIndex];
            bool usable = link.to == *goal || m_points[link.to].passThrough;
            // The sum picks links on a cheapest route: at cost 7, a link of cost 3 is taken if its
            // target has 4, but not 5. Unreached targets are excluded first because adding to the
            // maximum wraps: a cost of 5 would give 4. The onRoute test stops the walk circling
            // between points joined at zero cost.
            if (usable && !onRoute[link.to] && toGoal[link.to] != kUnreached &&
                toGoal[link.to] + link.cost == toGoal[at]) {
                step = link.to;
                break;
            }
        }
        if (!step)
            return {};  // only through zero-cost loops; no simple route found
        at = *step;
        onRoute[at] = true;
        if (at != *goal)
            inner.push_back(m_points[at].name);
    }
    return inner;
}

void TVWorldMap::LoadSettings(const TM4BFileSystem& fs, std::string_view name)
{
    // Cleared first, so a missing file leaves no settings instead of those read before.
    m_settings = {};
    auto stream = fs.OpenItem("/common/map/" + std::string(name) + ".ini");
    if (!stream)
        return;
    // The bytes are only viewed, so the stream has to live until Parse returns.
    auto bytes = stream->Bytes();
    m_settings = TVIniFile::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void TVWorldMap::LoadNodeMap(const TM4BFileSystem& fs, std::string_view node)
{
    // A map that already contains the node is kept, which saves a reload while moving within it.
    if (m_map.FindPoint(node))
        return;
    m_map = {};
    m_mapName = FindMapName(node);
    std::string path = "/common/map/" + std::string(node.substr(0, 2)) + "_" + m_mapName + ".cmp";
    auto stream = fs.OpenItem(path);
    if (!stream)
        return;
    try {
        // Read builds a separate map that is assigned only on success, so a damaged file leaves
        // the empty map and never half of one.
        m_map = TVNodeMap::Read(*stream);
    } catch (const TVStreamError& e) {
        TVLog::WarningLine("Cannot read node map " + path + ": " + e.what());
    }
}

// Goes from the exact node to its zone and then its world: "w1_z02_n030", "w1_z02_n000",
// "w1_z00_n000". The fixed cuts at 8 and 4 characters rely on a one-digit world and a two-digit
// zone.
std::string TVWorldMap::FindMapName(std::string_view node) const
{
    if (auto name = m_settings.Read("nodes", node))
        return *name;
    if (auto zone = m_settings.Read("nodes", std::string(node.substr(0, 8)) + "000"))
        return *zone;
    if (auto world = m_settings.Read("nodes", std::string(node.substr(0, 4)) + "00_n000"))
        return *world;
    return "-";
}

std::string TVWorldMap::ReadSetting(std::string_view section, std::string_view key) const
{
    if (auto value = m_settings.Read(section, key))
        return *value;
    // The key "*" holds the section's default; without it the result is an empty string.
    return m_settings.Read(section, "*").value_or("");
}

// Appends to the result without clearing it, so the routes of successive calls add up.
void TVWorldMap::FindPath(std::string_view from, std::string_view to, bool any,
                          std::vector<std::string>& result) const
{
    auto inner = m_map.FindPath(from, to, any);
    result.insert(result.end(), inner.begin(), inner.end());
}

}  // namespace vt
