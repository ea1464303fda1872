#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

#include <vector>

class CUIButton;
class CUICharacterThumbnail;
class Image;
class RectTransform;
class Slider;
class Text;

/// The world boss battle's two teams at the screen's edge: each character's health, which team fights, and the swap,
/// which waits a number of turns after each use.
class CUIHUDDeckChangeItem : public Behaviour {
public:
    /// A cool-down this long means that no swap comes again in the battle.
    static constexpr int MAX_LIMIT_TURN_COUNT = 99999;

    void InitUI();
    void OnClickOpen();
    void Close();
    void OnClickChangeTeam(int index);

protected:
    void OnCreated() override;
    void OnEnable() override;

private:
    void SetTeam(int team, const std::vector<Handle<CUICharacterThumbnail>>& thumbnails,
                 const std::vector<Handle<Slider>>& gauges);

    bool m_bOpen = false;
    float m_fOriginalPositionX = 0;
    Handle<RectTransform> m_ThisRectTransform;
    Handle<Image> m_BGImage;
    Handle<Node> m_ChangeItemRootObject;
    Handle<Node> m_OpenArrow;
    Handle<Node> m_CloseArrow;
    std::vector<Handle<CUICharacterThumbnail>> m_Deck1CharacterThumbnails;
    std::vector<Handle<CUICharacterThumbnail>> m_Deck2CharacterThumbnails;
    std::vector<Handle<Slider>> m_Deck1HPGauges;
    std::vector<Handle<Slider>> m_Deck2HPGauges;
    std::vector<Handle<Node>> m_TeamCurrentObjects;
    std::vector<Handle<Node>> m_TeamChangeObjects;
    std::vector<Handle<CUIButton>> m_DeckChangeButton;
    std::vector<Handle<Text>> m_TeamChangeConditionTexts;
    Tween m_Slide;

    REFLECT(CUIHUDDeckChangeItem, m_BGImage, m_ChangeItemRootObject, m_OpenArrow, m_CloseArrow,
            m_Deck1CharacterThumbnails, m_Deck2CharacterThumbnails, m_Deck1HPGauges, m_Deck2HPGauges,
            m_TeamCurrentObjects, m_TeamChangeObjects, m_DeckChangeButton, m_TeamChangeConditionTexts, OnClickOpen,
            OnClickChangeTeam)
};
