#include "battle/units/character_battle.h"
#include "engine/pending.h"

void CCharacterBattle::EventDarkSceneEnd() { Pending("CCharacterBattle::EventDarkSceneEnd"); }

void CCharacterBattle::EventCallStriker() { Pending("CCharacterBattle::EventCallStriker"); }

void CCharacterBattle::EventAdditiveAttack() { Pending("CCharacterBattle::EventAdditiveAttack"); }

void CCharacterBattle::EventSkillChainReadyFinish() { Pending("CCharacterBattle::EventSkillChainReadyFinish"); }

void CCharacterBattle::EventSkillChainFinish() { Pending("CCharacterBattle::EventSkillChainFinish"); }

void CCharacterBattle::EventFlushPostponeEvent() { Pending("CCharacterBattle::EventFlushPostponeEvent"); }

void CCharacterBattle::EventResetPostponeEvent() { Pending("CCharacterBattle::EventResetPostponeEvent"); }

void CCharacterBattle::EventEntryFinish() { Pending("CCharacterBattle::EventEntryFinish"); }

void CCharacterBattle::EventResultFinish() { Pending("CCharacterBattle::EventResultFinish"); }

void CCharacterBattle::EventReturn() { Pending("CCharacterBattle::EventReturn"); }

void CCharacterBattle::EventCamera(std::string) { Pending("CCharacterBattle::EventCamera"); }

void CCharacterBattle::EventDarkSceneStart(std::string) { Pending("CCharacterBattle::EventDarkSceneStart"); }

void CCharacterBattle::EventDarkSceneChange(std::string) { Pending("CCharacterBattle::EventDarkSceneChange"); }

void CCharacterBattle::EventCharacterVisibility(std::string) { Pending("CCharacterBattle::EventCharacterVisibility"); }

void CCharacterBattle::EventApproach(std::string) { Pending("CCharacterBattle::EventApproach"); }

void CCharacterBattle::EventScreenText(std::string) { Pending("CCharacterBattle::EventScreenText"); }

void CCharacterBattle::EventAdditiveSceneLoad(std::string) { Pending("CCharacterBattle::EventAdditiveSceneLoad"); }

void CCharacterBattle::EventAdditiveSceneUnload(std::string) { Pending("CCharacterBattle::EventAdditiveSceneUnload"); }

void CCharacterBattle::EventTargetCloseTogether(float) { Pending("CCharacterBattle::EventTargetCloseTogether"); }

void CCharacterBattle::EventEnemyScale(float) { Pending("CCharacterBattle::EventEnemyScale"); }

void CCharacterBattle::EventSummonCharacter(int) { Pending("CCharacterBattle::EventSummonCharacter"); }

void CCharacterBattle::OnPointerClick(const PointerEvent&) { Pending("CCharacterBattle::OnPointerClick"); }
