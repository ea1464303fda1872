/*
 * Fills the views of a raid boss's grades: a sub boss's reward ladder, the list of main boss
 * grades and an item for entering a boss. Both grade popups get their rows from GradesOf when they
 * open. The reward popup passes them through LevelSteps and gives each widget its row and cleared
 * flag by one shared index, while the main boss cells mark themselves against the grade in the
 * player's raid info.
 */
#include "ui/guild/guild_raid_levels.h"

#include "base/format.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/loader/table_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// Rules

GuildRaidRules::GradeSteps GuildRaidRules::LevelSteps(const RowList<CGuildRaidGradeTemplet>& ordered, int shownGrade,
                                                      bool isClear) {
    GradeSteps steps;
    // Cleared runs parallel to the rows. With shownGrade 3 and isClear false, grades 1 and 2 are
    // cleared and Step is 2; with isClear true, every row is cleared and Step is 3. At grade 1,
    // not cleared, 1 - 1 gives 0 and the max lifts it to 1.
    for (const auto& row : ordered) steps.Cleared.push_back(row->Grade < shownGrade || isClear);
    steps.Step = std::max(1, isClear ? shownGrade : shownGrade - 1);
    return steps;
}

RowList<CGuildRaidGradeTemplet> GuildRaidRules::GradesOf(int seasonID, GuildRaidBossType group) {
    RowList<CGuildRaidGradeTemplet> grades;
    for (const auto& row : GuildTables::Instance().GetGuildRaidGradeTemplets(seasonID))
        if (row->GroupID == group) grades.push_back(row);
    // Both popups use a row's position as its place on screen, so the order has to come from
    // Grade; rows of equal grade keep their table order.
    std::ranges::stable_sort(grades, {}, [](const auto& row) { return row->Grade; });
    return grades;
}

// A sub boss's grades

void CUIGuildRaidLevelReward::SetData(const CGuildRaidGradeTemplet& grade, bool cleared) {
    m_Root->SetActive(true);
    m_StepImage->SetActive(cleared);
    m_GradeText->SetText(GetML("SYS_GUILD_RAID_GRADE", grade.Grade));
    const auto dungeon = TableLoader::GetTemplet<CDungeonTemplet>(grade.BossDungeonID);
    // A missing dungeon or a RewardID of 0 gives an empty list, which hides the slot; of a longer
    // list only the first item is shown.
    const auto items =
        dungeon && dungeon->RewardID ? CUtilUI::GetDisplayItemListFromRewardID(dungeon->RewardID) : DisplayItemList{};
    m_ClearRewardItem->GetNode()->SetActive(!items.empty());
    if (!items.empty()) {
        m_ClearRewardItem->SetData(items.front());
        m_ClearRewardItem->SetDim(cleared);
        m_ClearRewardItem->SetCheck(cleared);
    }
    for (size_t i = 0; i < m_GeisThumbnails.size(); ++i) {
        const auto& thumbnail = m_GeisThumbnails[i];
        // The widgets drive the loop: with three thumbnails and two rewards, the third gets id 0,
        // finds no geis and is hidden.
        const int id = i < grade.BossGeisRewardList.size() ? grade.BossGeisRewardList[i] : 0;
        const auto geis = id ? GuildTables::Instance().GetGuildRaidGeisTemplet(id) : nullptr;
        thumbnail->GetNode()->SetActive(bool(geis));
        if (!geis) continue;
        thumbnail->SetData(geis);
        thumbnail->SetCheck(cleared);
        thumbnail->SetActiveDimmd(cleared);
    }
}

void CUIGuildRaidLevelRewardPopup::Open(int guildRaidGradeID, bool isClear) {
    // Both fields must be set before OpenUI, because OnOpen reads them.
    m_GuildRaidGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(guildRaidGradeID);
    m_IsClearBoss = isClear;
    OpenUI();
}

void CUIGuildRaidLevelRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto shown = m_GuildRaidGradeTemplet;
    // The grade given to Open only picks the season and the boss, whose grades are then all
    // listed. If it is null there are no rows, each widget is hidden and the step is 1.
    const auto rows =
        shown ? GuildRaidRules::GradesOf(shown->GuildRaidID, shown->GroupID) : RowList<CGuildRaidGradeTemplet>{};
    const auto steps = GuildRaidRules::LevelSteps(rows, shown ? shown->Grade : 0, m_IsClearBoss);
    for (size_t i = 0; i < m_LevelRewards.size(); ++i) {
        if (i >= rows.size()) {
            m_LevelRewards[i]->GetNode()->SetActive(false);
            continue;
        }
        m_LevelRewards[i]->GetNode()->SetActive(true);
        m_LevelRewards[i]->SetData(*rows[i], steps.Cleared[i]);
    }
    // The range counts widgets, not rows: five widgets with three rows still give a maximum of 5.
    m_StepSlider->SetMaxValue(float(std::max<size_t>(m_LevelRewards.size(), 1)));
    m_StepSlider->SetValue(float(steps.Step));
}

