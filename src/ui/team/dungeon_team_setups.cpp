/*
 * Prepares one shared team window for many kinds of battle, with an OnOpen method per kind. A
 * typical opening looks up the current dungeon, titles and fills the top bar, resets the temporary
 * deck, chooses buttons and tabs, loads enemies and rewards, and then gives the team panel its
 * rules and a callback. The team panel reports a power through that callback, which ends in
 * ShowBattlePower or, for arena attacks, SetPvpBattlePower. The steps share m_CurrentDungeonData,
 * m_eDungeonTeamType, m_BossMonsterSlotData and m_RewardSlotDatas, so the window type must be
 * right before the enemies and buttons are set. Pages are shown before their lists are filled, and
 * narrowed to page 0 afterwards.
 */
#include "data/modes/exploration_records.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/ruin_island/ruin_island_data.h"
// The pre-battle window's set-up of each mode: the top bar, the panels of the enemy and the rewards, the entry cost,
// the start buttons and the battle power.

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/guild/guild_records.h"
#include "data/items/reward_tables.h"
#include "data/missions/content_lock_records.h"
#include "data/missions/content_lock_tables.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_records.h"
#include "data/modes/remains_records.h"
#include "data/modes/remains_tables.h"
#include "data/pvp/pvp_tables.h"
#include "data/text/text_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/arena/match_data.h"
#include "features/arena/pvp_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/decks/dungeon_team_ban_info.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/product_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/display/reward_slots.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/text_colors.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/top_property.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/singularity/singularity_main.h"
#include "ui/team/arena_panels.h"
#include "ui/team/boss_strips.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/guide_quest_banner.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

// An empty handle is passed over, so callers can hand in controls that a layout does not bind, or
// a conditional that yields null when the owning widget is absent.
void Show(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// The four tower modes share three rules here: cleared floors become practice, first-clear rewards
// join the list, and the repeat button turns into the continuous-battle button.
bool IsTowerMode(DUNGEON_MODE mode) {
    return mode == DUNGEON_MODE::DM_TOWER || mode == DUNGEON_MODE::DM_TOWER_HARD ||
           mode == DUNGEON_MODE::DM_TOWER_ELEMENT || mode == DUNGEON_MODE::DM_TOWER_VERY_HARD;
}

// Covers ordinary spots, spot bosses and the main boss. These modes get the island battle button
// and are refused the repeat button.
bool IsExploration(DUNGEON_MODE mode) {
    return mode == DUNGEON_MODE::DM_EXPLORATION_NORMAL || mode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS ||
           mode == DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS;
}

/// The ticket products of the general shop for that ticket that can still be bought, lowest group level first.
std::vector<Shared<CShopProductData>> RestoringProducts(const SchedulerList& shop, TICKET_TYPE ticket, bool popupOnly) {
    // Works in three passes: collect the matching products, order them by group level, then drop
    // those that cannot be bought. With levels 3, 1 and 2 where level 1 is sold out, the result is
    // 2, 3, so front() is the lowest level still on sale, which is the one IsRestoreFromShop
    // picks.
    std::vector<Shared<CShopProductData>> found;
    for (const auto& entry : shop) {
        // The shop list holds scheduler entries of a general type; the cast leaves out entries
        // that are not shop products. The templet check must come here because the sort and the
        // filter below dereference Templet without asking again.
        const auto product = Shared<ISimpleSchedulerData>(entry).As<CShopProductData>();
        if (!product || !product->Templet) continue;
        const auto& templet = *product->Templet;
        // With popupOnly set, a product needs a ChargePopupShop above 0 to count; a repeat series
        // passes false and takes the others too.
        if (popupOnly && templet.ChargePopupShop <= 0) continue;
        if (templet.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET && templet.ProductGoodsID == int(ticket))
            found.push_back(product);
    }
    // The sort is stable, so products of equal level keep the order in which the shop listed them,
    // and erasing afterwards does not disturb that order.
    std::ranges::stable_sort(found, {}, [](const auto& product) { return product->Templet->ProductGroupLevel; });
    std::erase_if(found, [](const auto& product) { return !product->IsBuyable(); });
    return found;
}

/// The rules that the raid's chosen geis put on a main-boss team, with the characters that fought today.
Shared<CDungeonTeamBanInfo> GeisRules(const std::vector<int64_t>& alreadyUsed) {
    // The rules go into a newly made object, so the list of used characters is written there and
    // not into the raid's own ban info. Without a raid the rules start empty and hold nothing but
    // the used characters.
    const auto raid = CPlayer::Guild().m_RaidInfo;
    auto rules = MakeShared<CDungeonTeamBanInfo>(raid ? raid->GetGeisBanInfo() : CDungeonTeamBanInfo());
    rules->m_AlreadyUseCharacter = alreadyUsed;
    return rules;
}

}  // namespace

// --- Set-ups of the modes

namespace {

/// The monad gate counts in the two currencies of its theme. While a cube's battles follow one another there is no
/// way back from them.
void ShowMonadTopMenu(CUITopMenu& top, bool back) {
    // UpdateTopMenu calls this after adding its common items, and the clear below discards them:
    // the gate's bar shows no credit, crystal or stamina. Without gate data or a theme the bar is
    // left with the title and, if asked for, the back button.
    const auto monad = CDataManager::MonadGateData();
    const auto theme = monad ? monad->GetCurrentThemeTemplet() : nullptr;
    top.ClearMaskTopMenu();
    top.AddMaskTopMenu(TOPMENU_MASKTYPE::TT_TITLE, false);
    if (back) top.AddMaskTopMenu(TOPMENU_MASKTYPE::TT_BACK, false);
    if (theme) {
        top.AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(theme->MonadGateAsset_01), false);
        top.AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(theme->MonadGateAsset_02), false);
    }
    top.RemoveMaskTopMenu(TOPMENU_MASKTYPE::TT_ALL_MENU, false);
    top.Refresh();
}

/// The element, class and basic-star rules of these team conditions; ids that name no condition are passed over.
void AddTeamConditions(CDungeonTeamBanInfo& rules, const std::vector<int>& conditionIDs) {
    // Conditions of three kinds fill three separate dictionaries, keyed by element, class or star.
    // A later condition with the same key replaces the earlier one: two rules for one element with
    // counts 2 and then 1 leave 1, not 3.
    for (const int id : conditionIDs) {
        const auto condition = id != 0 ? DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet(id) : nullptr;
        if (!condition) continue;
        switch (condition->ConditionType) {
            case DUNGEON_CONDITION_TYPE::ELEMENT:
                // The sub-type is stored as text, so it has to be parsed into a key first. Text
                // that does not parse adds no rule and raises no error; the same holds for the
                // class and star cases.
                if (const auto key = ParseEnum<CHARACTER_ELEMENT_TYPE>(condition->ConditionSubType))
                    rules.m_ElemetBanDic.insert_or_assign(*key, condition->Count);
                break;
            case DUNGEON_CONDITION_TYPE::CLASS:
                if (const auto key = ParseEnum<CHARACTER_CLASS_TYPE>(condition->ConditionSubType))
                    rules.m_ClassBanDic.insert_or_assign(*key, condition->Count);
                break;
            case DUNGEON_CONDITION_TYPE::BASIC_STAR:
                if (const auto key = ParseInt(condition->ConditionSubType))
                    rules.m_BasicStarBanDic.insert_or_assign(*key, condition->Count);
                break;
            default: break;
        }
    }
}

/// The modes whose own items the bar shows even in an arena match; any other mode played as one shows the arena's.
bool HasOwnTopItemsInArena(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    // Answers for the arena play mode in UpdateTopMenu. A false result there swaps the mode for
    // DM_NORMAL, which leads to the default branch and its arena tickets.
    switch (mode) {
        case DM_GOLD:
        case DM_EXP:
        case DM_DAYOFWEEK:
        case DM_RAID_1:
        case DM_RAID_2:
        case DM_ZIVODO_DUNGEON:
        case DM_FARMING:
        case DM_SIDESTORY:
        case DM_GUILD_DUNGEON:
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: return true;
        default: return false;
    }
}

}  // namespace

// Opens the deck editor without a battle. What it knows of the previous screen comes from
// m_OldDungeonData and m_eOldDungeonTeamType, so both must still describe that screen when this
// runs.
void CUIDungeonTeam::OnOpenDeckSetting() {
    UpdateTopTitle(GetML("SYS_MENU_TEAM"));
    InitTempDeck();
    SetLayoutActive(DUNGEON_TEAM_TYPE::DeckSetting);
    Row<CDungeonTemplet> remembered;
    // The previous dungeon is passed on for event and event-boss battles alone. After other modes
    // the row stays empty, and the team panel gets no dungeon.
    if (m_OldDungeonData)
        if (const auto templet = StageTables::Instance().GetDungeonTemplet(m_OldDungeonData->DungeonID);
            templet &&
            (templet->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS || templet->DungeonMode == DUNGEON_MODE::DM_EVENT))
            remembered = templet;
    const auto refresh = Guard([this](int power) { SetBattlePower(power); });
    // Coming from a monad gate node, the editor reports power through the gate's own callback and
    // shows the theme's currencies with a way back. It returns here because the ordinary bar set
    // at the end would replace that one.
    if (m_eOldDungeonTeamType == DUNGEON_TEAM_TYPE::MonadGateNode) {
        m_TeamSetting->SetMonadDeckSetting(Guard([this](int power) { SetMonadBattlePower(power); }), remembered);
        if (const auto top = CUIManager::Instance().m_UITopMenu) ShowMonadTopMenu(*top, true);
        return;
    }
    m_TeamSetting->SetDeckSetting(refresh, remembered);
    UpdateTopMenu(DUNGEON_PLAY_MODE::DPM_NORMAL, DUNGEON_MODE::DM_NORMAL, false);
}

// A tower floor is practice when its group level is not above the recorded DungeonLevel. With a
// record of 12, floors up to 12 are practice and floor 13 is a real battle. A dungeon without a
// group, or without recorded progress, counts as a real battle.
bool CUIDungeonTeam::IsExerciseTower(Row<CDungeonTemplet> dungeon) const {
    if (!dungeon || !IsTowerMode(dungeon->DungeonMode)) return false;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID);
    if (!group) return false;
    const auto progress =
        CDungeonDataManager::Instance().GetDungeonPveData(dungeon->DungeonMode, int(group->DungeonSubMode));
    return progress && group->Level <= progress->DungeonLevel;
}

