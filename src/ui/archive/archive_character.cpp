#include "ui/archive/archive_character.h"
#include "ui/archive/archive_item.h"

#include "assets/patch/download_manager.h"
#include "assets/sound_manager.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "ui/archive/archive_character_info.h"
#include "ui/archive/archive_main.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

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

std::string ArchiveLevels::RateText(int rate) { return Format("+{0}%", float(rate) * 0.1f); }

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
    m_PageSceollCell->EnableSynchroUI = false;
    m_PageSceollCell->UpdateContent(
        {.CharUID = owned ? owned->UID : 0, .ID = nCharID, .State = CHARPAGE_STATE::DEFAULT});
    // The card tells what the archive holds for the hero, not what the roster would.
    m_PageSceollCell->ShowRedDot(CArchiveManager::Instance().CanGetCharacterReward(nCharID));
    m_PageSceollCell->SetStar(templet->BasicStar, templet->BasicStar, templet->Type);
    m_PageSceollCell->HidePieces();
    m_NameText->SetText(GetML(templet->NameIDSymbol));

    const int got = CArchiveManager::Instance().GetCount(nCharID);
    const int all = int(ArchiveTables::Instance().GetArchiveCharacterTemplets(nCharID).size());
    m_GaugeImage->SetValueWithoutNotify(all > 0 ? float(got) / float(all) : 0.0f);
    m_GaugeText->SetText(Format("{0}/{1}", got, all));
}

void CUIArchiveCharacterScrollCell::Release() { m_PageSceollCell->Release(); }

// The archive levels

void CUIArchiveCharacterBonusScrollCell::UpdateContent(const CArchiveCharacterBonusCellData& data) {
    const auto level = ArchiveTables::Instance().GetArchiveBonusTemplet(data.m_ID);
    if (!level) return;
    m_CurrentObject->SetActive(data.m_ID == data.m_CurrentID);
    const auto show = [](const std::vector<Handle<Text>>& texts, const std::string& text) {
        for (const auto& each : texts) each->SetText(text);
    };
    show(m_LevelTexts, Format("Lv.{0}", level->Level));
    show(m_ConditionTexts, Format("{0}", level->CompleteCount));
    const StatRates rates = RatesOf(level->CharacterArchiveStatID);
    show(m_AtkTexts, ArchiveLevels::RateText(rates.Atk));
    show(m_DefTexts, ArchiveLevels::RateText(rates.Def));
    show(m_HPTexts, ArchiveLevels::RateText(rates.HP));
}

void CUIArchiveCharacterBonusPopup::Open(int nCompleteCount) {
    const auto reached = ArchiveTables::Instance().GetArchiveBonusTempletByCount(nCompleteCount);
    m_Levels.clear();
    for (const auto level : ArchiveTables::Instance().GetArchiveBonusTemplets().All())
        m_Levels.push_back({level->ID, reached ? reached->ID : 0});
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_ScrollView->SetData(m_Levels, false, true);
    const auto current = std::ranges::find_if(m_Levels, [](const auto& row) { return row.m_ID == row.m_CurrentID; });
    if (!m_Levels.empty())
        m_ScrollView->GotoCell(current == m_Levels.end() ? 0 : int(current - m_Levels.begin()), JumpOffset::Center);
}

void CUIArchiveCharacterBonusPopup::OnClickConfirm() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The tab

void CUIArchiveCharacter::Initialize() {
    if (m_IsInit) return;
    m_IsInit = true;
    m_ScrollView->OnClickAction = Guard([this](int id) { OnClickCharacter(id); });
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
    if (m_TabToggleGroup) m_TabToggleGroup->InitToggleGroup(Guard([this](int n) { OnClickMainTab(n); }));
    for (const auto& group : m_SubTabToggleGroups)
        if (group) group->InitToggleGroup(Guard([this](int n) { OnClickSubTab(n); }));
}

void CUIArchiveCharacter::Open(int nTargetCharacterID) {
    Initialize();
    GetNode()->SetActive(true);
    m_BonusPopup->GetNode()->SetActive(false);
    if (m_FilterPopup) m_FilterPopup->GetNode()->SetActive(false);
    m_CurrentTabType = ARCHIVE_CHARACTER_TAB::ALL;
    if (m_TabToggleGroup) m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    ShowSubTabs();
    SetCharacterData();
    RestoreScrollPosition();
    if (nTargetCharacterID != 0) OnClickCharacter(nTargetCharacterID);
    m_AllRewardButton->SetInteractable(CArchiveManager::Instance().IsNoticeCharacter());
}

