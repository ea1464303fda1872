/*
 * Fills the panel of a chosen side story or event dungeon and starts that dungeon, and runs a list
 * of hero pieces to pick one from. `SetData` looks up the player's data for the dungeon, stores it
 * and refreshes the name, stars, bosses, rewards, missions, picture and labels; the click handlers
 * later act on that stored data, so they do nothing before a dungeon is set. A scenario dungeon
 * starts straight from here through a network request, while a battle dungeon goes to the team
 * window first. The piece list keeps its pick as a set of hero ids in the scroll view, and its
 * cells ask the view whether they are selected.
 */
#include "ui/adventure/side_story_dungeon_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/side_story.h"
#include "ui/battle/hud_mission_info.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/reward_slots.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Accepts a null node, since several of the panel's nodes are optional in the layout.
void ShowPopupNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Horizontal position 0 is the left end, so a list that was scrolled for one dungeon starts at its
// first entry for the next.
void ScrollToLeft(const Handle<CUIScrollViewController>& controller) {
    if (!controller) return;
    if (const auto view = controller->GetComponent<CUIScrollView>()) view->SetHorizontalNormalizedPosition(0);
}

bool IsScenarioDungeon(const CDungeonTemplet& dungeon) {
    return dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
}

// A `LimitType` below 1 means no limit, whatever the counts say. With a limit of 3, two clears
// today still leave an entry and the third uses it up.
bool IsDailyLimitReached(const CDungeonTemplet& dungeon, const CDungeonData& data) {
    return dungeon.LimitType >= 1 && data.ClearCountDaily >= dungeon.LimitCount;
}

}  // namespace

// ---- The boss row ----

void CUISideStoryMonsterRow::UpdateSlot(Shared<IScrollViewData> scrollItem) {
    // The cast gives null for data of another kind, and then every slot of the row is hidden
    // instead of keeping old portraits.
    const auto row = scrollItem.As<CUICommonScollViewData<Shared<CUIMonsterSlotData>>>();
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        const auto monster = row ? row->GetData(int(i)) : nullptr;
        // Set both ways because rows are reused: a slot hidden for a short row must come back when
        // a fuller one takes its place.
        ShowPopupNode(m_Slots[i]->GetNode(), monster != nullptr);
        if (!monster) continue;
        m_Slots[i]->SetData(monster->MonsterId, monster->MonsterLevel, monster->DungeonID);
        // Relies on the order of `CHARACTER_TYPE`: the boss type and every value above it get the
        // frame. `SetMonsterList` filters by the same comparison.
        m_Slots[i]->SetFrame(int(monster->Type) >= int(CHARACTER_TYPE::CT_BOSS_MONSTER));
        m_Slots[i]->SetMonsterBG(monster->Type);
    }
}

void CUISideStoryMonsterRow::Release() {
    for (const auto& slot : m_Slots) slot->Release();
}

// ---- The panel ----