// Serves the story-like modes and the towers, and can also take guild raid bosses. The order
// matters: the practice flag is settled before the buttons read it, and the repeat button is set
// after SetStartButtonActive, whose choice it overrides.
void CUIDungeonTeam::OnOpenDefaultDungeon() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    InitRightMonsterToggleGroup(true, false);
    // Every page is shown while it is filled: a list that is not shown keeps nothing it is given.
    ShowAllPages(true);
    // Side stories are titled with their short name, others with the full name. UpdateTopTitle
    // runs first, as an argument, and its result tells UpdateTopMenu whether the bar has just been
    // opened, in which case the all-menu button is left out.
    if (dungeon) {
        const std::string title = dungeon->DungeonMode == DUNGEON_MODE::DM_SIDESTORY ? GetML(dungeon->ShortNameIDSymbol)
                                                                                     : dungeon->FullName();
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode, UpdateTopTitle(title));
    }
    InitTempDeck();

    // Three mission panels are possible: 0 for a dungeon with clear missions, 2 for a tutorial
    // simulation without any, 1 for the rest. Missions win over the simulation, so a simulation
    // that has missions still shows panel 0.
    if (dungeon && m_DungeonMissionInfo) {
        const bool missions = !dungeon->ClearMissionIDList.empty();
        const bool simulation = CDungeonDataManager::IsBattleTutorialSimulation(dungeon);
        ShowOnlyMission(missions ? 0 : simulation ? 2 : 1);
        m_DungeonMissionInfo->GetNode()->SetActive(true);
        // A dungeon with no progress record gets an empty set of flags, so the panel is told of no
        // mission as cleared.
        const CUIDungeonMissionInfo::Flags clears =
            m_CurrentDungeonData ? m_CurrentDungeonData->MissionClears() : CUIDungeonMissionInfo::Flags{};
        m_DungeonMissionInfo->SetData(*dungeon, clears, std::nullopt, false);
        // Asks for the simulation's own tutorial by dungeon ID, under the same condition that
        // chose panel 2 above.
        if (simulation && !missions) CTutorialManager::Instance().CheckStartIndependentEtcMode(dungeon->ID);
    }

    // This flag is static on the player and outlives the window, so it is reset before the tower
    // check. Otherwise a practice floor opened earlier would still mark the next battle as
    // practice and lock continuous battles in SetRepeatBattleButton.
    CPlayer::IsExerciseDungeon = false;
    if (IsExerciseTower(dungeon)) {
        CPlayer::IsExerciseDungeon = true;
        m_RewardSlotDatas.clear();
        Show(m_RewardTextObj, false);
    }
    // A practice battle lists no rewards and sets no ticket cost. The empty list is still sent to
    // the view, because the view would otherwise keep the previous dungeon's rewards.
    if (CPlayer::IsExerciseDungeon) {
        if (m_RewardScrollView) m_RewardScrollView->SetData(RewardSlotList{});
    } else if (dungeon) {
        SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
        SetRewardItemSlots(dungeon, m_CurrentDungeonData && m_CurrentDungeonData->IsClear());
    }
    SetStartButtonActive(CPlayer::IsExerciseDungeon);

    // The rules stay null when the dungeon has no PvE group. With a group but no conditions they
    // are an empty object, so the team panel can receive either form.
    Shared<CDungeonTeamBanInfo> rules;
    if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS) {
        rules = MakeShared<CDungeonTeamBanInfo>();
        rules->m_AlreadyUseCharacter = m_DisableSelectCharacterUIDList;
    } else if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS) {
        rules = GeisRules(m_DisableSelectCharacterUIDList);
    } else if (dungeon) {
        if (const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID)) {
            rules = MakeShared<CDungeonTeamBanInfo>();
            if (!group->TeamConditionGroupIDList.empty()) {
                // The condition IDs in force come from the dungeon progress; the group's own list
                // is used here just to see whether there should be some. If the progress has none,
                // the error is logged and the team opens without those limits.
                if (const auto* ids = CDungeonDataManager::Instance().GetDungeonConditionIDList(dungeon->ID)) {
                    AddTeamConditions(*rules, *ids);
                } else {
                    CDebug::LogError(Format("Not found ConditionIDList. id : {0}", dungeon->ID));
                }
            }
        }
    }

    // The enemies and the team go in while the pages are still shown; ShowOnlyPage must follow
    // them. The callback reports the team's power back to this window.
    SetMonster(dungeon);
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), rules);
    // Must come after SetStartButtonActive: it turns the repeat button on again and decides by
    // unlocks and clears whether it can be pressed.
    if (dungeon) SetRepeatBattleButton(dungeon->ID);
    ShowOnlyPage(0);
    // Runs after the page change and needs the daily clear count; a dungeon without a limit leaves
    // the counter untouched, hard event areas excepted.
    UpdateLimitCountUI(dungeon);
    Show(m_SideStoryPieceSettingButton, dungeon && dungeon->IsPieceReward());
    UpdateRewardMonsterToggleOn(0);
    CTutorialManager::Instance().CheckStart();
}

/// The skeleton that most battle modes share; `fill` puts in the mode's entry cost, enemies and rewards.
void CUIDungeonTeam::OnOpenGuildDungeon() {
    // Guild dungeons set neither a ticket cost nor a reward list here. Their two buttons, real and
    // practice, are chosen by the guild ticket check inside SetStartButtonActive.
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(false, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    // The pages are opened again after the first ShowOnlyPage because the enemy list has to be
    // visible to take its data; the last ShowOnlyPage closes the others.
    ShowAllPages(true);
    SetMonster(dungeon);
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), nullptr);
    ShowOnlyPage(0);
    // The best grade that the guild has cleared this dungeon with, or the mark that it has none yet.
    Show(m_GuildDungeonInfo, true);
    // A missing dungeon is looked up as ID 0. The grade image and the no-grade mark depend on the
    // same result, so they are not both switched on.
    const auto cleared = CDungeonDataManager::Instance().GetGuildDungeonClearRankTemplet(dungeon ? dungeon->ID : 0);
    if (m_GuildDungeonRankImage) {
        m_GuildDungeonRankImage->SetEnabled(bool(cleared));
        if (cleared) m_GuildDungeonRankImage->SetSprite(CUICommonSprites::GetIcon(cleared->RankGrade()));
    }
    Show(m_GuildDungeonRankNull, !cleared);
}

// The battle itself is the current dungeon, but its rewards come from the adventure dungeon
// selected in the licence. The two records must belong to the same choice for cost, enemies and
// rewards to agree.
void CUIDungeonTeam::OnOpenAdventureLicense() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(true, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);
    if (dungeon) SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
    SetMonster(dungeon);
    Show(m_RewardTextObj, true);
    m_RewardSlotDatas.clear();
    // The boss reward of the selected dungeon is listed, not the current dungeon's RewardID.
    // Without a selection the list stays empty and is still sent to the view, which clears older
    // rewards.
    if (const auto selected = CPlayer::AdventureLicense().m_SelectDungeonTemplet)
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(selected->BossRewardID),
                                        m_RewardSlotDatas);
    if (m_RewardScrollView) m_RewardScrollView->SetData(m_RewardSlotDatas);
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), nullptr);
    ShowOnlyPage(0);
}

// Follows the common order and then adds the infiltration's own panels. These come last because
// they hide the mission panel that the window uses elsewhere.
void CUIDungeonTeam::OnOpenInfiltrate() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(true, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);
    if (dungeon) {
        SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
        // The slots are built in a local list, copied into the member and then moved into the
        // view. The copy has to come first, since the local list is no longer usable after the
        // move.
        RewardSlotList rewards;
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID), rewards);
        m_RewardSlotDatas = rewards;
        if (m_RewardScrollView) m_RewardScrollView->SetData(std::move(rewards));
    }
    SetMonster(dungeon);
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), nullptr);
    ShowOnlyPage(0);
    ShowInfiltratePanels();
}

// Shows the item slots, then the texts of the selected node. The slots are set up even when no
// node is selected; in that case the texts keep what they had.
void CUIDungeonTeam::ShowInfiltratePanels() {
    CInfiltrate& infiltrate = CPlayer::Infiltrate();
    Show(m_InfiltrateItemRootObject, true);
    std::vector<Handle<CUIInfiltrateItemSlot>> slots;
    // Slot nodes without the slot component are hidden and left out, so SetItemSlot receives a
    // list without empty handles. The list may be shorter than the number of nodes.
    for (const Handle<Node>& slotNode : m_InfiltrateItemSlots) {
        if (!slotNode) continue;
        if (const auto slot = slotNode->GetComponent<CUIInfiltrateItemSlot>())
            slots.push_back(slot);
        else
            slotNode->SetActive(false);
    }
    infiltrate.SetItemSlot(slots);
    if (m_DungeonMissionInfo) m_DungeonMissionInfo->GetNode()->SetActive(false);
    Show(m_InfiltrateBuffRootObject, true);
    const auto node = infiltrate.m_SelectNodeTemplet;
    if (!node) return;
    if (m_InfiltrateUseAntiBodyText)
        m_InfiltrateUseAntiBodyText->SetText(GetML("SYS_IRR_INFILTREATE_02", node->NodeAntiBody));
    if (m_InfiltrateErosionRateText)
        m_InfiltrateErosionRateText->SetText(GetML("SYS_IRR_INFILTREATE_01", infiltrate.GetNodeErosionRate(node->ID)));
    if (!m_InfiltrateApplyBuffText) return;
    std::string lines;
    // Builds one text with a line per buff. A cancelled buff is greyed and prefixed; the others
    // get one of two prefixes, depending on whether the buff can still be cancelled.
    for (const CInfiltrateBuffUIData& buff : infiltrate.GetBattleNodeBuffUIDataList(node->ID)) {
        // The break goes before a line rather than after it, so three buffs give two breaks and
        // the text does not end in an empty line.
        if (!lines.empty()) lines += "\n";
        if (buff.m_bCanceled)
            lines += "<color=#A0A0A0>" + GetML("SYS_IRR_INFILTREATE_06") + " " + buff.m_strDesc + "</color>";
        else
            lines +=
                GetML(buff.m_bEnableCancel ? "SYS_IRR_INFILTREATE_05" : "SYS_IRR_INFILTREATE_06_2") + buff.m_strDesc;
    }
    m_InfiltrateApplyBuffText->SetText(lines);
}

