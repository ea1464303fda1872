/*
 * Runs the fusion of heroes: a list of fusions with an information panel and a 3D model, plus the
 * windows that raise a fused hero's level. A click on a list cell fills the panel and loads the
 * fused form's model, and the panel's buttons then start the requests for fusing or changing form.
 * The level windows keep a current and a target level and redraw from those numbers, taking costs
 * from FusionRules and held amounts from the item inventory. A request goes out after the cost has
 * been checked against what is held. Its answer leads to a callback given by the opener, which
 * redraws from the inventory.
 */
#include "ui/character/character_fusion.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/rules/skill.h"
#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "engine/input/input.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/character/character_info.h"
#include "ui/character/fusion_rules.h"
#include "ui/character/illust_view.h"
#include "ui/controls/button.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/icons.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/scenario/scenario_playback.h"
#include "ui/team/skill_tooltip.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <optional>
#include <utility>

using CExtension::SetActive;

namespace {

/// The back button of the touch view hides this long after the last touch.
constexpr float TouchViewButtonSeconds = 5;

/// Skills 19 to 21 of a record are the bursts of its burst entry.
constexpr size_t FirstBurstSkillSlot = 18;
/// Skill 23 of a fused form's record is its fusion passive.
constexpr size_t FusionPassiveSkillSlot = 22;

// An item missing from the inventory counts as 0. The function is also handed to
// FusionRules::Affordable as its lookup of held amounts, so its signature has to keep fitting
// there.
int64_t FusionHeld(int itemID) {
    const auto item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

// Gives an empty name when the table has no such hero, so a cell without a fusion shows blank
// text.
std::string FusionCharacterName(int characterID) {
    const auto row = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return row ? GetML(row->NameIDSymbol) : std::string();
}

// Builds a skill for display that belongs to no hero, hence the null passed to Initialize. An ID
// of 0 or less, or one without a table row, gives null, which callers take as the sign to hide or
// skip that skill.
Shared<CSkill> FusionSkillAtLevelOne(int skillID) {
    if (skillID <= 0) return nullptr;
    auto skill = MakeShared<CSkill>();
    skill->SetID(skillID);
    if (!skill->SkillTemplet) return nullptr;
    skill->Initialize(nullptr, 1);
    return skill;
}

// Null while there is no lobby scene, so each caller tests the result before touching the model.
Handle<CLobbyCharacterController> FusionDetailView() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    return lobby ? lobby->DetailViewCharacter() : nullptr;
}

// An empty name picks the form of GetML without an argument, so a text with a placeholder needs a
// name that is not empty.
void FusionTell(const char* key, const std::string& name = {}) {
    CUIManager::Instance().SimpleMessage(name.empty() ? GetML(key) : GetML(key, name), 2);
}

}  // namespace

// The list

void CUICharacterFusionCharacterScrollCell::UpdateContent(const CUICharacterFusionCharacterScrollData& data) {
    // A cell without a fusion row gets ID 0, and its name text then comes out empty.
    m_nFusionCharacterID = data.m_FusionTemplet ? data.m_FusionTemplet->ChangeCharID : 0;
    m_OnClickCell = data.m_OnClickCell;
    GetNode()->SetName(std::to_string(m_nFusionCharacterID));
    m_NameText->SetText(FusionCharacterName(m_nFusionCharacterID));
    if (m_BannerImage)
        m_BannerImage->SetSprite(CResourceManager::Instance()->GetSprite(
            RESOURCE_TYPE::RT_SPRITE_COMMON, Format("CM_TabBtn_Core_{0}", m_nFusionCharacterID)));
    SetSelect(data.m_bSelect);
    m_CompleteObject->SetActive(data.m_bComplete);
}

void CUICharacterFusionCharacterScrollCell::SetSelect(bool selected) { m_SelectObject->SetActive(selected); }

void CUICharacterFusionCharacterScrollCell::OnCellClick() {
    // The callback is copied before the call. The click redraws the list, and UpdateContent may
    // then replace m_OnClickCell while the function is still running.
    if (const auto click = m_OnClickCell) click(*this);
}

// The information panel

Shared<CCharacterData> CUICharacterFusionRightInfoItem::OriginalCharacter() const {
    // Asks the inventory afresh each time instead of using the hero kept by SetData, so a button
    // works on what the player holds at the tap. Null means no fusion is set or the base hero is
    // not owned.
    return m_nOriginalCharacterID != 0 ? CPlayer::CharacterInventory().GetCharacterByID(m_nOriginalCharacterID)
                                       : nullptr;
}

