/*
 * Ends battles by building a completion answer on the client and passing it to
 * ResponseDungeonComplete, either at once or after a server request has been answered. The
 * routines read RequestFinishType and RequestAutoClear from the scene, so both have to be set
 * before any of them runs. Ruin island battles also record their outcome in the island's current
 * battle data, while the chase keeps the damage it sent in its own data until the reply arrives.
 * The elemental tower part gives no answer: it raises the stored floor and leaves the next floor's
 * dungeon ID in the preferences.
 */
#include "battle/flow/completion_request.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/exploration_records.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/data_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "net/wire/dungeon_records.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

// The battles whose end their own content settles: the ruin island, the boss chase, the monad gate, and the record
// of the elemental tower's next floor.

namespace {

// The answer gets a fresh CUIDungenResultData whether or not a dungeon is given; with a null
// dungeon only DungeonID keeps its default.
CWebRES_DungeonComplete LocalAnswerOf(const CDungeonTemplet* dungeon) {
    CWebRES_DungeonComplete answer;
    if (dungeon) answer.DungeonID = dungeon->ID;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    return answer;
}

int CurrentDeckBattlePower() {
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    return deck ? deck->BattlePower : 0;
}

}  // namespace

// Passing false, as the chase and the monad gate do, leaves DungeonID unset even when the scene
// has a template.
CWebRES_DungeonComplete CDungeonScene::LocalCompleteAnswer(bool withDungeonID) const {
    return LocalAnswerOf(withDungeonID ? DungeonTemplet.Get() : nullptr);
}

// The ruin island

void CDungeonScene::RuinIslandBattleComplete() {
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
    const DUNGEON_MODE mode = DungeonTemplet ? DungeonTemplet->DungeonMode : DUNGEON_MODE{};
    // This check stands before the mode branches, so a main boss or spot boss without battle data
    // ends here too.
    if (!battle) {
        Log::Error("Not found BattleData. id : {0}, mode : {1}", island ? island->CurrentSelectedBattleID : -1,
                   EnumName(mode));
        return;
    }
    if (mode == DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS) return RuinIslandCompleteMainBoss();
    if (mode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS) {
        // A completion still under way is stopped first, so that two of them never report the same
        // boss side by side.
        if (m_CoRuinIslandBattle) m_CoRuinIslandBattle.Stop();
        m_CoRuinIslandBattle = Run(CoRuinIslndCompletSpotBoss());
        return;
    }

    // A battle of a plain spot: the island reports it later, with the rest of the exploration.
    battle->FinishType = static_cast<uint8_t>(RequestFinishType);
    battle->AutoClear = RequestAutoClear;
    ResponseDungeonComplete(LocalCompleteAnswer(true));
    if (DungeonTemplet) RestoreTutorialAutoMode(*DungeonTemplet);
    // The answer has been given by now; what follows only updates the spot, and a battle without
    // spot data has nothing to update.
    if (!battle->SpotData) return;
    CRuinIslandSpotData& spot = *battle->SpotData;
    const auto stage =
        ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot.m_ExlporationStageTempletID);
    if (!stage) return;
    const bool eventSpot = stage->SpotType == CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT;
    const auto event =
        ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(spot.m_ExlporationEventTempletID);
    // Finish types other than GIVE_UP and CLEAR leave both the event and the clear mark as they
    // were.
    if (RequestFinishType == FINISH_TYPE::GIVE_UP) {
        // Giving up takes the story of the spot back to the start of its act.
        if (!eventSpot || !event) return;
        // If no start event is found for this stage and act group, the spot keeps its present
        // event.
        if (const auto start = CRuinIslandData::GetExplorationStartEventTemplet(stage->ID, event->SpotEventActGroupID))
            spot.m_ExlporationEventTempletID = start->ID;
    } else if (RequestFinishType == FINISH_TYPE::CLEAR) {
        // Any kind of spot is marked cleared, but only an event spot moves its story on. It takes
        // the first entry of MoveEventIDList: with {12, 15} the spot goes to event 12, and with an
        // empty list it stays where it is.
        battle->IsClear = true;
        if (eventSpot && event && !event->MoveEventIDList.empty())
            spot.m_ExlporationEventTempletID = event->MoveEventIDList.front();
    }
}

// The answer is given for every finish type; the battle data is touched only on a clear.
void CDungeonScene::RuinIslandCompleteMainBoss() {
    ResponseDungeonComplete(LocalCompleteAnswer(true));
    if (DungeonTemplet) RestoreTutorialAutoMode(*DungeonTemplet);
    if (RequestFinishType != FINISH_TYPE::CLEAR) return;
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    if (const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr) {
        battle->IsForcus = true;
        battle->IsClear = true;
    }
}

