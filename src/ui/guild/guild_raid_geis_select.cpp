/*
 * Lets the player pick geis for the current team in a guild raid and shows which of them each
 * fallen sub boss grade has opened. Opening copies the raid's chosen ids into a working list of
 * table rows. Presses change that list alone, and Redraw then brings the table, the point text and
 * the list of chosen geis back in line with it. Saving sends the working list with the current
 * deck index, so closing without a save leaves the raid's own choice as it was. A second popup
 * only lists a set of geis for reading.
 */
#include "ui/guild/guild_raid_geis_select.h"

#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

Shared<CGuildRaidInfo> GeisRaid() { return CPlayer::Guild().m_RaidInfo; }

// Compares by ID, so two handles to the same geis match. A null on either side matches nothing.
bool HoldsGeis(const RowList<CGuildRaidGeisTemplet>& list, const Row<CGuildRaidGeisTemplet>& geis) {
    return std::ranges::any_of(list, [&](const auto& row) { return row && geis && row->ID == geis->ID; });
}

// Fills the slots from the front and switches off those past the end of the list or at a null row.
// With four slots and two geis, slots 0 and 1 show and slots 2 and 3 are hidden. Lock, mark and
// callbacks are set again on each pass, so a slot that showed another grade before keeps nothing
// of it.
void ShowGeisSlots(const std::vector<Handle<CUIGeisThumbnail>>& slots, const RowList<CGuildRaidGeisTemplet>& geis,
                   bool open, const CGuildRaidGeisScrollData& row) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        const bool shown = i < geis.size() && geis[i];
        slot->GetNode()->SetActive(shown);
        if (!shown) continue;
        slot->SetData(geis[i]);
        slot->SetActiveLock(!open);
        // The pointer is null in a default row, which then marks nothing as chosen.
        slot->SetActiveSelect(row.m_TempSelectGiesIDList && HoldsGeis(*row.m_TempSelectGiesIDList, geis[i]));
        slot->SetOnClickCB(row.m_OnClickGeis);
        slot->SetOnLongClickCB(row.m_OnLongClickGeis);
    }
}

// Without a boss no grade counts as fallen, so its whole side of the table stays locked.
int KilledGradesOf(const Shared<CGuildRaidBossInfo>& boss) {
    return boss ? GuildRaidRules::KilledGrades(boss->Grade, boss->m_nRemainHP) : 0;
}

// Goes from the boss to its grade row and on to that grade's dungeon. A gap anywhere in this chain
// hides the thumbnail.
void ShowSubBoss(const Handle<CUICharacterThumbnail>& thumbnail, const Shared<CGuildRaidBossInfo>& boss) {
    const auto grade = boss ? boss->m_GradeTemplet : nullptr;
    const auto dungeon = grade ? StageTables::Instance().GetDungeonTemplet(grade->BossDungeonID) : nullptr;
    thumbnail->GetNode()->SetActive(bool(dungeon));
    if (dungeon) CExtension::SetBossThumbnail(thumbnail, dungeon);
}

}  // namespace

bool GuildRaidRules::ToggleGeis(RowList<CGuildRaidGeisTemplet>& selection, const Row<CGuildRaidGeisTemplet>& geis) {
    if (!geis) return false;
    // Looks for the geis before the boss change rule is tested, so a chosen boss change can still
    // be taken out. With B and A chosen, pressing C gives C, B, A, and pressing B then gives C, A.
    const auto at = std::ranges::find_if(selection, [&](const auto& row) { return row && row->ID == geis->ID; });
    if (at != selection.end()) {
        selection.erase(at);
        return true;
    }
    const auto isChange = [](const auto& row) { return row && row->GeisType == GUILD_RAID_GEIS_TYPE::BOSS_CHANGE; };
    if (isChange(geis) && std::ranges::any_of(selection, isChange)) return false;
    selection.insert(selection.begin(), geis);
    return true;
}

