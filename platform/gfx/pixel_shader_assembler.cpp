/*
 * Translates pixel shader assembly, versions 1.1 to 2.0, into a GLSL function that returns the
 * pixel's colour. The source is cut into lines, each line is parsed into an Instruction, and an
 * instruction is held back until the next one is read, so that a co-issued partner can join it.
 * Value then builds the expression and Write the assignment, while the registers read are recorded
 * in masks. Run puts the declarations in front once the body is done, since they follow from those
 * masks. A broken rule throws a Failure, which AssemblePixelShader turns into an empty result.
 */
#include "platform/gfx/pixel_shader_assembler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/gfx/types.h"

namespace vt::gfx {

std::string ShaderAssemblyError::Text() const
{
    std::string text = "(";
    text += std::to_string(line);
    text += "): ";
    text += message;
    return text;
}

namespace {

// Thrown by Fail from any depth of parsing and caught only in AssemblePixelShader, so the parsers
// return plain values and need no error checks after a call.
struct Failure {
    std::uint32_t line;
    std::string message;
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// One statement: a line of text without its comments.
struct Line {
    std::uint32_t number;
    std::string text;
};

// Cuts the text into lines and drops "//", ";" and block comments; block
// comments keep the line count.
std::vector<Line> SplitLines(std::string_view source)
{
    std::vector<Line> lines;
    std::string current;
    std::uint32_t number = 1;
    bool inBlock = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        // Tested before the block comment state, so a newline inside a block comment still closes
        // a line and later errors keep their line numbers.
        if (c == '\n') {
            lines.push_back({number, current});
            current.clear();
            ++number;
            continue;
        }
        if (inBlock) {
            if (c == '*' && i + 1 < source.size() && source[i + 1] == '/') {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            inBlock = true;
            ++i;
            continue;
        }
        // Skips up to the newline but not past it, so the next turn of the loop sees it and closes
        // the line.
        if ((c == '/' && i + 1 < source.size() && source[i + 1] == '/') || c == ';') {
            while (i + 1 < source.size() && source[i + 1] != '\n')
                ++i;
            continue;
        }
        // Later parsing splits and trims at ' ' alone, so tabs and the carriage return of a CRLF
        // line end become spaces here.
        current += c == '\t' || c == '\r' || c == '\0' ? ' ' : c;
    }
    // The last line may have no newline after it. If the text does end in one, this adds an empty
    // line, which Run skips.
    lines.push_back({number, current});
    return lines;
}

std::string Trim(std::string_view text)
{
    std::size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ')
        ++a;
    while (b > a && text[b - 1] == ' ')
        --b;
    return std::string(text.substr(a, b - a));
}

// Makes spacing inside an operand meaningless: "1 - r0" becomes "1-r0", the form whose prefix
// ParseSource tests.
std::string WithoutSpaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// Nine digits after the point give ten significant digits, more than the nine a float needs to
// survive the trip to text and back. The text has a point and an exponent even for whole numbers,
// so GLSL reads a float and not an int: 2 becomes "2.000000000e+00". std::to_chars ignores the
// locale, which could otherwise put a comma in the number.
std::string FloatText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 9);
    return std::string(buffer, result.ptr);
}

enum class RegisterType { Temp, Constant, Texture, Color, Sampler, ColorOut, DepthOut };

// One parsed register with its modifiers. ParseRegister fills mask for a destination and swizzle
// for a source and leaves the other at its default, which means all four components in order. The
// modifiers are only flags here; Read fixes the order in which they apply.
struct Operand {
    RegisterType type = RegisterType::Temp;
    std::uint32_t index = 0;
    std::array<std::uint8_t, 4> swizzle{0, 1, 2, 3};  // source components
    bool replicate = false;                          // one component given
    std::uint8_t mask = 0xF;                         // destination components
    bool negate = false, invert = false, bias = false, bx2 = false, x2 = false;
    char divide = 0;  // 'z' or 'w': projective divide of 1.4's texld and texcrd
};

// One parsed line. The operands stay as text, because whether they are registers to write, sources
// or numbers depends on the operation.
struct Instruction {
    std::string op;
    std::string suffix;  // of dcl: the usage or sampler type

    bool saturate = false;
    int shift = 0;  // +1 x2, +2 x4, +3 x8, -1 d2 ...
    bool coIssue = false;
    std::vector<std::string> operands;
    std::uint32_t line = 0;
};

// Holds the state of one translation: the version, the masks of declared and used registers, and
// the body so far. Nothing resets these, so an Assembler serves one Run. The version must be
// parsed first, because the later checks compare m_version.
class Assembler {
public:
    explicit Assembler(std::string_view source) : m_lines(SplitLines(source)) {}

    PixelShaderCode Run();

private:
    [[noreturn]] void Fail(const std::string& message) const { throw Failure{m_line, message}; }

    // m_version is 0x100 times the major number plus the minor one, so plain comparisons order the
    // versions: 1.4 is 0x104 and lies below 0x200.
    bool Is1x() const { return m_version < 0x200; }
    bool IsPs14() const { return m_version == 0x104; }

    void ParseVersion(const std::string& text);
    Instruction ParseInstruction(const std::string& text, bool coIssue);
    Operand ParseRegister(std::string text, bool destination);
    Operand ParseSource(const std::string& text);
    Operand ParseDestination(const std::string& text);
    void CheckRange(const Operand& o, bool destination) const;

    void Declare(const Instruction& in);
    void Define(const Instruction& in);
    void Emit(const Instruction& in);
    void EmitPair(const Instruction& first, const Instruction& second);
    // The operation's value as a vec4 expression; `pre` receives statements
    // that must run first (texture loads of 1.x that keep state).
    std::string Value(const Instruction& in, std::string& pre);
    std::string Write(const Instruction& in, const std::string& value);

    std::string RegisterName(RegisterType type, std::uint32_t index);
    std::string Read(const Operand& o);
    std::string Source(const Instruction& in, std::size_t i);
    std::string ScalarSource(const Instruction& in, std::size_t i);
    std::string TexCoord(std::uint32_t index);
    std::string Sampler(std::uint32_t index);
    void Count(bool texture);

