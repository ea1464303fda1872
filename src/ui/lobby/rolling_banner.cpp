/*
 * Fills the lobby's rolling banner strips from the state of events, recruits, leagues, shops and
 * guide quests, draws the banners and sends a press to the matching window. A strip builds a list
 * of CEventRollingData, matches its page dots to it and hands it to a scroll view; the cells turn
 * an entry into picture, lines, tag and notice through LookOf, and keep it for OnClickBanner. The
 * event strip and the guide strip share the RollingStrip templates, which work on the strip's own
 * index, flags and routine. A fill has to finish its list and dots before the roll starts. A
 * separate button shows itself while its event is open.
 */
#include "ui/lobby/rolling_banner.h"

#include "account/url_opener.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "data/missions/battle_pass_records.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/events/event_game_data.h"
#include "features/events/event_game_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/support_event.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/option.h"
#include "foundation/shop_checks.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/period.h"
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/events/attendance_popups.h"
#include "ui/events/return_user_popup.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_slide.h"
#include "ui/lobby/total_menu.h"
#include "ui/missions/battle_pass.h"
#include "ui/missions/guide_quest.h"
#include "ui/shop/step_up_package.h"
#include "ui/worldmap/world_map.h"

#include <algorithm>

namespace {

constexpr auto BannerBundle = "texture/lobby_banner";
constexpr float RollingSpeed = 5;

// The pattern itself goes through GetML, so a language can bring its own date order. With the
// pattern as written, 3 March to 17 March reads "03.03 ~ 03.17"; TightPeriod drops the spaces
// around the tilde.
std::string ShortPeriod(DateTime start, DateTime end) { return Format(GetML("{0:MM.dd} ~ {1:MM.dd}"), start, end); }
std::string TightPeriod(DateTime start, DateTime end) { return Format(GetML("{0:MM.dd}~{1:MM.dd}"), start, end); }

// Both ends count as inside: at exactly `start` or exactly `end` the answer is true. It goes by
// server time, so the device clock has no say.
bool IsInPeriod(DateTime start, DateTime end) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return start <= now && now <= end;
}

/// What a banner shows; an empty picture keeps the one there was.
struct BannerLook {
    // Name of a texture in BannerBundle. Left empty, it makes UpdateContent clear and hide the
    // cell's image.
    std::string Picture;
    std::string Title;
    // Usually a date range, but free text: the guide quest puts its level text here, and a guild
    // raid past its end a dash.
    std::string Period;
    bool Notice = false;
};

// The lock is tested first, so a player who has not unlocked the recruit menu gets no notice and
// the missions are not asked.
bool SeasonalNotice(int recruitID) {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_RECRUIT) &&
           CMissionManager::Instance().CheckSeasonalMissionNoti(recruitID);
}

// Fills picture and period from a recruit group and leaves title and notice to the caller. An ID
// without a record is logged and gives the blank look, which draws a banner without picture or
// dates.
BannerLook LookOfRecruit(int recruitID, bool japaneseSuffix) {
    BannerLook look;
    const auto record = RecruitTables::Instance().GetRecruitGroupTemplet(recruitID);
    if (!record) {
        CDebug::LogError(Format("Not found recruitGroupTemplet. ID : {0}", recruitID));
        return look;
    }
    look.Picture = record->RollingBannerImage;
    // A group without a banner picture of its own has no Japanese one either: its banner shows the card.
    if (japaneseSuffix && !look.Picture.empty() && COption::LanguageType() == COption::LANGUAGE_TYPE::JAPANESE)
        look.Picture += "_JPN";
    look.Period = ShortPeriod(record->StartDateTime, record->EndDateTime);
    return look;
}

