/*
 * Loads what a battle needs before it starts, and builds single units later on. LoadResource runs
 * the whole load as one routine: the display, then the player's team slot by slot, the buffs that
 * the content gives it, a first fetch of the enemy models, and last pictures and music. Units are
 * made in two ways that share PlaceLoadedCharacter: LoadCharacter is done when it returns, while
 * LoadResultCharacter finishes later and is waited on frame by frame. The order in LoadResource
 * counts, since the team type must be set before the deck is read, and the buff lists must reach
 * the units before passive buffs are made from them. A unit of the team that fails to load ends
 * the routine early, and the steps after it do not run.
 */
#include "assets/resource_manager.h"
#include "base/numeric.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_result.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/data_manager.h"
#include "net/wire/character_records.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_cut_in.h"
#include "ui/battle/result_window.h"
#include "ui/battle/skill_skip_banner.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_manager.h"

// A hook for scenes of their own kind; the battle scene loads nothing more.
Routine CDungeonScene::LoadResourceSimulator() { co_return; }

namespace {

/// Temporary characters take these unit ids, one for each slot.
constexpr int64_t TempDeckFirstUID = 99999996;

/// The temporary characters of the first `slots` positions in a deck of their own.
Shared<CCharacterDeck> TempDeck(int slots) {
    // Ids follow the slot and not the number of characters found: slot 0 gets 99999996 and slot 2
    // gets 99999998, even if slot 1 has no character.
    const auto deck = MakeShared<CCharacterDeck>();
    for (int slot = 0; slot < slots; ++slot)
        if (const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetTempCharacters(slot))
            deck->AddCharactrer(slot, TempDeckFirstUID + slot, character);
    return deck;
}

/// The temporary deck of a skill practice or a battle lesson, which the player's decks keep as the practice deck;
/// null in any other battle, and in a practice without its character, which then uses the current practice deck.
Shared<CCharacterDeck> TemporaryBattleDeck(const CDungeonScene& scene) {
    CDeck& decks = CPlayer::Deck();
    Shared<CCharacterDeck> deck;
    if (scene.IsSkillPracticeMode) {
        // Set even when the practice has no character and no deck is made. The caller then asks
        // for the current deck, and the answer has to come from the temporary team.
        decks.m_eDungeonTeamType = DUNGEON_TEAM_TYPE::Temp;
        if (CPlayer::CharacterInventory().GetTempCharacters(0)) deck = TempDeck(1);
    } else if (CDungeonDataManager::IsBattleTutorialSimulation(scene.DungeonTemplet)) {
        decks.m_eDungeonTeamType = DUNGEON_TEAM_TYPE::Temp;
        deck = TempDeck(CCharacterDeck::SlotCount);
    }
    // Only a deck made here replaces the stored practice deck, so a null result leaves the former
    // one for the caller to use.
    if (deck) decks.SetSkillPracticeDeck(deck);
    return deck;
}

// The number of enemies that the packs will bring, used by LoadResource as part of the total for
// the progress bar. Empty positions and packs add nothing.
int SpawnedCount(const std::vector<Handle<CBattlePosition>>& positions) {
    int count = 0;
    for (const Handle<CBattlePosition>& position : positions) {
        if (!position) continue;
        for (const Shared<CSpawnPack>& pack : position->m_SpawnPackList)
            if (pack) count += pack->GetSpwanCount();
    }
    return count;
}

}  // namespace

