#pragma once

#include "data/loader/record_type.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A fault in the markup of a table file, with the position of the last character read.
class CXmlParserException : public std::runtime_error {
public:
    CXmlParserException(std::string_view text, int line, int column);

    const int Line;
    const int Column;
};

/// Streams the rows of one table file, in XML or in binary rows, to a handler. Rows are delivered as they are read,
/// so those before a fault have arrived when it is thrown. docs/tables.md describes both forms.
class CXmlParser {
public:
    /// One element's attributes in file order; a repeated name gives two pairs. Valid only during OnStartElement.
    class IAttrList {
    public:
        int Length() const { return static_cast<int>(attrNames.size()); }
        bool IsEmpty() const { return attrNames.empty(); }
        std::string_view GetName(int index) const { return attrNames.at(static_cast<size_t>(index)); }
        std::string_view GetValue(int index) const { return attrValues.at(static_cast<size_t>(index)); }
        /// The value of the first pair of exactly that name.
        std::optional<std::string_view> GetValue(std::string_view name) const;
        std::vector<std::string_view> Names() const { return attrNames; }
        std::vector<std::string_view> Values() const { return attrValues; }

    protected:
        std::vector<std::string_view> attrNames;
        std::vector<std::string_view> attrValues;
    };

    /// The one list that a parse refills for every element.
    class AttrListImpl : public IAttrList {
    public:
        void Add(std::string_view name, std::string_view value) {
            attrNames.push_back(name);
            attrValues.push_back(value);
        }
        void Clear() {
            attrNames.clear();
            attrValues.clear();
        }
    };

    class IContentHandler {
    public:
        virtual ~IContentHandler() = default;

        virtual void OnStartParsing(CXmlParser&) {}
        virtual void OnEndParsing(CXmlParser&) {}
        virtual void OnStartElement(std::string_view name, const IAttrList& attributes) = 0;

        /// Rows that the handler refused because their key was taken.
        int KeyErrorCount = 0;
    };

    /// `count` becomes the number of records that the file should have given. It keeps a partial figure on a fault.
    void Parse(std::string_view text, IContentHandler& handler, int& count);
    void ParseBinary(std::string_view bytes, IContentHandler& handler, int& count);

    /// The line that an XML parse has reached. It is counted on demand, so ask only to report something.
    int Line() const;

private:
    static constexpr int End = -1;

    /// After a whole file, nothing of it is held on to.
    void Reset();

    int Peek() const { return m_Position < m_Text.size() ? static_cast<unsigned char>(m_Text[m_Position]) : End; }
    bool Accept(char wanted);
    void Expect(char wanted);
    bool SkipWhitespace();
    void SkipPast(std::string_view closing);
    std::string_view ReadName();

    bool ReadContent(IContentHandler& handler);
    void ReadCharacterData();
    void ReadStartTag(IContentHandler& handler);
    void ReadEndTag();
    void ReadDeclaration();
    void ReadAttribute();
    std::string_view ReadEscapedValue(char quote);
    void ReadReference(std::string& out);
    char32_t ReadCharacterReference();

    [[noreturn]] void Fail(std::string_view text) const;
    [[noreturn]] void FailAtEnd() const;

    /// Whether the text goes on with `name`, and the name ends there.
    bool IsNameNext(std::string_view name) const;

    std::string_view m_Text;
    size_t m_Position = 0;
    std::vector<std::string_view> elementNames;
    AttrListImpl attributes;
    /// The attribute names of the last start tag, in order: rows mostly repeat them, and a name that is read as one
    /// of these is that very view, which a handler can tell at once.
    std::vector<std::string_view> m_LastNames;

    /// Values are views into the file, but for those of the current row that had to be rewritten.
    std::deque<std::string> m_RewrittenValues;
};