    std::vector<Line> m_lines;
    std::uint32_t m_line = 0;
    std::uint32_t m_version = 0;
    std::string m_body;
    // Values given by def, by register index. They go into the GLSL as literals, so such a
    // register does not read u_psConst.
    std::map<std::uint32_t, std::array<float, 4>> m_defines;
    std::uint32_t m_tempsWritten = 0;
    // One bit per register index. In 2.0 a read of t, v or s is refused unless dcl has set its
    // bit; 1.x has no dcl and leaves these masks at 0.
    std::uint32_t m_declaredTexCoords = 0, m_declaredColors = 0, m_declaredSamplers = 0;
    // Bits of the registers read so far. The colours decide which inputs Run declares; the
    // constants let Define refuse a def that comes after a read.
    std::uint32_t m_usedColors = 0, m_usedConstants = 0;
    bool m_arithmeticSeen = false;
    bool m_outputWritten = false;
    // 0 before the phase instruction of 1.4, 1 after it.
    std::uint32_t m_phase = 0;
    std::uint32_t m_matrixPads = 0;  // texm3x2pad / texm3x3pad rows waiting for their last row
    // Its masks and counts fill up as the body grows; Run adds the version and the text at the
    // end.
    PixelShaderCode m_code;
};

// Accepts "ps_1_1" and "ps.1.1" alike: the prefix is cut off and dots in the rest become
// underscores, so both leave "1_1" to compare.
void Assembler::ParseVersion(const std::string& text)
{
    const std::string v = Lower(WithoutSpaces(text));
    std::string digits;
    if (StartsWith(v, "ps.") || StartsWith(v, "ps_"))
        digits = v.substr(3);
    else
        Fail("the shader does not begin with a pixel shader version (\"ps_1_1\" .. \"ps_2_0\")");
    for (char& c : digits)
        if (c == '.')
            c = '_';
    if (digits == "1_0" || digits == "1_1")
        m_version = 0x101;  // 1.0 is assembled as 1.1
    else if (digits == "1_2")
        m_version = 0x102;
    else if (digits == "1_3")
        m_version = 0x103;
    else if (digits == "1_4")
        m_version = 0x104;
    else if (digits == "2_0")
        m_version = 0x200;
    else
        Fail("pixel shader version \"" + text + "\" is not supported (1.1 to 2.0 are)");
}

// Splits a line into name, modifiers and operand texts, without looking at the registers yet.
// "mul_x2_sat r0, r1, v0" gives op "mul", shift 1, saturate, and the operands "r0", "r1" and "v0".
Instruction Assembler::ParseInstruction(const std::string& text, bool coIssue)
{
    Instruction in;
    in.line = m_line;
    in.coIssue = coIssue;
    const std::size_t space = text.find(' ');
    std::string word = Lower(text.substr(0, space));
    const std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    // Modifiers follow the name: mul_x2_sat, dcl_2d, texld_pp.
    const std::size_t underscore = word.find('_');
    in.op = word.substr(0, underscore);
    // After dcl the underscore introduces a usage or sampler type, not a modifier, so the rest is
    // kept whole for Declare.
    if (in.op == "dcl" || in.op == "def") {
        if (underscore != std::string::npos)
            in.suffix = word.substr(underscore + 1);
    } else if (underscore != std::string::npos) {
        std::string modifiers = word.substr(underscore);
        // Each turn takes one modifier off the front: "_x2_sat" gives "x2" and leaves "_sat",
        // which then gives "sat" and leaves nothing.
        while (!modifiers.empty()) {
            const std::size_t next = modifiers.find('_', 1);
            const std::string m = modifiers.substr(1, next == std::string::npos ? std::string::npos : next - 1);
            modifiers = next == std::string::npos ? std::string() : modifiers.substr(next);
            // The hints pp and centroid are accepted but change nothing in the GLSL.
            if (m == "sat")
                in.saturate = true;
            else if (m == "pp" || m == "centroid")
                continue;
            else if (m == "x2" || m == "x4" || m == "x8" || m == "d2" || m == "d4" || m == "d8") {
                if (!Is1x())
                    Fail("instruction modifier _" + m + " exists only in pixel shader 1.x");
                if ((m == "x8" || m == "d4" || m == "d8") && !IsPs14())
                    Fail("instruction modifier _" + m + " needs pixel shader 1.4");
                // The digit gives the power of two: "x4" becomes +2 and "d8" becomes -3.
                const int amount = m[1] == '2' ? 1 : m[1] == '4' ? 2 : 3;
                in.shift = m[0] == 'x' ? amount : -amount;
            } else {
                Fail("unknown instruction modifier \"_" + m + "\"");
            }
        }
    }
    if (!Trim(rest).empty()) {
        std::size_t start = 0;
        // The added comma ends the last operand in the same way as the others. An empty piece, as
        // in "r0,,r1" or after a trailing comma, is an error.
        const std::string operands = rest + ",";
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (operands[i] != ',')
                continue;
            const std::string operand = WithoutSpaces(operands.substr(start, i - start));
            if (operand.empty())
                Fail("an operand of \"" + in.op + "\" is empty");
            in.operands.push_back(operand);
            start = i + 1;
        }
    }
    return in;
}