// Fills the panel for one fusion. The name and basic stars come from the base hero; nickname,
// element, class and skills come from the fused form. The hero's fusion state then decides which
// of the two roots and which button appear.
void CUICharacterFusionRightInfoItem::SetData(Row<CCharacterFusionTemplet> fusion, std::function<void()> onChangeData) {
    m_FusionTemplet = fusion;
    m_OnChangeData = std::move(onChangeData);
    m_nOriginalCharacterID = fusion ? fusion->CharacterID : 0;
    m_OriginalCharacterData = OriginalCharacter();
    const auto base = CharacterTables::Instance().GetCharacterTemplet(m_nOriginalCharacterID);
    const auto fused = fusion ? CharacterTables::Instance().GetCharacterTemplet(fusion->ChangeCharID) : nullptr;
    // The fusion row and both hero rows are needed below, so the panel hides itself if one of them
    // is missing.
    if (!fusion || !base || !fused) return GetNode()->SetActive(false);
    GetNode()->SetActive(true);

    m_NameText->SetText(GetML(base->NameIDSymbol));
    m_NickNameText->SetText(GetML(fused->NickNameIDSymbol));
    // Elements count from 0 here while classes and subclasses count from 1, hence the +1 in the
    // next two loops: element 2 lights m_ElementObjs[2], but class 2 lights m_ClassObjs[1].
    for (size_t i = 0; i < m_ElementObjs.size(); ++i) SetActive(m_ElementObjs[i], int(i) == int(fused->Element));
    for (size_t i = 0; i < m_ClassObjs.size(); ++i) SetActive(m_ClassObjs[i], int(i) + 1 == int(fused->Class));
    for (size_t i = 0; i < m_SubClassObjs.size(); ++i) SetActive(m_SubClassObjs[i], int(i) + 1 == int(fused->SubClass));

    const Shared<CCharacterData>& owned = m_OriginalCharacterData;
    // A hero that is not owned is drawn with evolution 1, and an owned one is held within 1 to 8
    // for the icon.
    const int evolution = owned ? std::clamp(int(owned->EvolutionLevel()), 1, 8) : 1;
    CUtilUI::SetCharacterEvolutionIcon(m_EvolutionImage, evolution);
    CUtilUI::SetStarImage(m_StarImages, base->BasicStar, owned ? owned->Star() : base->BasicStar, fused->Type);

    // The second story stays available to a fused hero; the branch for an unfused one takes the
    // button away again.
    SetActive(m_Story2Button, true);
    const bool isFused = owned && owned->FusionLevel != 0;
    m_FusionRoot->SetActive(isFused);
    m_NotFusionRoot->SetActive(!isFused);
    if (isFused) {
        m_FusionStoryText->SetText(GetML(fusion->FusionCompleteDescID));
    } else {
        SetActive(m_Story2Button, false);
        for (size_t i = 0; i < m_SkillGroups.size(); ++i) {
            // The panel may have more skill groups than the record has skills, so the index is
            // checked first, and a group without a skill is hidden.
            const Shared<CSkill> skill =
                i < fused->SkillIDs.size() ? FusionSkillAtLevelOne(fused->SkillIDs[i]) : nullptr;
            SetActive(m_SkillGroups[i], bool(skill));
            if (!skill) continue;
            if (skill->IsBurstEntryType() && skill->m_BurstSkillList.empty()) {
                // A burst entry with no burst skills yet is given those at indices 18, 19 and 20,
                // which are skills 19 to 21 of the record. Empty slots are skipped because the
                // helper returns null for them.
                for (size_t slot = FirstBurstSkillSlot; slot < FirstBurstSkillSlot + 3; ++slot)
                    if (const auto burst = FusionSkillAtLevelOne(fused->SkillIDs[slot])) skill->AddBurstSkill(burst);
            }
            m_SkillGroups[i]->SetData(skill);
        }
        // The exclusive item is found under the fused form's character ID, so the two tables share
        // that number. Without such an item the slot is hidden and both texts are emptied.
        const auto exclusive = ItemTables::Instance().GetItemTemplet(fusion->ChangeCharID);
        SetActive(m_ExclusiveItemSlot, bool(exclusive));
        if (exclusive) m_ExclusiveItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, exclusive->ID, 1);
        m_ExclusiveNameText->SetText(exclusive ? GetML(exclusive->NameIDSymbol) : std::string());
        m_ExclusiveDescText->SetText(exclusive ? GetML(exclusive->DescIDSymbol) : std::string());
        const Shared<CSkill> passive = FusionSkillAtLevelOne(fused->SkillIDs[FusionPassiveSkillSlot]);
        SetActive(m_FusionPassiveGroup, bool(passive));
        if (passive) m_FusionPassiveGroup->SetData(passive);
        // The two pages belong to the unfused view, which starts on the first one whenever the
        // panel is filled.
        m_nInfoIndex = 0;
    }

    // Exactly one of these four buttons shows. Not owned gives recruit, owned but unfused gives
    // start, fused and in this form gives manage, and fused but in another form gives the change.
    // The test of isFused comes before owned is read, since isFused implies an owned hero.
    SetActive(m_RecruitButton, !owned);
    SetActive(m_StartFusionButton, owned && !isFused);
    SetActive(m_ManageButton, isFused && owned->FusionCharID == fusion->ChangeCharID);
    SetActive(m_FusionButton, isFused && owned->FusionCharID != fusion->ChangeCharID);
    SetActive(m_FusionCancelButton, false);
    SetActive(m_LevelUpPopup, false);
    ShowPage();
}

void CUICharacterFusionRightInfoItem::ShowPage() {
    for (size_t i = 0; i < m_PageDots.size(); ++i) SetActive(m_PageDots[i], int(i) == m_nInfoIndex);
    for (size_t i = 0; i < m_PageObjects.size(); ++i) SetActive(m_PageObjects[i], int(i) == m_nInfoIndex);
}

void CUICharacterFusionRightInfoItem::OnClickPageMove() {
    // There are two pages, so one button swaps index 0 and 1.
    m_nInfoIndex = m_nInfoIndex == 0 ? 1 : 0;
    ShowPage();
}

void CUICharacterFusionRightInfoItem::OnClickRecruit() {
    CUIManager::MoveWindow(MENU_STATE::RECRUIT, int(RECRUIT_TYPE::CUSTOM), false);
}

void CUICharacterFusionRightInfoItem::OnClickStartFusion() { Run(CoStartFusion()); }

