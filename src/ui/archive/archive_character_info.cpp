/*
 * Drives the archive page of one hero and fills the list cells and panels it shows. Opening it
 * stores the hero's ID and the list to step through; SetCharacterData then sets up the model,
 * icons and name and ends in SetInfoTab, which fills the panel of one tab. The arrows return to
 * SetCharacterData by way of MoveToCharacter. A claim, for one step or for several, runs CoClaim
 * and then CoGetReward, which shows the rewards and, where the archive level rose, a popup. The
 * tabs share m_nCurrentCharacterID and m_HasCharacter, so both must be set before SetInfoTab runs.
 * A separate area list keeps its choice as an index into its data.
 */
#include "ui/archive/archive_character_info.h"

#include "data/dungeons/stage_tables.h"

#include "battle/rules/skill_manager.h"

#include "battle/rules/skill.h"

#include "ui/thumbnails/stat_lines.h"

#include "ui/team/skill_tooltip.h"

#include "ui/character/character_detail.h"

#include "assets/voice_manager.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/archive/archive_character.h"
#include "ui/archive/archive_main.h"
#include "ui/character/character_tooltips.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/transcendent_info.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/item_thumbnail.h"

#include <algorithm>

namespace {

// Rests on the order of the enum: the star kinds must stay at or below ACT_STAR_6 and the other
// kinds above it, or a step is shown with the wrong kind of numbers.
bool IsStarStep(ARCHIVE_CHARACTER_TYPE type) { return type <= ARCHIVE_CHARACTER_TYPE::ACT_STAR_6; }

// The archive level row that the present reward count reaches, or 0 when the count reaches none.
// CoClaim takes it before its request, so that CoGetReward can tell whether the claim raised the
// level.
int ReachedLevelID() {
    const auto reached =
        ArchiveTables::Instance().GetArchiveBonusTempletByCount(CArchiveManager::Instance().CharRewardCount());
    return reached ? reached->ID : 0;
}

/// The stars that a step of transcendence shows; nothing for a step the tables do not have.
std::string ShownStar(int basicStar, int star, int characterID) {
    const auto row = GrowthTables::Instance().GetCharacterTranscendent(basicStar, star, characterID);
    return row ? Format("{0}", row->ShowUIStar) : std::string();
}

}  // namespace

// A growth step

void CUIArchiveGrowthScrollCell::UpdateContent(const int& nID) {
    const auto step = ArchiveTables::Instance().GetArchiveCharacterTemplet(nID);
    // An ID of 0 or one without a row returns before any widget is touched.
    if (nID == 0 || !step) return;
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(step->CharacterID);
    const bool received = CArchiveManager::Instance().IsCompleteCharacterReward(nID);
    // A hero that is not owned counts as 0 progress, so its steps are still listed with their
    // goals.
    const int value = character ? character->GetArchiveGrowValueByType(step->ArchiveCharacterType) : 0;
    // The share is capped at a full gauge: 30 of 50 gives 0.6, and 70 of 50 gives 1.0 rather than
    // 1.4. A goal of 0 counts as full, which also avoids dividing by zero. The casts keep the
    // division from being done in whole numbers.
    m_GaugeImage->SetValueWithoutNotify(step->Value > 0 ? std::min(1.0f, float(value) / float(step->Value)) : 1.0f);
    m_StarImage->SetActive(IsStarStep(step->ArchiveCharacterType));

    if (IsStarStep(step->ArchiveCharacterType)) {
        const auto templet = CharacterTables::Instance().GetCharacterTemplet(step->CharacterID);
        const int basicStar = templet ? templet->BasicStar : 0;
        // Star steps pass both the goal and the progress through the transcendence table, because
        // the number shown to the player may differ from the stored one. The gauge and the claim
        // button go on comparing the stored values.
        const std::string target = ShownStar(basicStar, step->Value, step->CharacterID);
        const std::string now = ShownStar(basicStar, value, step->CharacterID);
        m_TitleText->SetText(GetML(step->NameIDSymbol, target));
        m_ValueText->SetText(Format("{0}/{1}", now, target));
    } else {
        m_TitleText->SetText(GetML(step->NameIDSymbol, step->Value));
        m_ValueText->SetText(Format("{0}/{1}", value, step->Value));
    }

    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(step->RewardID, false, false);
    // The row has room for one reward, so only the first is shown. The list may be empty or its
    // first entry null, and either one hides the thumbnail.
    const bool hasReward = !rewards.empty() && rewards.front();
    m_ItemThumbnail->GetNode()->SetActive(hasReward);
    if (hasReward) m_ItemThumbnail->SetData(rewards.front(), 1);

    m_CompleteObj->SetActive(received);
    // A claimed step swaps the button for the complete mark. An unclaimed one keeps the button in
    // sight, but it can be pressed only when the hero is owned and the goal is met: with a goal of
    // 5, a value of 4 leaves it disabled and 5 enables it.
    m_RewardButton->GetNode()->SetActive(!received);
    m_RewardButton->SetInteractable(!received && character && value >= step->Value);
}

