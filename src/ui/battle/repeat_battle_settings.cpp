/*
 * Lets the player choose how many times to fight or sweep a dungeon, and set the run's options.
 * Open stores tab and dungeon, OnOpen arranges titles and tabs, and SetPage fills the auto-battle
 * page or the repeat page. The repeat page works out the highest count for the dungeon's mode,
 * gives it to the slider and starts the slider at what the held tickets can pay.
 * OnSliderChangeValue rounds a new value and refreshes cost, count and sweep button. The start
 * buttons copy the count to CRepeatBattleManager and close with a result of 1 or 2.
 */
#include "ui/battle/repeat_battle_settings.h"

#include "assets/sound_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/event_dungeons/event_boss.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/collections.h"
#include "foundation/common_define.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/stored_lists.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_panels.h"
#include "ui/thumbnails/common_sprites.h"

#include <cmath>

// The settings of a repeat run or a sweep, and the run options panel.

namespace {

using enum DUNGEON_MODE;
using TAB = REPEATBATTLE_TAB_TYPE;

/// Text in the colour of what falls short.
std::string Shortage(const std::string& text) { return Format("<color=#FA5A2C>{0}</color> ", text); }

std::vector<std::string> SleepTimeOptions() {
    std::vector<std::string> options;
    for (const int minutes : CUtilUI::GetSleepTimeList()) options.push_back(GetML("SYS_MINUTE_AFTER", minutes));
    return options;
}

void PauseBattle(bool pause) {
    if (const Handle<CTimeScaleManager> time = CTimeScaleManager::Instance()) time->SetPause(pause);
}

}  // namespace

Row<CDungeonTemplet> CUIRepeatBattleSettingPopup::Dungeon() const {
    return m_CurrentDungeonData ? m_CurrentDungeonData->DungeonTemplet() : nullptr;
}

// The slider's cap for the mode. SetRepeatBattlePage applies it even where the tickets or limits
// would allow more.
int CUIRepeatBattleSettingPopup::ModeBound() const {
    const Row<CDungeonTemplet> dungeon = Dungeon();
    return dungeon && IsAnyOf(dungeon->DungeonMode, DM_RAID_1, DM_RAID_2) ? RAID_SLIDER_MAX : SLIDER_MAX;
}

Shared<WindowResult<int>> CUIRepeatBattleSettingPopup::Open(TAB tab, int dungeonID) {
    const auto result = NewResult();
    // ID 0 means no dungeon. Dungeon() then returns null, and OnOpen takes the branch that pauses
    // the battle.
    m_CurrentDungeonData = dungeonID == 0 ? nullptr : CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    m_eRepectBattlelTabType = tab;
    OpenUI();
    return result;
}

