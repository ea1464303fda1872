#include "presentation/character/character.h"
#include "engine/pending.h"
#include "player/characters/character_data.h"

CCharacter::CCharacter() = default;

void CCharacter::Initialize(Shared<CCharacterData>, TEAM_TYPE, float, bool, float, int, int, bool, int) {
    Pending("CCharacter::Initialize");
}

void CCharacter::SetDie(bool) {
    LiveType = CHARACTER_LIVE_TYPE::DYING;
    if (m_Animator) m_Animator->SetBool(m_HashIsDead, true);
}

void CCharacter::SetDead() { Pending("CCharacter::SetDead"); }

void CCharacter::SetGhost() { Pending("CCharacter::SetGhost"); }

void CCharacter::SetResurrection(int) { Pending("CCharacter::SetResurrection"); }

void CCharacter::RemoveGhost() { Pending("CCharacter::RemoveGhost"); }

void CCharacter::Remove() { Pending("CCharacter::Remove"); }

void CCharacter::SetVisible(bool) { Pending("CCharacter::SetVisible"); }

void CCharacter::OnCreated() { Pending("CCharacter::OnCreated"); }

void CCharacter::OnStateChanged() { Pending("CCharacter::OnStateChanged"); }

int64_t CCharacter::UID() const { return CharacterData ? CharacterData->UID : 0; }

int CCharacter::ID() const { return CharacterData ? CharacterData->ID() : m_nID; }

CSkillManager* CCharacter::SkillManager() const { return CharacterData ? &CharacterData->SkillManager() : nullptr; }
