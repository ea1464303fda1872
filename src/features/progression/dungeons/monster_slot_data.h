#pragma once

#include <functional>

#include "base/pointers.h"
#include "data/characters/character_type_enums.h"

/// One monster of a dungeon's row of portraits.
class CUIMonsterSlotData {
public:
    CUIMonsterSlotData() = default;
    CUIMonsterSlotData(int monsterID, int level, CHARACTER_TYPE type, bool hidden, int dungeonID,
                       bool levelQuestionMark)
        : MonsterId(monsterID),
          MonsterLevel(level),
          Type(type),
          IsHidden(hidden),
          DungeonID(dungeonID),
          IsLevelQuestionMark(levelQuestionMark) {}

    int MonsterId = 0;
    int MonsterLevel = 0;
    CHARACTER_TYPE Type{};
    bool IsHidden = false;
    /// 0 when the slot was built from a spawn group alone.
    int DungeonID = 0;
    /// The level is not revealed.
    bool IsLevelQuestionMark = false;
    bool IsMonadGateMonster = false;
    /// Null for the default.
    std::function<void()> ClickCallback;
};

/// Fills one slot. `Build` gives that very slot, so a setter called afterwards still changes it.
class CUIMonsterSlotDataBuilder {
public:
    using Builder = CUIMonsterSlotDataBuilder;

    Builder& Copy(const CUIMonsterSlotData& slot) {
        m_Slot = MakeShared<CUIMonsterSlotData>(slot);
        return *this;
    }
    Builder& SetMonsterId(int value) { return Set(m_Slot->MonsterId, value); }
    Builder& SetMonsterLevel(int value) { return Set(m_Slot->MonsterLevel, value); }
    Builder& SetType(CHARACTER_TYPE value) { return Set(m_Slot->Type, value); }
    Builder& SetIsHidden(bool value) { return Set(m_Slot->IsHidden, value); }
    Builder& SetDungeonID(int value) { return Set(m_Slot->DungeonID, value); }
    Builder& SetClickCallback(std::function<void()> value) { return Set(m_Slot->ClickCallback, std::move(value)); }
    Shared<CUIMonsterSlotData> Build() const { return m_Slot; }

private:
    template <class T>
    Builder& Set(T& field, T value) {
        field = std::move(value);
        return *this;
    }

    Shared<CUIMonsterSlotData> m_Slot = MakeShared<CUIMonsterSlotData>();
};
