#pragma once

#include "features/recruit/recruit_data.h"
#include "ui/framework/window.h"

#include <deque>
#include <functional>
#include <vector>

class CUIButton;
class Image;
class Text;

/// The show of one queue of draws: each character walks onto the lobby's stage and gets its name card. Next goes on;
/// Skip jumps to the next new three-star character, or ends the show.
class CUIRecruitShow : public Behaviour {
public:
    static constexpr int TAREGET_NOTICE_STAR_CHARACTER = 3;

    void Play(std::vector<int> newCharacterIDs, std::vector<int> characterIDs, std::vector<CRecuritData> entries,
              std::function<void()> onEnd, bool skipEnable);
    void OnClickNext();
    void OnClickSkip();
    /// Ends at once, taking the stage down.
    void Stop();

    bool IsPlaying() const { return m_bPlaying; }
    int ShownCharacterID() const { return m_nShownCharacterID; }

private:
    Routine CoEntry();
    void StartNext();
    void End();
    bool IsNew(int characterID) const;
    bool IsNotable(const CRecuritData& entry) const;
    void SetNameCard(int characterID, bool isNew);
    void StageCharacter(int characterID);
    void ClearStage();

    Handle<CUIButton> m_SkipButton;
    Handle<CUIButton> m_NextButton;
    Handle<Node> m_NewObject;
    Handle<Node> m_NameObject;
    std::vector<Handle<Node>> m_StarObjects;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Text> m_ComentText;
    Handle<Text> m_ElementText;
    Handle<Text> m_ClassText;
    Handle<Image> m_ElementIconImage;
    Handle<Image> m_ClassIconImage;
    Handle<Node> m_3StarComment;
    Handle<Text> m_3StarCommentText;

    std::vector<int> m_NewCharacterIDList;
    std::deque<int> m_AllCharacterIDList;
    std::deque<CRecuritData> m_CharItemlist;
    RoutineHandle m_ShowCoroutine;
    std::function<void()> m_EndCallback;
    bool m_bIsSkip = false;
    bool m_NormalBtnClick = false;  ///< Next is held off meanwhile.
    bool m_bSkipEnable = true;
    bool m_bPlaying = false;
    bool m_bStaged = false;
    int m_nShownCharacterID = 0;

    REFLECT(CUIRecruitShow, m_SkipButton, m_NextButton, m_NewObject, m_NameObject, m_StarObjects, m_NameText,
            m_NickNameText, m_ComentText, m_ElementText, m_ClassText, m_ElementIconImage, m_ClassIconImage,
            m_3StarComment, m_3StarCommentText, OnClickNext, OnClickSkip)
};

/// The window of the show, which draws and rewards open for the characters they give. It hides the other windows
/// meanwhile, and its answer is done once the show has closed.
class CUIRecruitDirecting : public CUIWindow, public IWindowResult<> {
public:
    /// A draw: the banner, the characters new to the player, the characters in show order and every entry.
    Shared<WindowResult<>> Open(Shared<CUIRecruitData> recruitData, std::vector<int> newCharList,
                                std::vector<int> charIDList, std::vector<CRecuritData> charItemlist);
    /// Characters by id, each one new.
    Shared<WindowResult<>> Open(std::vector<int> charIDList, bool bSkipEnable);
    Shared<WindowResult<>> Open(int charID, bool bSkipEnable) { return Open(std::vector<int>{charID}, bSkipEnable); }
    /// Owned characters by unique id.
    Shared<WindowResult<>> OpenByUID(const std::vector<int64_t>& charUIDList, bool bSkipEnable);
    /// Done without a show.
    void SkipDirecting();

    void Close() override;
    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }

protected:
    void OnOpen() override;

private:
    Handle<CUIRecruitShow> m_RecruitShow;
    Shared<CUIRecruitData> m_RecruitData;
    std::vector<int> m_NewCharacterIDList;
    std::vector<int> m_CharacterIDList;
    std::vector<CRecuritData> m_CharItemlist;
    bool m_bSkipEnable = true;

    REFLECT(CUIRecruitDirecting, m_RecruitShow)
};
