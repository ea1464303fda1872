/*
 * Fills the panel of the final grade reward and the popup of the sweep, which confirms the waiting
 * spots together. The reward panel gathers first-clear and ordinary items into one list, raises
 * the counts and hands the items to its slots by position. The sweep popup copies the scene's
 * waiting spots into its rows. Confirming starts a routine on the scene that sends the request,
 * closes the popup, shows what was won and only then tells the scene and the windows to refresh.
 */
#include "ui/ruin_island/ruin_island_rewards.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/type_mappings.h"
#include "foundation/waits.h"
#include "player/messages/exploration_messages.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/display/display_item.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/display_lists.h"
#include "ui/display/item_names.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// Dereferenced without a test, so the island's data must exist before any panel here is opened.
CRuinIslandData& RewardIsland() { return *CDataManager::m_RuinIsland(); }

/// The counts that the player will get, with the bonuses of explorers and orders.
void AddBonuses(CUIDisplayItem& item) {
    const CRuinIslandData& island = RewardIsland();
    // First-clear items keep their plain count. The flag therefore has to be set before this runs,
    // as Open does while it builds the list.
    if (item.m_bFirstReward) return;
    const UI_REWARD_ITEM_TYPE assetType = CExtension::ConvertToRewardItemType(item.m_eAssetType);
    // Just one of the three bonuses applies, and the gift test comes first, so a gift takes the
    // gift bonus whatever its asset type. The count is overwritten in place: a second call on the
    // same item would start from the raised count.
    if (CRuinIslandData::IsGiftItem(item.m_nTempletID))
        item.m_nCount = island.GetAddGiftRewardCount(item.m_nTempletID, item.m_nCount, true);
    else if (CRuinIslandData::IsEffection(assetType))
        item.m_nCount = island.GetAddCraftRewardCount(assetType, item.m_nCount, true);
    else
        item.m_nCount = CRuinIslandData::GetAddRuinIslandTeamRewardBuffCount(item.m_nCount);
}

// Gives an empty name when the stage has no dungeon (a SpotValue of 0 or less, or an unknown one),
// no usable monster or no character row. The caller then leaves the picture alone.
std::string BossFace(const CExplorationStageTemplet& stage) {
    const auto dungeon = stage.SpotValue > 0 ? StageTables::Instance().GetDungeonTemplet(stage.SpotValue) : nullptr;
    if (!dungeon) return {};
    const auto monsters = CDungeonDataManager::Instance().GetDungeonMonsters(dungeon, true);
    Shared<CUIMonsterSlotData> chosen;
    // The first monster ranked above a named one wins, even if a higher rank follows. The
    // comparison uses the enum's numbers, so boss types must keep values above CT_NAMED_MONSTER.
    for (const auto& monster : monsters)
        if (monster && int(monster->Type) > int(CHARACTER_TYPE::CT_NAMED_MONSTER)) {
            chosen = monster;
            break;
        }
    // Without such a monster the first of the list stands in; that entry may be null, which the
    // next line allows for.
    if (!chosen && !monsters.empty()) chosen = monsters.front();
    const auto character = chosen ? CharacterTables::Instance().GetCharacterTemplet(chosen->MonsterId) : nullptr;
    return character ? CUtilUI::GetTurnFaceIconName(character->FaceIconID, true) : std::string();
}

}  // namespace

// The grade's final reward