void CUIArchiveGrowthScrollCell::Release() {
    if (!m_Thumbnail) return;
    m_Thumbnail->Release();
    CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

// The ability at each evolution step

void CUIArchiveCharacterAbility::Open(int nCharID) {
    m_nCurrentCharacterID = nCharID;
    // Must be reset before SetData, which reads this member for the arrow buttons and takes the
    // step to show from its argument.
    m_EvolutionValue = 0;
    m_MaxEvolution = 8;
    SetData(nCharID, 0);
}

// Shows the hero at one evolution step by building a throwaway character from the tables, so it
// works whether or not the hero is owned. Callers put the same step into m_EvolutionValue first;
// otherwise the arrows would disagree with the figures shown.
void CUIArchiveCharacterAbility::SetData(int nCharID, int nEvolution) {
    // The arrows stop at both ends: step 0 disables the previous one and step m_MaxEvolution the
    // next one.
    m_PrevEvolButton->SetInteractable(m_EvolutionValue > 0);
    m_NextEvolButton->SetInteractable(m_EvolutionValue < m_MaxEvolution);
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(nCharID);
    if (!templet) return;

    // The level shown is the one that the next evolution requires: step 0 takes RequireLevel from
    // the row whose EvolutionLevel is 1, step 3 from the row with 4. Where no such row exists, the
    // level stays 1.
    int level = 1;
    for (const auto step :
         GrowthTables::Instance().GetCharacterEvolutionTempletList(templet->Element, templet->BasicStar))
        if (step->EvolutionLevel == nEvolution + 1) level = step->RequireLevel;

    CharacterSetup setup{.UID = 0, .ID = nCharID, .Level = level, .Exp = 0, .Star = 0};
    // Each skill of the sample is set to level 5, whatever levels the player's own hero has.
    setup.SkillLevels.assign(templet->SkillIDs.size(), 5);
    const auto sample = MakeShared<CCharacterData>();
    sample->Initialize(setup);
    m_LevelText->SetText(Format("Lv.{0}", level));
    m_BattlePowerText->SetText(Format("{0:N0}", sample->BattlePower()));
    if (m_EvolutionEffect) m_EvolutionEffect->SetActive(nEvolution == m_MaxEvolution);
    // Set without notifying, so that matching the toggle to an arrow press is not taken for
    // another click on a step.
    m_EvolutionToggleGroup->SetIsOnWithoutNotify(nEvolution);

    const auto& stats = CUICharacterDetail::StatTypeDetailList;
    // The page may have more text slots than there are stats; the spare ones are hidden rather
    // than left with old text.
    for (size_t i = 0; i < m_StatTexts.size(); ++i) {
        m_StatTexts[i]->GetNode()->SetActive(i < stats.size());
        if (i < stats.size()) m_StatTexts[i]->SetStat(stats[i], sample, nullptr, true);
    }
    // The four skills of a hero's kit: the first, the second, the ultimate and the chain passive.
    std::vector<Shared<CSkill>> skills;
    // Only skill types 0 to 3 belong to the kit shown here; null entries and higher types are
    // passed over. The order is that of the skill list, and skills beyond the number of info slots
    // are not shown.
    for (const Shared<CSkill>& skill : sample->SkillManager().GetSkillList())
        if (skill && int(skill->Type()) < 4) skills.push_back(skill);
    for (size_t i = 0; i < m_SkillInfos.size(); ++i) {
        const bool shown = i < skills.size();
        m_SkillInfos[i]->GetNode()->SetActive(shown);
        if (shown) m_SkillInfos[i]->SetData(skills[i]);
    }
}

void CUIArchiveCharacterAbility::OnClickEvolution(int index) {
    m_EvolutionValue = index;
    SetData(m_nCurrentCharacterID, m_EvolutionValue);
}

void CUIArchiveCharacterAbility::OnClickPrevEvolution() {
    // Clamped here as well as by the disabled button, so a press at step 0 stays at 0.
    m_EvolutionValue = std::max(0, m_EvolutionValue - 1);
    SetData(m_nCurrentCharacterID, m_EvolutionValue);
}

void CUIArchiveCharacterAbility::OnClickNextEvolution() {
    // The same guard at the upper end: at step 8 of 8, another press shows step 8 again.
    m_EvolutionValue = std::min(m_MaxEvolution, m_EvolutionValue + 1);
    SetData(m_nCurrentCharacterID, m_EvolutionValue);
}

// The page

void CUIArchiveCharacterInfo::Open(int nCharID, Shared<std::vector<int>> filteredIDList) {
    m_nCurrentCharacterID = nCharID;
    // A missing list becomes an empty one, because the arrow handlers dereference it without a
    // null check. The list is shared with the caller, not copied.
    m_FilteredIDList = filteredIDList ? std::move(filteredIDList) : MakeShared<std::vector<int>>();
    // Comes last, since OnOpen reads the hero's ID stored above.
    OpenUI();
}

void CUIArchiveCharacterInfo::OnAwake() {
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickMainTab(index); }));
    // The claim button of a growth row reports a cell click, which arrives here with the step's
    // ID.
    m_GrowthScrollView->OnClickAction = Guard([this](int id) { OnClickGrowthReward(id); });
}

