#pragma once

#include "engine/scene/routine.h"
#include "player/characters/character_option.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <optional>

class CUIWorldBossCostumePreviewItem;
class Text;

/// One costume on its hero, standing in the lobby's detail view: the interface can be hidden and the view turned a
/// quarter, and the back key brings both back.
class CUICostumePreviewMain : public CUIWindow {
public:
    /// Opens on the costume; a world boss product names the sale that it came from (0 for none).
    void Open(int costumeID, int worldBossProductID = 0);

    /// Set by the real-time battle when it comes here, so that going back to it keeps its connection.
    static void SetPvpRealtimeReturnReservation(bool reserved) { s_IsPvpRealtimeReturnReserved = reserved; }
    static bool IsPvpRealtimeReturnReserved() { return s_IsPvpRealtimeReturnReserved; }

    void OnClickedBtnHideUI();
    void OnClickedBtnShowUI();
    void OnClickedBtnQuarterTurn();
    void OnClickedQuarterBtnShowUI();
    /// The lobby camera takes touches again once the opening has played.
    void PresentEndAni();
    /// The preview has no back panel and keeps the face that the model loads with.
    void ShowBackUI() {}
    void hideBackUI() {}
    void SetCharFace() {}

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnBeforeMove(MENU_STATE target) override;
    bool OnTopMenuBackStep() override;

    int CostumeID() const { return m_CurCostumeID; }
    bool IsInterfaceHidden() const { return m_bCheckTouch; }

protected:
    void OnOpen() override;
    void OnClose() override;
    /// The idle voice of the hero looked at ends with the preview.
    void Release() override;
    void Update() override;

private:
    Routine CoLoadCharacter(int costumeID);
    void SetInterfaceHidden(bool hidden, bool quarter);

    static inline bool s_IsPvpRealtimeReturnReserved = false;

    Handle<Node> m_RootObject;
    Handle<Node> m_ShowUIButton;
    Handle<Node> m_Trans2BtnObject;
    Handle<Text> m_CostumeNameText;
    Handle<Text> m_CharacterNameText;
    Handle<Node> m_OwnedObject;
    Handle<CUIWorldBossCostumePreviewItem> m_UIWorldBossCostumePreviewItem;
    bool m_bQuarterMode = false;
    int m_CurCostumeID = 0;
    std::optional<CCharacterOption> m_CharacterOption;
    /// The face of the model shown has been set.
    bool m_bInitFace = false;
    /// The interface is hidden: only the back key brings it back.
    bool m_bCheckTouch = false;
    RoutineHandle m_CoLoadCharacter;
    int m_nWorldBossProductID = 0;

    REFLECT(CUICostumePreviewMain, m_RootObject, m_ShowUIButton, m_Trans2BtnObject, m_CostumeNameText,
            m_CharacterNameText, m_OwnedObject, m_UIWorldBossCostumePreviewItem, OnClickedBtnHideUI, OnClickedBtnShowUI,
            OnClickedBtnQuarterTurn, OnClickedQuarterBtnShowUI, PresentEndAni)
};
