/*
 * Drives a profile popup with two sheets, one for the player and one for another user, along with
 * a frame picker and the entries for name and birthday. OpenUserDetail fetches a missing record
 * first, Open notes whose profile is wanted, and OnOpen fills the matching sheet and hides the
 * other. Changes go out as requests, after which the affected parts are drawn again from the
 * player's or the friend's data. A typed greeting waits in the sheet until the back button sends
 * it, so a redraw has to carry it across.
 */
#include "ui/social/user_detail_popup.h"
#include "ui/adventure/license_popups.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/unicode.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/pvp_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/scene/clock.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/lobby_custom.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "player/user/user_messages.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/input_checks.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_custom.h"
#include "ui/lobby/name_entry.h"
#include "ui/pvp/pvp_realtime.h"
#include "ui/social/chat_popup.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

namespace {

CFriends& FriendModel() { return CPlayer::Friends(); }

// Puts the localized placeholder where a value is blank, so that a user without a guild or a tier
// still gets a line to read.
std::string OrEmpty(const std::string& text) { return text.empty() ? GetML("SYS_EMPTY") : text; }

// An ID without a record, or a record without a text ID, gives an empty string, which ShowTitle
// takes as the sign to hide the line.
std::string TitleText(int titleID) {
    const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(titleID);
    return title && !title->TextID.empty() ? GetML(title->TextID) : std::string();
}

/// Without a title its line gives its room to the lines under it.
void ShowTitle(const Handle<Text>& label, const std::string& title) {
    label->SetText(title);
    label->GetNode()->SetActive(!title.empty());
}

void RefreshTopBar() {
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->UpdateTopPlayer();
}

}  // namespace

// The frame picker

std::vector<Shared<CUserFrameData>> CUIUserFrameSelectPopup::ListedFrames(DateTime now) {
    auto records = ItemTables::Instance().GetAllFrameTemplets();
    // The rows are copied so that sorting does not disturb the table, and the stable sort leaves
    // frames with an equal SortIndex in table order.
    std::vector<Row<CFrameTemplet>> sorted(records.begin(), records.end());
    std::ranges::stable_sort(sorted, {}, [](const auto& row) { return row->SortIndex; });

    std::vector<Shared<CUserFrameData>> listed;
    for (const auto& record : sorted) {
        const Shared<CUserFrameData> owned = CPlayer::GetUserFrameData(record->ID);
        // Basic frames are listed for everyone, with the player's own record preferred to a fresh
        // entry. Other frames need either to be owned or to be marked ShowList.
        if (record->BasicFrame) {
            listed.push_back(owned ? owned : MakeShared<CUserFrameData>(record, true, ""));
        } else if (owned) {
            // A frame whose time is over stays in the list, as the player's own, only where the list shows it anyway.
            if (!owned->m_bLimit || owned->m_ExpireDateTime > now || record->ShowList) listed.push_back(owned);
        } else if (record->ShowList) {
            listed.push_back(MakeShared<CUserFrameData>(record, false, ""));
        }
    }
    return listed;
}

void CUIUserFrameSelectPopup::SetData(std::function<void()> onChangeFrame) {
    m_OnChangeFrame = std::move(onChangeFrame);
    m_SelectedFrameItem->SetData(CPlayer::CharacterInventory().FavoriteCharacterUID(), CPlayer::SelectedFrameID);
    GetNode()->SetActive(true);
    // The pick starts at the frame being worn, so confirming without touching the list counts as
    // no change and sends nothing.
    m_nSelectFrameID = CPlayer::SelectedFrameID;
    m_FrameScrollView->m_SelectedItem = CPlayer::SelectedFrameID;
    m_FrameScrollView->OnClickAction = Guard([this](const Shared<CUserFrameData>& frame) { OnSelectCell(frame); });
    m_FrameScrollView->SetData(ListedFrames(CPlayer::ServerTime_RealTime()));
}

void CUIUserFrameSelectPopup::OnSelectCell(const Shared<CUserFrameData>& frame) {
    // A tap on a locked frame is ignored, and the pick and the preview stay on the last frame that
    // could be chosen.
    if (!frame || frame->m_bLock) return;
    // Only the local pick, the preview and the list's marking change here; the request waits for
    // OnClickConfirm.
    m_nSelectFrameID = frame->m_nID;
    m_SelectedFrameItem->SetFrame(frame->m_nID);
    m_FrameScrollView->m_SelectedItem = frame->m_nID;
    m_FrameScrollView->UpdateCellsSelection();
}

Routine CUIUserFrameSelectPopup::OnClickConfirm() {
    if (m_nSelectFrameID == CPlayer::SelectedFrameID) {
        Hide();
        co_return;
    }
    CWebREQ_FrameUpdate request;
    request.FrameID = m_nSelectFrameID;
    // When the request fails the picker stays open with its pick, so the player can confirm again
    // or choose another frame.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The callback is copied before the call, so it stays alive even if what it runs replaces
    // m_OnChangeFrame.
    if (const auto changed = m_OnChangeFrame) changed();
    Hide();
}

