/*
 * Looks after the content data objects: `CoCheckDatas` requests their information one at a time,
 * each request waiting for the one before, and `Release` lets every registered object clean up
 * before any node is destroyed.
 */
#include "foundation/data_manager.h"

#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/ruin_island/ruin_island_data.h"
#include "player/characters/awakening.h"
#include "player/characters/synchro.h"

void CDataManager::Release() {
    // By index, since one content's release may ask for another that is not there yet.
    for (size_t i = 0; i < m_DataClassDic.size(); ++i) {
        if (const Handle<CBaseData> data = m_DataClassDic[i]) data->Release();
    }
    // The exchange empties the member first, so a change to it during the destruction cannot
    // disturb this loop.
    for (const Handle<CBaseData> data : std::exchange(m_DataClassDic, {})) {
        if (data) data->GetNode()->Destroy();
    }
}

Routine CDataManager::CoCheckDatas() {
    co_await AwakeningData()->RequestGiftInfo();
    co_await m_RuinIsland()->CoRequestInfo();
    co_await SynchroData()->RequestSynchroInfo();
    co_await IrregularData()->RequestIrregularInfo();
    co_await MonadGateData()->RequestMonadGateInfo();
}

static const ResetHook s_ReleaseContentData([] {
    if (!CDataManager::IsNull()) CDataManager::Instance()->Release();
});