// Takes a register apart from the right: the selector after the dot, then the modifier after the
// underscore, then letters and number. "r1_bias.a" gives selector "a", modifier "bias", kind "r"
// and index 1. The index is not yet checked against the version; callers do that before they use
// it in a mask.
Operand Assembler::ParseRegister(std::string text, bool destination)
{
    Operand o;
    const std::string original = text;
    text = Lower(text);
    // The selector (mask or swizzle) after the dot.
    std::string selector;
    if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
        selector = text.substr(dot + 1);
        text = text.substr(0, dot);
        if (selector.empty() || selector.size() > 4)
            Fail("\"" + original + "\" has a bad component selector");
    }
    // Register modifiers after an underscore: _bias, _bx2, _x2, _dz, _dw.
    std::string modifier;
    if (const std::size_t underscore = text.find('_'); underscore != std::string::npos) {
        modifier = text.substr(underscore + 1);
        text = text.substr(0, underscore);
    }
    std::size_t letters = 0;
    while (letters < text.size() && text[letters] >= 'a' && text[letters] <= 'z')
        ++letters;
    const std::string kind = text.substr(0, letters);
    const std::string number = text.substr(letters);
    if (kind == "odepth" && number.empty()) {
        o.type = RegisterType::DepthOut;
    } else {
        // At most three digits are let through, so std::stoul can neither throw nor overflow.
        if (number.empty() || number.size() > 3 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            Fail("\"" + original + "\" is not a register");
        o.index = static_cast<std::uint32_t>(std::stoul(number));
        if (kind == "r")
            o.type = RegisterType::Temp;
        else if (kind == "c")
            o.type = RegisterType::Constant;
        else if (kind == "t")
            o.type = RegisterType::Texture;
        else if (kind == "v")
            o.type = RegisterType::Color;
        else if (kind == "s")
            o.type = RegisterType::Sampler;
        else if (kind == "oc")
            o.type = RegisterType::ColorOut;
        else
            Fail("\"" + original + "\" is not a register");
    }
    if (!modifier.empty()) {
        if (destination)
            Fail("a destination register takes no modifier (\"" + original + "\")");
        if (!Is1x())
            Fail("register modifier _" + modifier + " exists only in pixel shader 1.x");
        // "db" and "da" are other spellings of "dz" and "dw", as b and a name the same components
        // as z and w.
        if (modifier == "bias")
            o.bias = true;
        else if (modifier == "bx2")
            o.bx2 = true;
        else if (modifier == "x2" && IsPs14())
            o.x2 = true;
        else if ((modifier == "dz" || modifier == "db") && IsPs14())
            o.divide = 'z';
        else if ((modifier == "dw" || modifier == "da") && IsPs14())
            o.divide = 'w';
        else
            Fail("unknown register modifier \"_" + modifier + "\" in \"" + original + "\"");
    }
    if (!selector.empty()) {
        std::array<std::uint8_t, 4> components{};
        for (std::size_t i = 0; i < selector.size(); ++i) {
            switch (selector[i]) {
            case 'x':
            case 'r':
                components[i] = 0;
                break;
            case 'y':
            case 'g':
                components[i] = 1;
                break;
            case 'z':
            case 'b':
                components[i] = 2;
                break;
            case 'w':
            case 'a':
                components[i] = 3;
                break;
            default:
                Fail("\"" + original + "\" has a bad component selector");
            }
        }
        if (destination) {
            std::uint8_t mask = 0;
            for (std::size_t i = 0; i < selector.size(); ++i) {
                const auto bit = static_cast<std::uint8_t>(1u << components[i]);
                // The mask holds the bits seen so far, so it stays below the next bit only while
                // the components rise. ".xw" passes (1 < 8), ".yx" fails (2 >= 1), and so does a
                // repeat such as ".xx" (1 >= 1).
                if (mask >= bit)
                    Fail("the write mask of \"" + original + "\" is not in x, y, z, w order");
                mask |= bit;
            }
            if (m_version < 0x104 && mask != 0x7 && mask != 0x8 && mask != 0xF)
                Fail("pixel shader 1.1 to 1.3 write only .rgb, .a or all components (\"" + original + "\")");
            o.mask = mask;
        } else {
            // A short swizzle repeats its last component: ".xy" becomes x, y, y, y and ".w"
            // becomes w, w, w, w.
            for (std::size_t i = 0; i < 4; ++i)
                o.swizzle[i] = components[std::min(i, selector.size() - 1)];
            // Records how the operand was written: ".x" counts as one component, ".xxxx" does not.
            // ScalarSource asks for the short form.
            o.replicate = selector.size() == 1;
            if (Is1x()) {
                const bool plain = selector == "rgba" || selector == "xyzw";
                if (!plain && !o.replicate)
                    Fail("pixel shader 1.x reads only whole registers or one replicated component (\"" + original +
                         "\")");
                if (o.replicate && m_version == 0x101 && components[0] != 3)
                    Fail("pixel shader 1.1 replicates only alpha (\"" + original + "\")");
                // Version 1.1 gets here only with alpha, so this line decides for 1.2 and 1.3. 1.4
                // may replicate any component.
                if (o.replicate && m_version < 0x104 && components[0] != 3 && components[0] != 2)
                    Fail("pixel shader 1.2 and 1.3 replicate only blue or alpha (\"" + original + "\")");
            }
        }
    }
    return o;
}

// Takes the prefix off before the register is parsed, because ParseRegister expects a letter
// first. The two prefixes exclude each other: in "1--r0" the second minus is left over and
// ParseRegister refuses it.
Operand Assembler::ParseSource(const std::string& text)
{
    std::string t = text;
    bool negate = false, invert = false;
    if (StartsWith(t, "1-")) {
        if (!Is1x())
            Fail("the invert modifier (1-) exists only in pixel shader 1.x");
        invert = true;
        t = t.substr(2);
    } else if (StartsWith(t, "-")) {
        negate = true;
        t = t.substr(1);
    }
    Operand o = ParseRegister(t, false);
    o.negate = negate;
    o.invert = invert;
    if (o.type == RegisterType::ColorOut || o.type == RegisterType::DepthOut)
        Fail("output register \"" + text + "\" cannot be read");
    CheckRange(o, false);
    return o;
}

// A prefix is refused here so that the message names the cause; ParseRegister would only say that
// the text is not a register.
Operand Assembler::ParseDestination(const std::string& text)
{
    if (StartsWith(text, "-") || StartsWith(text, "1-"))
        Fail("a destination register takes no modifier (\"" + text + "\")");
    Operand o = ParseRegister(text, true);
    CheckRange(o, true);
    return o;
}

// Enforces the register counts of each version and, for a destination, which kinds can be written.
// It has to run before an index is used as a shift count, so that the masks see only registers
// that exist.
void Assembler::CheckRange(const Operand& o, bool destination) const
{
    std::uint32_t limit = 0;
    const char* name = "";
    switch (o.type) {
    case RegisterType::Temp:
        // Run declares the same numbers of temporaries, so the two places must change together.
        limit = m_version == 0x200 ? 12 : IsPs14() ? 6 : 2;
        name = "r";
        break;
    case RegisterType::Constant:
        limit = m_version == 0x200 ? kMaxPixelShaderConstants : 8;
        name = "c";
        break;
    case RegisterType::Texture:
        limit = m_version == 0x200 ? 8 : IsPs14() ? 6 : 4;
        name = "t";
        break;
    case RegisterType::Color:
        limit = 2;
        name = "v";
        break;
    case RegisterType::Sampler:
        if (Is1x())
            Fail("sampler registers exist only in pixel shader 2.0");
        limit = kMaxTextureStages;
        name = "s";
        break;
    case RegisterType::ColorOut:
        if (Is1x())
            Fail("output registers exist only in pixel shader 2.0; 1.x writes r0");
        limit = 1;
        name = "oC";
        break;
    case RegisterType::DepthOut:
        Fail("oDepth is not supported");
    }
    if (o.index >= limit)
        Fail(std::string("register ") + name + std::to_string(o.index) + " does not exist in this version (" + name +
             "0.." + name + std::to_string(limit - 1) + ")");
    if (destination) {
        const bool writable = o.type == RegisterType::Temp || o.type == RegisterType::ColorOut ||
                              (o.type == RegisterType::Texture && m_version < 0x104);
        if (!writable)
            Fail("register " + std::string(name) + std::to_string(o.index) + " cannot be written");
    }
}