// A sheet

void CUIUserInfo::SetUserName(const std::string& name) {
    m_strUserName = name;
    m_UserNickNameText->SetText(name);
}

// A birthday not yet set is drawn with question marks and brings up the button for entering one. A
// valid date takes the button away, in step with ChangeBirthday, which does not open its entry
// once a date is stored.
void CUIUserInfo::SetUserBirthday(DateTime birthday) {
    const bool known = CExtension::IsValidDateTime(birthday);
    if (m_BirthdayText) {
        m_BirthdayText->SetText(
            known ? GetML("SYS_MONTH_DAY", std::to_string(birthday.Month()), std::to_string(birthday.Day()))
                  : GetML("SYS_MONTH_DAY", "?", "?"));
    }
    if (m_BirthdayButton) m_BirthdayButton->SetActive(!known);
}

void CUIUserInfo::ShowGreetingHint(bool shown) {
    if (const Handle<Graphic> hint = m_SalutationInputField->Placeholder) hint->GetNode()->SetActive(shown);
}

// Fills the sheet from the player's current data. This also sets the greeting field and
// m_IntoduceStr back to the stored greeting, so a redraw in the middle of an edit must put the
// typed text aside first, as RedrawOwn does.
void CUIUserInfo::SetMyUserInfo(int64_t uid) {
    GetNode()->SetActive(true);
    m_nUserUID = uid;
    m_UserFrameItem->SetData(CPlayer::CharacterInventory().FavoriteCharacterUID(), CPlayer::SelectedFrameID);
    SetUserName(CPlayer::HeroName());
    if (m_UserUIDText) m_UserUIDText->SetText(std::to_string(uid));
    SetUserBirthday(CPlayer::Birthday);
    const int level = CPlayer::UserLevel();
    m_UserLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", level));

    const auto thisLevel = GrowthTables::Instance().GetExpAccountTemplet(level);
    const int base = thisLevel ? thisLevel->TotalExp : 0;
    if (CPlayer::IsUserMaxLevel()) {
        if (m_UserExpText) m_UserExpText->SetText("(MAX)");
        if (m_UserExpSlider) {
            m_UserExpSlider->SetMinValue(0);
            // At the highest level the bar is drawn full by giving maximum and value the same
            // number, held at 1 or more so that the range is not empty.
            m_UserExpSlider->SetMaxValue(float(std::max(1, base)));
            m_UserExpSlider->SetValueWithoutNotify(float(std::max(1, base)));
        }
    } else if (m_UserExpSlider) {
        // Experience is kept as a running total, so the total at which this level starts is taken
        // off both numbers. With 1300 gained, a level that starts at 1000 and the next at 1500,
        // the text reads 300/500.
        const int span = CPlayer::NextLevelUserExp() - base;
        const int into = CPlayer::UserExp() - base;
        if (m_UserExpText) m_UserExpText->SetText(Format("{0}/{1}", into, span));
        m_UserExpSlider->SetMinValue(0);
        // The maximum is held at 1 or more, so the slider keeps a range even if the next level
        // starts no higher than this one.
        m_UserExpSlider->SetMaxValue(float(std::max(1, span)));
        m_UserExpSlider->SetValueWithoutNotify(float(into));
    }
    ShowTitle(m_LicenceTitleText,
              CPlayer::SelectTitleTemplet ? TitleText(CPlayer::SelectTitleTemplet->ID) : std::string());
    m_UserBattlePowerText->SetText(std::to_string(CPlayer::CharacterInventory().GetBattlePowerAllCharacter()));
    m_GuildNameText->SetText(OrEmpty(CPlayer::Guild().GetGuildName()));
    if (m_LastConnectTImeText) m_LastConnectTImeText->GetNode()->SetActive(false);
    const CPVPManager& arena = CPVPManager::Instance();
    // Until there is ranking data the line shows the placeholder, and the tiers are not asked for.
    if (m_ArenaTierText)
        m_ArenaTierText->SetText(OrEmpty(arena.RankingData ? ArenaTierText(arena.Tier(), arena.BestTier()) : ""));
    if (m_WorldBossText) m_WorldBossText->SetText(WorldBossRankText(CPlayer::WorldBoss().WorldBossPrevious()));

    // The text is set without notification, so filling the sheet does not pass for the player's
    // typing.
    m_SalutationInputField->SetTextWithoutNotify(CPlayer::Introduction);
    m_SalutationInputField->SetInteractable(true);
    ShowGreetingHint(true);

    // The player's supporters are copied into the type that friend records use, so both kinds of
    // sheet go through the same SetSupporter.
    CFriendData::Supporters supporters;
    for (const auto& [element, supporter] : CPlayer::MySupporterDic) supporters[element] = supporter;
    SetSupporter(supporters);
    if (m_RedDotObject) m_RedDotObject->SetActive(CPlayer::LobbyCustom().IsNoti());
    m_IntoduceStr = CPlayer::Introduction;
    ShowFriendButtons(FRIEND_TYPE::NONE);
    ShowProgress(CPlayer::UserHistoryInfo.AdventureID, CPlayer::UserHistoryInfo.SkywardTowerID);
    // The manager is tested with IsNull before its instance is used. A missing manager or missing
    // ranking data goes on as nullopt, which SetArenaDetail draws as the placeholder.
    SetArenaDetail(CPVPRealTimeManager::IsNull() ? std::nullopt : CPVPRealTimeManager::PRMInstance().MatchRankingInfo,
                   arena.RankingData ? std::optional(std::pair(arena.Tier(), arena.BestTier())) : std::nullopt);
}