// A chase battle belongs to the boss held in m_CurrentBossUID, not to the dungeon alone. If that
// boss can no longer be found the window still opens, but without an entry cost or a join counter.
void CUIDungeonTeam::OnOpenChase() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(true, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);

    // The boss takes a number of joins from each player; without any left the battle costs nothing to show.
    const auto irregular = CDataManager::IrregularData();
    // Each lookup depends on the one before: no irregular data gives no boss, and no boss gives no
    // chase row.
    const auto boss = irregular ? irregular->GetChaseBossData(irregular->m_CurrentBossUID) : std::nullopt;
    const auto chase = boss ? IrregularTables::Instance().GetIrregularChaseTemplet(boss->ChaseID) : nullptr;
    const int maxJoins = chase ? chase->MaxJoinCnt : 0;
    // A boss can exist only if the irregular data did, so the pointer is valid in this branch.
    // With 3 joins allowed and 2 used, 1 remains; with 4 used the clamp gives 0 instead of -1. A
    // chase without a row allows 0 joins.
    const int remaining = boss ? std::max(0, maxJoins - irregular->GetChasePlayCount(boss->BossUID)) : 0;
    if (boss && dungeon) {
        // With no joins left the cost reads as a dash, and the restore offer is hidden because
        // tickets would not help. Otherwise the usual ticket check decides between the cost and
        // the offer.
        if (remaining < 1) {
            m_RequireTicketText->SetText("-");
            Show(m_RestoreTextObject, false);
        } else {
            SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
        }
    }

    SetMonster(dungeon);
    // Rewards are not listed for a chase, so both the kept slots and the view are emptied of what
    // another mode left behind.
    m_RewardSlotDatas.clear();
    if (m_RewardScrollView) m_RewardScrollView->SetData(RewardSlotList{});
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), nullptr);
    ShowOnlyPage(0);
    if (m_ChaseBossInfoItem) {
        m_ChaseBossInfoItem->GetNode()->SetActive(true);
        m_ChaseBossInfoItem->Init();
    }
    Show(m_ChaseDeckLoadButton, true);
    // The counter needs both the boss and the dungeon. It shows what is left over the maximum,
    // such as 1/3 after two of three joins.
    if (!boss || !dungeon) return;
    Show(m_LimitCountObject, true);
    if (m_LimitCountText) m_LimitCountText->SetText(Format("{0}/{1}", remaining, maxJoins));
}

// Opens the boss fight without the enemy and reward pages. The same method serves the real and the
// mock battle; m_bSingularityMockBattle must be set beforehand, as the buttons read it too.
void CUIDungeonTeam::OnOpenSingularity() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(-1);
    InitRightMonsterToggleGroup(false, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(false);
    // For a mock battle this still runs and may show the ticket object; the last line of the
    // method then hides it, which is why that line must stay behind this one.
    if (dungeon) SetTicketData(dungeon->RequireTicket, dungeon->GetRequireValue());
    SetMonster(dungeon);
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetBattlePower(power); }), nullptr);
    ShowOnlyPage(0);
    Show(m_LimitCountObject, false);
    Show(m_SingularityClearInfo, true);
    Show(m_SingularityBossRankButton, true);
    // The player's standing in the season shows above a real fight only; a mock battle costs nothing.
    if (m_CUISingularityInfo) {
        m_CUISingularityInfo->GetNode()->SetActive(!m_bSingularityMockBattle);
        if (!m_bSingularityMockBattle) m_CUISingularityInfo->Open();
    }
    if (m_bSingularityMockBattle) Show(m_RestoreTicketObject, false);
}

// Modes whose holders belong to other screens: the window opens with the deck, and leaves their panels to them.

void CUIDungeonTeam::OnOpenPveRemains() {
    // A remains floor is not a single dungeon: it has a list of battle IDs and its own recommended
    // power. Hence the floor row goes to the team panel, and the enemies come through the
    // SetMonster overload that takes several IDs.
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_nRemainsFloorID);
    // A floor without a row falls back to the general title. The result of UpdateTopTitle decides
    // whether the all-menu button is added.
    UpdatePveRemainsTop(UpdateTopTitle(floor ? GetML(floor->NameIDSymbol) : GetML("SYS_REMAINS")));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(false, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);
    SetMonster(RemainsTables::Instance().GetPveRemainsBattleIds(m_nRemainsFloorID));
    m_TeamSetting->Set(floor, Guard([this](int power) { SetRemainsBattlePower(power); }));
    ShowOnlyPage(0);
}

// Prepares an attack on the opponent named by m_PvpMatchUID and m_bPvpRevenge, which must both be
// set before, since the opponent's panel and the power read-out look up the match by them.
void CUIDungeonTeam::OnOpenPvPAttack() {
    // The arena's bar keeps its all-menu button even when the window has just opened it.
    UpdateTopTitle(GetML("SYS_PVP_NORMAL_MATCH"));
    UpdateTopMenu(DUNGEON_PLAY_MODE::DPM_PVP, DUNGEON_MODE::DM_NORMAL, false);
    InitTempDeck();
    SetStartButtonActive(false);
    ShowAllPages(false);
    // Must follow SetStartButtonActive, which shows the automatic button for any attack; this call
    // hides it again when the player has no arena ticket.
    SetPVPButton();
    // The opponent's panel records the defender's power that the team's read-out is coloured against.
    if (m_PvpEnumyTeam) m_PvpEnumyTeam->SetTeamInfo(m_PvpMatchUID, m_bPvpRevenge);
    m_TeamSetting->SetPvpAttack(Guard([this](int power) { SetPvpBattlePower(power); }));
}

// Edits the defence team, so there is no opponent, no enemy list and no ticket. The power goes
// through SetBattlePower, not the arena version.
void CUIDungeonTeam::OnOpenPvPDefence() {
    // The arena's bar keeps its all-menu button even when the window has just opened it.
    UpdateTopTitle(GetML("SYS_PVP_NORMAL_MATCH"));
    UpdateTopMenu(DUNGEON_PLAY_MODE::DPM_PVP, DUNGEON_MODE::DM_NORMAL, false);
    CPlayer::Deck().CheckPointPVPDefenceDeck();
    SetStartButtonActive(false);
    ShowAllPages(false);
    SetLayoutActive(DUNGEON_TEAM_TYPE::PVPDefence);
    m_TeamSetting->SetPvpDefence(Guard([this](int power) { SetBattlePower(power); }));
    // The window starts in plain editing: the save button is shown, and the button that confirms
    // hidden places stays away.
    Show(m_PvpDefenceBlindSetButton, false);
    Show(m_PvpDefenceButton, true);
    // From some tiers on, part of a defence team may be hidden from attackers.
    const auto rank = PvpTables::Instance().GetPvpTemplet(CPVPManager::Instance().Tier());
    Show(m_PvpDefenceBlindButton, rank && rank->DeckBlind == 1);
}

// One method serves both kinds of raid boss. A missing dungeon makes sub false, so it is laid out
// like the main boss.
void CUIDungeonTeam::OnOpenGuildRaid() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    const bool sub = dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS;
    // The title carries the boss's grade.
    const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
    const Shared<CGuildRaidBossInfo> boss = raid ? raid->m_SelectBoss : nullptr;
    // The dungeon name is used as a format text and the grade is put into it. Without a selected
    // boss the grade is given as 0.
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(TextTables::Instance().GetTextFormat(m_CurrentDungeonData->DungeonName(),
                                                                          boss ? boss->Grade : 0)));
    InitTempDeck();
    // The panels of the two boss kinds exclude each other: the main boss gets the boss root and
    // the geis button, a sub-boss gets its information item and the third tab.
    Show(m_GuildRaidBossRootObject, !sub);
    if (m_GuildRiadSubBossInfoItem) m_GuildRiadSubBossInfoItem->GetNode()->SetActive(sub);
    Show(m_RepeatButtonObject, false);
    Show(m_RepeatSettingButtonObject, false);
    Show(m_GuildRaidButtonsRootObject, true);
    Show(m_GeisSettingButtonObject, !sub);
    InitRightMonsterToggleGroup(false, sub);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);

    // The main boss is fought under the raid's geis; a sub-boss only keeps out the characters already used, and shows
    // the geis that its grade gives the guild.
    Shared<CDungeonTeamBanInfo> rules = MakeShared<CDungeonTeamBanInfo>();
    SetMonster(dungeon);
    if (sub) {
        ShowOnlyMission(3);
        const auto grade = raid ? raid->m_SelectGradeTemplet : nullptr;
        // Without a selected grade the geis list is set to empty, which clears what an earlier
        // sub-boss left in it.
        if (m_GeisScrollView) m_GeisScrollView->SetData(grade ? grade->BossGeisRewardList : std::vector<int>());
        if (m_GuildRiadSubBossInfoItem) m_GuildRiadSubBossInfoItem->Init();
        rules->m_AlreadyUseCharacter = m_DisableSelectCharacterUIDList;
    } else {
        ShowOnlyMission(-1);
        ShowChosenGeis();
        // Replaces the empty rules made above. GeisRules adds the used characters itself, so the
        // list is not assigned a second time here.
        rules = GeisRules(m_DisableSelectCharacterUIDList);
    }
    m_TeamSetting->SetGuildRaid(dungeon, Guard([this](int power) { SetBattlePower(power); }), rules);
    ShowOnlyPage(0);
}

// Shows the point rate and the geis chosen for the raid. It is called when the main boss opens and
// again when the deck number changes. Without a raid the earlier contents stay.
void CUIDungeonTeam::ShowChosenGeis() {
    const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
    if (!raid) return;
    if (m_GuildRaidGeisPointText) raid->SetGeisPointRateText(m_GuildRaidGeisPointText);
    if (m_SelectGeisSlotScrollView) m_SelectGeisSlotScrollView->SetData(raid->m_SelectGeisIDs());
}

// Serves the three exploration modes. Rewards and recommended power come mostly from the island's
// current battle, so that battle must be set before the window opens.
void CUIDungeonTeam::OnOpenRuinIslandBattle() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    InitRightMonsterToggleGroup(true, false);
    ShowOnlyPage(0);
    if (dungeon) UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode, UpdateTopTitle(dungeon->FullName()));
    InitTempDeck();
    SetStartButtonActive(false);
    ShowAllPages(true);
    SetMonster(dungeon);
    SetRuinIslandRewardItemSlots(dungeon);
    // An island battle's team rules stand in its group's record, not in the dungeon progress.
    Shared<CDungeonTeamBanInfo> rules;
    if (const auto group =
            dungeon ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID) : nullptr) {
        rules = MakeShared<CDungeonTeamBanInfo>();
        AddTeamConditions(*rules, group->TeamConditionGroupIDList);
    }
    // The island's own callback is used because an ordinary spot takes its recommended power from
    // the stage and not from the dungeon row.
    m_TeamSetting->Set(dungeon, Guard([this](int power) { SetRuinIslandBattlePower(power); }), rules);
    // For exploration modes this ends with the repeat button shown, not pressable, and its
    // disabled mark on.
    if (dungeon) SetRepeatBattleButton(dungeon->ID);
    ShowOnlyPage(0);
    UpdateLimitCountUI(dungeon);
    Show(m_SideStoryPieceSettingButton, false);
    Show(m_StartButton ? m_StartButton->GetNode() : nullptr, false);
}