void CUIRepeatBattleSettingPopup::OnOpen() {
    // The sweep button hears a press while it is off, so that it can tell why.
    m_SweepButton->m_UseDisableClick = true;
    m_bIsInit = true;
    // -1 stands for a maximum not worked out yet, which SetDailyLimit tests for.
    m_nRepeatMaxValue = -1;
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_SWEEP)) m_SweepButton->SetInteractable(false);

    CExtension::SetActive(m_BattleSettingTabToggleGroup, true);
    // Shows the tab without calling OnClickBattleSettingTab; SetPage at the end builds the page.
    m_BattleSettingTabToggleGroup->SetIsOnWithoutNotify(int(m_eRepectBattlelTabType));
    CExtension::SetActive(m_SweepTitleObject, false);
    CExtension::SetActive(m_SweepDescObject, false);
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);

    const bool autoTab = m_eRepectBattlelTabType == TAB::AUTO_BATTLE;
    if (const Row<CDungeonTemplet> dungeon = Dungeon()) {
        m_eRequireTicketType = dungeon->RequireTicket;
        m_nRequireQulity = dungeon->GetRequireValue();
        // A sweep dungeon has no tabs: it shows either the sweep title with its description or, on
        // the auto tab, the auto-battle title.
        if (dungeon->IsSweep && !autoTab) {
            CExtension::SetActive(m_AutoBattleTitleObject, false);
            CExtension::SetActive(m_BattleSettingTabToggleGroup, false);
            CExtension::SetActive(m_SweepTitleObject, true);
            CExtension::SetActive(m_SweepDescObject, true);
            // DM_CHAR_PIECE is tested first, so it gets the entrance text whatever ticket it
            // needs. After it, tickets other than stamina get the ticket text and stamina gets the
            // last one.
            const char* key = dungeon->DungeonMode == DM_CHAR_PIECE                 ? "SYS_SWEEP_ENTRANCE_COUNT_CHECK"
                              : m_eRequireTicketType != TICKET_TYPE::TICKET_STAMINA ? "SYS_SWEEP_TICKET_CHECK"
                                                                                    : "SYS_SWEEP_01";
            m_SweepDescText->SetText(GetML(key));
        } else if (dungeon->IsSweep) {
            CExtension::SetActive(m_BattleSettingTabToggleGroup, false);
            CExtension::SetActive(m_AutoBattleTitleObject, true);
        } else if (m_TowerTitleObject->IsActive() || m_ElementalTowerTitleObject->IsActive()) {
            CExtension::SetActive(m_BattleSettingTabToggleGroup, true);
            CExtension::SetActive(m_AutoBattleTitleObject, false);
        } else {
            CExtension::SetActive(m_BattleSettingTabToggleGroup, false);
            CExtension::SetActive(m_AutoBattleTitleObject, autoTab);
        }
    } else {
        // The battle stands still while the window is open; OnClose lets it go on when
        // m_bIsBattle() holds.
        PauseBattle(true);
        CExtension::SetActive(m_BattleSettingTabToggleGroup, !autoTab);
        CExtension::SetActive(m_AutoBattleTitleObject, autoTab);
    }
    SetPage(m_eRepectBattlelTabType);
}

void CUIRepeatBattleSettingPopup::SetPage(TAB tab) {
    if (tab == TAB::AUTO_BATTLE) {
        CExtension::SetActive(m_BattleEnterButton, false);
        CExtension::SetActive(m_SweepButton, false);
        CExtension::SetActive(m_RepeatBattleRootObject, false);
        CExtension::SetActive(m_AutoBattleRootObject, true);
        m_AutoBattle->SetData();
    } else {
        SetRepeatBattlePage();
    }
    // Stored once the page is built. RestoreTab relies on this: a refused tab never gets here, so
    // the field still names the page being shown.
    m_eRepectBattlelTabType = tab;
    // Exactly one of the two buttons shows. Confirm belongs to the auto-battle page, and to the
    // repeat page while m_bIsBattle() holds.
    const bool confirm = tab == TAB::AUTO_BATTLE || (m_bIsBattle() && tab == TAB::REPEAT_BATTLE);
    CExtension::SetActive(m_ConfirmButton, confirm);
    CExtension::SetActive(m_CancelButton, !confirm);
}

void CUIRepeatBattleSettingPopup::OnClickBattleSettingTab(int index) {
    if (TAB(index) == TAB::REPEAT_BATTLE && m_CurrentDungeonData &&
        !CExtension::GetIsEnableRepeatBattle(m_CurrentDungeonData, true)) {
        // The tab bar goes back to where it was.
        Run(RestoreTab());
        return;
    }
    SetPage(TAB(index));
}

Routine CUIRepeatBattleSettingPopup::RestoreTab() {
    // Waits a frame because the toggle group is still handling the click that led here, and a
    // change made now could be overwritten.
    co_await NextFrame();
    m_BattleSettingTabToggleGroup->SetIsOnWithoutNotify(int(m_eRepectBattlelTabType));
}

