/*
 * Turns a flat list of variables into save groups, looking up each one's number by its
 * "group.name" key and converting it to the type its code asks for.
 */
#include "testkit/state_groups_writer.h"

#include <algorithm>
#include <stdexcept>

namespace vt::testkit {

// Integer codes drop the fraction, so 2.9 becomes 2, and x has to fit the target type. Code 8 and
// those above 9 throw.
SaveValue SaveValueOfTypeCode(std::uint8_t typeCode, double x)
{
    switch (typeCode) {
    case 1: return SaveU8(static_cast<std::uint8_t>(x));
    case 2: return SaveU16(static_cast<std::uint16_t>(x));
    case 3: return SaveU32(static_cast<std::uint32_t>(x));
    case 4: return SaveS8(static_cast<std::int8_t>(x));
    case 5: return SaveS16(static_cast<std::int16_t>(x));
    case 6: return SaveS32(static_cast<std::int32_t>(x));
    case 7: return SaveF32(static_cast<float>(x));
    case 9: return SaveBool(x != 0);
    default: throw std::invalid_argument("no numeric value of type code " + std::to_string(typeCode));
    }
}

std::vector<SaveGroup> StateGroups(std::span<const StateVariable> variables, const StateValues& values,
                                   std::span<const std::string_view> lacking)
{
    std::vector<SaveGroup> groups;
    for (const StateVariable& v : variables) {
        const std::string full = std::string(v.group) + "." + std::string(v.name);
        // Skipping comes before the group is looked up, so a group whose variables are all lacking
        // does not appear at all.
        if (std::find(lacking.begin(), lacking.end(), full) != lacking.end())
            continue;
        const auto it = values.find(full);
        // Searching all groups gathers variables of one group even when they are not adjacent in
        // the list; groups keep the order of first appearance.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SaveGroup& g) { return g.name == v.group; });
        if (group == groups.end())
            group = groups.insert(groups.end(), SaveGroup{std::string(v.group), {}});
        // Keys in `values` that match no listed variable are ignored without an error.
        group->variables.push_back(
            {std::string(v.name), SaveValueOfTypeCode(v.typeCode, it == values.end() ? 0.0 : it->second)});
    }
    return groups;
}

}  // namespace vt::testkit
