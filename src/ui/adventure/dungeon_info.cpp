/*
 * Fills the panel that describes a chosen dungeon and the two popups it can open, one for clear
 * missions and one for rewards. The panel's Open stores the dungeon, its saved data and the enter
 * callback; the click handlers read those members later, so Open has to come first. Each popup
 * gets a callback that hides it and then runs the panel's enter callback, so entering is left to
 * whoever supplied that callback. Rewards are gathered as slot data first and handed to the views
 * afterwards.
 */
#include "ui/adventure/dungeon_info.h"

#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/monad_gate_records.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/text.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// Accepts a null handle, so the nodes that are bound as optional can be passed without a check at
// each call.
void ShowInfoNode(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

/// The first-clear reward as received or not, then the repeat one.
std::vector<Shared<CUIRewardItemSlotData>> DungeonRewards(const CDungeonTemplet& dungeon, bool cleared,
                                                          bool withRepeat) {
    std::vector<Shared<CUIRewardItemSlotData>> slots;
    // The first-clear reward goes in ahead of the repeat one. The callers rely on that order: a
    // scenario dungeon shows just the front entry, and the panel fills its few slots from the
    // front.
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon.FirstRewardID), slots, !cleared,
                                    cleared);
    if (withRepeat) CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon.RewardID), slots);
    return slots;
}

/// The rewards stand in rows of as many as the dialogue's width holds whole; two rows show at once and more scroll.
constexpr int MostRewardRowsInView = 2;

void FitRewardRows(CUIRewardScrollView& list, size_t count) {
    const Handle<RectTransform> rect = RectTransform::Of(list.GetNode());
    const Vec2 cell = list.defaultCellSize();
    const float gap = list.spacing();
    // Columns n need n cells and n - 1 gaps, so adding one gap to the width lets a plain division
    // count them: width 430, cell 100 and gap 10 give 440 / 110 = 4. The lower bound of 1 covers a
    // view narrower than one cell and keeps the next line from dividing by zero.
    const int columns = std::max(1, int((rect->LocalRect().width + gap) / (cell.x + gap)));
    // Rounds up to whole rows: 5 rewards in 4 columns give (5 + 3) / 4 = 2. Nine would give 3 and
    // are clamped to 2, and an empty list still keeps the height of one row.
    const int rows = std::clamp(int((count + size_t(columns) - 1) / size_t(columns)), 1, MostRewardRowsInView);
    const float height = float(rows) * cell.y + float(rows - 1) * gap;
    rect->SetSize(RectAxis::Vertical, height);
    // The layout element carries the same height as the rect, so a layout pass that sizes this
    // node by its element arrives at the same result.
    const auto wishes = list.GetNode()->GetOrAddComponent<LayoutElement>();
    wishes->SetPreferredHeight(height);
    wishes->SetMinHeight(height);
}

}  // namespace

// The mission list

void CUIAdventureMissionInfoPopup::Open(Row<CDungeonTemplet> dungeon, const std::optional<std::vector<uint8_t>>& clears,
                                        std::function<void()> onClickSelectTeam) {
    GetNode()->SetActive(true);
    m_OnClickSelectTeam = std::move(onClickSelectTeam);
    if (!dungeon) return;
    std::vector<CUIMission>* rows[] = {&m_Mission0, &m_Mission1, &m_Mission2};
    const auto& missions = dungeon->ClearMissionIDList;
    // Stops at whichever ends first, the missions or the three rows, so a fourth mission would not
    // be shown.
    for (size_t i = 0; i < missions.size() && i < std::size(rows); ++i) {
        // Entry i of the clears belongs to mission i. Missing clears, a list shorter than the
        // missions, or a value other than 1 all count as not achieved.
        const bool cleared = clears && i < clears->size() && (*clears)[i] == 1;
        SetMission(*rows[i], StageTables::Instance().GetDungeonMissionTemplet(missions[i]), cleared);
    }
}