void CUIArchiveCharacterInfo::OnOpen() {
    // Hides a level popup left over from an earlier visit before the page is filled.
    m_ArchiveRewardPopup->SetActive(false);
    SetCharacterData(m_nCurrentCharacterID);
}

bool CUIArchiveCharacterInfo::IsLevelUpShown() const { return m_ArchiveRewardPopup->IsActive(); }

// Points the whole page at another hero, both on opening and when the arrows are used. The tab is
// chosen afresh each time, so the one the player had open is not kept.
void CUIArchiveCharacterInfo::SetCharacterData(int nCharID) {
    using enum ARCHIVE_CHARACTER_TAB_TYPE;
    // Tooltips still open describe the former hero, so they are closed first.
    OnBtnUpClass();
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(nCharID);
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(nCharID);
    m_HasCharacter = bool(character);
    // An owned hero starts on its growth rewards. For any other the growth tab would be empty, so
    // the page starts on ability, which is built from the tables alone.
    const ARCHIVE_CHARACTER_TAB_TYPE tab = m_HasCharacter ? GROWTH : ABILITY;
    // No notification here: OnClickMainTab would run while m_nCurrentCharacterID still names the
    // former hero.
    m_MainToggleGroup->SetIsOnWithoutNotify(int(tab));
    m_nCurrentCharacterID = nCharID;

    // The hero stands in the lobby's detail view, owned or not.
    if (const auto lobby = CLobbyScene::Instance())
        if (const auto view = lobby->DetailViewCharacter())
            view->LoadCharacterByID(nCharID, ANIMATION_TYPE::LOBBY_STAND, false, true);

    if (templet) {
        // A kind without a picture (a hero without a sub class) leaves its place empty.
        const auto setIcon = [](const Handle<Image>& image, Shared<Sprite> sprite) {
            // The sprite has to be tested before it is moved from on the next step; in the other
            // order the test would see an emptied pointer and hide the icon.
            image->GetNode()->SetActive(bool(sprite));
            image->SetSprite(std::move(sprite));
        };
        setIcon(m_ElementIconImage, CUICommonSprites::GetIcon(templet->Element));
        setIcon(m_ClassIconImage, CUICommonSprites::GetIcon(templet->Class));
        setIcon(m_SubClassIconImage, CUICommonSprites::GetIcon(templet->SubClass));
        SetName(GetML(templet->NameIDSymbol));
        // A hero without a voice actor's name shows a dash rather than the name's missing key.
        m_CvNameText->SetText(templet->CVNameIDSymbol ? GetML(CVoiceManager::GetCVID(templet)) : "-");
    }
    m_EmptyBubbleObj->SetActive(!m_HasCharacter);
    InitGetToolTip();
    // Calls SetInfoTab directly because OnClickMainTab ignores the tab that is already current,
    // and the new hero often lands on the same one.
    SetInfoTab(tab);
}

