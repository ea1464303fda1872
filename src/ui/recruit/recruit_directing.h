#pragma once

#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/display_enums.h"
#include "engine/assets/assets.h"
#include "engine/tween/tween.h"
#include "features/recruit/recruit_data.h"
#include "ui/framework/window.h"

#include <deque>
#include <functional>
#include <vector>

class CLobbyCharacterController;
class CUIButton;
class Image;
class Text;
struct AnimatorController;
struct CCharacterTemplet;
struct CItemTemplet;
class Sprite;

/// The staging of one character of the show: the symbol of its race or, for three stars, the emblems of its race and
/// element, its stars, then the character itself on the lobby's stage with the camera on it.
class CCommonRecruit : public Behaviour {
public:
    void PrepareGacha();
    Routine Step1(Row<CCharacterTemplet> templet);
    Routine Step3(int characterID);
    void Step4(int stars);
    void ShowRaceSymbolGacha(CHARACTER_RACE_TYPE race, int stars);
    void HideRaceSymbolGacha();
    void Release();

    /// Where the camera looks and the character stands: the lobby's detail view, or away from the lobby a stage of
    /// the show's own at the scene's root.
    const Handle<Node>& LookAtDetailView() const { return m_LookAtDetailView; }
    const Handle<CLobbyCharacterController>& DetailViewCharacter() const { return m_DetailViewCharacter; }

protected:
    void OnDestroy() override;

private:
    static void ShowOnly(const std::vector<Handle<Node>>& objects, int index);
    static void ShowAll(const std::vector<Handle<Node>>& objects, bool visible);
    void StageOverBattle();
    void ReleaseOverBattle();

    std::vector<Handle<Node>> m_RareRaceSymbolsGacha;
    std::vector<Handle<Node>> m_RareElementsGacha;
    std::vector<Handle<Node>> m_RaceSymbolsGacha;
    std::vector<Handle<Node>> m_GachaStars;
    std::vector<Handle<Node>> m_Renderers;  ///< The backdrop that covers a battlefield.
    Handle<Node> m_LookAtDetailView;
    Handle<CLobbyCharacterController> m_DetailViewCharacter;
    std::vector<Handle<Node>> m_NormalGradeEffects;
    float m_fAnimationDelayTime = 2.0f;
    int m_PrevCamMode = 0;            ///< The battle camera's mode before the show.
    Handle<Node> m_PrevTransform;     ///< What the battle camera followed before the show.
    Handle<Node> m_PrevDOFTransform;  ///< The battle camera's focus before the show.
    bool m_bPrevDOF = false;
    Handle<Node> m_BattleStage;  ///< The stage made away from the lobby, taken down on release.
    Sequence m_RaceSymbolsGachaSequence;
    bool m_bStaged = false;
    bool m_bBattleStaged = false;

    REFLECT(CCommonRecruit, m_RareRaceSymbolsGacha, m_RareElementsGacha, m_RaceSymbolsGacha, m_GachaStars,
            Optional(m_Renderers), m_NormalGradeEffects, m_fAnimationDelayTime)
};

/// The lettering of a three-star character's first words: it grows in, rings, and ends by itself or by Skip.
class CUIRecruit3StarComment : public Behaviour {
public:
    void Do(const std::string& comment, bool disableSkip, std::function<void()> callback);
    void OnClickSkip();
    /// Ends at once without answering: the entry that asked for it has gone.
    void Cancel();
    bool IsPlaying() const { return bool(Callback); }

private:
    void Finish();

    Handle<CUIButton> m_SkipButton;
    std::vector<Handle<Node>> m_ElementBgs;
    Handle<Node> m_HexaImage;
    Handle<Image> m_TextMaskImage;
    Handle<Text> m_CommentText;
    Handle<Node> m_CommentEffectAnchor;
    Handle<Node> m_CommentEffect;
    Handle<Node> m_CommentEndEffect;
    float m_fCommentScaleAnimationTime = 1.0f;
    float m_fCommentScaleCpmpletedDelayTime = 2.0f;
    float m_fEndEffectDelayTime = 2.0f;
    Sequence TweenSequence;
    std::function<void()> Callback;

    REFLECT(CUIRecruit3StarComment, m_SkipButton, Optional(m_ElementBgs), Optional(m_HexaImage),
            Optional(m_TextMaskImage), m_CommentText, Optional(m_CommentEffectAnchor), Optional(m_CommentEffect),
            m_CommentEndEffect, m_fCommentScaleAnimationTime, m_fCommentScaleCpmpletedDelayTime, m_fEndEffectDelayTime,
            OnClickSkip)
};

/// The show of one queue of draws: each character walks onto the lobby's stage and gets its name card. Next goes on;
/// Skip jumps to the next new three-star character, or ends the show.
class CUIRecruitShow : public Behaviour {
public:
    static constexpr int TAREGET_NOTICE_STAR_CHARACTER = 3;
    static constexpr int TAREGET_NOTICE_STAR_ITEM = 6;

    void Play(Shared<CUIRecruitData> recruitData, std::vector<int> newCharacterIDs, std::vector<int> characterIDs,
              std::vector<CRecuritData> entries, std::function<void()> onEnd, bool skipEnable);
    void OnClickNext();
    void OnClickSkip();
    /// Ends at once, taking the stage down.
    void Stop();

    bool IsPlaying() const { return m_bPlaying; }
    int ShownCharacterID() const { return m_nShownCharacterID; }
    /// The thing on the item card.
    int ItemTempleteID = 0;

