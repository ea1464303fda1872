/*
 * Builds a character from server or setup data, and keeps its level, evolution, star, skills and
 * stats consistent as it grows or is copied. `Initialize` works in a fixed order: the template,
 * then the growth values, then the skills that depend on them, and the stats last. Setters that
 * affect stats mark them dirty. Level and evolution exist twice, as the values in force and as the
 * character's own, so that a synchro room can lend a level and give the old one back.
 */
#include "player/characters/character_data.h"

#include "base/numeric.h"
#include "battle/buffs/buff.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/loader/table_loader.h"
#include "engine/log.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/wire/monad_gate_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/player.h"

CharacterSetup CharacterSetup::From(const WSCharacterData& data) {
    return {.UID = data.CharUID,
            .ID = data.CharID,
            .Level = GrowthTables::Instance().GetCharacterLevel(data.Exp),
            .Exp = data.Exp,
            .Star = data.TransStar,
            .SkillLevels = data.SkillLevel().value_or(std::vector<uint8_t>()),
            .TrustExp = data.TrustExp,
            .CostumeID = data.CostumeID,
            .LimitDailyTrustCount = data.LimitDailyTrustCount,
            .LevelMaxStep = data.LevelMaxStep,
            .FusionCharID = data.FusionCharID,
            .FusionLevel = data.Fusionlevel,
            .Evolution = data.Evolution};
}

CCharacterData::CCharacterData() : m_SkillManager(MakeShared<CSkillManager>()) {
    // Each stat keeps a pointer to its owner, so a copied character has to point its own stats at
    // itself, as `DeepCopy` does.
    for (const STAT_TYPE stat : EnumValues<STAT_TYPE>()) m_StatDic.push_back(MakeShared<CStatValue>(stat, this));
    // Every slot gets an entry from the start, even with nothing worn. The loop counts through the
    // enum values from weapon to ooparts.
    for (int slot = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON); slot <= int(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS); ++slot) {
        m_EquipDic.try_emplace(ITEM_SUB_TYPE(slot));
    }
}

CCharacterData::CCharacterData(int id) : CCharacterData() { SetID(id); }

CCharacterData::CCharacterData(const CharacterSetup& setup) : CCharacterData() { Initialize(setup); }

CCharacterData::CCharacterData(const WSCharacterData& data) : CCharacterData(CharacterSetup::From(data)) {
    // These two values are not part of `CharacterSetup`, so they are set after the shared
    // initialization.
    SetCreateTime(data.CreateTime);
    m_nResetTrustLevel = data.ResetTrustLevel;
}

void CCharacterData::SetID(int id) {
    Templet = CharacterTables::Instance().GetCharacterTemplet(id);
    if (!Templet) {
        Log::Error("Not found templet. ID : {}", id);
        // An unknown id leaves `Templet` null, and `Initialize` tests for that before it goes on.
        return;
    }

    if (Type() == CHARACTER_TYPE::CT_PC) {
        m_ChainCombinationTemplet = BattleTables::Instance().GetChainCombinationTemplet(id);
        // The saved option is looked up by `UID`, which is why `Initialize` sets that before it
        // calls `SetID`.
        m_CharacterOption = COption::GetCharacterOption(UID);
    }
    SetStatDirty();
}

void CCharacterData::Initialize(const CharacterSetup& setup) {
    UID = SourceUID = setup.UID;
    SetID(setup.ID);
    if (!Templet) {
        Log::Error("Character Templet not found!! [{}]", setup.ID);
        return;
    }

    // The order matters: the step decides `MaxLevel`, `SetLevel` uses that to find `NextLevelExp`,
    // and `SetExp` compares against both.
    SetLevelMaxStep(setup.LevelMaxStep);
    SetLevel(setup.Level);
    SetExp(setup.Exp);
    // Evolution is paid for apart from the level, so the level alone can run ahead of it.
    if (setup.Evolution > 0)
        SetEvolutionLevel(setup.Evolution);
    else
        DeriveEvolutionLevel();
    SetStar(setup.Star);
    // The levels just set become the character's own, to which `RestoreOriginLevel` returns.
    SaveOriginLevel();

    SpawnAdvantageRateAtk = setup.SpawnAdvantageRateAtk;
    SpawnAdvantageRateDef = setup.SpawnAdvantageRateDef;
    SpawnAdvantageRateHP = setup.SpawnAdvantageRateHP;
    SpawnAdvantageRateSpd = setup.SpawnAdvantageRateSpd;
    CostumeID = setup.CostumeID;
    m_nTrustExp = setup.TrustExp;
    AdventurePlayCount = setup.AdventurePlayCount;
    UsedAntiBody = setup.UsedAntiBody;
    FusionCharID = setup.FusionCharID;
    FusionLevel = setup.FusionLevel;
    LimitDailyTrustCount = setup.LimitDailyTrustCount;

    // A costume can belong to a different character id than the one set up. Without a costume the
    // model's default one is asked, and if no record is found the id itself stands.
    const auto costume = CostumeID != 0 ? CharacterTables::Instance().GetCostumeTemplet(CostumeID)
                                        : CharacterTables::Instance().GetCostumeTempletByModelID(Templet->ModelID);
    OriginalCharacterID = costume ? costume->CharacterID : setup.ID;

    // Has to follow the fusion fields above, since they decide which skills are created and at
    // what levels.
    CreateSkills(setup.SkillLevels);
    InitStatPremiumBuff();
    CalcStat();
}

