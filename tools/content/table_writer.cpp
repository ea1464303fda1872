/*
 * Turns a table source into the contents of a table file, binary or XML, and names the bundle and
 * asset it belongs to. The binary form stores each column name once and lets cells refer to it by
 * number, while the XML form repeats the name as an attribute in every row that has the cell.
 */
#include "content/table_writer.h"

#include "base/format.h"
#include "base/strings.h"
#include "data/loader/file_gathering.h"

#include <unordered_map>

namespace {

void WriteRowInt(std::string& out, size_t value) {
    // Four bytes, lowest first: 300 becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out += char(value >> shift);
}

void WriteRowString(std::string& out, std::string_view text) {
    size_t length = text.size();
    // Seven bits of the length to a byte, lowest first, the top bit set while more follow: 300
    // becomes AC 02.
    for (; length >= 0x80; length >>= 7) out += char(length | 0x80);
    out += char(length);
    out += text;
}

std::string WriteBinaryRows(const TableSource& table) {
    std::unordered_map<std::string_view, size_t> indices;
    std::string names;
    std::string rows;
    for (const TableSource::Cells& cells : table.Rows) {
        WriteRowInt(rows, cells.size());
        for (const auto& [name, value] : cells) {
            // The size is read before the insertion, so names are numbered from 0 in the order
            // they are appended to `names`.
            const auto [entry, isNew] = indices.try_emplace(name, indices.size());
            if (isNew) WriteRowString(names, name);
            WriteRowInt(rows, entry->second);
            WriteRowString(rows, value);
        }
    }

    // Both counts are known only once the rows are walked, so the heading is built last and put
    // first.
    std::string heading;
    WriteRowString(heading, table.RowName);
    WriteRowInt(heading, table.Rows.size());
    WriteRowInt(heading, indices.size());
    return heading + names + rows;
}

void WriteEscapedCell(std::string& out, std::string_view value) {
    for (const char c : value) {
        // An XML parser reads a raw line break or tab in an attribute as a space; written as a
        // number, it survives.
        if (c == '&' || c == '<' || c == '"' || c == '\n' || c == '\r' || c == '\t')
            out += "&#" + std::to_string(int(c)) + ";";
        else
            out += c;
    }
}

std::string WriteXmlRows(const TableSource& table) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Table>\n";
    for (const TableSource::Cells& cells : table.Rows) {
        out.append("<").append(table.RowName);
        for (const auto& [name, value] : cells) {
            out.append(" ").append(name).append("=\"");
            WriteEscapedCell(out, value);
            out += '"';
        }
        out += "/>\n";
    }
    return out + "</Table>\n";
}

}  // namespace

std::string WriteTable(const TableSource& table, TableForm form) {
    return form == TableForm::Binary ? WriteBinaryRows(table) : WriteXmlRows(table);
}

std::string TableBundleName(std::string_view table, TableForm form) {
    return ToLowerAscii(Format("{0}/{1}", TableFolder(form), table));
}

std::string TableAssetPath(std::string_view table, TableForm form) {
    return Format("Assets/Data/{0}/{1}.{2}", TableFolder(form), table, TableExtension(form));
}