void CUIRepeatBattleSettingPopup::SetRepeatBattlePage() {
    CExtension::SetActive(m_AutoBattleRootObject, false);
    CExtension::SetActive(m_RepeatBattleRootObject, true);
    CExtension::SetActive(m_TowerElementalCountText, false);
    CExtension::SetActive(m_PieceDungeonObjects, false);
    const Row<CDungeonTemplet> dungeon = Dungeon();
    const DUNGEON_MODE mode = dungeon ? dungeon->DungeonMode : DM_NORMAL;
    CExtension::SetActive(m_TowerTitleObject, dungeon && mode == DM_TOWER);
    CExtension::SetActive(m_ElementalTowerTitleObject, dungeon && mode == DM_TOWER_ELEMENT);
    // Past this branch m_CurrentDungeonData is not null, since Dungeon() got the record through
    // it. That is why the tower case below can use progress without a test.
    if (!dungeon) {
        for (const Handle<Node> node :
             {m_limitGroupObject, m_SliderGroupObject, m_RequireGroupObject, m_TowerNoticeObject})
            CExtension::SetActive(node, false);
        CExtension::SetActive(m_SweepButton, false);
        CExtension::SetActive(m_BattleEnterButton, false);
        return;
    }
    m_eRequireTicketType = dungeon->RequireTicket;
    m_nRequireQulity = dungeon->GetRequireValue();
    const bool tower = CExtension::IsTowerModes(mode);
    for (const Handle<Text>& text : m_RepectTabText)
        text->SetText(GetML(tower ? "SYS_CONTINUOUS_COMBAT" : "SYS_REPEAT_COMBAT"));
    const Handle<CUITeamSettingCharacterItem> deckRow =
        m_TeamSettingCharacterItem ? m_TeamSettingCharacterItem->GetComponent<CUITeamSettingCharacterItem>() : nullptr;
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon); deckRow && deck)
        deckRow->SetDeckRaidSweep(deck);

    CExtension::SetActive(m_SliderGroupObject, true);
    CExtension::SetActive(m_RequireGroupObject, mode != DM_CHAR_PIECE);
    // Starts hidden. SetDailyLimit, several modes in the switch and SetDailyAddReward turn it on
    // when they have a line to show in it.
    CExtension::SetActive(m_limitGroupObject, false);
    CExtension::SetActive(m_TowerNoticeObject, CExtension::IsTowerMode(mode));
    // May put the remaining entries into m_nRepeatMaxValue. Modes that assign nothing in the
    // switch, such as DM_ZIVODO_DUNGEON, keep that value; others replace it.
    SetDailyLimit(*dungeon);
    CExtension::SetActive(m_EventBossPoint, mode == DM_EVENT_BOSS);
    if (mode == DM_EVENT_BOSS) SetEventBossPoint();

    // Sweep and battle exclude each other here: a sweep dungeon shows the sweep button and hides
    // the run's options.
    m_bIsShowSweepButton = dungeon->IsSweep;
    CExtension::SetActive(m_SweepButton, m_bIsShowSweepButton);
    CExtension::SetActive(m_BattleEnterButton, !m_bIsShowSweepButton);
    CExtension::SetActive(m_RepeatBattleOptionObject, !m_bIsShowSweepButton);
    CExtension::SetActive(m_RepeatSettingGroupObject, !m_bIsShowSweepButton);
    if (!m_bIsShowSweepButton) {
        m_bIsRepeatInit = true;
        m_SkillSkipToggleGroup->SetIsOnWithoutNotify(int(COption::SkipSkillType()));
        m_StorySkipToggleGroup->SetIsOnWithoutNotify(int(COption::SkipStoryType()));
        SetDropBox();
    }

    const Shared<CDungeonData>& progress = m_CurrentDungeonData;
    switch (mode) {
        case DM_NORMAL:
        case DM_SIDESTORY:
        case DM_RAID_1:
        case DM_RAID_2:
            // A limit of 5 with 2 clears today leaves 3. Without such a limit the mode's bound
            // applies.
            if (dungeon->LimitCount > 0 && dungeon->LimitType == 1)
                m_nRepeatMaxValue = dungeon->LimitCount - (progress ? progress->ClearCountDaily : 0);
            else
                m_nRepeatMaxValue = ModeBound();
            break;
        case DM_GOLD:
        case DM_EXP:
        case DM_DAYOFWEEK:
        case DM_FARMING: m_nRepeatMaxValue = SLIDER_MAX; break;
        case DM_TOWER:
        case DM_TOWER_HARD:
        case DM_TOWER_VERY_HARD: {
            CExtension::SetActive(m_limitGroupObject, true);
            m_nCurrentTowerFloor = CDungeonDataManager::Instance().GetFloorNumberPveTower(progress->PveGroupLevel);
            const int highest = CDungeonDataManager::GetPveMaxLevel(mode, 0);
            // Counts the current level as well: at level 98 of 100 the result is 3, for 98, 99 and
            // 100. SLIDER_MAX caps longer stretches.
            m_nRepeatMaxValue = std::min(highest - progress->PveGroupLevel + 1, SLIDER_MAX);
            break;
        }
        case DM_GUILD_DUNGEON: m_nRepeatMaxValue = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_DUNGEON); break;
        case DM_EVENT_BOSS: {
            CExtension::SetActive(m_limitGroupObject, true);
            const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT);
            m_nRepeatMaxValue = std::max(limit - CPlayer::EventBoss().DailyPlayCount, 0);
            break;
        }
        case DM_ZIVODO_DUNGEON: break;
        case DM_EVENT:
            // Hard event areas are bounded by the event's play count, other events by the slider
            // alone.
            m_nRepeatMaxValue =
                progress && progress->AreaGroupType() == AREA_GROUP_TYPE::AGT_EVENT_HARD
                    ? CDungeonDataManager::Instance().GetCurrentEventPlayCountByEventID(CPlayer::CurrentEventID)
                    : SLIDER_MAX;
            break;
        case DM_TOWER_ELEMENT: {
            m_nCurrentTowerFloor = progress ? progress->PveGroupLevel : 0;
            CExtension::SetActive(m_limitGroupObject, true);
            CExtension::SetActive(m_TowerElementalCountText, true);
            const int daily = CDungeonDataManager::GetTowerElementalMaxQuantity();
            const int left = std::max(daily - CDungeonDataManager::Instance().GetPveDailyClearCount(mode), 0);
            m_TowerElementalCountText->SetText(GetML("SYS_PVE_TOWER_ELEMENTAL_ENTER") +
                                               Format(" : {0} / {1}", left, daily));
            if (left > 0) {
                // The floors from this one on, as far as today's entries reach.
                int floors = 0;
                // Follows NextOpenDungeonID until a record is missing or the entries run out. With
                // 3 entries left and 2 floors to go, floors is 2.
                for (Row<CDungeonTemplet> floor = dungeon; floor && floors < left;
                     floor = StageTables::Instance().GetDungeonTemplet(floor->NextOpenDungeonID))
                    ++floors;
                m_nRepeatMaxValue = floors;
            }
            break;
        }
        case DM_CHAR_PIECE: {
            CExtension::SetActive(m_PieceDungeonObjects, true);
            CExtension::SetActive(m_limitGroupObject, false);
            // An entry plays once for each rare piece chosen, and the account's plays left pay for them.
            const int remaining = CPlayer::GetRemainPieceDungeonPlayCount();
            const int perEntry =
                CDungeonDataManager::Instance().GetPieceDungeonSelectData(dungeon->ID).DungeonPlayCount();
            // With 7 plays left and 2 per entry, 3 entries are possible. The test on perEntry
            // keeps an empty selection from dividing by zero and gives 0.
            const int possible = perEntry > 0 ? remaining / perEntry : 0;
            // The daily limit can be tighter: with a limit of 5 and 4 clears, 3 possible entries
            // shrink to 1.
            m_nRepeatMaxValue = std::min(possible, dungeon->LimitCount - (progress ? progress->ClearCountDaily : 0));
            m_PieceDungeonCountText->SetText(GetML("SYS_ENTERCOUNT_PIECE_DUNGEON") +
                                             Format(" : {0} / {1}", remaining, m_nRepeatMaxValue));
            break;
        }
        default: CExtension::SetActive(m_limitGroupObject, false); break;
    }

    m_nMinCount = m_nRepeatMaxValue > 0 ? 1 : 0;
    const int maximum = std::min(m_nRepeatMaxValue, ModeBound());
    m_RepeatCountSlider->SetMaxValue(float(maximum));
    // With a maximum of 1 the slider runs from 0 to 1, as equal ends would leave it no range.
    // m_nMinCount is 1 then, so OnSliderChangeValue turns a 0 back into 1.
    m_RepeatCountSlider->SetMinValue(maximum > 1 ? 1.0f : 0.0f);
    RefreshTicket();
    RefreshSweep();
    SetStartSlider(*dungeon);
    // Has to follow SetStartSlider, since the text is built from the slider's value.
    SetSlideCount();
    SetDailyAddReward(*dungeon);
}