// This data brings no evolution level, so it stays at its default in the setup.
void CCharacterData::Initialize(int64_t uid, const WSMonadGateCharacterData& data) {
    Initialize({.UID = uid,
                .ID = data.CharID,
                .Level = data.Level(),
                .Exp = data.Exp,
                .Star = data.TransStar,
                .SkillLevels = data.SkillLevelList(),
                .CostumeID = data.CostumeID,
                .FusionCharID = data.FusionCharID});
}

void CCharacterData::CreateSkills(std::vector<uint8_t> levels) {
    if (IsFusion()) {
        // A fused character has at least fusion level 1, so that a level row can be looked up.
        if (FusionLevel == 0) FusionLevel = 1;

        const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(FusionCharID);
        const auto step =
            fusion ? CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, FusionLevel)
                   : nullptr;
        // The row of the fusion level replaces the levels passed in. Without such a row they are
        // used as they are.
        if (step) levels = step->GetSkillLevelList();
    }
    m_SkillManager->Create(SkillIDs(), levels, *this);
}

void CCharacterData::SetCreateTime(std::string_view text) {
    if (const auto time = DateTime::Parse(text)) {
        CreateTime = *time;
        return;
    }
    // A time that cannot be parsed leaves `CreateTime` as it was and is only logged.
    CDebug::FirebaseLog(Format("CreateTime Error - UserUID : {0}, CharID : {1}, CreateTime : {2}", CPlayer::UserUID(),
                               Templet ? ID() : 0, text));
}

// Copies

Shared<CCharacterData> CCharacterData::ShallowCopy() const {
    // The stats, items, buffs and skill manager are still those of the source. `DeepCopy` starts
    // from this and replaces them one by one.
    return Shared<CCharacterData>(std::shared_ptr<CCharacterData>(new CCharacterData(*this)));
}

Shared<CCharacterData> CCharacterData::DeepCopy() const {
    auto copy = ShallowCopy();
    for (auto& stat : copy->m_StatDic) {
        if (!stat) continue;
        stat = stat->Clone();
        // Without this the cloned stat would still belong to the source character.
        stat->SetOwnerCharacter(copy.Get());
    }
    for (auto& [slot, item] : copy->m_EquipDic) {
        if (item) item = item->Clone();
    }
    for (auto& buff : copy->m_StatBuffList) {
        if (buff) buff = buff->Clone();
    }

    // The skill manager is rebuilt once the copy has its own stats, items and buffs, because it is
    // created for the copy as its owner.
    copy->CopySkillManager(*this);
    copy->InitStatPremiumBuff();
    copy->SetArchiveStatByID(ArchiveStatID);
    copy->SetStatDirty();
    return copy;
}

void CCharacterData::CopySkillManager(const CCharacterData& source) {
    std::vector<uint8_t> levels = source.SkillManager().GetSkillLevelList();
    const auto fusionPassive = source.SkillManager().GetSkill(SKILL_TYPE::SKT_FUSION_PASSIVE);
    // The fusion passive's level goes at the end of the list: levels 3, 2 and 1 with a passive at
    // 4 become 3, 2, 1, 4.
    if (fusionPassive && source.FusionLevel > 0) levels.push_back(fusionPassive->Level());

    // The pointer still leads to the source's manager after a shallow copy. Creating the skills in
    // that one would change the source too.
    m_SkillManager = MakeShared<CSkillManager>();
    m_SkillManager->Create(SkillIDs(), levels, *this);
    InitItemUniqueBuff();
    SetAwakeningNodes(source.AwakeningNodeList);
    SetMonadGateEnchantNodeNodes(source.MonadGateEnchantNodeList);
    m_SkillManager->SetMonadGateBuffTempletList(source.SkillManager().m_MonadGateBuffTempletList);
}

// Who it is