// Reads the current game state each time it is called, so a redrawn cell can show other dates or
// another notice for the same entry. It changes nothing on the cell. A kind whose record is
// missing keeps the defaults of BannerLook, which UpdateContent can draw as they are.
BannerLook LookOf(const CEventRollingData& entry) {
    using enum EVENT_BANNER_TYPE;
    BannerLook look;
    switch (entry.m_eBannerType) {
        case EVENT_DUNGEON:
            if (const auto record = EventDungeonTables::Instance().GetEventDungeonTemplet(entry.m_BannerEventID)) {
                look.Picture = record->RollingBannerImage;
                look.Title = GetML(record->NameIDSymbol);
                // An event without an end has no dates worth showing, so its period line is
                // emptied.
                look.Period = record->AlwaysOpen() ? "" : TightPeriod(record->StartDateTime, record->EndDateTime);
                // Once its last opened chapter has ended the event has nothing more to call the player to.
                const bool over = CUIEventDungeon::LastChapterEnd(*record) < CPlayer::ServerTime_RealTime();
                look.Notice = !over && CUIEventDungeonList::HasNotice(*record);
            }
            break;
        case BATTLE_PASS:
            if (const auto record = BattlePassTables::Instance().GetBattlePassTemplet(entry.m_BannerEventID))
                look.Picture = record->BannerImage;
            // The notice does not hang on the record: it is set even when the pass has no templet
            // and so no picture.
            look.Notice = CPlayer::IsNotice(MENU_STATE::BATTLE_PASS);
            break;
        case LUMORA_RESEARCH: look.Picture = "T_Banner_001"; break;
        case BATTLE_TUTORIAL:
            look.Picture = "T_TacticsGuide";
            look.Notice = CDungeonDataManager::Instance().CanGetAreaRewardData(999);
            break;
        case DEMIURGE_RECRUIT:
            look.Picture = "T_Recruit_Mission_RB_001";
            look.Notice = CPlayer::IsNotice(MENU_STATE::DEMIURGE_MISSION);
            break;
        case AREA_CLEAR_EVENT:
            look.Picture = "T_Banner_003";
            look.Notice = CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR);
            break;
        case ATTENDANCE_EVENT: look.Picture = "T_Banner_002"; break;
        case COMMUITY_EVENT: look.Picture = "T_Banner_004"; break;
        case GUILD_RAID: {
            const auto& guild = CPlayer::Guild().m_MyGuildInfo;
            // The entry of a raid carries the ID 0; the raid is found through the player's guild
            // instead. Without a guild, or with an unknown raid, the look stays blank.
            const auto record =
                guild ? GuildTables::Instance().GetGuildRaidTemplet(guild->m_nCurrentGuildRaidID) : nullptr;
            if (!record) break;
            look.Picture = record->BannerImage;
            const DateTime now = CPlayer::ServerTime_RealTime();
            // Months and days come without leading zeros: 5 March to 9 April reads "3.5 ~ 4.9",
            // unlike the padded form of ShortPeriod.
            const auto span = [](DateTime from, DateTime to) {
                return Format("{0}.{1} ~ {2}.{3}", from.Month(), from.Day(), to.Month(), to.Day());
            };
            // The raid has two stretches, and the line shows the one that is running. With start 1
            // May, reward date 8 May and end 10 May, it reads "5.1 ~ 5.8" on 4 May, "5.8 ~ 5.10"
            // on 9 May and "-" from 10 May on. The moment of the reward date already belongs to
            // the second stretch.
            look.Period = now < record->RewardDateTime ? span(record->StartDateTime, record->RewardDateTime)
                          : now < record->EndDateTime  ? span(record->RewardDateTime, record->EndDateTime)
                                                       : "-";
            break;
        }
        case PVP_LEAGUE: {
            const CPVPManager& arena = CPVPManager::Instance();
            const auto schedule = arena.GetCurrentPVPLeageScheduleTemplet();
            if (!schedule) break;
            const PVP_LEAGUE_STATE state = arena.CurrentLeagueState;
            // Between seasons the picture stays empty, so the card shows, while the title and the
            // period are still filled in.
            if (state != PVP_LEAGUE_STATE::PLS_BREAK_TIME) look.Picture = schedule->BannerImage;
            look.Title = GetML(schedule->NameIDSymbol);
            // While the shop is open the league runs until its exchange date.
            look.Period =
                ShortPeriod(schedule->StartDateTime, state == PVP_LEAGUE_STATE::PLS_SHOPING ? schedule->ExchangeDateTime
                                                                                            : schedule->EndDateTime);
            break;
        }
        case PVP_REALTIME_LEAGUE: break;
        case EVENT_BOSS_DUNGEON:
            if (const auto record = EventDungeonTables::Instance().GetEventBossDungeonTemplet(entry.m_BannerEventID)) {
                look.Picture = record->RollingBannerImage;
                look.Title = GetML(record->NameIDSymbol);
                look.Period = TightPeriod(record->StartDateTime, record->EndDateTime);
                look.Notice = CNoticeManager::Instance()->IsNotice(
                    CNoticeCheckDataBuilder().SetMenuState(MENU_STATE::EVENT_BOSS_DUNGEON).Build());
            }
            break;
        case RETURN_USER: {
            const CAttendance& attendance = CPlayer::Attendance();
            // A player may have both attendances. The newcomer one wins throughout: its picture is
            // assigned last and so replaces the other, and title and notice follow `newUser`.
            const bool newUser = bool(attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW));
            if (attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_RETURN)) look.Picture = "T_WelcomeBack_01";
            if (newUser) look.Picture = "T_WelcomeBack_02";
            look.Title = GetML(newUser ? "SYS_NEW_UESER_TITLE" : "SYS_RETURN_UESER_TITLE");
            look.Notice = newUser ? CPlayer::IsNewUserNoti() : CPlayer::IsReturnUserNoti();
            break;
        }
        case SEASONAL_PICKUP: {
            look = LookOfRecruit(entry.m_BannerEventID, false);
            const auto record = RecruitTables::Instance().GetRecruitGroupTemplet(entry.m_BannerEventID);
            // The first pickup of the group names the banner. 0 stands for a group without
            // pickups. The title is written only if that character exists in the tables; for
            // character 1203 its second line comes from the key "1203_Seasonal_Name".
            const int character = record && !record->PickupIDsList.empty() ? record->PickupIDsList.front() : 0;
            if (record && CharacterTables::Instance().GetCharacterTemplet(character))
                look.Title = GetML("SYS_SEASONAL_PICKUP") + "\n" + GetML(Format("{0}_Seasonal_Name", character));
            look.Notice = SeasonalNotice(entry.m_BannerEventID);
            break;
        }
        case TELVA_FES_PICKUP: look = LookOfRecruit(entry.m_BannerEventID, true); break;
        case TELVA_FES_SELECT_PICKUP: {
            // SettingBanner stores the chosen pickup character in the entry of this kind, not a
            // recruit group. The group therefore has to come from the live selection; without one,
            // the ID 0 is looked up.
            const auto& selection = CRecruitManager::Instance()->RecruitTelvaFesSeletion;
            look = LookOfRecruit(selection.Templet() ? selection.Templet()->ID : 0, true);
            break;
        }
        case SEASONAL_SELECTION: {
            const auto& selection = CRecruitManager::Instance()->RecruitSeasonalSelection;
            look.Picture = "T_Banner_Limited_01";
            // Until the player has chosen, the banner carries the general title and no period, as
            // the dates belong to the selection made.
            if (selection.IsSelected() && selection.Templet()) {
                look.Title = GetML(Format("SYS_SEASONAL_SELECTION_{0}", selection.Templet()->ID));
                look.Period = ShortPeriod(selection.m_SeletionStartTime, selection.m_SelectionEndTime);
            } else {
                look.Title = GetML("SYS_SEASONAL_SELECTION");
            }
            look.Notice = SeasonalNotice(entry.m_BannerEventID);
            break;
        }
        case EVENT_GAME:
            if (const auto game =
                    CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE(entry.m_BannerEventID))) {
                look.Picture = game->BannerImgStr();
                look.Title = GetML(game->BannerTitleStr());
                const auto [start, end] = game->Period();
                look.Period = ShortPeriod(start, end);
                look.Notice = game->IsNotice();
            }
            break;
        case WORLD_BOSS:
            if (const auto boss = CPlayer::WorldBoss().m_CurrentWorldBossTemplet) {
                look.Picture = boss->RollingBannerImage;
                look.Title = GetML(boss->Name);
                look.Period = ShortPeriod(boss->StartDateTime, boss->EndDateTime);
            }
            // Asked outside the record test, so the notice does not depend on a current boss being
            // set.
            look.Notice = CPlayer::IsNotice(MENU_STATE::WORLD_BOSS);
            break;
        case SHOP_PACKAGE: {
            look.Picture = "T_Banner_StepUp_01";
            look.Title = GetML("SYS_STEPUP_PACKAGE_NAME");
            const auto products = CShopManager::Instance()->GetProductListByGroup(entry.m_BannerEventID);
            // The two dates start at the opposite extremes, so the first product with a templet
            // replaces both and later ones can only widen the range. Products running 1 to 10
            // March and 5 to 20 March give "03-01 ~ 03-20". An end still at Min, or a product that
            // ends at Max, is written as having no end date.
            DateTime first = DateTime::Max();
            DateTime last = DateTime::Min();
            for (const auto& product : products) {
                if (!product || !product->Templet) continue;
                first = std::min(first, product->Templet->StartDateTime);
                last = std::max(last, product->Templet->EndDateTime);
            }
            if (!products.empty()) {
                look.Period = first.ToString("MM-dd") + " ~ " +
                              (last == DateTime::Max() || last == DateTime::Min() ? GetML("SYS_PRODUCT_HAS_NOT_ENDDATE")
                                                                                  : last.ToString("MM-dd"));
            }
            // The mission data may be missing; the notice then stays off. The entry's ID is the
            // package group, and the missions are asked by that same number.
            if (const auto missions =
                    CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE))
                look.Notice = missions->CanGetReward(entry.m_BannerEventID);
            break;
        }
        case GUIDE_QUEST: {
            // The guide strip stores the mission category as the entry's ID, so the cast here must
            // stay the reverse of the one in CUIMenuGuideRollingBanner::SettingBanner. Without a
            // record the banner still gets a general title and its level text.
            const auto category = MISSION_CATEGORY_SUB_TYPE(entry.m_BannerEventID);
            const auto record = MissionTables::Instance().GetGuideQuestUITempletByCategory(category);
            look.Picture = record ? record->BannerName : "";
            look.Title =
                record && record->TitleNameIDSymbol ? GetML(record->TitleNameIDSymbol) : GetML("SYS_MENU_GUIDEQUEST");
            look.Period = CMissionManager::Instance().GetGuideQuestLevelText(category);
            look.Notice = CMissionManager::Instance().IsGuideQuestRewardAvailable(category);
            break;
        }
        default: break;
    }
    return look;
}

}  // namespace