void CUIRuinIslandLevelReward::Open(int rewardID) {
    GetNode()->SetActive(true);
    const CRuinIslandData& island = RewardIsland();
    m_RewardGradeText->SetText(GetML("SYS_EXPLORATION_LAST_REWARD", island.m_CurGrade));

    DisplayItemList items;
    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(island.m_CurGrade);
    // The grade's row can be missing and its reward ID can be 0, so both are tested before the
    // first-clear items are looked up.
    if (island.IsFirstClear() && grade && grade->FirstClearReward > 0) {
        for (const auto& builder : CUtilUI::GetDisplayItemListFromRewardIDByUseBuilder(grade->FirstClearReward)) {
            const auto item = builder.Build();
            item->m_bFirstReward = true;
            items.push_back(item);
        }
    }
    // Added after the first-clear items, so those take the front slots. Null entries are dropped
    // here because the next loop dereferences each item.
    for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(rewardID))
        if (item) items.push_back(item);
    for (const auto& item : items) AddBonuses(*item);

    // Items and slots are paired by index: with 3 items and 5 slots, slots 0 to 2 are filled and
    // slots 3 and 4 are hidden, which also clears away what a longer list showed before.
    for (size_t index = 0; index < m_ItemThumbnailSlot.size(); ++index) {
        const auto& slot = m_ItemThumbnailSlot[index];
        if (!slot) continue;
        slot->GetNode()->SetActive(index < items.size());
        if (index < items.size()) slot->SetDataV2(items[index]);
    }
}

void CUIRuinIslandLevelReward::Close() {
    GetNode()->SetActive(false);
    for (const auto& slot : m_ItemThumbnailSlot)
        if (slot) slot->Release();
}

void CUIRuinIslandLevelReward::OnClickOk() {
    // The notice goes out only when the last reward is complete; otherwise the button merely
    // closes the panel.
    if (RewardIsland().IsCompleteLastReward())
        CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_EXPLORER_LEVEL_REWARD_OK);
    Close();
}

// A spot of the sweep

void CUIRuinIslandSweepSpotItem::SetData(Shared<CRuinIslandSpotData> spot, Row<CExplorationStageTemplet> stage) {
    // The parameter is empty after this move, so the code below has to read m_SpotData.
    m_SpotData = std::move(spot);
    m_StageTemplet = stage;
    using enum CEnums::EXPLORATION_SPOT_STAGE_TYPE;
    if (m_SpotIconImage && stage) {
        std::string icon;
        RESOURCE_TYPE atlas = RESOURCE_TYPE::RT_SPRITE_DUNGEON;
        switch (stage->SpotType) {
            // A failed spot is drawn like a reward, with the first icon of its list. These icons
            // come from the item atlas, while event and boss pictures use the dungeon atlas set
            // above.
            case ST_REWARD:
            case ST_FAIL:
                if (!stage->SpotRewardIconList.empty()) icon = stage->SpotRewardIconList.front();
                atlas = RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM;
                break;
            case ST_EVENT: icon = "IG_Island_Story_3000000"; break;
            case ST_BATTLE: icon = BossFace(*stage); break;
            default: break;
        }
        if (!icon.empty()) m_SpotIconImage->SetSprite(CResourceManager::Instance()->GetSprite(atlas, icon));
    }
    if (m_SpotTypeText && stage) {
        switch (stage->SpotType) {
            case ST_BATTLE: m_SpotTypeText->SetText(GetML("SYS_DISCOVERED_ENEMIE")); break;
            case ST_EVENT: m_SpotTypeText->SetText(GetML("SYS_EXPLORATION_SPOT_TYPE_EVENT")); break;
            case ST_REWARD: m_SpotTypeText->SetText(GetML("SYS_EXPLORATION_REWARD_BOX")); break;
            case ST_FAIL: m_SpotTypeText->SetText(GetML("SYS_EXPLORATION_FAIL")); break;
            default: break;
        }
    }
    // Only a finished spot gets the mark. The sweep popup passes spots that still wait for
    // confirmation, so their mark is off when the row is filled.
    if (m_CompleteCheckObj)
        m_CompleteCheckObj->SetActive(m_SpotData && m_SpotData->m_SpotState == EXPLORATION_SPOT_STATE::FINISH);
}

// The sweep

Handle<CUIRuinIslandSweepSpotItem> CUIRuinIslandSweepPopup::Row(size_t index) const {
    // Null both past the end and for an unbound entry, so callers need a single test.
    return index < m_SpotItems.size() ? m_SpotItems[index] : nullptr;
}