void CUIArchiveCharacter::Close() {
    m_ScrollView->Release();
    if (m_FilterResult) m_FilterResult->Clear();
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

void CUIArchiveCharacter::OnClickCharacter(int nID) {
    if (!CBundleDownloadManager::Instance()->IsUsingLocalManifest()) return MoveToCharacterInfo(nID);
    CUtils::EnsureCharacterTestBundles(std::vector{nID}, CUtils::ReadyCallback(Guard([this, nID](bool ready) {
                                           if (ready) Run(CoMoveToCharacterInfoSafely(nID));
                                       })));
}

Routine CUIArchiveCharacter::CoMoveToCharacterInfoSafely(int nID) {
    CDebug::LogWarning(Format("[다운로드 안전장치] 캐릭터 {0} 다운로드 완료 - 번들 로더 안정화 대기 시작", nID));
    co_await WaitSeconds(0.2f);
    CDebug::LogWarning(Format("[다운로드 안전장치] 캐릭터 {0} 대기 종료 - 상세 페이지로 이동", nID));
    MoveToCharacterInfo(nID);
}

void CUIArchiveCharacter::MoveToCharacterInfo(int nID) {
    SaveScrollPosition();
    m_bNeedRestoreScrollPosition = true;
    CUIManager::Instance().GetUI<CUIArchiveCharacterInfo>()->Open(nID, m_FilteredIDList);
}

void CUIArchiveCharacter::SaveScrollPosition() {
    m_SavedScrollNormalizedPosition = m_ScrollView->GetNormalizedPosition();
}

void CUIArchiveCharacter::RestoreScrollPosition() {
    if (!m_bNeedRestoreScrollPosition) return;
    if (m_CoRestoreScrollPosition) m_CoRestoreScrollPosition.Stop();
    m_CoRestoreScrollPosition = Run(CoRestoreScrollPosition());
}

Routine CUIArchiveCharacter::CoRestoreScrollPosition() {
    co_await NextFrame();
    if (GetNode()->IsActiveInTree())
        m_ScrollView->SetNormalizedPosition(m_SavedScrollNormalizedPosition.x, m_SavedScrollNormalizedPosition.y);
    m_CoRestoreScrollPosition = nullptr;
    m_bNeedRestoreScrollPosition = false;
}

void CUIArchiveCharacter::OnClickMainTab(int nIndex) {
    if (nIndex == int(m_CurrentTabType)) return;
    m_CurrentTabType = ARCHIVE_CHARACTER_TAB(nIndex);
    m_CurrentSubTabType = -1;
    ShowSubTabs();
    // The whole list has no sub tab of its own to choose.
    if (m_CurrentTabType == ARCHIVE_CHARACTER_TAB::ALL) OnClickSubTab(0);
}

void CUIArchiveCharacter::ShowSubTabs() {
    for (size_t i = 0; i < m_SubTabToggleGroups.size(); ++i) {
        const bool shown = int(i) + 1 == int(m_CurrentTabType);
        m_SubTabToggleGroups[i]->GetNode()->SetActive(shown);
        if (shown) m_SubTabToggleGroups[i]->SetIsOnWithoutNotify(-1);
    }
}

void CUIArchiveCharacter::OnClickSubTab(int nIndex) {
    if (nIndex == m_CurrentSubTabType) return;
    CFilterResult& filter = *m_FilterResult;
    // The filter narrows by its selections, so a sub tab also makes its value the only one chosen.
    switch (m_CurrentTabType) {
        case ARCHIVE_CHARACTER_TAB::ALL: filter.Clear(); break;
        case ARCHIVE_CHARACTER_TAB::STAR:
            filter.Clear();
            filter.HashStar.insert(nIndex);
            filter.m_StarBornSelectSet = {CUIEnums::UI_FILTER_STAR(nIndex)};
            break;
        case ARCHIVE_CHARACTER_TAB::ELEMENT:
            filter.Clear();
            filter.HashElement.insert(CHARACTER_ELEMENT_TYPE(nIndex));
            filter.m_ElementSelectSet = {CHARACTER_ELEMENT_TYPE(nIndex)};
            break;
        case ARCHIVE_CHARACTER_TAB::CLASS:
            filter.Clear();
            filter.HashClass.insert(CHARACTER_CLASS_TYPE(nIndex));
            filter.m_ClassSelectSet = {CHARACTER_CLASS_TYPE(nIndex)};
            break;
        default: break;
    }
    m_CurrentSubTabType = nIndex;
    SetCharacterData();
}

void CUIArchiveCharacter::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            m_FilterResult = std::move(result);
            SetScrollView(m_nGradeFilter, m_nElementFilter, m_nClassFilter);
        }));
}

void CUIArchiveCharacter::OnClickCharacterBonus() { m_BonusPopup->Open(CArchiveManager::Instance().CharRewardCount()); }

void CUIArchiveCharacter::OnClickAllArchiveReawrd() {
    CWebREQ_ArchiveCharacterReward request;
    for (const auto& [characterID, types] : CArchiveManager::Instance().GetCharacterArchiveTypeDic()) {
        auto& claim = request.RewardCharacterList.emplace_back();
        claim.CharacterID = characterID;
        for (const auto type : types) claim.ArchiveCharacterTypeList.push_back(int(type));
    }
    // The callback form: a second tap while the claim is on its way is dropped, not sent after it.
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_ArchiveCharacterReward> answer) {
                          m_AllRewardButton->SetInteractable(false);
                          CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
                          SetCharacterData();
                          if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
                          m_ScrollView->UpdateCells();
                          if (CUIManager::Instance().IsOpen<CUIArchiveMain>())
                              if (const auto refresh = CUIArchiveMain::OnActionRefresh) refresh();
                      }));
}
