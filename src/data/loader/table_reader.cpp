/*
 * Turns the bytes of a table file, XML or binary, into records in a container. ReadTable picks a
 * list or keyed handler, whose static AddData builds a handler for that one file, runs ReadData
 * and releases it. In the XML form the parser calls OnStartElement for its elements; in the binary
 * form ReadBinary loops over the rows itself. Both make a record through m_Constructor, fill its
 * cells and hand it to the virtual AddData to be filed. A std::exception on the way ends the file
 * in ReadData, which puts it into the result.
 */
#include "data/loader/table_reader.h"

#include "base/format.h"
#include "data/loader/binary_rows.h"
#include "data/loader/record_type.h"
#include "data/loader/xml_parser.h"
#include "data/table.h"
#include "data/text/text_records.h"
#include "engine/log.h"
#include "foundation/debug.h"

namespace {

/// A column name of a binary file, bound to its column.
struct BinaryName {
    // Null when the record class has no such column; the entry is still kept, because cells name
    // their column by position.
    const Column* Target;
    /// Of a plain int in the record; negative for any other column.
    ptrdiff_t IntOffset;
    bool IsId;
};

/// The first text of the row that `reader` starts, or its first ID; empty if there is none. Only the log asks.
std::string_view FindRowText(BinaryRowReader reader, const std::vector<BinaryName>& names, bool isId,
                             std::deque<std::string>& repaired) {
    // `reader` is a copy, so reading on from here leaves the caller's place in the row alone.
    const int pairCount = reader.ReadInt();
    for (int pair = 0; pair < pairCount; ++pair) {
        const auto [index, text] = reader.ReadCell();
        if (index < 0 || size_t(index) >= names.size()) continue;
        // Without isId the first cell with a valid index wins, whatever its column, as GetValue(0)
        // does for XML.
        if (!isId || names[index].IsId) return reader.Checked(text, repaired);
    }
    return {};
}

}  // namespace

void CDefaultHandler::SetAttributes(void* record, const CXmlParser::IAttrList& attributes,
                                    const RecordType& propXml) const {
    for (int i = 0, length = attributes.Length(); i < length; ++i) {
        const Column* column = propXml.FindColumn(attributes.GetName(i));
        if (!column) continue;
        const std::string_view value = attributes.GetValue(i);
        if (!column->Set(record, value)) [[unlikely]]
            ReportBadNumber(*column, propXml, attributes.GetValue(0), value);
    }
}

void CDefaultHandler::ReportBadNumber(const Column& column, const RecordType& type, std::string_view rowText,
                                      std::string_view value) {
    Log::Error("Error {}.TryParse [{} , {} , {} : {}]", column.NumberKind(), type.Name, rowText, column.Name, value);
}

// The lambda looks at m_Container through `this` on each call, so it may be set up before that
// member, and no row may arrive after Release.
CXmlDataHandlerBase::CXmlDataHandlerBase(const RecordType& type, TableBase& container)
    : m_DataType(type), m_Constructor([this] { return m_Container->NewRecord(m_DataType); }), m_Container(&container) {}

// Has to run before the first row, since OnStartElement dereferences m_PropXml.
void CXmlDataHandlerBase::OnStartParsing(CXmlParser&) { m_PropXml = &m_DataType; }

void CXmlDataHandlerBase::OnStartElement(std::string_view name, const CXmlParser::IAttrList& attributes) {
    // Rows mostly repeat one name, so IsRowName is asked only when the name changes. The view is
    // kept without a copy, so its bytes must outlive this call.
    if (name != m_LastRowName) {
        if (!m_DataType.IsRowName(name)) return;
        m_LastRowName = name;
    }

    try {
        void* record = m_Constructor();
        m_Attributes.SetAttributes(record, attributes, *m_PropXml);
        // The ID is looked up only if AddData has to name the row; a row without one gives an
        // empty text.
        AddData(record, [&] { return attributes.GetValue("ID").value_or(""); });
    } catch (const std::exception& error) {
        NoteRowError(error);
        throw;
    }
}

