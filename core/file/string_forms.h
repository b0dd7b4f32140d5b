#pragma once
// Which of the game's string forms each text field of a record is read in,
// gathered in one table. The game's texts name only "a string" or "a game
// string" for most fields; the forms below are what the game's data have
// shown to hold and what the descriptions that do name a reader imply:
// - names of resources and objects, and paths of archive items, are plain
//   (u32 count, at most 100 bytes): every such name the game stores in that
//   form is held to that length;
// - what a node's object list holds (its records' names, paths, zones, clip
//   names, command lines) is scrambled (u32 count, bit pairs swapped), as the
//   records whose description names the reader (cube layers, heat patches)
//   have it.
// A reader of one of these fields reads it through ReadStringField, so that a
// correction is one line of the table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vt {

class TVStream;

enum class TVStringForm : std::uint8_t {
    Plain,      // ReadString
    Scrambled,  // ReadCryptedString
};

enum class TVStringField : std::uint8_t {
    BinarizerLogName,     // a resource a binarizer log lists
    QualityName,          // the quality table's own name and its entries' names
    EffectName,           // an "ares::Effect" record's name
    GeometryName,         // a scene-graph record's name ("atlas::Node", arrays, tasks)
    ArchiveItemPath,      // the item a hotspot hierarchy or a hierarchy loader names
    ItemClassName,        // the class name of a hotspot item
    NodeObjectName,       // the name of a record of a node's object list
    NodeObjectPath,       // a dotted path, zone or clip name in such a record
    CommandLine,          // a line of a command block
};

struct TVStringFieldRow {
    TVStringField field;
    std::string_view record;
    std::string_view name;
    TVStringForm form;
    std::string_view rule;  // what the form follows
};

// Every field, in the order of TVStringField.
std::span<const TVStringFieldRow> StringFieldTable();
TVStringForm FormOf(TVStringField field);
// The field's text in its form.
std::string ReadStringField(TVStream& stream, TVStringField field);

}  // namespace vt
