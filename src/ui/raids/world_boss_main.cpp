/*
 * Runs the world boss screen through a season's phases of battle, calculation and reward. Opening
 * starts a routine that fetches stale data and shows pending rewards one at a time, while InitUI
 * draws the screen from the state in CPlayer::WorldBoss() and runs again after steps that change
 * it. InitUI also starts a clock for the current phase, and when the phase ends the clock opens
 * the screen afresh. The grade table, league list, boss information and line-up lie over the
 * window, and the back step closes them one at a time.
 */
#include "ui/raids/world_boss_main.h"

#include "base/format.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/progression/missions/feature_missions.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/top_property.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/growth/costume_preview.h"
#include "ui/progression/notice_popup.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/raids/world_boss_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

namespace {

// Accepts an empty handle, so callers need not test optional nodes first.
void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// Draws the reward's items into the slots and hides the slots left over.
void FillRewardSlots(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, int rewardID) {
    // A reward ID of 0 stands for no reward and gives an empty list, which hides the slots. With
    // four slots and two items, the first two are drawn and the last two hidden.
    const DisplayItemList items = rewardID != 0 ? CUtilUI::GetDisplayItemListFromRewardID(rewardID) : DisplayItemList();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // An empty entry within the list hides its slot as well, rather than leaving the previous
        // item on show.
        const bool shown = i < items.size() && items[i];
        if (shown) slots[i]->SetData(items[i]);
        slots[i]->GetNode()->SetActive(shown);
    }
}

// Takes the key of a text, not the text itself. The callback runs whichever answer closes the box,
// since the answer is ignored.
void Notify(const std::string& key, std::function<void()> closed = {}) {
    CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML(key), [closed = std::move(closed)](bool) {
        if (closed) closed();
    });
}

/// Counts the opening routines that are under way; a stopped routine takes its count along.
struct OpeningCount {
    // The count is held by reference and lowered in the destructor, so it is right however the
    // routine ends. Copying is ruled out because a copy would lower the count twice for one raise.
    explicit OpeningCount(int& count) : m_Count(count) { ++m_Count; }
    ~OpeningCount() { --m_Count; }
    OpeningCount(const OpeningCount&) = delete;
    OpeningCount& operator=(const OpeningCount&) = delete;

private:
    int& m_Count;
};

}  // namespace

// --- Rules

WorldBossState WorldBossRules::PhaseOf(const CWorldBossTemplet& season, DateTime now) {
    // Each span includes its start and excludes its end, so the phases meet without gap or
    // overlap: at exactly RewardDateTime the battle is over and the calculation has begun. Before
    // StartDateTime and from EndDateTime on, the result is NONE.
    if (season.StartDateTime <= now && now < season.RewardDateTime) return WorldBossState::Batte;
    if (season.RewardDateTime <= now && now < season.AdjustEndTime) return WorldBossState::Calculate;
    if (season.AdjustEndTime <= now && now < season.EndDateTime) return WorldBossState::Reward;
    return WorldBossState::NONE;
}

// Gives the same bounds that PhaseOf tests, so when this moment comes PhaseOf already names the
// next phase. The two must be changed together.
DateTime WorldBossRules::PhaseEnd(const CWorldBossTemplet& season, WorldBossState phase) {
    switch (phase) {
        case WorldBossState::Batte: return season.RewardDateTime;
        case WorldBossState::Calculate: return season.AdjustEndTime;
        case WorldBossState::Reward: return season.EndDateTime;
        // The earliest date counts as already past, so a countdown to it would end at once.
        default: return DateTime::Min();
    }
}

// Finds the league of an earlier season that matches the current one. League IDs differ between
// seasons, so the name is what links them.
Row<CWorldBossLeagueTemplet> WorldBossRules::FameLeague(int previousSeasonID, const CWorldBossLeagueTemplet& current) {
    const std::vector<int> ids = WorldBossTables::Instance().GetWorldBossLeagueIDList(previousSeasonID);
    Row<CWorldBossLeagueTemplet> chosen;
    for (const int id : ids) {
        const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(id);
        // The search does not stop at a match, so if two leagues share the name the later one is
        // taken.
        if (league && league->LeagueName == current.LeagueName) chosen = league;
    }
    // With no league of that name, the season's first league stands in. A season without leagues
    // gives an empty row, which OnClickFame tests.
    if (!chosen && !ids.empty()) chosen = WorldBossTables::Instance().GetWorldBossLeagueTemplet(ids.front());
    return chosen;
}

// --- The grade table