// Returns the name of the interpolated coordinate and marks it as used, which makes Run declare
// that input. A v_tc name put into the body without this call could be missing from the
// declarations.
std::string Assembler::TexCoord(std::uint32_t index)
{
    if (m_version == 0x200 && !(m_declaredTexCoords & (1u << index)))
        Fail("t" + std::to_string(index) + " is read without a dcl");
    m_code.texCoordMask |= 1u << index;
    return "v_tc" + std::to_string(index);
}

// Works like TexCoord, for the sampler uniforms. The range test is needed because before 2.0 the
// index is the number of a destination register, not that of a checked sampler operand.
std::string Assembler::Sampler(std::uint32_t index)
{
    if (index >= kMaxTextureStages)
        Fail("sampler " + std::to_string(index) + " does not exist");
    if (m_version == 0x200 && !(m_declaredSamplers & (1u << index)))
        Fail("s" + std::to_string(index) + " is sampled without a dcl");
    m_code.samplerMask |= 1u << index;
    return "u_sampler" + std::to_string(index);
}

// Gives the GLSL for a whole register, before swizzle and modifiers, and records the read of a
// constant, coordinate or colour.
std::string Assembler::RegisterName(RegisterType type, std::uint32_t index)
{
    const std::string n = std::to_string(index);
    switch (type) {
    case RegisterType::Temp:
        return "r" + n;
    case RegisterType::Constant: {
        // Marked even when the value comes from def, so a second def of the same register after
        // this read is refused as well.
        m_usedConstants |= 1u << index;
        std::string value;
        if (const auto it = m_defines.find(index); it != m_defines.end()) {
            const auto& d = it->second;
            value = "vec4(" + FloatText(d[0]) + ", " + FloatText(d[1]) + ", " + FloatText(d[2]) + ", " +
                    FloatText(d[3]) + ")";
        } else {
            value = "u_psConst[" + n + "]";
        }
        // Constants of 1.x hold -1 .. 1.
        return Is1x() ? "clamp(" + value + ", -1.0, 1.0)" : value;
    }
    case RegisterType::Texture:
        // Before 1.4 this is the local variable that an earlier texture instruction wrote, or zero
        // if none did.
        if (m_version < 0x104)
            return "t" + n;
        return TexCoord(index);
    case RegisterType::Color:
        if (m_version == 0x200 && !(m_declaredColors & (1u << index)))
            Fail("v" + n + " is read without a dcl");
        m_usedColors |= 1u << index;
        return index == 0 ? "v_diffuse" : "v_specular";
    case RegisterType::ColorOut:
        return "oC0";
    default:
        Fail("this register cannot be read");
    }
}

// Wraps the register from the inside out: swizzle, then bias or scaling, then invert, and negate
// last. "-v0_bx2" becomes "(-(2.0 * (v_diffuse - 0.5)))", which maps 0..1 to 1..-1. Each modifier
// adds its own brackets, so the result fits into a larger expression as it stands.
std::string Assembler::Read(const Operand& o)
{
    if (o.type == RegisterType::Sampler)
        Fail("a sampler is not a value");
    std::string v = RegisterName(o.type, o.index);
    if (o.swizzle != std::array<std::uint8_t, 4>{0, 1, 2, 3}) {
        std::string s = ".";
        for (std::uint8_t c : o.swizzle)
            s += "xyzw"[c];
        v = "(" + v + ")" + s;
    }
    if (o.bias)
        v = "(" + v + " - 0.5)";
    if (o.bx2)
        v = "(2.0 * (" + v + " - 0.5))";
    if (o.x2)
        v = "(2.0 * " + v + ")";
    if (o.invert)
        v = "(1.0 - " + v + ")";
    if (o.negate)
        v = "(-" + v + ")";
    return v;
}

// Operand 0 is the destination, so sources start at 1. The index is not tested here; callers check
// the operand count first.
std::string Assembler::Source(const Instruction& in, std::size_t i)
{
    const Operand o = ParseSource(in.operands[i]);
    if (o.divide)
        Fail("_dz and _dw apply only to texld and texcrd");
    return Read(o);
}

// A source of a scalar operation: one replicated component.
std::string Assembler::ScalarSource(const Instruction& in, std::size_t i)
{
    const Operand o = ParseSource(in.operands[i]);
    if (!o.replicate)
        Fail("\"" + in.op + "\" needs one component of its source (\"" + in.operands[i] + ".x\" ..)");
    // Read has repeated the one component four times, so .x picks it: "r0.w" becomes
    // "(r0).wwww.x".
    return Read(o) + ".x";
}

// Runs once per instruction, before its operands are parsed. The counts cover the whole shader:
// phase does not reset them, so the limits of 12 and 16 in 1.4 are for both phases together.
void Assembler::Count(bool texture)
{
    if (texture) {
        ++m_code.textureCount;
        if (Is1x() && !IsPs14() && m_arithmeticSeen)
            Fail("texture instructions of pixel shader 1.1 to 1.3 must come before the arithmetic ones");
        const std::uint32_t limit = m_version == 0x200 ? 32 : IsPs14() ? 12 : 4;
        if (m_code.textureCount > limit)
            Fail("too many texture instructions (at most " + std::to_string(limit) + ")");
    } else {
        ++m_code.arithmeticCount;
        m_arithmeticSeen = true;
        const std::uint32_t limit = m_version == 0x200 ? 64 : IsPs14() ? 16 : 8;
        if (m_code.arithmeticCount > limit)
            Fail("too many arithmetic instructions (at most " + std::to_string(limit) + ")");
    }
}

// Only sets bits. The GLSL declarations follow from what is read, so a register that is declared
// but not used leaves no trace in the text.
void Assembler::Declare(const Instruction& in)
{
    if (m_version != 0x200)
        Fail("dcl exists only in pixel shader 2.0");
    const std::string& usage = in.suffix;
    const std::size_t first = 0;
    if (in.operands.size() != first + 1)
        Fail("dcl takes one register");
    // Parsed as a destination so that register modifiers are refused. A mask, as in "t0.xy", is
    // accepted and not used.
    const Operand o = ParseRegister(in.operands[first], true);
    if (o.type == RegisterType::Sampler) {
        if (o.index >= kMaxTextureStages)
            Fail("sampler s" + std::to_string(o.index) + " does not exist (s0..s7)");
        if (usage == "cube" || usage == "volume")
            Fail("dcl_" + usage + ": only two-dimensional textures are supported");
        if (!usage.empty() && usage != "2d")
            Fail("unknown sampler type \"" + usage + "\"");
        m_declaredSamplers |= 1u << o.index;
        return;
    }
    // Checked as a source although it was parsed as a destination: t and v cannot be written in
    // 2.0, so the destination test would refuse them.
    CheckRange(o, false);
    if (!usage.empty() && usage != "pp" && usage != "centroid")
        Fail("dcl_" + usage + " does not apply to " + in.operands[first]);
    if (o.type == RegisterType::Texture)
        m_declaredTexCoords |= 1u << o.index;
    else if (o.type == RegisterType::Color)
        m_declaredColors |= 1u << o.index;
    else
        Fail("dcl declares t, v and s registers only");
}