Routine CDungeonScene::LoadResource() {
    // The display is opened and hidden at once, so it exists for the units loaded below but is not
    // seen while they load. The code after this still copes with a display that could not be made.
    const Awaited<Handle<CUIHud>> hud = CUIManager::Instance().GetResultUI<CUIHud>(false);
    while (hud.KeepWaiting()) co_await NextFrame();
    Hud = hud.Result();
    if (Hud) {
        Hud->OpenUI();
        Hud->SetVisible(false);
    }
    // Loaded now and kept closed, so that the frame that ends the battle does not have to build it.
    if (!IsPvp()) {
        const Awaited<Handle<CUIResultWindow>> result = CUIManager::Instance().GetResultUI<CUIResultWindow>(false);
        while (result.KeepWaiting()) co_await NextFrame();
    }
    // The manager is used without a check, so it must exist in the scene before the load begins.
    // It is initialized ahead of the units, which are added to it one by one below.
    CBattleManager& manager = *CBattleManager::Instance();
    manager.Initialize();
    if (IsGuildRaid()) {
        const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo;
        // The HP that the chosen boss still has sets the raid's highest damage, with 0 when no
        // boss is chosen.
        manager.GuildRaidMaxDamage = raid && raid->m_SelectBoss ? raid->m_SelectBoss->m_nRemainHP : 0;
    }

    // A practice or a lesson fields its deck's own characters, any other battle the player's.
    const bool practice = IsSkillPracticeMode || CDungeonDataManager::IsBattleTutorialSimulation(DungeonTemplet);
    // Called in any battle, as it answers null outside a practice or lesson. It may change the
    // team type, so it has to come before GetDeck is asked further down.
    Shared<CCharacterDeck> deck = TemporaryBattleDeck(*this);
    CDeck& decks = CPlayer::Deck();
    // A practice without a character of its own fights with the current practice deck.
    if (!practice && IsWorldBoss()) {
        // Also switches the team type to the world boss, which decides the deck that GetDeck
        // returns below.
        LoadWorldBossStandby();
    } else if (!practice && IsPvpRealtime()) {
        // With an empty list the deck stays null. The current deck does not fill in for a
        // real-time battle, so the team is then made of four empty slots.
        if (!decks.PvpRealtimeDeckList.empty()) deck = decks.PvpRealtimeDeckList.front();
        // A real-time deck brings its own awakening board, shared by all of its characters.
        if (deck && !deck->UseAwakeningNodeList.empty()) {
            const AwakeningNodes nodes = CAwakeningData::CreateNodeDataList(deck->UseAwakeningNodeList);
            for (const Shared<CCharacterData>& character : deck->GetCharacterDataList())
                if (character) character->SetAwakeningNodes(nodes);
        }
    } else if (!practice && IsIrregularInfiltrate()) {
        // The satellite waits off the field until its shot is fired.
        const auto satellite =
            MakeShared<CCharacterData>(CharacterSetup{.UID = 0, .ID = CUIHud::SatelliteCharacterID, .Level = 1});
        // The satellite joins no team. It is kept in the dictionary of units in waiting under key
        // 0, which also replaces a former entry there.
        if (CCharacterBattle* unit = LoadStandbyCharacter(satellite, 0))
            m_TempCharacterBattleDic.insert_or_assign(0, Handle<CCharacterBattle>(unit));
    }
    if (!deck && !IsPvpRealtime()) deck = decks.GetDeck();
    // Without a deck every slot stays empty, as with a deck of nobody.
    if (!deck) deck = MakeShared<CCharacterDeck>();
    int loadCount = 0;
    // At least 1, since the progress is divided by it. After 5 loads out of 10 the bar stands at
    // loadingTestValue + 0.25, and all 10 bring it to 0.5 above that value.
    const int totalCount = std::max(1, deck->MemberCount() + SpawnedCount(m_BattlePositons));

    // Each slot adds an entry to the team, a null one when nobody stands there, so that the index
    // in the team remains the slot. The HP rates saved after a battle of the remains count on
    // this.
    for (int i = 0; i < 4; ++i) {
        const int64_t uid = deck->GetCharacter(i);
        if (uid == 0) {
            m_UserTeam.Add(nullptr);
            continue;
        }
        // A practice takes its characters by position in the deck, and any other battle by unit
        // id, telling the deck whether the supporter is meant. The position must exist, as at()
        // throws beyond the end of the list.
        const Shared<CCharacterData> data = practice ? deck->GetCharacterDataList().at(size_t(i))
                                                     : deck->GetCharacterDataByUID(uid, deck->SupporterCharUID == uid);
        if (!data) {
            Log::Error("CharacterData not found!! [{0}]", uid);
            co_return;
        }
        // The character's values are brought up to date before the unit is built from them.
        data->CheckStatDirty();
        float hpRate = 1;
        if (IsPveRemains()) {
            // Units of the remains start with the HP they kept from earlier battles. One at
            // exactly 0 has fallen and leaves its slot empty.
            hpRate = CPveRemainsDataManager::Instance().GetCharacterHpRate(i);
            if (hpRate == 0) {
                m_UserTeam.Add(nullptr);
                continue;
            }
        }
        // This rate, like the awakening and enchant nodes below, has to be in the data before the
        // load, because the unit is initialized from it.
        data->MaxHPRate = CBuffSystemManager::Instance().CheckMaxHPEvent(
            DungeonTemplet->DungeonMode, DungeonTemplet->DungeonPlayMode, DungeonTemplet->AreaID);
        const Handle<Node> slot = BattleSlotTransform(TEAM_TYPE::USER, i);
        // The unit stands behind its place; the entry walks it there.
        const Vec3 offset = CPlayer::IsQTM() && slot ? slot->Forward() * -DISTANCE_CHARACTER_SPAWN : Vec3(0);
        // An adventure uses the awakening board of the player for each member in place of the
        // nodes that the character had.
        if (IsAdventureLicense())
            if (const Handle<CAwakeningData> awakening = CDataManager::AwakeningData())
                data->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
        // Outside the monad gate its last battle is forgotten, so that none of its boons follow the team elsewhere.
        if (IsMonadGate()) {
            if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData())
                data->SetMonadGateEnchantNodeNodes(monad->GetOwnedEnchantNodeList());
        } else if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData()) {
            monad->ClearLastBattle(true);
        }

        const Awaited<Handle<CCharacterBattle>> loaded =
            LoadResultCharacter(data, TEAM_TYPE::USER, slot, offset, 1, hpRate, -1, -1, false);
        while (loaded.KeepWaiting()) co_await NextFrame();
        // Counted before the result is checked, so the bar moves for a failed load as well.
        ++loadCount;
        NotifyLoadingProgress(loadingTestValue + float(loadCount) / float(totalCount) * 0.5f);
        CCharacterBattle* unit = loaded.Result().Get();
        if (!unit) {
            Log::Error("Failed to load!! [{0}]", uid);
            // Gives up the whole load, so neither the buffs nor the enemies that come later are
            // prepared.
            co_return;
        }
        m_UserTeam.Add(unit);
        // The unit has to be known to both: the team keeps it by slot, and the manager receives
        // the units of the battle one by one.
        manager.AddCharacter(unit);
        if (Hud && Hud->m_GuildRaidGeisInfoButton)
            Hud->m_GuildRaidGeisInfoButton->SetActive(IsMode(DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS));
        // Leaves a frame between two units, so that the loading picture can move.
        co_await NextFrame();
    }

    // The buffs that the content gives the team.
    CBuffManager& buffs = CBuffManager::Instance();
    if (IsPveRemains()) {
        const RowList<CArtifactTemplet> artifacts = CPveRemainsDataManager::Instance().GetDungeonArtifactTempletDatas();
        // The list lives only in this block and is merely lent for the call. Other modes pass
        // null, so that no artifacts of an earlier battle stay in use.
        buffs.InitializeArtifactBuff(&artifacts);
    } else {
        buffs.InitializeArtifactBuff(nullptr);
    }
    // Emptied in any mode, since the buff manager is shared and may still hold the list of an
    // earlier raid. Only a battle with the main boss fills it again.
    buffs.GuildRaidBuffTempletList.clear();
    if (IsMode(DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS))
        if (const Shared<CGuildRaidInfo>& raid = CPlayer::Guild().m_RaidInfo)
            buffs.GuildRaidBuffTempletList = raid->GetGeisCharacterBuffTempletList();
    const bool league = IsPvp() && CPVPManager::Instance().IsEnableLeagueBattle();
    if (league) buffs.InitializePvpLeagueBuff();
    // Hands each unit the lists prepared above. This must be finished before CreatePassiveBuff
    // below, which works on the whole team at once.
    for (const Handle<CCharacterBattle>& unit : m_UserTeam.MemberList()) {
        if (!unit || !unit->CharacterData) continue;
        CSkillManager* skills = unit->SkillManager();
        if (!skills) continue;
        skills->SetArtifactBuffTempletList(buffs.ArtifactBuffTempletList);
        skills->SetGuildRaidBuffTempletList(buffs.GuildRaidBuffTempletList);
        if (league) skills->SetPvpLeagueBuffTempletList(buffs.PvpLeagueBuffTempletList);
        if (!unit->CharacterData->AwakeningNodeList.empty())
            skills->SetAwakeningNodeBuffTempletList(unit->CharacterData->GetAwakeningBuffTempletList());
        // Asked for in any mode, not just in an infiltration, and so are the monad gate buffs
        // whenever that data exists.
        skills->SetInfiltrateBuffTemplet(CPlayer::Infiltrate().GetApplyBuffByCharacter(unit.Get()));
        if (const Handle<CMonadGateData> monad = CDataManager::MonadGateData())
            skills->SetMonadGateBuffTempletList(monad->GetApplyBuffByCharacter(unit.Get(), false));
    }
    // A pass of its own after the lists and before the passive buffs, because the gift may change
    // the highest HP and corrects the current HP to match.
    for (const Handle<CCharacterBattle>& unit : m_UserTeam.MemberList())
        if (unit) ApplyDailyGiftBuff(*unit);
    // A real-time battle does not create its passive and spawn buffs during the load.
    if (!IsPvpRealtime()) {
        CBuffManager::Instance().CreatePassiveBuff(m_UserTeam, false, std::nullopt);
        CBuffManager::Instance().CreateOnSpawnBuff(m_UserTeam, false, std::nullopt);
    }

    // Every enemy model is fetched once, so that its wave does not wait for it.
    for (const Handle<CBattlePosition>& each : m_BattlePositons) {
        if (!each) continue;
        // The loop works on copies of the lists. It pauses at each wait, and a change to the
        // original list in the meantime would make its position invalid.
        for (const Shared<CSpawnPack>& pack : std::vector(each->m_SpawnPackList)) {
            if (!pack) continue;
            for (const Shared<CSpawnData>& spawn : std::vector(pack->m_SpawnDataList)) {
                if (!spawn || spawn->m_ID == 0) continue;
                const Shared<CCharacterData> data = spawn->GetCharacterData(0, DungeonTemplet);
                // The first enemy slot serves for each of them, since the unit is taken away again
                // as soon as it has loaded.
                const Handle<Node> slot = BattleSlotTransform(TEAM_TYPE::ENEMY, 0);
                const Awaited<Handle<CCharacterBattle>> loaded =
                    LoadResultCharacter(data, TEAM_TYPE::ENEMY, slot, Vec3(0), 1, 1, -1, -1, true);
                while (loaded.KeepWaiting()) co_await NextFrame();
                ++loadCount;
                NotifyLoadingProgress(loadingTestValue + float(loadCount) / float(totalCount) * 0.5f);
                CCharacterBattle* unit = loaded.Result().Get();
                if (!unit) {
                    Log::Error("Failed to load!! [{0}]", spawn->m_ID);
                    co_return;
                }
                // Only the fetched model was wanted. The unit joins neither the enemy team nor the
                // manager, and the wave builds its own later.
                unit->Remove();
                co_await NextFrame();
            }
        }
    }

    // Comes after the units, as the pictures are found through the members of the team. Enemies
    // get theirs only in battles between players.
    GetSkillSkipIllust(m_UserTeam);
    if (IsPvp() || IsPvpRealtime()) GetSkillSkipIllust(m_EnemyTeam);
    if (!IsScenarioMode()) m_ResultMusic = CStateResult::LoadResultMusic();
}

