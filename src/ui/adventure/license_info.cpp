/*
 * Fills the licence's own tab and the strip of level rewards inside it. Opening the tab writes the
 * player's picture, name, level and experience from the shared licence, then opens the strip,
 * which turns the adventure level missions into cells whose click action leads back to the strip.
 * A click on a claimable cell asks for the waiting rewards in one request; the answer moves the
 * tasks on and opens the strip again, so that list, bar and red dot are rebuilt. A change of title
 * runs apart from this: the confirmed choice goes to the server and is put on only after an answer
 * has come.
 */
#include "ui/adventure/license_info.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/archive/archive_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/adventure/license_main.h"
#include "ui/adventure/license_popups.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

// The localised name is itself the format: a text such as "Explorer {0}" with level 3 gives
// "Explorer 3".
std::string LevelName(const CAdventureLevelTemplet& level) {
    return Format(GetML(level.AdventureLevelName), level.AdventureLevel);
}

// The dot belongs to the main window, so nothing is done while that window is not open.
void RefreshLicenseRedDot() {
    if (Handle<CUIAdventureLicenseMain> main; CUIManager::Instance().IsOpen(main)) main->SetLevelRewardNotiObject();
}

// The worn title under the name; a player who wears none shows no line for it.
void ShowWornTitle(const Handle<Text>& label) {
    // The label has to be filled first, because its text then decides whether the line is shown.
    CPlayer::AdventureLicense().SetTitleText(label);
    label->GetNode()->SetActive(!label->GetText().empty());
}

}  // namespace

// ---- A level reward ----

void CUIAdventureLicenseLevelRewardScrollCell::UpdateContent(const CAdventureLicenseLevelRewardScrollData& data) {
    m_Data = data;
    const auto& task = data.m_MissionTaskData;
    if (!task) return;
    // The mission's target value doubles as the key of the adventure level that the cell names.
    if (const auto level = ChallengeTables::Instance().GetAdventureLevelTemplet(task->Templet->Value))
        m_LevelText->SetText(LevelName(*level));

    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(task->Templet->RewardID);
    m_ItemSlot->GetNode()->SetActive(!rewards.empty());
    // Only the first item of the reward is shown, even if the reward ID yields several.
    if (!rewards.empty()) {
        const auto& first = rewards.front();
        m_ItemSlot->SetData(first);
        // A title takes its name and description from the archive tables; other items, and a title
        // with no entry there, use the display item's own texts.
        const auto title = first->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_USER_TITLE
                               ? ArchiveTables::Instance().GetUserNickNameTemplet(first->m_nTempletID)
                               : nullptr;
        m_RewardNameText->SetText(title ? GetML(title->RewardNameID) : first->DisplayNameStr());
        m_RewardDescText->SetText(title ? GetML(title->RewardDescID) : first->DescNameStr());
    }
    using enum MISSION_TASK_STATUS;
    // Completed means reached but not yet claimed, done means claimed. A completed task shows the
    // button, the red dot and the reached mark; a done one the dim, the check and the reached
    // mark; any other just the plain mark.
    const bool claimable = task->TaskStatus == MST_COMPLETED;
    const bool claimed = task->TaskStatus == MST_DONE;
    m_ClaimButton->SetActive(claimable);
    m_RedDot->SetActive(claimable);
    m_DoneDim->SetActive(claimed);
    m_DoneCheck->SetActive(claimed);
    m_ReachedMark->SetActive(claimable || claimed);
    m_PlainMark->SetActive(!claimable && !claimed);
}

void CUIAdventureLicenseLevelRewardScrollCell::OnClickReward() {
    // The function is copied before the call, so it stays alive even if the cell is given new data
    // while it runs.
    if (const auto action = m_Data.m_OnClick) action(m_Data);
}

// ---- The level reward strip ----