// At grade 3 with 500 health left, 2 grades have fallen; with 0 left it is 3. Grade 0 with health
// left would give -1, which the lower bound turns into 0.
int GuildRaidRules::KilledGrades(int grade, int remainHP) { return std::max(0, remainHP > 0 ? grade - 1 : grade); }

// The table holds the change in thousandths: 150 counts as 15 per cent, and together with a -50
// the sum is about 10. The cast to float must come before the division, or whole number division
// would turn 150 / 1000 into 0.
float GuildRaidRules::GeisPointSum(const RowList<CGuildRaidGeisTemplet>& selection) {
    float sum = 0;
    for (const auto& geis : selection)
        if (geis) sum += float(geis->GuildRaidPointIncrease) / 1000 * 100;
    return sum;
}

void CUIGuildRaidGeisSelectScrollCell::UpdateContent(const CGuildRaidGeisScrollData& row) {
    m_Data = row;
    // A row without a grade stands for nothing.
    if (m_Root) m_Root->SetActive(row.m_nGrade > 0);
    m_LevelText->SetText(std::to_string(row.m_nGrade));
    ShowGeisSlots(m_Boos1SlotItems, row.m_Boss1Templets, row.m_bOpenLevel1, row);
    ShowGeisSlots(m_Boos2SlotItems, row.m_Boss2Templets, row.m_bOpenLevel2, row);
}

// Mode and list are set before OpenUI because OnOpen draws from both. The list is built anew from
// the raid, so choices left unsaved at the last closing are gone, and an id without a table row is
// left out.
void CUIGuildRaidGeisSelectPopup::Open(UI_GEIS_POPUP_TYPE popupType) {
    m_CurrentPopupType = popupType;
    m_TempSelectGeisTempletList.clear();
    if (const auto raid = GeisRaid())
        for (const int id : raid->m_SelectGeisIDs())
            if (const auto geis = GuildTables::Instance().GetGuildRaidGeisTemplet(id))
                m_TempSelectGeisTempletList.push_back(geis);
    OpenUI();
}

void CUIGuildRaidGeisSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    using enum UI_GEIS_POPUP_TYPE;
    // Set in every mode; OnClickCurrentSelectGeis itself ignores presses outside Setting.
    m_SelectedScrollView->OnClickAction =
        Guard([this](const Row<CGuildRaidGeisTemplet>& geis) { OnClickCurrentSelectGeis(geis); });
    switch (m_CurrentPopupType) {
        case Setting:
            m_GeisSettingObj->SetActive(true);
            m_AcquireGeisObj->SetActive(true);
            m_SaveButton->GetNode()->SetActive(true);
            m_CancelButton->GetNode()->SetActive(true);
            m_ConfirmButton->GetNode()->SetActive(false);
            m_TitleText->SetText(GetML("SYS_GUILD_RAID_GEIS_SETTING"));
            FillTable();
            m_SelectedScrollView->SetData(m_TempSelectGeisTempletList);
            SetPointText();
            return;
        case BossLevelInfo:
            // The table alone; the buttons stay as the template or the last opening left them.
            m_GeisSettingObj->SetActive(true);
            m_AcquireGeisObj->SetActive(false);
            m_TitleText->SetText(GetML("SYS_GUILD_RAID_GEIS_INFO"));
            FillTable();
            return;
        case BossLevelInfoAndOwnedList:
            m_GeisSettingObj->SetActive(true);
            m_AcquireGeisObj->SetActive(false);
            m_SaveButton->GetNode()->SetActive(false);
            m_CancelButton->GetNode()->SetActive(false);
            m_ConfirmButton->GetNode()->SetActive(true);
            m_TitleText->SetText(GetML("SYS_GUILD_RAID_GEIS_INFO"));
            FillTable();
            m_SelectedScrollView->SetData(m_TempSelectGeisTempletList);
            m_PointText->SetText(GetML("SYS_GUILD_RAID_GEIS_GET"));
            return;
        // The table is not filled here, as the object set inactive below is the one for the
        // settings.
        case OwnedList:
            m_GeisSettingObj->SetActive(false);
            m_AcquireGeisObj->SetActive(true);
            m_SaveButton->GetNode()->SetActive(false);
            m_CancelButton->GetNode()->SetActive(false);
            m_ConfirmButton->GetNode()->SetActive(true);
            m_SelectedScrollView->SetData(m_TempSelectGeisTempletList);
            m_PointText->SetText(GetML("SYS_GUILD_RAID_GEIS_GET"));
            return;
    }
}

