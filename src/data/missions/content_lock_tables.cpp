/*
 * Looks up content locks straight in their table, and loading screens through groups by type that
 * are rebuilt from the loading rows.
 */
#include "data/missions/content_lock_tables.h"

#include "data/loader/table_registry.h"
#include "engine/scene/random.h"

void ContentLockTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ContentLockTemplet);
    // GetLoadingData reads only the groups, so they must follow the table. The step captures
    // `this`, which has to outlive it.
    FRESH_TABLE(tables, LoadingTemplet).Then([this] {
        m_LoadingDic.Rebuild(m_dicLoadingTemplet, &CLoadingTemplet::LoadingType);
    });
}

Row<CContentLockTemplet> ContentLockTables::GetContentLock(int id) const { return m_dicContentLockTemplet.Find(id); }

Row<CContentLockTemplet> ContentLockTables::GetContentLock(CONTENT_LOCK_TYPE type) const {
    return m_dicContentLockTemplet.First(&CContentLockTemplet::ContentType, type);
}

RowList<CContentLockTemplet> ContentLockTables::GetContentLockList(OPEN_CONTENT_CONDITION condition) const {
    return m_dicContentLockTemplet.Where(
        [&](const CContentLockTemplet& row) { return row.IsPopUp && row.OpenConditionType == condition; });
}

Row<CLoadingTemplet> ContentLockTables::GetLoadingData(LOADING_TYPE type) const {
    const auto& rows = m_LoadingDic.Find(type);
    // A type without rows gives null, and Range is never asked for an empty span.
    return rows.empty() ? nullptr : rows[Random::Presentation().Range(0, int(rows.size()))];
}