// The reading counterpart of SetMyUserInfo: the birthday line and its button are hidden, the
// experience text is blanked and the greeting cannot be edited. m_nUserUID becomes the other
// user's, and OnClickInfo later asks the server for heroes under that UID.
void CUIUserInfo::SetFriendUserInfo(const Shared<CFriendData>& user) {
    GetNode()->SetActive(true);
    if (!user) return;
    m_nUserUID = user->FriendUID;
    m_UserLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", user->FriendLevel));
    SetUserName(user->FriendName);
    if (m_LastConnectTImeText) {
        m_LastConnectTImeText->GetNode()->SetActive(true);
        m_LastConnectTImeText->SetText(CUtilUI::GetLastConnectTimeText(user->LastConnectTimeSpan));
    }
    // A favourite character that the tables lack costs only the portrait: it is logged, and the
    // rest of the sheet is still filled.
    if (CharacterTables::Instance().GetCharacterTemplet(user->FavoriteCharacterID))
        m_UserFrameItem->SetData(user->FavoriteCharacterID, user->CostumeID, user->FusionCharID, user->FrameID);
    else
        CDebug::Log(Format("Not found CharacterID : {0}", user->FavoriteCharacterID));
    m_UserBattlePowerText->SetText(std::to_string(user->BattlePower));
    m_GuildNameText->SetText(OrEmpty(user->GuildName));
    ShowTitle(m_LicenceTitleText, TitleText(user->LicenceTitleID));
    if (m_BirthdayText) m_BirthdayText->GetNode()->SetActive(false);
    if (m_BirthdayButton) m_BirthdayButton->SetActive(false);
    if (m_UserExpText) m_UserExpText->SetText("");
    m_SalutationInputField->SetTextWithoutNotify(user->FriendIntroduce);
    m_SalutationInputField->SetInteractable(false);
    // Another user's greeting is only read: an empty one invites no writing.
    ShowGreetingHint(false);
    if (m_ArenaTierText) m_ArenaTierText->SetText(OrEmpty(ArenaTierText(user->PVPTierID, user->PVPBestTierID)));
    if (m_WorldBossText) m_WorldBossText->SetText(WorldBossRankText(user->WorldBossPreviousMyRankingData));
    ShowFriendButtons(user->FriendType);
    if (m_RedDotObject) m_RedDotObject->SetActive(false);
    SetSupporter(*user->SupporterDic);
    ShowProgress(user->AdventureID, user->SkywardTowerID);
    // Another user's arena line is theirs, not the player's own.
    SetArenaDetail(user->MatchRankingInfo, std::pair(user->PVPTierID, user->PVPBestTierID));
}

void CUIUserInfo::SetTitle(int titleID) { ShowTitle(m_LicenceTitleText, TitleText(titleID)); }

bool CUIUserInfo::IsExistBirthday() { return CExtension::IsValidDateTime(CPlayer::Birthday); }

// For league L, rank 5 and global rank 120 the line has the shape "[L] label 5 (label 120)", with
// each number first put through the SYS_PVP_RANK text.
std::string CUIUserInfo::GetRank(const std::string& leagueName, int rank, int globalRank) {
    return Format("[{0}] {1} {2} ({3} {4})", GetML(leagueName), GetML("SYS_WORLD_BOSS_RANK"),
                  GetML("SYS_PVP_RANK", rank), GetML("SYS_WORLD_BOSS_GLOBAL_SERVER_RANK"),
                  GetML("SYS_PVP_RANK", globalRank));
}

// An unknown current tier gives an empty string, which the callers turn into the placeholder
// through OrEmpty. An unknown best tier leaves the current name on its own, unlike
// RealtimeTierText, which repeats it.
std::string CUIUserInfo::ArenaTierText(int tier, int bestTier) {
    const auto current = PvpTables::Instance().GetPvpTemplet(tier);
    if (!current) return {};
    const auto best = PvpTables::Instance().GetPvpTemplet(bestTier);
    if (!best) return GetML(current->NameIDSymbol);
    return GetML("SYS_USER_INFO_PVP", GetML(current->NameIDSymbol), GetML(best->NameIDSymbol));
}