// Does nothing for a unit without a gift. Where there is one, the share of HP is read first,
// because the buff may raise the highest HP and the old share could not be found afterwards.
void CDungeonScene::ApplyDailyGiftBuff(CCharacterBattle& unit) {
    CSkillManager* skills = unit.SkillManager();
    if (!skills || !unit.CharacterData || !unit.CharacterData->IsDailyGift()) return;
    // The gift may raise the max HP; the unit keeps the share of it that it had.
    const float rate = unit.HPRate();
    skills->SetDailyGiftBuffTempletList(*unit.CharacterData, 0);
    // A unit at 0 gets the buff but no HP, so the correction cannot bring it back.
    if (rate <= 0) return;
    const int maxHP = unit.CharacterData->MaxHP();
    // A unit at 500 of 1000 has a rate of 0.5. If the gift raises the highest HP to 1200, the
    // target is 600 and the line below adds 100. A full unit takes the new maximum directly,
    // without rounding.
    const int target = rate >= 1 ? maxHP : RoundToInt(rate * float(maxHP));  // in single precision, as at spawn
    unit.AddHP(target - unit.HP(), false, false, false);
}

CCharacterBattle* CDungeonScene::LoadStandbyCharacter(Shared<CCharacterData> data, int slot) {
    // Far off the field and unseen, until it is called on.
    const Awaited<Handle<CCharacterBattle>> loaded = LoadCharacter(
        std::move(data), TEAM_TYPE::USER, BattleSlotTransform(TEAM_TYPE::USER, slot), Vec3(-1000), 1, 1, -1, -1);
    // LoadCharacter has set its result by the time it returns, so nothing is waited for here. A
    // failed load gives null, and the callers then keep no entry.
    CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
    if (unit) unit->SetVisible(false);
    return unit;
}

