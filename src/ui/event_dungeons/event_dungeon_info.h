#pragma once

#include "base/reflect.h"
#include "data/dungeons/event_dungeon_records.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

class CUIButton;
class CUIFaceIcon;
class RawImage;
class Texture;
class Text;

/// An event's card in the event hub: its name, what it is about, its picture, the bonus of the week running and its
/// heroes, when its stages and its shop close, and the ways into both. It hides itself when the event is unknown.
class CUIEventDungeonInfo : public Component {
public:
    void Open(int eventID);
    void Close();
    /// Gives back the picture and the faces; `Open` takes them again.
    void Release();

    void OnClickBonusChar(int index);
    void OnClickEventDungeon();
    void OnClickEventShop();

private:
    void OnDestroy() override { Release(); }
    void ShowBonusCharacters();

    Handle<Text> m_EventTitleText;
    Handle<Text> m_EventDescText;
    Handle<Text> m_EventBonusText;
    Handle<Text> m_EventEndTimeText;
    Handle<Text> m_EventRewardEndTimeText;
    Handle<CUIButton> m_EventDungeonButton;
    Handle<CUIButton> m_EventShopButton;
    Handle<RawImage> m_EventBGImage;
    std::vector<Handle<Node>> m_CharacterList;
    Handle<Node> m_RedDotObject;

    std::vector<Handle<Node>> m_BonusCharRoots;
    std::vector<Handle<CUIFaceIcon>> m_BonusChars;
    std::vector<std::string> m_strLoadedIcon;
    std::vector<int> m_nBonusCharIDList;
    Row<CEventDungeonTemplet> m_CurrentEventDungeonData;
    Shared<Texture> m_BGTexture;
    int m_nEventID = 0;

    REFLECT(CUIEventDungeonInfo, m_EventTitleText, m_EventDescText, m_EventBonusText, m_EventEndTimeText,
            m_EventRewardEndTimeText, m_EventDungeonButton, m_EventShopButton, m_EventBGImage, m_CharacterList,
            m_RedDotObject, OnClickBonusChar, OnClickEventDungeon, OnClickEventShop)
};