// Opens a battle node of the monad gate. No ticket cost is set, so ShowMonadPanel has to write the
// start text that SetTicketButton writes in other modes.
void CUIDungeonTeam::OnOpenMonadGateNode() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (dungeon)
        UpdateTopMenu(dungeon->DungeonPlayMode, dungeon->DungeonMode,
                      UpdateTopTitle(m_CurrentDungeonData->DungeonName()));
    InitTempDeck();
    ShowOnlyMission(1);
    InitRightMonsterToggleGroup(true, false);
    ShowOnlyPage(0);
    SetStartButtonActive(false);
    ShowAllPages(true);
    SetMonster(dungeon);
    const auto monad = CDataManager::MonadGateData();
    // The rewards belong to the stage of the last battle node, not to the dungeon row. If no stage
    // is found, an empty list goes to the view.
    const auto stage = monad ? monad->GetLastBattleNodeStageTemplet() : nullptr;
    m_RewardSlotDatas.clear();
    if (stage)
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(stage->RewardID), m_RewardSlotDatas);
    if (m_RewardScrollView) m_RewardScrollView->SetData(m_RewardSlotDatas);
    m_TeamSetting->SetMonadOnOpen(dungeon, Guard([this](int power) { SetMonadBattlePower(power); }));
    ShowOnlyPage(0);
    // Comes last on purpose: with the blind cube information on, it closes the pages again, and a
    // later ShowOnlyPage would bring one back.
    ShowMonadPanel();
}

// Fills the gate's own panel over the common window and hides the mission panel. The enchant
// tooltip starts closed each time the window opens.
void CUIDungeonTeam::ShowMonadPanel() {
    Show(m_MonadGateRootObject, true);
    Show(m_MonadEnchantToolTip, false);
    if (m_MonadGateEnchantCountText)
        m_MonadGateEnchantCountText->SetText(
            GetML("SYS_MONAD_GATE_ENCHANTCOUNT", CDataManager::MonadGateData()->GetTotalEnchantCount()));
    if (m_MonadGateArtifactText) m_MonadGateArtifactText->SetText(GetML("SYS_MONAD_GATE_INFO_02"));
    m_StartButtonText->SetText(GetML("SYS_DUNGEON_ENTER"));
    m_StartButtonText->GetNode()->SetActive(true);
    if (m_DungeonMissionInfo) m_DungeonMissionInfo->GetNode()->SetActive(false);
    Show(m_MonadGateCubeDungeonInfo, m_BlindMonadGateCubeDungeonInfo);
    // For a cube battle that hides its information, the enemy and reward pages are closed and the
    // cube tab goes with them; the cube information object stands in their place.
    if (m_BlindMonadGateCubeDungeonInfo) {
        ShowAllPages(false);
        Show(m_MonadGateCubeTap, false);
    }
}

// Renews the geis panel and the team rules after a change of deck. It returns at once unless the
// old or the current dungeon is a guild raid main boss.
void CUIDungeonTeam::OnChangeDeckNumGuildMainBoss() {
    const auto isMainBoss = [](const Shared<CDungeonData>& data) {
        return data && data->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS;
    };
    if (!isMainBoss(m_OldDungeonData) && !isMainBoss(m_CurrentDungeonData)) return;
    // The old dungeon takes precedence when both records exist, so returning from the deck editor
    // keeps working with the battle that the editor was opened from.
    const auto dungeon = m_OldDungeonData ? m_OldDungeonData : m_CurrentDungeonData;
    for (const auto& mission : m_MissionObjs) Show(mission, false);
    ShowChosenGeis();
    // GeisRules is called anew, so the team panel gets the raid's present geis together with the
    // present list of used characters.
    m_TeamSetting->SetGuildRaid(StageTables::Instance().GetDungeonTemplet(dungeon->DungeonID),
                                Guard([this](int power) { SetBattlePower(power); }),
                                GeisRules(m_DisableSelectCharacterUIDList));
    ShowOnlyPage(0);
}

// --- Enemies and rewards

namespace {

using MonsterList = std::vector<Shared<CUIMonsterSlotData>>;

/// The level and the spawn advantages of the stage that the enemies of the second lists stand on.
struct EnemyStage {
    // The zeros are the fallback when no stage is found: level 0 and no advantages.
    int Level = 0;
    int Atk = 0;
    int Def = 0;
    int Spd = 0;
    int HP = 0;

    // Works for rows of different tables as long as they share the four SpawnAdvantageRate fields.
    // The level is passed separately because its field is named differently in the gate and
    // exploration tables.
    template <class Stage>
    static EnemyStage Of(const Stage& stage, int level) {
        return {level, stage.SpawnAdvantageRate_Atk, stage.SpawnAdvantageRate_Def, stage.SpawnAdvantageRate_Spd,
                stage.SpawnAdvantageRate_HP};
    }
};

/// What a tap on an enemy of the second lists opens: its information at the stage's level and advantages.
std::function<void()> EnemyInfoAction(int monsterID, EnemyStage stage, bool monadGate) {
    // The monster ID and the stage are captured by value, so the action does not depend on the
    // slot or the row that it was made from and can run long after the list was built.
    return [monsterID, stage, monadGate] {
        // The popup takes the level as one byte. Without the clamp, level 300 would wrap round to
        // 44; with it the popup is given 255.
        const auto data = CUICHaracterInfoPopupDataBuilder()
                              .SetCharacterID(monsterID)
                              .SetLevel(uint8_t(std::clamp(stage.Level, 0, 255)))
                              .SetSpawnAdvantageRate_Atk(stage.Atk)
                              .SetSpawnAdvantageRate_Def(stage.Def)
                              .SetSpawnAdvantageRate_Spd(stage.Spd)
                              .SetSpawnAdvantageRate_HP(stage.HP)
                              .SetMonadGateMonster(monadGate)
                              .Build();
        CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(data);
    };
}

// Makes a new slot with the stage's level and tap action and leaves the given one as it was. That
// matters for the boss, whose original slot stays in m_BossMonsterSlotData.
Shared<CUIMonsterSlotData> StageCopy(const CUIMonsterSlotData& slot, EnemyStage stage, bool monadGate) {
    return CUIMonsterSlotDataBuilder()
        .Copy(slot)
        .SetMonsterLevel(stage.Level)
        .SetClickCallback(EnemyInfoAction(slot.MonsterId, stage, monadGate))
        .Build();
}

// The level and advantages come from the node of the last gate battle; without one the enemies are
// given level 0.
EnemyStage MonadStage() {
    const auto node = CDataManager::MonadGateData()->GetLastBattleNodeTemplet();
    return node ? EnemyStage::Of(*node, node->MonadGateStageLevel) : EnemyStage{};
}

// Follows the island's current battle to its spot and from there to the stage row. A missing link
// at any of these steps gives the zero stage.
EnemyStage ExplorationStage() {
    const auto battle = CDataManager::m_RuinIsland()->GetCurrentRuinIslandBattleData();
    if (!battle || !battle->SpotData) return {};
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(battle->SpotData->m_ExlporationStageTempletID);
    return stage ? EnemyStage::Of(*stage, stage->ExplorationStageLevel) : EnemyStage{};
}

}  // namespace

// Fills the enemy side according to the window type first and the dungeon mode second. SetBoss
// runs before either and takes the boss out of the list, so the branches below handle the
// remaining enemies. A null dungeon leaves the display unchanged.
void CUIDungeonTeam::SetMonster(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    MonsterList monsters = CDungeonDataManager::Instance().GetDungeonMonsters(dungeon, true);
    SetBoss(monsters);
    // Guild raids have fixed cells instead of a scrolling list. They are used for the main boss:
    // with 4 cells and 2 remaining enemies, two are filled and two are hidden. For a sub-boss the
    // loop hides them all.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::GuildRaid) {
        const bool mainBoss = dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS;
        for (size_t i = 0; i < m_GuildRaidSubMonsterCells.size(); ++i) {
            const auto& cell = m_GuildRaidSubMonsterCells[i];
            const bool shown = mainBoss && i < monsters.size();
            Show(cell ? cell->GetNode() : nullptr, shown);
            if (shown && cell) cell->UpdateContent(monsters[i]);
        }
        return;
    }
    switch (dungeon->DungeonMode) {
        case DUNGEON_MODE::DM_EXPLORATION_NORMAL:
            SetBossRuinIslandNormal(m_BossMonsterSlotData);
            SetMonsterRuinIslandNormal(monsters);
            // A gate battle may have raised this list earlier. A zero vector means that no place
            // was recorded, so the list has not been moved and there is nothing to undo.
            if (m_MonsterScrollViewV2 && m_MonsterScrollViewV2RestorePos != Vec2{})
                m_MonsterScrollViewV2->GetNode()->GetRect()->SetAnchoredPosition(m_MonsterScrollViewV2RestorePos);
            break;
        case DUNGEON_MODE::DM_MONAD_BATTLE_1: {
            // SetBoss has just shown this cell, so it is hidden again; in the gate the boss stands
            // in the list instead.
            Show(m_BossScrollCell ? m_BossScrollCell->GetNode() : nullptr, false);
            MonsterList all;
            // The boss was removed from the list by SetBoss and is put back at the front. A boss
            // and three others give a list of four, boss first.
            if (m_BossMonsterSlotData) all.push_back(m_BossMonsterSlotData);
            all.insert(all.end(), monsters.begin(), monsters.end());
            Show(m_BossMonsterImmuneInfoButton, m_BossMonsterSlotData != nullptr);
            SetMonsterMonad(all);
            // The boss leads the list here, so the list rises into the boss cell's place; its place as laid out is
            // kept once, for the exploration battles that show the same list beside their boss.
            if (m_MonsterScrollViewV2) {
                const auto rect = m_MonsterScrollViewV2->GetNode()->GetRect();
                // The place is recorded before the list is moved. On a second gate battle the
                // record is no longer zero, so the raised place {0, 55} does not overwrite it.
                if (m_MonsterScrollViewV2RestorePos == Vec2{})
                    m_MonsterScrollViewV2RestorePos = rect->AnchoredPosition();
                rect->SetAnchoredPosition({0, 55});
            }
            break;
        }
        // A chase shows its boss through the boss cell, which SetBoss has filled, and hides the
        // list of others.
        case DUNGEON_MODE::DM_IRREGULAR_CHASE:
            Show(m_MonsterScrollView ? m_MonsterScrollView->GetNode() : nullptr, false);
            break;
        default:
            Show(m_MonsterScrollView ? m_MonsterScrollView->GetNode() : nullptr, true);
            if (m_MonsterScrollView) m_MonsterScrollView->SetData(monsters);
    }
}