void CUIWorldBossChallengeRankScrollCell::UpdateContent(const Row<CWorldBossGradeTemplet>& grade) {
    if (!grade) return;
    // Rank is used as an index from 0: rank 2 lights the third image and hides the others. A rank
    // beyond the images hides them all.
    for (size_t i = 0; i < m_GradeImages.size(); ++i) ShowNode(m_GradeImages[i], int(i) == grade->Rank);
    CExtension::SetText(m_DamageText, Format("{0:N0}~{1:N0}", grade->MinDamage, grade->MaxDamage));
    CExtension::SetText(m_GradeText, GetML(grade->RankName));
    FillRewardSlots(m_DailyRewardSlots, grade->DailyRewardID);
    FillRewardSlots(m_GradeRewardSlots, grade->RewardID);
}

// Lets go of the items held by both groups of slots; empty handles are passed over.
void CUIWorldBossChallengeRankScrollCell::Release() {
    for (const auto& slot : m_DailyRewardSlots)
        if (slot) slot->Release();
    for (const auto& slot : m_GradeRewardSlots)
        if (slot) slot->Release();
}

// Shows the grade table of the player's current league and returns a handle to the popup itself.
// Without a league, the table is asked for with ID 0.
Handle<CUIWorldBossChallengeRankInfoPopup> CUIWorldBossChallengeRankInfoPopup::Open() {
    GetNode()->SetActive(true);
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    const int leagueID = league ? league->ID : 0;
    // The list is kept for the league that it shows, and rebuilt for another.
    if (!m_bHasList || leagueID != m_nOldLeagueID) {
        m_TempletList = WorldBossTables::Instance().GetWorldBossGradeTempletList(leagueID);
        m_nOldLeagueID = leagueID;
        m_bHasList = true;
    }
    // The view gets its own copy of the rows, so the kept list stays whole for the next opening.
    if (m_ScrollView) m_ScrollView->SetData(std::vector(m_TempletList.begin(), m_TempletList.end()), false, true);
    return Handle<CUIWorldBossChallengeRankInfoPopup>(this);
}

void CUIWorldBossLeagueChangePopup::Open(std::function<void()> onClose) {
    m_OnClose = std::move(onClose);
    GetNode()->SetActive(true);
    const auto season = CPlayer::WorldBoss().m_CurrentWorldBossTemplet;
    // The IDs are in the order in which the texts are filled: the first ID goes to the first text,
    // and so on.
    m_LeagueIDList = season ? WorldBossTables::Instance().GetWorldBossLeagueIDList(season->ID) : std::vector<int>();
    for (size_t i = 0; i < m_LeagueTexts.size(); ++i) {
        const Handle<Text>& text = m_LeagueTexts[i];
        if (!text) continue;
        const auto league = i < m_LeagueIDList.size()
                                ? WorldBossTables::Instance().GetWorldBossLeagueTemplet(m_LeagueIDList[i])
                                : nullptr;
        // Texts without a league are hidden. With five texts and three leagues, the last two
        // disappear.
        text->GetNode()->SetActive(bool(league));
        if (league)
            text->SetText(Format("{0}\n{1}", GetML(league->LeagueName),
                                 GetML("SYS_WORLD_BOSS_LEAGUE_RECOMMEND_LEVEL", league->RecommendLevel)));
    }
}

void CUIWorldBossLeagueChangePopup::OnClickCancel() { GetNode()->SetActive(false); }

void CUIWorldBossChallengeRankInfoPopup::Release() {
    if (m_ScrollView) m_ScrollView->Release();
    // Forces the next Open to read the list again, even for the same league.
    m_bHasList = false;
}

// --- The boss information

void CUIWorldBossMonsterInfoScrollCell::UpdateContent(const CWorldBossMonsterData& entry) {
    // The entry is kept because a later tap hands it back to the popup.
    m_Entry = entry;
    // The thumbnail is created once per cell and then refilled, since a cell can be given new
    // content many times.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    const int monster = entry.m_SlotData ? entry.m_SlotData->MonsterId : 0;
    // The selection is held by the popup and compared here, so redrawing the cells is enough to
    // move the mark from one boss to another.
    const bool selected = entry.m_Popup && entry.m_Popup->m_SelectMonsterID == monster;
    if (m_Thumbnail) {
        m_Thumbnail->SetData(monster, entry.m_SlotData ? entry.m_SlotData->MonsterLevel : 0, 0, 0);
        m_Thumbnail->SetDim(selected);
    }
    ShowNode(m_SelectObject, selected);
}

void CUIWorldBossMonsterInfoScrollCell::OnClickThisItem() {
    // The callback is copied to a local before the call. It leads to OnClickSlot, which updates
    // the cells and so may replace m_Entry, and with it the stored callback, while the call is
    // still running.
    if (const auto action = m_Entry.m_OnClickItem) action(m_Entry);
}