void CUIArchiveCharacterInfo::SetName(const std::string& name) {
    const Handle<RectTransform> rect = m_NameText->GetNode()->GetComponent<RectTransform>();
    // Undoes what a long name before this one may have left behind: the fitter goes back on and
    // shrinking goes off, so the new name is measured at its natural width.
    if (m_NameContentSizeFitter) m_NameContentSizeFitter->SetEnabled(true);
    m_NameText->SetBestFit(false);
    m_NameText->SetText(name);
    if (!rect) return;
    // The layout is rebuilt at once; without this the width read next would still be that of the
    // former name.
    RebuildLayoutNow(rect);
    if (rect->Width() <= m_NameMaxWidthSize) return;
    // Too wide: the fitter is switched off so that it does not drive the width again, and the text
    // shrinks into a fixed box. A name 420 wide ends up in 370, while one 300 wide has already
    // returned and keeps its 300.
    if (m_NameContentSizeFitter) m_NameContentSizeFitter->SetEnabled(false);
    m_NameText->SetBestFit(true);
    rect->SetSize(RectAxis::Horizontal, m_NameMaxWidthSize);
    if (const auto text = m_NameText->GetNode()->GetComponent<CUIText>()) text->UpdateRecalculateFontSize();
}

void CUIArchiveCharacterInfo::InitGetToolTip() {
    // The hint depends only on the hero, so it is built once per change of ID. The remembered ID
    // starts at 0, so a hero ID of 0 builds nothing at first.
    if (m_nCurrentCharacterID == m_InitGetToolTipID) return;
    m_InitGetToolTipID = m_nCurrentCharacterID;
    std::string hint = GetML("SYS_ARCHIVE_TOOLTIP_REWARDINFO");
    const auto profile = ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(m_nCurrentCharacterID);
    if (profile && !profile->GetToolTip.empty()) {
        const auto keys = Split(profile->GetToolTip, ',', EmptyParts::Skip);
        // Joins the translated sources behind the lead text with commas between them only: the
        // keys "A,B" add the text of A, then ", " and the text of B. Empty parts were dropped by
        // the split, so no stray comma appears.
        for (size_t i = 0; i < keys.size(); ++i) hint += (i == 0 ? "" : ", ") + GetML(keys[i]);
    }
    m_GetToolTipText->SetText(hint);
    m_GetToolTipBubbleText->SetText(hint);
}