// Fuses the hero for the first time. The order is: bundles, question, star and cost checks,
// request, presentation, rewards, and last the model and the redraw. Leaving at any check before
// the request changes nothing on the server.
Routine CUICharacterFusionRightInfoItem::CoStartFusion() {
    // The row and the hero are held in locals because the routine waits several times, and SetData
    // may meanwhile put another fusion into the panel's fields.
    const auto fusion = m_FusionTemplet;
    const Shared<CCharacterData> owned = OriginalCharacter();
    if (!fusion || !owned) co_return;
    // The fused form's model and presentation come with it; nothing is asked before they are here.
    auto ready = MakeShared<std::optional<bool>>();
    // The result is shared with the callback, so it outlives whichever of the two ends first. An
    // empty optional means no answer yet, while true and false are both answers; the wait below
    // therefore tests has_value and not the value.
    CUtils::EnsureCharacterTestBundles(std::vector<int>{fusion->ChangeCharID},
                                       [ready](bool isReady) { *ready = isReady; });
    co_await Until([ready] { return ready->has_value(); });
    if (!**ready) co_return;
    // Fusing is the step to level 1 of the fusion's group, so that row holds its cost.
    const auto first = CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, 1);
    if (!first) co_return;
    const int64_t held = FusionHeld(first->RequireItemID);

    const std::string message = GetML("SYS_POPUP_CHARACTER_FUSION_ON_DESC_02", owned->Name()) + "\n" +
                                GetML("SYS_POPUP_CHARACTER_FUSION_ON_DESC_03");
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_CHARACTER_FUSION_ON_03"), message);
    // The box shows a needed item only when the first level names one.
    if (first->RequireItemID != 0) box->SetNeedItem(first->RequireItemID, int(first->RequireItemValue));
    const bool yes = co_await box->ResultButton();
    if (!yes) co_return;
    // The star condition is checked after the confirm and before the cost, so a hero short of both
    // gets the message about stars.
    if (owned->Star() < fusion->CharacterTransStar)
        co_return FusionTell("SYS_CHARACTER_FUSION_ON_FAIL_MSG", owned->Name());
    if (held < first->RequireItemValue) co_return FusionTell("SYS_NOT_ENOUGH_ASSET");

    CWebREQ_CharacterFusion request;
    request.CharUID = std::to_string(owned->UID);
    // Count is the number of levels to gain, not the level to reach; the first fusion gains one.
    request.Count = 1;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;

    // The old model leaves the view before the presentation starts, and the fused one is loaded
    // after it.
    if (const auto view = FusionDetailView()) view->RemoveCharacter();
    // Both the presentation and the reward popup are awaited, so the camera and the model are set
    // only after the player has finished with them.
    if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
        co_await directing->Open(fusion->ChangeCharID, true);
    if (!answer->ResultInfoList.empty())
        if (const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList))
            co_await popup->RewardResult();
    // The presentation leaves the camera on the lobby; the fused hero is shown where the window looks.
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(false);
    if (const auto view = FusionDetailView()) {
        view->LoadCharacterByID(fusion->ChangeCharID, ANIMATION_TYPE::LOBBY_ENTRY);
        view->SetRenderObjectActive(true);
    }
    // Called through a copy, since the redraw it starts can lead back to SetData, which overwrites
    // m_OnChangeData.
    if (const auto changed = m_OnChangeData) changed();
}

void CUICharacterFusionRightInfoItem::OnClickFusion() { Run(CoFusionChange()); }

// Changes the form of a hero that is already fused. The request carries the hero's UID and no
// target form. A hero at fusion level 0 is turned away here, because its first fusion goes through
// CoStartFusion.
Routine CUICharacterFusionRightInfoItem::CoFusionChange() {
    const Shared<CCharacterData> owned = OriginalCharacter();
    if (!owned || owned->FusionLevel == 0) co_return;
    CWebREQ_CharacterFusionChange request;
    request.CharUID = std::to_string(owned->UID);
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    if (const auto changed = m_OnChangeData) changed();
}

void CUICharacterFusionRightInfoItem::OnClickManage() {
    const Shared<CCharacterData> owned = OriginalCharacter();
    if (!owned) return;
    // The panel asks for an open fusion window, so ForgetModel is skipped when there is none. The
    // selected UID is set before the move, so it already names this hero when the next window
    // opens.
    if (const auto window = CUIManager::Instance().FindOpen<CUICharacterFusion>()) window->ForgetModel();
    CPlayer::SelectedCharacterUID = owned->UID;
    CUIManager::MoveWindow(MENU_STATE::CHARACTER_INFO, owned->ID(), false);
}

void CUICharacterFusionRightInfoItem::OnClickFusionGift() {
    // Opening by base hero ID puts the level window in its view-only mode, where neither the
    // level-up nor the lock button appears.
    if (const auto gift = CUIManager::Instance().GetUI<CUICharacterFusionGift>()) gift->Open(m_nOriginalCharacterID);
}

// The fusion level panel

void CUICharacterFusionLevelUpPopup::Open(Shared<CCharacterData> character, Row<CCharacterFusionTemplet> fusion,
                                          int currentLevel, int maxLevel, std::function<void()> onChange) {
    m_CharacterData = std::move(character);
    m_FusionTemplet = std::move(fusion);
    m_OnChange = std::move(onChange);
    m_nCurrentLevel = currentLevel;
    m_nMaxLevel = maxLevel;
    // The count starts at 1 even for a hero at its highest level. Redraw then switches the button
    // off: at 5 of 5 the target would be 6.
    m_nCount = 1;
    m_bSending = false;
    GetNode()->SetActive(true);
    Redraw();
}

