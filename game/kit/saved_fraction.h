#pragma once
// A fraction a behaviour reads back from game state (a rail's or a video's
// saved position): the game wrote 0..1, but a savegame is the user's file and
// may hold anything. The value is held to 0..1 with NaN as 0; a value that
// needed it is a warning once per member. A behaviour keeps one reader for
// the node it sets up, so each member warns at most once per node load.

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace vt {

class TVSavedFractionReader {
public:
    // `owner` names the behaviour in the warnings.
    explicit TVSavedFractionReader(std::string owner) : m_owner(std::move(owner)) {}

    float Read(float saved, std::string_view member);

private:
    std::string m_owner;
    std::unordered_set<std::string> m_warned;
};

}  // namespace vt
