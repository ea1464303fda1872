/*
 * Fills the player model from the answers that follow signing in. Each `OnApply` hands its lists
 * to the player or to the manager that owns them. Most values replace those held, but some
 * optional or empty ones leave the old state alone. Within an answer the order can matter, above
 * all for the buffs and the user title.
 */
#include "player/user/user_info_messages.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/events/total_event_manager.h"
#include "features/friends/friends.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "player/server_dates.h"

void CWebRES_UserInfo::OnApply(const CWebRequestBase&) {
    // Only logged: the rest of the answer is still applied, and the missing part keeps its old
    // state.
    if (!UserInfo || !ResetInfo) CDebug::LogError("user/info lacks its UserInfo or its ResetInfo");

    CPlayer::ServerGroupUID = ServerGroupUID;
    if (UserInfo) CPlayer::SetUserInfo(*UserInfo);
    CPlayer::SetReturnTime(ReturnTime);
    if (ResetInfo) CPlayer::SetResetInfo(*ResetInfo);
    CPlayer::SetTicketList(TicketList);
    CPlayer::SetSupporterDataList(SupporterList);
    CPlayer::Friends().Init();

    CPlayer::RecruitSelection = IsRecruitSelection;
    CPlayer::ChatSanctionList = ChatSanctionList;
    CPlayer::ChatReportDailyCount = ChatReportDailyCount;
    CPlayer::ContentSwitchList = ContentSwitchList;
    // This and the next optional are assigned as they stand, with no check for a value, unlike
    // `AdditionalEntriresList`.
    CPlayer::SaveOptionChangeData = ItemSubOptionSaveInfo;
    CPlayer::SaveSingularityOptionChangeData = SingularityOptionSaveInfo;
    CPlayer::LinkRedDotRewardList = LinkRedDotRewardList;
    if (AdditionalEntriresList) CPlayer::m_AdditionalEntriresList = *AdditionalEntriresList;
}

void CWebRES_UserAsset::OnApply(const CWebRequestBase&) { CPlayer::SetAssetList(AssetList); }

void CWebRES_UserCharacter::OnApply(const CWebRequestBase&) {
    CPlayer::SetCharacterList(CharList);
    CPlayer::CharacterPieceList(CharPieceList);
    // Only the break pieces are guarded; an empty `CharPieceList` is passed on like a full one.
    if (!CharBreakPieceList.empty()) CPlayer::CharacterBreakPieceList(CharBreakPieceList);
    CPlayer::SetSlotList(SlotList);
    CPlayer::Deck().SetPlayerDeckList(DeckList);
    CPlayer::CharacterInventory().DailyGiftCharacterUIDList = DailyGiftCharUIDList;
    CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList = DailyTalkCharUIDList;
}

void CWebRES_UserItem::OnApply(const CWebRequestBase&) {
    CPlayer::SetItemList(ItemList, PresetList, PresetOrderList);
    // Handed over even when the optional is empty, so the inventory learns that there is none.
    CPlayer::ItemInventory().SetItemConvertOption(ItemConvertOptionInfo);
}

void CWebRES_UserEtc::OnApply(const CWebRequestBase&) {
    // A missing or unreadable time becomes `DateTime::Min()`, which reads as no report yet.
    CPlayer::LastRankingReportTime = ParseServerDate(UserLastReportTime);
    CPlayer::InitUserOptionList(UserOptionList);
    // Comes before the title's buff is set at the end, since it replaces the buffs held.
    CBuffSystemManager::Instance().SetEventBuff(PersonalBuffInfo);
    CTotalEventManager::Instance().SetHotTimeRewardInfo(HotTimeRewardInfo);
    CPlayer::AddUserFrame(FrameList, true);
    CPlayer::CharacterCostume().SetData(CharacterCostumeList);
    CPlayer::UserHistoryInfo = {UserHistoryInfo.AdventureID, UserHistoryInfo.SkywardTowerID};
    CPlayer::UserAdMobDataList = AdMobInfo;
    // A ranking with league 0 is treated like no ranking, and nothing is set.
    if (PreviousWorldBossRanking && PreviousWorldBossRanking->LeagueID != 0) {
        CPlayer::WorldBoss().SetWorldBossPrevious(PreviousWorldBossRanking);
    }
    // Has to come before `SelectedUserTitleID` is read for the buff below.
    CPlayer::AddUserTitle(UserTitleInfo, true);

    // The buffs above have replaced that of the title.
    CBuffSystemManager::Instance().UpdateUserTitleBuff(CPlayer::SelectedUserTitleID());
    // Without this record the type held stays as it is.
    if (RureziSupportersInfo) CPlayer::RureziSupportors().Type = CHARACTER_ELEMENT_TYPE(RureziSupportersInfo->Type);
}

void CWebRES_UserLobby::OnApply(const CWebRequestBase&) {
    CPlayer::LobbyCustom().SetLobbyCustomData(LobbyList, LobbyFigureList, LobbyResourceList);
}

void CWebRES_TutorialInfo::OnApply(const CWebRequestBase&) {
    CTutorialManager::Instance().SetTutorialList(TutorialList);
}
