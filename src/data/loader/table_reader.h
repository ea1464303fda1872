#pragma once

#include "data/loader/record_type.h"
#include "data/loader/xml_parser.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordType;
class TableBase;

enum class TableForm { Xml, Binary };

/// How the rows of a file enter their container.
enum class RowFiling {
    ByKey,         ///< A key that is taken ends the file.
    FirstKeyWins,  ///< A key that is taken drops the row.
    InOrder,       ///< A plain list; keys are not looked at.
};

struct TableReadResult {
    /// The records that the file should have given, by the parser's count.
    int RowCount = 0;
    int RecordsAdded = 0;

    /// Why the file ended early. The records before the fault stay in the table.
    std::optional<std::string> Error;
    /// The log line about the row at fault; empty when the fault was the file's own.
    std::string RowError;
};

/// The containers as the record handlers see them: a list in row order, and a table by key.
using IDataList = TableBase;
using IDataDic = TableBase;

/// Writes the cells of one XML row into a fresh record, each into the column of exactly its name. A name that no
/// column has is passed over in silence; a bad number is logged and reads as 0; any other cell that does not fit
/// throws, and the row with it.
class CDefaultHandler {
public:
    void SetAttributes(void* record, const CXmlParser::IAttrList& attributes, const RecordType& propXml) const;

    /// A number that does not fit reads as 0, spares its row, and is logged.
    static void ReportBadNumber(const Column& column, const RecordType& type, std::string_view rowText,
                                std::string_view value);
};

/// Makes a record of each row of one file and files it in one container: a list, or a table by key. Each file gets a
/// handler of its own, which lets go of the container once read.
class CXmlDataHandlerBase : public CXmlParser::IContentHandler {
public:
    /// Reads the whole content into the handler's container, in either form. A fault ends the file there and is
    /// returned, not thrown, and the records before it stay. A file of no bytes changes nothing.
    static TableReadResult ReadData(std::string_view content, TableForm form, CXmlDataHandlerBase& handler);

    CXmlDataHandlerBase(const CXmlDataHandlerBase&) = delete;
    CXmlDataHandlerBase& operator=(const CXmlDataHandlerBase&) = delete;

    void OnStartParsing(CXmlParser& parser) override;
    void OnStartElement(std::string_view name, const CXmlParser::IAttrList& attributes) override;

    /// The records in the container, none once it is released.
    virtual int DataCnt() const { return 0; }
    virtual void Release() { m_Container = nullptr; }

protected:
    /// Gives the ID of the record's row, for the log.
    using RowId = std::function<std::string_view()>;

    CXmlDataHandlerBase(const RecordType& type, TableBase& container);

    virtual void AddData(const void* /*record*/, const RowId& /*rowId*/) {}

    const RecordType& m_DataType;
    /// The columns of the record class, which the rows are bound by; taken when a parse starts.
    const RecordType* m_PropXml = nullptr;
    /// Makes a blank record in the container.
    std::function<void*()> m_Constructor;

private:
    /// Rows in the binary form come straight here, one cell at a time, with no list of attributes between.
    void ReadBinary(std::string_view bytes, int& count);
    void NoteRowError(const std::exception& error);

    TableBase* m_Container;
    CDefaultHandler m_Attributes;
    std::string_view m_LastRowName = m_DataType.Name;
    std::string m_RowError;
};

/// Appends every record in row order, whatever its key.
class CXmlDataListHandler final : public CXmlDataHandlerBase {
public:
    CXmlDataListHandler(const RecordType& type, IDataList& list) : CXmlDataHandlerBase(type, list), m_DataList(&list) {}

    /// Reads a file into the list, emptied first.
    static TableReadResult GetData(std::string_view content, TableForm form, const RecordType& type,
                                   IDataList& outList);
    /// Adds the rows of a file to the list.
    static TableReadResult AddData(std::string_view content, TableForm form, const RecordType& type,
                                   IDataList& outList);

    IDataList* DataList() const { return m_DataList; }
    int DataCnt() const override { return m_DataList ? m_DataList->Count() : 0; }
    void Release() override;

private:
    void AddData(const void* record, const RowId& rowId) override;

    IDataList* m_DataList;
};

/// Files every record under its key. A key that is taken ends the file, unless the table keeps the first row of a
/// key and drops the later ones, as the network texts do.
class CXmlDataDicHandler final : public CXmlDataHandlerBase {
public:
    CXmlDataDicHandler(const RecordType& type, IDataDic& dictionary, bool keepsFirstOfKey = false)
        : CXmlDataHandlerBase(type, dictionary), m_DataDic(&dictionary), m_KeepsFirstOfKey(keepsFirstOfKey) {}

    /// Reads a file into the table, emptied first.
    static TableReadResult GetData(std::string_view content, TableForm form, const RecordType& type, IDataDic& outDic,
                                   bool keepsFirstOfKey = false);
    /// Adds the rows of a file to the table.
    static TableReadResult AddData(std::string_view content, TableForm form, const RecordType& type, IDataDic& refDic,
                                   bool keepsFirstOfKey = false);

    IDataDic* DataDic() const { return m_DataDic; }
    int DataCnt() const override { return m_DataDic ? m_DataDic->Count() : 0; }
    void Release() override;

private:
    void AddData(const void* record, const RowId& rowId) override;

    IDataDic* m_DataDic;
    bool m_KeepsFirstOfKey;
};

/// Makes a record of every row of one file and adds it to the table, through the handler that `filing` asks for. It
/// never throws, and a file of no bytes is an empty table. Any thread may call it on a table of its own.
TableReadResult ReadTable(std::string_view content, TableForm form, const RecordType& type, TableBase& table,
                          RowFiling filing = RowFiling::ByKey);