// Entries

std::string CEventRollingData::Name() const {
    // The name serves as the cell's node name and as the key of GetIndexByName. Event dungeon
    // banners add their ID, as several can stand in one list: dungeon 12 becomes
    // "EVENT_DUNGEON12". Banners of another kind share one name, so a search by name finds the
    // first of them.
    std::string name = std::string(EnumName(m_eBannerType));
    if (IsEventDungeonBanner()) name += std::to_string(m_BannerEventID);
    return name;
}

// Picks the small tag on the banner. Several recruit kinds fold into one tag, and kinds without a
// tag of their own fall through to the default.
EVENT_BANNER_TAG_TYPE EventBannerTypeConverToTagType(EVENT_BANNER_TYPE type) {
    using enum EVENT_BANNER_TYPE;
    using T = EVENT_BANNER_TAG_TYPE;
    switch (type) {
        case BATTLE_PASS: return T::BATTLE_PASS;
        case GUILD_RAID: return T::GUILD_RAID;
        case PVP_LEAGUE: return T::LEAGUE;
        case PVP_REALTIME_LEAGUE: return T::CHALLENGE;
        case SEASONAL_PICKUP:
        case TELVA_FES_PICKUP:
        case TELVA_FES_SELECT_PICKUP:
        case SEASONAL_SELECTION: return T::RECRUIT;
        case WORLD_BOSS: return T::WORLD_BOSS;
        case GUIDE_QUEST: return T::GUIDE;
        // This relies on the order of the enum: values from 0 to SEASONAL_SELECTION get the
        // general event tag, anything outside gets none. A kind added after SEASONAL_SELECTION
        // without a case above would have an empty tag.
        default: return int(type) >= 0 && int(type) <= int(SEASONAL_SELECTION) ? T::EVENT : T::NONE;
    }
}

// The cell

void CUIRollingBannerScrollCell::Release() {
    if (m_NotiIconObject) m_NotiIconObject->SetActive(false);
}

namespace {

void SetLine(const Handle<Text>& line, const std::string& text) {
    if (line) line->SetText(text);
}

// Finds a line by its place among the group's children, so the order of the children in the
// template matters: 0 is the title, 1 the period. A missing group, too few children or a child
// without Text gives null, which SetLine passes over.
Handle<Text> LineOf(const Handle<Node>& group, int child) {
    return group && group->ChildCount() > child ? group->Child(child)->GetComponent<Text>() : nullptr;
}

}  // namespace

// Cells are reused for other entries while scrolling, so whatever the last entry set has to be set
// again or hidden here. The entry is kept because OnClickBanner acts on it later.
void CUIRollingBannerScrollCell::UpdateContent(const Shared<CEventRollingData>& entry) {
    // Hidden before the null test, so that a cell without an entry does not keep the notice of its
    // last one.
    if (m_NotiIconObject) m_NotiIconObject->SetActive(false);
    m_EventBannerData = entry;
    if (!entry) return;

    const int kind = int(entry->m_eBannerType);
    // The groups are found by the number of the banner kind: kind 3 shows group 3 and hides the
    // others. The order of m_GroupObjects in the template has to follow the enum, and a new kind
    // needs its group at the matching place.
    for (size_t group = 0; group < m_GroupObjects.size(); ++group) {
        if (m_GroupObjects[group]) m_GroupObjects[group]->SetActive(int(group) == kind);
    }
    GetNode()->SetName(entry->Name());

    const BannerLook look = LookOf(*entry);
    // From the leagues on, a kind's lines are the first two of its own group; the event dungeon and the guild raid
    // write their own, and the kinds between carry their words in their pictures.
    if (kind >= int(EVENT_BANNER_TYPE::PVP_LEAGUE)) {
        // A kind beyond the template's groups is logged and gets no lines, but picture, tag and
        // notice are still set below.
        if (kind < int(m_GroupObjects.size())) {
            SetLine(LineOf(m_GroupObjects[size_t(kind)], 0), look.Title);
            SetLine(LineOf(m_GroupObjects[size_t(kind)], 1), look.Period);
        } else {
            CDebug::LogError("Out of Index. CUIRollingBannerScrollCell.m_GroupObjects ");
        }
    } else if (entry->m_eBannerType == EVENT_BANNER_TYPE::EVENT_DUNGEON) {
        SetLine(m_TitleText, look.Title);
        SetLine(m_PeriodText, look.Period);
    } else if (entry->m_eBannerType == EVENT_BANNER_TYPE::GUILD_RAID) {
        SetLine(m_GuildRaidRemainTimeText, look.Period);
    }
    // Comes after LookOf has run, since the icon was switched off at the start and may only return
    // for this entry's own notice.
    if (m_NotiIconObject) m_NotiIconObject->SetActive(look.Notice);
    if (m_EventBGImage) {
        // A banner without a picture of its own shows its card, not a blank white plate or the picture of the banner
        // that the cell showed before.
        const Shared<Texture> texture =
            look.Picture.empty() ? nullptr : CResourceManager::Instance()->GetTexture(BannerBundle, look.Picture);
        m_EventBGImage->SetTexture(texture);
        m_EventBGImage->GetNode()->SetActive(bool(texture));
    }

    if (m_TagText) {
        // The tag's text key is built from the enum name, so RECRUIT looks up "SYS_TAG_RECRUIT";
        // renaming a tag value would need a new text key. The guide tag borrows the menu's text,
        // and NONE clears what the reused cell showed before.
        const EVENT_BANNER_TAG_TYPE tag = EventBannerTypeConverToTagType(entry->m_eBannerType);
        m_TagText->SetText(tag == EVENT_BANNER_TAG_TYPE::NONE    ? ""
                           : tag == EVENT_BANNER_TAG_TYPE::GUIDE ? GetML("SYS_MENU_GUIDEQUEST")
                                                                 : GetML(Format("SYS_TAG_{0}", EnumName(tag))));
    }
}

