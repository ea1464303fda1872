#pragma once

#include "data/loader/table_registry.h"
#include "data/missions/content_lock_records.h"
#include "data/table.h"

class TableRegistry;

/// Content locks and loading screens.
class ContentLockTables {
public:
    /// The game's one, which CTempletManager holds.
    static ContentLockTables& Instance();

    Row<CContentLockTemplet> GetContentLock(int id) const;
    Row<CContentLockTemplet> GetContentLock(CONTENT_LOCK_TYPE type) const;

    /// Only the contents whose opening a popup announces.
    RowList<CContentLockTemplet> GetContentLockList(OPEN_CONTENT_CONDITION condition) const;

    /// One of the kind's rows, at random.
    Row<CLoadingTemplet> GetLoadingData(LOADING_TYPE type) const;

    Table<CContentLockTemplet> m_dicContentLockTemplet;
    Table<CLoadingTemplet> m_dicLoadingTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    GroupedRows<CLoadingTemplet, LOADING_TYPE> m_LoadingDic;
};
