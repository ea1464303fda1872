/*
 * Plays several tweens together under a name and tells when they are done, which is how panels
 * open and close. The player finds a group by its key, and the group starts each member in that
 * member's own direction. A group has two kinds of end: the lasting m_OnComplete, raised through
 * the last member, and a one-time action hung on the longest one. That action has to be given
 * after Play, because it is placed by the times of tweens that already exist.
 */
#include "ui/controls/tween_group.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "foundation/debug.h"

#include <algorithm>

void CTweener::Play() const {
    if (m_Tween) m_Tween->Play(!m_PlayReverse);
}

void CTweener::Stop() const {
    if (m_Tween) m_Tween->Stop(true);
}

void CTweener::Reset(bool isStart) const {
    // A reversed member begins at its tween's end: isStart true with m_PlayReverse true gives
    // Reset(false), which asks for the end value.
    if (m_Tween) m_Tween->Reset(isStart != m_PlayReverse);
}

void CTweener::AddComplete(std::function<void()> action) const {
    if (m_Tween) m_Tween->AddCallback(std::move(action));
}

Shared<CTweenGroup> CTweenGroup::Play() {
    IsPlaying = false;
    for (size_t i = 0; i < m_TweenList.size(); ++i) {
        const Handle<CTween> tween = m_TweenList[i].m_Tween;
        if (!tween)
            CDebug::LogError(Format("Not Found Tween[{0}] in {1}", i, m_strKey));
        else if (tween->IsPlaying())
            IsPlaying = true;
    }
    // IsPlaying tells what this call found, not whether the group runs now. True means a member
    // was still busy and nothing was restarted; after a fresh start it is false.
    return IsPlaying ? SharedFromThis() : PlayNormal();
}

Shared<CTweenGroup> CTweenGroup::PlayNormal() {
    // Each listener keeps the number of its own play, so those of earlier plays no longer match.
    const int play = ++m_PlayCount;
    for (const CTweener& member : m_TweenList) member.Play();
    // An empty group has no last member to carry the listener.
    if (m_TweenList.empty()) return SharedFromThis();
    // The member keeps this listener until its release, beside those of earlier plays; only the newest play's speaks,
    // or a group played twice would end twice.
    m_TweenList.back().AddComplete([group = Weak<CTweenGroup>(SharedFromThis()), play] {
        if (const Shared<CTweenGroup> self = group.Lock(); self && self->m_PlayCount == play) self->m_OnComplete();
    });
    return SharedFromThis();
}

void CTweenGroup::Stop() {
    // Each member is stopped for good: its running tween is released, and the listeners added for
    // this play go with it.
    for (const CTweener& member : m_TweenList) member.Stop();
}

void CTweenGroup::Reset(bool isStart, bool callback) {
    for (const CTweener& member : m_TweenList) member.Reset(isStart);
    if (callback) m_OnComplete();
}

void CTweenGroup::OnComplete(std::function<void()> action) {
    // After a Play that found the group busy, the action is dropped, so a caller has to check
    // IsPlaying itself.
    if (IsPlaying || !action) return;

    const CTweener* longest = nullptr;
    float longestTime = 0;
    for (const CTweener& member : m_TweenList) {
        const Tween tween = member.GetTweener();
        // Delay counts too: 0.1 + 0.2 outlasts 0 + 0.25. On a tie the earlier member stays, and a
        // tween that takes no time is passed over.
        if (!tween || tween.Delay() + tween.Duration() <= longestTime) continue;
        longest = &member;
        longestTime = tween.Delay() + tween.Duration();
    }
    // With no tween to wait for, the action runs at once, so the caller is not left waiting.
    if (!longest) {
        CDebug::LogWarning("callBackTweener is null. Key : " + m_strKey);
        return action();
    }

    // The tween keeps its listeners for the next play, in which this one has no part.
    longest->AddComplete([action = std::move(action)]() mutable {
        // The action is emptied before it runs, so later ends of the same tween find nothing to
        // call.
        if (const auto once = std::exchange(action, nullptr)) once();
    });
}