// The best tier stands in for itself when it has no record: the current one is shown twice rather than a blank.
std::string CUIUserInfo::RealtimeTierText(const std::optional<WSMatchRankingData>& ranking) {
    if (!ranking) return GetML("SYS_EMPTY");
    const auto current = PvpTables::Instance().GetPvpRealtimeRankTemplet(ranking->Tier);
    if (!current) return GetML("SYS_EMPTY");
    const auto best = PvpTables::Instance().GetPvpRealtimeRankTemplet(ranking->BestTier);
    const std::string bestName = best ? GetML(best->NameIDSymbol) : std::string();
    const std::string currentName = GetML(current->NameIDSymbol);
    return GetML("SYS_USER_INFO_PVP", currentName, bestName.empty() ? currentName : bestName);
}

std::string CUIUserInfo::WorldBossRankText(const std::optional<CWorldBossPreviousMyRankingData>& previous) {
    // A league ID of 0 counts as no result, just like a missing record.
    if (!previous || previous->LeagueID == 0) return GetML("SYS_EMPTY");
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(previous->LeagueID);
    if (!league) return GetML("SYS_EMPTY");
    return GetRank(league->LeagueName, previous->Ranking, previous->GlobalRanking);
}

std::string CUIUserInfo::StoryProgressText(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return GetML("SYS_EMPTY");
    std::string label;
    if (const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID)) {
        // The four normal and hard groups are labelled with a difficulty word; an area of another
        // group goes by its own short name.
        switch (area->AreaGroupType) {
            case AREA_GROUP_TYPE::AGT_NORMAL: label = GetML("SYS_ORIGIN_DIFFICULTY_NORMAL"); break;
            case AREA_GROUP_TYPE::AGT_HARD: label = GetML("SYS_ORIGIN_DIFFICULTY_HARD"); break;
            case AREA_GROUP_TYPE::AGT_NEW_NORMAL: label = GetML("SYS_STORY_DIFFICULTY_NORMAL"); break;
            case AREA_GROUP_TYPE::AGT_NEW_HARD: label = GetML("SYS_STORY_DIFFICULTY_HARD"); break;
            default: label = GetML(area->ShortNameIDSymbol); break;
        }
    }
    return Format("{0} {1}", label, GetML(dungeon->ShortNameIDSymbol));
}

std::string CUIUserInfo::TowerProgressText(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    return dungeon ? GetML(dungeon->NameIDSymbol) : GetML("SYS_EMPTY");
}

void CUIUserInfo::ShowProgress(int adventureID, int towerID) {
    if (m_LastAdventureStage) m_LastAdventureStage->SetText(StoryProgressText(adventureID));
    if (m_LastTowerStage) m_LastTowerStage->SetText(TowerProgressText(towerID));
}

// Fills the arena breakdown and folds it away, so a sheet starts with the details closed whatever
// the last user's was left at. The pair in normalTiers holds the current tier first and the best
// tier second.
void CUIUserInfo::SetArenaDetail(const std::optional<WSMatchRankingInfo>& ranking,
                                 std::optional<std::pair<int, int>> normalTiers) {
    if (m_ForceOffToggle) {
        // The toggle is switched off silently, and its change handler is then called directly with
        // the same value.
        m_ForceOffToggle->SetIsOnWithoutNotify(false);
        m_ForceOffToggle->CUIToggleValueChanged(false);
    }
    if (m_ArenaPointDetail) m_ArenaPointDetail->SetActive(false);
    if (m_ArenaNormalTierText) {
        std::string normal;
        // Without tiers, or without a record for the current one, the text stays empty and becomes
        // the placeholder. A best tier without a name borrows the current one: a current tier
        // called Gold then reads as Gold for both.
        if (normalTiers && PvpTables::Instance().GetPvpTemplet(normalTiers->first)) {
            const auto current = PvpTables::Instance().GetPvpTemplet(normalTiers->first);
            const auto best = PvpTables::Instance().GetPvpTemplet(normalTiers->second);
            const std::string bestName = best ? GetML(best->NameIDSymbol) : std::string();
            const std::string currentName = GetML(current->NameIDSymbol);
            normal = GetML("SYS_USER_INFO_PVP", currentName, bestName.empty() ? currentName : bestName);
        }
        m_ArenaNormalTierText->SetText(OrEmpty(normal));
    }
    if (m_ArenaTacticsTierText)
        m_ArenaTacticsTierText->SetText(RealtimeTierText(ranking ? ranking->Tactics : std::nullopt));
    if (m_ArenaMastersTierText)
        m_ArenaMastersTierText->SetText(RealtimeTierText(ranking ? ranking->Master : std::nullopt));
}

void CUIUserInfo::OnClickArenaDetail(bool on) {
    if (m_ArenaPointDetail) m_ArenaPointDetail->SetActive(on);
}