void CDungeonScene::LoadWorldBossStandby() {
    CWorldBoss& worldBoss = CPlayer::WorldBoss();
    worldBoss.m_CurrentSelectDeckIndex = 0;
    // LoadResource asks for the current deck right after this, so the type must be set even if the
    // league turns out to be missing.
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::WorldBoss);
    const Row<CWorldBossLeagueTemplet>& league = worldBoss.m_CurrentLeagueTemplet;
    // Without a league there are no limits for changing decks, so the counters keep their values
    // and nobody is placed in waiting.
    if (!league) {
        Log::Error("The world boss battle has no league");
        return;
    }
    // The two counts have different uses: the start limit is what remains before the first change,
    // and the interval limit is kept for the changes after it.
    DeckChangeIntervalLimitCount = league->DeckChangeIntervalLimitCount;
    DeckChangeRemainTurnCount = league->DeckChangeStartLimitCount;
    m_nWorldBossChangeTargetDamage = league->ChangeTargetDamage;

    // An id of 0 means that the league has no attacker. The unit in waiting takes key 0, apart
    // from those of the second deck, which are kept under their own unit ids.
    if (league->AttackerCharacterID != 0) {
        const auto attacker =
            MakeShared<CCharacterData>(CharacterSetup{.UID = 0, .ID = league->AttackerCharacterID, .Level = 1});
        if (CCharacterBattle* unit = LoadStandbyCharacter(attacker, 0))
            m_TempCharacterBattleDic.insert_or_assign(0, Handle<CCharacterBattle>(unit));
    }

    // The second deck waits off the field for the player to bring it in.
    const Shared<CWorldBossDeckData>& second = worldBoss.m_DeckData2;
    if (!second || !second->m_Deck) return;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        // Empty slots are skipped, and a unit that fails to load is left out while the others
        // still get their entry.
        const Shared<CCharacterData> data = second->m_Deck->GetCharacterDataByIndex(slot);
        if (!data) continue;
        if (CCharacterBattle* unit = LoadStandbyCharacter(data, slot))
            m_TempCharacterBattleDic.insert_or_assign(data->UID, Handle<CCharacterBattle>(unit));
    }
}

