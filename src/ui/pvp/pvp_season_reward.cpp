/*
 * Announces arena tier changes and what they paid, in two separate panels. The season and league
 * popups turn tier numbers into names and icons and share OpenRewardInternal, which shows the tier
 * change first; a press then swaps to the rewards, and the next one closes. Their button ignores
 * presses for two seconds after each step appears. The other panel walks through the tiers reached
 * for the first time, showing the step up and then its reward, and runs the caller's closing
 * action when it goes. A lower tier number is a better tier throughout.
 */
#include "ui/pvp/pvp_season_reward.h"

#include "assets/sound_manager.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/reward_info.h"
#include "ui/thumbnails/item_slot.h"

namespace {

/// A season reward in its slot, by kind: pieces of a character the player has stay pieces, of that character, a hero
/// shows the player's own, and an item is named by its record or, failing that, by the item the player now holds.
void FillSeasonSlot(CUIItemThumbnailSlot& slot, const CUIRewardInfo& reward) {
    // The fields that fit any kind of reward are set here; the cases below add the identity. A
    // kind without a case is shown by type and count alone.
    ItemSlotEntry entry{.Type = reward.m_eType,
                        .Count = reward.m_nValue,
                        .FirstReward = reward.m_bFirstReward,
                        .DailyBonus = reward.m_bBonus};
    switch (reward.m_eType) {
        case UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE: {
            const auto owned = CPlayer::CharacterInventory().GetCharacterByID(reward.m_nItemID);
            // There is no owned character to take a UID from, so the pieces are shown by their
            // item ID.
            if (!owned) return slot.SetData(reward.m_eType, reward.m_nItemID, reward.m_nValue);
            entry.TempletID = owned->ID();
            entry.UID = owned->UID;
            break;
        }
        case UI_REWARD_ITEM_TYPE::UIT_CHARACTER: {
            const auto owned = CPlayer::CharacterInventory().GetCharacter(reward.m_nCharacterUID);
            // The lookup goes by UID; when the inventory has no such character, the reward's own
            // item ID names the hero.
            entry.TempletID = owned ? owned->ID() : reward.m_nItemID;
            entry.UID = reward.m_nCharacterUID;
            break;
        }
        case UI_REWARD_ITEM_TYPE::UIT_ITEM: {
            // The inventory is searched only when the reward carries no item ID. If the item is
            // not found either, the ID stays 0.
            const auto held = reward.m_nItemID == 0 ? CPlayer::ItemInventory().GetItem(reward.m_nItemUId) : nullptr;
            entry.TempletID = reward.m_nItemID != 0 ? reward.m_nItemID : held ? held->ID() : 0;
            entry.UID = reward.m_nItemUId;
            slot.SetData(entry);
            slot.SetRewardCount(entry.Type, entry.TempletID, reward.m_nValue);
            // Returns instead of breaking, so the shared SetData at the end does not run again
            // after the count has been set.
            return;
        }
        default: break;
    }
    slot.SetData(entry);
}

}  // namespace

void CUIPvpRewardSeasonPopup::OpenReward(int previousTier, int currentTier, RewardInfoList rewards) {
    OpenArenaTiers(previousTier, currentTier, std::move(rewards));
}

void CUIPvpRewardLeaguePopup::OpenReward(int previousTier, int currentTier, RewardInfoList rewards) {
    OpenArenaTiers(previousTier, currentTier, std::move(rewards));
}

// Looks both tiers up in the arena table. A tier without a row is passed on as a null look.
void CUIPvpTierRewardPopup::OpenArenaTiers(int previousTier, int currentTier, RewardInfoList rewards) {
    const auto look = [](int tier) -> std::optional<TierLook> {
        const auto row = PvpTables::Instance().GetPvpTemplet(tier);
        if (!row) return std::nullopt;
        return TierLook{row->Name(), row->RankingIcon};
    };
    const auto previous = look(previousTier);
    const auto current = look(currentTier);
    // Going from tier 12 to tier 10 counts as a rise, since 10 < 12. The looks are locals of this
    // method, so OpenRewardInternal may use the pointers only during the call.
    OpenRewardInternal(currentTier < previousTier, previous ? &*previous : nullptr, current ? &*current : nullptr,
                       std::move(rewards));
}

