/*
 * Reads arbitrary input as an XML or binary table and aborts if looking up a row's ID yields a
 * different row.
 */
#include "data/every_column_record.h"
#include "data/loader/record_type.h"
#include "data/loader/table_reader.h"
#include "fuzz/fuzz_target.h"

static void FuzzTable(std::string_view input, TableForm form) {
    Table<CEveryColumn> table;
    ReadTable(input, form, RecordTypeOf<CEveryColumn>(), table);
    for (const Row<CEveryColumn> row : table) {
        if (table.Find(row->ID) != row) std::abort();
    }
}

FUZZ_TARGET(table_xml) { FuzzTable(input, TableForm::Xml); }

FUZZ_TARGET(table_binary) { FuzzTable(input, TableForm::Binary); }
