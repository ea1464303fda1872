#pragma once

#include <functional>
#include <map>
#include <typeindex>

#include "data/loader/record_type.h"
#include "data/table.h"
#include "data/templet_type.h"

/// One table file: which records its rows become, and where they go.
class TableFile {
public:
    /// Runs after this file is read, also when it was faulty: the place to rebuild or drop an index. It may run on a
    /// worker, so it reads only this and earlier files of the same group, and no texts, player or engine.
    TableFile& Then(std::function<void()> step) { return AfterLoad = std::move(step), *this; }

    /// Keeps the table from GetTemplet<T> and its kin.
    TableFile& NotRegistered() { return IsRegistered = false, *this; }

    /// A data set without this file is still complete, and the table is then empty.
    TableFile& Optional() { return IsOptional = true, *this; }

    /// Only the start-up's roads read it: the synchronous road, for scenes entered without the start-up, leaves the
    /// table as it is.
    TableFile& NotSynchronous() { return IsSynchronous = false, *this; }

    std::string Name() const { return EnumName(Type); }

    TEMPLET_TYPE Type;
    TableBase* Container;
    const RecordType* Records;
    std::type_index ContainerClass;
    bool IsAdded;
    bool IsRegistered = true;
    bool IsOptional = false;
    bool IsSynchronous = true;
    std::function<void()> AfterLoad;
};

/// Every table file that the game loads. All three load roads, the generic lookups and the content packer follow it.
/// A file's name, load group and place in that group all come from its TEMPLET_TYPE.
class TableRegistry {
public:
    /// The file replaces what the table held.
    template <class T, class K>
    TableFile& Fresh(TEMPLET_TYPE type, Table<T, K>& table) {
        return Register({type, &table, &RecordTypeOf<T>(), typeid(Table<T, K>), false});
    }

    /// The file adds its rows to a table that an earlier file of its group has filled.
    template <class T, class K>
    TableFile& Added(TEMPLET_TYPE type, Table<T, K>& table) {
        return Register({type, &table, &RecordTypeOf<T>(), typeid(Table<T, K>), true});
    }

    /// In load order.
    const std::map<TEMPLET_TYPE, TableFile>& Files() const { return m_Files; }
    const TableFile* Find(TEMPLET_TYPE type) const;
    TableFile& Register(TableFile file);

private:
    std::map<TEMPLET_TYPE, TableFile> m_Files;
};

/// The common case, in a family's RegisterTables: the file `Name` fills the table `m_dicName`.
#define FRESH_TABLE(tables, Name) (tables).Fresh(TEMPLET_TYPE::Name, m_dic##Name)
