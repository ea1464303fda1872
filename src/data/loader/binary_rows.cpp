/*
 * Feeds a binary table to the same handler callbacks as parsed XML. The element name, row count
 * and column names come first, then each row as counted pairs of column index and text. Fields
 * have no markers, so they must be read in exactly this order.
 */
#include "data/loader/binary_rows.h"

#include <vector>

#include "base/unicode.h"
#include "data/loader/xml_parser.h"
#include "engine/log.h"

// Adding to the end of a deque does not move its strings, so views returned earlier stay valid.
std::string_view BinaryRowReader::Repaired(std::string_view text, std::deque<std::string>& repaired) {
    return FindInvalidUtf8(text) ? repaired.emplace_back(ToUtf8(ToUtf32(text))) : text;
}

void CXmlParser::ParseBinary(std::string_view bytes, IContentHandler& handler, int& count) {
    BinaryRowReader reader(bytes);
    // Must outlive the row loop, since the element and column names may be views into it.
    std::deque<std::string> repairedNames;

    const std::string_view elementName = reader.ReadString(repairedNames);
    const int rowCount = reader.ReadInt();
    const int nameCount = reader.ReadInt();
    count = rowCount;
    handler.OnStartParsing(*this);

    std::vector<std::string_view> names;
    for (int i = 0; i < nameCount; ++i) names.push_back(reader.ReadString(repairedNames));

    for (int row = 0; row < rowCount; ++row) {
        attributes.Clear();
        m_RewrittenValues.clear();

        const int pairCount = reader.ReadInt();
        for (int pair = 0; pair < pairCount; ++pair) {
            const int index = reader.ReadInt();
            const std::string_view value = reader.ReadString(m_RewrittenValues);
            // The value is already read by now, so a bad index costs only its own cell. With 5
            // columns, index 5 is logged and -1 is skipped silently.
            if (index >= nameCount) [[unlikely]] {
                Log::Error("Parsing Error {0}, {1}, indx : {2} , value {3}", row, pair, index, value);
            } else if (index >= 0) {
                attributes.Add(names[static_cast<size_t>(index)], value);
            }
        }
        handler.OnStartElement(elementName, attributes);
        attributes.Clear();
    }

    handler.OnEndParsing(*this);
    // Rows with key errors are taken off at the end: 100 rows with 2 errors leave 98.
    count = rowCount - handler.KeyErrorCount;
    Reset();
}