// The main boss's grades

namespace {

// Gives 0 when the raid, its main boss or its grade row is absent; grades above 0 then show as
// neither current nor cleared.
int CurrentMainGrade() {
    const auto raid = CPlayer::Guild().m_RaidInfo;
    return raid && raid->m_MainBoss && raid->m_MainBoss->m_GradeTemplet ? raid->m_MainBoss->m_GradeTemplet->Grade : 0;
}

}  // namespace

void CUIGuildRaidBossLevelScrollCell::UpdateContent(const Row<CGuildRaidGradeTemplet>& grade) {
    // Stored before the null check, so a cell given an empty row drops its old grade and
    // OnClickMainBoss does nothing.
    m_GuildRaidGradeTemplet = grade;
    if (!grade) return;
    const int current = CurrentMainGrade();
    m_GradeText->SetText(GetML("SYS_GUILD_RAID_GRADE", grade->Grade));
    m_CurrentLevelImage->SetActive(grade->Grade == current);
    m_PlayingImage->SetActive(grade->Grade == current);
    m_HPText->SetText(Format("{0:N0}", grade->BossMonsterHP));
    m_PointText->SetText(Format("{0:N0}", grade->BossFinishPoint));
    m_ClearImage->SetActive(grade->Grade < current);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(grade->BossDungeonID);
    m_MainBossThumbnail->GetNode()->SetActive(bool(dungeon));
    if (dungeon) CExtension::SetBossThumbnail(m_MainBossThumbnail, dungeon);
}

void CUIGuildRaidBossLevelScrollCell::OnClickMainBoss() {
    if (!m_GuildRaidGradeTemplet) return;
    const auto boss = CGuildRaidInfo::GetCharacterDataByDungeonID(m_GuildRaidGradeTemplet, 0);
    if (!boss) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(boss);
    popup->SetBattlePowerRootObjectActive(false);
}

// A boss to enter

void CUIGuildRaidBossEnterItem::SetData(int nRaidSlotID, SlotAction onClickEnter, SlotAction onClickBattleHistory) {
    m_RaidSlotID = nRaidSlotID;
    m_OnClickEnter = std::move(onClickEnter);
    m_OnClickBattleHistory = std::move(onClickBattleHistory);
    for (const auto& text : {m_NormalLevelNameText, m_DieLevelNameText, m_NormalHPText, m_DieHPText}) text->SetText("");
    m_NormalLevelNameText->GetNode()->SetActive(true);
    m_NormalHPText->GetNode()->SetActive(true);
    m_DieLevelNameText->GetNode()->SetActive(false);
    m_DieHPText->GetNode()->SetActive(false);
    m_BoosThumbnailImage->SetColor(Color::White);
    m_BoosElementTypeIconImage->SetColor(Color::White);
    m_CurrentHpRateImage->SetFillAmount(1.0f);
}

void CUIGuildRaidBossEnterItem::OnClickEnterButton() {
    // Runs a copy, so the callable stays alive even if the action replaces the member through
    // SetData.
    if (const auto action = m_OnClickEnter) action(m_RaidSlotID);
}

void CUIGuildRaidBossEnterItem::OnClickBattleHistoryButton() {
    if (const auto action = m_OnClickBattleHistory) action(m_RaidSlotID);
}

void CUIGuildRaidBossLevelInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (m_TitleText) m_TitleText->SetText("");
    const auto raid = CPlayer::Guild().m_RaidInfo;
    const auto grades = raid ? GuildRaidRules::GradesOf(raid->m_nSeasonID, GuildRaidBossType::MainBoss)
                             : RowList<CGuildRaidGradeTemplet>{};
    m_ScrollView->SetData(grades);
    const int current = CurrentMainGrade();
    const auto at = std::ranges::find_if(grades, [current](const auto& row) { return row->Grade == current; });
    // GotoCell gets the position in the sorted rows, not the grade: among grades 1 to 5, a current
    // grade of 4 gives index 3.
    if (at != grades.end()) m_ScrollView->GotoCell(int(at - grades.begin()));
}