// Redraws the panel from the current level, the highest level and the count, so each button
// handler changes the count and calls this.
void CUICharacterFusionLevelUpPopup::Redraw() {
    // Shows the current and the target level, not the highest one: level 2 with a count of 3 reads
    // 2/5.
    m_LevelText->SetText(Format("{0}/{1}", m_nCurrentLevel, m_nCurrentLevel + m_nCount));
    m_CountText->SetText(std::to_string(m_nCount));
    // One total per item: levels that ask for different items are never added together.
    const auto costs =
        FusionRules::LevelCost(FusionRules::LevelsOf(m_FusionTemplet ? m_FusionTemplet->FusionGroupID : 0),
                               m_nCurrentLevel, m_nCurrentLevel + m_nCount);
    // One verdict covers the whole list of costs, and it picks the colour of the complete text.
    // Costs are joined by commas, as in "30 A, 5 B".
    const bool enough = FusionRules::Affordable(costs, FusionHeld);
    std::string text;
    for (const FusionRules::Cost& cost : costs) {
        const auto item = ItemTables::Instance().GetItemTemplet(cost.ItemID);
        if (!text.empty()) text += ", ";
        text += Format("{0:N0} {1}", cost.Count, item ? GetML(item->NameIDSymbol) : std::string());
    }
    m_CostText->SetText(Format("<color={0}>{1}</color>", enough ? "#FFF08F" : "#A0A0A0", text));
    const bool item = !costs.empty();
    SetActive(m_CostItemSlot, item);
    // The slot has room for one item and takes the first cost, while the text above names each of
    // them.
    if (item) {
        m_CostItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, costs.front().ItemID, costs.front().Count);
        m_CostItemSlot->SetHaveCount(costs.front().Count, FusionHeld(costs.front().ItemID));
    }
    // The button follows the level limit alone. A shortage of items leaves it usable, and
    // CoLevelUp answers the tap with a message.
    m_LevelUpButton->SetInteractable(m_nCurrentLevel + m_nCount <= m_nMaxLevel);
}

void CUICharacterFusionLevelUpPopup::OnClickPlus() {
    // Grows while the target is below the highest level: from level 2 with a highest of 5 the
    // count stops at 3.
    if (m_nCurrentLevel + m_nCount < m_nMaxLevel) ++m_nCount;
    Redraw();
}

void CUICharacterFusionLevelUpPopup::OnClickMinus() {
    m_nCount = std::max(m_nCount - 1, 1);
    Redraw();
}

void CUICharacterFusionLevelUpPopup::OnClickMax() {
    // At the highest level the difference is 0, and the floor of 1 keeps the count in the range
    // Open and minus also keep.
    m_nCount = std::max(m_nMaxLevel - m_nCurrentLevel, 1);
    Redraw();
}

void CUICharacterFusionLevelUpPopup::OnClickMin() {
    m_nCount = 1;
    Redraw();
}

void CUICharacterFusionLevelUpPopup::OnClickClose() {
    // The panel cannot be closed between the request and its answer.
    if (!m_bSending) GetNode()->SetActive(false);
}

void CUICharacterFusionLevelUpPopup::OnClickLevelUp() {
    // m_bSending stands from the request to its answer and turns away further taps, which would
    // otherwise ask for the levels again.
    if (m_bSending || !m_CharacterData || !m_FusionTemplet) return;
    Run(CoLevelUp());
}

// Works the cost out again from the current numbers and does not rely on what Redraw showed.
Routine CUICharacterFusionLevelUpPopup::CoLevelUp() {
    const auto costs = FusionRules::LevelCost(FusionRules::LevelsOf(m_FusionTemplet->FusionGroupID), m_nCurrentLevel,
                                              m_nCurrentLevel + m_nCount);
    if (!FusionRules::Affordable(costs, FusionHeld)) co_return FusionTell("SYS_NOT_ENOUGH_ASSET");
    CWebREQ_CharacterFusion request;
    request.CharUID = std::to_string(m_CharacterData->UID);
    request.Count = m_nCount;
    m_bSending = true;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Cleared before the answer is tested, so after a failed request the panel is still open and
    // can be used or closed.
    m_bSending = false;
    if (!answer) co_return;
    GetNode()->SetActive(false);
    if (m_OnChange) m_OnChange();
}

// The fusion window

TextHash CUICharacterFusion::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CHARACTER_FUSION_TITLE"); }

void CUICharacterFusion::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_ALL_MENU, TT_MAIL, TT_CHAT};
}

// An ID of 0 opens the window on the first fusion and also forgets the shown model, so it is
// loaded again. The selection has to be set before OpenUI, because OnOpen reads it.
void CUICharacterFusion::Open(int fusionCharacterID) {
    m_nSelectedFusionCharacterID = fusionCharacterID;
    if (fusionCharacterID == 0) m_nCurrentModelCharacterID = 0;
    OpenUI();
}

// Rebuilds the list from the fusion table and the inventory, picks the entry to start on, and
// passes it through the same path as a click.
void CUICharacterFusion::OnOpen() {
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);
    m_Entries.clear();
    for (const auto fusion :
         CharacterTables::Instance().GetAllCharacterFusionTemplets().value_or(RowList<CCharacterFusionTemplet>{})) {
        const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(fusion->CharacterID);
        // An entry counts as complete once its base hero has a fusion level, whichever form the
        // hero is in now. The hero is null when not owned.
        m_Entries.push_back(
            {.m_FusionTemplet = fusion,
             .m_OnClickCell = Guard([this](CUICharacterFusionCharacterScrollCell& cell) { OnClickCell(cell); }),
             .m_bSelect = false,
             .m_bComplete = owned && owned->FusionLevel > 0,
             .m_CharacterData = owned});
    }
    SetActive(m_EmptyObject, m_Entries.empty());
    SetActive(m_RightInfo, !m_Entries.empty());
    // Returning here matters: with no entries the fallback below would read begin() of an empty
    // list.
    if (m_Entries.empty()) {
        m_ScrollView->SetData(std::vector<CUICharacterFusionCharacterScrollData>{});
        return;
    }
    auto chosen = std::ranges::find_if(m_Entries, [&](const CUICharacterFusionCharacterScrollData& entry) {
        return entry.m_FusionTemplet->ChangeCharID == m_nSelectedFusionCharacterID;
    });
    // An ID of 0 or one not in the table falls back to the first entry.
    if (chosen == m_Entries.end()) chosen = m_Entries.begin();
    chosen->m_bSelect = true;
    const int index = int(chosen - m_Entries.begin());
    // A copy, because the click below writes to m_Entries again.
    const CUICharacterFusionCharacterScrollData entry = *chosen;

    m_ScrollView->SetData(m_Entries, false, true);
    m_ScrollView->GotoCell(index, JumpOffset::First);
    m_ScrollView->RefreshCells();
    // The click handler changes the scroll view's own data, so the view has to be filled before
    // this call.
    OnClickCell(entry);
}