void CXmlDataHandlerBase::NoteRowError(const std::exception& error) {
    // Two lines of heading, then one line a row.
    m_RowError = Format("{0} xml error line:{1}, msg:{2} ", m_DataType.Name, DataCnt() + 3, error.what());
    CDebug::Log(m_RowError);
}

TableReadResult CXmlDataListHandler::GetData(std::string_view content, TableForm form, const RecordType& type,
                                             IDataList& outList) {
    // Clearing comes first, so empty content leaves an empty list here, where AddData would leave
    // the old records.
    outList.Clear();
    return AddData(content, form, type, outList);
}

TableReadResult CXmlDataListHandler::AddData(std::string_view content, TableForm form, const RecordType& type,
                                             IDataList& outList) {
    CXmlDataListHandler handler(type, outList);
    TableReadResult result = ReadData(content, form, handler);
    // Must follow ReadData, which needs DataCnt() for RecordsAdded; after the release that gives
    // 0.
    handler.Release();
    return result;
}

void CXmlDataListHandler::AddData(const void* record, const RowId&) { m_DataList->AppendWithoutKey(record); }

void CXmlDataListHandler::Release() {
    m_DataList = nullptr;
    CXmlDataHandlerBase::Release();
}

TableReadResult CXmlDataDicHandler::GetData(std::string_view content, TableForm form, const RecordType& type,
                                            IDataDic& outDic, bool keepsFirstOfKey) {
    outDic.Clear();
    return AddData(content, form, type, outDic, keepsFirstOfKey);
}

TableReadResult CXmlDataDicHandler::AddData(std::string_view content, TableForm form, const RecordType& type,
                                            IDataDic& refDic, bool keepsFirstOfKey) {
    CXmlDataDicHandler handler(type, refDic, keepsFirstOfKey);
    TableReadResult result = ReadData(content, form, handler);
    handler.Release();
    return result;
}

void CXmlDataDicHandler::AddData(const void* record, const RowId& rowId) {
    if (m_DataDic->Insert(m_DataType.Key(record), record)) return;

    // The throw passes through the row's catch, which notes the line, and ends the file in
    // ReadData.
    if (!m_KeepsFirstOfKey)
        throw std::runtime_error("A row with the same key has already been added. ID: " + std::string(rowId()));
    // ReadBinary takes this off its row count at the end.
    ++KeyErrorCount;
    // Only a text row is named by its ID in the log.
    if (m_DataType.Class.IsA(TypeOf<CTextBase>()))
        CDebug::Log(Format("{0} xml error , Duplicate Key : {1}", m_DataType.Name, rowId()));
}

void CXmlDataDicHandler::Release() {
    m_DataDic = nullptr;
    CXmlDataHandlerBase::Release();
}