void CUISideStoryDungeonPopup::SetData(Row<CDungeonTemplet> dungeon, int eventDungeonID) {
    // A null dungeon and one without player data take the same way out: the panel is hidden and
    // the data of the previously shown dungeon stays stored.
    const auto data = dungeon ? CDungeonDataManager::Instance().GetDungeonData(dungeon->ID) : nullptr;
    if (!data) {
        GetNode()->SetActive(false);
        return;
    }
    m_nEventDungeonID = eventDungeonID;
    m_CurrentDungeonData = data;
    GetNode()->SetActive(true);

    if (m_ButtonStartBattle) {
        bool interactable = dungeon->ID != 0;
        // The weekday check applies to PvE modes only; a dungeon of another mode can be entered as
        // long as its id is not 0.
        if (interactable && CDungeonDataManager::IsPve(dungeon->DungeonMode))
            interactable = CDungeonDataManager::Instance().IsOpenWeek(data->DungeonMode, data->DungeonSubMode);
        m_ButtonStartBattle->SetInteractable(interactable);
        if (const auto label = CExtension::GetComponent<Text>(m_ButtonStartBattle->GetNode(), "Text")) {
            // A closed dungeon keeps its button visible but greyed: the label drops to half
            // opacity and says that the dungeon is not open.
            label->SetColor(Color(1, 1, 1, interactable ? 1.f : 0.5f));
            label->SetText(GetML(interactable ? "SYS_SELECT_DECKINFO" : "SYS_NOT_OPEN_DUNGEON"));
        }
    }
    if (m_DungeonNameText) m_DungeonNameText->SetText(GetML(dungeon->NameIDSymbol));
    SetStarCount(data->StarCount);
    SetMonsterList(dungeon);
    // `IsClear` decides how the first-clear rewards are marked, so the slots must be rebuilt after
    // the player's progress changes.
    SetRewardItemSlots(dungeon, data->IsClear());
    ScrollToLeft(m_MonsterScroll);
    ScrollToLeft(m_FirstRewardScroll);
    ScrollToLeft(m_RewardScroll);
    // The mission box starts closed for each dungeon but is filled anyway, so it never holds the
    // previous dungeon's missions. `OnClickHelpButton` fills it again on opening.
    if (m_MissionInfo) {
        m_MissionInfo->GetNode()->SetActive(false);
        FillMission();
    }
    SetPicture(dungeon->BGImage);

    const bool scenario = IsScenarioDungeon(*dungeon);
    SetRecommendBattlePower(dungeon->RecommendBattlePower, scenario);
    ShowPopupNode(m_MissionObj, !scenario);
    ShowPopupNode(m_MissionBtnObj, !scenario);
    for (const auto& area : m_RewardObjs) ShowPopupNode(area, !scenario);
    // The power line is not filled for a scenario: it would show the last battle dungeon's figure.
    ShowPopupNode(m_RecommendObject, !scenario);

    // Scenario dungeons are exempt from the daily limit, here and in `OnClickButtonStartBattle`;
    // the two tests must agree, or the label and the click would tell the player different things.
    const bool limited = !scenario && IsDailyLimitReached(*dungeon, *data);
    const std::string label = GetML(scenario ? "SYS_DUNGEON_ENTER" : "SYS_SELECT_DECKINFO");
    // Handles three labels at most. Over the daily limit the first two show the limit message and
    // the third keeps the text it had.
    for (size_t i = 0; i < m_ButtonText.size() && i < 3; ++i) {
        if (limited && i == 2) continue;
        m_ButtonText[i]->SetText(limited ? GetML("SYS_LIMITCOUNT_OVER") : label);
    }
}

void CUISideStoryDungeonPopup::SetStarCount(int stars) {
    // With 2 stars and three images, indices 0 and 1 are shown and 2 is hidden. A count above the
    // number of images just shows them all.
    for (size_t i = 0; i < m_StarImages.size(); ++i) ShowPopupNode(m_StarImages[i], int(i) < stars);
}

// Keeps only bosses and hidden monsters, so ordinary enemies never appear in the panel. A null
// dungeon empties the list.
void CUISideStoryDungeonPopup::SetMonsterList(Row<CDungeonTemplet> dungeon) {
    m_Monsters.clear();
    if (dungeon)
        for (const auto& monster : CDungeonDataManager::Instance().GetDungeonMonsters(dungeon, true))
            if (monster && (int(monster->Type) >= int(CHARACTER_TYPE::CT_BOSS_MONSTER) || monster->IsHidden))
                m_Monsters.push_back(monster);
    // Higher types come first, and within one type the hidden monsters lead. The sort is stable,
    // so monsters equal in both keep the order in which the dungeon lists them.
    std::ranges::stable_sort(m_Monsters, [](const auto& a, const auto& b) {
        if (a->Type != b->Type) return int(a->Type) > int(b->Type);
        return a->IsHidden && !b->IsHidden;
    });
    if (m_MonsterScroll) m_MonsterScroll->SetData(m_Monsters);
}