bool CCharacterData::IsImmune(BUFF_TYPE type) const { return std::ranges::count(BuffImmuneList(), type) > 0; }

bool CCharacterData::IsImmuneStat(STAT_TYPE stat) const { return std::ranges::count(StatBuffImmuneList(), stat) > 0; }

bool CCharacterData::IsLimitCharacter() const { return CharacterTables::Instance().GetIsExtraCharacterByID(ID()); }

// Asks by `SourceUID`, where `IsSupporter` asks by `UID`. `Initialize` gives both the same value.
bool CCharacterData::IsDailyGift() const { return CPlayer::CharacterInventory().IsDailyGiftCharacter(SourceUID); }

bool CCharacterData::IsSupporter() const { return CPlayer::CharacterInventory().SupporterDatas.contains(UID); }

bool CCharacterData::IsInSynchroRoom() const { return CPlayer::CharacterInventory().InSynchroRoom(*this); }

bool CCharacterData::IsMaxFusionLevel() const { return FusionLevel >= CCommonDefine::MAX_FUSION_LEVEL; }

Row<CCharacterTemplet> CCharacterData::FusionCharacterTemplet() const {
    if (!IsFusion()) return nullptr;
    // A fusion into another form looks its record up afresh.
    if (!m_FusionCharacterTemplet || m_FusionCharacterTemplet->ID != FusionCharID)
        m_FusionCharacterTemplet = CharacterTables::Instance().GetCharacterTemplet(FusionCharID);
    return m_FusionCharacterTemplet;
}

Row<CCharacterFusionTemplet> CCharacterData::EnableFusionTemplet() const {
    return CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(ID());
}

std::span<const int> CCharacterData::SkillIDs() const {
    const auto form = FusionCharacterTemplet();
    // The fused form's skills replace the character's own. If the form has no record, the
    // character's own are used, so `Templet` must be set.
    return (form ? form : Templet)->SkillIDs;
}

Row<CChainCombinationTemplet> CCharacterData::ChainCombinationTemplet() const {
    const auto fused = IsFusion() ? BattleTables::Instance().GetChainCombinationTemplet(FusionCharID) : nullptr;
    // A fused form without a chain of its own keeps the one found in `SetID`.
    return fused ? fused : m_ChainCombinationTemplet;
}

int CCharacterData::ChainSequence() const {
    const auto chain = ChainCombinationTemplet();
    return chain ? chain->Sequence : 0;
}

std::string CCharacterData::ChainShowBuffID() const {
    const auto chain = ChainCombinationTemplet();
    return chain ? chain->ShowBuffID : std::string();
}

// Growth

void CCharacterData::RefreshCharacterMaxLevelInfo() {
    // Without a template the list stays empty, which leads to a maximum of 100 and a modifier of 0
    // below.
    RowList<CCharacterMaxLevelTemplet> steps;
    if (Templet) steps = TableLoader::GetTemplets<CCharacterMaxLevelTemplet>();
    std::erase_if(steps, [this](auto step) {
        return step->BasicStar != BasicStar() || step->Element != Element() || step->Step != m_nLevelMaxStep;
    });
    CurrentMaxLevelTemplet = MaxBy(steps, &CCharacterMaxLevelTemplet::MaxLevel);
    MaxLevel = CurrentMaxLevelTemplet ? CurrentMaxLevelTemplet->MaxLevel : 100;

    // The lower bound is exclusive and the upper inclusive: a row that requires 100 and ends at
    // 110 applies to levels 101 to 110, not to 100.
    std::erase_if(steps, [this](auto step) { return m_byLevel <= step->RequireLevel || m_byLevel > step->MaxLevel; });
    const auto reached = MaxBy(steps, &CCharacterMaxLevelTemplet::RequireLevel);
    LevelUpStatModifierAfter100 = reached ? reached->LevelUpStatModifierAfter100 : 0;
}

void CCharacterData::SetLevel(int level) {
    m_byLevel = uint8_t(level);
    // Comes before the lookup below, which needs the `MaxLevel` that this sets.
    RefreshCharacterMaxLevelInfo();
    SetStatDirty();

    // In a synchro room the level in force is lent, so progress is measured from the real one:
    // lent 80 with an own level of 40 looks for the experience of 41. At the maximum the goal is
    // 0.
    const int ownLevel = IsInSynchroRoom() ? m_byRealLevel : m_byLevel;
    const auto next = ownLevel < MaxLevel ? GrowthTables::Instance().GetExpCharacterTemplet(ownLevel + 1) : nullptr;
    NextLevelExp = next ? next->TotalExp : 0;
}