void CUIPvpRewardSeasonPopup::OpenRewardRealtime(int previousTier, int currentTier, RewardInfoList rewards) {
    // Real-time tiers have their own table, so the same tier number names a different row here
    // than in OpenArenaTiers.
    const auto look = [](int tier) -> std::optional<TierLook> {
        const auto row = PvpTables::Instance().GetPvpRealtimeRankTemplet(tier);
        if (!row) return std::nullopt;
        return TierLook{row->NameIDSymbol.GetText(), row->RankingIcon};
    };
    const auto previous = look(previousTier);
    const auto current = look(currentTier);
    OpenRewardInternal(currentTier < previousTier, previous ? &*previous : nullptr, current ? &*current : nullptr,
                       std::move(rewards));
}

void CUIPvpTierRewardPopup::OpenRewardInternal(bool risen, const TierLook* previous, const TierLook* current,
                                               RewardInfoList rewards) {
    // Kept for OnClickButton, which closes straight from the tier panel when there is nothing to
    // show after it.
    m_bEmptyReward = rewards.empty();
    // Has to be read before the node is activated, because afterwards the answer would be true in
    // either case.
    const bool shownAlready = GetNode()->IsActive();
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_PopUP_Reward_Open");
    m_bChangeTierUp = risen;
    m_TierBox->SetActive(true);
    m_RankUpdEffectObj->SetActive(risen);
    m_RankDownEffectObj->SetActive(!risen);
    m_RewardItemBox->SetActive(false);
    if (previous) {
        m_LastTierText->SetText(previous->Name);
        CUtilUI::SetPvpTierIcon(m_LastTierImage, previous->Icon);
    }
    if (current) {
        m_StartTierText->SetText(current->Name);
        CUtilUI::SetPvpTierIcon(m_StartTierImage, current->Icon);
    }
    // Slots without a reward are hidden: with five slots and three rewards, slots 0 to 2 are
    // filled and 3 and 4 go. A null reward hides its slot as well.
    for (size_t i = 0; i < m_SeasonRewardItemThumbnail.size(); ++i) {
        const auto& slot = m_SeasonRewardItemThumbnail[i];
        const bool shown = i < rewards.size() && rewards[i];
        slot->GetNode()->SetActive(shown);
        if (shown) FillSeasonSlot(*slot, *rewards[i]);
    }
    // Coming into view blocks the button by itself; one already in view is blocked for its new announcement.
    if (shownAlready) BlockButton();
}

void CUIPvpTierRewardPopup::OnEnable() { BlockButton(); }

// The tier box itself tells which step is showing. While it is active and there are rewards, a
// press moves on to them; otherwise the press closes the popup.
void CUIPvpTierRewardPopup::OnClickButton() {
    if (!IsClick) return;
    if (m_bEmptyReward || !m_TierBox->IsActive()) return Close();
    m_TierBox->SetActive(false);
    m_RewardItemBox->SetActive(true);
    BlockButton();
}

void CUIPvpTierRewardPopup::BlockButton() {
    // The earlier wait is stopped first, or it would free the button too soon. A wait begun 1.5
    // seconds ago would end only half a second into the new one.
    m_Block.Stop();
    m_Block = Run(CoBlockButton());
}

Routine CUIPvpTierRewardPopup::CoBlockButton() {
    // Against a tap meant for the screen before.
    IsClick = false;
    co_await WaitSeconds(2);
    IsClick = true;
}

void CUIPvpTierRewardPopup::Close() {
    m_Block.Stop();
    // With the wait stopped, nothing else would set this again, so it is restored by hand.
    IsClick = true;
    GetNode()->SetActive(false);
    m_RankUpdEffectObj->SetActive(false);
    m_RankDownEffectObj->SetActive(false);
}

