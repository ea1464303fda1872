#include "foundation/data_manager.h"

#include "engine/pending.h"
#include "player/characters/awakening.h"
#include "player/characters/synchro.h"

void CDataManager::Release() {
    // By index, since one content's release may ask for another that is not there yet.
    for (size_t i = 0; i < m_DataClassDic.size(); ++i) {
        if (const Handle<CBaseData> data = m_DataClassDic[i]) data->Release();
    }
    for (const Handle<CBaseData> data : std::exchange(m_DataClassDic, {})) {
        if (data) data->GetNode()->Destroy();
    }
}

Routine CDataManager::CoCheckDatas() {
    co_await AwakeningData()->RequestGiftInfo();
    Pending("CRuinIslandData::CoRequestInfo");
    co_await SynchroData()->RequestSynchroInfo();
    Pending("CIrregularData::RequestIrregularInfo");
    Pending("CMonadGateData::RequestMonadGateInfo");
}

static const ResetHook s_ReleaseContentData([] {
    if (!CDataManager::IsNull()) CDataManager::Instance()->Release();
});