void CDungeonScene::GetSkillSkipIllust(const CTeam& team) const {
    // Loaded now, hidden, so that the first skipped skill does not wait for its picture.
    if (!Hud || !Hud->m_SkillSkipPopup) return;
    // Asking the banner for a picture is what loads it. It is then switched off, so that nothing
    // shows until a skill is skipped, and members without a picture are passed over.
    for (const Handle<CCharacterBattle>& member : team.MemberList()) {
        if (!member || !member->CharacterData) continue;
        if (const Handle<CUIIllust> illust =
                Hud->m_SkillSkipPopup->GetIllust(member->CharacterData->IllustCharacterID()))
            illust->GetNode()->SetActive(false);
    }
}

namespace {

// An absolute margin, meant for values near 0 and 1: 1 and 1.000001 count as equal, 1 and 1.001 do
// not.
bool IsNearly(float a, float b) { return std::abs(a - b) < 1e-5f; }

bool IsNearly(Vec3 a, Vec3 b) { return IsNearly(a.x, b.x) && IsNearly(a.y, b.y) && IsNearly(a.z, b.z); }

// The sign of w is ignored because a quaternion and its negative describe the same rotation, so w
// may be 1 or -1.
bool IsIdentity(const Quat& q) { return IsNearly(std::abs(q.w), 1) && IsNearly(Vec3(q.x, q.y, q.z), Vec3(0)); }

}  // namespace