// Gathers the enemies of several dungeons into one list, as a remains floor needs. There is no
// choice by mode here: the boss goes to its cell and the others to the first list.
void CUIDungeonTeam::SetMonster(const std::vector<int>& dungeonIDs) {
    MonsterList monsters = CDungeonDataManager::Instance().GetMultipleDungeonMonsters(dungeonIDs, true);
    SetBoss(monsters);
    Show(m_MonsterScrollView ? m_MonsterScrollView->GetNode() : nullptr, true);
    if (m_MonsterScrollView) m_MonsterScrollView->SetData(monsters);
}

// Changes the caller's list: the first boss found is removed and kept in m_BossMonsterSlotData. A
// second boss would stay in the list as an ordinary entry. Null entries are passed over.
void CUIDungeonTeam::SetBoss(std::vector<Shared<CUIMonsterSlotData>>& monsters) {
    // Cleared first, so that a battle without a boss does not keep the previous one. In that case
    // the method returns without touching the boss cell.
    m_BossMonsterSlotData = nullptr;
    const auto boss = std::ranges::find_if(monsters, [](const auto& monster) {
        return monster && (monster->Type == CHARACTER_TYPE::CT_BOSS_MONSTER ||
                           monster->Type == CHARACTER_TYPE::CT_AREA_BOSS_MONSTER ||
                           monster->Type == CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER);
    });
    if (boss == monsters.end()) return;
    // The shared pointer is kept before the entry is erased, since erasing makes the iterator
    // invalid.
    m_BossMonsterSlotData = *boss;
    Show(m_BossScrollCell ? m_BossScrollCell->GetNode() : nullptr, true);
    if (m_BossScrollCell) m_BossScrollCell->UpdateContent(m_BossMonsterSlotData);
    monsters.erase(boss);
}

// Swaps the first list for the second, which shows copies at the gate stage's level. Null slots
// are dropped, so the shown list can be shorter. The true flag marks the enemies as gate monsters
// for the information popup.
void CUIDungeonTeam::SetMonsterMonad(const std::vector<Shared<CUIMonsterSlotData>>& monsters) {
    Show(m_MonsterScrollView ? m_MonsterScrollView->GetNode() : nullptr, false);
    const EnemyStage stage = MonadStage();
    MonsterList copies;
    for (const auto& slot : monsters)
        if (slot) copies.push_back(StageCopy(*slot, stage, true));
    Show(m_MonsterScrollViewV2 ? m_MonsterScrollViewV2->GetNode() : nullptr, true);
    if (m_MonsterScrollViewV2) m_MonsterScrollViewV2->SetData(copies);
}

// Hides the first boss cell even when there is no boss, and shows the second one just for a real
// boss.
void CUIDungeonTeam::SetBossMonad(const Shared<CUIMonsterSlotData>& boss) {
    Show(m_BossScrollCell ? m_BossScrollCell->GetNode() : nullptr, false);
    if (!boss) return;
    Show(m_BossScrollCellV2 ? m_BossScrollCellV2->GetNode() : nullptr, true);
    if (m_BossScrollCellV2) m_BossScrollCellV2->UpdateContent(StageCopy(*boss, MonadStage(), false));
}

// The counterpart of SetMonsterMonad for ordinary island spots: the stage comes from the
// exploration tables, and the popup is not told of a gate monster.
void CUIDungeonTeam::SetMonsterRuinIslandNormal(const std::vector<Shared<CUIMonsterSlotData>>& monsters) {
    Show(m_MonsterScrollView ? m_MonsterScrollView->GetNode() : nullptr, false);
    const EnemyStage stage = ExplorationStage();
    MonsterList copies;
    for (const auto& slot : monsters)
        if (slot) copies.push_back(StageCopy(*slot, stage, false));
    Show(m_MonsterScrollViewV2 ? m_MonsterScrollViewV2->GetNode() : nullptr, true);
    if (m_MonsterScrollViewV2) m_MonsterScrollViewV2->SetData(copies);
}

// Without a boss it returns before touching either cell, unlike SetBossMonad, which hides the
// first cell before it checks.
void CUIDungeonTeam::SetBossRuinIslandNormal(const Shared<CUIMonsterSlotData>& boss) {
    if (!boss) return;
    Show(m_BossScrollCell ? m_BossScrollCell->GetNode() : nullptr, false);
    Show(m_BossScrollCellV2 ? m_BossScrollCellV2->GetNode() : nullptr, true);
    if (m_BossScrollCellV2) m_BossScrollCellV2->UpdateContent(StageCopy(*boss, ExplorationStage(), false));
}

// A negative x scale mirrors the arrow, so one image serves for both the open and the closed
// state.
void CUIDungeonTeam::UpdateBossImmuneInfoButtonArrow(bool shown) {
    if (m_BossMonsterImmuneInfoButtonArrowObject)
        m_BossMonsterImmuneInfoButtonArrowObject->SetLocalScale({shown ? 1.0f : -1.0f, 1, 1});
}

// The tabs are found by their place among the toggle group's children: 1 is the rewards, 2 the
// geis. Child 0 is left alone. Reordering the children in the layout would switch the wrong tabs.
void CUIDungeonTeam::InitRightMonsterToggleGroup(bool rewardTab, bool geisTab) {
    if (!m_MonsterToggleGroup) return;
    const auto& tabs = m_MonsterToggleGroup->GetNode()->Children();
    if (tabs.size() > 1) tabs[1]->SetActive(rewardTab);
    if (tabs.size() > 2) tabs[2]->SetActive(geisTab);
}

// Rebuilds the reward list; the order in which slots are added is the order shown. A null dungeon
// empties the kept slots but returns before the view is updated.
void CUIDungeonTeam::SetRewardItemSlots(Row<CDungeonTemplet> dungeon, bool cleared) {
    // Reset with each dungeon, so that characters noted for an earlier piece dungeon do not carry
    // over to this one.
    m_LimitPieceCharacterIDList.clear();
    Show(m_RewardTextObj, true);
    m_RewardSlotDatas.clear();
    if (!dungeon) return;
    if (CDungeonDataManager::IsPve(dungeon->DungeonMode)) {
        // Comes before the ordinary rewards, so a tower's first-clear rewards lead the list. For
        // other PvE modes the call adds nothing.
        SetRewardItemSlotsTowers(dungeon);
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID),
                                        m_RewardSlotDatas);
        CUtilUI::GetBonusRewardItemSlotDatas(dungeon, m_RewardSlotDatas);
        if (dungeon->IsPieceReward()) {
            // The chosen pieces stand first; a character whose pieces are at their limit is noted for the start.
            const int pieces = CDungeonDataManager::Instance().InsertPieceRewardSlotData(dungeon, m_RewardSlotDatas);
            // The returned number says how many slots were put in front, and just those are
            // examined. With 2 inserted and the first at its limit, one ItemId is noted. The size
            // check keeps the index inside the list if the number is larger.
            for (int i = 0; i < pieces && i < int(m_RewardSlotDatas.size()); ++i)
                if (m_RewardSlotDatas[i] && m_RewardSlotDatas[i]->IsMaxPiece)
                    m_LimitPieceCharacterIDList.push_back(m_RewardSlotDatas[i]->ItemId);
        }
    } else {
        // Other modes list the first-clear rewards with two flags, both taken from the clear
        // state: before the clear they are true and false, afterwards false and true. The
        // repeatable rewards follow without flags.
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID),
                                        m_RewardSlotDatas, !cleared, cleared);
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID),
                                        m_RewardSlotDatas);
    }
    if (m_RewardScrollView) m_RewardScrollView->SetData(m_RewardSlotDatas);
}

// Appends to m_RewardSlotDatas and does not clear it, so the caller must have emptied it before.
// The clear state is read from the floor's own progress; no progress counts as not cleared.
void CUIDungeonTeam::SetRewardItemSlotsTowers(Row<CDungeonTemplet> dungeon) {
    if (!dungeon || !IsTowerMode(dungeon->DungeonMode)) return;
    const auto progress = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    const bool cleared = progress && progress->IsClear();
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID),
                                    m_RewardSlotDatas, !cleared, cleared);
}

// Finds one reward ID for the mode, builds its slots and raises their counts. When no ID is found
// it stays 0 and an empty list is shown, which removes the rewards of an earlier battle.
void CUIDungeonTeam::SetRuinIslandRewardItemSlots(Row<CDungeonTemplet> dungeon) {
    std::vector<Shared<CUIRewardItemSlotData>> rewards;
    if (dungeon) {
        const auto battle = CDataManager::m_RuinIsland()->GetCurrentRuinIslandBattleData();
        const auto spot = battle ? battle->SpotData : nullptr;
        int rewardID = 0;
        switch (dungeon->DungeonMode) {
            case DUNGEON_MODE::DM_EXPLORATION_NORMAL:
                if (!spot) break;
                // A spot can name a stage or an event. The stage is tried first, and the event
                // supplies the reward when the stage table has no match.
                if (const auto stage = ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(
                        spot->m_ExlporationStageTempletID))
                    rewardID = stage->SpotRewardID;
                else if (const auto event = ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(
                             spot->m_ExlporationEventTempletID))
                    rewardID = event->EventRewadID;
                break;
            case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS:
                if (!spot) break;
                if (const auto boss = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(
                        spot->m_ExlporationBossTempletID))
                    rewardID = boss->SpotRewardID;
                break;
            // The main boss has its reward on the battle record itself, so no spot is needed for
            // it.
            case DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS: rewardID = battle ? battle->RewardID : 0; break;
            default: break;
        }
        if (rewardID != 0) {
            CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(rewardID), rewards);
            // The counts are raised on the local slots before they are copied to the member and
            // the view. For the main boss the team buff is left out of the calculation.
            SetSlotDataGiftEffectionCount(rewards, dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS);
        }
    }
    Show(m_RewardTextObj, true);
    m_RewardSlotDatas = rewards;
    if (m_RewardScrollView) m_RewardScrollView->SetData(m_RewardSlotDatas);
}

