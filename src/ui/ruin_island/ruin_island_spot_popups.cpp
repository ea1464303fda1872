/*
 * Runs two popups that first show a closed box picture, then swap in the reward picture and ask
 * the island data to complete the spot. Both take the spot in Open, start a coroutine from
 * OnClickOk, and wait out the opening effect before sending the request and closing. The effect's
 * node doubles as the busy flag: Close does nothing while it is active, so the coroutine has to
 * hide it before it closes the popup. OnClose releases the slots and hands the view back to the
 * scene's main camera.
 */
#include "ui/ruin_island/ruin_island_spot_popups.h"

#include "assets/resource_manager.h"
#include "data/modes/exploration_tables.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/controls/button.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

/// A closed box, or what an opened one shows: no item, only a picture.
Shared<CUIDisplayItem> BoxPicture(const std::string& icon) {
    return CUIDisplayItemBuilder()
        .SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_DISPLAY_ONLY_ITEM)
        .SetIconSprite(icon.empty()
                           ? nullptr
                           : CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, icon))
        .SetVisibleCount(false)
        .Build();
}

// The index is the position of the box. With two icons in the list, index 2 gives an empty name,
// which BoxPicture turns into a null sprite without asking the resource manager.
std::string RewardIcon(const Row<CExplorationStageTemplet>& stage, size_t index) {
    return stage && index < stage->SpotRewardIconList.size() ? stage->SpotRewardIconList[index] : std::string();
}

void ShowBoxPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

// The reward box

void CUIRuinIslandRewardBoxPopup::OnAwake() {
    m_OpenEffectWaitTime = CUtilUI::GetTotalParticlesDuration(m_OpenEffect);
    // A tap on a box chooses it.
    for (size_t index = 0; index < m_CUIItemThumbnailSlotList.size(); ++index)
        if (const auto& slot = m_CUIItemThumbnailSlotList[index])
            slot->SetOnClick(Guard([this, index] { OnClickBox(int(index)); }));
}

void CUIRuinIslandRewardBoxPopup::Open(Shared<CRuinIslandSpotData> spot) {
    m_Data = std::move(spot);
    m_ExplorationStageTemplet =
        m_Data ? ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(m_Data->m_ExlporationStageTempletID)
               : nullptr;
    // A null spot ends here too, because its lookup is skipped. Without the stage row there are no
    // icons to reveal, so nothing is opened.
    if (!m_ExplorationStageTemplet) return CloseUI();

    ShowBoxPart(m_OpenEffect, false);
    ShowBoxPart(m_SelectText, true);
    ShowBoxPart(m_ResultText, false);
    if (m_OkBtn) m_OkBtn->SetInteractable(m_SelectThumbnailIndex >= 0);
    for (const auto& slot : m_CUIItemThumbnailSlotList) {
        if (!slot) continue;
        slot->SetDataV2(BoxPicture(m_HideBosImgName));
        slot->SetCheck(false);
    }
    OpenUI();
}

void CUIRuinIslandRewardBoxPopup::OnClickBox(int index) {
    // Taps are ignored while the effect plays, so the check mark cannot leave the box that is
    // being opened.
    if (IsOpening() || index < 0 || index >= int(m_CUIItemThumbnailSlotList.size())) return;
    m_SelectThumbnailIndex = index;
    if (m_OkBtn) m_OkBtn->SetInteractable(true);
    for (size_t other = 0; other < m_CUIItemThumbnailSlotList.size(); ++other)
        if (m_CUIItemThumbnailSlotList[other]) m_CUIItemThumbnailSlotList[other]->SetCheck(int(other) == index);
}

void CUIRuinIslandRewardBoxPopup::OnClickOk() { CExtension::StopAndStartCoroutine(this, m_CoBoxResult, CoBoxResult()); }

Routine CUIRuinIslandRewardBoxPopup::CoBoxResult() {
    // The OK button is optional, so its disabled state alone does not rule out an unset choice.
    // Here -1 cast to size_t would make the at() below throw.
    if (m_SelectThumbnailIndex < 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_BOX_REWARD_ERROR"));
        co_return;
    }
    ShowBoxPart(m_SelectText, false);
    ShowBoxPart(m_ResultText, true);
    const auto& slot = m_CUIItemThumbnailSlotList.at(size_t(m_SelectThumbnailIndex));
    if (slot) slot->SetDataV2(BoxPicture(RewardIcon(m_ExplorationStageTemplet, size_t(m_SelectThumbnailIndex))));
    if (m_OpenEffect && slot) {
        // The boxes share one effect node, so it is moved under the chosen slot and zeroed to play
        // at that slot's origin.
        m_OpenEffect->SetParent(slot->GetNode(), false);
        m_OpenEffect->SetLocalPosition(Vec3(0));
        m_OpenEffect->SetActive(true);
    }
    co_await WaitSeconds(m_OpenEffectWaitTime);
    ShowBoxPart(m_OpenEffect, false);
    if (m_Data) co_await CDataManager::m_RuinIsland()->CoRequestCompleteSpot(m_Data->m_SpotID, 0, {}, false, 1, 0);
    Close();
}

void CUIRuinIslandRewardBoxPopup::Close() {
    if (!IsOpening()) PopupWindow::Close();
}

void CUIRuinIslandRewardBoxPopup::OnClose() {
    m_ExplorationStageTemplet = nullptr;
    for (const auto& slot : m_CUIItemThumbnailSlotList)
        if (slot) slot->Release();
    // Open enables the OK button for any index from 0 up, so a choice left here would carry over
    // into the next opening.
    m_SelectThumbnailIndex = -1;
    if (const auto scene = CRuinIslandScene::Instance()) scene->BackMainCamera();
}

// The explorer who found nothing

void CUIRuinIslandExplorationFailPopup::Open(Shared<CRuinIslandSpotData> spot) {
    ShowBoxPart(m_OpenEffect, false);
    m_Data = std::move(spot);
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->SetDataV2(BoxPicture(m_HideBosImgName));
    OpenUI();
}

void CUIRuinIslandExplorationFailPopup::OnClickOk() {
    CExtension::StopAndStartCoroutine(this, m_CoFailResult, CoFailResult());
}

Routine CUIRuinIslandExplorationFailPopup::CoFailResult() {
    // With no spot there is nothing to look up or complete, and the popup stays open.
    if (!m_Data) co_return;
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(m_Data->m_ExlporationStageTempletID);
    // There is a single slot, so it takes the first icon of the stage. A missing row or an empty
    // list leaves the picture blank.
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->SetDataV2(BoxPicture(RewardIcon(stage, 0)));
    ShowBoxPart(m_OpenEffect, true);
    co_await WaitSeconds(CUtilUI::GetTotalParticlesDuration(m_OpenEffect));
    ShowBoxPart(m_OpenEffect, false);
    co_await CDataManager::m_RuinIsland()->CoRequestCompleteSpot(m_Data->m_SpotID, 0, {}, false, 0, 0);
    Close();
}

void CUIRuinIslandExplorationFailPopup::Close() {
    if (!m_OpenEffect || !m_OpenEffect->IsActive()) PopupWindow::Close();
}

void CUIRuinIslandExplorationFailPopup::OnClose() {
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
    if (const auto scene = CRuinIslandScene::Instance()) scene->BackMainCamera();
}
