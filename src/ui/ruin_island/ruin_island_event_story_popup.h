#pragma once

#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "features/ruin_island/spot_data.h"
#include "ui/framework/window.h"

class CUIButton;
class Image;
class Text;

/// The short story of an event spot: a question and its answers, or one line and one button. An answer leads to the
/// next step; a chain ends in a battle or in the spot's completion, which pays its reward.
class CUIRuinIslandEventStoryPopup : public PopupWindow {
public:
    void Open(Shared<CRuinIslandSpotData> spot);
    void Refresh() override;
    /// The price of going on to `eventID`: that of the last step that its chain reaches.
    static Row<CExplorationEventTemplet> PricedStep(int eventID);

    void OnClickAnswer(int index);
    void OnClickNormal();

protected:
    void OnClose() override;

private:
    Routine ClickSelect(int nextID);
    Routine ClickNext();
    Routine CoStoryResult();
    void StartBattle();
    void SetFaces(Handle<Image> question, Handle<Image> answer);

    Handle<Node> m_SelectObj;
    Handle<Image> m_SelectQuestionImg;
    Handle<Image> m_SelectAnswerImg;
    Handle<Text> m_SelectTitleText;
    Handle<Text> m_SelectTitleDescText;
    std::vector<Handle<CUIButton>> m_SelectBtnList;
    std::vector<Handle<Text>> m_SelectBtnTextList;
    Handle<Node> m_NormalObj;
    Handle<Image> m_NormalQuestionImg;
    Handle<Image> m_NormalAnswerImg;
    Handle<Text> m_NormalTitleText;
    Handle<Text> m_NormalTitleDescText;
    Handle<Text> m_NormalText;
    Handle<CUIButton> m_NormalBtn;

    Row<CExplorationEventTemplet> m_ExplorationEventTemplet;
    Shared<CRuinIslandSpotData> m_RuinIslandSpotData;
    RoutineHandle m_CoSelectClick;
    RoutineHandle m_CoNextClick;

    REFLECT(CUIRuinIslandEventStoryPopup, m_SelectObj, Optional(m_SelectQuestionImg), Optional(m_SelectAnswerImg),
            m_SelectTitleText, m_SelectTitleDescText, m_SelectBtnList, m_SelectBtnTextList, m_NormalObj,
            Optional(m_NormalQuestionImg), Optional(m_NormalAnswerImg), m_NormalTitleText, m_NormalTitleDescText,
            m_NormalText, m_NormalBtn, OnClickAnswer, OnClickNormal)
};