// Both lists are emptied first and handed to the scrolls even when there is no dungeon, so the
// rewards of an earlier one cannot linger.
void CUISideStoryDungeonPopup::SetRewardItemSlots(Row<CDungeonTemplet> dungeon, bool cleared) {
    m_FirstRewardSlotDatas.clear();
    m_RewardSlotDatas.clear();
    if (dungeon) {
        const auto& rewards = RewardTables::Instance();
        // The two flags are always opposite: an uncleared dungeon passes true and false, a cleared
        // one false and true. The regular rewards below do not depend on the clear.
        CUtilUI::GetRewardItemSlotDatas(rewards.GetRewardTemplet(dungeon->FirstRewardID), m_FirstRewardSlotDatas,
                                        !cleared, cleared);
        CUtilUI::GetRewardItemSlotDatas(rewards.GetRewardTemplet(dungeon->RewardID), m_RewardSlotDatas);
    }
    if (m_FirstRewardScroll) m_FirstRewardScroll->SetData(m_FirstRewardSlotDatas);
    if (m_RewardScroll) m_RewardScroll->SetData(m_RewardSlotDatas);
}

// Adds to the caller's list without emptying it, so bonuses can follow rewards already collected
// there. Null rows are skipped.
void CUISideStoryDungeonPopup::GetBonusReward(const std::vector<Row<CSideStoryBonusTemplet>>& bonuses,
                                              std::vector<Shared<CUIRewardItemSlotData>>& slots) {
    for (const auto& bonus : bonuses)
        if (bonus)
            CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(bonus->RewardID), slots, false,
                                            false, true);
}

void CUISideStoryDungeonPopup::SetRecommendBattlePower(int recommended, bool scenario) {
    // Leaves the old figure in place for a scenario, which is why `SetData` also hides the whole
    // power row.
    if (scenario || !m_RecommendBattlePowerText) return;
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    // Without a dungeon deck the player's power counts as 0, and the colour is chosen by comparing
    // that with the recommended figure.
    const int power = deck ? deck->GetAvgLevelAndBattlePower(true).second : 0;
    m_RecommendBattlePowerText->SetText(FormatValue(recommended, "N0"));
    m_RecommendBattlePowerText->SetColor(CUtilUI::GetRecommendBattlePowerColor(recommended, power, true));
}

void CUISideStoryDungeonPopup::SetPicture(const std::string& name) {
    if (!m_DungeonImg) return;
    // Showing the same picture again costs no new request. When nothing was loaded, `m_Texture` is
    // null and the next call tries again, even for the same name.
    if (!m_Texture || m_TextureName != name) {
        // A dungeon without a picture asks for none.
        const auto texture =
            name.empty() ? nullptr : CResourceManager::Instance()->GetTexture(BundleNames::Tex_Dungeon, name);
        if (m_Texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
        m_Texture = texture;
        // The name is kept only together with a loaded texture, so a failed load is never taken
        // for a picture already shown.
        m_TextureName = texture ? name : std::string();
        m_DungeonImg->SetTexture(texture);
    }
    m_DungeonImg->GetNode()->SetActive(m_Texture != nullptr);
}

void CUISideStoryDungeonPopup::FillMission() {
    if (!m_MissionInfo || !m_CurrentDungeonData) return;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_CurrentDungeonData->DungeonID);
    if (dungeon) m_MissionInfo->SetData(*dungeon, m_CurrentDungeonData->MissionClears(), std::nullopt, false);
}

void CUISideStoryDungeonPopup::OnClickHelpButton() {
    if (!m_MissionInfo) return;
    m_MissionInfo->GetNode()->SetActive(true);
    FillMission();
}

void CUISideStoryDungeonPopup::OnClickCloseMission() {
    if (m_MissionInfo) m_MissionInfo->GetNode()->SetActive(false);
}