void CUIUserInfo::ShowFriendButtons(FRIEND_TYPE type) {
    const auto show = [](const Handle<Node>& button, bool on) {
        if (button) button->SetActive(on);
    };
    // Another kind of record leaves the buttons as they stand.
    if (type != FRIEND_TYPE::FRIEND && type != FRIEND_TYPE::RECOMMEND && type != FRIEND_TYPE::REQUEST &&
        type != FRIEND_TYPE::RESPONSE)
        return;
    // For each of the four kinds let through above, one button is shown and the other three are
    // hidden: a REQUEST record leaves just the cancel button. A sheet may lack some of the
    // buttons, which is why the helper tests the handle.
    show(m_DeleteFriendButton, type == FRIEND_TYPE::FRIEND);
    show(m_AddFriendButton, type == FRIEND_TYPE::RECOMMEND);
    show(m_CancelFriendButton, type == FRIEND_TYPE::REQUEST);
    show(m_AcceptFriendButton, type == FRIEND_TYPE::RESPONSE);
}

// The slot number is used as the element type, so m_ThumbnailParents must be laid out in the order
// of CHARACTER_ELEMENT_TYPE. Thumbnails are fetched when a slot first needs one and are reused by
// later redraws until Close gives them back.
void CUIUserInfo::SetSupporter(const CFriendData::Supporters& supporters) {
    m_SupporterDic = supporters;
    if (m_SupporterThumbnails.size() != m_ThumbnailParents.size())
        m_SupporterThumbnails.resize(m_ThumbnailParents.size());
    for (size_t slot = 0; slot < m_ThumbnailParents.size(); ++slot) {
        Handle<CUICharacterThumbnail>& thumbnail = m_SupporterThumbnails[slot];
        const Shared<CSupporterData> supporter = supporters.ValueOr(CHARACTER_ELEMENT_TYPE(slot));
        if (!supporter || supporter->CharUID <= 0) {
            // An empty slot may still hold a thumbnail from an earlier fill. It is closed, but the
            // handle is kept for the next supporter in that slot.
            if (thumbnail) thumbnail->Close();
            continue;
        }
        if (!thumbnail) thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParents[slot]);
        // A hero found in the player's inventory is drawn from there. For anyone else's hero the
        // supporter record supplies the fields, with the level worked out from its Exp.
        if (const auto own = CPlayer::CharacterInventory().GetCharacter(supporter->CharUID)) {
            thumbnail->SetData(own);
        } else {
            thumbnail->SetData(supporter->CharUID, CharacterTables::Instance().GetCharacterTemplet(supporter->CharID),
                               supporter->CostumeID, supporter->FusionCharID,
                               GrowthTables::Instance().GetCharacterLevel(supporter->Exp), supporter->TransStar,
                               supporter->BattlePower);
        }
    }
}

void CUIUserInfo::OnClickInfo(int slot) {
    // The slot is read as an element type just as in SetSupporter, and the same test for an empty
    // slot makes a click on one do nothing.
    const Shared<CSupporterData> supporter = m_SupporterDic.ValueOr(CHARACTER_ELEMENT_TYPE(slot));
    if (!supporter || supporter->CharUID <= 0) return;
    // The player's own hero opens straight from the inventory, without a request.
    if (CPlayer::CharacterInventory().GetCharacter(supporter->CharUID))
        return CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->OpenOwned(supporter->CharUID);
    // Another user's hero is shown as their server keeps it, with what it wears.
    supporter->FriendName = m_strUserName;
    CWebREQ_CharacterInfo request;
    request.UserUID = std::to_string(m_nUserUID);
    request.CharUID = std::to_string(supporter->CharUID);
    // The handler captures nothing from the sheet, so an answer that comes after the sheet has
    // closed can still open the hero's window. An answer without a character opens nothing.
    CNetwork::Request(request, [](Shared<CWebRES_CharacterInfo> answer) {
        if (answer && answer->Character) CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(*answer);
    });
}

void CUIUserInfo::Close() {
    m_UserFrameItem->Release();
    // The thumbnails go back for reuse elsewhere, so each handle must be cleared: otherwise the
    // next SetSupporter would draw into an object already given back instead of fetching a new
    // one.
    for (Handle<CUICharacterThumbnail>& thumbnail : m_SupporterThumbnails) {
        CExtension::ReturnObject(thumbnail);
        thumbnail = nullptr;
    }
    m_SupporterDic = {};
    GetNode()->SetActive(false);
}

// The popup

Routine CUIUserDetailPopup::OpenUserDetail(int64_t uid) {
    // The player's own profile needs no request. Another user's is fetched when no record is held
    // or when the one held is not marked IsSupporterInit.
    if (uid != CPlayer::UserUID()) {
        const auto known = FriendModel().GetFriendDataAnywhere(uid);
        if (!known || !known->IsSupporterInit) {
            co_await FriendModel().DetailFriendRequest(uid);
            // Without the user's record there is nothing to show: the request has told the player why. A record held
            // already is shown even so, only without what the request would have added.
            if (!FriendModel().GetFriendDataAnywhere(uid)) co_return;
        }
    }
    // The wait lasts until OnClose completes the result, so a caller that awaits this routine goes
    // on only after the popup has closed.
    co_await CUIManager::Instance().GetUI<CUIUserDetailPopup>()->Open(uid);
}

