#pragma once

#include "data/enums/item_enums.h"
#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "player/characters/character_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUICharacterThumbnail;
class Image;
class RectTransform;
class Text;

/// An artifact's picture in the frame of its grade, with its level, and the marks of being chosen.
class CUIMonadGateArtifactIcon : public Behaviour {
public:
    void SetData(Row<CMonadGateArtifactTemplet> artifact);
    void SetChosen(bool chosen);
    void DimObj(bool shown) { m_DimObj->SetActive(shown); }
    void CheckObj(bool shown) { m_CheckObj->SetActive(shown); }
    void LineObj(bool shown) {
        if (m_LineObj) m_LineObj->SetActive(shown);
    }
    /// Gives a pooled thumbnail that the icon holds back to the pool.
    void Relealse();

private:
    Handle<Image> m_ArtifactIcon;
    Handle<Image> m_Frame;
    Handle<Text> m_Level;
    Handle<Node> m_CheckObj;
    Handle<Node> m_DimObj;
    Handle<Node> m_LineObj;
    std::vector<Handle<Node>> m_BGs;  ///< One for each grade, where the template has them.
    Handle<Image> m_RouteIcon;
    Handle<RectTransform> m_ThumbnailParent;
    Handle<CUICharacterThumbnail> m_Thumbnail;  ///< A pooled thumbnail, while one is held.

    REFLECT(CUIMonadGateArtifactIcon, m_ArtifactIcon, m_Frame, m_Level, m_CheckObj, m_DimObj, Optional(m_LineObj),
            Optional(m_BGs), Optional(m_RouteIcon), Optional(m_ThumbnailParent))
};

/// One artifact that the account has saved for the theme; chosen or not.
struct CUIMonadGateArtifactSettingData {
    Row<CMonadGateArtifactTemplet> m_Templete;
    bool m_IsSettingRelics = false;
    ASSET_TYPE m_Type{};
    int GetArtifactID() const { return m_Templete ? m_Templete->ID : 0; }
};

namespace MonadGateRules {
/// The most that a choice costs, the replaced artifact of the same group counted as well.
int64_t ArtifactBudget(const std::vector<Row<CMonadGateArtifactTemplet>>& chosen,
                       const CMonadGateArtifactTemplet& added);
}  // namespace MonadGateRules

/// A saved artifact in the list, or one of the chosen ones in the slots.
class CUIMonadGateArtifactSettingScrollCell : public CUIReuseCell<Shared<CUIMonadGateArtifactSettingData>>,
                                              public IReuseCellSelect {
public:
    void Release() override;
    void UpdateContent(const Shared<CUIMonadGateArtifactSettingData>& data) override;
    void UpdateSelection() override;
    void OnClickCancel();
    const Shared<CUIMonadGateArtifactSettingData>& GetData() const { return m_Data; }
    int GetPrice() const { return m_Data && m_Data->m_Templete ? m_Data->m_Templete->ArtifactPrice : 0; }
    int GetArtifactID() const { return m_Data ? m_Data->GetArtifactID() : 0; }

    bool m_NoneSelect = false;
    /// The place of the cell's artifact among the chosen ones, -1 when it is not chosen.
    std::function<int(int dataIndex)> IsSelectFunc;
    std::function<void(const Shared<CUIMonadGateArtifactSettingData>&)> CancelSelection;

private:
    Handle<CUIMonadGateArtifactIcon> m_Icon;
    Handle<Image> m_ArtifactIcon;
    Handle<Text> m_Count;
    Shared<CUIMonadGateArtifactSettingData> m_Data;

    REFLECT(CUIMonadGateArtifactSettingScrollCell, m_Icon, Optional(m_ArtifactIcon), Optional(m_Count), m_NoneSelect,
            OnClickCancel)
};

class CUIMonadGateArtifactSettingScrollView : public CUIReuseScrollView<Shared<CUIMonadGateArtifactSettingData>> {
public:
    /// Takes the chosen ids from the slots in the order they were chosen, 0 for a slot without an artifact.
    void SetSelectItem(const std::vector<Handle<CUIMonadGateArtifactSettingScrollCell>>& slots);
    std::vector<int> m_SelectedArtifactIDList;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIMonadGateArtifactSettingData>>> cell) override;

    REFLECT(CUIMonadGateArtifactSettingScrollView)
};

/// The last step before a route: the saved artifacts to take along, paid in the theme's coins, and then the start.
class CUIMonadGateArtifactSettingPopup : public CUIWindow {
public:
    void Open(Shared<CharacterList> party, Row<CMonadGateRouteTemplet> route);
    void OnClickSelectArtifact(const Shared<CUIMonadGateArtifactSettingData>& data);
    void OnClickCancelSelection(const Shared<CUIMonadGateArtifactSettingData>& data);
    void OnClickSelectArtifactDescList();
    void OnClickToolTipClose() { m_ToolTIpObj->SetActive(false); }
    void OnClickShowEnterPopup();
    void OnClickCloseEnterPopup() { m_EnterPopupObj->SetActive(false); }
    void OnClickExplorationStart();
    /// Sends the route start with the party and the chosen artifacts, and goes on when the server takes it.
    void CoExplorationStart();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    void UpdateUI();
    void UpdateArtifactPrice();
    void UpdateStaminaUI();
    void UpdateArtifactDesc(const Shared<CUIMonadGateArtifactSettingData>& data);
    void UpdateMarks();
    std::vector<Row<CMonadGateArtifactTemplet>> Chosen() const;

    Handle<CUIMonadGateArtifactSettingScrollView> m_ScrollView;
    Handle<Text> m_UseArtifactPrice;
    Handle<Text> m_SelectArtifactName;
    std::vector<Handle<Text>> m_SelectArtifactDescList;
    std::vector<Handle<CUIMonadGateArtifactSettingScrollCell>> m_SelectArtifactList;
    Handle<Node> m_NoneArtifactDescObj;
    Handle<Node> m_NoneArtifactStatDescObj;
    Handle<Node> m_ToolTIpObj;
    std::vector<Handle<Text>> m_ToolTipDescs;
    Handle<Node> m_EnterPopupObj;
    std::vector<Handle<CUICharacterThumbnail>> m_SelectCharactersSlot;
    Handle<Text> m_StaminaPrice;
    std::vector<Handle<CUIMonadGateArtifactSettingScrollCell>> m_SelectArtifactActiveList;
    Shared<CharacterList> m_SelectCharacterList;
    Row<CMonadGateRouteTemplet> m_RouteTemplet;

    REFLECT(CUIMonadGateArtifactSettingPopup, m_ScrollView, m_UseArtifactPrice, m_SelectArtifactName,
            m_SelectArtifactDescList, m_SelectArtifactList, m_NoneArtifactDescObj, m_NoneArtifactStatDescObj,
            m_ToolTIpObj, m_ToolTipDescs, m_EnterPopupObj, m_SelectCharactersSlot, m_StaminaPrice,
            OnClickSelectArtifactDescList, OnClickToolTipClose, OnClickShowEnterPopup, OnClickCloseEnterPopup,
            OnClickExplorationStart)
};
