#pragma once

#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/animation/animator_controller.h"
#include "ui/framework/window.h"

#include <functional>
#include <set>
#include <vector>

class Animator;
class CUIAdventureDungeonRewardInfoPopup;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIMonadGateNode;
class CUIMonsterScrollViewV2;
class CUIMonsterSlotData;
class Image;
class Text;

/// A battle node of a route: its name, the stage's rewards and the enemies at the node's level; entering goes on to
/// the team window. Left without entering, the run forgets the node as its battle.
class CUIMonadGateBattleNodePopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, std::function<void()> onClose);
    virtual void SetMonsters(const std::vector<Shared<CUIMonsterSlotData>>* monsters);
    void OnClickTeam();
    void OnClickShowReward();
    /// The player went on to the battle in this opening.
    bool Confirmed() const { return m_Confirm; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Row<CMonadGateNodeStageTemplet> Stage() const;

    Handle<Text> m_textNodeName;
    Handle<CUIMonsterScrollViewV2> m_MonsterScrollView;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemSlots;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;
    Handle<CUIMonadGateNode> m_Node;
    std::function<void()> m_OnClickEnter;
    std::function<void()> m_OnClose;
    bool m_Confirm = false;

    REFLECT(CUIMonadGateBattleNodePopup, m_textNodeName, m_MonsterScrollView, Optional(m_BossThumbnail),
            m_RewardItemSlots, Optional(m_RewardInfoPopup), OnClickTeam, OnClickShowReward)
};

/// An event node: a chain of scenes with a title, two faces and texts, walked by choosing options. An option may
/// wait for a key item or for the tide gauge; a battle scene sends the party to fight and the chain goes on after
/// the win; an end scene hands the next row and itself to the map, which reports the choice to the server.
class CUIMonadGateChoiceNodePopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, std::function<void(int, int)> onEnd, std::function<void()> onCancel,
              Row<CMonadGateEventTemplet> jump = nullptr);
    void FillCurrentEventData();
    void OnClickOptionNormal(int index);
    void OnClickOption(int index);
    void OnClickNext();
    void OnOpenCancel();
    int CalcGuageChangeList() const;
    static std::string GetStringWithNickName(const std::string& key);

    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }

    const std::vector<int>& Options() const { return m_nextMoveIDsInActiveOptions; }
    Row<CMonadGateEventTemplet> Current() const { return m_currentTemplet; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoAnim(int stateHash);
    void CloseAnim();
    /// Finishes a running entry at the first tap; true if the tap is used up by that.
    bool SkipEntry();
    void Follow(int target);
    void ApplyRow(Row<CMonadGateEventTemplet> row);

    Handle<Text> m_textNodeName;
    Handle<Node> m_objQuestion;
    Handle<Text> m_textTitleQuestion, m_textDescQuestion;
    std::vector<Handle<Node>> m_objOptions;
    std::vector<Handle<Text>> m_textOptionsNormal, m_textOptionsSelected;
    Handle<Image> m_facePick1, m_facePick2;
    Handle<Node> m_objResult;
    Handle<Text> m_textTitle, m_textDesc1, m_textDesc2;
    Handle<Image> m_face1, m_face2;
    Handle<Animator> m_Animator;
    /// The entries of the question scene and of the result scene.
    int m_HashSelectEntry = AnimatorId("MonadGate_Story").Hash;
    int m_HashNormalEntry = AnimatorId("MonadGate_Story_Result").Hash;
    Handle<Text> m_Text1;
    Handle<Image> m_Image;
    RoutineHandle m_Anim;
    std::vector<int> m_nextMoveIDsInActiveOptions;
    std::set<int> m_SelectedGuageChangeEvents;
    int m_nextRow = 0;
    Row<CMonadGateEventTemplet> m_currentTemplet;
    std::function<void(int, int)> m_actionOnEnd;
    std::function<void()> m_actionOnCancel;
    Handle<CUIMonadGateNode> m_Node;
    bool m_Ended = false;

    REFLECT(CUIMonadGateChoiceNodePopup, Optional(m_textNodeName), m_objQuestion, m_textTitleQuestion,
            m_textDescQuestion, m_objOptions, m_textOptionsNormal, m_textOptionsSelected, m_facePick1, m_facePick2,
            m_objResult, m_textTitle, m_textDesc1, m_textDesc2, m_face1, m_face2, Optional(m_Animator),
            Optional(m_Text1), Optional(m_Image), OnClickOptionNormal, OnClickOption, OnClickNext, OnOpenCancel)
};