// Builds one row per entry of the first boss's list, with grades counted from 1. If sub boss 1
// stands at grade 3 with health left, rows 1 and 2 are open on its side and row 3 is locked; the
// second boss's side is worked out on its own. Without a raid both lists are empty and the table
// is set to no rows.
void CUIGuildRaidGeisSelectPopup::FillTable() {
    const auto raid = GeisRaid();
    ShowSubBoss(m_SubBoss1Thumbnail, raid ? raid->m_SubBoss1 : nullptr);
    ShowSubBoss(m_SubBoss2Thumbnail, raid ? raid->m_SubBoss2 : nullptr);
    const auto [boss1, boss2] = raid ? GuildTables::Instance().GetGuildRaidGeisTempletList(raid->m_nSeasonID)
                                     : std::pair<GeisByGrade, GeisByGrade>{};
    const int killed1 = raid ? KilledGradesOf(raid->m_SubBoss1) : 0;
    const int killed2 = raid ? KilledGradesOf(raid->m_SubBoss2) : 0;
    std::vector<CGuildRaidGeisScrollData> rows;
    for (size_t k = 0; k < boss1.size(); ++k) {
        // This reference holds for the current pass only: the next emplace_back may move the
        // vector's storage.
        CGuildRaidGeisScrollData& row = rows.emplace_back();
        row.m_nGrade = int(k) + 1;
        row.m_bOpenLevel1 = row.m_nGrade <= killed1;
        row.m_bOpenLevel2 = row.m_nGrade <= killed2;
        row.m_Boss1Templets = boss1[k];
        if (k < boss2.size()) row.m_Boss2Templets = boss2[k];
        row.m_OnClickGeis = Guard([this](CUIGeisThumbnail& slot) { OnClickGiesSlotCB(slot); });
        row.m_OnLongClickGeis = Guard([this](CUIGeisThumbnail& slot) { OnLongClickGiesSlotCB(slot); });
        // A pointer to the popup's own list, not a copy. The cells therefore see each change to
        // the choice without new rows, but the list has to stay a member that is changed in place.
        row.m_TempSelectGiesIDList = &m_TempSelectGeisTempletList;
    }
    m_ScrollView->SetData(rows);
}

// Run this after each change to the working list. The table's rows stay the same, so its cells are
// only updated, while the list of chosen geis is handed over anew.
void CUIGuildRaidGeisSelectPopup::Redraw() {
    m_ScrollView->UpdateCells();
    SetPointText();
    m_SelectedScrollView->SetData(m_TempSelectGeisTempletList);
}

void CUIGuildRaidGeisSelectPopup::SetPointText() {
    const float sum = GuildRaidRules::GeisPointSum(m_TempSelectGeisTempletList);
    // Only the plus needs adding, since a negative number brings its own sign. Zero gets the plus
    // too.
    m_PointText->SetText(GetML("SYS_GUILD_RAID_FINISH_POINT", Format(sum >= 0 ? "+{0}%" : "{0}%", sum)));
    // One colour each for no change, a gain and a loss; white stands in if a colour text can't be
    // parsed.
    m_PointText->SetColor(sum == 0  ? Color::Parse("#6D7680FF").value_or(Color::White)
                          : sum > 0 ? Color::Parse("#3494CAFF").value_or(Color::White)
                                    : Color::Parse("#EC4C4EFF").value_or(Color::White));
}

