/*
 * Declares the transfer-code window, entered from outside through its static functions: some tell
 * whether a mode is offered, others open the window in one of its modes. OnOpen turns the chosen
 * m_OpenType into a screen, and from there the private click handlers listed in REFLECT move
 * between the popups. m_Code and m_Agree carry state from the code lookup into the transfer.
 */
#pragma once

#include "ui/framework/window.h"

class Button;
class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CUIUserFrameItem;
class InputField;
class Text;

/// Moves a player's progress between accounts with a transfer code. Request mode shows the code of this account;
/// execute mode takes a code, shows whose account it is, and moves that account here.
class CUIServiceMigration : public CUIWindow {
public:
    // The last two modes both lead to code entry; the first-check one may put the first-run popup
    // in front of it. The spelling is part of the reflected names.
    REFLECT_NESTED_ENUM(OpenType, int, RequsetServiceMigration, ExecuteServiceMigration,
                        FirstCheckExecuteServiceMigration)

    static constexpr bool m_RequsetServiceMigration = false;
    // A compile-time switch: when false, GetExecuteServiceMigration and
    // IsFirstExecuteServiceMigration are false for every account.
    static constexpr bool m_ExecuteServiceMigration = true;

    // Depends on the constant alone and looks at no account, unlike its execute counterpart.
    static bool GetRequsetServiceMigration() { return m_RequsetServiceMigration; }
    /// Offered to accounts that are not guests and have not received a transfer.
    static bool GetExecuteServiceMigration();
    /// Until the first-run popup has been seen.
    static bool IsFirstExecuteServiceMigration();

    // Drops the window result, so the caller cannot wait for the close; the first-check variant
    // hands it back.
    static void RequsetServiceMigration() { OpenAs(OpenType::RequsetServiceMigration); }
    static void ExecuteServiceMigration() { OpenAs(OpenType::ExecuteServiceMigration); }
    /// Done when the window closes again.
    static Shared<WindowResult<>> FirstCheckExecuteServiceMigration() {
        return OpenAs(OpenType::FirstCheckExecuteServiceMigration);
    }

    /// Letters and digits only; anything else is what a paste brings along.
    static std::string CleanCode(std::string_view text);
    // Counted on the cleaned code, and a lower bound only: longer codes are accepted for lookup as
    // well.
    static constexpr size_t MinimumCodeLength = 16;

    /// Leaving asks first, as the cancel button does.
    bool OnTopSubMenuBackStep() override {
        // This is no coroutine and cannot await the answer; true is returned whatever the player
        // chooses.
        Run(OnClickCancel());
        return true;
    }

protected:
    void OnOpen() override;

private:
    // Shared by the three public openers, so that the mode is always set before the window opens.
    static Shared<WindowResult<>> OpenAs(OpenType type);
    void HideAll();
    // The source file names the second parameter's type DisplayItemList, which has to remain this
    // same type.
    static void FillRewardSlots(const std::vector<Handle<CUIItemThumbnailSlot>>& slots,
                                const std::vector<Shared<CUIDisplayItem>>& rewards);
    // Needed whenever the consent may have changed: on opening in request mode and after consent
    // is given.
    void RefreshRequest();

    void OnClickRequest();
    void OnClickAgreeToggle();
    void OnClickPrivacyLink();
    void OnClickDisagree();
    Routine OnClickAgree();
    void OnClickCopyCode();
    void OnClickCodePopupClose();
    void OnClickOpenMail();
    Routine OnClickSendMail();
    void OnClickMailClose();
    void OnClickFirstContinue();
    void OnClickNoCode();
    void OnCodeChanged(std::string text);
    Routine OnClickInputOk();
    Routine OnClickConfirm();
    // Serves both the cancel button and the back step.
    Routine OnClickCancel();
    void OnClickWebView() {}

    Handle<Node> m_ServiceMigrationRequest;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ServiceMigrationReawrdItems;
    // Shown once consent is given; RefreshRequest keeps it opposite to the agree button below.
    Handle<Node> m_ReceiveCodePopupCodeButtonObj;
    Handle<Node> m_ServiceMigrationAgreeButtonObj;
    // Switched on along with the consent, code, first-run and account popups, but not with
    // m_InputCodePopup.
    Handle<Node> m_ServiceMigrationPopups;
    Handle<Node> m_ServiceMigrationAgreePopup;
    // Its active state is the player's answer, with no separate flag behind it; the node below
    // shows the opposite once toggled.
    Handle<Node> m_ServiceMigrationAgreePopupAgree;
    Handle<Node> m_ServiceMigrationAgreePopupDisAgree;
    Handle<Node> m_ReceiveCodePopup;
    Handle<Text> m_ReceiveCodePopupCodeText;
    Handle<Node> m_SendMailPopup;
    Handle<InputField> m_SendMailPopupEmailInputField;
    Handle<Text> m_SendMailPopupRemainText;
    // Interactable only while the mails sent are below the configured limit.
    Handle<Button> m_SendMailPopupRemainButton;
    Handle<Node> m_FirstInputCodePopup;
    Handle<Node> m_InputCodePopup;
    std::vector<Handle<CUIItemThumbnailSlot>> m_InputCodeReawrdItems;
    Handle<InputField> m_InputCodeInputField;
    Handle<Button> m_InputCodeOkButton;
    Handle<Node> m_UserMigrationPopup;
    // May be empty, so it is tested before use.
    Handle<CUIUserFrameItem> m_UserFrame;
    Handle<Text> m_Level;
    Handle<Text> m_UserName;
    Handle<Text> m_UID;
    Handle<Text> m_BattlePower;
    Handle<Text> m_Gold;
    Handle<Text> m_Gem;

    // True from the moment a transfer is confirmed until it fails or the window is opened again.
    // It has nothing to do with the consent mark.
    bool m_Agree = false;
    // Whether this opening showed the first-run popup.
    bool m_ShowFirst = false;
    OpenType m_OpenType = OpenType::ExecuteServiceMigration;
    // The cleaned code of the latest lookup attempt.
    std::string m_Code;

    // Handles outside Optional are used without a null test in the source file. The handlers are
    // listed by name, so renaming one changes this list too.
    REFLECT(CUIServiceMigration, m_ServiceMigrationRequest, Optional(m_ServiceMigrationReawrdItems),
            Optional(m_InputCodeReawrdItems), Optional(m_UserFrame), m_ReceiveCodePopupCodeButtonObj,
            m_ServiceMigrationAgreeButtonObj, m_ServiceMigrationPopups, m_ServiceMigrationAgreePopup,
            m_ServiceMigrationAgreePopupAgree, m_ServiceMigrationAgreePopupDisAgree, m_ReceiveCodePopup,
            m_ReceiveCodePopupCodeText, m_SendMailPopup, m_SendMailPopupEmailInputField, m_SendMailPopupRemainText,
            m_SendMailPopupRemainButton, m_FirstInputCodePopup, m_InputCodePopup, m_InputCodeInputField,
            m_InputCodeOkButton, m_UserMigrationPopup, m_Level, m_UserName, m_UID, m_BattlePower, m_Gold, m_Gem,
            OnClickRequest, OnClickAgreeToggle, OnClickPrivacyLink, OnClickDisagree, OnClickAgree, OnClickCopyCode,
            OnClickCodePopupClose, OnClickOpenMail, OnClickSendMail, OnClickMailClose, OnClickFirstContinue,
            OnClickNoCode, OnCodeChanged, OnClickInputOk, OnClickConfirm, OnClickCancel, OnClickWebView)
};