namespace {

// The character to open the recruit window on. The player's choice wins; with none made, it is the
// first pickup of the templet. A choice of 0 with pickups 1101 and 1102 gives 1101; without a
// templet or without pickups the result is 0.
int SelectionPickup(const CRecruitSeletionData& selection) {
    if (selection.PickupCharID != 0 || !selection.Templet()) return selection.PickupCharID;
    const auto& pickups = selection.Templet()->PickupIDsList;
    return pickups.empty() ? 0 : pickups.front();
}

// `value` is the pickup character that the recruit window is given, not the recruit group; the
// group only appears in the log line.
void MoveToRecruit(const CEventRollingData& entry, int value) {
    CDebug::Log(Format("{0} MOVE {1} ID : {2}", EnumName(entry.m_eBannerType), entry.m_BannerEventID, value));
    CUIManager::MoveWindow(MENU_STATE::RECRUIT, value, false);
}

/// The pass opens once the server has said which season the player is in.
void OpenBattlePassFromBanner() {
    CNetwork::Request(CWebREQ_BattlePassInfo{}, [](Shared<CWebRES_BattlePassInfo> answer) {
        // A missing answer, or a season ID of 0, leaves the lobby as it is; the window is fetched
        // only after these tests.
        if (answer && answer->BattlePassInfo && answer->BattlePassInfo->BattlePassID != 0)
            CUIManager::Instance().GetUI<CUIBattlePass>()->Open();
    });
}

}  // namespace

// Acts on the entry that UpdateContent stored last. Several cases test the state again, because a
// banner can stay on screen after its event, boss or league phase has ended; the press then does
// nothing or shows a message.
void CUIRollingBannerScrollCell::OnClickBanner() {
    if (!m_EventBannerData) return;
    using enum EVENT_BANNER_TYPE;
    // This is a reference into the stored entry, not a copy. A case that could cause this cell to
    // be refilled should read the ID it needs before that.
    const CEventRollingData& entry = *m_EventBannerData;
    switch (entry.m_eBannerType) {
        case EVENT_DUNGEON:
            if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->CloseMenuGroup();
            // MoveToMenu takes just the menu, so the chosen event travels through CurrentEventID
            // and has to be set before the move.
            CPlayer::CurrentEventID = entry.m_BannerEventID;
            MoveToMenu(MENU_STATE::EVENT_DUNGEON);
            break;
        case GUILD_RAID: MoveToMenu(MENU_STATE::GUILD); break;
        case PVP_LEAGUE:
            // While rewards are pending the arena still opens as during play; in the exchange
            // phase the press leads to the shop. In the remaining states it leads nowhere, though
            // the banner may be showing.
            switch (CPVPManager::Instance().CurrentLeagueState) {
                case PVP_LEAGUE_STATE::PLS_PLAYING:
                case PVP_LEAGUE_STATE::PLS_WAITING_REWARD: MoveToMenu(MENU_STATE::PVP); break;
                case PVP_LEAGUE_STATE::PLS_SHOPING: MoveToMenu(MENU_STATE::PVP_SHOP); break;
                default: break;
            }
            break;
        case PVP_REALTIME_LEAGUE:
            if (const auto realtime = CPVPRealTimeManager::Instance())
                realtime->EnterPvpRealtime(CPVPRealTimeEnterData{.m_MatchType = MATCH_TYPE::NORMAL});
            break;
        case SHOP_PACKAGE: CUIManager::Instance().GetUI<CUIStepUpPackageMain>()->Open(entry.m_BannerEventID); break;
        case EVENT_BOSS_DUNGEON:
            if (const auto record = EventDungeonTables::Instance().GetEventBossDungeonTemplet(entry.m_BannerEventID)) {
                // The list was built earlier, so the period is checked at the moment of the press.
                // A boss that has ended since then gives the player a message instead of a window.
                if (IsInPeriod(record->StartDateTime, record->EndDateTime))
                    CUtils::MoveWindowWithBossTestBundles(MENU_STATE::EVENT_BOSS_DUNGEON);
                else
                    CUIManager::Instance().SimpleMessage(GetML("SYS_EVENT_BOSS_PERIOD_END"));
            }
            break;
        case EVENT_GAME:
            if (const auto game =
                    CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE(entry.m_BannerEventID)))
                game->OpenUI();
            break;
        case DEMIURGE_RECRUIT:
        case AREA_CLEAR_EVENT: break;
        case ATTENDANCE_EVENT:
            if (const auto newcomers = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW))
                CUIManager::Instance().GetUI<CUIEventAttendancePopup>()->Open(newcomers);
            break;
        case RETURN_USER: {
            CAttendance& attendance = CPlayer::Attendance();
            const auto popup = CUIManager::Instance().GetUI<CUIReturnUserPopup>();
            if (attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_RETURN)) popup->Open(ATTENDANCE_TYPE::ATT_RETURN);
            if (attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW)) popup->Open(ATTENDANCE_TYPE::ATT_NEW);
            break;
        }
        case WORLD_BOSS:
            // Open at the time of the fill does not mean open now, so this is asked again before
            // moving.
            if (CPlayer::WorldBoss().IsOpen()) CUtils::MoveWindowWithBossTestBundles(MENU_STATE::WORLD_BOSS);
            break;
        case BATTLE_TUTORIAL:
            CUIManager::Instance().GetUI<CUIWorld>()->Open(CDungeonDataManager::GetBattleTutorialAreaID(), false,
                                                           false);
            break;
        case BATTLE_PASS: OpenBattlePassFromBanner(); break;
        case GUIDE_QUEST:
            CUIManager::Instance().CloseAllSubWindow();
            if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->CloseMenuGroup();
            CUIManager::Instance().GetUI<CUIGuideQuestPopup>()->Open(MISSION_CATEGORY_SUB_TYPE(entry.m_BannerEventID),
                                                                     WINDOW_TYPE::WT_SUBWINDOW);
            break;
        case LUMORA_RESEARCH: CUrlOpener::OpenURL(GetML("SYS_SURVEY_ADDRESS")); break;
        case COMMUITY_EVENT: CUrlOpener::OpenURL(GetML("SYS_COMMUNITY_ADDRESS")); break;
        case SEASONAL_PICKUP:
        case TELVA_FES_PICKUP: {
            // The group must be known both to the recruit manager and to the tables, otherwise the
            // press is dropped. A group without pickups still opens the recruit window, with 0 as
            // the character.
            const auto recruit = CRecruitManager::Instance()->GetRecruitData(entry.m_BannerEventID);
            const auto pickups = recruit ? recruit->PickupIDList() : std::vector<int>();
            if (!RecruitTables::Instance().GetRecruitGroupTemplet(entry.m_BannerEventID) || !recruit) break;
            MoveToRecruit(entry, pickups.empty() ? 0 : pickups.front());
            break;
        }
        case TELVA_FES_SELECT_PICKUP:
            MoveToRecruit(entry, SelectionPickup(CRecruitManager::Instance()->RecruitTelvaFesSeletion));
            break;
        case SEASONAL_SELECTION:
            MoveToRecruit(entry, SelectionPickup(CRecruitManager::Instance()->RecruitSeasonalSelection));
            break;
        // A kind that this version does not know leads nowhere.
        default: CDebug::LogWarning(Format("The banner {0} has an unknown kind", entry.Name())); break;
    }
}

