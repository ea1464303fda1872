#pragma once

#include "data/characters/growth_records.h"
#include "data/record.h"
#include "data/table.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CCharacterData;
class CLobbyCharacterController;
class CUICharacterMainPageScrollCell;
class CUIButton;
class CUICharacterStatText;
class CUICharacterTranscendentInfo;
class CUICharacterTranscendentNextInfo;
class CUIItemThumbnailSlot;
class CUIRedDot;
class ScrollRect;
class CUITextGradient;
class Image;
class Text;

/// One star of the hero's present row, drawn in the gradient of its colour over a glow of that colour.
class CUICharacterTranscendentStarEffect : public Behaviour {
public:
    /// Hides every glow and gives the star the gradient of the colour.
    void UpdateUI(CHARACTER_STAR_COLOR color);
    /// As `UpdateUI`, with the colour's glow shown.
    void ShowEffect(CHARACTER_STAR_COLOR color);
    void SetVerticesDirty();

    /// Top and bottom of a star of that colour; none for a colour without a gradient of its own.
    static std::optional<std::pair<Color, Color>> StarGradient(CHARACTER_STAR_COLOR color);

private:
    Handle<Image> m_Image;
    Handle<CUITextGradient> m_StarColor;
    Handle<Node> m_Yellow;
    Handle<Node> m_Orange;
    Handle<Node> m_Red;
    Handle<Node> m_Purple;

    REFLECT(CUICharacterTranscendentStarEffect, m_Image, m_StarColor, m_Yellow, m_Orange, m_Red, m_Purple)
};

/// Raises a hero's transcendence star by one, paid with its own pieces and gold: the stars now and next, what the
/// next star changes, and its cost. A hero without a next row stands at its highest star.
class CUICharacterTranscendent : public CUIWindow {
public:
    void Open(int64_t characterUID);

    void OnClickConfirm();
    void OnClickAllStarTooltip();
    void OnClickStarTooltip(int shownStars);
    void OnClickTooltipClose();
    void OnClickResultClose();
    /// Plays the presentation for the next star without asking for it; development builds only.
    void OnClickTest();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

    /// A hero at this star has nothing left to transcend to.
    static constexpr int MaxTranscendentStar = 9;

    /// The row after the hero's present one; none at the highest star.
    static Row<CCharacterTranscendentTemplet> NextStep(const CCharacterData& character);
    /// The listed steps shared by the heroes of that basic star that show `shownStars` stars, in star order, if any of
    /// them raises a stat; none otherwise.
    static RowList<CCharacterTranscendentTemplet> StarTooltipSteps(int basicStar, int shownStars);
    /// The seasonal steps whose gifts the window lists, for the shown stars 4, 5 and 6 in that order: the first listed
    /// step of each without plus signs, or none. Empty for a hero without a road of its own.
    static RowList<CCharacterTranscendentTemplet> ExtraRewardSteps(int basicStar, int characterID);
    /// The colour of the arrow towards a step of that star colour.
    static Color ArrowColor(CHARACTER_STAR_COLOR color);
    /// How long the stars' reveal lingers once the last star is lit: less for more stars, never below nothing.
    static float StarRevealLinger(int shownStars, float perStar, float total);

    /// Whether the player can pay for the next star now; with `showMessages` the first reason why not is shown.
    static bool IsTranscendentable(const CCharacterData& character, bool showMessages);
    /// Whether the player holds that many pieces of the hero.
    static bool IsEnoughMaterial(int characterID, int count);
    /// Whether the player holds the pieces that the step asks of the hero.
    static bool IsEnoughMaterial(const CCharacterData& character, const CCharacterTranscendentTemplet& step);
    static bool IsEnoughGold(int64_t amount);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// Shows that hero, and sets the detail view on it when it is another than the selected one.
    void ChangeCharacterUID(int64_t characterUID);
    void SetCharacterData();
    Routine CoTranscend();
    Routine CoPreview();
    void EndPresentation();
    Routine TranscendentResult(Shared<CCharacterData> before, Shared<CCharacterData> after, RewardInfoList rewards);
    void ShowTooltip(const Handle<Node>& tooltip);
    void SetExtraRewards(const CCharacterData& character);
    /// The first `shownStars` stars lit, in yellow but for the last, which takes `lastColor`.
    void SetStarEffects(int shownStars, CHARACTER_STAR_COLOR lastColor);
    /// The pieces and the gold of the next star, each against what the player holds.
    void SetMaterials(const CCharacterData& character, const CCharacterTranscendentTemplet& next);
    /// Puts the star tooltip under the star that was tapped, inside the window.
    void PlaceStarTooltip(int shownStars);
    /// The result block: the stars before and after, what they changed, the step reached and the hero's card.
    void ShowResult(const CCharacterData& before, const Shared<CCharacterData>& after);