void CUICharacterFusion::OnClickCell(CUICharacterFusionCharacterScrollCell& cell) {
    const auto& entries = *m_ScrollView->CellData();
    // The cell's index is checked against the present data before it is used to read an entry.
    if (cell.DataIndex < 0 || size_t(cell.DataIndex) >= entries.size()) return;
    // A copy: the click redraws the list's entries.
    const CUICharacterFusionCharacterScrollData entry = entries[size_t(cell.DataIndex)];
    OnClickCell(entry);
}

// Selects a fusion for the list, the panel and the model together. Entries are matched by their
// fusion row, so exactly the entries with that row end up marked.
void CUICharacterFusion::OnClickCell(const CUICharacterFusionCharacterScrollData& entry) {
    if (!entry.m_FusionTemplet) return;
    // The scroll view's entries and m_Entries are marked alike, so that the list does not come
    // back with an older selection when either is used.
    for (auto& each : *m_ScrollView->CellData()) each.m_bSelect = each.m_FusionTemplet == entry.m_FusionTemplet;
    for (auto& each : m_Entries) each.m_bSelect = each.m_FusionTemplet == entry.m_FusionTemplet;
    m_ScrollView->UpdateCells();
    m_RightInfo->SetData(entry.m_FusionTemplet, Guard([this] { ChangeFusionData(); }));
    // Null for a hero the player does not own; OnClickCharacterEdit tests for that.
    m_CharacterData = CPlayer::CharacterInventory().GetCharacterByID(entry.m_FusionTemplet->CharacterID);
    ShowModel(entry.m_FusionTemplet->ChangeCharID);
    m_nSelectedFusionCharacterID = entry.m_FusionTemplet->ChangeCharID;
}

void CUICharacterFusion::ShowModel(int fusionCharacterID) {
    // The ID is recorded at the end of CoShowModel. OnDisable and Open with 0 reset it to 0, which
    // lets the same model be loaded again.
    if (fusionCharacterID == m_nCurrentModelCharacterID) return;
    CUtils::EnsureCharacterTestBundles(fusionCharacterID, Guard([this, fusionCharacterID] {
                                           // The bundles may arrive after the window has closed,
                                           // and then no model is loaded. A load still running is
                                           // stopped first, so two of them do not fill the same
                                           // view.
                                           if (!IsOpen) return;
                                           if (m_LoadModel) m_LoadModel.Stop();
                                           m_LoadModel = Run(CoShowModel(fusionCharacterID));
                                       }));
}

Routine CUICharacterFusion::CoShowModel(int fusionCharacterID) {
    // The window stays registered as blocked until the model has loaded. A routine stopped while
    // waiting does not reach the release at its end.
    CUIManager::Instance().RegisterBlockWindow(this);
    if (const auto view = FusionDetailView()) {
        view->SetDefaultTransform();
        co_await view->AsyncLoadCharacterByID(fusionCharacterID, ANIMATION_TYPE::LOBBY_STAND, false);
        view->SetRenderObjectActive(true);
    }
    m_nCurrentModelCharacterID = fusionCharacterID;
    CUIManager::Instance().ReleaseBlockWindow(this);
}

void CUICharacterFusion::OnDisable() {
    CUIWindow::OnDisable();
    m_nCurrentModelCharacterID = 0;
    if (m_LoadModel) m_LoadModel.Stop();
    // Stopping the load skips the release in CoShowModel, so it is done here.
    CUIManager::Instance().ReleaseBlockWindow(this);
}

void CUICharacterFusion::OnClose() {
    // This runs on each close, also when the touch view was not in use.
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustMode(false);
    // Leaving from the touch view: the next window places the camera itself.
    if (!std::exchange(m_bCheckTouch, false)) return;
    // Undoes by hand what SetTouchView(true) did. The flags are read and cleared in one step by
    // std::exchange, so a second close finds nothing left to undo.
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->IsTouchAble = false;
    if (std::exchange(m_bQuarterMode, false))
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(false);
    m_UIRoot->SetActive(true);
    m_ShowUIButton->SetActive(false);
    m_QuarterShowUIButton->SetActive(false);
    CUIManager::HideTopMenu(false);
}

void CUICharacterFusion::OnClickCharacterEdit() {
    if (!m_CharacterData) return;
    // The window drops its model before the move, as the panel's manage button also does.
    ForgetModel();
    CPlayer::SelectedCharacterUID = m_CharacterData->UID;
    CUIManager::MoveWindow(MENU_STATE::CHARACTER_INFO, m_CharacterData->ID(), false);
}

void CUICharacterFusion::OnClickIllust() {
    if (m_nSelectedFusionCharacterID != 0)
        CUIManager::Instance().GetUI<CUIIllustView>()->Open(m_nSelectedFusionCharacterID);
}

// The fused form practises at full power in its base hero's practice, and the window comes back on this fusion.
void CUICharacterFusion::OnClickSkillPractice() {
    const auto fusion =
        CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(m_nSelectedFusionCharacterID);
    if (fusion)
        CSceneManager::Instance().LoadSkillScene(MENU_STATE::CHARACTER_FUSION, fusion->ChangeCharID,
                                                 fusion->CharacterID);
}