void CUIWorldBossMonsterInfoPopup::Open() {
    GetNode()->SetActive(true);
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    m_Entries.clear();
    if (!league) return;
    // With a single spawn group there is nothing to choose between, so the list is hidden and left
    // unfilled. The entries are still built, because the card is drawn from the first of them.
    const bool changes = league->BossSpawnGroupList.size() > 1;
    ShowNode(m_ListRoot, changes);
    std::vector<Shared<CUIMonsterSlotData>> slots;
    for (const int group : league->BossSpawnGroupList)
        CDungeonDataManager::Instance().GetDungeonMonstersFromSpawnGroupID(league->DungeonID, group, slots, false,
                                                                           false);
    const Handle<CUIWorldBossMonsterInfoPopup> self(this);
    for (const auto& slot : slots)
        if (slot)
            m_Entries.push_back(
                {.m_SlotData = slot,
                 .m_OnClickItem = Guard([this](const CWorldBossMonsterData& entry) { OnClickSlot(entry); }),
                 .m_Popup = self});
    if (m_ScrollView && changes) m_ScrollView->SetData(m_Entries, false, true);
    // Selects the first boss at once, so the card is filled before the player taps anything.
    if (!m_Entries.empty()) OnClickSlot(m_Entries.front());
}

void CUIWorldBossMonsterInfoPopup::OnClickSlot(const CWorldBossMonsterData& entry) {
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    if (!league) return;
    if (!entry.m_SlotData) return;
    const int monster = entry.m_SlotData->MonsterId;
    // Must be set before the cells are updated at the end, as they read it to find the selected
    // one.
    m_SelectMonsterID = monster;
    // The first boss spends the first grade's health; the one that follows it, the band reached when it comes.
    const bool first = monster == league->BossID;
    // The second value is a damage amount that picks the band containing it: 0 finds the first
    // band, and ChangeTargetDamage the band in which the next boss takes over.
    const auto grade =
        WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, first ? 0 : league->ChangeTargetDamage);
    // For a first band of 0 to 1,000,000 the first boss shows 1,000,000 health. If the next boss
    // arrives in a band of 1,000,000 to 3,000,000, it shows the width of that band, 2,000,000.
    // Without a grade the health is 0.
    m_nShownMaxHP = !grade ? 0 : first ? grade->MaxDamage : grade->MaxDamage - grade->MinDamage;
    // The card fights at the grade's advantages, with the health that the grade gives the boss.
    if (m_CharacterToolTip) {
        m_CharacterToolTip->Open(monster, entry.m_SlotData->MonsterLevel, 0, {}, grade ? &*grade : nullptr, false);
        // Comes after Open, which fills the card for the monster, so that the health worked out
        // above is the one left on it.
        m_CharacterToolTip->SetMaxHP(m_nShownMaxHP);
        m_CharacterToolTip->SetBossMonsterApplyAwakening();
    }
    if (m_ScrollView) m_ScrollView->UpdateCells();
}

// --- The league climb

Shared<WindowResult<>> CUIWorldBossLeageUpPopup::Open(Row<CWorldBossLeagueTemplet> league) {
    // The result is created and the league stored before the window opens, because OnOpen draws
    // from the stored league. The caller awaits the result to learn when the popup is done.
    const auto result = NewResult();
    m_NewLeagueTemplet = std::move(league);
    OpenUI();
    return result;
}

void CUIWorldBossLeageUpPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto league = m_NewLeagueTemplet;
    // The league left behind is the one a level lower in the same season: a climb to level 3 is
    // drawn against level 2. With no lower league, the popup logs a warning and draws nothing.
    const auto old = league
                         ? WorldBossTables::Instance().GetWorldBossLeagueTemplet(league->WorldBossID, league->Level - 1)
                         : nullptr;
    if (!old) {
        CDebug::LogWarning("old league templet is null.");
        return;
    }
    // Draws name and icon of one league in that league's colour, so the old and the new side are
    // treated alike.
    const auto draw = [](const Handle<Text>& text, const Handle<Image>& icon, const CWorldBossLeagueTemplet& row) {
        const Color color = row.GetPopupColor();
        if (text) {
            text->SetText(GetML(row.LeagueName));
            text->SetColor(color);
        }
        if (icon) {
            icon->SetSprite(row.GetIcon());
            icon->SetColor(color);
        }
    };
    draw(m_OldLeagueText, m_OldLeagueIcon, *old);
    draw(m_NewLeagueText, m_NewLeagueIcon, *league);
    const std::string oldName = GetML(old->LeagueName);
    // The description and the reward heading name the league that was left, and the rewards below
    // are looked up with its ID too, not with that of the new league.
    CExtension::SetText(m_DescText, GetML("SYS_WORLD_BOSS_LEAGUE_DESC", oldName));
    CExtension::SetText(m_RewardLeagueText, "[" + oldName + "]");
    const auto bandReward = [&](REWARD_WORLD_TYPE world) {
        const auto band = WorldBossTables::Instance().GetWorldBossRankingTemplet(old->ID, world, 1, 0);
        // A missing ranking row gives 0, which FillRewardSlots turns into hidden slots.
        return band ? band->RewardID : 0;
    };
    FillRewardSlots(m_ServerRewardSlots, bandReward(REWARD_WORLD_TYPE::MY_WORLD));
    FillRewardSlots(m_GlobalRewardSlots, bandReward(REWARD_WORLD_TYPE::GLOBAL_WORLD));
}