// Writes new counts into the given slots. The new count is worked out from the present one, so a
// second pass over the same slots would start from counts already changed; call it once on a fresh
// list.
void CUIDungeonTeam::SetSlotDataGiftEffectionCount(const std::vector<Shared<CUIRewardItemSlotData>>& slots,
                                                   bool teamBuffIgnore) {
    const auto island = CDataManager::m_RuinIsland();
    for (const auto& slot : slots) {
        if (!slot) continue;
        // Gifts are recognised by item ID and tried first; the other kind goes by item type. A
        // slot that matches neither keeps its count.
        if (CRuinIslandData::IsGiftItem(slot->ItemId))
            slot->Count = island->GetAddGiftRewardCount(slot->ItemId, slot->Count, teamBuffIgnore);
        else if (CRuinIslandData::IsEffection(slot->ItemType))
            slot->Count = island->GetAddCraftRewardCount(slot->ItemType, slot->Count, teamBuffIgnore);
    }
}

// The two buttons are decided separately: one by the dungeon's ClearHistory, the other by the
// guild raid modes. Without a dungeon both are hidden.
void CUIDungeonTeam::SetDungeonClearInfo() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    Show(m_BtnDungeonClearInfo, dungeon && dungeon->ClearHistory);
    Show(m_BtnGuildRaidClearInfo, dungeon && (dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS ||
                                              dungeon->DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS));
}

// A current dungeon decides the banner before the window type does. An arena attack without a
// dungeon uses the arena category, and in other cases the banner keeps its contents.
void CUIDungeonTeam::RefreshGuideQuestGroup() {
    if (!m_GuideQuestGroup) return;
    if (const int dungeonID = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonID : 0; dungeonID != 0)
        return m_GuideQuestGroup->SetByDungeon(StageTables::Instance().GetDungeonTemplet(dungeonID));
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::PVPAttack)
        m_GuideQuestGroup->SetByCategory(MISSION_CATEGORY_SUB_TYPE::PVP);
}

// --- Entry cost

void CUIDungeonTeam::SetTicketData(TICKET_TYPE ticket, int cost) {
    // Decides what the start button offers. Piece dungeons are counted in entries and return
    // early; the others compare the ticket stock with the cost.
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (m_CurrentDungeonData && m_CurrentDungeonData->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) {
        // A piece dungeon must have daily clears left before anything else counts. With a limit of
        // 5 and 5 clears, 0 remain, and neither entries nor purchases help. A missing dungeon has
        // a limit of 0.
        const int remaining = (dungeon ? dungeon->LimitCount : 0) - m_CurrentDungeonData->ClearCountDaily;
        const bool plays = CheckRemainPieceDungeonPlayCount();
        const bool buyable = IsPieceEntryBuyable();
        m_StartButtonText->GetNode()->SetActive(false);
        Show(m_RestoreTicketObject, false);
        // The two offers exclude each other: enough entries lead to the start text, too few with a
        // product on sale lead to the restore text. If neither holds, the no-entry mark shows and
        // the button cannot be pressed.
        const bool restore = remaining > 0 && !plays && buyable;
        const bool piece = remaining > 0 && plays;
        m_StartButton->SetInteractable(restore || piece);
        Show(m_RestoreTextObject, restore);
        Show(m_PieceStartTextObject, piece);
        Show(m_NoEntryObj, !restore && !piece);
        return;
    }
    // Owning exactly the cost is enough: 10 tickets for a cost of 10 give the normal button, while
    // 9 send the question on to the shop.
    if (CPlayer::GetTicketQuantity(ticket) < cost) return IsRestoreFromShop(ticket, cost);
    SetTicketButton(ticket, cost);
}

// The product list is searched only when GetData returns false; a true result is answered here as
// not buyable.
bool CUIDungeonTeam::IsPieceEntryBuyable() {
    CUIDataSchedulerManager& schedulers = CPlayer::UIDataScheduler();
    if (schedulers.GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false)) return false;
    // A match needs the entry-count category, the piece dungeon's type as goods ID and a product
    // that can still be bought. One such product is enough.
    return std::ranges::any_of(schedulers.GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP),
                               [](const Shared<CShopProductData>& product) {
                                   return product && product->Templet &&
                                          product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT &&
                                          product->Templet->ProductGoodsID ==
                                              int(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE) &&
                                          product->IsBuyable();
                               });
}

// Compares the remaining entries with the number of plays in the saved selection. With 2 entries
// left and 3 plays chosen the answer is false. No current dungeon is also false.
bool CUIDungeonTeam::CheckRemainPieceDungeonPlayCount() const {
    if (!m_CurrentDungeonData) return false;
    const auto selection = CDungeonDataManager::Instance().GetPieceDungeonSelectData(m_CurrentDungeonData->DungeonID);
    return CPlayer::GetRemainPieceDungeonPlayCount() >= selection.DungeonPlayCount();
}

// Returns nothing despite its name: it asks for the shop list and sets the button in the callback.
// The old products are cleared at once, so until the list arrives there is no product to offer.
void CUIDungeonTeam::IsRestoreFromShop(TICKET_TYPE ticket, int cost) {
    m_TicketProductList.clear();
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this, ticket, cost](const SchedulerList& shop) {
                                           m_TicketProductList = RestoringProducts(shop, ticket, true);
                                           if (!m_TicketProductList.empty())
                                               return SetTicketRestoreButton(ticket, cost, m_TicketProductList.front());
                                           // SetTicketButton writes the normal start text and
                                           // cost, so the two lines after it must follow in order
                                           // to replace them. For a cost of 10 the text becomes
                                           // -10 in the given colour.
                                           SetTicketButton(ticket, cost);
                                           m_StartButtonText->SetText(GetML("SYS_NOT_OPEN_DUNGEON"));
                                           m_RequireTicketText->SetText(Format("<color=#94414A>-{0}</color>", cost));
                                       }));
}

// A repeat series or a sweep offers every ticket product, also those that the charge popup does not list.
void CUIDungeonTeam::IsRepeatBattleRestoreFromShop(TICKET_TYPE eTicketType, int) {
    // Stores the matching products and leaves the buttons as they are. As above, the list stays
    // empty until the callback has run.
    m_TicketProductList.clear();
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this, eTicketType](const SchedulerList& shop) {
                                           m_TicketProductList = RestoringProducts(shop, eTicketType, false);
                                       }));
}

// Turns on again whatever the restore and piece branches may have hidden, so that it can follow
// either of them on the same window.
void CUIDungeonTeam::SetTicketButton(TICKET_TYPE ticket, int cost) {
    Show(m_RestoreTicketObject, true);
    Show(m_RestoreTextObject, false);
    m_StartButtonText->GetNode()->SetActive(true);
    m_StartButtonText->SetText(GetML("SYS_DUNGEON_ENTER"));
    m_TicketImage->GetNode()->SetActive(true);
    m_TicketImage->SetSprite(CUICommonSprites::GetIcon(ticket));
    m_RequireTicketText->GetNode()->SetActive(true);
    m_RequireTicketText->SetColor(CUtilUI::GetAssetValueColor(true));
    // The cost is shown as a deduction: 10 gives -10, and a free battle gives 0 without a sign.
    m_RequireTicketText->SetText(Format("{0}", -cost));
    Show(m_PieceStartTextObject, false);
}

// Replaces the start text, ticket image and cost with the restore offer. The cost is no longer
// visible, so it is kept in m_nRequireValue.
void CUIDungeonTeam::SetTicketRestoreButton(TICKET_TYPE, int cost, const Shared<CShopProductData>&) {
    m_nRequireValue = cost;
    m_TicketImage->GetNode()->SetActive(false);
    Show(m_RestoreTicketObject, false);
    m_StartButtonText->GetNode()->SetActive(false);
    m_RequireTicketText->GetNode()->SetActive(false);
    Show(m_RestoreTextObject, true);
}

// Chooses between three counters: hard event areas show plays made against the configured maximum,
// event challenges use the event's daily plays, and other limited dungeons use their own daily
// clears.
void CUIDungeonTeam::UpdateLimitCountUI(Row<CDungeonTemplet> dungeon) {
    if (!dungeon || !m_LimitCountObject || !m_LimitCountText) return;
    const int clears = m_CurrentDungeonData ? m_CurrentDungeonData->ClearCountDaily : 0;
    // A limit below 1 means that the dungeon itself has none. The counter is then used for hard
    // areas of an event; for others the method returns without showing or hiding it.
    if (dungeon->LimitCount < 1) {
        const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
        if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonMode != DUNGEON_MODE::DM_EVENT || !area ||
            area->AreaGroupType != AREA_GROUP_TYPE::AGT_EVENT_HARD)
            return;
        m_LimitCountObject->SetActive(true);
        m_LimitCountText->SetText(
            Format(GetML("SYS_EVENT_HARD_TRY_COUNT"),
                   CDungeonDataManager::Instance().GetCurrentEventPlayCountByEventID(CPlayer::CurrentEventID),
                   GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD)));
    } else {
        // Shown as left over limit: a limit of 3 with 1 clear reads 2/3. For event challenges the
        // value is replaced below, if the event has a record.
        int left = dungeon->LimitCount - clears;
        if (dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE)
            if (const auto* event =
                    CDungeonDataManager::Instance().GetEventDungeonDataByEventID(CPlayer::CurrentEventID))
                left = dungeon->LimitCount - event->ChallengeDailyPlayCount;
        m_LimitCountObject->SetActive(true);
        m_LimitCountText->SetText(Format("{0}/{1}", left, dungeon->LimitCount));
    }
    // The new text can change the width, so the layout is rebuilt after it has been set.
    RebuildLayoutNow(RectTransform::Of(m_LimitCountObject));
}

// --- Buttons

