/*
 * Works out which lobby menus show a notice mark or a hot-time mark. Both are switches over the
 * menu that pass the question to the manager owning the feature, adding unlock, settlement or
 * schedule conditions where a case needs them. Some cases lead back to predicates defined here,
 * and the PvP lobby case calls the notice switch again for its two halves. No answer is stored in
 * this code, so a mark changes as soon as the manager behind it answers differently. The
 * returning-user questions sit outside the switches and combine the attendance track with the
 * count of days since the return.
 */
#include "account/platform/platform_manager.h"
#include "engine/io/preferences.h"
#include "features/archive/archive_manager.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/crafting.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "player/attendance.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/shop/first_buy_popup.h"

namespace {

bool IsContentUnlocked(CONTENT_LOCK_TYPE type) { return CUIContentManager::IsUnLock(type); }

bool IsSettlementEnabled() { return CPlayer::RureziSettlement().IsEnable(); }

// Both ends are included: day 1 and day 7 give true, while 0 and 8 give false.
bool IsInFirstWeekOfReturn() { return CPlayer::ReturnDayCount() >= 1 && CPlayer::ReturnDayCount() <= 7; }

// Any one of four reasons is enough. The first is about characters not owned yet, and it walks the
// playable characters until one can be recruited; the later checks run only if it finds none.
bool HasCharacterNotice() {
    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    return CPlayer::IsAnyCharacterRecruit() || characters.GetIsAnyCharacterEnableTranscendent() ||
           characters.GetIsAnyCharacterEnableEquipExclusiveItem() || CPlayer::CharacterCostume().IsNewAnyCostume();
}

// The stored number is compared as a day of the year, despite the COUNT in its key. With 32
// stored, the answer is true on 1 February and false on 2 February, when the day is 33. The user's
// UID is part of the key, so accounts sharing a device don't clear each other's mark.
bool WasChallengeSweepOpenedToday() {
    const int day = Preferences().GetInt(Format("CHALLENGE_SWEEP_OPEN_COUNT_{0}", CPlayer::UserUID()));
    return day == CPlayer::ServerTime_RealTime().DayOfYear();
}

}  // namespace

bool CPlayer::IsNotice(MENU_STATE menu, [[maybe_unused]] int value) {
    using enum MENU_STATE;
    using Content = CONTENT_LOCK_TYPE;
    // A menu without a case falls to the default and never shows a mark, so a new menu needs its
    // own case here.
    switch (menu) {
        case CHARACTER: return HasCharacterNotice();
        case INVENTORY: return ItemInventory().IsNotiLobbyInventory();
        case CHALLENGE_SWEEP: return !WasChallengeSweepOpenedToday();
        // This mark stays for as long as the platform reports a guest account; opening the menu
        // does not clear it.
        case SETTINGS: return CPlatformManager::Platform()->IsGuest();
        case ARCHIVE: return CArchiveManager::Instance().IsNoticeArchive();
        case GUILD: return Guild().IsNoti();
        // The unlock test comes first, so a waiting friend request does not mark a menu the player
        // cannot use yet.
        case FRIENDS: return IsContentUnlocked(Content::MAIN_MENU_FRIEND) && CPlayer::Friends().IsResponseNotice();
        // The unlock is required, and then any one of the two mission rewards or the recruit
        // schedule is enough.
        case RECRUIT:
            return IsContentUnlocked(Content::MAIN_MENU_RECRUIT) &&
                   (CMissionManager::Instance().CheckSeasonalMissionNoti(0) ||
                    CMissionManager::Instance().CheckRecruitEquipMissionNoti(0) ||
                    UIDataScheduler().IsCheckSchedule(UI_DATA_SCHEDULE::RECRUIT));
        case SHOP:
        case SHOP_CONTENT:
            return UIDataScheduler().IsCheckSchedule(UI_DATA_SCHEDULE::GENERAL_SHOP) ||
                   CUIFirstBuyPopup::CanFristBuyReward();

        case PVP:
            // Two unlocks are needed, the main menu entry and the mode itself, before the manager
            // is asked.
            return IsContentUnlocked(Content::MAIN_MENU_PVP) && IsContentUnlocked(Content::PVP) &&
                   CPVPManager::Instance().IsNoticeLobbyCheck();
        case PVP_REALTIME:
            // The null test has to stay ahead of PRMInstance, so that the manager is asked about
            // rewards only once it exists.
            return IsContentUnlocked(Content::MAIN_MENU_PVP) && IsContentUnlocked(Content::PVP_REAL_TIME) &&
                   !CPVPRealTimeManager::IsNull() && CPVPRealTimeManager::PRMInstance().CanAnyGetReward();
        // Each half applies its own unlock tests, so realtime PvP can mark the lobby while
        // ordinary PvP is still locked, and the other way round.
        case PVP_LOBBY: return IsNotice(PVP) || IsNotice(PVP_REALTIME);

        case ADVENTURE: return CDungeonDataManager::Instance().IsNoticeAdventureLobbyCheck();
        case SIDESTORY: return CDungeonDataManager::Instance().IsNoticeSideStoryLobbyCheck();
        case MAIN_STORY: return CDungeonDataManager::Instance().IsNoticeNewMainStory();
        case ORIGIN_STORY: return CDungeonDataManager::Instance().IsNoticeOriginStory();
        case WORLD_BOSS: return WorldBoss().IsNotice();
        case ADVENTURE_LICENSE: return AdventureLicense().IsEnableGetReward();
        case IRREGULAR: return CDataManager::IrregularData()->IsNotice();
        case MONADGATE_MAINLOBBY:
            // The current gate mode picks the source: any mode but NORMAL asks the singularity
            // data, and NORMAL asks the monad gate data.
            return Singularity().m_eMonadGateMode != MONAD_GATE_MODE::NORMAL
                       ? Singularity().IsNotice()
                       : CDataManager::MonadGateData()->ShowRedDot();

        case MISSION: return IsMissionNotice();
        case NEW_USER_MISSION: return IsNewUserNoti();
        case MISSION_RAID:
            return CMissionManager::Instance().IsGetRewardRaidMision(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1) ||
                   CMissionManager::Instance().IsGetRewardRaidMision(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_2);
        case GUIDE_QUEST:
            // The one case that reads the extra argument. A caller that leaves it out asks about
            // the sub type numbered 0.
            return CMissionManager::Instance().IsGuideQuestRewardAvailable(MISSION_CATEGORY_SUB_TYPE(value));
        case DEMIURGE_MISSION: return CDemiurgeMissionManager::Instance().IsGetRewardMission();
        case BATTLE_PASS: return CBattlePassMissionManager::Instance().IsGetRewardAndCompleteMission();

        case AGIT: return CFacilityManager::Instance().IsNotice();
        case AETHER: return CFacilityManager::AetherChanger().IsNotice();
        case DETACH: return CFacilityManager::Detachment().IsNotice();
        case PERSONALSHOP: return CFacilityManager::LimitedPersonalShop().IsNotice();
        case CRAFTING: return CFacilityManager::CraftWorkshop().IsNotice();
        case CUSTOM_CRAFT: return CFacilityManager::CustomCraft().IsNotice();
        case GIFT: return CFacilityManager::Instance().IsNoticeGift();
        case SYNCHRO: return CFacilityManager::Instance().IsNoticeSynchro();

        case RUREZI_SUPPORTERS:
            // A choice that is open is a notice in itself, so asking whether today's choice popup is due adds nothing
            // here, and asking would use that popup up before the lobby could show it.
            return CPlayer::RureziSupportors().IsOpenCondtionDay() && CPlayer::RureziSupportors().IsNoti();
        case RUREZI_SETTLEMENT:
            // New-user mission rewards mark this menu as well as their own, so one unclaimed
            // reward can light both.
            return IsSettlementEnabled() && (CPlayer::RureziSettlement().IsNoti() || IsNewUserNoti());
        case ZIVODO: return CPlayer::Zivodo().IsNoti();
        case ANNIVERSARY_FESTIVAL: return CPlayer::AnniversaryFestival().IsNoti();
        case ANNIVERSARY_EVENT: return CPlayer::AnniversaryEvent().IsNoti();
        default: return false;
    }
}