void CUIRepeatBattleSettingPopup::SetDailyLimit(const CDungeonTemplet& dungeon) {
    if (dungeon.LimitType < 1) {
        CExtension::SetActive(m_DailyLimitText, false);
        return;
    }
    CExtension::SetActive(m_limitGroupObject, true);
    CExtension::SetActive(m_DailyLimitText, true);
    const int clears = m_CurrentDungeonData ? m_CurrentDungeonData->ClearCountDaily : 0;
    const int remaining = dungeon.LimitCount - clears;
    // Tightens the maximum, with -1 counting as unset: with 4 remaining, both -1 and 30 become 4,
    // while 3 stays 3.
    if (m_nRepeatMaxValue == -1 || m_nRepeatMaxValue > remaining) m_nRepeatMaxValue = remaining;
    std::string text = dungeon.LimitType <= 3 ? GetML("SYS_ENTER_LIMIT_" + std::to_string(dungeon.LimitType)) : "";
    // 2 clears of 5 read as 3/5. Once the limit is reached, the remaining number is put in the
    // shortage colour.
    if (clears < dungeon.LimitCount)
        text += Format(" : {0}/{1}", remaining, dungeon.LimitCount);
    else
        text += " : " + Shortage(std::to_string(remaining)) + "/" + std::to_string(dungeon.LimitCount);
    m_DailyLimitText->SetText(text);
    if (dungeon.DungeonMode == DM_CHAR_PIECE) m_PieceDailyLimitText->SetText(text);
}