void CXmlDataHandlerBase::ReadBinary(std::string_view bytes, int& count) {
    m_PropXml = &m_DataType;
    BinaryRowReader reader(bytes);
    // A deque leaves its strings in place as it grows at the end, so views of earlier names stay
    // good.
    std::deque<std::string> repairedNames;

    // These reads follow the file's layout: element name, row count, name count, the names, then
    // for each row a pair count and its cells of index and text.
    const std::string_view elementName = reader.ReadString(repairedNames);
    const int rowCount = reader.ReadInt();
    const int nameCount = reader.ReadInt();
    // Set early, so that a file that fails midway still reports the rows it announced.
    count = rowCount;

    // Each name of the file is bound to its column once, rather than once a row.
    std::vector<BinaryName> names;
    for (int i = 0; i < nameCount; ++i) {
        const std::string_view name = reader.ReadString(repairedNames);
        const Column* column = m_PropXml->FindColumn(name);
        const bool isPlainInt = column && column->IsPlainField && column->Type->Kind == TypeKind::Int32;
        names.push_back({column, isPlainInt ? column->Offset : -1, name == "ID"});
    }
    const auto logStrayIndex = [&](int row, int pair, int index, std::string_view bytes,
                                   std::deque<std::string>& repaired) {
        // With 4 names, index 4 is logged, while a negative index is passed over in silence.
        if (index >= nameCount)
            Log::Error("Parsing Error {0}, {1}, indx : {2} , value {3}", row, pair, index,
                       reader.Checked(bytes, repaired));
    };

    std::deque<std::string> rewrittenValues;
    // Rows of another class are read and dropped, as the XML form passes over elements that are not rows.
    if (!m_DataType.IsRowName(elementName)) {
        for (int row = 0; row < rowCount; ++row) {
            rewrittenValues.clear();
            const int pairCount = reader.ReadInt();
            for (int pair = 0; pair < pairCount; ++pair) {
                const auto [index, text] = reader.ReadCell();
                logStrayIndex(row, pair, index, text, rewrittenValues);
            }
        }
        return;
    }

    // A count below zero drives no loop, and a file announces no more rows than its bytes can hold.
    m_Container->Reserve(m_DataType, std::min(size_t(std::max(rowCount, 0)), reader.MostRows()));
    for (int row = 0; row < rowCount; ++row) {
        // Repaired texts serve one row only, so the store never grows past a row's worth.
        if (!rewrittenValues.empty()) rewrittenValues.clear();
        // Where the row starts, to find its first text and its ID again should the log need them.
        const BinaryRowReader rowStart = reader;
        const auto rowText = [&](bool isId) { return FindRowText(rowStart, names, isId, rewrittenValues); };
        // Columns that the row has no cell for keep the values of the blank record.
        void* const record = m_Constructor();

        const int pairCount = reader.ReadInt();
        for (int pair = 0; pair < pairCount; ++pair) {
            const auto [index, text] = reader.ReadCell();
            // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295, which
            // is past the names too.
            if (static_cast<size_t>(static_cast<uint32_t>(index)) >= names.size()) [[unlikely]] {
                logStrayIndex(row, pair, index, text, rewrittenValues);
                continue;
            }

            // Most cells are a few bare digits of an int, which are read here without a call. Digits are plain
            // text, so they need no check for UTF-8.
            const BinaryName& name = names[index];
            uint32_t digits;
            // A text that ReadDigits turns down goes on to Set below, like the cells of other
            // columns.
            if (name.IntOffset >= 0 && reader.ReadDigits(text, digits)) [[likely]] {
                *reinterpret_cast<int*>(static_cast<char*>(record) + name.IntOffset) = int(digits);
                continue;
            }
            // Can wait until here, because a non-negative IntOffset is only given to a column that
            // was found.
            if (!name.Target) continue;

            const std::string_view value = reader.Checked(text, rewrittenValues);
            try {
                // False means a bad number, and the row goes on; an exception ends the file.
                if (!name.Target->Set(record, value)) [[unlikely]]
                    CDefaultHandler::ReportBadNumber(*name.Target, m_DataType, rowText(false), value);
            } catch (const std::exception& error) {
                NoteRowError(error);
                throw;
            }
        }

        try {
            AddData(record, [&] { return rowText(true); });
        } catch (const std::exception& error) {
            NoteRowError(error);
            throw;
        }
    }

    // Rows dropped for a taken key are not expected in the table: 10 rows with 2 dropped give 8.
    count = rowCount - KeyErrorCount;
}

TableReadResult CXmlDataHandlerBase::ReadData(std::string_view content, TableForm form, CXmlDataHandlerBase& handler) {
    TableReadResult result;
    if (content.empty()) return result;

    // The container may already hold records: 100 before and 130 after make 30 added.
    const int countBefore = handler.DataCnt();
    try {
        if (form == TableForm::Binary) {
            handler.ReadBinary(content, result.RowCount);
        } else {
            CXmlParser parser;
            parser.Parse(content, handler, result.RowCount);
        }
    } catch (const std::exception& error) {
        result.Error = error.what();
        result.RowError = std::move(handler.m_RowError);
    }
    result.RecordsAdded = handler.DataCnt() - countBefore;
    return result;
}

TableReadResult ReadTable(std::string_view content, TableForm form, const RecordType& type, TableBase& table,
                          RowFiling filing) {
    // Both branches add to what the table holds; neither clears it.
    if (filing == RowFiling::InOrder) return CXmlDataListHandler::AddData(content, form, type, table);
    return CXmlDataDicHandler::AddData(content, form, type, table, filing == RowFiling::FirstKeyWins);
}