// Gives the place of the first entry with that name, or -1 if the view has no data yet or nothing
// matches. Callers have to test for -1 before using it as an index.
int CUIRollingBannerScrollView::GetIndexByName(std::string_view name) const {
    if (!CellData()) return -1;
    const auto& entries = *CellData();
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index] && entries[index]->Name() == name) return int(index);
    }
    return -1;
}

// A banner cell needs nothing beyond the list's own set-up: its press is bound in its template.
void CUIRollingBannerScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CEventRollingData>>> cell) {
    CUIReuseScrollView::InitializeCell(std::move(cell));
}

void CUIRollingBannerScrollView::OnEndDrag(const PointerEvent&) {
    // The callback is copied before it is called, so it may replace or clear OnPlayerScrolled
    // while it runs.
    if (const auto action = OnPlayerScrolled) action();
}

// The marker is used without a null test, so a dot's template must have it bound.
void CUIRollingPageSlot::SetSelect(bool selected) { m_SelectObject->SetActive(selected); }

// The strip

/// The event strip and the guide strip roll the same way, each over its own list and scroll view.
struct RollingStrip {
    template <class Strip>
    static Routine Roll(Strip& strip, float pause, const std::vector<Shared<CEventRollingData>>& list,
                        CUIRollingBannerScrollView& view) {
        // The flag is read once per round, at its start. Clearing it during a wait still lets that
        // round move the view, which is why the places that must halt at once also stop the
        // routine. Strip, list and view are held by reference across the waits and must outlive
        // the routine.
        while (strip.m_bIsRolling) {
            // The pause is part of each round, not just of the first: a cell stays for `pause`
            // plus ROLLING_SHOW_TIME, besides the time of the move.
            co_await WaitRealSeconds(pause);
            // Counted anew after the wait, because a refill may have changed the list meanwhile.
            // An empty list ends the routine before an index is used.
            const int count = int(list.size());
            if (count == 0) co_return;
            // The index outlives a fill: one beyond a shorter list moves to its end once, and the next move wraps.
            if (strip.m_nRollingCurrentIndex == 0 && strip.m_PrevSelectIndex == count - 1)
                view.GotoCellFirst();
            else
                view.GotoCell(strip.m_nRollingCurrentIndex, JumpOffset::Center, true, RollingSpeed);
            // The dot is set before the index moves on, so it matches the cell just shown. It also
            // records the place in m_PrevSelectIndex, by which the next round knows that it is
            // wrapping: with 3 banners, index 0 after place 2 takes the GotoCellFirst way.
            strip.SetSelectPageSlot(strip.m_nRollingCurrentIndex);
            strip.m_nRollingCurrentIndex =
                strip.m_nRollingCurrentIndex + 1 >= count ? 0 : strip.m_nRollingCurrentIndex + 1;
            co_await WaitRealSeconds(Strip::ROLLING_SHOW_TIME);
        }
    }

    template <class Strip>
    static void SelectPageSlot(Strip& strip, int index, size_t count) {
        // Looks a dot up with its bounds checked, as there can be fewer dots than banners when no
        // pattern was there to clone, and the previous index may come from a longer list.
        const auto slot = [&](int at) -> Handle<CUIRollingPageSlot> {
            return at >= 0 && at < int(strip.m_nRollingPageSlots.size()) ? strip.m_nRollingPageSlots[size_t(at)]
                                                                         : nullptr;
        };
        if (const auto previous = slot(strip.m_PrevSelectIndex)) previous->SetSelect(false);
        // An index past the list lights the first dot: with 3 banners, 3 becomes 0. A negative
        // index lights none. The corrected value is what gets stored, so the next call switches
        // off the dot that is really lit.
        if (index >= int(count)) index = 0;
        if (const auto next = slot(index)) next->SetSelect(true);
        strip.m_PrevSelectIndex = index;
    }

    template <class Strip>
    static void Start(Strip& strip, int index) {
        strip.m_nRollingCurrentIndex = index;
        // A locked strip gets the flag false, so the routine started below ends at its first test.
        // This is how a strip held on one banner stays there after the player has dragged it.
        strip.m_bIsRolling = !strip.m_bLocked;
        // The old routine is stopped before its handle is overwritten; otherwise two of them would
        // move the same view and the same index.
        strip.m_RollingCorutine.Stop();
        strip.m_RollingCorutine = strip.Run(strip.StartRolling(1));
    }

    template <class Strip>
    static void FollowScroll(Strip& strip, CUIRollingBannerScrollView& view) {
        // The roll is halted before the view is asked for its place, so the timer cannot pull away
        // from what the player chose. Dot and index then take over that place, and SetStartRolling
        // goes on from it after a pause of one second, unless the strip is locked.
        strip.m_bIsRolling = false;
        strip.m_RollingCorutine.Stop();
        const int index = view.GetActiveEndIndex();
        strip.m_nRollingCurrentIndex = index;
        strip.SetSelectPageSlot(index);
        strip.SetStartRolling(index);
    }
};