void CUIRepeatBattleSettingPopup::SetDailyAddReward(const CDungeonTemplet& dungeon) {
    if (!IsAnyOf(dungeon.DungeonMode, DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_FARMING)) {
        CExtension::SetActive(m_DailyAddRewardText, false);
        return;
    }
    CExtension::SetActive(m_limitGroupObject, true);
    CExtension::SetActive(m_DailyAddRewardText, true);
    const int most = CCommonDefine::GetMaxDailyBonus(dungeon.DungeonMode);
    const int used = CDungeonDataManager::Instance().GetPveDailyBonusCount(
        dungeon.DungeonMode, CExtension::GetPveInfoSubType(m_CurrentDungeonData));
    // A daily bonus of 3 with 1 used leaves 2; using more than allowed shows 0 instead of a
    // negative number.
    const int left = used == 0 ? most : std::max(most - used, 0);
    m_DailyAddRewardText->SetText(GetML("SYS_DIALY_BONUS_CREDIT") + Format(" : {0} / {1}", left, most));
}

void CUIRepeatBattleSettingPopup::SetEventBossPoint() {
    CEventBoss& boss = CPlayer::EventBoss();
    // Kept on the player's event boss data, not just in the text. A count of 3 at 1500 points
    // gives 4500.
    boss.m_nSweepTotalPoint = int(m_RepeatCountSlider->Value()) * boss.m_nSelectedLevelPoint;
    m_EventBossPoint->SetText(GetML("SYS_EVENT_BOSS_POINT_SWEEP", CExtension::ToCurrency(boss.m_nSweepTotalPoint)));
}

