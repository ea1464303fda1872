#pragma once

#include "engine/scene/behaviour.h"

class CUICharacterThumbnailSlot;
class Text;

/// The season's costume as the world boss shop sells it, inside the costume preview: its hero, whether the player
/// has that hero, and the coins against the price, or that the costume is already bought.
class CUIWorldBossCostumePreviewItem : public Behaviour {
public:
    /// Shown only with a product; the costume names the hero, the product the price.
    void SetData(int costumeID, int productID);
    void OnClickMove();

private:
    Handle<CUICharacterThumbnailSlot> m_CharacterSlot;
    Handle<Text> m_CharacterNameText;
    Handle<Node> m_NotOwnedText;
    Handle<Node> m_CanBuyObject;
    Handle<Node> m_AlreadyBuyObject;
    Handle<Text> m_CostText;
    Handle<Node> m_BuyButton;
    Handle<Node> m_BuyDisableButton;

    REFLECT(CUIWorldBossCostumePreviewItem, m_CharacterSlot, m_CharacterNameText, m_NotOwnedText, m_CanBuyObject,
            m_AlreadyBuyObject, m_CostText, m_BuyButton, m_BuyDisableButton, OnClickMove)
};