    /// Pieces, then gold.
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialItems;
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Node> m_MaxTranscendentText;
    Handle<Node> m_AfterStarObj;
    Handle<Node> m_AfterArrowObj;
    /// Lit over the stars while the new ones come.
    Handle<Node> m_CharacterTranscendentEffect;
    std::vector<Handle<Image>> m_BeforeStarImages;
    std::vector<Handle<CUICharacterTranscendentStarEffect>> m_StarEffects;
    std::vector<Handle<Node>> m_StarEmptyObjs;
    std::vector<Handle<Node>> m_StarActiveEffectObjs;
    std::vector<Handle<Image>> m_AfterStarImages;
    Handle<Text> m_BeforePlusText;
    Handle<Text> m_AfterPlusText;
    Handle<CUICharacterStatText> m_BattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    Handle<Node> m_CostRoot;
    Handle<CUIButton> m_ConfirmButton;
    /// On the confirm button while the shown hero can take its next star.
    Handle<CUIRedDot> m_RedDot;
    Handle<Node> m_TransInfoObj;
    Handle<Node> m_TestButton;
    Handle<CUICharacterTranscendentNextInfo> m_TranscendentInfo;
    Handle<ScrollRect> m_TranscendentInfosScroll;
    Handle<Node> m_StarTooltipClose;
    Handle<Node> m_StarTooltip;
    std::vector<Handle<CUICharacterTranscendentInfo>> m_StarTooltipTranscendentInfos;
    Handle<Node> m_AllStarTooltip;
    std::vector<Handle<CUICharacterTranscendentInfo>> m_AllStarTooltipTranscendentInfos;
    Handle<CUICharacterTranscendentInfo> m_FinalAllStarTooltipTranscendentInfo;
    Handle<Node> m_FusionDescObject;
    /// One under each star: the star tooltip of that many stars opens there.
    std::vector<Handle<Node>> m_StarTooltipPositions;
    Handle<Node> m_Result;
    std::vector<Handle<Image>> m_ResultBeforeStarImages;
    std::vector<Handle<Image>> m_ResultAfterStarImages;
    Handle<CUICharacterStatText> m_ResultBattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_ResultStatTexts;
    Handle<CUICharacterTranscendentNextInfo> m_ResultTranscendentInfos;
    Handle<CUICharacterMainPageScrollCell> m_ResultCharacterCard;
    Handle<Image> m_ArrowImage;
    Handle<Image> m_ResultArrowImage;
    Handle<Node> m_objExtraRewardRoot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ExtraRewardThumbnailSlots;
    float m_StarEffectDelayTime = 0.2f;
    float m_StarEffectTotalDelayTime = 2;
    bool m_bPresenting = false;
    int64_t m_nCurrCharacterUID = 0;
    /// The lobby's detail view, where the hero stands while the window is open.
    Handle<CLobbyCharacterController> m_LobbyCharacterObj;
    /// The shown hero.
    Shared<CCharacterData> m_TempCharacterData;
    /// The step after the shown one; none at the highest star.
    Row<CCharacterTranscendentTemplet> m_NextTranscendentTemplet;

    REFLECT(CUICharacterTranscendent, m_MaterialItems, m_NameText, m_NickNameText, m_MaxTranscendentText,
            m_AfterStarObj, m_AfterArrowObj, m_CharacterTranscendentEffect, m_BeforeStarImages, m_StarEffects,
            m_StarEmptyObjs, m_StarActiveEffectObjs, m_AfterStarImages, m_BeforePlusText, m_AfterPlusText,
            m_BattlePowerText, m_StatTexts, m_CostRoot, m_ConfirmButton, Optional(m_RedDot), m_TransInfoObj,
            m_TestButton, m_TranscendentInfo, m_TranscendentInfosScroll, m_StarTooltipClose, m_StarTooltip,
            m_StarTooltipTranscendentInfos, m_AllStarTooltip, m_AllStarTooltipTranscendentInfos,
            m_FinalAllStarTooltipTranscendentInfo, m_FusionDescObject, m_StarTooltipPositions, m_Result,
            m_ResultBeforeStarImages, m_ResultAfterStarImages, m_ResultBattlePowerText, m_ResultStatTexts,
            m_ResultTranscendentInfos, m_ResultCharacterCard, m_ArrowImage, m_ResultArrowImage, m_objExtraRewardRoot,
            m_ExtraRewardThumbnailSlots, m_StarEffectDelayTime, m_StarEffectTotalDelayTime, OnClickConfirm,
            OnClickAllStarTooltip, OnClickStarTooltip, OnClickTooltipClose, OnClickResultClose, OnClickTest)
};