Shared<WindowResult<>> CUIUserDetailPopup::Open(int64_t uid) {
    const auto result = NewResult();
    // The UID and the record are set before OpenUI because OnOpen chooses and fills a sheet from
    // them. The player's own profile has no friend record, hence the null.
    m_nCurrentUserUID = uid;
    m_CurrentFriendData = uid == CPlayer::UserUID() ? nullptr : FriendModel().GetFriendDataAnywhere(uid);
    OpenUI();
    return result;
}

bool CUIUserDetailPopup::ShowsOwnProfile() const { return m_nCurrentUserUID == CPlayer::UserUID(); }

// True while less than REQUEST_SPACING has passed since the last friend request was sent. If the
// spacing were 5, a request at 100 would hold back the next one until 105.
bool CUIUserDetailPopup::IsWaitRequest() const { return float(Time::RealNow()) - m_RequestTime < REQUEST_SPACING; }

void CUIUserDetailPopup::OnOpen() {
    // The entry panels are put away first, because Close looks at whether they are active and
    // would shut a leftover one instead of the popup.
    m_CUIInputPopup->SetActive(false);
    m_CUIDaySettingPopup->SetActive(false);
    m_UIUserFrameSelectPopup->Hide();
    // The opening sound comes once the sheet is drawn.
    m_TweenGroupPlayer->Play("Open");
    if (ShowsOwnProfile()) {
        m_OtherUserInfo->GetNode()->SetActive(false);
        m_UserInfo->SetMyUserInfo(m_nCurrentUserUID);
        // The profile's own tutorial starts from the lobby only.
        if (CLobbyScene::Instance()) CTutorialManager::Instance().CheckStartIndependentWindow(Name());
    } else {
        m_UserInfo->GetNode()->SetActive(false);
        m_OtherUserInfo->SetFriendUserInfo(m_CurrentFriendData);
    }
    // The kept greeting starts out equal to the stored one whichever sheet is shown, so
    // SaveIntroduce sees a difference only after an edit.
    m_UserInfo->m_IntoduceStr = CPlayer::Introduction;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIUserDetailPopup::OnClose() {
    m_UserInfo->Close();
    m_OtherUserInfo->Close();
    m_CurrentFriendData = nullptr;
    m_nCurrentUserUID = 0;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // The result is completed last, when the sheets have returned their thumbnails and the user
    // has been forgotten, so whoever waits on it finds the popup already cleared.
    m_Result->Done();
}

// The innermost window closes first: with the name or birthday entry open, a close shuts just that
// entry, and it takes another to close the popup.
void CUIUserDetailPopup::Close() {
    if (m_CUIInputPopup->GetNode()->IsActive()) return m_CUIInputPopup->Close();
    if (m_CUIDaySettingPopup->GetNode()->IsActive()) return m_CUIDaySettingPopup->Close();
    // The closing sound belongs to the close itself, whichever way it comes.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

// Only the back button sends the greeting; the back key closes as any popup does.
bool CUIUserDetailPopup::OnTopSubMenuBackStep() {
    if (m_UIUserFrameSelectPopup->IsShown()) {
        // Used up here: passing it on would step the screen below back as well.
        m_UIUserFrameSelectPopup->Hide();
        return true;
    }
    return PopupWindow::OnTopSubMenuBackStep();
}

void CUIUserDetailPopup::OnClickBack() {
    // The greeting is taken before closing, because SaveIntroduce does nothing once the sheet is
    // no longer open.
    m_UserInfo->SaveIntroduce();
    Close();
}

void CUIUserInfo::SalutationInputEnd(std::string typed) {
    // On another user's sheet m_nUserUID is that user's, so the end of an edit there is dropped
    // before it can count as the player's greeting.
    if (m_nUserUID != CPlayer::UserUID()) return;
    // Refused text is replaced in the field by the last accepted greeting: with "Hi" accepted, a
    // bad word typed over it turns back into "Hi". Accepted text is only kept here, and
    // SaveIntroduce sends it.
    if (CUtilUI::CheckBadWordName(typed, true)) {
        m_SalutationInputField->SetTextWithoutNotify(m_IntoduceStr);
        return;
    }
    m_IntoduceStr = std::move(typed);
}

// Sets the field and the kept greeting together, so that TakeTypedGreeting does not see a
// difference between them and check the text again.
void CUIUserInfo::ShowTypedGreeting(const std::string& typed) {
    m_IntoduceStr = typed;
    m_SalutationInputField->SetTextWithoutNotify(typed);
}

void CUIUserInfo::TakeTypedGreeting() {
    // Text still in the field gets the same check as a finished edit. When it equals the kept
    // greeting there is nothing new to check.
    if (IsOpen() && m_SalutationInputField->Text() != m_IntoduceStr) SalutationInputEnd(m_SalutationInputField->Text());
}

// The answer may come after the popup has closed.
void CUIUserInfo::SaveIntroduce() {
    // What is still being typed counts as typed.
    TakeTypedGreeting();
    // A greeting equal to the stored one is not sent, which also covers refused text that was set
    // back to it.
    if (!IsOpen() || m_IntoduceStr == CPlayer::Introduction) return;
    CWebREQ_UserIntroduce request;
    // The copy lets the answer handler store the greeting without touching the sheet. The request
    // carries it in Base64, while CPlayer::Introduction keeps the plain text.
    const std::string text = m_IntoduceStr;
    request.Introduce = CExtension::EncodeBase64(text);
    CNetwork::Request(std::move(request), [text](Shared<CWebRES_UserIntroduce>) { CPlayer::Introduction = text; });
}

Routine CUIUserDetailPopup::ChangeNickname() {
    // A false result from the entry ends the routine with nothing redrawn. Otherwise the name is
    // read back from CPlayer and renewed in the sheet, in the top bar and, if it is open, in the
    // real-time arena window.
    if (!co_await m_CUIInputPopup->Open()) co_return;
    m_UserInfo->SetUserName(CPlayer::HeroName());
    RefreshTopBar();
    if (const auto realtime = CUIManager::Instance().FindOpen<CUIPvpRealtime>()) realtime->SetUserName();
}

Routine CUIUserDetailPopup::ChangeBirthday() {
    // With a valid birthday stored the entry does not open, so a date can be given here but not
    // changed.
    if (CExtension::IsValidDateTime(CPlayer::Birthday)) co_return;
    if (co_await m_CUIDaySettingPopup->Open()) m_UserInfo->SetUserBirthday(CPlayer::Birthday);
}

void CUIUserDetailPopup::OnClickReviseSupporter() {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND)) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND);
        return;
    }
    // CloseUI is called directly, so this path skips both the closing tween and the test for open
    // entry panels that Close makes.
    CloseUI();
    if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) chat->CloseUI();
    CheckTopMenuGroup();
    CUIManager::MoveWindow(MENU_STATE::FRIENDS, 4, false);
}