// --- The main window

TextHash CUIWorldBossMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_WORLD_BOSS"); }

void CUIWorldBossMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_LIMIT_ENTER, TT_HELP, TT_WORLD_BOSS_COIN};
}

void CUIWorldBossMain::RefreshTeamBattlePower() {
    if (m_WorldBossTeamSettingItem) m_WorldBossTeamSettingItem->RefreshTeam();
}

// Brings the window back to its starting state. It also serves Reopen, so parts left open from the
// previous phase are closed here.
void CUIWorldBossMain::OnOpen() {
    if (m_ChallengeRankInfoPopup) m_ChallengeRankInfoPopup->GetNode()->SetActive(false);
    if (m_WorldBossTeamSettingItem) m_WorldBossTeamSettingItem->Close(false);
    if (m_MonsterInfoPopup) m_MonsterInfoPopup->GetNode()->SetActive(false);
    ShowNode(m_InfoRoot, false);
    // InitUI runs several times in one opening, and this flag keeps it from repeating its notice.
    // Clearing it here allows one notice per opening.
    m_bSeasonNoticeShown = false;
    // One opening at a time: a phase that ends during the opening starts it afresh rather than beside it.
    m_OpeningCoroutine.Stop();
    m_OpeningCoroutine = Run(RunOnOpen());
    // Draws what is already known without waiting for the requests; the routine calls InitUI again
    // when answers arrive.
    InitUI();
}

void CUIWorldBossMain::Reopen() { OnOpen(); }

void CUIWorldBossMain::OnClose() {
    // Both routines draw into this window, and the clock would even reopen it, so neither may go
    // on after the close.
    m_OpeningCoroutine.Stop();
    m_TimeCheckerCoroutine.Stop();
    if (m_WorldBossTeamSettingItem) m_WorldBossTeamSettingItem->CheckChangeDeck();
}

// The player's own row in the rankings shows the favourite hero, as it is dressed, in the chosen frame.
void CUIWorldBossMain::ShowBestFace() {
    if (m_BestUserFrame)
        m_BestUserFrame->SetData(CPlayer::CharacterInventory().FavoriteCharacterUID(), CPlayer::SelectedFrameID);
}

void CUIWorldBossMain::Release() {
    if (m_BestUserFrame) m_BestUserFrame->Release();
    if (m_ChallengeRankInfoPopup) m_ChallengeRankInfoPopup->Release();
    if (m_WorldBossTeamSettingItem) m_WorldBossTeamSettingItem->Release();
    for (const auto& slot : m_DailyBonusSlots)
        if (slot) slot->Release();
    // The rankings are kept in the player's shared state and not in the window. Once they are
    // cleared, OnClickFame finds no stored ranking and asks the server again.
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_ServerRankingDic.clear();
    boss.m_GlobalRankingDic.clear();
    boss.m_MyTotalDamage.clear();
}