void CUIRuinIslandSweepPopup::Open() {
    const CRuinIslandData& island = RewardIsland();
    CUIManager& ui = CUIManager::Instance();
    if (!island.CanSweep()) {
        // The reasons are tried in order and only the first is told: a player without the unlock
        // who also has no spot hears only about the unlock. The last branch is what remains when
        // both tests pass.
        if (!island.IsSweepUnlocked())
            ui.SimpleMessage(GetML("SYS_EXPLORATION_SWEEP_NEED_CLEAR"));
        else if (island.GetSweepableSpotCount() < 1)
            ui.SimpleMessage(GetML("SYS_EXPLORATION_SWEEP_NO_SPOT"));
        else
            ui.SimpleMessage(GetML("SYS_EXPLORATION_SWEEP_EXPLORING"));
        return;
    }
    const auto scene = CRuinIslandScene::Instance();
    size_t filled = 0;
    bool story = false;
    for (const auto& spot : scene ? scene->m_ActiveSpotByIDDic.Values() : std::vector<Handle<CRuinIslandSpot>>{}) {
        const auto data = spot ? spot->Data() : nullptr;
        if (!data || data->m_SpotState != EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION) continue;
        const auto stage =
            ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(data->m_ExlporationStageTempletID);
        if (!stage) continue;
        // Noted before a row is sought, so an event spot that finds no row still brings up the
        // story notice.
        story |= stage->SpotType == CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT;
        if (const auto row = Row(filled)) {
            row->GetNode()->SetActive(true);
            row->SetData(data, stage);
            // Counts rows filled, not spots waiting: with 4 rows and 6 spots it ends at 4.
            ++filled;
        }
    }
    // Rows beyond the filled ones may still show spots from an earlier opening.
    for (size_t index = filled; index < m_SpotItems.size(); ++index)
        if (m_SpotItems[index]) m_SpotItems[index]->GetNode()->SetActive(false);
    // Reached with 0 also when there is no scene, since the loop then runs over an empty list; the
    // popup isn't shown and no sound plays.
    if (filled == 0) return;
    if (m_EventNoticeText) m_EventNoticeText->SetActive(story);
    GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIRuinIslandSweepPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

namespace {

/// On the scene, so that it goes on once the panel has hidden itself.
Routine CoSweep(Handle<CUIRuinIslandSweepPopup> panel) {
    // Lives in the coroutine's frame, so the reference captured by the lambda stays valid
    // throughout the wait.
    Shared<CWebRES_ExplorationSweep> answer;
    co_await RewardIsland().CoRequestSweep([&answer](Shared<CWebRES_ExplorationSweep> got) { answer = got; });
    // Tested after the wait, as the panel may be gone by then. It closes even when no answer came,
    // but nothing is refreshed in that case.
    if (panel) panel->Close();
    if (!answer) co_return;

    if (!answer->ResultInfoList.empty()) {
        if (const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(answer->ResultInfoList))
            co_await popup->SetTitleMessage(Symbol("SYS_REWARD_ITEM"), std::string())->RewardResult();
    }
    if (const auto scene = CRuinIslandScene::Instance()) scene->Notify(IEventType::RUIN_ISLAND_SPOT_REFRESH);
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_SET_INFO);
    // When the answer lists bosses, the routine ends here, without the completion message or the
    // weather notice.
    if (!answer->ExplorationBossList.empty()) co_return;

    CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_SWEEP_COMPLETE"));
    co_await WaitSeconds(2);
    // Deleted before the notice is sent, so whoever handles it no longer finds the key.
    Preferences().DeleteKey(CRuinIslandData::m_FirstWeatherEffectKey);
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_ORDER_WEATHER_PRODUCTION);
}

}  // namespace

void CUIRuinIslandSweepPopup::OnClickConfirm() {
    if (const auto scene = CRuinIslandScene::Instance()) scene->Run(CoSweep(this));
}