// The episode list

void CUIArchiveEpisodeScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    // The base sets the cell up first; then the cell is given a way to ask this view whether it is
    // chosen. The question goes by data index, not by cell, so a cell reused for another row gets
    // the answer for its new row.
    CUIReuseScrollView<int>::InitializeCell(cell);
    // The cast gives null for a cell that does not support selection, and such a cell is left
    // alone.
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get()))
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectIndex; });
}

void CUIArchiveEpisodeScrollView::ClearSelection() {
    // No data index is ever -1, so every cell then finds itself not chosen.
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

// Turns an area's ID into its place in the list: with 10, 20 and 30 listed, choosing 20 stores 1.
// If an ID is listed twice, the first place is the one chosen. The index is not tied to the ID, so
// it has to be chosen again or cleared when the list changes.
void CUIArchiveEpisodeScrollView::SelectCell(int nID) {
    const std::vector<int>& data = *CellData();
    const auto found = std::ranges::find(data, nID);
    if (found == data.end()) return;
    m_CurrentSelectIndex = int(found - data.begin());
    UpdateCellsSelection();
}

void CUIArchiveEpisodeScrollCell::UpdateContent(const int& nID) {
    if (const Row<CAreaTemplet> area = StageTables::Instance().GetAreaTemplet(nID)) {
        m_NameText->SetText(GetML(area->NameIDSymbol));
        if (m_SelectNameText) m_SelectNameText->SetText(GetML(area->NameIDSymbol));
    }
    // Runs even when the area has no row, because a reused cell may still show the selection of
    // its former place.
    UpdateSelection();
}

// The plain name gives way to the selected look, so the two do not overlap.
void CUIArchiveEpisodeScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    m_NameText->GetNode()->SetActive(!selected);
    if (m_SelectObj) m_SelectObj->SetActive(selected);
}

