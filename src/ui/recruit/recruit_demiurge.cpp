/*
 * Lets the player choose which demiurge banner is featured, beside two small popups that show a
 * condition and an opening animation. The selection popup keeps one banner as the one previewed: a
 * click in the character list swaps it and redraws the preview, and confirming asks a question
 * before the banner's id goes to the callback given at opening. Closing drops the banner, which is
 * also how a confirmation still waiting learns that it no longer counts.
 */
#include "ui/recruit/recruit_demiurge.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/shop/recruit_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/message_box.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/character_scroll_view.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

constexpr std::string_view DemiurgeBundle = "texture/demipopup";

// A null banner gives an empty list, so callers test only for emptiness.
std::vector<int> PickupsOf(const Shared<CUIRecruitData>& banner) {
    return banner ? banner->PickupIDList() : std::vector<int>{};
}

}  // namespace

int CUIRecruitDemiurgeSelectPopup::CurrentPickupCharID() const {
    const std::vector<int> ids = PickupsOf(m_CurrentRecruitData);
    // 0 stands for no banner or a banner without pick-ups.
    return ids.empty() ? 0 : ids.front();
}

void CUIRecruitDemiurgeSelectPopup::Open(std::function<void(int)> onConfirm) {
    m_OnClickConfirm = std::move(onConfirm);
    const int featured = CRecruitManager::Instance()->m_nDemiurgePickupID;
    m_CurrentRecruitData = CRecruitManager::Instance()->GetRecruitData(featured);
    // When the featured banner is not found the window stays shut and the callback is not called
    // from here.
    if (!m_CurrentRecruitData) {
        CDebug::Log(Format("Not found recruit group id : {0}", featured));
        return;
    }
    OpenUI();
}

void CUIRecruitDemiurgeSelectPopup::OnAwake() {
    CUIWindow::OnAwake();
    m_CharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickSelectDemi(id); });
}

void CUIRecruitDemiurgeSelectPopup::OnOpen() {
    // The popup's entrance plays its opening sound.
    PopupWindow::OnOpen();
    std::vector<int> demiurges;
    for (const auto& banner : CRecruitManager::Instance()->GetRecruitDataList(RECRUIT_TYPE::DEMIURGE)) {
        const std::vector<int> ids = PickupsOf(banner);
        // The list gets one cell for each banner with pick-ups, its first one, in the order the
        // manager gives the banners.
        if (!ids.empty()) demiurges.push_back(ids.front());
    }
    const int shown = CurrentPickupCharID();
    const auto at = std::ranges::find(demiurges, shown);
    m_CharacterScrollView->SetData(demiurges);
    m_CharacterScrollView->SelectCharacter(shown);
    // The position in the list is the cell number, so the third demiurge is cell 2; one that is
    // not in the list falls back to cell 0.
    m_CharacterScrollView->GotoCell(at == demiurges.end() ? 0 : int(at - demiurges.begin()), JumpOffset::Center);
    SetRecruitCharacter();
}

// Dropping the banner also ends a CoConfirm whose question is answered later, since it tests the
// banner again after the wait.
void CUIRecruitDemiurgeSelectPopup::OnClose() {
    // Its closing sound played as it began to close.
    m_CurrentRecruitData = nullptr;
    CUIWindow::OnClose();
}

