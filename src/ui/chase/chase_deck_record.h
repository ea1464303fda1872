#pragma once

#include "net/wire/irregular_records.h"
#include "ui/framework/window.h"

#include <optional>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterThumbnailSlot;
class Text;

/// The deck saved for the current boss's chase, with the damage that a sweep repeats. From the battle result it saves
/// the deck just used; from team setup it loads the saved one into the current deck.
class CUIChaseDeckRecordPopup : public PopupWindow {
public:
    void Open(bool savePopup);
    void OnClickConfirm();
    void OnClickCharacterSlot(int slot);

    /// The battle's boss damage reaches the share of the boss's health that may be saved.
    static bool IsSaveCheck(int battleDamage);
    /// The least damage that may be saved, as a whole percent of the health.
    static int DisplayPercent();

protected:
    void OnOpen() override;
    void Release() override;

private:
    void InitUI();
    Routine CoConfirm();
    Routine CoSave();
    Routine CoLoad();

    Handle<Node> m_EmptyObject;
    Handle<Node> m_RootObject;
    std::vector<Handle<CUICharacterThumbnailSlot>> m_CharacterThumbnails;
    Handle<Text> m_TitleText;
    Handle<CUICharacterThumbnailSlot> m_thumbnailBoss;
    Handle<Text> m_DamageText;
    Handle<Text> m_Desc;
    Handle<CUIButton> m_ConfirmButton;
    Handle<Text> m_ConfirmText;
    bool m_bSavePopup = false;
    std::optional<WSIrregularChaseSaveDeckData> m_CurrentData;
    std::vector<Shared<CCharacterData>> m_CharacterDatas;

    REFLECT(CUIChaseDeckRecordPopup, m_EmptyObject, m_RootObject, m_CharacterThumbnails, m_TitleText, m_thumbnailBoss,
            m_DamageText, m_Desc, m_ConfirmButton, m_ConfirmText, OnClickConfirm, OnClickCharacterSlot)
};