void CUIRepeatBattleSettingPopup::RefreshTicket() {
    const int held = CPlayer::GetTicketQuantity(m_eRequireTicketType);
    const bool stamina = m_eRequireTicketType == TICKET_TYPE::TICKET_STAMINA;
    m_TicketTitleText->SetText(GetML(stamina ? "SYS_AUTO_BATTLE_STAMINA" : "SYS_AUTO_BATTLE_TICKET"));
    m_NeedTicketTitleText->SetText(GetML(stamina ? "SYS_AUTO_BATTLE_USE_STAMINA" : "SYS_AUTO_BATTLE_USE_TICKET"));
    m_TicketText->SetText(Format("{0}/{1}", held, CUtilUI::GetMaxValue(m_eRequireTicketType)));
    const int count = int(m_RepeatCountSlider->Value());
    const std::string cost = std::to_string(count * -m_nRequireQulity);
    // With a cost of 10 and a count of 3 the text is "-30". Holding 25 it takes the shortage
    // colour, and holding exactly 30 it does not.
    m_NeedTicketText->SetText(count * m_nRequireQulity > held ? Shortage(cost) : cost);
    m_TicketImage->SetSprite(CUICommonSprites::GetIcon(m_eRequireTicketType));
    m_NeedTicketImage->SetSprite(CUICommonSprites::GetIcon(m_eRequireTicketType));
}

void CUIRepeatBattleSettingPopup::RefreshSweep() {
    // A hidden button is left alone; SetRepeatBattlePage decides whether it shows before calling
    // here.
    if (m_SweepButton->GetNode()->IsActive()) m_SweepButton->SetInteractable(CheckSweepable(false));
}

// Shared by the button's look and its press. showReason is true for the press, so the player is
// told why, and false for refreshes, which also run on slider changes.
bool CUIRepeatBattleSettingPopup::CheckSweepable(bool showReason) const {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_SWEEP)) {
        if (showReason) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_SWEEP);
        return false;
    }
    const Row<CDungeonTemplet> dungeon = Dungeon();
    // A dungeon without missions has nothing to complete, so it can be swept.
    if (!dungeon || dungeon->ClearMissionIDList.empty()) return true;
    // Three entries with a star count of 3 pass, and with a star count of 2 they do not. A missing
    // list is refused too.
    const auto& missions = m_CurrentDungeonData->MissionClears();
    // Every mission of the dungeon cleared: the stars counted are as many as the stored entries.
    if (missions && int(missions->size()) == m_CurrentDungeonData->StarCount) return true;
    if (showReason) CUIManager::Instance().SimpleMessage(GetML("SYS_BATTLE_REPEAT_CONDITION_01"));
    return false;
}

void CUIRepeatBattleSettingPopup::SetStartSlider(const CDungeonTemplet& dungeon) {
    const int held = CPlayer::GetTicketQuantity(m_eRequireTicketType);
    if (CExtension::IsTowerModes(dungeon.DungeonMode) && m_CurrentDungeonData) {
        const int level = m_CurrentDungeonData->PveGroupLevel;
        int spent = 0, floors = 0;
        for (const Row<CDungeonPVEGroupTemplet> group : DungeonGroupTables::Instance().GetDungeonPVETemplets(
                 dungeon.DungeonMode, m_CurrentDungeonData->DungeonSubMode)) {
            // Keeps the levels from the current one on, up to SLIDER_MAX of them.
            if (group->Level < level || group->Level >= level + SLIDER_MAX) continue;
            const Row<CDungeonTemplet> floor = StageTables::Instance().GetDungeonTemplet(group->DungeonID);
            const int cost = floor ? floor->GetRequireValue() : 0;
            // Costs are added floor by floor, as they can differ. Holding 25 with costs of 10 each
            // gives 2 floors. Stopping at the first floor that cannot be paid gives an unbroken
            // stretch, provided the groups come in level order.
            if (spent + cost > held) break;
            spent += cost;
            ++floors;
        }
        m_RepeatCountSlider->SetValue(float(floors));
        return;
    }
    const float maximum = m_RepeatCountSlider->MaxValue();
    // Holding 45 with a cost of 10 and a maximum of 30 starts at 4; holding 500 starts at 30. A
    // cost of 0 skips the division and starts at the maximum.
    if (m_nRequireQulity > 0 && float(held) < float(m_nRequireQulity) * maximum)
        m_RepeatCountSlider->SetValue(float(held / m_nRequireQulity));
    else
        m_RepeatCountSlider->SetValue(maximum);
}