// Steps 2 to 5 of loading a unit: the model is placed on its slot under the scene and set up for the battle.
static CCharacterBattle* PlaceLoadedCharacter(CDungeonScene& scene, Handle<Node> model,
                                              const Shared<CCharacterData>& data, TEAM_TYPE teamType, Handle<Node> slot,
                                              Vec3 offset, float scale, float hpRate, int currentHP, int maxHP,
                                              bool ignoreDefaultScale) {
    Node* root = scene.GetNode();
    // The units hang under the scene, but get the slot's position as their local one. The two
    // agree only while the scene itself is not moved, turned or scaled, so any such change is
    // undone and logged before the model is placed.
    if (!IsNearly(root->LocalPosition(), Vec3(0)) || !IsIdentity(root->LocalRotation()) ||
        !IsNearly(root->LocalScale(), Vec3(1))) {
        root->SetLocalPosition(Vec3(0));
        root->SetLocalRotation(Quat(1, 0, 0, 0));
        root->SetLocalScale(Vec3(1));
        Log::Error("[{0}] Scene has wrong transform. check transfrom values.",
                   CSceneManager::Instance().GetCurrentSceneName());
    }
    model->SetParent(Handle<Node>(root), false);
    // Without a slot the model stands at the origin plus the offset and keeps its own rotation.
    // The offset is added in the axes of the scene and not turned with the slot.
    model->SetLocalPosition((slot ? slot->Position() : Vec3(0)) + offset);
    if (slot) model->SetLocalRotation(slot->Rotation());
    const Handle<CCharacterBattle> unit = model->GetComponentInChildren<CCharacterBattle>(true);
    if (!unit) {
        Log::Error("Character Component not Found!! : ID[{0}] ModelName[{1}]", data->ID(),
                   std::to_string(data->GetChracterModelID()));
        return nullptr;
    }
    // The data must be complete by now, with its rates and nodes. The place in the battle is given
    // only after this, so Initialize cannot count on BattleTransform.
    unit->Initialize(data, teamType, scale, true, hpRate, currentHP, maxHP, ignoreDefaultScale, -1);
    unit->BattleTransform = slot;
    return unit.Get();
}

Awaited<Handle<CCharacterBattle>> CDungeonScene::LoadCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType,
                                                               Handle<Node> slot, Vec3 offset, float scale,
                                                               float hpRate, int currentHP, int maxHP) {
    // Each way out sets the result before returning, with null for missing data or a missing
    // model. That is why callers such as LoadStandbyCharacter may read it at once instead of
    // waiting.
    Awaited<Handle<CCharacterBattle>> result;
    if (!data) {
        result.Set({});
        return result;
    }
    const std::string model = std::to_string(data->GetChracterModelID());
    const Handle<Node> object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, model);
    if (!object) {
        Log::Error("Failed to Load Character : ID[{0}] ModelName[{1}]", data->ID(), model);
        result.Set({});
        return result;
    }
    result.Set(Handle<CCharacterBattle>(
        PlaceLoadedCharacter(*this, object, data, teamType, slot, offset, scale, hpRate, currentHP, maxHP, false)));
    return result;
}

Awaited<Handle<CCharacterBattle>> CDungeonScene::LoadResultCharacter(Shared<CCharacterData> data, TEAM_TYPE teamType,
                                                                     Handle<Node> slot, Vec3 offset, float scale,
                                                                     float hpRate, int currentHP, int maxHP,
                                                                     bool bIgnoreCharacterDefaultScale) {
    Awaited<Handle<CCharacterBattle>> result;
    if (!data) {
        result.Set({});
        return result;
    }
    const std::string model = std::to_string(data->GetChracterModelID());
    // The fetch may outlast the scene, so the callback holds a handle that it can test and not a
    // bare pointer.
    Handle<CDungeonScene> scene(this);
    // A model that cannot be fetched never calls back: once the fetch has ended without one, the result is null,
    // so that the spawn waiting on it goes on to its failure instead of waiting for ever.
    const auto placed = [=](Handle<Node> object) {
        // Returns without setting a result when the scene has gone. The routine below then notices
        // that it is still waiting and sets it to null.
        if (!scene) return;
        result.Set(
            Handle<CCharacterBattle>(PlaceLoadedCharacter(*scene, object, data, teamType, slot, offset, scale, hpRate,
                                                          currentHP, maxHP, bIgnoreCharacterDefaultScale)));
    };
    // What the routine needs is passed in and not captured. A coroutine keeps its parameters for
    // as long as it runs, while the captures would end with this temporary lambda, before the
    // fetch is over.
    Run([](Routine fetch, Awaited<Handle<CCharacterBattle>> result, int id, std::string model) -> Routine {
        co_await std::move(fetch);
        // The callback has already delivered, be it a unit or null, and that result must not be
        // replaced.
        if (!result.KeepWaiting()) co_return;
        Log::Error("Failed to Load Character : ID[{0}] ModelName[{1}]", id, model);
        result.Set({});
    }(CResourceManager::Instance()->GetAsyncGameObject(RESOURCE_TYPE::RT_CHARACTER, model, placed), result, data->ID(),
                                                                                               model));
    return result;
}

