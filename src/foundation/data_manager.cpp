#include "foundation/data_manager.h"

#include "engine/pending.h"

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
    Pending("CAwakeningData::RequestGiftInfo");
    Pending("CRuinIslandData::CoRequestInfo");
    Pending("CSynchroData::RequestSynchroInfo");
    Pending("CIrregularData::RequestIrregularInfo");
    Pending("CMonadGateData::RequestMonadGateInfo");
    co_return;
}