// Redraws the whole window from the current state and can be called at any time while it is open.
// It is also what sets m_BattleState, on which the click handlers rely.
void CUIWorldBossMain::InitUI() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto season = boss.m_CurrentWorldBossTemplet;
    const auto league = boss.m_CurrentLeagueTemplet;
    if (!season || !league) {
        // The exchange sets the flag and returns its former value, so the first call shows the
        // notice and further calls in this opening leave quietly.
        if (std::exchange(m_bSeasonNoticeShown, true)) return;
        Notify("SYS_WORLD_BOSS_NO_SCHEDULE_MSG", [] { CUIManager::MoveWindow(MENU_STATE::LOBBY); });
        return;
    }

    ShowNode(m_InfoRoot, true);
    const Color main = league->GetMainColor();
    if (m_LeagueNameText) {
        m_LeagueNameText->SetText(GetML(league->LeagueName));
        m_LeagueNameText->SetColor(main);
    }
    if (m_LeagueIcon) {
        m_LeagueIcon->SetSprite(league->GetIcon());
        m_LeagueIcon->SetColor(main);
    }
    ShowNode(m_LeagueUpHintObject, league->EnableGradeUp);

    // The phase is judged by the server's time, so the clock of the device has no say in it.
    const WorldBossState phase = WorldBossRules::PhaseOf(*season, CPlayer::ServerTime_RealTime());
    if (phase == WorldBossState::NONE) {
        if (std::exchange(m_bSeasonNoticeShown, true)) return;
        // The season is over: closing the notice first asks for fresh world boss data, and the
        // move to the lobby waits for the answer.
        Notify("SYS_WORLD_BOSS_FINISH", [] {
            CNetwork::Request(CWebREQ_WorldBossInfo(),
                              [](Shared<CWebRES_WorldBossInfo>) { CUIManager::MoveWindow(MENU_STATE::LOBBY); });
        });
        return;
    }
    m_BattleState = phase;
    m_TargetDateTime = WorldBossRules::PhaseEnd(*season, phase);
    // The old clock is stopped before a new one starts. Without this, each redraw would add
    // another routine that writes the same text and reopens the window at the end.
    m_TimeCheckerCoroutine.Stop();
    m_TimeCheckerCoroutine = Run(CheckTime(phase, m_TargetDateTime));

    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::WORLD_BOSS_ENTRANCE_LIMIT);
    if (const auto top = CUIManager::Instance().m_UITopMenu) {
        // The plays left are held at 0 or above: a limit of 3 with 1 play shows 2, and more plays
        // than the limit show 0.
        top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                            GetML("SYS_PVE_TOWER_ELEMENTAL_DIALY_TRY_COUNT"),
                            std::max(0, limit - boss.m_nDailyPlayCount), limit, false);
        top->Refresh();
    }

    // A best damage of 0 means there is no result yet. It must not reach the table, where 0 would
    // find the first grade, as the boss information does on purpose.
    const auto grade = boss.ChallengeMaxDamage != 0
                           ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, boss.ChallengeMaxDamage)
                           : nullptr;
    for (size_t i = 0; i < m_BestGradeImages.size(); ++i)
        ShowNode(m_BestGradeImages[i], grade && int(i) == grade->Rank);
    ShowBestFace();
    CExtension::SetText(m_BestDamageText, grade ? Format("{0:N0}", boss.ChallengeMaxDamage) : std::string("-"));

    ShowNode(m_NoDailyBonusObject, !grade);
    ShowNode(m_DailyBonusObject, bool(grade));
    const bool canTake = boss.IsEnableGetDailyReward();
    if (grade) {
        // The slots have to be filled first, since the marks and red dots below depend on which of
        // them are shown.
        FillRewardSlots(m_DailyBonusSlots, grade->DailyRewardID);
        // With a grade present, a bonus that cannot be taken is drawn as already taken.
        const bool taken = boss.ChallengeMaxDamage != 0 && !canTake;
        for (const auto& slot : m_DailyBonusSlots) {
            if (!slot) continue;
            slot->SetRewardComplete(taken);
            slot->SetDim(taken);
        }
        for (size_t i = 0; i < m_DailyBonusRedDots.size(); ++i) {
            // A red dot needs a filled slot behind it. If the bonus has two items and there are
            // four dots, the last two stay hidden.
            const bool filled =
                i < m_DailyBonusSlots.size() && m_DailyBonusSlots[i] && m_DailyBonusSlots[i]->GetNode()->IsActive();
            ShowNode(m_DailyBonusRedDots[i], filled && !taken);
        }
    }
    // The first number is what is left, the second the maximum: 1 taken out of 3 gives 2 and 3.
    CExtension::SetText(m_DailyBonusCountText, GetML("SYS_WORLD_BOSS_DAILY_REWARD_COUNT",
                                                     boss.m_GetDailyRewardMaxCount - boss.m_GetDailyRewardCurrentCount,
                                                     boss.m_GetDailyRewardMaxCount));
    // This test does not look at the phase, so the click handler checks it before it sends
    // anything.
    ShowNode(m_DailyClaimButton, grade && canTake);

    CExtension::SetText(m_ServerRankText, boss.GetMyServerRankingText());
    CExtension::SetText(m_GlobalRankText, boss.GetGlobalServerRankingText());

    // Fighting, the boss information and the missions belong to the battle phase. The click
    // handlers for the first two test the phase again and explain the refusal.
    const bool battle = phase == WorldBossState::Batte;
    if (m_BattleButton) m_BattleButton->SetInteractable(battle);
    if (m_BossInfoButton) m_BossInfoButton->SetInteractable(battle);
    ShowNode(m_MissionRoot, battle);
    ShowNode(m_MissionRedDot, CWorldBossMissionManager::Instance().IsEnableGetReward());

    // The preview button needs a product that exists and a costume not yet owned. ProductGoodsID
    // is used as the costume's ID here, as in OnClickCostumePreview.
    const auto product =
        season->CostumeProductID != 0 ? ProductTables::Instance().GetProductTemplet(season->CostumeProductID) : nullptr;
    ShowNode(m_CostumeButton, product && !CPlayer::CharacterCostume().IsHaveCostume(product->ProductGoodsID));
}

