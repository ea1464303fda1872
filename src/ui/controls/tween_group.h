#pragma once

#include "base/pointers.h"
#include "engine/template/clone.h"
#include "ui/controls/tween.h"

#include <map>
#include <string>
#include <string_view>

/// One member of a group.
struct CTweener {
    void Play() const;
    void Stop() const;
    void Reset(bool isStart) const;
    void AddComplete(std::function<void()> action) const;
    Tween GetTweener() const { return m_Tween ? m_Tween->Tweener() : nullptr; }

    Handle<CTween> m_Tween;
    bool m_PlayReverse = false;

    REFLECT(CTweener, m_Tween, m_PlayReverse)
};

/// Tweens that play together under one name: `player->Play("Close")->OnComplete(Guard([this] { ... }));`
class CTweenGroup : public EnableShared<CTweenGroup> {
public:
    /// A group that is still playing is left to go on.
    Shared<CTweenGroup> Play();
    Shared<CTweenGroup> PlayNormal();
    /// Puts back what the members had changed, and drops the actions given to `OnComplete`.
    void Stop();
    void Reset(bool isStart, bool callback = false);

    /// Runs once, when the longest member of the play just begun ends. Never if `Play` found the group playing.
    void OnComplete(std::function<void()> action);
    /// These wait for the last member.
    Tween WaitForCompletion() const;
    Tween::RewindWait WaitForRewind() const { return WaitForCompletion().WaitForRewind(); }
    bool Contains(Handle<CTween> tween) const;

    std::string m_strKey;
    std::vector<CTweener> m_TweenList;
    /// Raised when the last member ends, which need not be the longest.
    ControlEvent<> m_OnComplete;
    /// Whether the last `Play` found the group playing.
    bool IsPlaying = false;

private:
    int m_PlayCount = 0;

    REFLECT(CTweenGroup, As("Name", m_strKey), m_TweenList, m_OnComplete)
};

/// Holds the `<TweenGroup>` elements of its node. A name that no group has does nothing, and gives null.
class CTweenGroupPlayer : public Behaviour, public CopiesOwnState {
public:
    Shared<CTweenGroup> Play(std::string_view name);
    void Stop(std::string_view name);
    void Reset(std::string_view name, bool isStart, bool callback = false);
    Shared<CTweenGroup> GetTweenGroup(std::string_view name) const;

    /// Indexes the groups by name; the first of a name wins. After `Clear` no group is found until `Init`.
    void Init();
    void Clear();

    std::vector<Shared<CTweenGroup>> m_TweenGroupList;

    /// A copy plays groups of its own over its own tweens, not the original's.
    void CopyStateFrom(const Component& original, const CloneMap& map) override;

private:
    void IndexGroups() const;

    // Indexed at the first look-up, after the template has given every group.
    mutable std::map<std::string, Shared<CTweenGroup>, std::less<>> m_TweenGroupDic;
    mutable bool m_IsIndexed = false;
    bool m_IsCleared = false;

    REFLECT(CTweenGroupPlayer, m_TweenGroupList, Play, Stop)
};

namespace CExtension {

/// Shows a panel that opens inside a window as a popup opens: its sound, then its "Open" tweens (those the template
/// names, else the ones on the panel's own node).
void OpenPanel(const Behaviour& panel, const Handle<CTweenGroupPlayer>& named = {});
/// Plays the popup's closing sound and the panel's "Close", and hides the panel once that ends; a panel without one
/// hides at once.
void ClosePanel(const Behaviour& panel, const Handle<CTweenGroupPlayer>& named = {});

}  // namespace CExtension