void CUIAdventureMissionInfoPopup::SetMission(std::vector<CUIMission>& row, Row<CDungeonMissionTemplet> mission,
                                              bool cleared) {
    // A row has to be bound with exactly two looks, because both are indexed below; a row of
    // another size is left untouched.
    if (row.size() != 2) return;
    const auto set = [](CUIMission& look, bool on, const std::string& text) {
        ShowInfoNode(look.m_StarObj, on);
        if (look.m_MissionText) {
            look.m_MissionText->GetNode()->SetActive(on);
            look.m_MissionText->SetText(text);
        }
    };
    // Without a mission both looks are hidden and emptied, so no text of an earlier dungeon stays
    // behind.
    if (!mission) {
        set(row[0], false, "");
        set(row[1], false, "");
        return;
    }
    // Both looks get the same text and differ in which one is visible, so exactly one of them
    // shows.
    const std::string text = MissionText(*mission);
    set(row[0], !cleared, text);
    set(row[1], cleared, text);
}

void CUIAdventureMissionInfoPopup::OnClickSelectTeam() {
    if (m_OnClickSelectTeam) m_OnClickSelectTeam();
}

// The type decides what fills the placeholder of the localized text: nothing, a character's name
// looked up by TypeValue, or TypeValue itself. With a text such as "Clear within {0} turns" and a
// TypeValue of 5, the default case yields "Clear within 5 turns".
std::string CUIAdventureMissionInfoPopup::MissionText(const CDungeonMissionTemplet& mission) {
    const std::string text = GetML(mission.TextIDSymbol);
    switch (mission.Type) {
        case DUNGEON_MISSION_TYPE::DMT_CLEAR:
        case DUNGEON_MISSION_TYPE::DMT_NO_DIE: return text;
        case DUNGEON_MISSION_TYPE::DMT_ADD_CHARACTER: {
            const auto character = CharacterTables::Instance().GetCharacterTemplet(mission.TypeValue);
            // An unknown character gives an empty text rather than one with an unfilled
            // placeholder.
            return character ? Format(text, GetML(character->NameIDSymbol)) : std::string();
        }
        default: return Format(text, mission.TypeValue);
    }
}

// The reward list

void CUIAdventureDungeonRewardInfoPopup::Open(Row<CDungeonTemplet> dungeon, std::function<void()> onClickSelectTeam) {
    std::vector<Shared<CUIRewardItemSlotData>> slots;
    // A null dungeon still opens the popup, with an empty list.
    if (dungeon) {
        const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
        // A dungeon without saved data counts as not cleared.
        slots = DungeonRewards(*dungeon, data && data->IsClear(), true);
        // Bonus rewards are added for this popup and not for the panel's own slots, so the two
        // lists can differ.
        CUtilUI::GetBonusRewardItemSlotDatas(dungeon, slots);
        if (dungeon->IsPieceReward()) CDungeonDataManager::Instance().InsertPieceRewardSlotData(dungeon, slots);
    }
    Show(std::move(slots), std::move(onClickSelectTeam));
}

void CUIAdventureDungeonRewardInfoPopup::Open(Row<CMonadGateNodeStageTemplet> stage,
                                              std::function<void()> onClickSelectTeam) {
    std::vector<Shared<CUIRewardItemSlotData>> slots;
    // A stage carries a single reward ID, so there is no split into first-clear and repeat rewards
    // as there is for a dungeon.
    if (stage) CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(stage->RewardID), slots);
    Show(std::move(slots), std::move(onClickSelectTeam));
}

void CUIAdventureDungeonRewardInfoPopup::Show(std::vector<Shared<CUIRewardItemSlotData>> slots,
                                              std::function<void()> onClickSelectTeam) {
    GetNode()->SetActive(true);
    m_OnClickSelectTeam = std::move(onClickSelectTeam);
    m_Slots = std::move(slots);
    // The order matters here. The first pass settles the width that FitRewardRows reads to count
    // its columns, and the second applies the height it has just set, so SetData fills a view that
    // already has its final size.
    RebuildLayoutNow(RectTransform::Of(GetNode()));
    FitRewardRows(*m_ScrollView, m_Slots.size());
    RebuildLayoutNow(RectTransform::Of(GetNode()));
    m_ScrollView->SetData(m_Slots, false, true);
    m_ScrollView->SetLayoutGroupAnchorMiddle();
}

