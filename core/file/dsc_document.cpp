/*
 * Parses brace-structured text into a tree of named blocks and entries, and looks nodes up in that
 * tree. One cursor walks the text once: the block parser calls itself for each nested block, and
 * each entry gathers its values, whose type follows from their spelling. A parse error travels as
 * an exception up to LoadFromText, which turns it into false and a message. The new tree is built
 * apart from the document's own and replaces it only after the whole text has parsed.
 */
#include "core/file/dsc_document.h"

#include <algorithm>
#include <charconv>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

// --- tree ------------------------------------------------------------------

const TVValue* TVDscEntry::GetValue(std::int64_t index) const
{
    // The index is compared at 64 bits before it is narrowed, so a large one cannot wrap onto an
    // existing value where size_t has 32 bits. With two values, 0 and 1 give a cell, -1 and 2 give
    // nullptr.
    if (index < 0 || static_cast<std::uint64_t>(index) >= m_values.size())
        return nullptr;
    return m_values[static_cast<std::size_t>(index)].get();
}

const TVDscBlock* TVDscBlock::FindBlock(std::string_view name) const
{
    // The cast passes over entries, so an entry of the same name does not hide a block.
    for (const auto& child : m_children)
        if (auto* block = dynamic_cast<const TVDscBlock*>(child.get()); block && block->Name() == name)
            return block;
    return nullptr;
}

const TVDscEntry* TVDscBlock::FindEntry(std::string_view name) const
{
    for (const auto& child : m_children)
        if (auto* entry = dynamic_cast<const TVDscEntry*>(child.get()); entry && entry->Name() == name)
            return entry;
    return nullptr;
}

TVDscBlock& TVDscBlock::AddBlock(std::string name)
{
    auto block = std::make_unique<TVDscBlock>(std::move(name), false);
    // The reference is taken before the pointer moves away. It names the heap node, not the vector
    // slot, so it stays valid while the parser fills the node and m_children grows.
    TVDscBlock& added = *block;
    m_children.push_back(std::move(block));
    return added;
}

TVDscEntry& TVDscBlock::AddEntry(std::string name)
{
    auto entry = std::make_unique<TVDscEntry>(std::move(name));
    TVDscEntry& added = *entry;
    m_children.push_back(std::move(entry));
    return added;
}

const TVDscBlock* FindDscBlock(const TVDscBlock* block, std::string_view name)
{
    return block ? block->FindBlock(name) : nullptr;
}

const TVDscEntry* FindDscEntry(const TVDscBlock* block, std::string_view name)
{
    return block ? block->FindEntry(name) : nullptr;
}

const TVValue* GetDscValue(const TVDscEntry* entry, std::int64_t index)
{
    return entry ? entry->GetValue(index) : nullptr;
}

// --- parser ----------------------------------------------------------------

namespace {

// A type of its own lets LoadFromText catch parse errors alone; running out of memory, for
// instance, still goes on to the caller.
struct DscParseError : TVDataError {
    using TVDataError::TVDataError;
};

// A tab is not a blank here: it stays in a name or an unquoted value, so a number next to a tab is
// read as text.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Characters that end an entry's name (and, here, a block's name too).
bool EndsName(char c)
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
    case '\n': return true;
    default: return false;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, at most one "." and a "-" only among the first two characters. Two or
// more "." make it text; so does a value without any digit.
enum class NumberShape { NotANumber, Integer, Decimal };
// "-" passes at index 0 and 1, so "1-" and "--5" have the shape of an integer; the conversion in
// Classify then refuses them and the load fails.
NumberShape ShapeOf(std::string_view text)
{
    std::size_t dots = 0;
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c))
            digit = true;
        else if (c == '.')
            ++dots;
        else if (!(c == '-' && i < 2))
            return NumberShape::NotANumber;
    }
    if (!digit || dots > 1)
        return NumberShape::NotANumber;
    return dots == 0 ? NumberShape::Integer : NumberShape::Decimal;
}

