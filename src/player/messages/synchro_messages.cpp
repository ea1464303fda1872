/*
 * Replaces the synchro room's slots with the list from an answer; only the info answer passes true
 * to SetSynchroDatas, while enchant and remove pass false.
 */
#include "player/messages/synchro_messages.h"

#include "player/characters/synchro.h"

void CWebRES_SynchroInfo::OnApply(const CWebRequestBase&) {
    CDataManager::SynchroData()->SetSynchroDatas(SynchroList, true);
}

void CWebRES_SynchroEnchant::OnApply(const CWebRequestBase&) {
    CDataManager::SynchroData()->SetSynchroDatas(SynchroList, false);
}

void CWebRES_SynchroRemove::OnApply(const CWebRequestBase& request) {
    // Only the old list still says who sat in the slot.
    const auto room = CDataManager::SynchroData();
    room->RemoveSlotSkill(request.As<CWebREQ_SynchroRemove>().ID);
    room->SetSynchroDatas(SynchroList, false);
}