void CUIRecruitDemiurgeSelectPopup::SetRecruitCharacter() {
    const int id = CurrentPickupCharID();
    const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
    // An id without a templet leaves the former names, art, skills and button as they stood.
    if (!character) return;
    m_NameText->SetText(GetML(character->NameIDSymbol));
    m_NickNameText->SetText(GetML(character->NickNameIDSymbol));
    m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
    m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
    // The background is declared optional for this window, so it may be absent.
    if (m_BGImage) {
        const auto texture = CResourceManager::Instance()->GetTexture(DemiurgeBundle, Format("T_Demi_{0}", id));
        // The image is hidden when its texture is missing; otherwise the art of the demiurge shown
        // before would stay behind the new name.
        m_BGImage->GetNode()->SetActive(bool(texture));
        if (texture) m_BGImage->SetTexture(texture);
    }

    // The demiurge at full power: the highest level, and the highest transcendence and skills of its stars.
    const GrowthTables& growth = GrowthTables::Instance();
    // The value is clamped to 1 to 255 before it is narrowed to a byte: 300 would otherwise wrap
    // round to 44, and 0 would leave the skills without a level.
    const int skill = growth.GetSkillMaxLevelByBasicStar(character->BasicStar);
    const auto preview = MakeShared<CCharacterData>(CharacterSetup{
        .UID = CCommonDefine::CHARACTER_TEMP_UID,
        .ID = id,
        .Level = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL),
        .Star = growth.GetCharacterMaxTranscendentByBasicStar(character->BasicStar),
        .SkillLevels = std::vector<uint8_t>(4, uint8_t(std::clamp(skill, 1, 255))),
    });
    // Its first, second, ultimate and chain passive skills.
    std::vector<Shared<CSkill>> skills;
    for (const Shared<CSkill>& skill : preview->SkillManager().GetSkillList())
        if (skill && int(skill->Type()) < 4) skills.push_back(skill);
    m_ScrollView->SetData(skills);
    m_ScrollView->ScrollEnable(skills.size() > 4);

    const bool featured = m_CurrentRecruitData->GroupID == CRecruitManager::Instance()->m_nDemiurgePickupID;
    m_ButtonSelect->SetInteractable(!featured);
}

void CUIRecruitDemiurgeSelectPopup::OnClickSelectDemi(int characterID) {
    // A click on the demiurge already shown returns early, which spares building the preview
    // character again.
    if (characterID == CurrentPickupCharID()) return;
    for (const auto& banner : CRecruitManager::Instance()->GetRecruitDataList(RECRUIT_TYPE::DEMIURGE)) {
        const std::vector<int> ids = PickupsOf(banner);
        // Every pick-up of a banner is searched, though the preview shows its first; the list
        // offers first pick-ups only, so the two agree for clicks that come from it.
        if (std::ranges::find(ids, characterID) == ids.end()) continue;
        m_CurrentRecruitData = banner;
        m_CharacterScrollView->SelectCharacter(characterID);
        SetRecruitCharacter();
        return;
    }
}

std::string CUIRecruitDemiurgeSelectPopup::ConfirmMessage(const std::string& nickname, const std::string& name) {
    return GetML("SYS_RECRUIT_SELECT_DEMIURGE_TOOLTIP_002") + "\n\n<color=#ad3132>[" + nickname + " " + name +
           "]</color>\n\n" + GetML("SYS_RECRUIT_SELECT_DEMIURGE_PERIOD_MSG") + "\n" +
           GetML("SYS_RECRUIT_SELECT_DEMIURGE_CONFIRM_MSG");
}

void CUIRecruitDemiurgeSelectPopup::OnClickConfirmButton() {
    if (!m_CurrentRecruitData) return;
    Run(CoConfirm());
}

Routine CUIRecruitDemiurgeSelectPopup::CoConfirm() {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(CurrentPickupCharID());
    if (!character) co_return;
    const std::string message = ConfirmMessage(GetML(character->NickNameIDSymbol), GetML(character->NameIDSymbol));
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_RECRUIT_SELECT_DEMIURGE_TITLE"), message)->ResultButton())
        co_return;
    // The popup may have closed while the question stood open; the choice is then void.
    if (!m_CurrentRecruitData) co_return;
    const int groupID = m_CurrentRecruitData->GroupID;
    // Taking the callback out of the member lets it run once at most for each opening, even if it
    // reopens this popup or closes it. The banner's id is copied first for the same reason, as
    // closing clears the banner.
    const auto confirm = std::move(m_OnClickConfirm);
    m_OnClickConfirm = nullptr;
    if (confirm) confirm(groupID);
    Close();
}

// The condition of the demiurge recruit

void CUIRecruitOpenDemiurgeConditionPopup::Open(int value, int val) {
    // This popup is shown by switching its node on, not through OpenUI, so it has to play both of
    // its sounds itself.
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    // The text takes the needed draws first and the draws made second, the reverse of the
    // parameters' order.
    m_ConditionText->SetText(GetML("SYS_RECRUIT_DEMIURGE_CONDITION_POPUP", val, value));
    GetNode()->SetActive(true);
}

void CUIRecruitOpenDemiurgeConditionPopup::OnClickConfirmButton() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The elemental banners' opening

void CUIRecruitElementalOpenPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
}
