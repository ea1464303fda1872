#include "ui/guild/guild_raid_geis_select.h"

#include "base/format.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid.h"

#include <algorithm>

namespace {

Shared<CGuildRaidInfo> GeisRaid() { return CPlayer::Guild().m_RaidInfo; }

bool HoldsGeis(const RowList<CGuildRaidGeisTemplet>& list, const Row<CGuildRaidGeisTemplet>& geis) {
    return std::ranges::any_of(list, [&](const auto& row) { return row && geis && row->ID == geis->ID; });
}

void ShowGeisSlots(const std::vector<Handle<CUIGeisThumbnail>>& slots, const RowList<CGuildRaidGeisTemplet>& geis,
                   const CGuildRaidGeisScrollData& row) {
    const auto raid = GeisRaid();
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        const bool shown = i < geis.size() && geis[i];
        slot->GetNode()->SetActive(shown);
        if (!shown) continue;
        slot->SetData(geis[i]);
        const bool owned = raid && std::ranges::count(raid->m_GeisList, geis[i]->ID) > 0;
        slot->SetActiveLock(!owned);
        slot->SetActiveDimmd(!owned);
        slot->SetCheck(row.m_TempSelectGeis && HoldsGeis(*row.m_TempSelectGeis, geis[i]));
        slot->m_OnClickItem = row.m_OnClickGeis;
        slot->m_OnLongClickItem = row.m_OnLongClickGeis;
    }
}

}  // namespace

bool GuildRaidRules::ToggleGeis(RowList<CGuildRaidGeisTemplet>& selection, const Row<CGuildRaidGeisTemplet>& geis) {
    if (!geis) return false;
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

void CUIGuildRaidGeisSelectScrollCell::UpdateContent(const CGuildRaidGeisScrollData& row) {
    m_LevelText->SetText(GetML("SYS_GUILD_RAID_GRADE", row.m_nGrade));
    ShowGeisSlots(m_Boos1SlotItems, row.m_Boss1Templets, row);
    ShowGeisSlots(m_Boos2SlotItems, row.m_Boss2Templets, row);
}

void CUIGuildRaidGeisSelectPopup::Open(UI_GEIS_POPUP_TYPE popupType) {
    m_CurrentPopupType = popupType;
    m_TempSelectGeisTempletList.clear();
    if (const auto raid = GeisRaid())
        for (const int id : raid->SelectGeisIDs())
            if (const auto geis = GuildTables::Instance().GetGuildRaidGeisTemplet(id))
                m_TempSelectGeisTempletList.push_back(geis);
    OpenUI();
}

void CUIGuildRaidGeisSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    using enum UI_GEIS_POPUP_TYPE;
    const bool setting = m_CurrentPopupType == Setting;
    const bool table = m_CurrentPopupType != OwnedList;
    m_GeisSettingObj->SetActive(table);
    m_AcquireGeisObj->SetActive(m_CurrentPopupType == Setting || m_CurrentPopupType == OwnedList);
    m_SaveButton->GetNode()->SetActive(setting);
    m_CancelButton->GetNode()->SetActive(setting);
    m_ConfirmButton->GetNode()->SetActive(!setting);
    m_TitleText->SetText(GetML(setting ? "SYS_GUILD_RAID_GEIS_SETTING" : "SYS_GUILD_RAID_GEIS_INFO"));
    Redraw();
    if (!setting) m_PointText->SetText(GetML("SYS_GUILD_RAID_GEIS_GET"));
}

void CUIGuildRaidGeisSelectPopup::Redraw() {
    const auto raid = GeisRaid();
    const auto [boss1, boss2] = raid ? GuildTables::Instance().GetGuildRaidGeisTempletList(raid->m_nSeasonID)
                                     : std::pair<GeisByGrade, GeisByGrade>{};
    std::vector<CGuildRaidGeisScrollData> rows;
    for (size_t k = 0; k < boss1.size(); ++k) {
        CGuildRaidGeisScrollData& row = rows.emplace_back();
        row.m_nGrade = int(k) + 1;
        row.m_Boss1Templets = boss1[k];
        if (k < boss2.size()) row.m_Boss2Templets = boss2[k];
        row.m_OnClickGeis = Guard([this](CUIGeisThumbnail& slot) { OnClickGeis(slot); });
        row.m_OnLongClickGeis = [](CUIGeisThumbnail& slot) { slot.OpenTooltip(true); };
        row.m_TempSelectGeis = &m_TempSelectGeisTempletList;
    }
    m_ScrollView->SetData(rows);
    m_SelectedScrollView->SetData(m_TempSelectGeisTempletList);
    float sum = 0;
    for (const auto& geis : m_TempSelectGeisTempletList) sum += float(geis->GuildRaidPointIncrease) / 1000 * 100;
    m_PointText->SetText(GetML("SYS_GUILD_RAID_FINISH_POINT", Format(sum >= 0 ? "+{0}%" : "{0}%", sum)));
    m_PointText->SetColor(sum == 0  ? Color::Parse("#6D7680FF").value_or(Color::White)
                          : sum > 0 ? Color::Parse("#3494CAFF").value_or(Color::White)
                                    : Color::Parse("#EC4C4EFF").value_or(Color::White));
}

void CUIGuildRaidGeisSelectPopup::OnClickGeis(CUIGeisThumbnail& slot) {
    // Outside the setting the table only explains.
    if (m_CurrentPopupType != UI_GEIS_POPUP_TYPE::Setting) return slot.OpenTooltip(false);
    const Row<CGuildRaidGeisTemplet> geis = slot.m_Templet;
    if (!geis) return;
    if (!GuildRaidRules::ToggleGeis(m_TempSelectGeisTempletList, geis)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_RAID_GEIS_BOSS_CHANGE_TOOLTIP"), 2);
        return;
    }
    Redraw();
}

Routine CUIGuildRaidGeisSelectPopup::CoSave() {
    CWebREQ_GuildRaidGeisUpdate request;
    request.DeckNum = uint8_t(CPlayer::Deck().CurrentCharacterDeckIndex);
    for (const auto& geis : m_TempSelectGeisTempletList) request.SelectGeis.push_back(geis->ID);
    // A refused save keeps the popup open with what was chosen.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The team window asks with the bonus of what was saved.
    if (const auto raid = GeisRaid()) raid->CalcGeisPoint();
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
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidSelectGeisInfoPopup>())
        popup->Open(m_TempSelectGeisTempletList);
}