void CUIRepeatBattleSettingPopup::SetSlideCount() {
    const Row<CDungeonTemplet> dungeon = Dungeon();
    const int value = int(m_RepeatCountSlider->Value());
    // Tower runs show the last floor the count reaches: from floor 12 a count of 3 gives 14.
    if (dungeon && CExtension::IsTowerModes(dungeon->DungeonMode))
        m_RepeatCountText->SetText(GetML("SYS_AUTO_BATTLE_FLOOR_INFO") +
                                   Format(" : {0}", m_nCurrentTowerFloor + value - 1));
    else
        m_RepeatCountText->SetText(GetML(dungeon && dungeon->DungeonMode == DM_GUILD_DUNGEON
                                             ? "SYS_AUTO_BATTLE_COUNT"
                                             : "SYS_AUTO_BATTLE_SWEEP_COUNT") +
                                   Format(" : {0}", value));
}

void CUIRepeatBattleSettingPopup::OnSliderChangeValue(float value) {
    // Halves go to the even neighbour.
    const float rounded = std::nearbyint(value);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const float bounded =
        std::clamp(rounded, float(m_nMinCount), std::max(float(m_nMinCount), m_RepeatCountSlider->MaxValue()));
    // Writes the whole number back without notifying, so this handler is not entered again. The
    // refreshes below read the slider and so come after it.
    m_RepeatCountSlider->SetValueWithoutNotify(bounded);
    SetSlideCount();
    RefreshTicket();
    RefreshSweep();
    const Row<CDungeonTemplet> dungeon = Dungeon();
    if (dungeon && dungeon->DungeonMode == DM_EVENT_BOSS) SetEventBossPoint();
}

void CUIRepeatBattleSettingPopup::OnClickMinus() {
    // Stops at m_nMinCount, which can be 1 while the slider itself reaches down to 0.
    m_RepeatCountSlider->SetValue(std::max(m_RepeatCountSlider->Value() - 1, float(m_nMinCount)));
}

void CUIRepeatBattleSettingPopup::OnClickPlus() {
    m_RepeatCountSlider->SetValue(std::min(m_RepeatCountSlider->Value() + 1, m_RepeatCountSlider->MaxValue()));
}

void CUIRepeatBattleSettingPopup::OnClickRepeatBattleBtn() {
    const int count = int(m_RepeatCountSlider->Value());
    if (count <= 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_DUNGEON_LIMITCOUNT"));
        return;
    }
    // Copied out before Close, which resets m_nCurrentTowerFloor to 0.
    CRepeatBattleManager::RepeatTowerStartCount = m_nCurrentTowerFloor;
    CRepeatBattleManager::RepeatMaxCount = count;
    CRepeatBattleManager::RepeatSleepModeTime = Time::UtcNow().ToLocalTime();
    // 1 tells the caller that repeat battles were chosen, 2 a sweep. IsRepeatBattle is not set
    // here.
    m_Result->Value = 1;
    Close();
}

void CUIRepeatBattleSettingPopup::OnClickSweepBtn() {
    // The button reports presses while disabled, so the condition is checked again, this time with
    // the reason.
    if (!CheckSweepable(true)) return;
    CRepeatBattleManager::RepeatMaxCount = int(m_RepeatCountSlider->Value());
    m_Result->Value = 2;
    Close();
}

void CUIRepeatBattleSettingPopup::OnClickTicket() {
    // The buying window is not offered for guild dungeon tickets.
    if (m_eRequireTicketType == TICKET_TYPE::TICKET_GUILD_DUNGEON) return;
    // The callback brings the new ticket count to the team window's start button, if that window
    // is the current one, and to this popup.
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(
        m_eRequireTicketType, Guard([this] {
            if (const Handle<CUIDungeonTeam> team =
                    CUIManager::Instance().GetCurrentUsedSubWindow().As<CUIDungeonTeam>())
                team->RefreshStartButtonByTopmenuCharge();
            RefreshTicket();
        }));
}

void CUIRepeatBattleSettingPopup::OnSelectDropBox(int index) { CUtilUI::SetSleepTime(index); }