void CUIEventRollingBanner::OnCreated() {
    // From here on, the end of a player's drag reaches RollingScrollChange, which moves the dot
    // and restarts the roll.
    m_EventScrollView->OnPlayerScrolled = Guard([this] { RollingScrollChange(); });
    // The template's dots are the first of the list; the first of them is the pattern of any more.
    if (!m_nSlotPrefab && !m_nRollingPageSlots.empty()) m_nSlotPrefab = m_nRollingPageSlots.front();
}

// Empties the list and lowers the flag but leaves a running routine alone. That routine either
// finds the flag down, finds the list empty, or is replaced by StartDelay after the next fill.
void CUIEventRollingBanner::Clear() {
    m_bIsRolling = false;
    m_EventRollingList.clear();
}

void CUIEventRollingBanner::AddEventDungeons() {
    for (const auto& record : EventDungeonTables::Instance().GetOpenEventDungeonTemplets()) {
        // Events without an end have a strip fill of their own, and one ID is held back from the
        // strips. Both the mixed lobby fill and the dungeon-only fill come through here.
        if (!record || record->AlwaysOpen() || record->ID == HiddenEventDungeonID) continue;
        m_EventRollingList.push_back(MakeShared<CEventRollingData>(EVENT_BANNER_TYPE::EVENT_DUNGEON, record->ID));
    }
}

// Builds the mixed lobby strip. The order of the blocks is the order on screen, except for the
// returning player's banner, which is put at the front. What an ID means depends on the kind;
// where it is 0, LookOf or the press takes what it needs from the live state.
void CUIEventRollingBanner::SettingBanner() {
    using enum EVENT_BANNER_TYPE;
    Clear();
    const auto add = [this](EVENT_BANNER_TYPE type, int id) {
        m_EventRollingList.push_back(MakeShared<CEventRollingData>(type, id));
    };

    // Both the mission side and the tables must agree: a running pass without an open templet gets
    // no banner.
    if (CBattlePassMissionManager::Instance().IsPlaying()) {
        if (const auto record = BattlePassTables::Instance().GetOpenBattlePassTemplet()) add(BATTLE_PASS, record->ID);
    }
    const CRecruitManager& recruit = *CRecruitManager::Instance();
    for (const int id : recruit.m_SeasonalPickupIds) add(SEASONAL_PICKUP, id);
    // However many of these recruits there are, they share one banner, that of the lowest ID: 205,
    // 201 and 209 give 201. If that one is unknown or out of its period, the others are not tried.
    // The emptiness test has to come first, as the minimum of an empty range cannot be
    // dereferenced.
    if (!recruit.m_TelvaFesPickupIds.empty()) {
        const int first = *std::ranges::min_element(recruit.m_TelvaFesPickupIds);
        const auto record = RecruitTables::Instance().GetRecruitGroupTemplet(first);
        if (first != 0 && record && CUtilUI::IsValidPeriod(record->StartDateTime, record->EndDateTime))
            add(TELVA_FES_PICKUP, first);
    }
    if (recruit.RecruitTelvaFesSeletion.IsOpen())
        add(TELVA_FES_SELECT_PICKUP, recruit.RecruitTelvaFesSeletion.PickupCharID);
    if (recruit.RecruitSeasonalSelection.IsOpen())
        add(SEASONAL_SELECTION, recruit.RecruitSeasonalSelection.PickupCharID);
    AddEventDungeons();
    for (const auto& record : EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets()) {
        if (record) add(EVENT_BOSS_DUNGEON, record->ID);
    }

    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    if (CGuild::IsOpenGuildRaid() && guild && guild->m_nCurrentGuildRaidID != 0) {
        const auto record = GuildTables::Instance().GetGuildRaidTemplet(guild->m_nCurrentGuildRaidID);
        const DateTime now = CPlayer::ServerTime_RealTime();
        // Both limits are strict, and the reward date ends the banner, not the raid's end date: a
        // raid from 1 to 8 May that closes on the 10th is not added on the 9th.
        if (record && record->StartDateTime < now && now < record->RewardDateTime) add(GUILD_RAID, 0);
    }
    const CPVPManager& arena = CPVPManager::Instance();
    if (arena.LeagueID != 0 && int(arena.CurrentLeagueState) != 0) add(PVP_LEAGUE, 0);
    // IsNull is asked first, so that the instance is used only when there is one.
    if (!CPVPRealTimeManager::IsNull() && CPVPRealTimeManager::PRMInstance().IsSeasonPlaying())
        add(PVP_REALTIME_LEAGUE, 0);
    if (CPlayer::IsReturnUserLobbyActive())
        m_EventRollingList.insert(m_EventRollingList.begin(), MakeShared<CEventRollingData>(RETURN_USER, 0));

    const auto& zivodo = CPlayer::Zivodo();
    auto& festival = CPlayer::AnniversaryFestival();
    for (const auto& game : CEventGameManager::Instance().GetPlayableEventGameList()) {
        if (!game) continue;
        // Bingo gives way when either of the two celebrations is enabled or in its time. The
        // global game below gives way only to the festival's time, so it can stand beside a
        // festival that is merely enabled.
        if (game->GameType == EVENT_GAME_TYPE::EGT_BINGO &&
            (zivodo.IsEnableZivodo() || zivodo.IsEnableZivodoTime() || festival.IsEnable() || festival.IsEnableTime()))
            continue;
        if (game->GameType == EVENT_GAME_TYPE::EGT_GLOBAL && festival.IsEnableTime()) continue;
        add(EVENT_GAME, int(game->GameType));
    }
    if (CPlayer::WorldBoss().IsOpen()) add(WORLD_BOSS, 0);
    if (const int group = CShopManager::Instance()->GetActiveStepUpPackageGroupID(); group > 0)
        add(SHOP_PACKAGE, group);

    // The dots have to fit the list before SettingScrollView starts the roll, which lights them by
    // index.
    SettingRollingSlots();
    SettingScrollView(false);
}

// The strip of timed event dungeons alone: those with something to collect come first, and the
// roll waits a while before its first move.
void CUIEventRollingBanner::SettingEventBanner() {
    Clear();
    AddEventDungeons();
    SortReddotEvent();
    SettingRollingSlots();
    SettingScrollView(true);
}

void CUIEventRollingBanner::SettingAlwaysEventBanner() {
    Clear();
    for (const auto& record : EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets()) {
        // Only the events where the player still has something to do.
        if (!record || CUtils::IsAllwaysEventAllClear(record, m_GroupsCurrentIDDic)) continue;
        m_EventRollingList.push_back(MakeShared<CEventRollingData>(EVENT_BANNER_TYPE::EVENT_DUNGEON, record->ID));
    }
    SortReddotEvent();
    SettingRollingSlots();
    SettingScrollView(true);
}