// Builds a unit outside the normal load and makes it the whole player team. The character is
// sought in the inventory first, then in the deck that fought, and is made up only if neither
// knows the unit id.
CCharacterBattle* CDungeonScene::GetGhostCharacter(int64_t uid, int characterIDBeforeChange,
                                                   int costumeIDBeforeChange) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    Shared<CCharacterData> data = inventory.GetCharacter(uid, deck && uid != 0 && deck->SupporterCharUID == uid);
    // A hero of a deck that the player does not own (a story team, a practice deck) is known only to that deck.
    if (const Shared<CCharacterDeck> fought = CPlayer::Deck().GetDeck(); !data && fought)
        data = fought->GetCharacterDataByUID(uid);
    // The last resort is a fresh character under the same unit id, with no experience and its
    // skills at 1. It takes the id and costume given by the caller, or the player's favourite
    // character when that id is 0.
    if (!data) {
        int characterID = characterIDBeforeChange;
        if (characterID == 0) {
            Log::Warning("_nOriginalCharacterID is 0. load FavoriteCharacterID");
            characterID = inventory.FavoriteCharacterID;
        }
        WSCharacterData wire;
        wire.CharUID = uid;
        wire.CharID = characterID;
        wire.Exp = 0;
        wire.First = wire.Second = wire.Ultimate = wire.ChainPassive = 1;
        wire.CreateTime = Time::UtcNow().ToLocalTime().ToString();
        wire.CostumeID = costumeIDBeforeChange;
        data = MakeShared<CCharacterData>(wire);
    }

    Handle<Node> slot;
    // Without a result position the slot stays empty, and the unit is then placed at the origin.
    if (m_ResultPosition) slot = m_ResultPosition->UserTransform()[0];
    const Awaited<Handle<CCharacterBattle>> loaded = LoadCharacter(data, TEAM_TYPE::USER, slot, Vec3(0), 1, 1, -1, -1);
    CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
    if (!unit) {
        Log::Error("Failed to load!! [{0}]", uid);
        return nullptr;
    }
    // The team is emptied only once the new unit has loaded, so a failure above returns null and
    // leaves the team as it was.
    m_UserTeam.Clear();
    m_UserTeam.Add(unit);
    if (const Handle<CBattleManager> manager = CBattleManager::Instance()) manager->AddCharacter(unit);
    return unit;
}

int CDungeonScene::GetOriginalCharacterCostumeID(const CCharacterBattle* unit) const {
    if (!unit || !unit->CharacterData) return 0;
    const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(unit->CharacterData->CostumeID);
    // Leads from the costume worn now to its counterpart on the other form of the character. The
    // result is 0 when the unit, its data or the costume is unknown.
    return costume ? costume->ChangeCharacterCostumeID : 0;
}

// Puts a changed character back into its first form. The pointer is taken by reference because the
// old unit is removed, and the caller must go on with the new one.
void CDungeonScene::CheckChangeCharacter(CCharacterBattle*& unit) {
    if (!unit) return;
    const Row<CCharacterChangeTemplet> change = CharacterTables::Instance().GetCharacterChangeTemplet(unit->ID());
    // Only the changed form is replaced. With a row of ID 100 and ChangeCharacterID 200, unit 200
    // is exchanged for 100, while unit 100 stays as it is.
    if (!change || change->ChangeCharacterID != unit->ID()) return;
    // The unit id and the costume are read before Remove, after which the old unit must no longer
    // be asked.
    const int64_t uid = unit->UID();
    const int costume = GetOriginalCharacterCostumeID(unit);
    unit->Remove();
    // If the load fails, the caller's pointer becomes null, so it has to be tested after this
    // call.
    unit = GetGhostCharacter(uid, change->ID, costume);
}
