/*
 * Reads a table file in one forward pass and hands each start tag with its attributes to a
 * handler, while text, comments and CDATA are skipped. Parse loops over ReadContent, which picks a
 * reader by the characters that follow '<', and the readers share one position in m_Text. Names,
 * and values without references, are views into that text, so it has to stay in place for the
 * whole parse. End tags are matched against the open elements in elementNames. A fault leaves
 * through Fail, which throws with the position reached.
 */
#include "data/loader/xml_parser.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "data/loader/record_type.h"

namespace {

constexpr bool IsAsciiNameStart(int c) { return IsAsciiLetter(char(c)) || c == '_' || c == ':'; }

// Bytes from 0x80 up stay false, which sends every multi-byte character to the slower Unicode
// checks.
constexpr auto AsciiNameCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 128; ++c) table[c] = IsAsciiNameStart(c) || IsAsciiDigit(char(c)) || c == '-' || c == '.';
    return table;
}();

bool IsWideNameStart(char32_t c) {
    // These are modifier letters that may open a name, although the test below turns that category
    // away.
    if ((c >= 0x2BB && c <= 0x2C1) || c == 0x559 || c == 0x6E5 || c == 0x6E6) return true;
    const UnicodeCategory category = CategoryOf(c);
    return (IsLetter(c) && category != UnicodeCategory::ModifierLetter) || category == UnicodeCategory::LetterNumber;
}

bool IsWideNameCharacter(char32_t c) {
    // Letters, marks, decimal digits and letter numbers.
    const UnicodeCategory category = CategoryOf(c);
    // The range test relies on the order of the enum: all the accepted categories must lie between
    // these two.
    return category >= UnicodeCategory::UppercaseLetter && category <= UnicodeCategory::LetterNumber;
}

}  // namespace

CXmlParserException::CXmlParserException(std::string_view text, int line, int column)
    : std::runtime_error(Format("{0}. At ({1},{2})", text, line, column)), Line(line), Column(column) {}

// Add fills both lists in step, so an index into the names fits the values. An attribute that is
// present but empty gives an empty view, not nullopt.
std::optional<std::string_view> CXmlParser::IAttrList::GetValue(std::string_view name) const {
    const auto found = std::ranges::find(attrNames, name);
    if (found == attrNames.end()) return std::nullopt;
    return attrValues[static_cast<size_t>(found - attrNames.begin())];
}

void CXmlParser::Parse(std::string_view text, IContentHandler& handler, int& count) {
    text = WithoutByteOrderMark(text);
    std::string repaired;
    // The views then point into this local copy, so it must live until the parse is over.
    if (FindInvalidUtf8(text)) text = repaired = ToUtf8(ToUtf32(text));

    m_Text = text;
    m_Position = 0;
    // A parse that threw never reached Reset, so names of an earlier text may still be here.
    elementNames.clear();
    m_LastNames.clear();

    handler.OnStartParsing(*this);
    count = 0;
    while (Peek() != End) {
        if (ReadContent(handler)) ++count;
    }
    if (!elementNames.empty()) Fail(Format("Insufficient close tag: {0}", elementNames.back()));

    handler.OnEndParsing(*this);
    // A root with three rows, one of them refused, counts 4 and ends as 4 - (1 + 1) = 2. Parse
    // does not set KeyErrorCount back to 0, so a handler that is used again brings its old figure
    // along.
    count -= 1 + handler.KeyErrorCount;  // The root element is no row.
    Reset();
}

void CXmlParser::Reset() {
    m_Text = {};
    m_Position = 0;
    elementNames.clear();
    attributes.Clear();
    m_LastNames.clear();
    m_RewrittenValues.clear();
}

int CXmlParser::Line() const { return 1 + static_cast<int>(std::ranges::count(m_Text.substr(0, m_Position), '\n')); }

bool CXmlParser::Accept(char wanted) {
    if (Peek() != wanted) return false;
    ++m_Position;
    return true;
}

void CXmlParser::Expect(char wanted) {
    if (Accept(wanted)) return;
    if (Peek() == End) FailAtEnd();

    const size_t start = m_Position;
    // Takes a whole code point, so that the message never shows half a character.
    NextCodePoint(m_Text, m_Position);
    Fail(Format("Expected '{0}' but got {1}", std::string_view(&wanted, 1), m_Text.substr(start, m_Position - start)));
}

