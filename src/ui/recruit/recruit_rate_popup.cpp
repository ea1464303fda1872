#include "ui/recruit/recruit_rate_popup.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/text.h"

std::string CUIRecruitRateInfoPopup::GetRateText(float rate) { return Format("{0:0.####}%", rate); }

std::vector<CRecruitRateData> CUIRecruitRateInfoPopup::CreateCharacterRateDataList(const CRecruitGroupTemplet& group,
                                                                                   const std::vector<int>& targets) {
    std::vector<CRecruitRateData> rows;
    const RecruitTables& tables = RecruitTables::Instance();
    for (const auto& [grade, rate] : tables.GetRecruitGradeRateDic(group.ID)) {
        rows.push_back(
            {.m_eRowType = RATE_ROW_TYPE::GRADE, .m_Title = GetML(grade->Title), .m_Value = GetRateText(rate)});
        for (const auto& [recipe, share] : tables.GetRecruitCharacterRateDic(grade, rate, targets))
            rows.push_back({.m_eRowType = RATE_ROW_TYPE::CHARACTER,
                            .m_CharacterID = recipe->CharacterID,
                            .m_Value = GetRateText(share),
                            .m_ConditionLevel = recipe->ConditionLevel});
    }
    return rows;
}

Shared<WindowResult<>> CUIRecruitRateInfoPopup::Open(Row<CRecruitGroupTemplet> templet, std::vector<int> targetIDList) {
    const auto result = NewResult();
    m_RecruitGroupTemplet = templet;
    m_TargetIDList = std::move(targetIDList);
    if (!templet) {
        result->Done();
        return result;
    }
    OpenUI();
    return result;
}

void CUIRecruitRateInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    const bool incomplete = m_RecruitGroupTemplet->RecruitType == RECRUIT_TYPE::CUSTOM &&
                            !CRecruitManager::Instance()->RecruitCustomPickup.IsAllSelected();
    m_NoPickupText->GetNode()->SetActive(incomplete);
    m_ScrollView->GetNode()->SetActive(!incomplete);
    if (!incomplete) m_ScrollView->SetData(CreateCharacterRateDataList(*m_RecruitGroupTemplet, m_TargetIDList));
}

void CUIRecruitRateScrollCell::UpdateContent(const CRecruitRateData& row) {
    m_GradeObject->SetActive(row.m_eRowType == RATE_ROW_TYPE::GRADE);
    m_CharacterObject->SetActive(row.m_eRowType == RATE_ROW_TYPE::CHARACTER);
    if (row.m_eRowType == RATE_ROW_TYPE::GRADE) {
        m_GardeNameText->SetText(row.m_Title);
        m_GradeValueText->SetText(row.m_Value);
        return;
    }
    const auto character = CharacterTables::Instance().GetCharacterTemplet(row.m_CharacterID);
    if (!character) return;
    for (size_t i = 0; i < m_StarObjects.size(); ++i) m_StarObjects[i]->SetActive(int(i) < character->BasicStar);
    const std::string name = GetML(character->NameIDSymbol);

    // A character that a dungeon still locks shows what opens it, in place of a rate.
    const int dungeonID = RecruitTables::Instance().GetRecruitConditionDungeonID(row.m_ConditionLevel);
    if (dungeonID == 0 || CDungeonDataManager::Instance().IsDungeonClear(dungeonID)) {
        const bool nickname = CharacterTables::Instance().GetCharacterVisibleNickNameByID(row.m_CharacterID);
        m_CharacterNameText->SetText(!row.m_Title.empty() ? row.m_Title
                                     : nickname           ? GetML(character->NickNameIDSymbol) + " " + name
                                                          : name);
        m_CharacterValueText->SetText(row.m_Value);
        return;
    }
    m_CharacterNameText->SetText(name);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    const std::string place =
        area ? GetML(area->ShortNameIDSymbol) + " " + GetML(area->NameIDSymbol) : GetML(dungeon->NameIDSymbol);
    m_CharacterValueText->SetText(GetML("SYS_RECRUIT_CONDITION_DESC_001", place));
}