void Assembler::Define(const Instruction& in)
{
    if (in.operands.size() != 5)
        Fail("def takes a constant register and four numbers");
    const Operand o = ParseRegister(in.operands[0], true);
    if (o.type != RegisterType::Constant)
        Fail("def defines c registers only");
    CheckRange(o, false);
    std::array<float, 4> values{};
    for (std::size_t i = 0; i < 4; ++i) {
        std::string text = in.operands[i + 1];
        // std::from_chars takes no leading plus and stops at an f suffix, so both are removed
        // first: "+1.5f" is read as "1.5".
        if (StartsWith(text, "+"))
            text = text.substr(1);
        if (!text.empty() && (text.back() == 'f' || text.back() == 'F'))
            text.pop_back();
        float value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The pointer test refuses text left over after the number, as in "1.0x". The finite test
        // refuses words such as "nan", which std::from_chars accepts.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
            Fail("\"" + in.operands[i + 1] + "\" is not a number");
        values[i] = value;
    }
    // An earlier read has already put its value into the body, so a def at this point would give
    // one register two values in the same shader.
    if (m_usedConstants & (1u << o.index))
        Fail("c" + std::to_string(o.index) + " is defined after it is read");
    m_defines[o.index] = values;
}

// Checks the operation against the version and returns the right-hand side of its assignment. An
// empty string means that there is nothing to assign, as for texkill. Texture operations come
// first, then unsupported names, then arithmetic, with the 2.0 operations last, so a branch can
// rely on the versions ruled out above it.
std::string Assembler::Value(const Instruction& in, std::string& pre)
{
    const std::string& op = in.op;
    // The count includes the destination, so add needs 3.
    auto need = [&](std::size_t count) {
        if (in.operands.size() != count)
            Fail("\"" + op + "\" takes " + std::to_string(count) + " operands");
    };
    // Multiplies a vector by consecutive constants, one for each row, and fills up to a vec4 with
    // zeros. "m3x2 r0.xy, r1, c4" gives the dot products of r1.xyz with c4 and c5, then 0.0 and
    // 0.0.
    auto matrix = [&](std::uint32_t columns, std::uint32_t rows) {
        need(3);
        const Operand m = ParseSource(in.operands[2]);
        // Bias, scaling and invert need no test: the parser refuses them outside 1.x, and the
        // matrix operations get here only in 2.0.
        if (m.type != RegisterType::Constant || m.negate || m.swizzle != std::array<std::uint8_t, 4>{0, 1, 2, 3})
            Fail("the matrix of \"" + op + "\" must be plain constant registers");
        const std::string a = Source(in, 1);
        std::string v = "vec4(";
        for (std::uint32_t row = 0; row < 4; ++row) {
            if (row)
                v += ", ";
            if (row >= rows) {
                v += "0.0";
                continue;
            }
            Operand r = m;
            r.index = m.index + row;
            // Each row is checked by itself, because the first register can exist while a later
            // one lies past the end.
            CheckRange(r, false);
            v += columns == 3 ? "dot((" + a + ").xyz, " + Read(r) + ".xyz)" : "dot(" + a + ", " + Read(r) + ")";
        }
        return v + ")";
    };
    // In 1.1 to 1.3 texture instructions write t registers, and the number of the destination also
    // picks the stage.
    const bool old = m_version < 0x104;

    // Texture instructions.
    if (op == "tex" || op == "texld" || op == "texldp" || op == "texldb" || op == "texcoord" || op == "texcrd" ||
        op == "texkill" || op == "texreg2ar" || op == "texreg2gb" || op == "texreg2rgb" || op == "texdp3" ||
        op == "texdp3tex" || op == "texm3x2pad" || op == "texm3x2tex" || op == "texm3x3pad" || op == "texm3x3" ||
        op == "texm3x3tex") {
        Count(true);
        if (op == "texkill") {
            need(1);
            const Operand o = ParseSource(in.operands[0]);
            std::string v;
            if (old) {
                if (o.type != RegisterType::Texture)
                    Fail("texkill of pixel shader 1.1 to 1.3 takes a t register");
                // Tests the interpolated coordinate of the stage, not the local t variable, which
                // holds 0 or the result of an earlier instruction.
                v = TexCoord(o.index);
            } else {
                v = Read(o);
            }
            // Discards the pixel if a tested component is below 0: x, y and z in 1.x, all four in
            // 2.0. It goes into pre because discard is a statement and has no value to assign.
            pre += std::string("  if (any(lessThan(") + v + (m_version == 0x200 ? "" : ".xyz") + ", vec" +
                   (m_version == 0x200 ? "4" : "3") + "(0.0)))) discard;\n";
            return {};
        }
        if (old) {
            if (in.operands.empty())
                Fail("\"" + op + "\" takes a t register");
            const Operand d = ParseDestination(in.operands[0]);
            if (d.type != RegisterType::Texture || d.mask != 0xF)
                Fail("\"" + op + "\" writes a whole t register");
            const std::string n = std::to_string(d.index);
            if (op == "tex") {
                need(1);
                // Called only for its mark, which makes Run declare v_tcN. The load itself goes
                // through vt_projected_tcN(), which this text declares but does not define, so the
                // linked program has to supply it.
                TexCoord(d.index);
                m_code.projectedTexCoordMask |= 1u << d.index;
                return "texture(" + Sampler(d.index) + ", vt_projected_tc" + n + "().xy)";
            }
            if (op == "texcoord") {
                need(1);
                return "vec4(clamp(" + TexCoord(d.index) + ".xyz, 0.0, 1.0), 1.0)";
            }
            need(2);
            const Operand s = ParseSource(in.operands[1]);
            // The source must have a lower number than the destination: stage 2 may read t0 or t1,
            // but not t2 or t3.
            if (s.type != RegisterType::Texture || s.index >= d.index)
                Fail("\"" + op + "\" reads an earlier t register");
            const std::string src = "t" + std::to_string(s.index);
            // Building this marks the stage's coordinate as used, so the input is declared for the
            // texreg2 forms too, although they do not read it.
            const std::string dot = "dot(" + TexCoord(d.index) + ".xyz, " + src + ".xyz)";
            // The texreg2 forms take two channels of an earlier result as coordinates. texreg2rgb
            // also uses just two, because the samplers are two-dimensional.
            if (op == "texreg2ar")
                return "texture(" + Sampler(d.index) + ", " + src + ".wx)";
            if (op == "texreg2gb")
                return "texture(" + Sampler(d.index) + ", " + src + ".yz)";
            if (op == "texreg2rgb") {
                if (m_version < 0x102)
                    Fail("texreg2rgb needs pixel shader 1.2");
                return "texture(" + Sampler(d.index) + ", " + src + ".xy)";
            }
            if (op == "texdp3" || op == "texdp3tex") {
                if (m_version < 0x102)
                    Fail("\"" + op + "\" needs pixel shader 1.2");
                return op == "texdp3" ? "vec4(" + dot + ")"
                                      : "texture(" + Sampler(d.index) + ", vec2(" + dot + ", 0.0))";
            }
            // The matrix instructions: each row is the dot product of a
            // stage's coordinates with the source; the last one loads.
            if (op == "texm3x2pad" || op == "texm3x3pad") {
                // The shader collects rows in vt_matrixRows, with vt_matrixRow as the next free
                // place, while m_matrixPads counts them during assembly. Two pads and a last row
                // fill elements 0, 1 and 2.
                pre += "  vt_matrixRows[vt_matrixRow] = " + dot + ";\n  vt_matrixRow += 1;\n";
                m_matrixPads += 1;
                // A pad has no result of its own, so its value is the register's own name and
                // Write assigns t to itself.
                return "t" + n;
            }
            if (op == "texm3x2tex") {
                if (m_matrixPads != 1)
                    Fail("texm3x2tex follows one texm3x2pad");
                m_matrixPads = 0;
                // The last row sets the index back to 0, so that another matrix in the same shader
                // starts at the first place again.
                pre += "  vt_matrixRows[vt_matrixRow] = " + dot + ";\n  vt_matrixRow = 0;\n";
                return "texture(" + Sampler(d.index) + ", vt_matrixRows.xy)";
            }
            if (m_matrixPads != 2)
                Fail("\"" + op + "\" follows two texm3x3pad");
            m_matrixPads = 0;
            pre += "  vt_matrixRows[vt_matrixRow] = " + dot + ";\n  vt_matrixRow = 0;\n";
            if (op == "texm3x3") {
                if (m_version < 0x102)
                    Fail("texm3x3 needs pixel shader 1.2");
                return "vec4(vt_matrixRows.xyz, 1.0)";
            }
            return "texture(" + Sampler(d.index) + ", vt_matrixRows.xy)";
        }
        if (IsPs14()) {
            if (op != "texld" && op != "texcrd")
                Fail("\"" + op + "\" does not exist in pixel shader 1.4");
            need(2);
            const Operand d = ParseDestination(in.operands[0]);
            if (d.type != RegisterType::Temp)
                Fail("\"" + op + "\" writes an r register");
            const Operand s = ParseSource(in.operands[1]);
            if (s.negate || s.invert || s.bias || s.bx2 || s.x2)
                Fail("\"" + op + "\" takes no source modifier");
            if (s.type == RegisterType::Temp && (m_phase == 0 || op == "texcrd"))
                Fail("\"" + op + "\" reads an r register only in the second phase (texld)");
            if (s.type != RegisterType::Temp && s.type != RegisterType::Texture)
                Fail("\"" + op + "\" reads a t register");
            // Rebuilt from type and index alone, so that Read gives the bare register. The divide
            // has to come before the .xy is taken: t0_dz ends up as "(v_tc0 / v_tc0.z).xy".
            std::string coord = Read(Operand{s.type, s.index});
            if (s.divide)
                coord = "(" + coord + " / " + coord + "." + s.divide + ")";
            if (op == "texcrd")
                return "vec4(" + coord + ".xyz, 1.0)";
            // In 1.4 the number of the destination picks the sampler: "texld r2, t0" loads from
            // u_sampler2 at coordinate 0.
            return "texture(" + Sampler(d.index) + ", " + coord + ".xy)";
        }
        // 2.0
        if (op != "texld" && op != "texldp" && op != "texldb")
            Fail("\"" + op + "\" does not exist in pixel shader 2.0");
        need(3);
        const Operand s = ParseSource(in.operands[2]);
        if (s.type != RegisterType::Sampler)
            Fail("the third operand of \"" + op + "\" is a sampler");
        const Operand c = ParseSource(in.operands[1]);
        if (c.negate || c.swizzle != std::array<std::uint8_t, 4>{0, 1, 2, 3})
            Fail("the coordinates of \"" + op + "\" take no modifier or swizzle");
        const std::string coord = Read(c);
        const std::string sampler = Sampler(s.index);
        // The w component divides in texldp and is the level-of-detail bias in texldb.
        if (op == "texldp")
            return "texture(" + sampler + ", " + coord + ".xy / " + coord + ".w)";
        if (op == "texldb")
            return "texture(" + sampler + ", " + coord + ".xy, " + coord + ".w)";
        return "texture(" + sampler + ", " + coord + ".xy)";
    }

    // Known names get a message of their own, so that an operation this assembler leaves out can
    // be told from a misspelt one.
    if (op == "bem" || op == "texbem" || op == "texbeml" || op == "texm3x3spec" || op == "texm3x3vspec" ||
        op == "texm3x2depth" || op == "texdepth")
        Fail("\"" + op + "\" is not supported");

    Count(false);
    if (op == "mov") {
        need(2);
        return Source(in, 1);
    }
    if (op == "add" || op == "sub" || op == "mul" || op == "min" || op == "max") {
        need(3);
        if ((op == "min" || op == "max") && Is1x())
            Fail("\"" + op + "\" needs pixel shader 2.0");
        // Each source comes back as one closed term, so the operators here and in mad need no
        // brackets around their operands. Write puts brackets around the whole.
        const std::string a = Source(in, 1), b = Source(in, 2);
        if (op == "add")
            return a + " + " + b;
        if (op == "sub")
            return a + " - " + b;
        if (op == "mul")
            return a + " * " + b;
        return op + "(" + a + ", " + b + ")";
    }
    if (op == "mad") {
        need(4);
        return Source(in, 1) + " * " + Source(in, 2) + " + " + Source(in, 3);
    }
    if (op == "lrp") {
        need(4);
        const std::string a = Source(in, 1), b = Source(in, 2), c = Source(in, 3);
        // Blends by a: 1 gives b and 0 gives c. With a = 0.25, b = 8 and c = 4 the result is 0.25
        // * (8 - 4) + 4 = 5.
        return a + " * (" + b + " - " + c + ") + " + c;
    }
    if (op == "dp3") {
        need(3);
        // dot gives a scalar, and vec4 of a scalar copies it to all four components, so any write
        // mask finds the value.
        return "vec4(dot((" + Source(in, 1) + ").xyz, (" + Source(in, 2) + ").xyz))";
    }
    if (op == "dp4") {
        need(3);
        if (m_version < 0x102)
            Fail("dp4 needs pixel shader 1.2");
        return "vec4(dot(" + Source(in, 1) + ", " + Source(in, 2) + "))";
    }
    if (op == "cnd") {
        need(4);
        if (!Is1x())
            Fail("cnd exists only in pixel shader 1.x");
        const std::string a = Source(in, 1), b = Source(in, 2), c = Source(in, 3);
        // Before 1.4 the condition is the alpha of its register.
        const std::string condition = IsPs14() ? a : "vec4((" + a + ").w)";
        // mix with a bool vector picks for each component and does not blend: true takes b, false
        // takes c. The test is strict, so 0.5 itself takes c, whereas 0 in cmp takes b.
        return "mix(" + c + ", " + b + ", greaterThan(" + condition + ", vec4(0.5)))";
    }
    if (op == "cmp") {
        need(4);
        if (m_version < 0x102)
            Fail("cmp needs pixel shader 1.2");
        const std::string a = Source(in, 1), b = Source(in, 2), c = Source(in, 3);
        return "mix(" + c + ", " + b + ", greaterThanEqual(" + a + ", vec4(0.0)))";
    }
    static constexpr std::string_view kVersion2Only[] = {"rcp", "rsq", "exp", "log", "pow", "abs", "frc", "nrm",
                                                         "crs", "dp2add", "sincos", "m3x2", "m3x3", "m3x4", "m4x3",
                                                         "m4x4"};
    // Names the version as the reason when a 1.x shader uses one of these. After the next test
    // only 2.0 is left for the code below.
    if (Is1x() && std::find(std::begin(kVersion2Only), std::end(kVersion2Only), op) != std::end(kVersion2Only))
        Fail("\"" + op + "\" needs pixel shader 2.0");
    if (Is1x())
        Fail("unknown instruction \"" + op + "\"");
    if (op == "rcp") {
        need(2);
        return "vec4(1.0 / " + ScalarSource(in, 1) + ")";
    }
    if (op == "rsq") {
        need(2);
        // inversesqrt is undefined for negative input, so the absolute value is taken first. log
        // and pow below do the same.
        return "vec4(inversesqrt(abs(" + ScalarSource(in, 1) + ")))";
    }
    if (op == "exp") {
        need(2);
        // The operation works in base 2; GLSL's exp uses base e.
        return "vec4(exp2(" + ScalarSource(in, 1) + "))";
    }
    if (op == "log") {
        need(2);
        return "vec4(log2(abs(" + ScalarSource(in, 1) + ")))";
    }
    if (op == "pow") {
        need(3);
        return "vec4(pow(abs(" + ScalarSource(in, 1) + "), " + ScalarSource(in, 2) + "))";
    }
    if (op == "abs" || op == "frc") {
        need(2);
        return (op == "abs" ? "abs(" : "fract(") + Source(in, 1) + ")";
    }
    if (op == "nrm") {
        need(2);
        const std::string a = Source(in, 1);
        // The length is that of xyz, but the factor scales all four components, w included.
        return "(" + a + " * inversesqrt(dot((" + a + ").xyz, (" + a + ").xyz)))";
    }
    if (op == "crs") {
        need(3);
        return "vec4(cross((" + Source(in, 1) + ").xyz, (" + Source(in, 2) + ").xyz), 0.0)";
    }
    if (op == "dp2add") {
        need(4);
        const std::string a = Source(in, 1), b = Source(in, 2), c = ScalarSource(in, 3);
        return "vec4(dot((" + a + ").xy, (" + b + ").xy) + " + c + ")";
    }
    if (op == "sincos") {
        if (in.operands.size() != 4 && in.operands.size() != 2)
            Fail("\"sincos\" takes 4 operands");
        // The four-operand form names two more registers. They are not parsed, because GLSL's cos
        // and sin need only the angle.
        const std::string a = ScalarSource(in, 1);
        return "vec4(cos(" + a + "), sin(" + a + "), 0.0, 0.0)";
    }
    if (op == "m3x2")
        return matrix(3, 2);
    if (op == "m3x3")
        return matrix(3, 3);
    if (op == "m3x4")
        return matrix(3, 4);
    if (op == "m4x3")
        return matrix(4, 3);
    if (op == "m4x4")
        return matrix(4, 4);
    Fail("unknown instruction \"" + op + "\"");
}