    /// The item card: its grade's background and effects, its kind and name, and for equipment its stars, class and
    /// set or unique option.
    void SetItemData(UI_REWARD_ITEM_TYPE type, int itemID);

private:
    /// The card's picture for a kind of reward; none for a kind that has no picture here.
    static Shared<Sprite> ItemIconOf(UI_REWARD_ITEM_TYPE type, int itemID, const Row<CItemTemplet>& item);
    Routine CoEntry();
    Routine CoItemEntry(CRecuritData entry);
    void DropUntilNotable();
    void StopEntry();
    void StartNext();
    void End();
    bool IsNew(int characterID) const;
    bool IsNotable(const CRecuritData& entry) const;
    void SetNameCard(int characterID, bool isNew);
    void ClearStage();

    Handle<CUIButton> m_SkipButton;
    Handle<CUIButton> m_NextButton;
    Handle<Node> m_NewObject;
    Handle<Node> m_NameObject;
    std::vector<Handle<Node>> m_StarObjects;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Text> m_ComentText;
    Handle<Text> m_CVNameText;
    std::vector<Handle<Node>> m_ElementIconObjects;
    Handle<Text> m_ElementText;
    Handle<Text> m_ClassText;
    Handle<Text> m_SubClassText;
    Handle<Image> m_ElementIconImage;
    Handle<Image> m_ClassIconImage;
    Handle<Image> m_SubClassIconImage;
    Handle<CUIRecruit3StarComment> m_3StarComment;
    Handle<CCommonRecruit> m_CommonRecruit;

    Handle<Node> m_ItemObject;
    std::vector<Handle<Node>> m_ItemStarObjects;
    Handle<Node> m_ItemStar;
    Handle<Node> m_ItemFxStar;
    std::vector<Handle<Image>> m_ItemFrameImages;
    std::vector<Handle<Node>> m_ItemBGImages;
    Handle<Image> m_ItemImageItem;
    Handle<Image> m_ItemOptionImage;
    Handle<Image> m_ItemClassImage;
    Handle<Text> m_ItemOptionText;
    Handle<Text> m_ItemClassText;
    Handle<Text> m_ItemEquipClassText;
    Handle<Text> m_ItemEquipNameText;
    std::vector<Handle<Node>> m_ItemFxStart;
    std::vector<Handle<Node>> m_ItemFxLoop;
    float m_ItemStarSoundBeginDelay = 0.5f;
    float m_ItemStarSoundInterval = 0.16666f;

    /// The banner drawn from, kept for the show's length; nothing on the stage depends on it.
    Shared<CUIRecruitData> m_CurrentRecruitData;
    std::vector<int> m_NewCharacterIDList;
    std::deque<int> m_AllCharacterIDList;
    std::deque<CRecuritData> m_CharItemlist;
    RoutineHandle m_ShowCoroutine;
    Tween m_UnlockTween;
    std::function<void()> m_EndCallback;
    bool m_bIsSkip = false;
    bool m_NormalBtnClick = false;  ///< Next is held off meanwhile.
    bool m_bSkipEnable = true;
    bool m_bPlaying = false;
    int m_nShownCharacterID = 0;

    REFLECT(CUIRecruitShow, m_SkipButton, m_NextButton, m_NewObject, m_NameObject, m_StarObjects, m_NameText,
            m_NickNameText, m_CVNameText, m_ComentText, m_ElementIconObjects, m_ElementText, m_ClassText,
            m_SubClassText, m_ElementIconImage, m_ClassIconImage, m_SubClassIconImage, m_3StarComment, m_CommonRecruit,
            m_ItemObject, m_ItemStarObjects, m_ItemStar, Optional(m_ItemFxStar), Optional(m_ItemFrameImages),
            m_ItemBGImages, m_ItemImageItem, m_ItemOptionImage, m_ItemClassImage, m_ItemOptionText, m_ItemClassText,
            m_ItemEquipClassText, m_ItemEquipNameText, m_ItemFxStart, m_ItemFxLoop, m_ItemStarSoundBeginDelay,
            m_ItemStarSoundInterval, OnClickNext, OnClickSkip)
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
    Shared<WindowResult<>> Open(const std::vector<int64_t>& charUIDList, bool bSkipEnable);
    Shared<WindowResult<>> Open(int64_t charUID, bool bSkipEnable) {
        return Open(std::vector<int64_t>{charUID}, bSkipEnable);
    }
    /// Done without a show.
    void SkipDirecting();
    /// Makes the models of these characters ready, one a frame, ahead of a show that will have them, such as a draw's
    /// heroes while its cut scene plays; the show then makes ready only what is still missing.
    static Routine PreloadCharacters(Handle<CUIRecruitDirecting> self, std::vector<int> characterIDs);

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
    /// The special lobby's characters stand still while the show runs over the lobby.
    bool m_bSpecialLobbyAnimationPaused = false;
    /// The top bar as the show found it: a draw has put it away for its grid, which the show must not bring it back to.
    bool m_bTopMenuWasHidden = false;

    /// The models of the show's characters and their animations, made ready before it starts.
    std::vector<Asset<AnimatorController>> m_PreloadedControllers;
    std::vector<int> m_PreloadedIDs;

    void PauseSpecialLobbyAnimation(bool paused);
    void Preload(int characterID);
    void ForgetPreloaded();
    /// Makes each character's model ready, one a frame, so that no frame of the show has to, and then opens.
    static Routine CoPreloadThenOpen(Handle<CUIRecruitDirecting> self, Shared<WindowResult<>> result,
                                     std::vector<int> characterIDs);
    Shared<WindowResult<>> OpenShow(Shared<CUIRecruitData> recruitData, std::vector<int> newCharList,
                                    std::vector<int> charIDList, std::vector<CRecuritData> charItemlist,
                                    bool bSkipEnable);

    REFLECT(CUIRecruitDirecting, m_RecruitShow)
};
