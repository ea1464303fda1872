#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "engine/ui/rect_transform.h"

#include <string>

class CUIContentSizeFitter;
class Image;
class Node;
class Sprite;
class Text;

/// The talk box that the tutorial overlay and the speech dialog share: portrait, speaker, text and where it sits.
struct CTutorialTalkBox {
    Handle<Node> m_TalkBoxObj;  ///< Its first child is the box that is anchored.
    Handle<Text> m_TalkBoxText;
    Handle<Text> m_TalkBoxNameText;
    Handle<Image> m_TalkThumbnail;
    Handle<CUIContentSizeFitter> m_TalkBoxSizeFitter;

    /// Name and text; the fitter fits the width to the text again, so a short text after a long one shrinks the box.
    void SetTexts(const std::string& name, const std::string& text);
    /// "TT_" and the number from the tutorial sprites; 0 hides the portrait and gives its sprite back.
    void SetPortrait(int talkImage);
    /// One of the nine `TUTORIAL_TALKBOX_ANCHOR` places; any other value leaves the box where it is.
    void SetTalkAnchor(int anchor);
    /// Shows the box; `catchTouches` switches its own image, so that touches reach its button or pass to the panel.
    void Show(bool catchTouches);
    /// Long texts wrap at `maxWidth`.
    void UpdateTalkBoxSize(Handle<RectTransform> rect, float maxWidth);
    /// Gives the portrait's sprite back.
    void ReleasePortrait();
};
