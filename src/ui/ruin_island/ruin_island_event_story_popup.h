#pragma once

#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "features/irregular/infiltrate.h"
#include "features/ruin_island/spot_data.h"
#include "ui/framework/window.h"

class Animator;
class CUIButton;
class CUIToggle;
class CUIToggleGroup;
class CUIToggleState;
class Image;
class Text;
struct CWebRES_IrregularInfiltrateGetNode;

/// The short story of an event spot: a question and its answers, or one line and one button. An answer leads to the
/// next step; a chain ends in a battle or in the spot's completion, which pays its reward. The talk node of the
/// infiltrate board tells its story in the same popup and completes the node instead.
class CUIRuinIslandEventStoryPopup : public PopupWindow {
public:
    void Open(Shared<CRuinIslandSpotData> spot);
    void Open(CInfiltrateSpotData spot);
    void Refresh() override;
    /// The price of going on to `next`: that of the last step that its chain reaches. The chain is followed through
    /// the island's events, on the board too.
    static Row<CExplorationEventTemplet> PricedStep(Row<CExplorationEventTemplet> next);

    void OnClickAnswer(int index);
    void OnClickNormal();
    /// Continues with the answer whose toggle is on.
    void OnClickQuestionNext();
    /// Skips the entry animation that is playing.
    void OnClickAniEnd();
    /// Redraws the popup for a step of that type.
    void EventAction(CEnums::EXPLORATION_EVENT_TYPE type);
    /// Every step but one with answers shows one line and one button.
    static bool IsNormal(CEnums::EXPLORATION_EVENT_TYPE type) { return type != CEnums::EXPLORATION_EVENT_TYPE::START; }

protected:
    void OnAwake() override;
    void OnClose() override;

private:
    Routine ClickSelect(int nextID);
    Routine ClickNext();
    Routine CoStoryResult();
    void StartBattle();
    void SetFaces(Handle<Image> question, Handle<Image> answer);
    /// Shows the look and the button of each answer as its toggle stands.
    void ShowAnswer(size_t index, bool on);
    void ContinueWith(int nextID);
    Row<CExplorationEventTemplet> NextOf(int eventID) const;
    bool OnBoard() const { return m_InfiltrateSpotData.has_value(); }
    void CompleteNode(const CWebRES_IrregularInfiltrateGetNode& answer);

    Handle<Node> m_SelectObj;
    Handle<Node> m_SelectAnimMainObj;
    Handle<Image> m_SelectQuestionImg;
    Handle<Image> m_SelectAnswerImg;
    Handle<Text> m_SelectTitleText;
    Handle<Text> m_SelectTitleDescText;
    std::vector<Handle<CUIButton>> m_SelectBtnList;
    std::vector<Handle<Text>> m_SelectBtnTextList;
    Handle<CUIToggleGroup> m_SelectToggleGroup;
    std::vector<Handle<CUIToggle>> m_SelectToggleList;
    std::vector<Handle<CUIToggleState>> m_TextToggleStateList;
    Handle<CUIButton> m_QuestionNextBtn;
    Handle<Node> m_NormalObj;
    Handle<Image> m_NormalQuestionImg;
    Handle<Image> m_NormalAnswerImg;
    Handle<Text> m_NormalTitleText;
    Handle<Text> m_NormalTitleDescText;
    Handle<Text> m_NormalText;
    Handle<CUIButton> m_NormalBtn;
    Handle<Image> m_NormalBGImage;
    Handle<Node> m_InfiltrateBGImage;
    Handle<Animator> m_Animator;
    int m_HashSelectEntry = 0;
    int m_HashNormalEntry = 0;

    Row<CExplorationEventTemplet> m_ExplorationEventTemplet;
    Shared<CRuinIslandSpotData> m_RuinIslandSpotData;
    std::optional<CInfiltrateSpotData> m_InfiltrateSpotData;
    std::optional<float> m_fAwakeNormalBGAlpha;  ///< The normal background's own alpha, as the template made it.
    RoutineHandle m_CoSelectClick;
    RoutineHandle m_CoNextClick;

    REFLECT(CUIRuinIslandEventStoryPopup, m_SelectObj, Optional(m_SelectAnimMainObj), Optional(m_SelectQuestionImg),
            Optional(m_SelectAnswerImg), m_SelectTitleText, m_SelectTitleDescText, m_SelectBtnList, m_SelectBtnTextList,
            m_SelectToggleGroup, m_SelectToggleList, m_TextToggleStateList, Optional(m_QuestionNextBtn), m_NormalObj,
            Optional(m_NormalQuestionImg), Optional(m_NormalAnswerImg), m_NormalTitleText, m_NormalTitleDescText,
            m_NormalText, m_NormalBtn, Optional(m_NormalBGImage), Optional(m_InfiltrateBGImage), Optional(m_Animator),
            OnClickAnswer, OnClickNormal, OnClickQuestionNext, OnClickAniEnd)
};