void CUIDungeonTeam::SetStartButtonActive(bool exercise) {
    // The one place that matches the buttons to the battle. It reads the window type, the current
    // dungeon and the mock flag, so these must be set first. Most buttons are written both ways,
    // on or off, which clears the state left by the last mode.
    const auto type = m_eDungeonTeamType;
    Show(m_MainButtonObject, type != DUNGEON_TEAM_TYPE::DeckSetting);
    // The deck editor has no battle to start. Hiding the common root is enough, so the single
    // buttons need no change.
    if (type == DUNGEON_TEAM_TYPE::DeckSetting) return;
    using enum DUNGEON_TEAM_TYPE;
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    const auto mode = dungeon ? dungeon->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    const bool pvp = type == PVPAttack || type == PVPDefence;

    // Practice, arena, chase and gate battles do not show the repeat button.
    const bool repeat =
        !exercise && !pvp &&
        !(dungeon && (mode == DUNGEON_MODE::DM_IRREGULAR_CHASE || mode == DUNGEON_MODE::DM_MONAD_BATTLE_1 ||
                      mode == DUNGEON_MODE::DM_MONAD_BATTLE_2));
    if (m_RepeatBattleButton) {
        m_RepeatBattleButton->GetNode()->SetActive(repeat);
        // A battle that cannot be repeated keeps the button visible but not pressable. This branch
        // does not make it pressable again; that is left to SetRepeatBattleButton, which therefore
        // has to run later.
        if (repeat && !CExtension::GetIsEnableRepeatBattle(m_CurrentDungeonData, false)) {
            m_RepeatBattleButton->m_UseDisableClick = true;
            m_RepeatBattleButton->SetInteractable(false);
        }
    }
    // Lists the window types without the automatic selling button. A new type shows the button
    // unless it is added here.
    static constexpr DUNGEON_TEAM_TYPE NoAutoSell[] = {DeckSetting, PVPAttack,        PVPDefence, Temp,
                                                       Chase,       MonadGateNode,    GuildRaid,  GuildDungeon,
                                                       WorldBoss,   RuinIslandBattle, Singularity};
    Show(m_AutoSellDecompositionSettingButton,
         !exercise && std::ranges::find(NoAutoSell, type) == std::end(NoAutoSell));
    const bool autoContinue = !exercise && dungeon && CExtension::IsStoryAutoContinueModes(mode);
    Show(m_AutoContinueButton, autoContinue);
    // The lock mark follows the button: it needs a mode with automatic continuation, a bound
    // button and the content lock.
    Show(m_AutoContinueButtonLock, autoContinue && m_AutoContinueButton && m_bAutoContinueContentLock);
    Show(m_ExerciseButton, exercise);
    Show(m_SingularityExerciseButton, exercise || (type == Singularity && m_bSingularityMockBattle));
    // Practice takes the common start button away from the Dungeon type alone; the other types
    // named here do not look at the flag. An event challenge has its own button, so the common one
    // gives way to it.
    const bool start = (type == Dungeon && !exercise) || type == SideStory || type == Event ||
                       type == AdventureLicense || type == Infiltrate || type == Chase || type == Zivodo;
    const bool challenge = !exercise && dungeon && mode == DUNGEON_MODE::DM_EVENT_CHALLENGE;
    Show(m_StartButton->GetNode(), start && !challenge);
    Show(m_PveRemainButton, !exercise && type == Remains);
    Show(m_PvpButton, !exercise && type == PVPAttack);
    Show(m_PvpAutoButton, !exercise && type == PVPAttack);
    // One of two guild dungeon buttons appears, by whether the player holds at least 1 ticket: the
    // real battle with it, the practice without.
    const bool guildTicket = CPlayer::CheckGuildDungeonTicket(1);
    Show(m_GuildDungeonButton, !exercise && type == GuildDungeon && guildTicket);
    Show(m_GuildDungeonExerciseButton, !exercise && type == GuildDungeon && !guildTicket);
    Show(m_GuildRaidButton, !exercise && type == GuildRaid);
    if (!exercise && type == GuildRaid) ShowGuildRaidTicket();
    Show(m_EventChallengeButton, challenge);
    // From here the island, gate and singularity buttons go by the dungeon's mode, not by the
    // window type, so they stay hidden without a dungeon. A mock singularity battle shows the
    // exercise button set above instead.
    Show(m_BtnRuinIslandBattle, !exercise && dungeon && IsExploration(mode));
    Show(m_BtnMonadGateBattle, !exercise && dungeon && mode == DUNGEON_MODE::DM_MONAD_BATTLE_1);
    Show(m_BtnSingularityBattle,
         !m_bSingularityMockBattle && !exercise && dungeon && CExtension::IsSingularityMode(mode));
}

// A raid played for free shows its free mark in place of the ticket it would cost.
void CUIDungeonTeam::ShowGuildRaidTicket() {
    const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
    // Index 0 is the ticket and index 1 the free mark. A missing raid is treated as free.
    // Comparing the index switches one image on and the others off in the same pass.
    const size_t shown = !raid || raid->IsFreePlay ? 1 : 0;
    for (size_t i = 0; i < m_GuildRaidTicketImage.size(); ++i)
        if (m_GuildRaidTicketImage[i]) m_GuildRaidTicketImage[i]->GetNode()->SetActive(i == shown);
}

// The lesson on continuous battles presses this button itself, before the content has opened.
bool CUIDungeonTeam::IsContinuousBattleLesson() {
    // True while a tutorial runs and its present step is among the values that open continuous
    // battles. A missing lock row gives false.
    const CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return false;
    const auto lock = ContentLockTables::Instance().GetContentLock(CONTENT_LOCK_TYPE::BATTLE_CONTINUOUS);
    return lock && std::ranges::count(lock->OpenConditionValueList, tutorial.CurrentTutorialStep) > 0;
}

// Shows the button and decides whether it can be pressed. The mode comes from m_CurrentDungeonData
// and not from the given ID, so the two must describe the same dungeon.
void CUIDungeonTeam::SetRepeatBattleButton(int dungeonID) {
    if (!m_RepeatBattleButton) return;
    m_RepeatBattleButton->m_UseDisableClick = true;
    m_RepeatBattleButton->GetNode()->SetActive(true);
    Show(m_RepeatBattleDisableObject, false);
    const auto mode = m_CurrentDungeonData ? m_CurrentDungeonData->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    // In towers the button means continuous battles. It needs the unlock and a floor that is not
    // practice, unless the lesson is running. The disabled mark stays hidden here even when the
    // button cannot be pressed.
    if (IsTowerMode(mode)) {
        if (m_RepeatBattleText) m_RepeatBattleText->SetText(GetML("SYS_CONTINUOUS_COMBAT"));
        if (IsContinuousBattleLesson()) return m_RepeatBattleButton->SetInteractable(true);
        return m_RepeatBattleButton->SetInteractable(
            CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_CONTINUOUS) && !CPlayer::IsExerciseDungeon);
    }
    if (mode != DUNGEON_MODE::DM_EVENT_CHALLENGE && !IsExploration(mode)) {
        if (m_RepeatBattleText) m_RepeatBattleText->SetText(GetML("SYS_REPEAT_COMBAT"));
        const int area = m_CurrentDungeonData ? m_CurrentDungeonData->AreaID : 0;
        // Outside the towers a repeat needs three things: the unlocked content, an earlier clear
        // of this dungeon, and an area that is not the battle tutorial's. If one fails, the code
        // falls through to the disabled state below.
        if (CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_REPEAT) &&
            CDungeonDataManager::Instance().IsDungeonClear(dungeonID) &&
            !CDungeonDataManager::IsBattleTutorialArea(area))
            return m_RepeatBattleButton->SetInteractable(true);
    }
    // Reached by event challenges and exploration battles without further checks, and by other
    // modes that failed one of the conditions.
    m_RepeatBattleButton->SetInteractable(false);
    Show(m_RepeatBattleDisableObject, true);
}

// Acts for normal story dungeons that can be repeated. Enabling goes through
// SetRepeatBattleButton, so its checks still have the last word; disabling is done directly.
void CUIDungeonTeam::SetRepeatButton(bool bInteractable) {
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonMode != DUNGEON_MODE::DM_NORMAL) return;
    if (!CExtension::GetIsEnableRepeatBattle(m_CurrentDungeonData, false)) return;
    if (bInteractable) return SetRepeatBattleButton(m_CurrentDungeonData->DungeonID);
    if (m_RepeatBattleButton) m_RepeatBattleButton->SetInteractable(false);
}

void CUIDungeonTeam::SetPVPButton() {
    // Gives a start button its price of 1 and two callbacks, one for the start and one that runs
    // this method again to renew the buttons. A node without the component is passed over.
    const auto set = [this](const Handle<Node>& node) {
        if (const auto button = node ? node->GetComponent<CUIDungeonTeamPVPStartButton>() : nullptr)
            button->SetData(1, Guard([this](bool automatic) { OnClickPvPStart(automatic); }),
                            Guard([this] { SetPVPButton(); }));
    };
    set(m_PvpButton);
    // The automatic button needs 1 ticket and is hidden without it; the ordinary button is set up
    // in either case.
    const bool tickets = CPlayer::CheckPvpTicket(1);
    Show(m_PvpAutoButton, tickets);
    if (tickets) set(m_PvpAutoButton);
}

// --- Top bar and battle power

bool CUIDungeonTeam::UpdateTopTitle(const std::string& title) {
    // Returns true when it had to open the bar and false when it just changed the title. Callers
    // pass the result on as justOpened, which keeps the all-menu button off a newly opened bar.
    CUIManager& ui = CUIManager::Instance();
    // A bar that exists but is hidden, itself or through a parent, counts as closed and is opened
    // again.
    if (!ui.m_UITopMenu || !ui.m_UITopMenu->GetNode()->IsActiveInTree()) {
        ui.OpenTopMenu(Handle<CUIWindow>(this), title, 2);
        return true;
    }
    ui.m_UITopMenu->SetTitle(m_eColorTopMenu, title);
    return false;
}