std::string Assembler::Write(const Instruction& in, const std::string& value)
{
    if (in.operands.empty())
        Fail("\"" + in.op + "\" takes a destination");
    const Operand d = ParseDestination(in.operands[0]);
    std::string v = "(" + value + ")";
    // A shift of 2 multiplies by 1 << 2 = 4, and a shift of -3 by 1 / 8 = 0.125.
    if (in.shift > 0)
        v = "(" + v + " * " + FloatText(static_cast<float>(1 << in.shift)) + ")";
    else if (in.shift < 0)
        v = "(" + v + " * " + FloatText(1.0f / static_cast<float>(1 << -in.shift)) + ")";
    if (in.saturate)
        v = "clamp(" + v + ", 0.0, 1.0)";
    else if (Is1x())
        v = "clamp(" + v + ", -8.0, 8.0)";  // the range of 1.x registers on this device
    if (d.type == RegisterType::Temp)
        m_tempsWritten |= 1u << d.index;
    // In 1.x the colour is what r0 holds at the end, so a write to r0 counts as output, as one to
    // oC0 does in 2.0. Run refuses a shader without such a write.
    if ((Is1x() && d.type == RegisterType::Temp && d.index == 0) || d.type == RegisterType::ColorOut)
        m_outputWritten = true;
    const std::string name = d.type == RegisterType::Temp      ? "r" + std::to_string(d.index)
                             : d.type == RegisterType::Texture ? "t" + std::to_string(d.index)
                                                               : std::string("oC0");
    if (d.mask == 0xF)
        return "  " + name + " = " + v + ";\n";
    std::string mask;
    for (int c = 0; c < 4; ++c)
        if (d.mask & (1 << c))
            mask += "xyzw"[c];
    // The mask stands on both sides so that the sizes match. "r0.xw = (...).xw" leaves y and z as
    // they were.
    return "  " + name + "." + mask + " = " + v + "." + mask + ";\n";
}