Tween CTweenGroup::WaitForCompletion() const { return m_TweenList.empty() ? nullptr : m_TweenList.back().GetTweener(); }

bool CTweenGroup::Contains(Handle<CTween> tween) const {
    return std::ranges::count(m_TweenList, tween, &CTweener::m_Tween) > 0;
}

void CTweenGroupPlayer::CopyStateFrom(const Component& original, const CloneMap& map) {
    m_TweenGroupList.clear();
    for (const Shared<CTweenGroup>& group : static_cast<const CTweenGroupPlayer&>(original).m_TweenGroupList) {
        if (!group) continue;
        const auto copy = MakeShared<CTweenGroup>();
        map.Copy(TypeOf<CTweenGroup>(), copy.Get(), group.Get());
        m_TweenGroupList.push_back(copy);
    }
    // The index still points at the groups of the replaced list, so the next lookup has to rebuild
    // it.
    m_IsIndexed = false;
}

void CTweenGroupPlayer::Init() {
    m_IsCleared = false;
    IndexGroups();
}

void CTweenGroupPlayer::Clear() {
    m_TweenGroupDic.clear();
    // The list itself stays, but lookups find nothing until Init is called.
    m_IsCleared = true;
}

void CTweenGroupPlayer::IndexGroups() const {
    m_TweenGroupDic.clear();
    // With a repeated key the first group is kept. Groups added to the list after indexing are not
    // found until the index is rebuilt.
    for (const Shared<CTweenGroup>& group : m_TweenGroupList)
        if (group && !group->m_strKey.empty()) m_TweenGroupDic.try_emplace(group->m_strKey, group);
    m_IsIndexed = true;
}

Shared<CTweenGroup> CTweenGroupPlayer::GetTweenGroup(std::string_view name) const {
    if (m_IsCleared) return nullptr;
    if (!m_IsIndexed) IndexGroups();
    const auto found = m_TweenGroupDic.find(name);
    return found == m_TweenGroupDic.end() ? nullptr : found->second;
}

Shared<CTweenGroup> CTweenGroupPlayer::Play(std::string_view name) {
    const Shared<CTweenGroup> group = GetTweenGroup(name);
    return group ? group->Play() : nullptr;
}

void CTweenGroupPlayer::Stop(std::string_view name) {
    if (const Shared<CTweenGroup> group = GetTweenGroup(name)) group->Stop();
}

void CTweenGroupPlayer::Reset(std::string_view name, bool isStart, bool callback) {
    if (const Shared<CTweenGroup> group = GetTweenGroup(name)) group->Reset(isStart, callback);
}

namespace {

Handle<CTweenGroupPlayer> PanelTweens(const Behaviour& panel, const Handle<CTweenGroupPlayer>& named) {
    return named ? named : panel.GetComponent<CTweenGroupPlayer>();
}

}  // namespace

void CExtension::OpenPanel(const Behaviour& panel, const Handle<CTweenGroupPlayer>& named) {
    // Shown first, because a tween's Play does nothing while its component is not enabled.
    panel.GetNode()->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (const Handle<CTweenGroupPlayer> player = PanelTweens(panel, named)) player->Play("Open");
}

void CExtension::ClosePanel(const Behaviour& panel, const Handle<CTweenGroupPlayer>& named) {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    const Handle<CTweenGroupPlayer> player = PanelTweens(panel, named);
    const auto group = player ? player->Play("Close") : nullptr;
    // Without a "Close" group there is nothing to wait for. If the group was already playing, as
    // on a second close during the first, OnComplete would drop the action, so the panel is hidden
    // right away.
    if (!group || group->IsPlaying) return panel.GetNode()->SetActive(false);
    group->OnComplete(panel.Guard([shown = &panel] { shown->GetNode()->SetActive(false); }));
}