void CUICharacterFusion::PlayStory(int scenarioID) {
    // An ID of 0 means the fusion has no such story, and the camera is left alone.
    if (scenarioID == 0) return;
    // The story is staged where the lobby's own scenes are; the window's view comes back once it is over.
    CUIManager::Instance().ChangeCamera(BG_TYPE::BT_LOBBY);
    // Without a lobby scene the scenario is started with no position.
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    Run(CUtilUI::PlayScenario({scenarioID}, lobby ? lobby->ScenarioPosition() : nullptr,
                              CPlayer::GetSelectedLobbyMainBGMName(), nullptr, false));
}

void CUICharacterFusion::OnClickStory1() {
    if (const auto fusion =
            CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(m_nSelectedFusionCharacterID))
        PlayStory(fusion->FusionScenarioID01);
}

void CUICharacterFusion::OnClickStory2() {
    if (const auto fusion =
            CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(m_nSelectedFusionCharacterID))
        PlayStory(fusion->FusionScenarioID02);
}

void CUICharacterFusion::OnClickHideUI() { SetTouchView(true); }

void CUICharacterFusion::OnClickShowUI() { SetTouchView(false); }

void CUICharacterFusion::OnClickQuarterTurn() { SetTouchView(true, true); }

void CUICharacterFusion::OnClickQuarterShowUI() { SetTouchView(false); }

// Enters or leaves the view without interface, in which the camera takes touches. A call for the
// state already set does nothing, so going from the plain view to the quarter turn means leaving
// first.
void CUICharacterFusion::SetTouchView(bool on, bool quarter) {
    if (m_bCheckTouch == on) return;
    m_bCheckTouch = on;
    // Leaving clears the quarter mode whatever the second argument is.
    m_bQuarterMode = on && quarter;
    if (const auto lobby = CLobbyScene::Instance()) {
        lobby->SetCharTrustMode(on);
        lobby->SetCharTrustQuarterTurn(m_bQuarterMode);
    }
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->IsTouchAble = on;
    m_UIRoot->SetActive(!on);
    CUIManager::HideTopMenu(on);
    // Both buttons start hidden; Update brings up the one of the current mode at the first touch.
    m_ShowUIButton->SetActive(false);
    m_QuarterShowUIButton->SetActive(false);
}

void CUICharacterFusion::Update() {
    if (!m_bCheckTouch) return;
    if (Input::WentDown(Key::Escape)) return SetTouchView(false);
    const Handle<Node> back = BackButtonOfMode();
    // Each frame with exactly one touch, or with the left button held, restarts the time. A touch
    // that ends at second 10 thus hides the button at second 15.
    if (Input::TouchCount() == 1 || Input::IsHeld(MouseButton::Left)) {
        back->SetActive(true);
        m_TouchTime = Time::UtcNow();
        return;
    }
    if (back->IsActive() && (Time::UtcNow() - m_TouchTime).TotalSeconds() >= TouchViewButtonSeconds)
        back->SetActive(false);
}

bool CUICharacterFusion::OnTopMenuBackStep() {
    // In the touch view the window's usual back step is not run; Escape is handled by Update,
    // which leaves that view first.
    if (m_bCheckTouch) return false;
    return CUIWindow::OnTopMenuBackStep();
}

// The fusion level window

TextHash CUICharacterFusionGift::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_CHARACTER_FUSION_LEVELUP_BUTTON");
}

void CUICharacterFusionGift::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_ALL_MENU, TT_MAIL, TT_CHAT};
}

// Opens the window for a hero that can be levelled. The ID of 0 marks this mode, and the other
// overload clears the hero and the callback, so nothing is left over from an earlier opening.
void CUICharacterFusionGift::Open(Shared<CCharacterData> character, std::function<void()> onLevelUp) {
    m_nCharacterID = 0;
    m_CharacterData = std::move(character);
    m_OnLevelUp = std::move(onLevelUp);
    OpenUI();
}

// Opens the window to look at a hero's fusion levels, owned or not.
void CUICharacterFusionGift::Open(int baseCharacterID) {
    m_nCharacterID = baseCharacterID;
    m_CharacterData = nullptr;
    m_OnLevelUp = nullptr;
    OpenUI();
}

Handle<CUICharacterFusionGiftSlotItem> CUICharacterFusionGift::SlotOfLevel(int level) const {
    // Level 1 sits at index 0. A level outside the slots gives null, which the callers test.
    return level >= 1 && size_t(level) <= m_SlotItems.size() ? m_SlotItems[size_t(level - 1)] : nullptr;
}

// Also called by CoLevelledUp to redraw after a level-up, so it must work on a window that is
// already open.
void CUICharacterFusionGift::OnOpen() {
    m_CurrentSelectSlotItem = nullptr;
    const int baseID = m_nCharacterID != 0 ? m_nCharacterID : (m_CharacterData ? m_CharacterData->ID() : 0);
    m_FusionTemplet = CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(baseID);
    m_nMaxLevel = m_FusionTemplet ? FusionRules::MaxLevel(FusionRules::LevelsOf(m_FusionTemplet->FusionGroupID)) : 0;
    // The view-only mode shows level 0, even for a hero that has already been fused.
    m_nCurrentLevel = m_nCharacterID == 0 && m_CharacterData ? m_CharacterData->FusionLevel : 0;
    for (size_t i = 0; i < m_SlotItems.size(); ++i) {
        const int level = int(i) + 1;
        SetActive(m_SlotItems[i], level <= m_nMaxLevel);
        m_SlotItems[i]->SetData(level, m_nCurrentLevel, Guard([this](int clicked) { OnClickLevelSlot(clicked); }));
    }
    m_LevelText->SetText(Format("{0}{1} / {2}", m_nCurrentLevel, GetML("SYS_PVE_LEVEL"), m_nMaxLevel));
    // Starts on the next level to gain, or on the highest once it is reached: 2 of 5 selects 3,
    // and 5 of 5 selects 5. A group without levels gives 0, and nothing is selected.
    const int selected = m_nCurrentLevel >= m_nMaxLevel ? m_nMaxLevel : m_nCurrentLevel + 1;
    if (selected >= 1) OnClickLevelSlot(selected);
}

