#include "engine/pending.h"
#include "presentation/character/character.h"

void CCharacter::ProcessGravity() { Pending("CCharacter::ProcessGravity"); }

void CCharacter::ProcessMove() { Pending("CCharacter::ProcessMove"); }

void CCharacter::PhysicsUpdate() { Pending("CCharacter::PhysicsUpdate"); }
