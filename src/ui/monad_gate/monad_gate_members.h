#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "player/characters/character_data.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <vector>

class CUIButton;
class CUICharacterThumbnail;
class CUIMonadGateCharacterScrollview;
class Image;
class Text;
struct WSMonadGateCharacterData;

namespace MonadGateRules {
/// A display copy of a run character; a given experience or stars replace the record's.
Shared<CCharacterData> RunRecordCopy(const WSMonadGateCharacterData& record, std::optional<int> exp = {},
                                     std::optional<int> stars = {});
/// The join places a route still has: its allowance less those who joined already, never below none.
int FreeJoinSlots(int allowance, int joined);
/// The stats that rise by at least one from before to after, in the order of their numbers.
std::vector<STAT_TYPE> RaisedStats(const CCharacterData& before, const CCharacterData& after);
}  // namespace MonadGateRules

/// Tells who has just joined the run, with their portraits.
class CUIMonadGateCharacterJoinPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(std::vector<int> ids);

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    std::vector<Handle<CUICharacterThumbnail>> m_characterThumbnails;
    Handle<Text> m_text;
    std::vector<int> m_CharIDList;

    REFLECT(CUIMonadGateCharacterJoinPopup, m_characterThumbnails, m_text)
};

/// The run's characters, and the player's own that may join it for the route's asset, as many as the route allows.
class CUIMonadGateCharacterReinforcementsPopup : public PopupWindow {
public:
    void Open();
    void OnClickShowReinforcements();
    void OnClickHideReinforcements() { m_rightList->SetActive(false); }
    void OnClickCellItem(const Shared<CCharacterData>& character);
    void OnClickReinforcements();

    int SlotCount() const { return int(m_SelectCharacterDataList.size()); }
    int NeedCost() const { return m_needCost; }

protected:
    void OnOpen() override;
    /// Once per popup: a tap on one of the player's own characters puts it in or takes it out of the join.
    void Initialize();

private:
    void RefreshTotal();
    void RefreshCount();
    void UpdateScrollOwn();
    void UpdateScroll();
    void ShowAssetCount();
    Routine CoJoin(std::vector<int> ids);

    Handle<Node> m_rightList;
    Handle<Text> m_textSelectCountInButton;
    Handle<Text> m_textSelectCount;
    Handle<Image> m_imageAssetInButton;
    Handle<Image> m_imageAsset;
    Handle<Text> m_textCubeCount;
    Handle<Text> m_textCubeCost;
    Handle<CUIButton> m_buttonConfirm;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollView;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollViewOwn;
    bool m_Initialized = false;
    int m_needCost = 0;
    CharacterList m_SelectCharacterDataList = CharacterList(3);

    REFLECT(CUIMonadGateCharacterReinforcementsPopup, m_rightList, m_textSelectCountInButton, m_textSelectCount,
            m_imageAssetInButton, m_imageAsset, m_textCubeCount, m_textCubeCost, m_buttonConfirm, m_ScrollView,
            m_ScrollViewOwn, OnClickShowReinforcements, OnClickHideReinforcements, OnClickReinforcements)
};

/// One place of the run's team in the growth popup: its character, marked when chosen.
class CUIMonadGateCharacterDeck : public Behaviour {
public:
    /// Shows the character unmarked; a tap hands it to `onClick`.
    void UpdateContent(Shared<CCharacterData> character, std::function<void(const Shared<CCharacterData>&)> onClick);
    /// Marks the slot as chosen on its thumbnail, without a number.
    void UpdateSelection(bool selected);
    void OnClickSelectItem();
    const Shared<CCharacterData>& Data() const { return m_Data; }

    bool m_UseEvolution = false;

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Shared<CCharacterData> m_Data;
    std::function<void(const Shared<CCharacterData>&)> m_Select;

    REFLECT(CUIMonadGateCharacterDeck, m_CharacterThumbnail, m_UseEvolution, OnClickSelectItem)
};