float CUIAdventureLicenseLevelRewardItem::ProgressValue(int reached, int count) {
    if (reached <= 0) return 0;
    // This also keeps a count of 1 away from the division by count - 1 below.
    if (reached == 1 || count <= 1) return 0.5f;
    // The first reward sits at 0.5 and the last at the bar's full value, with the rest spread
    // evenly between. With 5 rewards, 1 reached gives 0.5, 3 give 2 + 0.5 + 2/4 * 0.5 = 2.75, and
    // 5 give 5.
    return float(reached - 1) + 0.5f + float(reached - 1) / float(count - 1) * 0.5f;
}

void CUIAdventureLicenseLevelRewardItem::Open() {
    GetNode()->SetActive(true);
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL);
    const MissionTasks tasks = missions ? missions->MissionTaskList : MissionTasks{};
    const int value = CPlayer::AdventureLicense().GetAdventureLevelMissionValue();

    int reached = 0;
    int lastClaimable = -1;
    int lastClaimed = -1;
    std::vector<CAdventureLicenseLevelRewardScrollData> entries;
    for (size_t k = 0; k < tasks.size(); ++k) {
        const auto& task = tasks[k];
        // A task still at zero takes the licence's value here, before its status is read below for
        // the counts.
        if (task->CurrentValue == 0) {
            task->SetValue(value);
            task->SetRank(task->CurrentRank);
        }
        using enum MISSION_TASK_STATUS;
        if (task->TaskStatus == MST_COMPLETED || task->TaskStatus == MST_DONE) ++reached;
        if (task->TaskStatus == MST_COMPLETED) lastClaimable = int(k);
        if (task->TaskStatus == MST_DONE) lastClaimed = int(k);
        entries.push_back(
            {task, Guard([this](const CAdventureLicenseLevelRewardScrollData& entry) { OnClickScrollCell(entry); })});
    }
    m_ScrollView->GetNode()->SetActive(true);
    m_ScrollView->SetData(std::move(entries));
    // The list moves to the last reward that can be claimed, else to the last one claimed, else it
    // stays put. For done, done, completed, completed, open it goes to index 3, and the bar stands
    // at 3.875 of 5.
    if (const int focus = lastClaimable >= 0 ? lastClaimable : lastClaimed; focus >= 0) m_ScrollView->GotoCell(focus);

    m_ProgressSlider->SetMinValue(0);
    // At least 1, so that an empty list still leaves the bar a range.
    m_ProgressSlider->SetMaxValue(float(std::max<size_t>(tasks.size(), 1)));
    m_ProgressSlider->SetValueWithoutNotify(ProgressValue(reached, int(tasks.size())));
    SetNotiObject();
}

void CUIAdventureLicenseLevelRewardItem::SetNotiObject() { RefreshLicenseRedDot(); }

// The bar's background is drawn first, the bar over it and the list over both.
void CUIAdventureLicenseLevelRewardItem::LateUpdate() {
    const Handle<Node> bar = m_ProgressSlider ? m_ProgressSlider->GetNode() : Handle<Node>();
    const Handle<Node> background = m_ProgressBackground;
    // The order is checked first, so that the nodes are not moved again on frames where it already
    // holds.
    const bool inPlace = bar && (background ? background->SiblingIndex() == 0 && bar->SiblingIndex() == 1 &&
                                                  background->Parent() == bar->Parent()
                                            : bar->SiblingIndex() == 0);
    if (inPlace) return;
    // The bar goes to the front first and the background after it, which pushes the bar to index
    // 1; the other way round the bar would end up beneath the background.
    if (bar) bar->SetAsFirstSibling();
    if (background) background->SetAsFirstSibling();
}