void CUIEventRollingBanner::SortReddotEvent() {
    // Moves entries with a notice to the front and keeps the order within both halves: 11, 12, 13,
    // 14 with notices on 12 and 14 become 12, 14, 11, 13. The ID is read as an event dungeon's, so
    // this suits lists holding nothing else, and it has to run before the list is given to the
    // view.
    std::ranges::stable_partition(m_EventRollingList, [](const Shared<CEventRollingData>& entry) {
        return CMissionManager::Instance().CheckEventMissionNoti(entry->m_BannerEventID,
                                                                 MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON) ||
               CDungeonDataManager::Instance().IsEventRankChallengeRedDot(entry->m_BannerEventID);
    });
}

void CUIEventRollingBanner::SettingRollingSlots() {
    const int count = int(m_EventRollingList.size());
    // The dots are added to but not removed, so they are reused by later fills: 3 dots and 5
    // banners clone 2 more, and a later fill of 2 banners hides 3. Without a pattern or a parent
    // nothing is cloned and the loop does not start.
    while (m_nSlotPrefab && m_SlotsTransform && int(m_nRollingPageSlots.size()) < count) {
        const Handle<Node> copy = Clone(m_nSlotPrefab->GetNode(), m_SlotsTransform->GetNode());
        m_nRollingPageSlots.push_back(copy->GetComponent<CUIRollingPageSlot>());
    }
    for (int index = 0; index < int(m_nRollingPageSlots.size()); ++index) {
        const auto& slot = m_nRollingPageSlots[size_t(index)];
        if (!slot) continue;
        // A single banner has nothing to page through, so it shows no dots. With more, the first
        // is lit, which fits the m_PrevSelectIndex of 0 that SettingScrollView sets.
        slot->GetNode()->SetActive(count > 1 && index < count);
        if (count > 1 && index < count) slot->SetSelect(index == 0);
    }
}

void CUIEventRollingBanner::SettingScrollView(bool delay) {
    // An empty fill empties the list too, so that no banner of the last fill waits behind the hidden strip.
    m_EventScrollView->SetData(m_EventRollingList, false, true);
    if (m_EventRollingList.empty()) {
        GetNode()->SetActive(false);
        return;
    }
    // One banner does not roll; the flag stays false from Clear.
    if (m_EventRollingList.size() < 2) return;
    // Set back together with the dots, or the first round would switch off the wrong one or take
    // the move for a wrap.
    m_PrevSelectIndex = 0;
    m_bIsRolling = true;
    Run(StartDelay(delay));
}

Routine CUIEventRollingBanner::StartDelay(bool delay) {
    // With the delay the first move comes after 5.5 seconds, 5 here and 0.5 in the roll. This wait
    // is not held in m_RollingCorutine, so stopping that does not cancel it; a strip halted
    // meanwhile stays still because Roll tests m_bIsRolling first.
    if (delay) co_await WaitRealSeconds(5);
    // The roll of an earlier fill may still be going, as a refill does not stop it. Ending it here
    // keeps one routine per strip.
    m_RollingCorutine.Stop();
    m_RollingCorutine = Run(StartRolling(delay ? 0.5f : 0));
}

Routine CUIEventRollingBanner::StartRolling(float pause) {
    return RollingStrip::Roll(*this, pause, m_EventRollingList, *m_EventScrollView);
}

void CUIEventRollingBanner::SetSelectPageSlot(int index) {
    RollingStrip::SelectPageSlot(*this, index, m_EventRollingList.size());
}

void CUIEventRollingBanner::SetStartRolling(int index) { RollingStrip::Start(*this, index); }

void CUIEventRollingBanner::RollingScrollChange() { RollingStrip::FollowScroll(*this, *m_EventScrollView); }

void CUIEventRollingBanner::StopAndGoTo(const std::function<bool(const CEventRollingData&)>& isWanted) {
    m_bIsRolling = false;
    // The lock is what makes the halt last: without it, the next drag by the player would start
    // the roll again through Start.
    m_bLocked = true;
    m_RollingCorutine.Stop();
    // If no entry fits, the strip is still halted and locked, and stays on the cell it was
    // showing.
    const auto found = std::ranges::find_if(
        m_EventRollingList, [&isWanted](const Shared<CEventRollingData>& entry) { return entry && isWanted(*entry); });
    if (found != m_EventRollingList.end())
        m_EventScrollView->GotoCell(int(found - m_EventRollingList.begin()), JumpOffset::Center, false);
}

void CUIEventRollingBanner::StopAndGoEventBanner(int eventDungeonID) {
    StopAndGoTo([eventDungeonID](const CEventRollingData& entry) {
        // The kind is tested along with the ID, since other kinds use the same field for recruit
        // groups, characters or categories, and their numbers could coincide.
        return entry.IsEventDungeonBanner() && entry.m_BannerEventID == eventDungeonID;
    });
}

void CUIEventRollingBanner::Close() {
    // The roll ends before the view is released, so that no move reaches a released view.
    m_bIsRolling = false;
    m_RollingCorutine.Stop();
    m_RollingCorutine = {};
    if (m_EventScrollView) m_EventScrollView->Release();
    GetNode()->SetActive(false);
}

// The timed button

bool CUITimedEventButton::IsRecruitRunning(const SchedulerList& recruits) const {
    // One running recruit out of m_RecruitID is enough. Schedule entries of another type, without
    // a templet or with a foreign group are passed over, and an empty schedule gives false.
    for (const auto& scheduled : recruits) {
        const auto entry = scheduled.As<CUIRecruitData>();
        if (!entry || !entry->Templet || std::ranges::find(m_RecruitID, entry->GroupID) == m_RecruitID.end()) continue;
        if (CUtilUI::IsValidPeriod(entry->Templet->StartDateTime, entry->Templet->EndDateTime)) return true;
    }
    return false;
}

void CUITimedEventButton::ShowIfOpen() {
    // Sets the button both ways, so it also hides a button whose event is no longer among the open
    // ones.
    const auto open = EventDungeonTables::Instance().GetOpenEventDungeonTemplets();
    GetNode()->SetActive(std::ranges::any_of(
        open, [this](const auto& record) { return record && record->ID == m_EventDungeonTempletID; }));
}