// Rebuilds the bar's items from nothing for the mode: common items first, then the mode's tickets
// and counters, then one refresh. Changes to the mask must come before that refresh to be included
// in it.
void CUIDungeonTeam::UpdateTopMenu(DUNGEON_PLAY_MODE playMode, DUNGEON_MODE mode, bool justOpened) {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    using enum TOPMENU_MASKTYPE;
    using enum DUNGEON_MODE;
    const auto add = [&top](std::initializer_list<TOPMENU_MASKTYPE> items) {
        for (const TOPMENU_MASKTYPE item : items) top->AddMaskTopMenu(item, false);
    };
    top->ClearMaskTopMenu();
    add({TT_BACK, TT_TITLE, TT_CREDIT, TT_ALL_CRISTAL});
    if (!justOpened) add({TT_ALL_MENU});

    CDungeonDataManager& progress = CDungeonDataManager::Instance();
    bool dailyBonus = false;
    // In the arena, a mode without items of its own is treated as DM_NORMAL and reaches the
    // default branch, which then adds the arena items. The real mode is still used after the
    // switch.
    const bool arena = playMode == DUNGEON_PLAY_MODE::DPM_PVP && !HasOwnTopItemsInArena(mode);
    switch (arena ? DM_NORMAL : mode) {
        case DM_GOLD: add({TT_PVE_DAILY_BONUS, TT_TICKET_GOLD}), dailyBonus = true; break;
        case DM_EXP: add({TT_PVE_DAILY_BONUS, TT_TICKET_EXP}), dailyBonus = true; break;
        case DM_DAYOFWEEK: add({TT_PVE_DAILY_BONUS, TT_TICKET_WEEK}), dailyBonus = true; break;
        case DM_RAID_1:
        case DM_RAID_2:
        case DM_ZIVODO_DUNGEON: add({TT_PVE_DAILY_BONUS, TT_STAMINA}), dailyBonus = true; break;
        case DM_FARMING: add({TT_PVE_DAILY_BONUS, TT_TICKET_FRAMING}), dailyBonus = true; break;
        case DM_SIDESTORY: add({TT_STAMINA}); break;
        case DM_GUILD_DUNGEON: add({TT_TICKET_GUILD_DUNGEON}); break;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: {
            add({TT_TICKET_GUILD_RAID});
            const auto raid = CPlayer::Guild().m_RaidInfo;
            const auto guild = CPlayer::Guild().m_MyGuildInfo;
            // Free play can be recorded on the raid or on the guild, and either one adds the
            // special ticket beside the normal one.
            if ((raid && raid->IsFreePlay) || (guild && guild->m_IsFreePlay)) add({TT_SPECIAL_TICKET_GUILD_RAID});
            break;
        }
        case DM_EVENT:
            add({TT_STAMINA});
            top->UpdateLimitEnterCountProperty(
                GetML("SYS_EVENT_HARD_TRY_COUNT"), progress.GetCurrentEventPlayCountByEventID(CPlayer::CurrentEventID),
                GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD), false);
            break;
        case DM_TOWER_ELEMENT: {
            const int most =
                GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_ELEMENTAL_TOWER);
            top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                                GetML("SYS_PVE_TOWER_ELEMENTAL_DIALY_TRY_COUNT"),
                                most - progress.GetPveDailyClearCount(DM_TOWER_ELEMENT), most, false);
            add({TT_LIMIT_ENTER, TT_STAMINA});
            break;
        }
        case DM_CHAR_PIECE:
            top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER_ADD,
                                GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT"), CPlayer::GetRemainPieceDungeonPlayCount(),
                                progress.GetPieceDungeonMaxQuantity(), false);
            add({TT_LIMIT_ENTER_ADD});
            top->UpdateAdditionalEnteriesType(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE);
            break;
        case DM_EVENT_BOSS: {
            const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT);
            top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                                GetML("SYS_PVE_TOWER_ELEMENTAL_DIALY_TRY_COUNT"),
                                std::max(0, most - CPlayer::EventBoss().DailyPlayCount), most, false);
            add({TT_LIMIT_ENTER, TT_STAMINA});
            break;
        }
        case DM_EXPLORATION_SPOT_BOSS: {
            add({TT_LIMIT_ENTER});
            // What remains is read from the spot and the maximum from the boss row. If either is
            // absent, its half of the counter shows 0.
            const auto battle = CDataManager::m_RuinIsland()->GetCurrentRuinIslandBattleData();
            const auto spot = battle ? battle->SpotData : nullptr;
            const auto boss =
                spot ? ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(spot->m_ExlporationBossTempletID)
                     : nullptr;
            top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                                GetML("SYS_EXPLORATION_SPOT_BOSS_TRY_COUNT"), spot ? spot->m_RemainPlayCount : 0,
                                boss ? boss->BossLimitCount : 0, false);
            break;
        }
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE: {
            add({TT_STAMINA, TT_LIMIT_ENTER});
            // The remaining entries come from the licence, the maximum from the adventure dungeon
            // selected in it; without a selection the maximum is 0.
            const CAdventureLicense& license = CPlayer::AdventureLicense();
            const auto selected =
                ChallengeTables::Instance().GetAdventureDungeonTemplet(license.m_nSelectedAdventureDungeonID);
            top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                                GetML("SYS_EXPLORATION_SPOT_BOSS_TRY_COUNT"), license.GetRemainEnterCount(),
                                selected ? selected->BossLimitCount : 0, false);
            break;
        }
        case DM_IRREGULAR_INFILTRATE: add({TT_STAMINA}); break;
        case DM_MONAD_BATTLE_1: {
            const auto monad = CDataManager::MonadGateData();
            // The gate rebuilds the whole mask, so the common items added above do not survive.
            // The back button is left out while a cube is being played.
            ShowMonadTopMenu(*top, !(monad && monad->IsPlayCube()));
            break;
        }
        case DM_MONAD_BATTLE_2: add({TT_STAMINA}); break;
        default:
            if (playMode == DUNGEON_PLAY_MODE::DPM_PVP)
                add({TT_TICKET_PVP, TT_PVP, TT_PVP_LEGUE});
            else
                add({TT_STAMINA});
            break;
    }
    // Done after the switch because it concerns just the modes that added the daily bonus item.
    if (dailyBonus) progress.UpdateTopMenuDailyBonusCount(mode, CExtension::GetPveInfoSubType(m_CurrentDungeonData));
    top->Refresh();

    // The deck editor leaves the hot-time mark as it is, the arena hides it, and other battles set
    // it up for their mode.
    if (m_eDungeonTeamType == DUNGEON_TEAM_TYPE::DeckSetting) return;
    if (playMode == DUNGEON_PLAY_MODE::DPM_PVP) {
        Show(top->m_DungeonModeHotTimeObject, false);
        return;
    }
    top->InitHotTimeByDungeonMode(mode, 0);
}

// Writes the team's power and the recommended one. The value shown and the value compared are
// separate, since gate artifacts raise the first alone. Without a recommendation the parent of
// that text is hidden, and its old number and colour remain unseen.
void CUIDungeonTeam::ShowBattlePower(std::optional<int> recommended, int shown, int compared) {
    if (m_NormalMyBattlePointText) m_NormalMyBattlePointText->SetText(Format("{0:N0}", shown));
    if (recommended && m_NormalEnemyBattlePointText) {
        const Color color = CUtilUI::GetRecommendBattlePowerColor(*recommended, compared, true);
        m_NormalEnemyBattlePointText->SetText(Format("{0:N0}", *recommended));
        m_NormalEnemyBattlePointText->SetColor(color);
        if (m_NormalEnemyMarkImage) m_NormalEnemyMarkImage->SetColor(color);
    }
    Show(m_NormalEnemyBattlePointText ? m_NormalEnemyBattlePointText->GetNode()->Parent() : nullptr,
         recommended.has_value());
    if (m_NormalChargeCPText) m_NormalChargeCPText->SetText(GetML("SYS_CP_TOOL_TIP_TITLE"));
    if (m_TeamSettingChargeCPText) m_TeamSettingChargeCPText->SetText(GetML("SYS_CP_TOOL_TIP_TITLE"));
}

// Takes the recommended power from the floor, as a remains floor has no dungeon row. A floor that
// is not found hides the recommendation.
void CUIDungeonTeam::SetRemainsBattlePower(int power) {
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_nRemainsFloorID);
    ShowBattlePower(floor ? std::optional(floor->RecommendBattlePower) : std::nullopt, power, power);
}

void CUIDungeonTeam::SetMonadBattlePower(int power) {
    const auto monad = CDataManager::MonadGateData();
    // The gate's deck settings have no battle to recommend a power for.
    const auto node = monad && m_CurrentDungeonData ? monad->GetLastBattleNodeTemplet() : nullptr;
    // The artifacts add to the team's power, but the colour compares the team alone.
    ShowBattlePower(node ? std::optional(node->RecommendBattlePower) : std::nullopt,
                    power + (monad ? monad->GetArtifactPower() : 0), power);
}

// Does not use ShowBattlePower, because the opponent's power belongs to a different text. If the
// match is not found, that text keeps its contents while the player's own power is still updated.
void CUIDungeonTeam::SetPvpBattlePower(int power) {
    if (m_NormalMyBattlePointText) m_NormalMyBattlePointText->SetText(Format("{0:N0}", power));
    const auto match = CPVPManager::Instance().GetMatchData(m_PvpMatchUID, m_bPvpRevenge);
    if (match && m_PVPEnemyBattlePointText) {
        const Color color = CUtilUI::GetRecommendBattlePowerColor(match->DefenderBattlePower, power, true);
        m_PVPEnemyBattlePointText->SetText(Format("{0:N0}", match->DefenderBattlePower));
        m_PVPEnemyBattlePointText->SetColor(color);
        if (m_PVPEnemyMarkImage) m_PVPEnemyMarkImage->SetColor(color);
    }
    // The opponent's power stands in the opponent's panel; the dungeon's recommended read-out has nothing to show.
    Show(m_NormalEnemyBattlePointText ? m_NormalEnemyBattlePointText->GetNode()->Parent() : nullptr, false);
    if (m_TeamSettingChargeCPText) Show(m_TeamSettingChargeCPText->GetNode()->Parent(), false);
}

// Boss battles on the island use the dungeon's own recommendation through SetBattlePower; ordinary
// spots go on below.
void CUIDungeonTeam::SetRuinIslandBattlePower(int power) {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_EXPLORATION_NORMAL) return SetBattlePower(power);
    // An ordinary spot recommends the power of its own stage.
    const auto battle = CDataManager::m_RuinIsland()->GetCurrentRuinIslandBattleData();
    const auto spot = battle ? battle->SpotData : nullptr;
    const auto stage =
        spot ? ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot->m_ExlporationStageTempletID)
             : nullptr;
    // When the spot has no stage row, the dungeon's recommended power is used instead, so a
    // recommendation is shown in both cases.
    ShowBattlePower(stage ? stage->RecommendBattlePower : dungeon->RecommendBattlePower, power, power);
}

// Builds the bar for a remains floor, for which UpdateTopMenu has no mode to go by. A loop floor
// adds its limit counter; other floors get the common items alone.
void CUIDungeonTeam::UpdatePveRemainsTop(bool justOpened) {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    top->ClearMaskTopMenu();
    top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_BACK, false);
    top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_TITLE, false);
    if (!justOpened) top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_ALL_MENU, false);
    top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_CREDIT, false);
    top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_ALL_CRISTAL, false);
    if (const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(m_nRemainsFloorID);
        floor && floor->FloorType == FLOOR_TYPE::FT_LOOP)
        top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_LIMIT_REMAINS_LOOP, false);
    top->Refresh();
}

// The callback that most modes give the team panel, run when it reports a power. Without a current
// dungeon there is no recommendation and that part is hidden.
void CUIDungeonTeam::SetBattlePower(int power) {
    const Row<CDungeonTemplet> dungeon = CurrentDungeonTemplet();
    std::optional<int> recommended;
    if (dungeon) recommended = dungeon->RecommendBattlePower;
    // A licence fight recommends the power of the adventure dungeon picked for it.
    if (dungeon && CExtension::IsAdventureLicenseMode(dungeon->DungeonMode)) {
        const int selectedID = CPlayer::AdventureLicense().m_nSelectedAdventureDungeonID;
        // If the selected adventure dungeon is not found, the value taken from the current dungeon
        // above stays in use.
        if (const auto selected = ChallengeTables::Instance().GetAdventureDungeonTemplet(selectedID))
            recommended = selected->RecommendBattlePower;
    }
    ShowBattlePower(recommended, power, power);
}
