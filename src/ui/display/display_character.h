/*
 * Carries the values of a portrait in a plain record and fills it through chained setters. The
 * builder creates its record on construction, the setters write into it and return the builder,
 * and Build hands out shared ownership of it. One builder therefore serves one portrait: reusing
 * it for a second would change the first as well. Fields that no setter touches keep the defaults
 * declared here.
 */
#pragma once

#include "base/pointers.h"
#include "data/characters/character_type_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/character_enums.h"
#include "engine/scene/component.h"
#include "foundation/symbol.h"

#include <functional>
#include <vector>

class CUICharacterThumbnailSlot;
struct CDungeonTemplet;
enum class FACE_TYPE : int;

/// What a portrait shows when no owned character stands behind it. The views take the name, class, element and basic
/// stars from the character's record.
class CUIDisplayCharacter {
public:
    using ClickAction = std::function<void(Handle<CUICharacterThumbnailSlot>)>;

    Symbol m_SymName;
    // Empty unless set. Calling an empty std::function throws, so test it before the call.
    ClickAction m_OnClickDefaultAction;
    int m_nTempletID = 0;
    int m_nLevel = 0;
    int m_nDungeonID = 0;  ///< Whose monster data the information popup shows.
    CHARACTER_TYPE m_eMonsterType{};
    CHARACTER_CLASS_TYPE m_eClass{};
    CHARACTER_ELEMENT_TYPE m_eElement{};
    uint8_t m_byBasicStar = 0;
    int m_nStar = 0;  ///< 0 shows the basic stars.
    int m_nBattlePower = 0;
    // Independent of m_bBossFrame: SetBossSetting turns on the frame but leaves this flag alone.
    bool m_IsBoss = false;
    uint8_t m_nEvolution = 0;
    bool m_IsHiddenLeval = false;
    int64_t m_nCharUID = 0;
    int m_nCostumeID = 0;
    int m_nFusionCharID = 0;
    // The enum is declared above with its underlying type, which is enough to hold it by value.
    FACE_TYPE m_eFaceType{};
    bool m_bBossFrame = false;
    // Starts empty. SetSkillLevel without an argument adds four levels of 1, and a second such
    // call makes it eight entries.
    std::vector<uint8_t> m_nSkillLevelList;
};

/// Fills one record. `Build` gives that very record, so a setter called afterwards still changes it.
class CUIDisplayCharacterBuilder {
public:
    using Builder = CUIDisplayCharacterBuilder;

    Builder& SetSymName(Symbol value) { return Set(m_DisplayCharacter->m_SymName, std::move(value)); }
    Builder& SetOnClickDefaultAction(CUIDisplayCharacter::ClickAction value) {
        return Set(m_DisplayCharacter->m_OnClickDefaultAction, std::move(value));
    }
    Builder& SetTempletID(int value) { return Set(m_DisplayCharacter->m_nTempletID, value); }
    Builder& SetLevel(int value) { return Set(m_DisplayCharacter->m_nLevel, value); }
    Builder& SetDungeonID(int value) { return Set(m_DisplayCharacter->m_nDungeonID, value); }
    Builder& SetMonsterType(CHARACTER_TYPE value) { return Set(m_DisplayCharacter->m_eMonsterType, value); }
    Builder& SetClass(CHARACTER_CLASS_TYPE value) { return Set(m_DisplayCharacter->m_eClass, value); }
    Builder& SetElement(CHARACTER_ELEMENT_TYPE value) { return Set(m_DisplayCharacter->m_eElement, value); }
    Builder& SetBasicStar(uint8_t value) { return Set(m_DisplayCharacter->m_byBasicStar, value); }
    Builder& SetStar(int value) { return Set(m_DisplayCharacter->m_nStar, value); }
    Builder& SetBattlePower(int value) { return Set(m_DisplayCharacter->m_nBattlePower, value); }
    Builder& SetIsBoss(bool value) { return Set(m_DisplayCharacter->m_IsBoss, value); }
    Builder& SetEvolution(uint8_t value) { return Set(m_DisplayCharacter->m_nEvolution, value); }
    Builder& SetIsHiddenLevel(bool value) { return Set(m_DisplayCharacter->m_IsHiddenLeval, value); }
    Builder& SetCharUID(int64_t value) { return Set(m_DisplayCharacter->m_nCharUID, value); }
    Builder& SetCostumeID(int value) { return Set(m_DisplayCharacter->m_nCostumeID, value); }
    Builder& SetFusionCharID(int value) { return Set(m_DisplayCharacter->m_nFusionCharID, value); }
    Builder& SetFaceType(FACE_TYPE value) { return Set(m_DisplayCharacter->m_eFaceType, value); }
    Builder& SetBossFrame(bool value) { return Set(m_DisplayCharacter->m_bBossFrame, value); }

    /// Appends to the levels given before.
    Builder& SetSkillLevel(const std::vector<uint8_t>& levels = {1, 1, 1, 1});
    /// Shows the dungeon's first boss, if it has one.
    Builder& SetBossSetting(Row<CDungeonTemplet> dungeon);

    // Copies the pointer and not the record, so the record lives on after the builder for as long
    // as someone holds it.
    Shared<CUIDisplayCharacter> Build() const { return m_DisplayCharacter; }

private:
    // T is deduced from both arguments, so a setter's parameter must have exactly the type of its
    // field; an int parameter for the uint8_t m_byBasicStar would not compile.
    template <class T>
    Builder& Set(T& field, T value) {
        field = std::move(value);
        return *this;
    }

    // Created together with the builder, so the setters can write without a null check. A copied
    // builder shares this pointer and fills the same record.
    Shared<CUIDisplayCharacter> m_DisplayCharacter = MakeShared<CUIDisplayCharacter>();
};
