#include "ui/archive/archive_character.h"
#include "ui/archive/archive_item.h"

#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "ui/archive/archive_character_info.h"
#include "ui/archive/archive_main.h"
#include "ui/controls/button.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <fmt/format.h>

// Archive levels

ArchiveLevels::Progress ArchiveLevels::Of(int completeCount) {
    const auto& tables = ArchiveTables::Instance();
    const auto reached = tables.GetArchiveBonusTempletByCount(completeCount);
    const auto next = tables.GetNextArchiveBonusTempletByCount(completeCount);
    Progress progress;
    progress.Count = completeCount;
    const int from = reached ? reached->CompleteCount : 0;
    progress.Target = next ? next->CompleteCount : from;
    progress.Gauge = progress.Target > from ? float(completeCount - from) / float(progress.Target - from) : 1.0f;
    progress.Level = reached ? reached->Level : 0;
    progress.StatID = reached ? reached->CharacterArchiveStatID : 0;
    return progress;
}

std::string ArchiveLevels::RateText(int rate) { return Format("+{0}%", fmt::format("{}", rate * 0.1f)); }

namespace {

struct StatRates {
    int Atk = 0, Def = 0, HP = 0;
};

StatRates RatesOf(int statID) {
    const auto stat = GrowthTables::Instance().GetCharacterArchiveStatTemplet(statID);
    return stat ? StatRates{stat->Atk_Rate, stat->Def_Rate, stat->HP_Rate} : StatRates{};
}

}  // namespace

// A character of the list

void CUIArchiveCharacterScrollCell::UpdateContent(const int& nCharID) {
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(nCharID);
    if (nCharID == 0 || !templet) return;
    GetNode()->SetName(std::to_string(nCharID));
    const auto owned = CPlayer::CharacterInventory().GetCharacterByID(nCharID);
    m_Thumbnail->SetData(nCharID, 0, templet->BasicStar, 0);
    m_Thumbnail->SetDim(!owned);
    m_RedDotImage->SetActive(CArchiveManager::Instance().CanGetCharacterReward(nCharID));
    m_NameText->SetText(GetML(templet->NameIDSymbol));

    const int got = CArchiveManager::Instance().GetCount(nCharID);
    const int all = int(ArchiveTables::Instance().GetArchiveCharacterTemplets(nCharID).size());
    m_GaugeImage->SetValueWithoutNotify(all > 0 ? float(got) / float(all) : 0.0f);
    m_GaugeText->SetText(Format("{0}/{1}", got, all));
}

void CUIArchiveCharacterScrollCell::Release() { m_Thumbnail->SetDim(false); }

// The archive levels

void CUIArchiveCharacterBonusScrollCell::UpdateContent(const CArchiveCharacterBonusCellData& data) {
    const auto level = ArchiveTables::Instance().GetArchiveBonusTemplet(data.m_ID);
    if (!level) return;
    m_CurrentObject->SetActive(data.m_ID == data.m_CurrentID);
    m_LevelText->SetText(Format("Lv.{0}", level->Level));
    m_ConditionText->SetText(Format("{0}", level->CompleteCount));
    const StatRates rates = RatesOf(level->CharacterArchiveStatID);
    m_AtkText->SetText(ArchiveLevels::RateText(rates.Atk));
    m_DefText->SetText(ArchiveLevels::RateText(rates.Def));
    m_HPText->SetText(ArchiveLevels::RateText(rates.HP));
}

void CUIArchiveCharacterBonusPopup::Open(int nCompleteCount) {
    const auto reached = ArchiveTables::Instance().GetArchiveBonusTempletByCount(nCompleteCount);
    m_Levels.clear();
    for (const auto level : ArchiveTables::Instance().GetArchiveBonusTemplets().All())
        m_Levels.push_back({level->ID, reached ? reached->ID : 0});
    GetNode()->SetActive(true);
    m_ScrollView->SetData(m_Levels, false, true);
}

void CUIArchiveCharacterBonusPopup::OnClickConfirm() { GetNode()->SetActive(false); }

// The tab

void CUIArchiveCharacter::Initialize() {
    if (m_IsInit) return;
    m_IsInit = true;
    m_ScrollView->OnClickAction = Guard([this](int id) { OnClickCharacter(id); });
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
}

