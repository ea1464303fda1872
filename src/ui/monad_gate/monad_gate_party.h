#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "player/characters/character_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CFilterResult;
class CUICharacterThumbnail;
class CUIMonadGateRouteInfo;
class CUIMonsterScrollViewV2;
class Text;

namespace MonadGateRules {
/// The run's copy of an owned character: level 1, first skills, the same stars and costume.
Shared<CCharacterData> RunCopy(const CCharacterData& owned);
/// Filled entries first, in the order they were filled.
void CompactParty(CharacterList& party);
/// The candidates for the automatic party: recommended first, then by basic stars, ties keeping their order.
CharacterList AutoCandidates(const CharacterList& owned, const std::vector<int>& recommended);
}  // namespace MonadGateRules

/// An owned character in the list, with its place in the party when it is picked.
class CUIMonadGateCharacterScrollCell : public CUIReuseCell<Shared<CCharacterData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CCharacterData>& character) override;
    void UpdateSelection() override;
    /// The place in the party, -1 when not picked.
    std::function<int(int dataIndex)> IsSelectFunc;
    bool m_UseOrderNumber = true;
    /// Shows the character's evolution in the gate's own way, as the lists of an evolution do.
    bool m_UseEvolution = false;

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Shared<CCharacterData> m_Data;

    REFLECT(CUIMonadGateCharacterScrollCell, m_CharacterThumbnail, m_UseOrderNumber, m_UseEvolution)
};

class CUIMonadGateCharacterScrollview : public CUIReuseScrollView<Shared<CCharacterData>> {
public:
    void SetSelectItems(const CharacterList* party);
    std::vector<int> m_SelectedCharacterIDList;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) override;

    REFLECT(CUIMonadGateCharacterScrollview)
};

/// The party of a route: up to four of the player's characters, as level 1 copies, beside what the route holds.
class CUIMonadGateCharacterSelectPopup : public CUIWindow {
public:
    void Open(Row<CMonadGateRouteTemplet> route);
    void OnClickCellItem(const Shared<CCharacterData>& character);
    void OnClickCancleCellItem(int slot);
    void OnClickSelectListCancle();
    void OnClickAutoSettingButton();
    void OnClickFilterButton();
    void OnClickRelicsSetting();
    void OnClickShowMonsterBuffToolTip() { m_BuffToolTip->SetActive(true); }
    void OnClickCloseMonsterBuffToolTip() { m_BuffToolTip->SetActive(false); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// An empty party, nothing chosen in the list and the filter as new: each opening starts so.
    void InitData();
    void UpdateUI();
    void UpdateScroll();
    void SetSelectCharacterSlot();
    int FilledCount() const;
    void SetFilterMark(bool filtering);

    Handle<Text> m_GateGradeDifficulty;
    Handle<Text> m_GateGradeLevel;
    Handle<Text> m_GateRouteName;
    Handle<CUIMonsterScrollViewV2> m_MonsterScrollView;
    std::vector<Handle<CUICharacterThumbnail>> m_RecommandCharcterSlot;
    std::vector<Handle<CUICharacterThumbnail>> m_SelectCharactersSlot;
    std::vector<Handle<CUIMonadGateRouteInfo>> m_RouteInfos;
    Handle<CUIMonadGateCharacterScrollview> m_ScrollView;
    Handle<Node> m_BuffButton;
    Handle<Node> m_BuffToolTip;
    Handle<Text> m_BuffText;
    Handle<Node> m_FilterOnObj;
    Handle<Node> m_FilterOffObj;
    Shared<CFilterResult> m_FilterResult;
    /// Always four entries; an empty one is null, and the filled ones come first.
    Shared<CharacterList> m_SelectCharacterDataList = MakeShared<CharacterList>(4);
    Row<CMonadGateRouteTemplet> m_RouteTemplet;

    REFLECT(CUIMonadGateCharacterSelectPopup, m_GateGradeDifficulty, m_GateGradeLevel, m_GateRouteName,
            m_MonsterScrollView, m_RecommandCharcterSlot, m_SelectCharactersSlot, m_RouteInfos, m_ScrollView,
            m_BuffButton, m_BuffToolTip, m_BuffText, m_FilterOnObj, m_FilterOffObj, OnClickCancleCellItem,
            OnClickSelectListCancle, OnClickAutoSettingButton, OnClickFilterButton, OnClickRelicsSetting,
            OnClickShowMonsterBuffToolTip, OnClickCloseMonsterBuffToolTip)
};