void CUICharacterFusionGift::OnClickLevelSlot(int level) {
    const auto slot = SlotOfLevel(level);
    if (!slot || !m_FusionTemplet) return;
    // The old slot is cleared before the new one is lit, so a second click on the same slot leaves
    // it selected.
    if (m_CurrentSelectSlotItem) m_CurrentSelectSlotItem->SetSelect(false);
    slot->SetSelect(true);
    m_CurrentSelectSlotItem = slot;

    const auto row = CharacterTables::Instance().GetCharacterFusionLevelTemplet(m_FusionTemplet->FusionGroupID, level);
    m_TitleText->SetText(row ? GetML(row->FusionLevelName) : std::string());
    m_DescText->SetText(row ? GetML(row->FusionLevelDesc) : std::string());
    const bool hasCost = row && row->RequireItemID != 0;
    SetActive(m_CostItemSlot, hasCost);
    if (hasCost) {
        m_CostItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, row->RequireItemID, row->RequireItemValue);
        // A level still to come compares its cost with what is held. A level already reached shows
        // the plain cost, ticked and dimmed.
        if (level > m_nCurrentLevel) {
            m_CostItemSlot->SetCheck(false);
            m_CostItemSlot->SetHaveCount(row->RequireItemValue, FusionHeld(row->RequireItemID));
        } else {
            m_CostItemSlot->SetCount(row->RequireItemValue);
            m_CostItemSlot->SetCheck(true);
            m_CostItemSlot->SetDim(true);
        }
    }
    const bool viewOnly = m_nCharacterID != 0 || !m_CharacterData;
    // At level 2, level 3 offers the level-up, level 4 and above show the lock, and levels 1 and 2
    // show neither.
    SetActive(m_LevelUpButton, !viewOnly && level == m_nCurrentLevel + 1);
    SetActive(m_LockButton, !viewOnly && level > m_nCurrentLevel + 1);
}

void CUICharacterFusionGift::OnClickLevelUp() {
    if (!m_CharacterData) return;
    // The old level is taken now, because OnOpen overwrites m_nCurrentLevel before the effects are
    // chosen.
    const int before = m_nCurrentLevel;
    if (const auto popup = CUIManager::Instance().GetUI<CUICharacterFusionGiftLevelUpPopup>())
        popup->Open(m_CharacterData, Guard([this, before] { Run(CoLevelledUp(before)); }));
}

