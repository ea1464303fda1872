#pragma once

#include "features/recruit/recruit_data.h"
#include "ui/framework/window.h"

#include <functional>
#include <string>

class CTweenGroupPlayer;
class CUIButton;
class CUICharacterScrollView;
class CUISkillInfoScrollView;
class Image;
class RawImage;
class Text;

/// The demiurges that may be featured, one previewed at full power with its skills. The featured one's banner cannot
/// be chosen again; another is chosen after a question.
class CUIRecruitDemiurgeSelectPopup : public PopupWindow {
public:
    /// Opens on the featured demiurge, or not at all without one. `onConfirm` is given the chosen banner's id.
    void Open(std::function<void(int)> onConfirm);
    /// Previews the first demiurge banner that features that character.
    void OnClickSelectDemi(int characterID);
    void OnClickConfirmButton();

    /// The first pick-up of the banner previewed.
    int CurrentPickupCharID() const;
    const Shared<CUIRecruitData>& ShownBanner() const { return m_CurrentRecruitData; }
    /// The question's lines: what changes, the chosen demiurge, how long it holds.
    static std::string ConfirmMessage(const std::string& nickname, const std::string& name);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetRecruitCharacter();
    Routine CoConfirm();

    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Image> m_ElementIconImage;
    Handle<Image> m_ClassIconImage;
    Handle<RawImage> m_BGImage;
    Handle<CUISkillInfoScrollView> m_ScrollView;
    Handle<CUICharacterScrollView> m_CharacterScrollView;
    Handle<CUIButton> m_ButtonSelect;
    std::function<void(int)> m_OnClickConfirm;
    Shared<CUIRecruitData> m_CurrentRecruitData;

    REFLECT(CUIRecruitDemiurgeSelectPopup, m_NameText, m_NickNameText, m_ElementIconImage, m_ClassIconImage,
            Optional(m_BGImage), m_ScrollView, m_CharacterScrollView, m_ButtonSelect, OnClickConfirmButton)
};

/// How many draws over every banner open the demiurge recruit, and how many the player has made.
class CUIRecruitOpenDemiurgeConditionPopup : public Behaviour {
public:
    /// `value` the draws made, `val` the draws needed.
    void Open(int value, int val);
    void OnClickConfirmButton();

private:
    Handle<Text> m_ConditionText;

    REFLECT(CUIRecruitOpenDemiurgeConditionPopup, m_ConditionText, OnClickConfirmButton)
};

/// Tells that the elemental banners have opened; done once it has closed.
class CUIRecruitElementalOpenPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open() {
        const auto result = NewResult();
        OpenUI();
        return result;
    }

protected:
    void OnOpen() override;

private:
    void OnClose() override { m_Result->Done(); }

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIRecruitElementalOpenPopup, m_TweenGroupPlayer)
};
