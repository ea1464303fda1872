/*
 * Carries the tutorial through its dungeon battles: it lends the player a fixed team for the first
 * one, builds development decks, and decides which steps are saved when a battle starts, ends or
 * is left. A dungeon start records DungeonStartStep and resets DungeonClearedStep; the result exit
 * sends the cleared step, and a revert can go back to the start step. Steps waiting in
 * m_TempSaveList are sent only after a clear. The borrowed heroes sit in both m_CharacterDeck and
 * the player's inventory, so making that deck must be matched by clearing it.
 */
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

#include <algorithm>

namespace {

// Pairs the unique ID a borrowed hero gets in the inventory with its character ID. Making and
// clearing the team both read these pairs, so what was added can be found again.
struct TutorialMember {
    int64_t UID;
    int ID;
};

/// The borrowed team of the battle at the ford, slot by slot.
constexpr TutorialMember FirstDungeonTeam[] = {
    {CTutorialManager::UID_TUTORIAL_01, 2400001},
    {CTutorialManager::UID_TUTORIAL_15, 2400015},
    {CTutorialManager::UID_TUTORIAL_16, 2400016},
    {CTutorialManager::UID_TUTORIAL_39, 2400039},
};

bool InBattleScene() { return CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::DUNGEON); }
}  // namespace

// Puts each borrowed hero into the inventory and the same hero into the deck slot. The loop
// indexes FirstDungeonTeam up to SlotCount, so the table needs a row for every slot.
void CTutorialManager::MakeTutorialDungeonDeck() {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    m_CharacterDeck = MakeShared<CCharacterDeck>();
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const TutorialMember& member = FirstDungeonTeam[slot];
        CharacterSetup setup;
        setup.UID = member.UID;
        setup.ID = member.ID;
        setup.Level = 100;
        setup.Exp = 50;
        setup.SkillLevels = {1, 1, 1};
        // A second start of the first battle finds the borrowed hero still there, and takes it as it is.
        Shared<CCharacterData> character = inventory.CreateCharacter(setup);
        if (!character) character = inventory.GetCharacter(member.UID);
        m_CharacterDeck->AddCharactrer(slot, member.UID, character);
    }
}

// Can run twice or without a deck: a null deck is skipped, and a hero is removed only if the
// inventory still has it. RemoveAll comes before the pointer is dropped, so another holder of the
// deck finds it emptied too.
void CTutorialManager::ClearTutorialDungeonDeck() {
    if (m_CharacterDeck) m_CharacterDeck->RemoveAll();
    m_CharacterDeck = nullptr;
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    for (const TutorialMember& member : FirstDungeonTeam) {
        if (inventory.GetCharacter(member.UID)) inventory.RemoveCharacter(member.UID);
    }
}

namespace {
/// A developer's character: every skill at one level, and its model's costume.
CharacterSetup DevCharacter(int64_t uid, int id, int level, int star, int skillLevel) {
    CharacterSetup setup;
    setup.UID = uid;
    setup.ID = id;
    setup.Level = level;
    setup.Star = star;
    // The clamp comes before the narrowing to a byte, which would wrap: 300 becomes 255 here and
    // not 44, and -1 becomes 0 and not 255.
    setup.SkillLevels.assign(4, uint8_t(std::clamp(skillLevel, 0, 255)));
    // Without a character row, or a costume for its model, CostumeID keeps its default.
    if (const Row<CCharacterTemplet> row = CharacterTables::Instance().GetCharacterTemplet(id))
        if (const auto costume = CharacterTables::Instance().GetCostumeTempletByModelID(row->ModelID))
            setup.CostumeID = costume->ID;
    return setup;
}
}  // namespace