void CUIRepeatBattleSettingPopup::OnToggleSkillSkip(int index) {
    COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE(index));
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->UpdateSkillSkip();
}

void CUIRepeatBattleSettingPopup::OnToggleStorySkip(int index) {
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE(index));
}

void CUIRepeatBattleSettingPopup::SetDropBox() {
    m_optionList = SleepTimeOptions();
    // The options go in first, since the stored value is a row in them.
    m_SleepModeTimeDropdown->SetOptions(m_optionList);
    m_SleepModeTimeDropdown->SetValueWithoutNotify(
        CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_SLEEP_MODE_INDEX));
    m_SleepModeTimeDropdown->Select();
}

void CUIRepeatBattleSettingPopup::Close() {
    // Reset before the closing tween, so handlers must copy what they need before calling Close.
    m_nRequireQulity = 0;
    m_nRepeatMaxValue = -1;
    m_nRequireRepeatQulity = -1;
    m_nCurrentTowerFloor = 0;
    // Silent here because OnClose plays the closing sound.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUIRepeatBattleSettingPopup::OnClose() {
    if (m_bIsBattle()) PauseBattle(false);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Completes the result last, after the battle has been let go.
    m_Result->Done();
}

void CUIRepeatBattleSettingPopup::Release() {
    m_CurrentDungeonData = nullptr;
    // Passes on to the slots, which give back their thumbnails.
    m_AutoBattle->Release();
}

// --- The run options

void CUIRepeatBattleOption::SetData(Shared<CDungeonData> dungeon) {
    m_CurrentDungeonData = std::move(dungeon);
    // Without a record the two toggle groups keep their state, and only the sleep list is filled.
    if (const Row<CDungeonTemplet> record = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonTemplet() : nullptr) {
        const bool tower = CExtension::IsTowerModes(record->DungeonMode);
        for (const Handle<CUIToggleGroup>& group :
             {m_SelectBattleDefeatRestartToggleGroup, m_SelectMaxLvRepeatEndToggleGroup})
            for (const Handle<Toggle>& toggle : group->GetNode()->GetComponentsInChildren<Toggle>())
                toggle->SetInteractable(!tower);
        // Towers show index 1 in both groups with the toggles disabled. It is not saved, so the
        // stored choices are there again for the next dungeon of another mode.
        if (tower) {
            m_SelectBattleDefeatRestartToggleGroup->SetIsOnWithoutNotify(1);
            m_SelectMaxLvRepeatEndToggleGroup->SetIsOnWithoutNotify(1);
        } else {
            m_SelectBattleDefeatRestartToggleGroup->SetIsOnWithoutNotify(
                CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_DEFEAT_RESTART));
            m_SelectMaxLvRepeatEndToggleGroup->SetIsOnWithoutNotify(
                CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_MAX_LEVEL_END));
        }
    }
    m_optionList = SleepTimeOptions();
    m_SleepModeTimeDropdown->SetOptions(m_optionList);
    m_SleepModeTimeDropdown->SetValueWithoutNotify(
        CRepeatBattleManager::GetDevicePref(CRepeatBattleManager::KEY_SLEEP_MODE_INDEX));
    m_SleepModeTimeDropdown->Select();
}

void CUIRepeatBattleOption::OnSelectDefeatRestart(int index) {
    // Saved at once for the whole device, not for the account. SetData reads it back as the
    // toggle's index.
    CRepeatBattleManager::SetDevicePref(CRepeatBattleManager::KEY_DEFEAT_RESTART, index);
}

void CUIRepeatBattleOption::OnSelectMaxLvRepeatEnd(int index) {
    CRepeatBattleManager::SetDevicePref(CRepeatBattleManager::KEY_MAX_LEVEL_END, index);
}

void CUIRepeatBattleOption::OnSelectDropBox(int index) { CUtilUI::SetSleepTime(index); }

// Drops the panel's share of the dungeon data; the stored preferences are not touched.
void CUIRepeatBattleOption::Release() {
    m_optionList.clear();
    m_CurrentDungeonData = nullptr;
}