bool CPlayer::IsMissionNotice() { return CMissionManager::Instance().IsGetRewardMission(); }

// The attendance track only has to exist; whether it is finished is not looked at. With the
// settlement disabled the answer is false, even if a reward is waiting.
bool CPlayer::IsNewUserNoti() {
    return Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW) && IsSettlementEnabled() &&
           CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_NEW_USER);
}

bool CPlayer::IsHotTime(MENU_STATE menu) {
    using enum MENU_STATE;
    // Several menus share one buff check, so a dungeon hot time marks adventure, main story and
    // origin story together, while side story has its own. PVP_REALTIME has no case and gives
    // false.
    switch (menu) {
        case PVP:
        case PVP_LOBBY: return CBuffSystemManager::Instance().CheckPVPPointDropHotTime();
        case ADVENTURE:
        case MAIN_STORY:
        case ORIGIN_STORY: return CBuffSystemManager::Instance().CheckDungeonHotTime();
        case PVE: return CBuffSystemManager::Instance().CheckPVEHotTime();
        case SIDESTORY: return CBuffSystemManager::Instance().CheckSideStoryHotTime();
        case IRREGULAR: return CBuffSystemManager::Instance().CheckIrregularHotTime();
        default: return false;
    }
}

// Either condition keeps the lobby active. On day 9 an unfinished track still gives true, and on
// day 3 a finished one does too; on day 9 with a finished track it is false.
bool CPlayer::IsReturnUserLobbyActive() {
    const auto track = Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RETURN);
    return (track && !track->IsFinished()) || IsInFirstWeekOfReturn();
}

bool CPlayer::IsReturnUserNoti() {
    // Stricter than IsReturnUserLobbyActive: the track must exist and the first week must still be
    // running. On day 9 with an unfinished track, the lobby is active but this gives false.
    if (!Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RETURN) || !IsInFirstWeekOfReturn()) return false;
    // A free product in the returning-user shop counts just like an unclaimed mission reward.
    return CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_RETURN_USER) ||
           CShopManager::IsAnyBuyFree(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_RETURN_USER));
}

bool CPlayer::IsOpenSupportSurveyShop() { return IsContentUnlocked(CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP); }

bool CPlayer::IsEnableWorlBossBattle() { return WorldBoss().GetIsEnableBattleTime(); }