void Assembler::Emit(const Instruction& in)
{
    // The instruction waited while later lines were read, so its own line is set again for error
    // messages.
    m_line = in.line;
    std::string pre;
    const std::string value = Value(in, pre);
    // These statements go first, because the value may read what they store, as texm3x2tex reads
    // vt_matrixRows.
    m_body += pre;
    if (!value.empty())
        m_body += Write(in, value);
}

// A co-issued pair reads its sources before either writes.
void Assembler::EmitPair(const Instruction& first, const Instruction& second)
{
    std::string pre;
    m_line = first.line;
    const std::string a = Value(first, pre);
    // The name is tested as well, because texkill is the only texture operation with an empty
    // value.
    if (a.empty() || first.op.starts_with("tex"))
        Fail("only arithmetic instructions are co-issued");
    const Operand da = ParseDestination(first.operands[0]);
    m_line = second.line;
    const std::string b = Value(second, pre);
    if (b.empty() || second.op.starts_with("tex"))
        Fail("only arithmetic instructions are co-issued");
    const Operand db = ParseDestination(second.operands[0]);
    // Only the masks are compared, not the registers, so .rgb of r0 together with all of r1 is
    // refused too.
    if (da.mask & db.mask)
        Fail("co-issued instructions write the same components");
    // Both values are computed before either register changes. If the first writes r0.rgb and the
    // second reads r0.b, the second still gets the old blue. The braces let the next pair use the
    // same two names again.
    m_body += pre + "  {\n  vec4 vt_first = " + a + ";\n  vec4 vt_second = " + b + ";\n";
    m_body += Write(first, "vt_first") + Write(second, "vt_second") + "  }\n";
}

