#include <cstdint>
#include <deque>
#include <stdexcept>

#include "base/unicode.h"
#include "data/loader/xml_parser.h"
#include "engine/log.h"

namespace {

/// Nothing is sized from a count in the file: a forged one only runs into the end of the bytes.
class BinaryRowReader {
public:
    explicit BinaryRowReader(std::string_view bytes) : m_Next(bytes.data()), m_End(bytes.data() + bytes.size()) {}

    int ReadCount() {
        const int count = ReadInt();
        if (count < 0) Fail("A count in the table file is negative.");
        return count;
    }

    int32_t ReadInt() {
        const auto* b = reinterpret_cast<const unsigned char*>(Take(4));
        return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
    }

    /// A view into the file, or into `repaired` for the rare text that is not UTF-8.
    [[gnu::always_inline]] std::string_view ReadString(std::deque<std::string>& repaired) {
        const size_t length = ReadLength();
        const std::string_view text(Take(length), length);
        for (const char c : text) {
            if (c & 0x80) [[unlikely]]
                return FindInvalidUtf8(text) ? repaired.emplace_back(ToUtf8(ToUtf32(text))) : text;
        }
        return text;
    }

private:
    [[noreturn]] static void Fail(const char* text) { throw std::runtime_error(text); }

    const char* Take(size_t size) {
        if (size > static_cast<size_t>(m_End - m_Next)) [[unlikely]]
            Fail("The table file ends too early.");
        m_Next += size;
        return m_Next - size;
    }

    [[gnu::always_inline]] size_t ReadLength() {
        uint64_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const auto byte = static_cast<unsigned char>(*Take(1));
            length |= uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) [[likely]]
                return length;
        }
        Fail("A text length in the table file is malformed.");
    }

    const char* m_Next;
    const char* m_End;
};

}  // namespace

void CXmlParser::ParseBinary(std::string_view bytes, IContentHandler& handler, int& count) {
    BinaryRowReader reader(bytes);
    std::deque<std::string> repairedNames;

    const std::string_view elementName = reader.ReadString(repairedNames);
    const int rowCount = reader.ReadCount();
    const int nameCount = reader.ReadCount();
    count = rowCount;
    handler.OnStartParsing(*this);

    std::vector<std::string_view> names;
    for (int i = 0; i < nameCount; ++i) names.push_back(reader.ReadString(repairedNames));

    for (int row = 0; row < rowCount; ++row) {
        m_Attributes.clear();
        m_RewrittenValues.clear();

        const int pairCount = reader.ReadCount();
        for (int pair = 0; pair < pairCount; ++pair) {
            const int index = reader.ReadInt();
            const std::string_view value = reader.ReadString(m_RewrittenValues);
            if (index >= nameCount) [[unlikely]] {
                Log::Error("Parsing Error {0}, {1}, indx : {2} , value {3}", row, pair, index, value);
            } else if (index >= 0) {
                Attribute& attribute = m_Attributes.emplace_back();
                attribute.Name = names[index];
                attribute.Value = value;
            }
        }
        handler.OnStartElement(elementName, m_Attributes);
    }

    handler.OnEndParsing(*this);
    count = rowCount - handler.KeyErrorCount;
}
