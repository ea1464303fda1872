/*
 * Joins the list columns of characters and model groups back into comma-separated text, building a
 * new string on each call; an empty list gives "0", as for ParticleName.
 */
#include "data/characters/character_records.h"

#include "data/splitter.h"

std::string CCharacterTemplet::BuffImmune() const { return CSplitter::Concat(BuffImmuneList); }

std::string CCharacterTemplet::StatBuffImmune() const { return CSplitter::Concat(StatBuffImmuneList); }

std::string CCharacterTemplet::BuffImmuneToolTip() const { return CSplitter::Concat(BuffImmuneToolTipList); }

std::string CCharacterTemplet::RecommandSetOptionID() const { return CSplitter::Concat(RecommandSetOptionIDList); }

std::string CModelGroupTemplet::MonsterID() const { return CSplitter::Concat(MonsterIDList); }