// Shows one panel and fills it for the current hero. m_InfoPanels must follow the order of the
// enum, since a panel is found by the tab's number: growth is 0 and profile is 1.
void CUIArchiveCharacterInfo::SetInfoTab(ARCHIVE_CHARACTER_TAB_TYPE eType) {
    using enum ARCHIVE_CHARACTER_TAB_TYPE;
    m_eCurrentTabType = eType;
    for (size_t i = 0; i < m_InfoPanels.size(); ++i) m_InfoPanels[i]->SetActive(int(i) == int(eType));
    switch (eType) {
        case GROWTH:
            m_EmptyObj->SetActive(!m_HasCharacter);
            // The loop above has already switched the growth panel on, so for a hero that is not
            // owned it is switched off again and only the empty notice remains.
            if (m_HasCharacter)
                CheckAllReward();
            else
                m_InfoPanels[0]->SetActive(false);
            break;
        case PROFILE: {
            m_EmptyObj->SetActive(!m_HasCharacter);
            // The dash stands until an owned hero's date replaces it, so the former hero's date
            // does not linger.
            m_GetDateText->SetText("-");
            const auto character = CPlayer::CharacterInventory().GetCharacterByID(m_nCurrentCharacterID);
            if (!character) {
                m_InfoPanels[1]->SetActive(false);
                break;
            }
            m_GetDateText->SetText(
                GetML(CSystemString::SYS_MONTH_DAY, character->CreateTime.Month(), character->CreateTime.Day()));
            const auto profile = ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(m_nCurrentCharacterID);
            // Without a profile row the error is logged and the fields below are not filled; the
            // date is already set by then.
            if (!profile) {
                CDebug::LogError(Format("ArchiveCharacterProfileTemplet Error id : {0}", m_nCurrentCharacterID));
                break;
            }
            if (std::ranges::find(m_SpecialProfileUseCharacter, m_nCurrentCharacterID) !=
                std::end(m_SpecialProfileUseCharacter)) {
                m_HeightText->SetText(Format("{0}C", profile->Height));
                m_BirthdayText->SetText("-");
                m_WeightText->SetText("-");
            } else {
                m_HeightText->SetText(GetML(CSystemString::SYS_CHARACTER_HEIGHT_UNIT, profile->Height));
                m_WeightText->SetText(profile->Weight < 0
                                          ? GetML(CSystemString::SYS_CHARACTER_WEIGHT_UNIT, "???")
                                          : GetML(CSystemString::SYS_CHARACTER_WEIGHT_UNIT, profile->Weight));
                m_BirthdayText->SetText(profile->Birth());
            }
            m_StoryText->SetText(GetML(profile->ScenarioIDSymbol));
            // A long story starts at its top.
            if (const auto parent = m_StoryText->GetNode()->Parent())
                if (const auto rect = parent->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vec2(0, 0));
            break;
        }
        case ABILITY:
            m_EmptyObj->SetActive(false);
            // Opening starts at evolution step 0, so coming back to this tab does not keep the
            // step last looked at.
            m_CharacterAbility->Open(m_nCurrentCharacterID);
            break;
        case TRANSCENDENT: {
            m_EmptyObj->SetActive(false);
            const auto templet = CharacterTables::Instance().GetCharacterTemplet(m_nCurrentCharacterID);
            const auto steps = templet
                                   ? GrowthTables::Instance().GetCharacterTranscendentTempletList(templet->BasicStar, 0)
                                   : RowList<CCharacterTranscendentTemplet>{};
            // All slots are hidden first and only those with a step are shown again, so a hero
            // with fewer steps, or none, leaves nothing of the former one. The loop below is
            // bounded by both counts.
            for (const auto& info : m_CharacterTranscendentInfos) info->GetNode()->SetActive(false);
            if (!templet) break;
            // The steps as the tables give them, for a hero that need not be owned.
            for (size_t i = 0; i < steps.size() && i < m_CharacterTranscendentInfos.size(); ++i) {
                m_CharacterTranscendentInfos[i]->GetNode()->SetActive(true);
                m_CharacterTranscendentInfos[i]->SetDataUIArchiveCharacterInfo(steps[i], templet);
            }
            break;
        }
    }
}

void CUIArchiveCharacterInfo::OnClickSkillPractice() {
    CSceneManager::Instance().LoadSkillScene(MENU_STATE::ARCHIVE, m_nCurrentCharacterID, 0);
}

void CUIArchiveCharacterInfo::OnClickMainTab(int nIndex) {
    // A click on the tab already open does nothing; on the ability tab, for one, refilling would
    // throw the player back to step 0.
    if (nIndex != int(m_eCurrentTabType)) SetInfoTab(ARCHIVE_CHARACTER_TAB_TYPE(nIndex));
}

// Refreshes two things that differ: the IDs that can be claimed now, which the claim-all button
// sends, and the list of all the hero's steps, claimable or not, which the rows show.
void CUIArchiveCharacterInfo::CheckAllReward() {
    m_EnableGetRewardArchiveIDs = CArchiveManager::Instance().GetEnableCharacterReward(m_nCurrentCharacterID);
    std::vector<int> steps;
    for (const auto step : ArchiveTables::Instance().GetArchiveCharacterTemplets(m_nCurrentCharacterID))
        steps.push_back(step->ID);
    m_GrowthScrollView->SetData(steps, false, true);
}

// Claims a single step. The request names the hero and the kind of step rather than the step's ID;
// the ID travels along so that CoClaim can strike it off the claimable list.
void CUIArchiveCharacterInfo::OnClickGrowthReward(int nID) {
    const auto step = ArchiveTables::Instance().GetArchiveCharacterTemplet(nID);
    if (!step) {
        CDebug::LogError(Format("templet error id : {0}", nID));
        return;
    }
    WSArchiveCharacterRewardData claim;
    claim.CharacterID = step->CharacterID;
    claim.ArchiveCharacterTypeList = {int(step->ArchiveCharacterType)};
    Run(CoClaim({claim}, {nID}));
}

