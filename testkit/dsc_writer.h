#pragma once
// Writes brace text documents ("game.dsc", "cube.dsc") from a small tree, for
// tests and the sample installation. What it writes, TVDscDocument reads back
// as the same tree; it refuses names and texts that could not be read back.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vt::testkit {

// A value as the document writes it: a number, a bool, a quoted text, or a bare
// word (written as it is, so it must not read as a number or a bool).
struct DscQuoted {
    std::string text;
};
struct DscWord {
    std::string text;
};
using DscValue = std::variant<std::int32_t, float, bool, DscQuoted, DscWord>;

struct DscEntry {
    std::string name;
    std::vector<DscValue> values;  // written as "(a, b)"; none: the bare name
};

struct DscBlock {
    std::string name;
    std::vector<std::variant<DscEntry, DscBlock>> children;
};

// The document text: the children of `root` at the top level (its name is not
// written), one entry per line, blocks as "{name" ... "}" indented by two
// spaces a level, with "\r\n" line ends as the game's files have. Throws
// std::invalid_argument for a name or text that cannot be read back.
std::string WriteDscDocument(const DscBlock& root);

}  // namespace vt::testkit