void CUIAdventureDungeonRewardInfoPopup::OnClickSelectTeam() {
    // The callback is copied before it runs, so it stays alive even if it opens this popup again
    // and replaces the member.
    if (const auto action = m_OnClickSelectTeam) action();
    GetNode()->SetActive(false);
}

void CUIAdventureDungeonRewardInfoPopup::Release() {
    m_ScrollView->Release();
    GetNode()->SetActive(false);
}

// The panel

void CUIAdventureDungeonInfoItem::Open(Row<CDungeonTemplet> dungeon, std::function<void()> onClickEnter,
                                       bool starsShown) {
    GetNode()->SetActive(true);
    // A popup left open would still describe the previous dungeon, so both close before the new
    // one is stored.
    HidePopups();
    m_DungeonTemplet = dungeon;
    m_DungeonData = dungeon ? CDungeonDataManager::Instance().GetDungeonData(dungeon->ID) : nullptr;
    m_OnClickEnter = std::move(onClickEnter);
    // The members are already replaced at this point, so after a null dungeon the reward and boss
    // handlers find nothing to show.
    if (!dungeon) return;

    m_StageNumberText->SetText(GetML(dungeon->ShortNameIDSymbol));
    m_DungeonNameText->SetText(GetML(dungeon->NameIDSymbol));
    const bool cleared = m_DungeonData && m_DungeonData->IsClear();

    // A scenario dungeon has its own layout with one reward slot and returns early, so stars,
    // missions, boss and research points are filled for the other modes alone.
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        ShowInfoNode(m_NormalDungeonObject, false);
        ShowInfoNode(m_ScenarioDungeonObject, true);
        ShowInfoNode(m_StarObject, false);
        // Leaves out the repeat reward, so the single slot shows the first-clear one or is hidden.
        const auto slots = DungeonRewards(*dungeon, cleared, false);
        ShowInfoNode(m_ScenarioRewardSlot->GetNode(), !slots.empty());
        if (!slots.empty()) m_ScenarioRewardSlot->SetData(slots.front());
        m_MoveButtonText->SetText(GetML("SYS_DUNGEON_ENTER"));
        ShowInfoNode(m_SideStoryRewardSelectButton, false);
        ShowInfoNode(m_ResearchPointObject, false);
        return;
    }

    ShowInfoNode(m_NormalDungeonObject, true);
    ShowInfoNode(m_ScenarioDungeonObject, false);
    ShowInfoNode(m_StarObject, starsShown && !CDungeonDataManager::IsBattleTutorialSimulation(dungeon));
    // Star i is lit while i is below the count: a StarCount of 2 lights images 0 and 1. No saved
    // data means no stars.
    const int stars = m_DungeonData ? m_DungeonData->StarCount : 0;
    for (size_t i = 0; i < m_StarImages.size(); ++i) ShowInfoNode(m_StarImages[i], int(i) < stars);

    m_MissionInfoButton->GetNode()->SetActive(!dungeon->ClearMissionIDList.empty());

    // A dungeon without a boss shows none, rather than the boss of the dungeon that was shown before it.
    const auto boss = FindBoss(dungeon);
    ShowInfoNode(m_BossObject, bool(boss));
    if (boss) {
        m_BossThumbnail->SetData(boss->MonsterId, boss->MonsterLevel, 0, 0);
        m_BossThumbnail->SetBossFrame(true);
        m_BossThumbnail->SetMonsterBG(boss->Type);
    }

    auto slots = DungeonRewards(*dungeon, cleared, true);
    if (dungeon->IsPieceReward()) CDungeonDataManager::Instance().InsertPieceRewardSlotData(dungeon, slots);
    // Slots beyond the rewards are hidden, and rewards beyond the slots are left out: six rewards
    // on four slots show the first four.
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        ShowInfoNode(m_RewardSlots[i]->GetNode(), i < slots.size());
        if (i < slots.size()) m_RewardSlots[i]->SetData(slots[i]);
    }

    m_MoveButtonText->SetText(GetML("SYS_SELECT_DECKINFO"));
    ShowInfoNode(m_SideStoryRewardSelectButton, false);

    int rate = 0;
    // The points are returned and the event rate comes back through the pointer; it starts at 0,
    // so the notice stays off unless a rate is written.
    const int points = CUIStoryStageInfoItem::ResearchPoints(dungeon, &rate);
    ShowInfoNode(m_ResearchPointObject, points > 0);
    if (points < 1) return;
    m_ResearchPointText->SetText(GetML("SYS_REWARD_RESERCHPOINT_VALUE2", points));
    ShowInfoNode(m_ResearchPointEventNotice, rate > 0);
}