void CUIUserDetailPopup::OnClickFrameChange() {
    // The picker runs this callback only after the frame request has succeeded, and before it
    // hides itself.
    m_UIUserFrameSelectPopup->SetData(Guard([this] {
        RedrawOwn();
        RefreshTopBar();
    }));
}

// The sheet is drawn again after a change; a greeting typed and not yet sent stays in its field.
void CUIUserDetailPopup::RedrawOwn() {
    // The order matters. The field's text is checked and kept, a copy is taken, SetMyUserInfo then
    // overwrites field and kept text with the stored greeting, and the copy is put back last. With
    // "Hi" stored and "Hello" typed, the field still reads "Hello" afterwards.
    m_UserInfo->TakeTypedGreeting();
    const std::string typed = m_UserInfo->m_IntoduceStr;
    m_UserInfo->SetMyUserInfo(m_nCurrentUserUID);
    m_UserInfo->ShowTypedGreeting(typed);
}

Routine CUIUserDetailPopup::OnClickUserTitle() {
    const std::optional<int> chosen =
        co_await CUIManager::Instance().GetUI<CUIAdventureLicenseTitleSelectWindow>()->Open();
    // Leaving the window without a choice, or choosing the title already worn, ends here without a
    // request.
    if (!chosen || *chosen == CPlayer::SelectedUserTitleID()) co_return;
    CWebREQ_UserChangeTitle request;
    request.TitleID = *chosen;
    if (!co_await CNetwork::Request(request)) co_return;
    // The title is put on only after the request has succeeded, so a failed one leaves the
    // player's data and the sheet as they were. A team window that is open is refreshed too.
    CUIAdventureLicenseTitleSelectWindow::Wear(*chosen);
    m_UserInfo->SetTitle(*chosen);
    if (Handle<CUIDungeonTeam> team; CUIManager::Instance().IsOpen(team)) team->UpdateUI();
}

void CUIUserDetailPopup::OnClickLobbyCustomButton() {
    CloseUI();
    CSceneManager& scenes = CSceneManager::Instance();
    if (scenes.CurrentScene != SCENE_TYPE::LOBBY) {
        // From another scene the lobby is loaded first; the arranging opens once it is up.
        scenes.AddSceneLoadAfterAction(SCENE_TYPE::LOBBY, {}, [](const std::string&) {
            // The window is looked up when the action runs, not when it is queued, and the action
            // captures nothing of this popup, which was closed before the scene change.
            if (const Handle<CUILobbyCustom> custom = CUIManager::Instance().GetUI<CUILobbyCustom>()) custom->Open();
        });
        scenes.LoadScene(SCENE_TYPE::LOBBY);
        return;
    }
    if (const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera())
        camera->ForceResetSpecialLobbyAnimation(true);
    if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) chat->CloseUI();
    CheckTopMenuGroup();
    CUIManager::Instance().GetUI<CUILobbyCustom>()->Open();
}

