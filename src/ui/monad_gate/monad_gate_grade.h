#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIButton;
class Text;

/// One grade of the theme: its enemies' levels and reward rate, locked above the highest grade reached.
class CUIMonadGateGradeSettingScrollCell : public CUIReuseCell<Row<CMonadGateDepthTemplet>>, public IReuseCellSelect {
public:
    void UpdateContent(const Row<CMonadGateDepthTemplet>& depth) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_Title;
    Handle<Text> m_EnemyLevel;
    Handle<Text> m_Desc;
    Handle<Text> m_RewardRatio;
    Handle<CUIButton> m_Button;
    Handle<Node> m_LockObj;
    Handle<Node> m_SelelctLineObj1;
    Handle<Node> m_SelelctLineObj2;
    Handle<Text> m_LockDesc;
    Row<CMonadGateDepthTemplet> m_MonadGateDepthTemplet;

    REFLECT(CUIMonadGateGradeSettingScrollCell, m_Title, m_EnemyLevel, m_Desc, m_RewardRatio, m_Button, m_LockObj,
            m_SelelctLineObj1, Optional(m_SelelctLineObj2), m_LockDesc)
};

class CUIMonadGateGradeSettingScrollView : public CUIReuseScrollView<Row<CMonadGateDepthTemplet>> {
public:
    int m_SelectGradeID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Row<CMonadGateDepthTemplet>>> cell) override;

    REFLECT(CUIMonadGateGradeSettingScrollView)
};

/// Chooses the grade of the monad gate before a theme starts; the scene opens it when the camera reaches the grade
/// stone, and closing it sends the camera back to the lobby.
class CUIMonadGateGradeSettingPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void InitData() { m_ScrollView->m_SelectGradeID = 0; }
    void OnClickCellItem(const Row<CMonadGateDepthTemplet>& depth);
    void OnClickGradeSelect();

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateUI();

    Handle<CUIMonadGateGradeSettingScrollView> m_ScrollView;
    Handle<Text> m_CurrentGrade;

    REFLECT(CUIMonadGateGradeSettingPopup, m_ScrollView, m_CurrentGrade, OnClickGradeSelect, InitData)
};
