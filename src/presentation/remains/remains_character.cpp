/*
 * Walks the party's node over the board with a single path tween. SetMovePath starts the tween,
 * the moving flag, the animator's flag and the footsteps together, and the tween's completion
 * stops the last three before it reports the arrival. A new walk or Release kills the tween, and a
 * killed walk reports nothing. The clip of the footsteps is fetched as a walk starts and unloaded
 * in Release.
 */
#include "presentation/remains/remains_character.h"

#include "assets/sound_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "presentation/remains/hexagonal_cell.h"

void CPveRemainsCharacter::SetMovePath(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnArrived onArrived,
                                       std::function<void()> onEnd) {
    // A new walk replaces the one under way, which never arrives.
    m_TweenPath.Kill();
    // Other tweens bound to the node go as well, so that none of them pulls it off the new path.
    Tweens::KillAll(GetNode());
    // The walk keeps to the board's ground whatever layer a cell stands on; the board itself lies below the lobby.
    const float ground = GetNode()->Parent() ? GetNode()->Parent()->Position().y : 0.0f;
    const auto groundPoint = [ground](const Handle<CHexagonalCell>& cell) {
        Vec3 point = cell->GetNode()->Position();
        point.y = ground;
        return point;
    };
    std::vector<Vec3> points;
    // Counting starts at 1 because the walker already stands on path[0]: a path of four cells
    // gives three points to walk to.
    for (size_t step = 1; step < path.size(); ++step)
        if (path[step]) points.push_back(groundPoint(path[step]));
    const Handle<CHexagonalCell> last = path.empty() ? nullptr : path.back();
    // With no last cell there is nowhere to arrive. Neither onArrived nor onEnd runs, so a caller
    // must not wait for them after passing an empty path.
    if (!last) {
        SetRunning(false);
        StopSound();
        return;
    }
    // A walk of the one cell the walker stands on still takes its step's time before it arrives.
    if (points.empty()) points.push_back(groundPoint(last));
    SetRunning(true);
    StartMoveSound();
    Tweens::PathOptions options;
    options.curved = true;
    options.lookAhead = true;
    // Waypoint 0 is where the walker stood, which is also the path's first cell.
    options.onWaypoint = [path, onWaypoint](int index) {
        // The path is captured by value because the waypoints are reported long after this call
        // has returned.
        if (index >= 0 && size_t(index) < path.size() && onWaypoint) onWaypoint(path[size_t(index)]);
    };
    // With 0.3 seconds a cell, a path of four cells takes 1.2 seconds, although it has three legs.
    m_TweenPath = Tweens::MoveAlong(GetNode(), std::move(points), m_fMoveSpeed * float(path.size()), std::move(options))
                      .SetEase(m_MoveEase)
                      .OnComplete(Guard([this, last, onArrived, onEnd] {
                          // The walker is at rest before the arrival is told, so that a walk
                          // started from within onArrived is not stopped again by these two calls.
                          // onEnd is not run here but handed on to onArrived.
                          SetRunning(false);
                          StopSound();
                          if (onArrived && last) onArrived(last, onEnd);
                      }));
}

void CPveRemainsCharacter::SetRunning(bool running) {
    m_bMoving = running;
    if (m_Animator) m_Animator->SetBool("IsRunning", running);
}

void CPveRemainsCharacter::OnCreated() { m_AudioSource = GetComponent<AudioSource>(); }

void CPveRemainsCharacter::OnDisable() { StopSound(); }

void CPveRemainsCharacter::PlaceOn(const CHexagonalCell& cell) { SetPosition(cell.GetNode()->Position()); }

void CPveRemainsCharacter::SetPosition(Vec3 position) { GetNode()->SetPosition(position); }

void CPveRemainsCharacter::SetRotation(Quat rotation) { GetNode()->SetRotation(rotation); }

void CPveRemainsCharacter::SetRotation(Vec3 degrees) { SetRotation(Euler(degrees)); }

void CPveRemainsCharacter::SetActionBrazier(bool carried) {
    if (m_FlameEffect) m_FlameEffect->SetActive(carried);
}

void CPveRemainsCharacter::Release() {
    m_TweenPath.Kill();
    m_TweenPath = {};
    m_bMoving = false;
    StopSound();
    // Once the clip is cleared, a second Release finds none and unloads nothing.
    if (m_AudioSource && m_AudioSource->Clip()) {
        CSoundManager::Unload(m_AudioSource->Clip());
        m_AudioSource->SetClip({});
    }
    SetActionBrazier(false);
}

void CPveRemainsCharacter::StartMoveSound() {
    if (!m_AudioSource) return;
    // The volume is read at each start, so a changed setting is heard from the next walk on.
    m_AudioSource->Volume = CSoundManager::GetVolume(SOUND_TYPE::UI);
    m_AudioSource->SetPitch(1);
    m_AudioSource->SetClip(CSoundManager::GetAudioClip(SOUND_TYPE::UI, "Ui_Remains_Move"));
    m_AudioSource->Play();
}

void CPveRemainsCharacter::StopSound() {
    if (m_AudioSource && m_AudioSource->IsPlaying()) m_AudioSource->Stop();
}

// The world rotation is set anew each frame, because a turn of the parent carries this node along
// with it.
void CPveRemainsFacing::LateUpdate() { GetNode()->SetRotation(Euler(m_Degrees)); }