void CCharacterData::SetExp(int exp) {
    m_nExp = exp;
    // Experience short of the next level cannot change anything. At the maximum `NextLevelExp` is
    // 0 and lets the value through, and the cap below stops it instead.
    if (exp < 1 || exp < NextLevelExp) return;

    const bool seated = IsInSynchroRoom();
    const int ownLevel = seated ? m_byRealLevel : m_byLevel;
    // Experience worth level 62 under a maximum of 60 gives 60.
    const int reached = std::min(GrowthTables::Instance().GetCharacterLevel(exp, ownLevel), MaxLevel);
    if (reached == ownLevel) return;

    // A seated character keeps the level that the room lends, and only its real level rises.
    if (!seated) SetLevel(reached);
    m_byRealLevel = uint8_t(reached);
}

void CCharacterData::SetEvolutionLevel(int level) {
    // `exchange` hands back the old value, so setting the same level again does not mark the
    // stats.
    if (std::exchange(m_byEvolutionLevel, uint8_t(level)) != level) SetStatDirty();
}

void CCharacterData::DeriveEvolutionLevel() {
    // Reads the current level, so it has to be called after `SetLevel`.
    SetEvolutionLevel(GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(Element(), BasicStar(), Level()));
}

void CCharacterData::SetLevelMaxStep(int step) {
    m_nLevelMaxStep = step;
    RefreshCharacterMaxLevelInfo();
}

void CCharacterData::SetStar(int star) {
    // A star of 0 becomes 1, and one above the limit becomes the limit. The transcendence row is
    // looked up with the result, so it has to come second.
    m_byStar = uint8_t(Clamp<int>(star, 1, CCommonDefine::MAX_CHARACTER_STAR));
    CharacterTranscendentTemplet = GetCharacterTranscendentTemplet();
    SetStatDirty();
}

Row<CCharacterTranscendentTemplet> CCharacterData::GetCharacterTranscendentTemplet() const {
    return GrowthTables::Instance().GetCharacterTranscendent(BasicStar(), m_byStar, ID());
}

const CCharacterTranscendentTemplet& CCharacterData::Transcendence() const {
    // Stands in for a missing row, so callers can read its default values without a null test.
    static const CCharacterTranscendentTemplet none;
    return CharacterTranscendentTemplet ? *CharacterTranscendentTemplet : none;
}

void CCharacterData::UpdateTranscendentData() {
    const auto passive = m_SkillManager->GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE);
    // The passive is set up again for the current star's level before the stats are calculated. At
    // level 0 it is left as it is.
    if (passive && UniquePassiveSkillLevel() != 0) passive->Initialize(this, UniquePassiveSkillLevel());
    InitStatPremiumBuff();
    CalcStat();
}

void CCharacterData::SaveOriginLevel(bool level, bool evolution) {
    if (level) m_byRealLevel = m_byLevel;
    if (evolution) m_byRealEvolutionLevel = m_byEvolutionLevel;
}

// Leaves the real levels untouched, which is what makes `RestoreOriginLevel` possible.
void CCharacterData::ApplySynchroLevel(int level) {
    SetLevel(level);
    DeriveEvolutionLevel();
}

void CCharacterData::RestoreOriginLevel() {
    SetEvolutionLevel(m_byRealEvolutionLevel);
    // Both levels are equal after this, so `NextLevelExp` comes out the same whether or not the
    // character still counts as seated.
    SetLevel(m_byRealLevel);
}

// Automatic play

void CCharacterData::SetAutoPlayOptionUseSkill(AUTO_PLAY_TYPE type) {
    // Each of these setters changes one field and then stores the whole option, so the other
    // choices loaded by `SetID` are saved along with it.
    m_CharacterOption.m_eUseSkill = type;
    COption::SetCharacterOption(m_CharacterOption);
}

void CCharacterData::SetAutoPlayOptionBurst(AUTO_PLAY_TYPE type) {
    m_CharacterOption.m_eUseBurstSkill = type;
    COption::SetCharacterOption(m_CharacterOption);
}

void CCharacterData::SetAutoPlayOptionBurstLevel(int level) {
    m_CharacterOption.m_nUseBurstSkillLevel = level;
    COption::SetCharacterOption(m_CharacterOption);
}

void CCharacterData::SetAutoPlayOptionBossFirst(AUTO_PLAY_TYPE type) {
    m_CharacterOption.m_eAimTheBossFirst = type;
    COption::SetCharacterOption(m_CharacterOption);
}

void CCharacterData::SetRepresentativeExpressionType(EXPRESSION_TYPE expression) {
    // The expression shares the option record with the automatic play choices and is saved with
    // them.
    m_CharacterOption.m_eRepresentativeExpressionType = expression;
    COption::SetCharacterOption(m_CharacterOption);
}
