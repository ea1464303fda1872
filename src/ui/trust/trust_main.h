#pragma once

#include "base/pointers.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <vector>

class CCharacterData;
class CTrustData;
class CUIRewardInfo;
class CUIToggle;
class Slider;
class Text;

/// One owned hero's trust, over the lobby's detail view: the level and its gauge, the hero's profile, the liked
/// present, and the way to give presents and to the affinity scene. Presents lead to the level-up rewards.
class CUITrustMain : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(TRUST_TAB_TYPE, int, Profile = 0, FACE, VOICE, NONE)

    void Open(int64_t nCharacterUID);

    /// What a present or a talk did, told by its popup once its answer is shown: the model plays its level-up motion,
    /// and the rewards follow when that ends.
    void ShowReward(int nStartLv, int nEndLv, bool bIsLike, bool bIsDisLike,
                    std::vector<Shared<CUIRewardInfo>> rewards);
    /// The model's level-up motion is over.
    void PresentEndAni();

    void OnClickPresentButton();
    void OnClickAffinityButton();
    void OnClickTab(int tab);

    int64_t CharacterUID() const { return m_CurCharacterUID; }
    TRUST_TAB_TYPE CurrentTab() const { return m_eCurrentTab; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Refresh() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void AdoptAffinityCharacter();
    void SetData();
    void LoadCharacter();
    void SetProfile(const CCharacterData& character);
    void SetTrustLvExpGage();
    void SetPresentInfo();
    void SetPage();
    Routine CoPresentEndTimeout();
    Routine CoRewards(int startLevel, int endLevel, std::vector<Shared<CUIRewardInfo>> rewards);

    Handle<Text> m_CharNameText;
    Handle<Text> m_CharNickNameText;
    Handle<Text> m_TrustLvText;
    Handle<Slider> m_TrustGauge;
    Handle<Text> m_TrustGaugeText;
    Handle<Node> m_ExtensionObject;
    Handle<Node> m_MaxObject;
    std::vector<Handle<CUIToggle>> m_Toggles;
    Handle<Node> m_ProfileObject;
    Handle<Text> m_BirthDayText;
    Handle<Text> m_GetDateText;
    Handle<Text> m_HeightText;
    Handle<Text> m_WeightText;
    Handle<Text> m_VoiceActorText;
    Handle<Node> m_PresentInfo;
    Handle<Text> m_PresentInfoText;
    Handle<Text> m_DescText;

    int64_t m_CurCharacterUID = 0;
    int m_CurCharacterID = 0;
    Shared<CTrustData> m_TrustData;
    TRUST_TAB_TYPE m_eCurrentTab = TRUST_TAB_TYPE::NONE;
    int m_nRewardStartLv = 0;
    int m_nRewardEndLv = 0;
    std::vector<Shared<CUIRewardInfo>> m_RewardList;
    bool m_bPendingPresentEndAni = false;

    REFLECT(CUITrustMain, m_CharNameText, m_CharNickNameText, m_TrustLvText, m_TrustGauge, m_TrustGaugeText,
            m_ExtensionObject, Optional(m_MaxObject), m_Toggles, m_ProfileObject, m_BirthDayText, m_GetDateText,
            m_HeightText, m_WeightText, m_VoiceActorText, m_PresentInfo, m_PresentInfoText, Optional(m_DescText),
            OnClickPresentButton, OnClickAffinityButton, OnClickTab)
};