// Relies on the order of CHARACTER_TYPE: whatever is declared after CT_NAMED_MONSTER counts as a
// boss, so inserting or moving an enum value changes the result. With several bosses the first in
// the list wins.
Shared<CUIMonsterSlotData> CUIAdventureDungeonInfoItem::FindBoss(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return nullptr;
    for (const auto& monster : CDungeonDataManager::Instance().GetDungeonMonsters(dungeon, true))
        if (monster && int(monster->Type) > int(CHARACTER_TYPE::CT_NAMED_MONSTER)) return monster;
    return nullptr;
}

void CUIAdventureDungeonInfoItem::SetSelectTeamButton(bool bInteractable) {
    m_SelectTeamButton->m_UseDisableClick = true;
    m_SelectTeamButton->SetInteractable(bInteractable);
}

void CUIAdventureDungeonInfoItem::HidePopups() {
    m_MissionInfoPopup->GetNode()->SetActive(false);
    m_RewardInfoPopup->GetNode()->SetActive(false);
}

// Returns true when it has used up the back step by closing a popup, and false when none was open.
// One popup closes per call, the reward popup first, so two open ones take two steps.
bool CUIAdventureDungeonInfoItem::OnTopSubMenuBackStep() {
    for (const Handle<Node> popup : {m_RewardInfoPopup->GetNode(), m_MissionInfoPopup->GetNode()})
        if (popup->IsActive()) {
            popup->SetActive(false);
            return true;
        }
    return false;
}

void CUIAdventureDungeonInfoItem::OnClickSelectTeam() {
    HidePopups();
    // Copied first, because the callback may open the panel for another dungeon and replace
    // m_OnClickEnter while it is running.
    if (const auto action = m_OnClickEnter) action();
}

void CUIAdventureDungeonInfoItem::OnClickMissionInfo() {
    const std::optional<std::vector<uint8_t>> clears =
        m_DungeonData ? m_DungeonData->MissionClears() : std::optional<std::vector<uint8_t>>();
    // The mission popup does nothing but run its callback on the team button, so hiding it is done
    // in here.
    m_MissionInfoPopup->Open(m_DungeonTemplet, clears, Guard([this] {
                                 m_MissionInfoPopup->GetNode()->SetActive(false);
                                 OnClickSelectTeam();
                             }));
}

void CUIAdventureDungeonInfoItem::OnClickRewardInfo() {
    if (!m_DungeonTemplet) return;
    std::vector<Shared<CUIRewardItemSlotData>> trial;
    // This list only tests whether the repeat reward yields anything; the popup gathers its own
    // list in Open.
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(m_DungeonTemplet->RewardID), trial, true);
    if (trial.empty()) return;
    m_RewardInfoPopup->Open(m_DungeonTemplet, Guard([this] {
                                m_RewardInfoPopup->GetNode()->SetActive(false);
                                if (const auto action = m_OnClickEnter) action();
                            }));
}

void CUIAdventureDungeonInfoItem::OnClickBossInfoButton() {
    // The boss is looked up again from the stored dungeon, so a click does nothing where the
    // dungeon has none.
    if (const auto boss = FindBoss(m_DungeonTemplet))
        CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(boss->MonsterId, uint8_t(boss->MonsterLevel), 0, {},
                                                                    m_DungeonTemplet);
}