// Works through the steps of an opening in a fixed order: last league's reward, fresh data, grade
// reward, league climb, ranking rewards, and then missions. Each popup is awaited, so they do not
// pile up, and a step with nothing to show is passed over.
Routine CUIWorldBossMain::RunOnOpen() {
    // Lives as long as the routine does, across its waits, so the count covers the whole opening.
    const OpeningCount counting(m_nRunningOpenings);
    CWorldBoss& boss = CPlayer::WorldBoss();
    CUIManager& ui = CUIManager::Instance();

    if (boss.m_bLastLeagueRewardEnable) {
        CWebREQ_WorldBossLastLeagueReward request;
        request.UseRequestLock = false;
        // A failed request leaves the flag set, so the reward is asked for at the next opening.
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (answer && !answer->ResultInfoList.empty()) {
            co_await ui.OpenReward(answer->ResultInfoList)
                ->SetTitle(GetML("SYS_WORLD_BOSS_NEXT_LEAGUE_REAWRD"))
                ->RewardResult();
            boss.m_bLastLeagueRewardEnable = false;
        }
    }

    // Asks for the season's data again when the stored day is not the server's current one. The
    // window is redrawn just after a successful answer.
    if (boss.m_nCheckDay != CPlayer::ServerTime_RealTime().Day()) {
        CWebREQ_WorldBossInfo request;
        request.UseRequestLock = false;
        if (co_await CNetwork::Request(std::move(request))) InitUI();
    }

    // The player's own ranking is fetched separately, and its success redraws the rank texts.
    if (boss.IsNeedRefresh()) {
        CWebREQ_WorldBossMyRankingInfo request;
        request.UseRequestLock = false;
        if (co_await CNetwork::Request(std::move(request))) InitUI();
    }

    if (boss.m_CurrentWorldBossTemplet)
        if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance())
            lobby->SetWorldBoss(*boss.m_CurrentWorldBossTemplet);

    if (!boss.m_RankRewardDataList.empty()) {
        // Has to come before the league climb below, which empties m_ClearRewardDataList; the
        // argument tells whether such a climb is still waiting. The rewarded grade is read after
        // this call.
        boss.CheckGradeRewardTemplet(!boss.m_ClearRewardDataList.empty());
        const auto grade = boss.m_nGradeRewardedTemplet;
        // The list is emptied before the popup is awaited, so an opening that is stopped and
        // started again does not show the same reward twice.
        const RewardInfoList lines = std::exchange(boss.m_RankRewardDataList, {});
        co_await ui.OpenReward(lines)
            ->SetTitle(GetML("SYS_WORLD_BOSS_GRADE_REWARD_TITLE", grade ? GetML(grade->RankName) : std::string()))
            ->RewardResult();
    }

    if (!boss.m_ClearRewardDataList.empty()) {
        if (const Handle<CUIWorldBossLeageUpPopup> popup = ui.GetUI<CUIWorldBossLeageUpPopup>())
            co_await popup->Open(boss.m_CurrentLeagueTemplet);
        // Cleared after the popup is done, unlike the grade reward above, so an opening stopped
        // while the popup is up shows the climb again.
        boss.m_ClearRewardDataList.clear();
    }

    // Ranking rewards wait until the calculation is over. The player's own world comes first, and
    // the global one follows when that popup is closed.
    if (boss.GetIsAdjustEndTime()) {
        co_await CheckRankingReward(REWARD_WORLD_TYPE::MY_WORLD);
        co_await CheckRankingReward(REWARD_WORLD_TYPE::GLOBAL_WORLD);
    }
    // Draws the state left by the steps above, before the missions completed meanwhile are
    // announced.
    InitUI();
    ShowMissionClear();
}