void CUIUserDetailPopup::CheckTopMenuGroup() {
    const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu;
    // Does nothing when there is no top bar or when its menu group is already shut.
    if (bar && bar->IsOpenMenuGroup()) bar->CloseMenuGroup();
}

void CUIUserDetailPopup::RedrawOther() {
    // The record is looked up again: an accepted or deleted friend has moved to another list meanwhile.
    if (const auto fresh = FriendModel().GetFriendDataAnywhere(m_nCurrentUserUID)) m_CurrentFriendData = fresh;
    // When the lookup finds no record any more, the one already held is drawn again, so the sheet
    // keeps its contents.
    m_OtherUserInfo->SetFriendUserInfo(m_CurrentFriendData);
}

Routine CUIUserDetailPopup::OnClickFriendButton(int index) {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND)) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND);
        co_return;
    }
    if (!m_CurrentFriendData) co_return;
    // The UID is copied out because closing the popup during one of the waits below sets
    // m_CurrentFriendData to null.
    const int64_t uid = m_CurrentFriendData->FriendUID;
    // The index says which button was pressed: 0 deletes a friend, 1 sends a request, 2 withdraws
    // one and 3 accepts one. Another value leaves without a redraw.
    switch (index) {
        case 0: {
            const auto box =
                CUIMessageBox::NotifyMessage(GetML("SYS_FRIEND_DELETE_CONFIRM_MES", m_CurrentFriendData->FriendName));
            // Declining the question skips the request but still goes on to RedrawOther, which
            // then just draws the record again.
            if (box && co_await box->SetBasicButton()->ResultButton()) co_await FriendModel().DeleteFriendRequest(uid);
            break;
        }
        case 1: {
            if (IsWaitRequest()) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_TRY_AGAIN_FEW_SEC"));
                co_return;
            }
            // The time is noted before sending, so the spacing runs from the press: another press
            // during the wait is held back, and a request that fails counts too.
            m_RequestTime = float(Time::RealNow());
            const std::string name = m_CurrentFriendData->FriendName;
            // The request is kept in a variable because its outcome is read after the wait: the
            // notice appears only if it succeeded. The name was copied beforehand for the same
            // reason as the UID.
            const auto sent = FriendModel().AddRequestFriendRequest(uid);
            co_await sent;
            if (sent) CUIManager::Instance().SimpleMessage(GetML("SYS_FRIEND_INVITED", name));
            break;
        }
        case 2: co_await FriendModel().CancelRequestFriendRequest(uid); break;
        case 3: co_await FriendModel().AcceptFriendRequest(uid); break;
        default: co_return;
    }
    RedrawOther();
}

// Text measures

bool CUIUserDetailPopup::IsHalfCharacter(char32_t character) {
    m_HalfCheckChar = character;
    // Cleared first, so that a character of one byte is judged with 0 as its second byte and not
    // with what the last character left there.
    m_HalfCheck[0] = m_HalfCheck[1] = 0;
    std::string bytes;
    AppendUtf8(bytes, m_HalfCheckChar);
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_HalfCheck.size()), m_HalfCheck.begin());
    // The first two UTF-8 bytes decide. U+AC00 is EA B0 80: EA lies in E0 to EF and B0 in 80 to
    // FC, so it is not half. The letter A is 41 alone, and U+00E9 is C3 A9, whose first byte lies
    // outside both lead ranges, so both are half.
    const uint8_t b0 = m_HalfCheck[0], b1 = m_HalfCheck[1];
    const bool lead = (b0 >= 0x81 && b0 <= 0x9F) || (b0 >= 0xE0 && b0 <= 0xEF);
    const bool trail = (b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0x80 && b1 <= 0xFC);
    return !(lead && trail);
}

int CUIUserDetailPopup::CheckStringSize(std::string_view text) {
    // Counts in half widths: a half character adds 1 and another adds 2, so the letter A followed
    // by U+AC00 measures 3, and empty text measures 0. NextCodePoint moves the offset on, which is
    // what ends the loop.
    int size = 0;
    for (size_t offset = 0; offset < text.size();) size += IsHalfCharacter(NextCodePoint(text, offset)) ? 1 : 2;
    return size;
}

bool CUIUserDetailPopup::HasSpecialCharacters(std::string_view text) const {
    // The text is compared char by char, so a character of several bytes is tested as its separate
    // bytes. Empty text gives false.
    return std::ranges::any_of(text, [this](char c) {
        return std::ranges::find(m_SpecialCharactersArray, c) != m_SpecialCharactersArray.end();
    });
}

bool CUIUserDetailPopup::Check(std::string text) {
    (void)CheckStringSize(text);
    return true;
}

// U+3130 to U+318F is the Unicode block of single Hangul letters, which stand alone until they are
// joined into a syllable. U+3131 is therefore incomplete, while the syllable U+AC00 and the letter
// A are complete.
bool CUIUserDetailPopup::IsCompleteCharacter(char32_t character) { return character < 0x3130 || character > 0x318F; }