Routine CUICharacterFusionGift::CoLevelledUp(int before) {
    // Takes the hero from the inventory again by UID, so the redraw uses the state after the
    // level-up.
    m_CharacterData = CPlayer::CharacterInventory().GetCharacter(m_CharacterData->UID);
    if (!m_CharacterData) co_return;
    OnOpen();
    // Lights the levels just gained: going from 1 to 3 lights slots 2 and 3. This has to follow
    // OnOpen, since the slots' SetData turns the effect off.
    for (int level = before + 1; level <= m_nCurrentLevel; ++level)
        if (const auto slot = SlotOfLevel(level)) slot->SetLevelUpEffect(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Fusion_Enhance");
    // The opener is told before the wait, so its own display does not lag behind the effects.
    if (const auto levelUp = m_OnLevelUp) levelUp();
    co_await WaitRealSeconds(1.5f);
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_CHARACTER_FUSION_LEVELUP"), {}, 2);
    for (const auto& slot : m_SlotItems) slot->SetLevelUpEffect(false);
}

void CUICharacterFusionGiftSlotItem::SetData(int level, int fusionLevel, std::function<void(int level)> onClick) {
    m_nLevel = level;
    m_nFusionLevel = fusionLevel;
    m_OnClickSlotItem = std::move(onClick);
    // At fusion level 2, slots 1 and 2 are reached, slot 3 is the open one, and slot 4 and above
    // are locked. The three states exclude one another.
    const bool locked = fusionLevel < level - 1;
    const bool reached = fusionLevel >= level;
    m_LockLine->SetActive(locked);
    m_LockIcon->SetActive(locked);
    m_EnableLine->SetActive(level == fusionLevel + 1);
    m_LevelUpLine->SetActive(reached);
    m_AlreadyLevelUpEffect->SetActive(reached);
    m_LevelUpEffect->SetActive(false);
    m_SelectObject->SetActive(false);
    m_LevelText->SetText(Format("{0}{1}", level, GetML("SYS_PVE_LEVEL")));
}

void CUICharacterFusionGiftSlotItem::OnClickSlot() {
    if (const auto click = m_OnClickSlotItem) click(m_nLevel);
}

// The level-up popup

void CUICharacterFusionGiftLevelUpPopup::Open(Shared<CCharacterData> character, std::function<void()> onLevelUp) {
    m_CharacterData = std::move(character);
    m_OnLevelUp = std::move(onLevelUp);
    m_bSending = false;
    m_FusionTemplet = m_CharacterData
                          ? CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(m_CharacterData->ID())
                          : nullptr;
    const int groupLevels =
        m_FusionTemplet ? FusionRules::MaxLevel(FusionRules::LevelsOf(m_FusionTemplet->FusionGroupID)) : 0;
    m_nNowLevel = m_CharacterData ? m_CharacterData->FusionLevel : 0;
    // The popup has one text per level, so the highest level offered is also limited by the number
    // of texts.
    m_nMaxLevel = std::min(int(m_EffectTexts.size()), groupLevels);
    // Proposes one level more than now, or the highest if there is none above. At the highest
    // level nothing is left to gain, and a confirm just closes the popup.
    m_nSelectLevel = std::min(m_nNowLevel + 1, m_nMaxLevel);
    m_Slider->SetMinValue(1);
    // The floor of 1 keeps the slider's upper end from falling below its lower end when there are
    // no levels.
    m_Slider->SetMaxValue(float(std::max(m_nMaxLevel, 1)));
    OpenUI();
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::Redraw() {
    const std::string level = GetML("SYS_PVE_LEVEL");
    m_LevelUpText->SetText(Format("{0}{1} > <color=#3494ca>{2}{3}</color>", m_nNowLevel, level, m_nSelectLevel, level));
    m_SelectLevelText->SetText(Format("{0}{1}", m_nSelectLevel, level));
    const int group = m_FusionTemplet ? m_FusionTemplet->FusionGroupID : 0;
    for (size_t a = 0; a < m_EffectTexts.size(); ++a) {
        const int each = int(a) + 1;
        const auto row = CharacterTables::Instance().GetCharacterFusionLevelTemplet(group, each);
        SetActive(m_EffectTexts[a], row && each <= m_nMaxLevel);
        if (!row) continue;
        // Texts up to the selected level are drawn stronger: with level 3 selected these are
        // indices 0 to 2.
        const char* colour = int(a) < m_nSelectLevel ? "#000000CC" : "#00000080";
        m_EffectTexts[a]->SetText(Format("<color={0}>{1}</color>", colour, GetML(row->FusionLevelDesc)));
    }

    // One total per item: levels that ask for different items are never added together.
    const std::vector<FusionRules::Cost> costs =
        FusionRules::LevelCost(FusionRules::LevelsOf(group), m_nNowLevel, m_nSelectLevel);
    // The first cost stands for the whole in the slot. An item ID of 0 means there is no cost, and
    // the slot is hidden.
    m_nItemID = costs.empty() ? 0 : costs.front().ItemID;
    m_nCostCount = costs.empty() ? 0 : costs.front().Count;
    m_nHvaeCount = FusionHeld(m_nItemID);
    const bool enough = FusionRules::Affordable(costs, FusionHeld);
    // The value is set without a notice, since OnSliderChanged itself ends in Redraw and the two
    // would call each other.
    m_Slider->SetValueWithoutNotify(float(std::max(m_nSelectLevel, 1)));
    // The slot beside it shows the item; only levels that ask for different items name each of them.
    std::string text = costs.size() <= 1 ? Format("{0:N0}", m_nCostCount) : std::string();
    // With one cost or none the loop gets an empty list, and the plain number set above stands,
    // which is 0 when nothing is selected to gain.
    for (const FusionRules::Cost& cost : costs.size() > 1 ? costs : std::vector<FusionRules::Cost>{}) {
        const auto item = ItemTables::Instance().GetItemTemplet(cost.ItemID);
        if (!text.empty()) text += ", ";
        text += Format("{0:N0} {1}", cost.Count, item ? GetML(item->NameIDSymbol) : std::string());
    }
    m_CostText->SetText(text);
    m_CostText->SetColor(enough ? Color::White : Color(1, 0, 0, 1));
    SetActive(m_CostItemSlot, m_nItemID != 0);
    if (m_nItemID != 0) {
        m_CostItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nItemID, m_nCostCount);
        m_CostItemSlot->SetHaveCount(m_nCostCount, m_nHvaeCount);
    }
}

void CUICharacterFusionGiftLevelUpPopup::OnSliderChanged(float value) {
    // Adding a half rounds to the nearest level: 2.6 gives 3 and 2.4 gives 2. Levels already
    // gained cannot be chosen, so at level 2 a handle dragged to 1 is put back on 2 by Redraw.
    m_nSelectLevel = std::clamp(int(value + 0.5f), m_nNowLevel, m_nMaxLevel);
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::OnClickPlus() {
    m_nSelectLevel = std::min(m_nSelectLevel + 1, m_nMaxLevel);
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::OnClickMinus() {
    // The selection may go down to the present level, where no level is gained, unlike the count
    // in the fusion level panel, which stops at 1.
    m_nSelectLevel = std::max(m_nSelectLevel - 1, m_nNowLevel);
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::OnClickMax() {
    m_nSelectLevel = std::max(m_nMaxLevel, m_nNowLevel);
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::OnClickMin() {
    m_nSelectLevel = m_nNowLevel;
    Redraw();
}

void CUICharacterFusionGiftLevelUpPopup::OnClickConfirm() {
    if (m_bSending) return;
    Run(CoConfirm());
}

// Sends the chosen levels and closes once they are granted. A failed request leaves the popup open
// with the same selection.
Routine CUICharacterFusionGiftLevelUpPopup::CoConfirm() {
    if (!m_CharacterData || !m_FusionTemplet) co_return;
    const auto costs =
        FusionRules::LevelCost(FusionRules::LevelsOf(m_FusionTemplet->FusionGroupID), m_nNowLevel, m_nSelectLevel);
    if (!FusionRules::Affordable(costs, FusionHeld)) co_return FusionTell("SYS_NOT_ENOUGH_ASSET");
    // Nothing was chosen to gain, so the popup closes without a request or a callback.
    if (m_nSelectLevel <= m_nNowLevel) {
        Close();
        co_return;
    }
    CWebREQ_CharacterFusion request;
    request.CharUID = std::to_string(m_CharacterData->UID);
    // The server is asked for the difference: from level 1 to 4 the count is 3.
    request.Count = m_nSelectLevel - m_nNowLevel;
    m_bSending = true;
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bSending = false;
    if (!answer) co_return;
    // Runs before Close and through a copy, so the function stays alive even if the callback opens
    // this popup anew.
    if (const auto levelUp = m_OnLevelUp) levelUp();
    Close();
}