// A scenario needs a ticket and sends the start request itself; a battle dungeon is checked
// against the daily limit and passed on to the team window. Either way the ids in `CPlayer` are
// set first.
void CUISideStoryDungeonPopup::OnClickButtonStartBattle() {
    if (!m_CurrentDungeonData || m_CurrentDungeonData->DungeonID == 0) return;
    const int id = m_CurrentDungeonData->DungeonID;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(id);
    if (!dungeon) return CDebug::LogError(Format("DungeonTemplet not found!! [{0}]", id));
    auto& ui = CUIManager::Instance();
    const bool scenario = m_CurrentDungeonData->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    if (!scenario && IsDailyLimitReached(*dungeon, *m_CurrentDungeonData)) {
        ui.SimpleMessage(GetML("SYS_DUNGEON_LIMIT_DAILYCOUNT"), 2);
        return;
    }

    if (scenario) {
        if (!CPlayer::CheckTicket(dungeon->DungeonMode, 1)) {
            ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET"), 2);
            return;
        }
        // These ids are stored before the request goes out, so they are already in place when the
        // answer loads the dungeon scene.
        CPlayer::CurrentDungeonID = dungeon->ID;
        if (dungeon->DungeonMode == DUNGEON_MODE::DM_SIDESTORY) {
            CPlayer::CurrentSideStoryID = m_CurrentDungeonData->SideStoryID;
            CPlayer::SideStoryDungeonID = dungeon->ID;
        } else {
            CPlayer::EventDungeonID = dungeon->ID;
        }
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
        const int sceneID = dungeon->SceneID;
        // The callback captures only the scene number, by value, and looks the story window up
        // when it runs. It therefore does not depend on this panel still existing or on the window
        // still being open.
        CNetwork::ReqDungeonStart(
            dungeon->ID,
            [sceneID](Shared<CWebRES_DungeonStart>) {
                if (const auto story = CUIManager::Instance().FindOpen<CUISideStory>()) story->CloseUI();
                CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", sceneID));
            },
            false, false, 0, true);
    } else if (dungeon->DungeonMode == DUNGEON_MODE::DM_SIDESTORY) {
        // As the side story window does: the battle's result goes back to this story.
        CPlayer::CurrentSideStoryID = m_CurrentDungeonData->SideStoryID;
        if (const auto team = ui.GetUI<CUIDungeonTeam>()) team->Open(m_CurrentDungeonData, nullptr);
    } else {
        CPlayer::EventDungeonID = m_nEventDungeonID;
        if (const auto team = ui.GetUI<CUIDungeonTeam>()) team->OpenEvent(m_CurrentDungeonData);
    }
    CTutorialManager::Instance().CheckStart();
}

// Without an `icon_Lock` node there is nothing to shake, so the lock and the effect are both
// hidden at once and no routine starts.
void CUISideStoryDungeonPopup::StartUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject) {
    const Handle<Node> icon = lockObject ? lockObject->FindByName("icon_Lock") : nullptr;
    if (!icon) {
        ShowPopupNode(lockObject, false);
        ShowPopupNode(effectObject, false);
        return;
    }
    Run(CoUnLockEffect(lockObject, effectObject, icon));
}

// The handles are taken by value so that the coroutine keeps its own copies across the waits,
// after the caller has returned.
Routine CUISideStoryDungeonPopup::CoUnLockEffect(Handle<Node> lockObject, Handle<Node> effectObject,
                                                 Handle<Node> icon) {
    co_await WaitSeconds(1);
    CExtension::StartShake(Handle<Behaviour>(this), icon, 5, 1, [lockObject, effectObject](Handle<Node>) {
        ShowPopupNode(lockObject, false);
        ShowPopupNode(effectObject, true);
    });
    // The whole sequence lasts about 3 seconds, 1 before the shake and 2 from its start. The lock
    // is hidden again at the end, so it is gone even if the shake's callback has not run.
    co_await WaitSeconds(2);
    ShowPopupNode(lockObject, false);
    ShowPopupNode(effectObject, false);
}

