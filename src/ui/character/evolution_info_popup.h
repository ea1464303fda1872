#pragma once

#include "base/color.h"
#include "base/reflect.h"
#include "engine/scene/component.h"

#include <map>
#include <string>
#include <vector>

class CCharacterData;
class Text;

/// One step of a hero's evolution: the level it needs, whether that level is reached, and what it grants.
struct SCharacterLevelUpEvolutionInfoData {
    int RequiredLevel = 0;
    bool IsActive = false;
    std::string RequiredLevelText;
    std::string StatText;
};

class CUICharacterLevelUpEvolutionInfoScrollCell : public Component {
public:
    void SetData(const SCharacterLevelUpEvolutionInfoData& row, bool last);

    Color m_DimdTextColor = Color(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1);
    Color m_ActiveLevelTextColor = Color::White;
    Color m_ActiveStatTextColor = Color::White;

private:
    Handle<Text> m_LevelText;
    Handle<Text> m_StatText;
    Handle<Node> m_BottomLineObject;

    REFLECT(CUICharacterLevelUpEvolutionInfoScrollCell, m_DimdTextColor, m_ActiveLevelTextColor, m_ActiveStatTextColor,
            m_LevelText, m_StatText, Optional(m_BottomLineObject))
};

/// The panel of the level-up window that lists what each evolution step of a hero grants and the level it needs,
/// marking the steps that a level has reached. It is shown and hidden in place.
class CUICharacterLevelUpEvolutionInfoPopup : public Component {
public:
    /// A level below 1 means the hero's own.
    void Open(const Shared<CCharacterData>& character, int currentLevel);
    void Open(int characterID, int currentLevel);
    void OnClickClose();

    /// The rows of a hero's steps, for a level.
    static std::vector<SCharacterLevelUpEvolutionInfoData> BuildDataList(int characterID, int currentLevel);
    /// The level each evolution step of the hero needs; a later row of a step overrides an earlier one.
    static std::map<int, int> GetRequiredLevelDictionary(int characterID);

private:
    void UpdateCells();

    std::vector<Handle<CUICharacterLevelUpEvolutionInfoScrollCell>> m_InfoCells;
    int m_nCharacterID = 0;
    int m_nCurrentLevel = 1;

    REFLECT(CUICharacterLevelUpEvolutionInfoPopup, m_InfoCells, OnClickClose)
};