/// Which of the run's characters an event's level-up or evolution goes to.
class CUIMonadGateCharacterGrowthPopup : public PopupWindow {
public:
    void Open(Row<CMonadGateEventTemplet> event, std::function<void()> onCancel,
              std::function<void(std::vector<int>)> onGrowth);
    void OnClickCellItem(const Shared<CCharacterData>& character);
    void OnClickConfirm();
    void ConfirmGrowth();

    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }
    const std::vector<int>& Chosen() const { return m_selectedCharIDs; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateCountText();
    void UpdateScroll();
    void UpdateSelection();
    Routine CoConfirm();

    Handle<Text> m_textDesc;
    std::vector<Handle<CUIMonadGateCharacterDeck>> m_DeckCharacterList;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollViewLevel;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollViewEvolution;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollView;
    Row<CMonadGateEventTemplet> m_EventTemplet;
    std::vector<int> m_selectedCharIDs;
    std::function<void(std::vector<int>)> m_OnClickGrowth;
    CharacterList m_CharacterDataList;
    std::function<void()> m_actionOnCancel;
    bool m_Ended = false;
    bool m_bIsCharacterLevelUp = false;
    bool m_bisCharacterEvolution = false;

    REFLECT(CUIMonadGateCharacterGrowthPopup, m_textDesc, m_DeckCharacterList, m_ScrollViewLevel, m_ScrollViewEvolution,
            OnClickConfirm)
};

/// One character's row of the growth result: its level, skill level, evolution or stars before and after.
class CUIMonadGateCharacterGrowthInfo : public Behaviour {
public:
    void HideAllTypeRoot();
    void UpdateThumbnail(int characterID, int level, int stars);
    /// The result popup writes plain levels, "Lv.{0}" in every language; the row on its own words them.
    void LevelUp(int characterID, int beforeExp, int afterExp, bool plainLevels = false);
    void SetEvolution(int characterID, int before, int after);
    void SetStar(int characterID, int before, int after);

private:
    Handle<CUICharacterThumbnail> m_characterThumbnail;
    Handle<Node> m_rootLevel;
    Handle<Node> m_rootSkillLevel;
    Handle<Node> m_rootEvolution;
    Handle<Node> m_rootStar;
    Handle<Text> m_levelBefore;
    Handle<Text> m_levelAfter;
    Handle<Text> m_skillBefore;
    Handle<Text> m_skillAfter;
    Handle<Text> m_evolutionBefore;
    Handle<Text> m_evolutionAfter;
    std::vector<Handle<Image>> m_starBefore;
    std::vector<Handle<Image>> m_starAfter;

    REFLECT(CUIMonadGateCharacterGrowthInfo, m_characterThumbnail, m_rootLevel, m_rootSkillLevel, m_rootEvolution,
            m_rootStar, m_levelBefore, m_levelAfter, m_skillBefore, m_skillAfter, m_evolutionBefore, m_evolutionAfter,
            m_starBefore, m_starAfter)
};

/// How the run's characters grew: the levels gained on a node, a star risen by a second join, or evolutions; with
/// the power and the stats before and after.
class CUIMonadGateCharacterGrowthResultPopup : public PopupWindow, public IWindowResult<> {
public:
    struct CCharacterDataExpChange {
        int CharacterID = 0;
        int BeforeExp = 0;
        int AfterExp = 0;
    };
    struct CCharacterDataEvolutionChange {
        int CharacterID = 0;
        int BeforeEvolution = 0;
        int AfterEvolution = 0;
    };

    Shared<WindowResult<>> Open() {
        const auto result = NewResult();
        OpenUI();
        return result;
    }
    /// Shows the levels the run's characters gained since they were kept, if any did, and waits for it to close.
    static Routine CoShowLevelUp();
    /// The characters who have more levels now than when they were kept.
    static std::vector<CCharacterDataExpChange> LevelUps();
    Shared<WindowResult<>> OpenLevelUp(const std::vector<CCharacterDataExpChange>& changes);
    Shared<WindowResult<>> OpenEvolution(const std::vector<CCharacterDataEvolutionChange>& changes);
    Shared<WindowResult<>> OpenStar(int characterID, int before, int after);

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    void FillStat(const CCharacterData& before, const CCharacterData& after, bool starMode);
    void ShowRows(size_t count);

    Handle<Text> m_text;
    /// The comparison panel, laid out by the template alone.
    Handle<Node> m_view;
    Handle<Text> m_powerBefore;
    Handle<Text> m_powerAfter;
    std::vector<Handle<Text>> m_statName;
    std::vector<Handle<Text>> m_statBefore;
    std::vector<Handle<Text>> m_statAfter;
    Handle<Node> m_objMultiCharInfo;
    std::vector<Handle<CUIMonadGateCharacterGrowthInfo>> m_charInfos;
    Handle<Node> m_objTranstarInfo;
    Handle<CUIMonadGateCharacterGrowthInfo> m_charTranstarInfo;
    Handle<Text> m_AddCharacterText;

    REFLECT(CUIMonadGateCharacterGrowthResultPopup, m_text, Optional(m_view), m_powerBefore, m_powerAfter, m_statName,
            m_statBefore, m_statAfter, m_objMultiCharInfo, m_charInfos, m_objTranstarInfo, m_charTranstarInfo,
            m_AddCharacterText)
};
