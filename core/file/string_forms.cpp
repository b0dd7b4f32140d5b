/*
 * Maps each text field to the string form it is stored in and reads it with the matching reader.
 * ReadStringField asks FormOf, which looks the field up in kRows, so changing a row's form changes
 * every read that goes through here.
 */
#include "core/file/string_forms.h"

#include <array>

#include "core/file/game_strings.h"

namespace vt {

namespace {

constexpr std::string_view kNamesArePlain = "resource and object names are plain, at most 100 bytes";
constexpr std::string_view kNodeListIsScrambled = "a node's object records are game strings, scrambled";

// Rows must follow the order of TVStringField, because lookup is by position and the field member
// is not compared: NodeObjectName has the value 6 and takes row 6. A missing last row would still
// compile and read as Plain, the enum's zero value.
constexpr std::array<TVStringFieldRow, 9> kRows = {{
    {TVStringField::BinarizerLogName, "binarizer log", "resource names", TVStringForm::Plain, kNamesArePlain},
    {TVStringField::QualityName, "quality table", "table and entry names", TVStringForm::Plain, kNamesArePlain},
    {TVStringField::EffectName, "ares::Effect", "name", TVStringForm::Plain, kNamesArePlain},
    {TVStringField::GeometryName, "scene-graph records", "names", TVStringForm::Plain, kNamesArePlain},
    {TVStringField::ArchiveItemPath, "hotspot hierarchy, hierarchy loader", "archive item",
     TVStringForm::Plain, "the record opens with a plain string naming an archive item"},
    {TVStringField::ItemClassName, "hotspot item", "class name", TVStringForm::Plain,
     "class names are read as a reference's are, plain"},
    {TVStringField::NodeObjectName, "node object records", "name", TVStringForm::Scrambled, kNodeListIsScrambled},
    {TVStringField::NodeObjectPath, "node object records", "paths, zones, clip names", TVStringForm::Scrambled,
     kNodeListIsScrambled},
    {TVStringField::CommandLine, "command block", "lines", TVStringForm::Scrambled, kNodeListIsScrambled},
}};

}  // namespace

std::span<const TVStringFieldRow> StringFieldTable()
{
    return kRows;
}

TVStringForm FormOf(TVStringField field)
{
    return kRows[static_cast<std::size_t>(field)].form;
}

std::string ReadStringField(TVStream& stream, TVStringField field)
{
    // Every form but Plain takes the scrambled reader, so a third form needs its own branch here.
    return FormOf(field) == TVStringForm::Plain ? ReadString(stream) : ReadCryptedString(stream);
}

}  // namespace vt
