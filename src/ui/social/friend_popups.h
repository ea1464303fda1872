#pragma once

#include "features/friends/friends.h"
#include "ui/framework/window.h"

#include <vector>

class CTweenGroupPlayer;
class Animator;
class CUICharacterThumbnail;
class CUIUserFrameItem;
class Text;
struct WSMySupporterData;

/// Offers a friend request to the owner of a borrowed supporter, after the battle.
class CUIFriendAddPopUp : public PopupWindow, public IWindowResult<> {
public:
    /// Opens only for a user the friends lists hold; for anyone else the result is done at once.
    Shared<WindowResult<>> Open(int64_t userUID);

    /// Plays the closing tween first; the closing sound comes with the close itself.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine OnClickConfirm();
    void OnClickCancel() { Close(); }

    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_LevelText;
    Handle<Text> m_NameText;
    Handle<Text> m_LastConnectTimeText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int64_t m_FriendUserUID = 0;

    REFLECT(CUIFriendAddPopUp, m_Thumbnail, m_LevelText, m_NameText, m_LastConnectTimeText, m_TweenGroupPlayer,
            OnClickConfirm, OnClickCancel)
};

/// What the player's supporters earned while others battled with them.
class CUIFriendPointPopUp : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(int64_t points, const std::vector<WSMySupporterData>& supporters);

    /// How many battles a supporter helped in; 0 when each use is worth nothing.
    static int UseCount(int points, int perUse) { return perUse > 0 ? points / perUse : 0; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoShowPoints();
    void HoldInput(bool hold);

    Handle<Animator> m_PointAnimator;
    Handle<Text> m_DailyPointText;
    Handle<Node> m_SupporterRectTransform;
    std::vector<Handle<Node>> m_Slots;
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;
    std::vector<Handle<Text>> m_FriendCountTexts;
    bool m_HoldsInput = false;

    REFLECT(CUIFriendPointPopUp, m_PointAnimator, m_DailyPointText, m_SupporterRectTransform, m_Slots, m_Thumbnails,
            m_FriendCountTexts)
};