void CUIArchiveCharacterInfo::OnClickAllGrowthReward() {
    // With nothing to claim, no request is sent.
    if (m_EnableGetRewardArchiveIDs.empty()) return;
    WSArchiveCharacterRewardData claim;
    claim.CharacterID = m_nCurrentCharacterID;
    for (const int id : m_EnableGetRewardArchiveIDs)
        if (const auto step = ArchiveTables::Instance().GetArchiveCharacterTemplet(id))
            claim.ArchiveCharacterTypeList.push_back(int(step->ArchiveCharacterType));
    Run(CoClaim({claim}, m_EnableGetRewardArchiveIDs));
}

// Takes both lists by value: they must outlive the caller while the request is waited for, and
// claim-all passes the very member that is trimmed below.
Routine CUIArchiveCharacterInfo::CoClaim(std::vector<WSArchiveCharacterRewardData> claims,
                                         std::vector<int> claimedIDs) {
    // Must be read before the request, while the reward count is still the one from before the
    // claim.
    const int oldLevelID = ReachedLevelID();
    CWebREQ_ArchiveCharacterReward request;
    request.RewardCharacterList = std::move(claims);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer the claimable list is left as it is, so the player can try again.
    if (!answer) co_return;
    std::erase_if(m_EnableGetRewardArchiveIDs,
                  [&](int id) { return std::ranges::find(claimedIDs, id) != claimedIDs.end(); });
    co_await CoGetReward(answer->ResultInfoList, oldLevelID);
}

Routine CUIArchiveCharacterInfo::CoGetReward(RewardInfoList rewardInfos, int oldLevelID) {
    // Waits for the reward popup's result, so a level popup comes after the rewards and not on top
    // of them.
    co_await CUIManager::Instance().OpenReward(std::move(rewardInfos))->RewardResult();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();

    const auto& tables = ArchiveTables::Instance();
    const auto old = tables.GetArchiveBonusTemplet(oldLevelID);
    const auto reached = tables.GetArchiveBonusTempletByCount(CArchiveManager::Instance().CharRewardCount());
    // Levels are compared, not IDs, and having had no level counts as 0. From 3 to 4 the popup
    // opens; from 3 to 3 it does not; from 3 to 5 it opens once and names level 5.
    if (reached && reached->Level > (old ? old->Level : 0)) {
        m_ArchiveRewardPopup->SetActive(true);
        m_ArchiveLevelText->SetText(GetML("SYS_ACHIEVE_GROWTH_GOAL_TOOLTIP", reached->Level));
        // The popup tells of one stat only, the one that changes next after the old level's stat
        // row. Its rates before and after are then read from the old and the reached rows.
        const auto [stat, amount] =
            GrowthTables::Instance().GetNextChangeArchiveStat(old ? old->CharacterArchiveStatID : 0);
        (void)amount;
        m_ArchiveStatNameText->SetText(GetML(CSystemString::STAT_TYPE_NAMES[stat]));
        // The icons are laid out as attack, defence, health. Any other stat gives -1, which
        // matches no icon and hides all three.
        const int icon = stat == STAT_TYPE::ST_ATK   ? 0
                         : stat == STAT_TYPE::ST_DEF ? 1
                         : stat == STAT_TYPE::ST_HP  ? 2
                                                     : -1;
        for (size_t i = 0; i < m_ArchiveStatIcons.size(); ++i) m_ArchiveStatIcons[i]->SetActive(int(i) == icon);
        const auto rateOf = [&](int statID) {
            const auto row = GrowthTables::Instance().GetCharacterArchiveStatTemplet(statID);
            // A missing stat row counts as a rate of 0.
            return row ? row->GetStat(stat) : 0;
        };
        m_ArchiveStatCurrentText->SetText(ArchiveLevels::RateText(old ? rateOf(old->CharacterArchiveStatID) : 0));
        m_ArchiveStatNextText->SetText(ArchiveLevels::RateText(rateOf(reached->CharacterArchiveStatID)));
    }
    // Outside the level check, because the claimed rows must change to their complete state
    // whether or not the level rose.
    m_GrowthScrollView->UpdateCells();
}