// Claims and shows the ranking reward of one world. If it is not available or the request fails,
// the routine ends without a popup and the opening goes on.
Routine CUIWorldBossMain::CheckRankingReward(REWARD_WORLD_TYPE world) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    if (!boss.IsEnableRankingReward(world)) co_return;
    CWebREQ_WorldBossRankingReward request;
    request.RewardWorldType = world;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    const bool global = world == REWARD_WORLD_TYPE::GLOBAL_WORLD;
    const std::string title =
        global ? GetML("SYS_WORLD_BOSS_GLOBAL_SERVER_RANK_TITLE_2", boss.GetGlobalServerRankingText())
               : GetML("SYS_WORLD_BOSS_SERVER_RANK_REWARD_TITLE_2", boss.GetMyServerRankingText());
    co_await CUIManager::Instance().OpenReward(answer->ResultInfoList)->SetTitle(title)->RewardResult();
}

void CUIWorldBossMain::ShowMissionClear() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    if (boss.m_CompletedMissionQ.empty()) return;
    // The queue is emptied as it is handed over, so a mission is announced once although this runs
    // after the opening and again after the daily reward.
    CUINoticePopup::Announce(NOTICE_POPUP_TYPE::Mission, std::exchange(boss.m_CompletedMissionQ, {}));
}

// Counts down to the end of the phase and then reopens the window. Phase and target are taken by
// value, so they stay fixed across the waits even if a redraw changes the members.
Routine CUIWorldBossMain::CheckTime(WorldBossState phase, DateTime target) {
    const char* key = phase == WorldBossState::Batte       ? "SYS_WORLD_BOSS_PROCEED_DATE_DISPLAY"
                      : phase == WorldBossState::Calculate ? "SYS_WORLD_BOSS_ADJUST_TIME"
                      : phase == WorldBossState::Reward    ? "SYS_WORLD_BOSS_REWARD_DATE_DISPLAY"
                                                           : nullptr;
    // A phase without a text of its own falls back to the bare remaining time.
    const std::string format = key ? GetML(key) : std::string("{0}");
    const auto draw = [&](bool withMission) {
        const std::string remain = CUtilUI::GetRemainTimeText(target);
        CExtension::SetText(m_RemainTimeText, Format(format, remain));
        if (withMission && phase == WorldBossState::Batte) CExtension::SetText(m_MissionTimeText, remain);
    };
    // The missions' line follows from the first tick on.
    draw(false);
    // The server's time is read again on each pass instead of counting seconds, so a late tick
    // does not make the countdown drift.
    while (target > CPlayer::ServerTime_RealTime()) {
        co_await WaitRealSeconds(1);
        draw(true);
    }
    // Nothing may follow this call: it leads through OnOpen to InitUI, which stops this very
    // routine.
    Reopen();
}

void CUIWorldBossMain::ShowOutsideBattle() {
    Notify(m_BattleState == WorldBossState::Calculate ? "SYS_WORLD_BOSS_ADJUST_TIME_ENTER"
                                                      : "SYS_WORLD_BOSS_NO_SCHEDULE_BATTLE_MSG");
}

// Closes one open part per call and returns true, testing them in a fixed order; false means that
// none was open. With the league list and the line-up both open, the first step closes the list
// and the second the line-up.
bool CUIWorldBossMain::OnTopSubMenuBackStep() {
    if (m_LeagueChangePopup && m_LeagueChangePopup->GetNode()->IsActive()) {
        m_LeagueChangePopup->OnClickCancel();
        return true;
    }
    if (m_ChallengeRankInfoPopup && m_ChallengeRankInfoPopup->GetNode()->IsActive()) {
        m_ChallengeRankInfoPopup->GetNode()->SetActive(false);
        return true;
    }
    if (m_WorldBossTeamSettingItem && m_WorldBossTeamSettingItem->GetNode()->IsActive()) {
        // The line-up goes through its own Close instead of just being hidden, as the plain popups
        // here are.
        m_WorldBossTeamSettingItem->Close(true);
        return true;
    }
    if (m_MonsterInfoPopup && m_MonsterInfoPopup->GetNode()->IsActive()) {
        m_MonsterInfoPopup->GetNode()->SetActive(false);
        return true;
    }
    return false;
}

void CUIWorldBossMain::OnClickChallengeRankInfo() {
    if (m_ChallengeRankInfoPopup) m_ChallengeRankInfoPopup->Open();
}

void CUIWorldBossMain::OnClickLeagueList() {
    if (m_LeagueChangePopup) m_LeagueChangePopup->Open(nullptr);
}

// Fetches the rankings of the current league before the popup opens. The answer is not used here
// beyond its success; a failure leaves the popup closed. The flag is passed on and is what sets
// the two buttons below apart.
Routine CUIWorldBossMain::CoRankingList(bool arrows) {
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    if (!league) co_return;
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = league->ID;
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIWorldBossRankingInfoPopup>()) popup->Open(arrows);
}