void CUIAdventureLicenseLevelRewardItem::OnClickScrollCell(const CAdventureLicenseLevelRewardScrollData& entry) {
    const auto& task = entry.m_MissionTaskData;
    if (!task || task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED) return;
    const auto category = task->MissionCategoryType();
    const auto missions = CMissionManager::Instance().GetMissionData(category);
    if (!missions) return;

    CWebREQ_MissionTaskReward request;
    request.Type = category;
    // The request carries every claimable task of the category, not just the one clicked.
    for (const auto& claimable : missions->CanGetRewardlMissionTaskList())
        request.TaskIDList.push_back(claimable->MissionTaskID());
    if (request.TaskIDList.empty()) return;
    const std::vector<int> ids = request.TaskIDList;
    CNetwork::Request(request, Guard([this, category, ids](Shared<CWebRES_MissionTaskReward> answer) {
                          CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
                          // The tasks are moved on locally before Open reads them again; otherwise
                          // the strip would still offer the rewards just taken.
                          CMissionManager::Instance().SetMissionRankUp(category, ids, 1);
                          CUIManager::Instance().UpdateTopMenuProperty();
                          Open();
                      }));
}

// ---- The licence's tab ----

void CUIAdventureLicenseInfoItem::Open() {
    GetNode()->SetActive(true);
    const CAdventureLicense& license = CPlayer::AdventureLicense();
    m_UserFrameItem->SetData(CPlayer::CharacterInventory().FavoriteCharacterUID(), CPlayer::SelectedFrameID);
    // A player's name is shown as it was typed.
    m_NameText->SetText(CPlayer::HeroName());

    const auto adventure = license.m_Templet;
    if (adventure)
        m_LicenseIcon->SetTexture(
            CResourceManager::Instance()->GetTexture(BundleNames::Tex_AdventureLicense, adventure->AdventureLevelIcon));
    std::string level = Format(GetML("SYS_ADVENTURE_LICENSE_RANK"), license.m_nLevel);
    if (license.GetIsMaxLevel()) level += "<color=#2babd5>(MAX)</color>";
    m_LevelText->SetText(level);
    m_LevelNameText->SetText(license.m_LevelTemplet ? LevelName(*license.m_LevelTemplet) : std::string());
    m_ExpText->SetText(license.GetStrEXPText());
    // In a challenge the level and experience lines are filled as usual but hidden.
    const bool challenge = adventure && adventure->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE;
    m_LevelText->GetNode()->SetActive(!challenge);
    m_ExpText->GetNode()->SetActive(!challenge);

    m_LevelRewardItem->Open();
    ShowWornTitle(m_TitleText);
}

void CUIAdventureLicenseInfoItem::OnClickMoveGift() { CUIManager::MoveWindow(MENU_STATE::CHARACTER_AWAKENING); }

void CUIAdventureLicenseInfoItem::OnClickMoveShop() {
    CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::ADVENTURE_LICENSE);
}

void CUIAdventureLicenseInfoItem::OnClickChangeTitle() {
    CUIManager::Instance().GetUI<CUIAdventureLicenseTitleSelectWindow>()->Open(
        Guard([this](Handle<CUIAdventureLicenseTitleSelectWindow> window) { OnCloseTitleSelectItem(window); }));
}

void CUIAdventureLicenseInfoItem::OnCloseTitleSelectItem(Handle<CUIAdventureLicenseTitleSelectWindow> window) {
    // Nothing is sent if the window is gone, was closed without confirming, or holds the title
    // already worn.
    if (!window || !window->IsConfirmed() || window->TempSelectID() == CPlayer::SelectedUserTitleID()) return;
    Run(CoChangeTitle(window->TempSelectID()));
}

Routine CUIAdventureLicenseInfoItem::CoChangeTitle(int titleID) {
    CWebREQ_UserChangeTitle request;
    request.TitleID = titleID;
    if (!co_await CNetwork::Request(request)) co_return;
    // The title is put on before the label is refilled, since ShowWornTitle takes no ID and asks
    // the licence for the text.
    CUIAdventureLicenseTitleSelectWindow::Wear(titleID);
    ShowWornTitle(m_TitleText);
    // The team window is refreshed too if it is open.
    if (Handle<CUIDungeonTeam> team; CUIManager::Instance().IsOpen(team)) team->UpdateUI();
}
