#pragma once
// The game's graph of the nodes of one world: which node leads to which, at
// what cost, and which nodes a route may pass through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file/ini_file.h"
#include "core/file/stream.h"

namespace vt {

class TM4BFileSystem;

struct TVMapPoint {
    std::string name;
    std::uint8_t kind = 0;
    bool passThrough = true;  // kind 0
};

struct TVMapLink {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint8_t cost = 0;
};

// A ".cmp" node map: points in file order and the links of its three lists.
class TVNodeMap {
public:
    // Throws TVStreamError on a truncated map or a link to a point that does
    // not exist.
    static TVNodeMap Read(TVStream& stream);

    const std::vector<TVMapPoint>& Points() const { return m_points; }
    const std::vector<TVMapLink>& Links() const { return m_links; }
    std::optional<std::uint32_t> FindPoint(std::string_view name) const;

    // The inner points of the cheapest route (the first found among equals,
    // following each point's links in file order), without the two ends.
    std::vector<std::string> FindPath(std::string_view from, std::string_view to, bool any) const;

private:
    void BuildGraph();

    std::vector<TVMapPoint> m_points;
    std::vector<TVMapLink> m_links;
    std::unordered_map<std::string, std::uint32_t> m_pointByName;
    std::vector<std::vector<std::uint32_t>> m_outgoing;  // link indices per point
    std::vector<std::vector<std::uint32_t>> m_incoming;
};

class TVWorldMap {
public:
    // "/common/map/" + name + ".ini"; a missing file leaves the settings empty.
    void LoadSettings(const TM4BFileSystem& fs, std::string_view name);
    void SetSettings(TVIniFile settings) { m_settings = std::move(settings); }

    // The map name of a node, falling back to its zone and world defaults, else "-".
    std::string FindMapName(std::string_view node) const;
    // The value of the key, falling back to the key "*" of the same section.
    std::string ReadSetting(std::string_view section, std::string_view key) const;

    // Keeps the current map when it has a point of that name; otherwise reads
    // "/common/map/" + world prefix + "_" + map name + ".cmp". A missing map
    // leaves the map empty; a malformed one too, with a warning in the log.
    void LoadNodeMap(const TM4BFileSystem& fs, std::string_view node);
    const TVNodeMap& NodeMap() const { return m_map; }
    // The map name of the node map held ("-" when none was asked for yet).
    const std::string& CurrentMapName() const { return m_mapName; }

    void FindPath(std::string_view from, std::string_view to, bool any,
                  std::vector<std::string>& result) const;

private:
    TVIniFile m_settings;
    TVNodeMap m_map;
    std::string m_mapName = "-";
};

}  // namespace vt