bool CXmlParser::SkipWhitespace() {
    const size_t start = m_Position;
    for (int c = Peek(); c == ' ' || c == '\n' || c == '\t' || c == '\r'; c = Peek()) ++m_Position;
    return m_Position != start;
}

void CXmlParser::SkipPast(std::string_view closing) {
    const size_t found = m_Text.find(closing, m_Position);
    if (found == std::string_view::npos) {
        m_Position = m_Text.size();
        FailAtEnd();
    }
    m_Position = found + closing.size();
}

std::string_view CXmlParser::ReadName() {
    const std::string_view text = m_Text;
    const size_t start = m_Position;
    size_t end = start;
    // End is below 0x80 too, so nothing is decoded past the text. After an ASCII start `end` has
    // not moved, and the loop takes that character itself.
    if (!IsAsciiNameStart(Peek()) && (Peek() < 0x80 || !IsWideNameStart(NextCodePoint(text, end))))
        Fail("XML name start character is expected.");

    while (end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        if (AsciiNameCharacters[c]) {
            ++end;
            continue;
        }
        size_t next = end;
        if (c < 0x80 || !IsWideNameCharacter(NextCodePoint(text, next))) break;
        end = next;
    }
    m_Position = end;
    return {text.data() + start, end - start};
}

bool CXmlParser::IsNameNext(std::string_view name) const {
    const size_t end = m_Position + name.size();
    // With "ID" as the remembered name, "ID=" matches but "IDs=" does not. A name that touches the
    // end of the text is left to ReadName.
    if (end >= m_Text.size() || m_Text.compare(m_Position, name.size(), name) != 0) return false;
    // A character outside ASCII may go on with the name.
    const auto next = static_cast<unsigned char>(m_Text[end]);
    return next < 0x80 && !AsciiNameCharacters[next];
}

/// Reads one item and tells whether it was a start tag.
bool CXmlParser::ReadContent(IContentHandler& handler) {
    if (!Accept('<')) {
        ReadCharacterData();
    } else if (Accept('?')) {
        ReadName();
        // This also passes over the XML declaration, whose encoding is not looked at.
        SkipPast("?>");
    } else if (Peek() == '/') {
        // The slash is only peeked at, because ReadEndTag expects it itself.
        ReadEndTag();
    } else if (Accept('!')) {
        ReadDeclaration();
    } else {
        ReadStartTag(handler);
        return true;
    }
    return false;
}

void CXmlParser::ReadCharacterData() {
    std::string dropped;
    while (Peek() != End && Peek() != '<') {
        // The text is thrown away, but a malformed reference in it is still a fault.
        if (m_Text[m_Position++] == '&') ReadReference(dropped);
    }
}

void CXmlParser::ReadStartTag(IContentHandler& handler) {
    attributes.Clear();
    m_RewrittenValues.clear();

    const std::string_view name = ReadName();
    while (Peek() != '>' && Peek() != '/') ReadAttribute();
    // The row goes out before its closing '>' is checked, so a fault there comes after the handler
    // has seen it.
    handler.OnStartElement(name, attributes);
    attributes.Clear();

    // An element closed by "/>" never gets onto the stack, as it has no end tag to match.
    if (!Accept('/')) elementNames.push_back(name);
    Expect('>');
}

void CXmlParser::ReadEndTag() {
    if (elementNames.empty()) FailAtEnd();

    Expect('/');
    const std::string_view name = ReadName();
    SkipWhitespace();

    const std::string_view open = elementNames.back();
    elementNames.pop_back();
    if (name != open) Fail(Format("End tag mismatch: expected {0} but found {1}", open, name));
    Expect('>');
}

void CXmlParser::ReadDeclaration() {
    if (Accept('[')) {
        if (ReadName() != "CDATA") Fail("Invalid declaration markup");
        Expect('[');
        SkipPast("]]>");
    } else if (Accept('-')) {
        Expect('-');
        SkipPast("--");
        if (Peek() == End) FailAtEnd();
        // The first "--" has to be the end of the comment: "<!-- a -- b -->" fails at the blank
        // after it, and "<!-- a --->" at the third hyphen.
        if (NextCodePoint(m_Text, m_Position) != '>') Fail("'--' is not allowed inside comment markup.");
    } else {
        Fail(ReadName() == "DOCTYPE" ? "This parser does not support document type." : "Invalid declaration markup.");
    }
}