void CUIWorldBossMain::OnClickRankingInfo() { Run(CoRankingList(true)); }

void CUIWorldBossMain::OnClickRecommendDeck() { Run(CoRankingList(false)); }

void CUIWorldBossMain::OnClickGetDilayReward() {
    // Needed because the claim button can be on show outside the battle phase as well.
    if (m_BattleState != WorldBossState::Batte) return Notify("SYS_WORLD_BOSS_DAILY_REWARD_GET_FAIL_MSG");
    Run(CoDailyReward());
}

Routine CUIWorldBossMain::CoDailyReward() {
    const auto answer = co_await CNetwork::Request(CWebREQ_WorldBossDailyReward());
    if (!answer) co_return;
    const CWorldBoss& boss = CPlayer::WorldBoss();
    const auto league = boss.m_CurrentLeagueTemplet;
    // The grade is looked up for the title alone; without one, the title gets an empty name.
    const auto grade =
        league ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, boss.ChallengeMaxDamage) : nullptr;
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_WORLD_BOSS_DAILY_REWARD_TITLE", grade ? GetML(grade->RankName) : std::string()))
        ->RewardResult();
    // Redraws the slots, the red dots and the claim button from the state after the claim.
    InitUI();
    ShowMissionClear();
}

void CUIWorldBossMain::OnClickBossInfo() {
    if (m_BattleState != WorldBossState::Batte) return ShowOutsideBattle();
    if (m_MonsterInfoPopup) m_MonsterInfoPopup->Open();
}

void CUIWorldBossMain::OnClickEnterBattle() {
    if (m_BattleState != WorldBossState::Batte) return ShowOutsideBattle();
    if (const auto team = MakeTeamSetting()) team->Open();
}

// The line-up covers the whole window, over its dialogs.
Handle<CUIWorldBossTeamSetting> CUIWorldBossMain::MakeTeamSetting() {
    return MakePart(m_WorldBossTeamSettingItem, "CUIWorldBossTeamSetting", GetNode());
}

void CUIWorldBossMain::OnClickMoveShop() { CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::WORLD_BOSS, 0, 0); }

// Shows the previous season's ranking for the league that matches the player's current one.
// Without an earlier season or a current league, the tap does nothing.
void CUIWorldBossMain::OnClickFame() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto previous = boss.GetPreWorldBoss();
    const auto current = boss.m_CurrentLeagueTemplet;
    if (!previous || !current) return;
    const auto league = WorldBossRules::FameLeague(previous->ID, *current);
    if (!league) return;
    const auto open = [] {
        if (const auto fame = CUIManager::Instance().GetUI<CUIWorldBossFame>()) fame->OpenUI();
    };
    // A ranking that is already stored opens the window at once; otherwise the window opens when
    // the answer arrives.
    if (boss.m_ServerRankingDic.contains(league->ID)) return open();
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = league->ID;
    CNetwork::Request(request, Guard([open](Shared<CWebRES_WorldBossRankingList>) { open(); }));
}

void CUIWorldBossMain::OnClickMission() { Run(OpenMissions()); }

Routine CUIWorldBossMain::OpenMissions() {
    const auto row =
        EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MISSION, int(MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS));
    if (!row) co_return;
    // Waits until the event window is done, so that the red dot below reflects rewards taken in
    // it.
    if (const auto hub = CUIManager::Instance().GetUI<CUITotalEventPopup>()) co_await hub->OpenResult(row->ID);
    ShowNode(m_MissionRedDot, CWorldBossMissionManager::Instance().IsEnableGetReward());
}

void CUIWorldBossMain::OnClickCostumePreview() {
    const auto season = CPlayer::WorldBoss().m_CurrentWorldBossTemplet;
    if (!season || season->CostumeProductID == 0) return;
    const auto product = ProductTables::Instance().GetProductTemplet(season->CostumeProductID);
    // The product must sell a costume, because its ProductGoodsID is read as a costume ID from
    // here on.
    if (!product || product->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_COSTUME) return;
    const int costumeID = product->ProductGoodsID;
    if (!CharacterTables::Instance().GetCostumeTemplet(costumeID)) return;
    const int productID = product->ID;
    // The costume's bundles are made ready first, and the preview opens in the callback. The
    // callback carries the two IDs and not the table rows.
    CUtils::EnsureCostumeTestBundles(costumeID, Guard([costumeID, productID] {
                                         if (const auto preview = CUIManager::Instance().GetUI<CUICostumePreviewMain>())
                                             preview->Open(costumeID, productID);
                                     }));
}
