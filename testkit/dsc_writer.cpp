/*
 * Turns a tree of blocks and entries into brace text by walking it depth first and appending to
 * one string. WriteChildren hands each child to WriteEntry or WriteBlock, and WriteBlock calls
 * back into WriteChildren one level deeper. Names and values are checked as they are reached; the
 * first one refused throws, so a caller gets the whole text or none.
 */
#include "testkit/dsc_writer.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace vt::testkit {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsSpecial(char c)
{
    switch (c) {
    case ';':
    case '{':
    case '}':
    case ',':
    case '(':
    case ')':
    case ' ':
    case '\r':
    case '\n':
    case '"': return true;
    default: return false;
    }
}

void RequireName(const std::string& name)
{
    if (name.empty())
        throw std::invalid_argument("a document name must not be empty");
    for (char c : name)
        if (IsSpecial(c))
            throw std::invalid_argument("document name \"" + name + "\" holds a character that ends names");
}

// A bare word must come back as the same string: no special characters, and
// nothing that the reader would take for a number or a bool.
void RequireWord(const std::string& word)
{
    RequireName(word);
    bool numberLike = true;
    bool digit = false;
    int dots = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        digit = digit || (c >= '0' && c <= '9');
        dots += c == '.';
        // A minus counts as part of a number in the first two places only. So "-5" and "1-5" are
        // refused, while "10-5" passes as a word.
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i < 2)))
            numberLike = false;
    }
    // Without a digit ("-") or with a second dot ("1.2.3") the text is no number and may stand as
    // a word.
    numberLike = numberLike && digit && dots <= 1;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    // Case is ignored, so "True" and "FALSE" are refused as well.
    if (numberLike || lower(word) == "true" || lower(word) == "false")
        throw std::invalid_argument("bare word \"" + word + "\" would read back as a number or a bool");
}

std::string FloatText(float value)
{
    // Fixed notation, shortest round trip, always with one ".".
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc())
        throw std::invalid_argument("float does not fit a document value");
    std::string text(buffer.data(), end);
    // 2.0f comes out as "2" and would read back as an integer without the added ".0".
    if (text.find('.') == std::string::npos)
        text += ".0";
    // Catches infinities and NaN, whose text contains letters: infinity has become "inf.0" by now.
    if (text.find_first_not_of("-0123456789.") != std::string::npos)
        throw std::invalid_argument("float " + text + " has no document form");
    return text;
}

std::string ValueText(const DscValue& value)
{
    struct Visitor {
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const DscQuoted& v) const
        {
            // The format written here has no escape for a quote, so one inside the text would end
            // it early.
            if (v.text.find('"') != std::string::npos)
                throw std::invalid_argument("quoted text must not hold a double quote");
            return "\"" + v.text + "\"";
        }
        std::string operator()(const DscWord& v) const
        {
            RequireWord(v.text);
            return v.text;
        }
    };
    return std::visit(Visitor{}, value);
}

void WriteChildren(const DscBlock& block, int depth, std::string& out);

void WriteEntry(const DscEntry& entry, int depth, std::string& out)
{
    RequireName(entry.name);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += entry.name;
    // An entry without values gets no parentheses. At depth 1, the values 1 and 2.5 under the name
    // size give "  size (1, 2.5)".
    if (!entry.values.empty()) {
        out += " (";
        for (std::size_t i = 0; i < entry.values.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += ValueText(entry.values[i]);
        }
        out += ")";
    }
    out += kLineEnd;
}

void WriteBlock(const DscBlock& block, int depth, std::string& out)
{
    RequireName(block.name);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += "{" + block.name;
    out += kLineEnd;
    WriteChildren(block, depth + 1, out);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += "}";
    out += kLineEnd;
}

void WriteChildren(const DscBlock& block, int depth, std::string& out)
{
    for (const auto& child : block.children) {
        if (const auto* entry = std::get_if<DscEntry>(&child))
            WriteEntry(*entry, depth, out);
        else
            WriteBlock(std::get<DscBlock>(child), depth, out);
    }
}

}  // namespace

// The root's name is not checked either, so it may be empty; a root without children gives an
// empty string.
std::string WriteDscDocument(const DscBlock& root)
{
    std::string out;
    WriteChildren(root, 0, out);
    return out;
}

}  // namespace vt::testkit