// Holds pointers into the caller's text, which must outlive the parser and needs no terminating
// NUL, since reads are guarded by AtEnd.
class Parser {
public:
    explicit Parser(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // Expects the block's "{" and name to be consumed already, and consumes its closing "}". For
    // "{a x (1)} y" the root call reads the name a, the nested call adds x and returns at "}", and
    // the root call then adds y.
    void ParseBlockBody(TVDscBlock& block, int depth)
    {
        while (true) {
            SkipBlanksAndComments();
            // The end of the text closes every open block, so a missing "}" is not an error.
            if (AtEnd())
                return;
            const char c = *m_at;
            if (c == '{') {
                Advance();
                // Each level costs a call frame, so the limit bounds the stack. Level 256 is
                // accepted, level 257 throws.
                if (depth + 1 > TVDscDocument::kMaxDepth)
                    Fail("blocks nest deeper than " + std::to_string(TVDscDocument::kMaxDepth) + " levels");
                SkipBlanksAndComments();
                TVDscBlock& child = block.AddBlock(ReadName());
                ParseBlockBody(child, depth + 1);
            } else if (c == '}') {
                Advance();
                // A stray "}" at the top level is skipped, so the rest still loads.
                if (!block.IsRoot())
                    return;
            } else if (c == ',' || c == '(' || c == ')') {
                Advance();  // cannot start anything: skipped, so parsing advances
            } else {
                // Characters that end a name were skipped or handled above, so ReadName takes at
                // least one character here and the loop moves on.
                ParseEntry(block.AddEntry(ReadName()));
            }
        }
    }

private:
    bool AtEnd() const { return m_at == m_end; }

    // The cursor moves only through here, which keeps m_line right for error messages. Must not be
    // called at the end of the text.
    void Advance()
    {
        if (*m_at == '\n')
            ++m_line;
        ++m_at;
    }

    void SkipComment()
    {
        while (!AtEnd() && *m_at != '\n')
            Advance();
    }

    void SkipBlanksAndComments()
    {
        while (!AtEnd()) {
            if (IsBlank(*m_at))
                Advance();
            else if (*m_at == ';')
                SkipComment();
            else
                return;
        }
    }

    std::string ReadName()
    {
        const char* start = m_at;
        while (!AtEnd() && !EndsName(*m_at))
            Advance();
        return std::string(start, m_at);
    }

    void ParseEntry(TVDscEntry& entry)
    {
        // The "(" may follow on a later line or after a comment. Without one, the cursor stays at
        // the next token: "a b (2)" gives a no values and b one.
        SkipBlanksAndComments();
        if (AtEnd() || *m_at != '(')
            return;  // an entry without values
        Advance();
        SkipBlanksAndComments();
        while (!AtEnd() && *m_at != ')') {
            // A gap counts as a value but a trailing comma does not: "(1,,2)" gives 1, an empty
            // string and 2, while "(1,)" gives only 1.
            entry.AddValue(ReadValue());
            if (!AtEnd() && *m_at == ',')
                Advance();
            SkipBlanksAndComments();
        }
        if (!AtEnd())
            Advance();  // the ")"
    }

    // Runs to the next "," or ")" outside quotes. A double quote toggles
    // quoting and is not part of the text; outside quotes blanks are dropped
    // and ";" starts a comment.
    std::unique_ptr<TVValue> ReadValue()
    {
        // Kept from the start of the value, because the cursor may be lines further on when the
        // conversion fails.
        const int line = m_line;
        std::string text;
        // One quote anywhere makes the whole value text: 1"2" becomes the string "12". An unclosed
        // quote runs to the end of the text.
        bool quoted = false;
        bool inQuotes = false;
        while (!AtEnd()) {
            const char c = *m_at;
            if (c == '"') {
                inQuotes = !inQuotes;
                quoted = true;
                Advance();
            } else if (inQuotes) {
                text += c;
                Advance();
            } else if (c == ',' || c == ')') {
                break;
            } else if (IsBlank(c)) {
                Advance();
            } else if (c == ';') {
                SkipComment();
            } else {
                text += c;
                Advance();
            }
        }
        return Classify(std::move(text), quoted, line);
    }

    std::unique_ptr<TVValue> Classify(std::string text, bool quoted, int line)
    {
        if (!quoted) {
            const char* first = text.data();
            const char* last = first + text.size();
            switch (ShapeOf(text)) {
            case NumberShape::Integer: {
                std::int32_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                // The shape alone does not ensure a conversion: "2147483648" is out of range, and
                // "1-" stops before its last character, so both the error code and the end are
                // checked.
                if (ec != std::errc() || end != last)
                    FailNumber(text, line);
                auto cell = std::make_unique<TVValue>(TVValueKind::S32);
                cell->SetS32(v);
                return cell;
            }
            case NumberShape::Decimal: {
                float v = 0;
                auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
                if (ec != std::errc() || end != last)
                    FailNumber(text, line);
                auto cell = std::make_unique<TVValue>(TVValueKind::F32);
                cell->SetF32(v);
                return cell;
            }
            case NumberShape::NotANumber: break;
            }
            if (EqualsIgnoreCaseAscii(text, "true") || EqualsIgnoreCaseAscii(text, "false")) {
                auto cell = std::make_unique<TVValue>(TVValueKind::Bool);
                cell->SetBool(EqualsIgnoreCaseAscii(text, "true"));
                return cell;
            }
        }
        auto cell = std::make_unique<TVValue>(TVValueKind::String);
        cell->SetString(text);
        return cell;
    }

    [[noreturn]] void FailNumber(const std::string& text, int line)
    {
        throw DscParseError("\"" + text + "\" is not a valid number (line " + std::to_string(line) + ")");
    }
    [[noreturn]] void Fail(const std::string& what)
    {
        throw DscParseError(what + " (line " + std::to_string(m_line) + ")");
    }

    const char* m_at;
    const char* m_end;
    int m_line = 1;
};

}  // namespace

// --- document --------------------------------------------------------------

TVDscDocument::TVDscDocument() : m_root(std::make_unique<TVDscBlock>(std::string(), true)) {}

bool TVDscDocument::LoadFromStream(TVStream& stream, std::uint64_t size)
{
    std::span<const std::byte> bytes;
    try {
        bytes = stream.ReadView(size);
    } catch (const TVStreamError& e) {
        m_lastError = e.what();
        return false;
    }
    return LoadFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TVDscDocument::LoadFromText(std::string_view text)
{
    auto root = std::make_unique<TVDscBlock>(std::string(), true);
    try {
        Parser(text).ParseBlockBody(*root, 0);
    } catch (const DscParseError& e) {
        m_lastError = e.what();
        return false;
    }
    // Destroys the old tree, so pointers obtained earlier through Root() or FindBlock() dangle
    // after a successful load; after a failed one they stay valid.
    m_root = std::move(root);
    m_lastError.clear();
    return true;
}

}  // namespace vt