void CXmlParser::ReadAttribute() {
    if (!SkipWhitespace()) Fail("Whitespace is expected.");
    // Blanks before the end of the tag, as in "<Row ID="1" />", bring no attribute.
    if (Peek() == '/' || Peek() == '>') return;

    // The place in the tag selects the remembered name. If the last row had ID and Value and this
    // one has ID and Grade, the first is reused and the second slot becomes Grade.
    const size_t index = static_cast<size_t>(attributes.Length());
    std::string_view name;
    if (index < m_LastNames.size() && IsNameNext(m_LastNames[index])) {
        name = m_LastNames[index];
        m_Position += name.size();
    } else {
        name = ReadName();
        if (index >= m_LastNames.size()) m_LastNames.resize(index + 1);
        m_LastNames[index] = name;
    }
    if (!Accept('=')) {
        SkipWhitespace();
        Expect('=');
    }
    SkipWhitespace();

    const int quote = Peek();
    if (quote != End) ++m_Position;
    if (quote != '"' && quote != '\'') Fail("Invalid attribute value markup.");

    const std::string_view text = m_Text;
    size_t end = m_Position;
    while (end < text.size() && text[end] != quote && text[end] != '&') ++end;

    // A value that reaches its quote without an '&' needs no copy. Otherwise ReadEscapedValue
    // starts again from the first character of the value, as m_Position has not moved.
    if (end < text.size() && text[end] == quote) {
        attributes.Add(name, {text.data() + m_Position, end - m_Position});
        m_Position = end + 1;
    } else {
        attributes.Add(name, ReadEscapedValue(static_cast<char>(quote)));
    }
}

std::string_view CXmlParser::ReadEscapedValue(char quote) {
    // A deque keeps its elements in place as it grows, so views of earlier values in the row stay
    // valid. In a vector, short strings would move.
    std::string& value = m_RewrittenValues.emplace_back();
    while (!Accept(quote)) {
        if (Peek() == End) FailAtEnd();
        if (Accept('&'))
            ReadReference(value);
        else
            value += m_Text[m_Position++];
    }
    return value;
}

void CXmlParser::ReadReference(std::string& out) {
    if (Accept('#')) {
        AppendUtf8(out, ReadCharacterReference());
        return;
    }

    const std::string_view name = ReadName();
    Expect(';');

    // What a reference yields is not read again: "&amp;lt;" becomes "&lt;", and "&quot;" does not
    // close the value.
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};
    for (const auto& [entity, character] : Entities) {
        if (entity == name) {
            out += character;
            return;
        }
    }
    Fail("General non-predefined entity reference is not supported in this parser.");
}

/// A number that is no character reads as the replacement character.
char32_t CXmlParser::ReadCharacterReference() {
    const int base = Accept('x') ? 16 : 10;
    uint32_t code = 0;
    // "&#x41;" and "&#65;" both give 'A'. Without digits, or on overflow, from_chars leaves `code`
    // at 0, which becomes the replacement character below.
    m_Position =
        std::from_chars(m_Text.data() + m_Position, m_Text.data() + m_Text.size(), code, base).ptr - m_Text.data();
    Expect(';');

    const bool isCharacter = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return isCharacter ? code : ReplacementCharacter;
}

void CXmlParser::Fail(std::string_view text) const {
    // The line feed itself is column 1 of the line that it opens.
    const std::string_view read = m_Text.substr(0, m_Position);
    const size_t lineFeed = read.rfind('\n');
    const std::string_view lastLine = lineFeed == std::string_view::npos ? read : read.substr(lineFeed);
    // After "<a>", a line feed and "  <b", the last line counts 5 with its line feed, so the 'b'
    // is reported at (2,5). A character outside the basic plane counts as two columns.
    throw CXmlParserException(text, Line(), static_cast<int>(Utf16Length(lastLine)));
}

void CXmlParser::FailAtEnd() const {
    std::string open;
    // The innermost element comes first: Row open inside Table gives "Row,Table".
    for (auto name = elementNames.rbegin(); name != elementNames.rend(); ++name)
        open.append(open.empty() ? "" : ",").append(*name);

    Fail(Format("Unexpected end of stream. Element stack content is {0}", open));
}