void CUIGuildRaidGeisSelectPopup::OnClickGiesSlotCB(CUIGeisThumbnail& slot) {
    // Outside the setting the table only explains.
    if (m_CurrentPopupType != UI_GEIS_POPUP_TYPE::Setting) return slot.OpenTooltip(false);
    const Row<CGuildRaidGeisTemplet> geis = slot.m_Templet;
    if (!geis) return;
    // Null was ruled out above, so a refusal here can only be the second boss change that the
    // message explains.
    if (!GuildRaidRules::ToggleGeis(m_TempSelectGeisTempletList, geis)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_GEIS_BOSS_CHANGE_TOOLTIP"), 2);
        return;
    }
    Redraw();
}

void CUIGuildRaidGeisSelectPopup::OnLongClickGiesSlotCB(CUIGeisThumbnail& slot) { slot.OpenTooltip(true); }

// Only takes out, so the boss change rule needs no test here. A geis that is no longer in the list
// changes nothing and causes no redraw.
void CUIGuildRaidGeisSelectPopup::OnClickCurrentSelectGeis(const Row<CGuildRaidGeisTemplet>& geis) {
    if (m_CurrentPopupType != UI_GEIS_POPUP_TYPE::Setting || !m_GeisSettingObj->IsActive() || !geis) return;
    const auto at =
        std::ranges::find_if(m_TempSelectGeisTempletList, [&](const auto& row) { return row && row->ID == geis->ID; });
    if (at == m_TempSelectGeisTempletList.end()) return;
    m_TempSelectGeisTempletList.erase(at);
    Redraw();
}

Routine CUIGuildRaidGeisSelectPopup::CoSave() {
    CWebREQ_GuildRaidGeisUpdate request;
    request.DeckNum = uint8_t(CPlayer::Deck().CurrentCharacterDeckIndex);
    // Each entry is read without a null test: Open and ToggleGeis, which fill this list, let no
    // null in. An empty list is sent as such.
    for (const auto& geis : m_TempSelectGeisTempletList) request.SelectGeis.push_back(geis->ID);
    // A refused save keeps the popup open with what was chosen.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The team window that waits on this popup redraws the raid's rules and bonus once it has closed.
    Close();
}

// What the chosen geis do

void CUIGuildRaidSelectGeisInfoPopup::Open(RowList<CGuildRaidGeisTemplet> geis) {
    m_Datas = std::move(geis);
    OpenUI();
}

void CUIGuildRaidSelectGeisInfoPopup::Open(const std::vector<int>& geisIDs) {
    RowList<CGuildRaidGeisTemplet> geis;
    for (const int id : geisIDs)
        if (const auto row = GuildTables::Instance().GetGuildRaidGeisTemplet(id)) geis.push_back(row);
    Open(std::move(geis));
}

void CUIGuildRaidSelectGeisInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ScrollView->SetData(m_Datas);
}

void CUIGuildRaidGeisSelectPopup::OnClickPointInfoButton() {
    // The popup takes the list by value, so it shows the unsaved choice as it stands at the press.
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidSelectGeisInfoPopup>())
        popup->Open(m_TempSelectGeisTempletList);
}

// A slot of one geis

void CUIGuildRaidGeisSelectSlotItem::SetData(Row<CGuildRaidGeisTemplet> geis, bool bLock, bool bSelect,
                                             GeisAction onClick) {
    m_Templet = std::move(geis);
    m_bLock = bLock;
    m_OnClickItem = std::move(onClick);
    m_LockObject->SetActive(bLock);
    m_OpenObject->SetActive(!bLock);
    // A locked slot stops here, leaving the thumbnail under the hidden object with its earlier
    // content. OnClickItem tests the same flag.
    if (bLock) return;
    m_GeisThumbnail->SetData(m_Templet);
    m_GeisThumbnail->SetActiveSelect(bSelect);
    m_ValueText->SetText("");
}

void CUIGuildRaidGeisSelectSlotItem::OnClickItem() {
    if (m_bLock) return CDebug::LogWarning("lock");
    // The callback is copied before the call, so it lives on if it leads to a new SetData on this
    // slot, which replaces the member.
    if (const auto action = m_OnClickItem) action(m_Templet);
}