void CUIArchiveCharacter::Open(int nTargetCharacterID) {
    Initialize();
    GetNode()->SetActive(true);
    m_BonusPopup->GetNode()->SetActive(false);
    if (m_FilterPopup) m_FilterPopup->GetNode()->SetActive(false);
    SetCharacterData();
    if (nTargetCharacterID != 0) OnClickCharacter(nTargetCharacterID);
    m_AllRewardButton->SetInteractable(CArchiveManager::Instance().IsNoticeCharacter());
}

void CUIArchiveCharacter::Close() {
    m_ScrollView->Release();
    if (m_FilterResult) m_FilterResult->Clear();
    m_nGradeFilter = m_nElementFilter = m_nClassFilter = 0;
    GetNode()->SetActive(false);
}

void CUIArchiveCharacter::SetCharacterData() {
    SetScrollView(m_nGradeFilter, m_nElementFilter, m_nClassFilter);

    const auto progress = ArchiveLevels::Of(CArchiveManager::Instance().CharRewardCount());
    m_GrowthGaugeImage->SetValueWithoutNotify(progress.Gauge);
    m_GrowthLevelText->SetText(Format("{0} Lv.{1}", GetML("SYS_ARCHIVE_CHARACTER_GROWTHGOAL"), progress.Level));
    m_GrowthCountText->SetText(Format("{0}/{1}", progress.Count, progress.Target));
    const StatRates rates = RatesOf(progress.StatID);
    m_GrowthStatStrText->SetText(ArchiveLevels::RateText(rates.Atk));
    m_GrowthStatDefText->SetText(ArchiveLevels::RateText(rates.Def));
    m_GrowthStatHPText->SetText(ArchiveLevels::RateText(rates.HP));
}

void CUIArchiveCharacter::SetScrollView(int nGradeFilter, int nElementFilter, int nClassFilter) {
    m_nGradeFilter = nGradeFilter;
    m_nElementFilter = nElementFilter;
    m_nClassFilter = nClassFilter;
    m_FilterActiveButton->SetActive(nGradeFilter != 0 || nElementFilter != 0 || nClassFilter != 0 ||
                                    m_FilterResult->IsFillteringNew());

    const auto playable = CharacterTables::Instance().GetPlayerableCharacters();
    const std::vector<Row<CCharacterTemplet>> source(playable.begin(), playable.end());
    m_FilteredIDList = MakeShared<std::vector<int>>();
    for (const auto& templet : CFilterResult::GetFilterCharacterTempletData(m_FilterResult, source))
        m_FilteredIDList->push_back(templet->ID);
    m_ScrollView->SetData(*m_FilteredIDList, false, true);
    m_NothingText->SetActive(m_FilteredIDList->empty());
}

void CUIArchiveCharacter::OnClickCharacter(int nID) { MoveToCharacterInfo(nID); }

void CUIArchiveCharacter::MoveToCharacterInfo(int nID) {
    CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>()->Open(nID, m_FilteredIDList);
}

void CUIArchiveCharacter::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            m_FilterResult = std::move(result);
            SetScrollView(m_nGradeFilter, m_nElementFilter, m_nClassFilter);
        }));
}

void CUIArchiveCharacter::OnClickCharacterBonus() { m_BonusPopup->Open(CArchiveManager::Instance().CharRewardCount()); }

void CUIArchiveCharacter::OnClickAllArchiveReawrd() { Run(CoClaimAll()); }

Routine CUIArchiveCharacter::CoClaimAll() {
    CWebREQ_ArchiveCharacterReward request;
    for (const auto& [characterID, types] : CArchiveManager::Instance().GetCharacterArchiveTypeDic()) {
        auto& claim = request.RewardCharacterList.emplace_back();
        claim.CharacterID = characterID;
        for (const auto type : types) claim.ArchiveCharacterTypeList.push_back(int(type));
    }
    if (request.RewardCharacterList.empty()) co_return;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    m_AllRewardButton->SetInteractable(false);
    CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
    SetCharacterData();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    if (const auto refresh = CUIArchiveMain::OnActionRefresh) refresh();
}