Routine CDungeonScene::CoRuinIslndCompletSpotBoss() {
    // The loop runs over a copy of the member list, so a change to the team while units are being
    // hidden cannot upset it.
    for (const Handle<CCharacterBattle>& unit : std::vector(m_EnemyTeam.MemberList()))
        if (unit) unit->SetVisible(false);

    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
    if (!battle || !battle->SpotData) co_return;
    const Shared<CRuinIslandSpotData> spot = battle->SpotData;
    const auto boss = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(spot->m_ExlporationBossTempletID);
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    // The HP is held between 0 and the boss record's full HP. With a full HP of 5000, a last HP of
    // -30 is reported as 0 and one of 6200 as 5000.
    const int64_t remainHP =
        std::clamp<int64_t>(manager ? manager->BossLastHP : 0, 0, boss ? boss->ExplorationBossHP : 0);

    // The island handle needs no check of its own here, because battle could only be found through
    // it.
    if (CExtension::IsRemainTime(spot->m_EndTime)) {
        co_await island->CoRequestCompleteSpotBoss(remainHP, false, static_cast<uint8_t>(RequestFinishType),
                                                   RequestAutoClear);
        // The clear mark follows the HP and not the finish type. It is set after the server
        // request has finished and before the local answer goes out.
        if (remainHP < 1) battle->IsClear = true;
        ResponseDungeonComplete(LocalCompleteAnswer(true));
        co_return;
    }
    // The boss has left the island meanwhile: nothing is reported, and the player goes back to the map.
    const Handle<CUIMessageBox> notice = CUIMessageBox::NotifyMessage(GetML("SYS_EXPLORATION_SPOT_BOSS_TIME_OUT"));
    if (!notice) co_return;
    notice->SetButton([](bool) { CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND); });
    co_await notice->ResultButton();
}

// The boss chase

void CDungeonScene::IrregularChaseComplete(int bossTotalDamage) {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    Log::Info("CBattleManager.Instance.BossLastHP = {0} ", manager ? manager->BossLastHP : 0);
    Log::Info("BossTotalDamage = {0}", bossTotalDamage);
    const Handle<CIrregularData> chase = CDataManager::IrregularData();
    // Stored before the request leaves, because the reply handler reads the damage back from here
    // and not from the parameter.
    if (chase) chase->SaveLastSendBossDamage(bossTotalDamage);

    // Captures nothing and looks the scene up again on each call, as the reply can arrive after
    // the scene has gone; in that case the answer is dropped.
    const auto answerWith = [](int damage, std::vector<WSRewardData> rewards, RewardInfoList infos) {
        CDungeonScene* scene = Instance();
        if (!scene) return;
        CWebRES_DungeonComplete answer = scene->LocalCompleteAnswer(false);
        answer.FinishPoint = 0;
        answer.TotalPoints = 0;
        answer.TotalDamage = damage;
        answer.RewardList = std::move(rewards);
        answer.RewardInfos = std::move(infos);
        scene->ResponseDungeonComplete(answer);
    };
    // A run without damage sends no request and does not raise the play count; it ends at once
    // with empty rewards.
    if (bossTotalDamage == 0) return answerWith(0, {}, {});

    CWebREQ_IrregularChaseComplete request;
    request.TotalDamage = bossTotalDamage;
    request.ClearTurn = m_nUserTurnCount;
    request.BattlePower = CurrentDeckBattlePower();
    request.FinishType = static_cast<uint8_t>(RequestFinishType);
    request.AutoClear = RequestAutoClear;
    Run(AwaitCompletion(
        CNetwork::Request(std::move(request)), [answerWith](Shared<CWebRES_IrregularChaseComplete> answer) {
            if (!answer) return;
            const Handle<CIrregularData> data = CDataManager::IrregularData();
            // The play count goes up only once a reply is there, and before the answer is passed
            // on.
            if (data) data->AddChasePlayCount(data->m_CurrentBossUID);
            answerWith(data ? data->GetLastSendBossDamage() : 0,
                       answer->RewardList.value_or(std::vector<WSRewardData>()), answer->ResultInfoList);
        }));
}

// The monad gate

void CDungeonScene::MonadGateComplete() {
    CWebRES_DungeonComplete answer = LocalCompleteAnswer(false);
    answer.RewardInfos.clear();
    ResponseDungeonComplete(answer);
}

// The elemental tower

void CDungeonScene::SetNewOpenedTowerElemental() {
    // In other modes the preference is left untouched, not set to 0.
    if (!DungeonTemplet || !CExtension::IsTowerElementalMode(DungeonTemplet->DungeonMode)) return;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const Row<CDungeonPVEGroupTemplet> own =
        DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(DungeonTemplet->ID);
    // 0 in this preference means that no new floor has opened.
    if (!own) return Preferences().SetInt("NewOpenedTowerElementalDungeonID", 0);
    const int subType = CExtension::GetPveInfoSubType(own);
    bool raised = false;
    // The stored level only ever rises: with 4 stored, clearing floor 5 makes it 5, while
    // repeating floor 3 changes nothing.
    if (WSPveInfo* stored = dungeons.GetDungeonPveData(own->DungeonMode, subType);
        stored && stored->DungeonLevel < own->Level) {
        stored->DungeonLevel = own->Level;
        raised = true;
    }
    const Row<CDungeonPVEGroupTemplet> higher =
        DungeonGroupTables::Instance().GetPVEGroupTemplet(own->DungeonMode, subType, own->Level + 1);
    // SetDungeonNextData is called only if a higher floor exists and the level was not raised
    // above. Clearing floor 5 with 4 stored skips the call and saves floor 6's dungeon ID; on the
    // top floor there is no higher row, so 0 is saved.
    const bool opens = higher && (raised || dungeons.SetDungeonNextData(higher->DungeonID));
    Preferences().SetInt("NewOpenedTowerElementalDungeonID", opens ? higher->DungeonID : 0);
}