// Fills the player's own inventory and current deck. IDs past SlotCount still become characters
// but get no slot, and without a deck only the inventory is filled.
void CTutorialManager::MakeDevDeck(const std::vector<int>& ids, int level, int star, int skillLevel) {
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    for (int slot = 0; slot < std::ssize(ids); ++slot) {
        // A skipped entry still uses up its slot and unique ID: {2400001, 0, 2400015} gives unique
        // IDs 1 and 3 in slots 0 and 2.
        if (ids[slot] <= 0) continue;
        const int64_t uid = slot + 1;
        CPlayer::CharacterInventory().CreateCharacter(DevCharacter(uid, ids[slot], level, star, skillLevel));
        if (deck && slot < CCharacterDeck::SlotCount) deck->AddCharactrer(slot, uid);
    }
}

// Builds a separate enemy deck; its characters are not put into the player's inventory, and IDs
// past SlotCount are ignored.
void CTutorialManager::MakeDevPvPDeck(const std::vector<int>& ids, int level, int star, int skillLevel) {
    const Shared<CCharacterDeck> deck = MakeShared<CCharacterDeck>();
    for (int slot = 0; slot < std::ssize(ids) && slot < CCharacterDeck::SlotCount; ++slot) {
        if (ids[slot] == 0) {
            deck->AddCharactrer(slot, 0, nullptr);
            continue;
        }
        // The first enemy gets unique ID 5, after the 1 to 4 that MakeDevDeck gives its first four
        // entries.
        const int64_t uid = slot + 5;
        deck->AddCharactrer(slot, uid,
                            MakeShared<CCharacterData>(DevCharacter(uid, ids[slot], level, star, skillLevel)));
    }
    CPlayer::Deck().PVPEnemyDeck = deck;
}

// The dungeon ID is written whatever the answer is. If the story tables have no row for the start
// step, the step counts as cleared.
bool CTutorialManager::IsClearFirstDungeonTutorial(int& dungeon) const {
    dungeon = CCommonDefine::TUTORIAL_DUNGEON_ID;
    if (!StoryTables::Instance().GetTutorialTemplet(TUTORIAL_STEP_DUNGEON_START)) return true;
    return IsClearStep(TUTORIAL_STEP_DUNGEON_START);
}

// True means that the team is short and the player has been told so; a full team, another dungeon
// or one already cleared gives false.
bool CTutorialManager::IsTutorialTeamMemberCheck(const CCharacterDeck& deck, int dungeon) {
    if (dungeon != TUTORIAL_STEP_DUNGEON_1_10 || CDungeonDataManager::Instance().IsDungeonClear(dungeon)) return false;
    if (deck.CharacterCount() == CCharacterDeck::SlotCount) return false;
    CUIManager::Instance().SimpleCommonMessage(GetML("SYS_TUTORIAL_TEAM_FOUR_MSG"));
    return true;
}

int CTutorialManager::DungeonFocusCharacterID(int dungeon) {
    switch (dungeon) {
        case 100101:
        case 100102: return 2000009;
        case 100103:
        case 100104: return 2000005;
        default: return 0;
    }
}

bool CTutorialManager::IsDungeonStartActionTrigger() const {
    if (!InBattleScene()) return false;
    const Shared<CTutorialAction> action = GetCurrentAction();
    if (!action) return false;
    const Row<CTutorialActionTemplet> row = StoryTables::Instance().GetTutorialAction(action->ID);
    return row && (row->StartTrigger == TUTORIAL_ACTION_TRIGGER::BATTLE_BOSS_RAGE_ENTER ||
                   row->StartTrigger == TUTORIAL_ACTION_TRIGGER::END_SCENARIO_DIALOG);
}

Routine CTutorialManager::CheckDungeonStart() {
    IsLobbyExit = false;
    DungeonClearedStep = 0;
    // Recorded before the connection check, so RevertStep has a step to return to even when the
    // routine stops there.
    DungeonStartStep = CurrentTutorialStep;
    if (!CNetwork::Instance()->IsConnected()) co_return;
    CheckStart();
    co_await SaveInDungeonStart();
}