// Steps back through the list and wraps around: with three heroes, index 0 goes to index 2. A hero
// that is not in the list gets -1 and also goes to the last one.
void CUIArchiveCharacterInfo::OnClickLeftButton() {
    const auto& list = *m_FilteredIDList;
    if (list.empty()) return;
    const auto at = std::ranges::find(list, m_nCurrentCharacterID);
    const int i = at == list.end() ? -1 : int(at - list.begin());
    MoveToCharacter(list[size_t(i - 1 < 0 ? int(list.size()) - 1 : i - 1)]);
}

void CUIArchiveCharacterInfo::OnClickRightButton() {
    const auto& list = *m_FilteredIDList;
    if (list.empty()) return;
    const auto at = std::ranges::find(list, m_nCurrentCharacterID);
    const int i = at == list.end() ? -1 : int(at - list.begin());
    // The mirror of the left button: the last entry wraps to the first. A hero that is not in the
    // list has index -1, so the step lands on 0, the first one.
    MoveToCharacter(list[size_t(i + 1 < int(list.size()) ? i + 1 : 0)]);
}

// Switches heroes only once the new one's bundles are ready; until then the page and its current
// ID stay with the old hero. The window may have been closed in the meantime, hence the check
// before it is filled.
void CUIArchiveCharacterInfo::MoveToCharacter(int nCharID) {
    CUtils::EnsureCharacterTestBundles(nCharID, CUtils::ReadyAction(Guard([this, nCharID] {
                                           if (IsOpen) SetCharacterData(nCharID);
                                       })));
}

// Holding an icon explains it, for a hero that the player owns.

void CUIArchiveCharacterInfo::OnBtnLongPressElement() {
    // Looked up again at each press, as the tooltip needs the owned character's own data and the
    // page keeps only a flag.
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(m_nCurrentCharacterID);
    if (!m_HasCharacter || !character) return;
    m_ElementToolTip->GetNode()->SetActive(true);
    m_ElementToolTip->SetData(*character);
}

void CUIArchiveCharacterInfo::OnBtnLongPressClass() {
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(m_nCurrentCharacterID);
    if (!m_HasCharacter || !character) return;
    m_BPToolTip->GetNode()->SetActive(true);
    m_BPToolTip->SetData(*character);
}

void CUIArchiveCharacterInfo::OnBtnLongPressSubClass() {
    // This tooltip needs only the table row, yet ownership is still required, as with the other
    // two icons.
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(m_nCurrentCharacterID);
    if (!m_HasCharacter || !templet) return;
    m_SubClassToolTip->GetNode()->SetActive(true);
    m_SubClassToolTip->SetData(templet->SubClass);
}

// Closes all three tooltips at once, so it does not matter which icon was held. SetCharacterData
// relies on it too.
void CUIArchiveCharacterInfo::OnBtnUpClass() {
    m_ElementToolTip->GetNode()->SetActive(false);
    m_BPToolTip->GetNode()->SetActive(false);
    m_SubClassToolTip->GetNode()->SetActive(false);
}

void CUIArchiveCharacterInfo::OnClickRewardPopup() { m_ArchiveRewardPopup->SetActive(false); }

TextHash CUIArchiveCharacterInfo::GetWindowNameID() { return CSystemString::SYS_MENU_ARCHIVE; }

void CUIArchiveCharacterInfo::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,  TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU,
                            TT_TITLE, TT_HELP,   TT_MAIL,        TT_CHAT};
}