// Takes the event being shown, or 0 for none in particular. For a button of event 12, UpdateUI(15)
// leaves it hidden, UpdateUI(0) shows it if event 12 is open, and UpdateUI(12) also wants one of
// its recruits to be running.
void CUITimedEventButton::UpdateUI(int eventDungeonID) {
    // Hidden first, so the early return and the wait for the schedule both leave the button out of
    // sight.
    GetNode()->SetActive(false);
    // Counted before the early returns, so even a call that asks for nothing makes the answers to
    // earlier calls stale.
    const int asked = ++m_nAsked;
    if (eventDungeonID != 0 && eventDungeonID != m_EventDungeonTempletID) return;
    if (eventDungeonID != m_EventDungeonTempletID) return ShowIfOpen();
    // The schedule may come after a request; by then another event may be shown, and that call decides.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::RECRUIT, false,
                                       Guard([this, asked](const SchedulerList& recruits) {
                                           // With two calls made, the answer to the first carries
                                           // 1 while the counter stands at 2, and it is dropped. A
                                           // current answer without a running recruit changes
                                           // nothing, as the button is already hidden.
                                           if (asked == m_nAsked && IsRecruitRunning(recruits)) ShowIfOpen();
                                       }));
}

void CUITimedEventButton::OnClickOpenEvent() {
    // Has to come before the move, which carries only the menu and not the event.
    CPlayer::CurrentEventID = m_EventDungeonTempletID;
    MoveToMenu(MENU_STATE::EVENT_DUNGEON);
}

void CUITimedEventButton::OnClickOpenRecruit() { MoveToMenu(MENU_STATE::RECRUIT); }

// The guide quest strip

void CUIMenuGuideRollingBanner::OnCreated() {
    // The guide strip hears of the player's drags the same way as the event strip, through its own
    // view.
    m_BannerScrollView->OnPlayerScrolled = Guard([this] { RollingScrollChange(); });
    // The template's dots are the first of the list; the first of them is the pattern of any more.
    if (!m_nSlotPrefab && !m_nRollingPageSlots.empty()) m_nSlotPrefab = m_nRollingPageSlots.front();
}

void CUIMenuGuideRollingBanner::SettingBanner() {
    // Shown before the list is known, because an earlier empty fill or Close may have hidden it.
    GetNode()->SetActive(true);
    m_bIsRolling = false;
    m_GuideRollingList.clear();
    const CMissionManager& missions = CMissionManager::Instance();
    for (const auto& group : missions.GetSortedGuideQuestUITemplets()) {
        // A guide has a banner while its content is unlocked and some of its quests are not yet
        // cleared; the order of the manager's list is kept.
        if (!group || !CUIContentManager::IsUnLock(group->ContentLockType) ||
            missions.IsAllGuideQuestClear(group->MissionCategorySubType))
            continue;
        // The category goes into the ID field as a number; LookOf and OnClickBanner cast it back.
        m_GuideRollingList.push_back(
            MakeShared<CEventRollingData>(EVENT_BANNER_TYPE::GUIDE_QUEST, int(group->MissionCategorySubType)));
    }
    const int count = int(m_GuideRollingList.size());
    // Returns before any dot or cell is touched, so the code below can count on at least one
    // entry.
    if (count == 0) {
        GetNode()->SetActive(false);
        return;
    }

    // Grows the dots up to the number of guides and keeps surplus ones for later fills, hidden by
    // the loop below.
    while (m_nSlotPrefab && m_SlotsTransform && int(m_nRollingPageSlots.size()) < count) {
        const Handle<Node> copy = Clone(m_nSlotPrefab->GetNode(), m_SlotsTransform->GetNode());
        m_nRollingPageSlots.push_back(copy->GetComponent<CUIRollingPageSlot>());
    }
    for (int index = 0; index < int(m_nRollingPageSlots.size()); ++index) {
        const auto& slot = m_nRollingPageSlots[size_t(index)];
        if (!slot) continue;
        slot->GetNode()->SetActive(count > 1 && index < count);
        if (count > 1 && index < count) slot->SetSelect(index == 0);
    }

    m_BannerScrollView->SetData(m_GuideRollingList, false, true);
    // Rolling takes at least two guides. With one, the flag stays false as set at the top.
    if (count >= 2) {
        m_PrevSelectIndex = 0;
        m_bIsRolling = true;
        Run(StartDelay());
    }
    // Brings the first guide with a reward to collect into view, also when it is the only one. If
    // the second of three has a reward, the view goes to cell 1; if none has, it is not moved.
    // This must follow SetData, which gives the view the cells to go to.
    const auto waiting = std::ranges::find_if(m_GuideRollingList, [&missions](const Shared<CEventRollingData>& entry) {
        return missions.IsGuideQuestRewardAvailable(MISSION_CATEGORY_SUB_TYPE(entry->m_BannerEventID));
    });
    if (waiting != m_GuideRollingList.end())
        m_BannerScrollView->GotoCell(int(waiting - m_GuideRollingList.begin()), JumpOffset::Center, false);
}

Routine CUIMenuGuideRollingBanner::StartDelay() {
    // The first move of the new roll comes after 5.5 seconds, half a second of it inside Roll. An
    // earlier roll is stopped only after this wait.
    co_await WaitRealSeconds(5);
    m_RollingCorutine.Stop();
    m_RollingCorutine = Run(StartRolling(0.5f));
}

Routine CUIMenuGuideRollingBanner::StartRolling(float pause) {
    return RollingStrip::Roll(*this, pause, m_GuideRollingList, *m_BannerScrollView);
}

void CUIMenuGuideRollingBanner::SetSelectPageSlot(int index) {
    RollingStrip::SelectPageSlot(*this, index, m_GuideRollingList.size());
}

void CUIMenuGuideRollingBanner::SetStartRolling(int index) { RollingStrip::Start(*this, index); }

void CUIMenuGuideRollingBanner::RollingScrollChange() { RollingStrip::FollowScroll(*this, *m_BannerScrollView); }

void CUIMenuGuideRollingBanner::StopAndGoEventBanner(EVENT_BANNER_TYPE kind) {
    // Halts and locks as the event strip does, but searches by kind. The strip's fill adds nothing
    // but GUIDE_QUEST entries, so that kind finds the first cell, and another kind just leaves the
    // strip standing where it is.
    m_bIsRolling = false;
    m_bLocked = true;
    m_RollingCorutine.Stop();
    const auto found = std::ranges::find_if(m_GuideRollingList, [kind](const Shared<CEventRollingData>& entry) {
        return entry && entry->m_eBannerType == kind;
    });
    if (found != m_GuideRollingList.end())
        m_BannerScrollView->GotoCell(int(found - m_GuideRollingList.begin()), JumpOffset::Center, false);
}

void CUIMenuGuideRollingBanner::Close() {
    // Flag and routine go first, then the view, so the roll cannot touch a view that has been
    // released. SettingBanner shows the strip again.
    m_bIsRolling = false;
    m_RollingCorutine.Stop();
    m_RollingCorutine = {};
    if (m_BannerScrollView) m_BannerScrollView->Release();
    GetNode()->SetActive(false);
}