// Goes through the lines once. An ordinary instruction is put in pending and not emitted at once,
// because the next one may be its co-issued partner. A partner completes the pair; any other
// instruction first flushes what waits, so the body keeps the order of the source.
PixelShaderCode Assembler::Run()
{
    bool versionSeen = false;
    std::vector<Instruction> pending;  // an instruction waiting for a co-issued partner
    auto flush = [&]() {
        if (pending.size() == 1)
            Emit(pending[0]);
        else if (pending.size() == 2)
            EmitPair(pending[0], pending[1]);
        pending.clear();
    };
    for (const Line& line : m_lines) {
        m_line = line.number;
        std::string text = Trim(line.text);
        if (text.empty())
            continue;
        if (!versionSeen) {
            ParseVersion(text);
            versionSeen = true;
            continue;
        }
        bool coIssue = false;
        if (text[0] == '+') {
            if (!Is1x())
                Fail("co-issue (+) exists only in pixel shader 1.x");
            coIssue = true;
            text = Trim(text.substr(1));
        }
        if (StartsWith(Lower(text), "ps.") || StartsWith(Lower(text), "ps_"))
            Fail("a second version line");
        const Instruction in = ParseInstruction(text, coIssue);
        if (coIssue) {
            // Nothing waits after the version line, dcl, def, phase, nop or a finished pair, so a
            // plus there is an error and three instructions cannot be joined.
            if (pending.size() != 1)
                Fail("a co-issued instruction (+) follows no instruction to pair with");
            pending.push_back(in);
            flush();
            continue;
        }
        // Comes before dcl, def and phase take effect, so that the waiting instruction is
        // assembled under the state that held at its own place.
        flush();
        if (in.op == "nop")
            continue;
        if (in.op == "dcl") {
            Declare(in);
            continue;
        }
        if (in.op == "def") {
            Define(in);
            continue;
        }
        if (in.op == "phase") {
            if (!IsPs14())
                Fail("phase exists only in pixel shader 1.4");
            if (m_phase != 0)
                Fail("a second phase");
            m_phase = 1;
            continue;
        }
        pending.push_back(in);
    }
    flush();
    m_line = 0;
    if (!versionSeen)
        Fail("the shader is empty");
    if (!m_outputWritten)
        Fail(Is1x() ? "r0, the shader's colour, is never written" : "oC0, the shader's colour, is never written");

    // The header can be written only now, because the finished body shows which inputs and
    // samplers it needs. The text defines vt_pixel_shader() and no main, so other fragment code
    // has to be linked with it to call that function.
    std::string glsl = "#version 330 core\n";
    if (m_usedColors & 1)
        glsl += "in vec4 v_diffuse;\n";
    if (m_usedColors & 2)
        glsl += "in vec4 v_specular;\n";
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i) {
        if (m_code.texCoordMask & (1u << i))
            glsl += "in vec4 v_tc" + std::to_string(i) + ";\n";
        if (m_code.samplerMask & (1u << i))
            glsl += "uniform sampler2D u_sampler" + std::to_string(i) + ";\n";
    }
    glsl += "uniform vec4 u_psConst[" + std::to_string(kMaxPixelShaderConstants) + "];\n";
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i)
        if (m_code.projectedTexCoordMask & (1u << i))
            glsl += "vec4 vt_projected_tc" + std::to_string(i) + "();\n";
    glsl += "vec4 vt_pixel_shader() {\n";
    // The registers start at zero, so a read before the first write gives 0 and not an undefined
    // value.
    const std::uint32_t temps = m_version == 0x200 ? 12 : IsPs14() ? 6 : 2;
    for (std::uint32_t i = 0; i < temps; ++i)
        glsl += "  vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
    if (m_version < 0x104)
        for (std::uint32_t i = 0; i < 4; ++i)
            glsl += "  vec4 t" + std::to_string(i) + " = vec4(0.0);\n";
    // Declared for each version, used or not, so the body can name them without a mask of their
    // own.
    glsl += "  vec4 oC0 = vec4(0.0);\n  vec4 vt_matrixRows = vec4(0.0);\n  int vt_matrixRow = 0;\n";
    glsl += m_body;
    glsl += Is1x() ? "  return r0;\n}\n" : "  return oC0;\n}\n";
    m_code.version = m_version;
    m_code.glsl = std::move(glsl);
    return m_code;
}

}  // namespace

// Turns a Failure into a result: the caller gets nullopt and, if error is not null, the line and
// message. On success error is left as it was. Other exceptions, such as a failed allocation, pass
// through.
std::optional<PixelShaderCode> AssemblePixelShader(std::string_view source, ShaderAssemblyError* error)
{
    try {
        Assembler assembler(source);
        return assembler.Run();
    } catch (const Failure& failure) {
        if (error) {
            error->line = failure.line;
            error->message = failure.message;
        }
        return std::nullopt;
    }
}

}  // namespace vt::gfx
