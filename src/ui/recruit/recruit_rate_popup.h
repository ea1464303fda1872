#pragma once

#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string>
#include <vector>

class CTweenGroupPlayer;
class Text;
struct CRecruitGroupTemplet;

REFLECT_ENUM(RATE_ROW_TYPE, int, GRADE, CHARACTER, ITEM_HEADER, ITEM)

/// One row of the rates: a grade with its rate, or a character with its share of it.
struct CRecruitRateData {
    RATE_ROW_TYPE m_eRowType{};
    std::string m_Title;
    int m_CharacterID = 0;
    int m_ItemID = 0;
    int m_Count = 0;  ///< How many of the piece one draw gives.
    std::string m_Value;
    int m_ConditionLevel = 0;
};

class CUIRecruitRateScrollCell : public CUIReuseCell<CRecruitRateData> {
public:
    void UpdateContent(const CRecruitRateData& row) override;

private:
    Handle<Node> m_GradeObject;
    Handle<Text> m_GardeNameText;
    Handle<Text> m_GradeValueText;
    Handle<Node> m_CharacterObject;
    std::vector<Handle<Node>> m_StarObjects;
    Handle<Text> m_CharacterNameText;
    Handle<Text> m_CharacterValueText;
    Handle<Node> m_ItemHeaderObject;
    Handle<Text> m_ItemHeaderNameText;
    Handle<Text> m_ItemHeaderCountText;
    Handle<Node> m_ItemObject;
    Handle<Text> m_ItemNameText;
    Handle<Text> m_ItemCountText;
    Handle<Text> m_ItemValueText;

    void ShowCharacter(const CRecruitRateData& row);

    REFLECT(CUIRecruitRateScrollCell, m_GradeObject, m_GardeNameText, m_GradeValueText, m_CharacterObject,
            m_StarObjects, m_CharacterNameText, m_CharacterValueText, m_ItemHeaderObject, m_ItemHeaderNameText,
            m_ItemHeaderCountText, m_ItemObject, m_ItemNameText, m_ItemCountText, m_ItemValueText)
};

class CUIRecruitRateScrollView : public CUIReuseScrollView<CRecruitRateData> {
    REFLECT(CUIRecruitRateScrollView)
};

/// The rates of a banner: each grade, and under it each character that it can give.
class CUIRecruitRateInfoPopup : public PopupWindow, public IWindowResult<> {
public:
    /// `targetIDList` are the custom banner's chosen characters: the only three-star ones it gives.
    Shared<WindowResult<>> Open(Row<CRecruitGroupTemplet> templet, std::vector<int> targetIDList);

    /// "{0:0.####}%".
    static std::string GetRateText(float rate);
    static std::vector<CRecruitRateData> CreateCharacterRateDataList(const CRecruitGroupTemplet& group,
                                                                     const std::vector<int>& targets);
    /// Grades with the pieces they give: a grade that holds a chosen piece shares its rate among the chosen pieces
    /// only, any other among its open recipes.
    static std::vector<CRecruitRateData> CreateEquipmentRateDataList(const CRecruitGroupTemplet& group);
    static CRecruitRateData CreateItemHeader() { return {.m_eRowType = RATE_ROW_TYPE::ITEM_HEADER}; }

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    /// The help article on how the equipment draws are weighed.
    void OnClickDetailInfo();

    Handle<Text> m_NoPickupText;
    Handle<CUIRecruitRateScrollView> m_ScrollView;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_DetailInfoObj;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    std::vector<int> m_TargetIDList;

    REFLECT(CUIRecruitRateInfoPopup, m_NoPickupText, m_ScrollView, m_TweenGroupPlayer, m_DetailInfoObj,
            OnClickDetailInfo)
};

/// The rates as a panel inside a window, from before they had their popup: it opens and closes with its sounds, and
/// its list stays as the template leaves it.
class CUIRecruitRateInfo : public Behaviour {
public:
    void Open(int groupID);
    void Close();

private:
    Handle<Node> m_RootObject;

    REFLECT(CUIRecruitRateInfo, m_RootObject, Close)
};
