#include "data/loader/table_reader.h"

#include "base/format.h"
#include "data/loader/record_type.h"
#include "data/loader/xml_parser.h"
#include "data/table.h"
#include "engine/log.h"
#include "foundation/debug.h"

namespace {

class RecordHandler final : public CXmlParser::IContentHandler {
public:
    RecordHandler(const RecordType& type, TableBase& table, RowFiling filing)
        : m_DataType(type), m_Table(table), m_Filing(filing) {}

    void OnStartElement(std::string_view name, const CXmlParser::IAttrList& attributes) override {
        if (name != m_LastRowName) {
            if (!m_DataType.IsRowName(name)) return;
            m_LastRowName = name;
        }

        try {
            void* record = m_Table.NewRecord(m_DataType);
            SetAttributes(record, attributes);
            AddData(record, attributes);
        } catch (const std::exception& error) {
            // Two lines of heading, then one line a row.
            RowError = Format("{0} xml error line:{1}, msg:{2} ", m_DataType.Name, m_Table.Count() + 3, error.what());
            CDebug::Log(RowError);
            throw;
        }
    }

    std::string RowError;

private:
    struct KnownAttribute {
        std::string_view Name;
        const Column* Target = nullptr;
    };

    static bool IsSameName(std::string_view a, std::string_view b) {
        return a.size() == b.size() && (a.data() == b.data() || a == b);
    }

    void SetAttributes(void* record, const CXmlParser::IAttrList& attributes) {
        if (m_LastRow.size() < attributes.size()) m_LastRow.resize(attributes.size());

        for (size_t i = 0; i < attributes.size(); ++i) {
            const auto& [name, value] = attributes[i];

            // Rows mostly repeat the columns of the row before, which saves the lookup by name.
            KnownAttribute& known = m_LastRow[i];
            if (!IsSameName(known.Name, name)) known = {name, m_DataType.FindColumn(name)};

            if (known.Target && !known.Target->Set(record, value)) [[unlikely]]
                ReportBadNumber(*known.Target, attributes.front().Value, value);
        }
    }

    void ReportBadNumber(const Column& column, std::string_view firstValue, std::string_view value) const {
        Log::Error("Error {}.TryParse [{} , {} , {} : {}]", column.NumberKind(), m_DataType.Name, firstValue,
                   column.Name, value);
    }

    void AddData(const void* record, const CXmlParser::IAttrList& attributes) {
        if (m_Filing == RowFiling::InOrder) {
            m_Table.AppendWithoutKey(record);
            return;
        }

        const RecordKey key = m_DataType.Key(record);
        if (m_Table.Insert(key, record)) return;

        const std::string id(FindAttribute(attributes, "ID").value_or(""));
        if (m_Filing == RowFiling::ByKey)
            throw std::runtime_error("A row with the same key has already been added. ID: " + id);
        ++KeyErrorCount;
        CDebug::Log(Format("{0} xml error , Duplicate Key : {1}", m_DataType.Name, id));
    }

    const RecordType& m_DataType;
    TableBase& m_Table;
    RowFiling m_Filing;
    std::string_view m_LastRowName = m_DataType.Name;
    std::vector<KnownAttribute> m_LastRow;
};

}  // namespace

TableReadResult ReadTable(std::string_view content, TableForm form, const RecordType& type, TableBase& table,
                          RowFiling filing) {
    TableReadResult result;
    if (content.empty()) return result;

    const int countBefore = table.Count();
    RecordHandler handler(type, table, filing);
    try {
        CXmlParser parser;
        if (form == TableForm::Binary)
            parser.ParseBinary(content, handler, result.RowCount);
        else
            parser.Parse(content, handler, result.RowCount);
    } catch (const std::exception& error) {
        result.Error = error.what();
        result.RowError = std::move(handler.RowError);
    }
    result.RecordsAdded = table.Count() - countBefore;
    return result;
}