// Also runs on destruction, possibly after an explicit call. Clearing `m_Texture` right after
// returning it keeps a second call from returning the same texture twice.
void CUISideStoryDungeonPopup::Release() {
    if (m_MonsterScroll) m_MonsterScroll->Release();
    if (m_FirstRewardScroll) m_FirstRewardScroll->Release();
    if (m_RewardScroll) m_RewardScroll->Release();
    for (const auto& slot : m_BonusCharacters) slot->Release();
    if (m_Texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = nullptr;
    m_TextureName.clear();
    if (m_DungeonImg) m_DungeonImg->SetTexture(nullptr);
}

// ---- The piece list ----

void CUISideStoryPieceSelectScrollCell::UpdateContent(const Row<CRewardGroupTemplet>& entry) {
    if (!entry) return;
    const int characterID = entry->TypeID;
    GetNode()->SetName(Format("Piece{0}", characterID));
    m_Thumbnail->SetData(CExtension::ConverToRewardItemType(entry->Type, characterID), characterID, entry->MaxCount);
    // The thumbnail's own count is switched off because `m_HaveCountText` shows the pieces held
    // against those needed.
    m_Thumbnail->SetShowCount(false);
    m_Thumbnail->SetCheck(false);
    m_NameText->SetText(CUtilUI::GetPieceName(characterID));

    const auto& inventory = CPlayer::CharacterInventory();
    const auto piece = inventory.GetPieceData(characterID);
    const int held = piece ? piece->Quantity : 0;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    Row<CCharacterTranscendentTemplet> next;
    if (character) {
        // The lookup starts from the hero's basic star; for an owned hero with a transcendence
        // row, that row's `NextStar` replaces it. A hero of basic star 3 is looked up with 3 and 3
        // when not owned, and with 3 and 5 when owned with a `NextStar` of 5.
        int star = character->BasicStar;
        if (const auto owned = inventory.GetCharacterByID(characterID))
            if (const auto transcendence = owned->GetCharacterTranscendentTemplet()) star = transcendence->NextStar;
        next = GrowthTables::Instance().GetCharacterTranscendent(character->BasicStar, star, characterID);
    }
    // Holding 12 pieces where the next step takes 30 gives "12/30". With no next row, or no record
    // of the hero, it reads "12/MAX".
    m_HaveCountText->SetText(next ? Format("{0}/{1}", held, next->MaterialCount) : Format("{0}/MAX", held));
    // A reused cell still shows the selection of the entry it held before, so the mark is worked
    // out anew for each content.
    UpdateSelection();
    ShowPopupNode(m_MaxStarPiece, CPlayer::IsMaxPiece(characterID));
}

void CUISideStoryPieceSelectScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    ShowPopupNode(m_SelectObject, selected);
    m_Thumbnail->SetDim(selected);
}

// Replaces the whole set, which is what limits the pick to one hero, then redraws the cells so
// that the former pick loses its mark.
void CUISideStoryPieceSelectScrollView::SetSelectItem(int characterID) {
    m_SelectedItems = {characterID};
    UpdateCellsSelection();
}

void CUISideStoryPieceSelectScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

// The pick is dropped along with the cells, so a list filled later starts with nothing selected.
void CUISideStoryPieceSelectScrollView::Release() {
    CUIReuseScrollView<Row<CRewardGroupTemplet>>::Release();
    m_SelectedItems.clear();
}

void CUISideStoryPieceSelectScrollView::InitializeCell(Handle<CUIReuseCell<Row<CRewardGroupTemplet>>> cell) {
    CUIReuseScrollView<Row<CRewardGroupTemplet>>::InitializeCell(cell);
    if (const auto piece = cell.As<CUISideStoryPieceSelectScrollCell>()) {
        // Selection goes by hero id, not by index, so it survives scrolling and cell reuse, and
        // two entries for the same hero would both be marked. The range check covers a cell whose
        // index no longer fits the current data.
        piece->IsSelectFunc = Guard([this](int index) {
            if (index < 0 || index >= int(CellData()->size())) return false;
            const auto& entry = CellData()->at(index);
            return entry && m_SelectedItems.contains(entry->TypeID);
        });
    }
}