// With 7 from FindCurrentTutorialStep and 9 as the start step it requests 7 to 9; with 9 and 9
// there is nothing to send.
Routine CTutorialManager::SaveInDungeonStart() {
    const int first = FindCurrentTutorialStep();
    if (first >= DungeonStartStep) co_return;
    CDebug::Log("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$ SaveInDungeonStart");
    co_await RequestAndSave(first, DungeonStartStep);
}

// Settles the steps that waited for the battle's outcome, then tells the continuation whether to
// go on. With 12 first in the list and step 14 current, a clear requests 12 to 14 and passes true;
// another finish, or no scene, sets the current step back to 12 and passes false. An empty list
// passes true at once.
Routine CTutorialManager::CheckDungeonSave(std::function<void(bool)> continuation) {
    bool next = true;
    if (!m_TempSaveList.empty()) {
        DungeonClearedStep = 0;
        const int first = m_TempSaveList.front();
        const CDungeonScene* scene = CDungeonScene::Instance();
        if (scene && scene->FinishType == FINISH_TYPE::CLEAR) {
            co_await RequestAndSave(first, CurrentTutorialStep);
            m_TempSaveList.clear();
        } else {
            // Lost or given up: back to the lobby, and the first of the waiting steps is played again.
            CurrentTutorialStep = first;
            next = false;
            IsLobbyExit = true;
            IsTutorial = true;
            m_TempSaveList.clear();
        }
    }
    if (continuation) continuation(next);
}

// The save is awaited first, so the lobby loads only after the request is done, and the borrowed
// team is gone before the scene changes.
Routine CTutorialManager::SaveInFirstTutorialDungeon() {
    co_await RequestAndSave(TUTORIAL_STEP_DUNGEON_START, CurrentTutorialStep);
    ClosePopup();
    ClearTutorialDungeonDeck();
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

// A cleared step that is not yet complete is sent first, and its reply closes the window and shows
// the reward. The other cases, a request that was not sent among them, get a close action instead.
void CTutorialManager::SaveInDungeonResultExit(int dungeon, Handle<CUIWindow> resultWindow) {
    (void)dungeon;
    // Copied because the reply comes later and must still complete this step, while
    // DungeonClearedStep is reset on the way out.
    const int save = DungeonClearedStep;
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(save);
    if (save != 0 && !IsClearStep(save) && !(row && IsTutorialDungeonPlayMode(*row))) {
        const std::string text = row && row->RewardTextIDSymbol ? row->RewardTextIDSymbol.GetText() : std::string();
        const bool show = row && row->IsRewardPopup;
        const bool sent =
            SendComplete(save, [this, save, text, show, resultWindow](bool ok, const RewardInfoList& rewards) {
                if (!ok) return;  // the result window stays, and its exit can be pressed again
                CompleteStep(save);
                ClosePopup();
                if (resultWindow) resultWindow->CloseUI();
                DungeonClearedStep = 0;
                SetResult(text, rewards, show, [this] {
                    IsResultOpen = false;
                    OnReslutExit();
                });
            });
        if (sent) return;
    }
    AddCloseAction([this, resultWindow] {
        DungeonClearedStep = 0;
        RemoveCloseAction();
        ClosePopup();
        if (resultWindow) resultWindow->CloseUI();
        OnReslutExit();
    });
}

void CTutorialManager::OnReslutExit() {
    if (CPlayer::CurrentDungeonID != CCommonDefine::TUTORIAL_DUNGEON_ID) {
        CUIManager::MoveWindow(MENU_STATE::ADVENTURE);
        return;
    }
    ClearTutorialDungeonDeck();
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

// Goes back to the step the dungeon started with only if the cleared step has a row with complete
// condition 1; otherwise the current step stays. The flags and the action index are reset either
// way.
void CTutorialManager::RevertStep() {
    const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(DungeonClearedStep);
    if (DungeonClearedStep > 0 && row && row->CompleteCondition == 1) CurrentTutorialStep = DungeonStartStep;
    IsTutorial = false;
    CurrentActionIndex = 0;
    IsLobbyExit = true;
}