// Gives back the two tier icons. Close does not do this, so it has to be called separately.
void CUIPvpTierRewardPopup::Release() {
    CUtilUI::ReleasePvpIcon(m_LastTierImage);
    CUtilUI::ReleasePvpIcon(m_StartTierImage);
}

// The first rewards of new tiers

void CUIPvpAchieveResultWindow::Open(const CWebRES_PVPAchieve& answer, std::function<void()> onClose) {
    // Stored before the empty check because hiding a panel in view leads to OnDisable, which runs
    // this action.
    m_OnClose = std::move(onClose);
    if (answer.FirstRewardList.empty()) return GetNode()->SetActive(false);
    m_Res = answer;
    // Higher numbers are lower tiers, so descending order tells the climb from the bottom: 8, 10,
    // 9 becomes 10, 9, 8.
    std::ranges::stable_sort(m_Res.FirstRewardList, std::greater{}, &WSTierReward::Tier);
    m_Index = 0;
    ShowChangeTier();
    GetNode()->SetActive(true);
}

void CUIPvpAchieveResultWindow::ShowChangeTier() {
    m_TierObject->SetActive(true);
    m_RewardObject->SetActive(false);
    const int tier = m_Res.FirstRewardList.at(m_Index).Tier;
    // The step starts one tier below the one reached, so tier 10 is shown as 11 to 10. A tier
    // without a row gets the unranked icon and no name.
    const auto from = PvpTables::Instance().GetPvpTemplet(tier + 1);
    const auto to = PvpTables::Instance().GetPvpTemplet(tier);
    CUtilUI::SetPvpTierIcon(m_CurrentTierImg, from ? from->RankingIcon : CUtilUI::UnrankedIconName);
    CUtilUI::SetPvpTierIcon(m_ResultTierImg, to ? to->RankingIcon : CUtilUI::UnrankedIconName);
    m_CurrentTierText->SetText(from ? from->Name() : std::string());
    m_ResultTierText->SetText(to ? to->Name() : std::string());
    m_bShowChangeTier = true;
}

void CUIPvpAchieveResultWindow::ShowReward() {
    m_bShowChangeTier = false;
    m_TierObject->SetActive(false);
    m_RewardObject->SetActive(true);
    // The server lays a tier's first reward out by asset kind, so the free crystals it pays stand third; a shorter
    // list pays none of them, and the slot shows the crystal without a count.
    const auto& reward = m_Res.FirstRewardList.at(m_Index).RewardList;
    constexpr size_t crystalAt = 2;
    const int64_t count = reward && reward->AssetList.size() > crystalAt ? reward->AssetList[crystalAt].Quantity : 0;
    m_RewardItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), count);
}

// For tiers 10 and 9 with rewards, the presses lead from step 10 to reward 10, step 9, reward 9
// and the end. A tier without a reward list goes straight to the next tier.
void CUIPvpAchieveResultWindow::OnClickClose() {
    const auto& tiers = m_Res.FirstRewardList;
    // Once the closing action has run the list is empty, so a late press ends here instead of
    // reading past it.
    if (m_Index >= tiers.size()) return Finish();
    if (m_bShowChangeTier && tiers[m_Index].RewardList) return ShowReward();
    if (++m_Index < tiers.size()) return ShowChangeTier();
    Finish();
}

void CUIPvpAchieveResultWindow::Finish() {
    GetNode()->SetActive(false);
    // Hiding has run the closing action, unless the window around the panel was hidden already.
    RunClosingAction();
}

void CUIPvpAchieveResultWindow::OnDisable() { RunClosingAction(); }

void CUIPvpAchieveResultWindow::RunClosingAction() {
    m_Res = {};
    // The action is taken out of the member before it is called. Finish and OnDisable can both get
    // here for one closing, yet it runs once, and it may itself open the panel again with a new
    // action.
    if (auto done = std::exchange(m_OnClose, {})) done();
}
