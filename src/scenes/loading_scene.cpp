/*
 * Covers the screen while one scene gives way to another. OnCreated picks the look from the scenes
 * involved and the current battle; CoStart then waits for the load and any staged opening, lets
 * unused art go and asks CSceneManager for the target scene. Progress events move the sliders
 * meanwhile. DestroyLoadingScene takes the screen away again, at once, by a fade or behind a black
 * panel, and holds back while the target has yet to be asked for. s_Instance names the newest
 * loading scene, which matters when one replaces another.
 */
#include "scenes/loading_scene.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/content_lock_tables.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/render/display.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window.h"
#include "ui/pvp/pvp_loading.h"

namespace {

constexpr int TutorialDungeonID = 1;
constexpr int SkillPracticeDungeonID = 100000000;
// Seconds over which the sliders glide to a newly reported fraction.
constexpr float ProgressDuration = 0.2f;
constexpr std::string_view LoadingSound = "UI_Scene_Enter_Normal";

bool IsTutorialDungeon() { return CPlayer::CurrentDungeonID == TutorialDungeonID; }

// toLobby separates the two directions where they look different: DM_NORMAL gives LT_NORMAL_OUT on
// the way back and LT_NORMAL_IN on the way in. A realtime match gets its own look only on the way
// in, so its staged opening is not played again on the return.
LOADING_TYPE LoadingTypeOfMode(DUNGEON_MODE mode, bool toLobby) {
    using enum DUNGEON_MODE;
    using enum LOADING_TYPE;
    // Asked before the switch, so a mode that counts as a tower never reaches a case of its own.
    // DM_TOWER_ELEMENT gets its look only if this test turns it down.
    if (CExtension::IsTowerMode(mode)) return LT_TOWER;
    switch (mode) {
        case DM_GOLD: return LT_GOLD;
        case DM_EXP: return LT_EXP;
        case DM_DAYOFWEEK: return LT_DAYOFWEEK;
        case DM_RAID_1: return LT_RAID_1;
        case DM_RAID_2: return LT_RAID_2;
        case DM_REMAINS: return LT_REMAINS;
        case DM_GUILD_DUNGEON: return LT_GUILD_DUNGEON;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: return LT_GUILD_RAID;
        case DM_EVENT:
        case DM_EVENT_CHALLENGE: return LT_EVENT;
        case DM_NORMAL: return toLobby ? LT_NORMAL_OUT : LT_NORMAL_IN;
        case DM_SIDESTORY: return toLobby ? LT_SIDESTORY_OUT : LT_SIDESTORY_IN;
        case DM_TOWER_ELEMENT: return LT_TOWER_ELEMENTAL;
        case DM_PVP_REALTIME: return toLobby ? LT_INTRO : LT_PVP_REALTIME;
        case DM_FARMING: return LT_FARMING;
        default: return LT_INTRO;
    }
}

}  // namespace

void CLoadingScene::OnCreated() {
    // A change asked for while another was still loading brings a loading scene of its own, which carries the change
    // on and is the one that the new scene removes: the older one goes now, or it would cover the game for good.
    if (const Handle<CLoadingScene> older = s_Instance; older && older.Get() != this) {
        // The dark screen of a sleeping repeat run may hang under the older scene's canvas. It is
        // moved to the interface's root first, or it would be destroyed along with that scene.
        if (CRepeatBattleManager::IsSleepMode)
            MovePowerSaving(CUIManager::Instance().GetUI<CUIPowerSavingMode>(), CUIRoot::CanvasRect);
        older->DestroyLoadingScene(true);
    }
    s_Instance = Handle<CLoadingScene>(this);
    CanvasScaler = GetComponentInChildren<::CanvasScaler>(true);
    CanvasRect = CanvasScaler ? CanvasScaler->GetNode()->GetComponent<RectTransform>() : nullptr;

    const CSceneManager& scenes = CSceneManager::Instance();
    // On the way to the lobby the look follows the scene being left, otherwise the one being
    // entered. Leaving a DM_RAID_1 battle for the lobby thus still shows LT_RAID_1.
    m_bLoadTargetLobby = scenes.LoadingTargetScene == SCENE_TYPE::LOBBY;
    if (IsTutorialDungeon())
        m_CurrentLoadingType = LOADING_TYPE::LT_NONE;
    else
        m_CurrentLoadingType = GetLoadingType(m_bLoadTargetLobby ? scenes.CurrentScene : scenes.LoadingTargetScene);

    if (m_CurrentLoadingType == LOADING_TYPE::LT_PVP_REALTIME) {
        UpdateCanvasScaler();
        UpdateImageSize();
    }
    CUIManager::Instance().AttachEvent(this);
    m_LoadingRoot->SetActive(false);

    // These two types stage their own opening in WaitSceneLoad, so the ordinary picture, text and
    // slider stay hidden and no record is looked up.
    if (m_CurrentLoadingType == LOADING_TYPE::LT_PVP_REALTIME || m_CurrentLoadingType == LOADING_TYPE::LT_NONE) {
        m_RootNormal->SetActive(false);
        return;
    }
    m_RootNormal->SetActive(true);
    m_NormalLoadSlider->SetValueWithoutNotify(0);
    ShowLoadingRecord();
    // A repeat run that sleeps keeps its dark screen over the loading screen.
    if (!CRepeatBattleManager::IsSleepMode) return;
    if (const Handle<CUIPowerSavingMode> popup = CUIManager::Instance().GetUI<CUIPowerSavingMode>()) {
        popup->Open();
        MovePowerSaving(popup, CanvasRect);
    }
    CRepeatBattleManager::m_PowerSavingModePopup = nullptr;
}

// Does nothing when either handle is null, so callers can pass on what GetUI gave them without a
// test of their own.
void CLoadingScene::MovePowerSaving(const Handle<CUIPowerSavingMode>& popup, const Handle<RectTransform>& parent) {
    if (popup && parent) popup->ChangeRootUI(parent->GetNode());
}

// Text and picture are decided separately, so a record may show one without the other, and a
// missing record hides both. CoStart relies on this: it corrects the picture's height only if the
// image was left active.
void CLoadingScene::ShowLoadingRecord() {
    const Row<CLoadingTemplet> record = ContentLockTables::Instance().GetLoadingData(m_CurrentLoadingType);
    const bool hasText = record && !record->NameID.empty();
    m_ContentTextBGImage->GetNode()->SetActive(hasText);
    if (hasText) m_ContentText->SetText(GetML(record->NameID));

    Shared<Texture> picture;
    if (record && !record->ImageName.empty())
        picture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_Loading, record->ImageName);
    m_ContentImage->GetNode()->SetActive(picture != nullptr);
    if (picture) m_ContentImage->SetTexture(picture);
}

LOADING_TYPE CLoadingScene::GetLoadingType(SCENE_TYPE scene) const {
    using enum LOADING_TYPE;
    switch (scene) {
        case SCENE_TYPE::AGIT: return LT_AGIT;
        case SCENE_TYPE::GUILD_AGIT: return LT_GUILD_AGIT;
        case SCENE_TYPE::NONE: return LT_NONE;
        case SCENE_TYPE::DUNGEON: break;
        default: return LT_INTRO;
    }

    // The two special battles are settled by their ID alone, before the table is asked, so they
    // need no record.
    const int dungeonID = CPlayer::CurrentDungeonID;
    if (dungeonID == TutorialDungeonID) return LT_NONE;
    if (dungeonID == SkillPracticeDungeonID) return LT_SKILL_PRACTICE;
    // A battle without a record is shown as any other scene.
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return LT_INTRO;
    // The play mode is asked before the dungeon mode, so such a battle gets LT_PVP whatever its
    // DungeonMode says.
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_PVP) return LT_PVP;
    return LoadingTypeOfMode(dungeon->DungeonMode, m_bLoadTargetLobby);
}

void CLoadingScene::Start() { Run(CoStart()); }

Routine CLoadingScene::CoStart() {
    // The subscription is kept in a member so that later layout changes are corrected too, not
    // just the present one.
    if (m_ContentImage->GetNode()->IsActive()) m_PictureLayout = KeepPictureHighEnough(m_ContentImage);
    const SCENE_TYPE target = CSceneManager::Instance().LoadingTargetScene;
    // Only those two report their progress.
    if (target != SCENE_TYPE::DUNGEON && target != SCENE_TYPE::LOBBY) m_NormalLoadSlider->SetValueWithoutNotify(1);

    CSoundManager::Instance()->PauseBGM(true, true, 1);
    // This object runs the change of scenes, so it has to outlive the scene being left.
    GetNode()->KeepAcrossScenes();

    co_await Until([this] { return LoadCompleted; });
    co_await WaitSceneLoad();
    // The windows of the scene left go a few a frame; their art is unloaded once they have all gone.
    co_await Until([] { return !CResourceManager::Instance()->IsReleasingPools(); });
    while (CResourceManager::UnloadSomeUnused()) co_await NextFrame();
    co_await NextFrame();
    // From here on a request for a gentle removal is honoured. It is raised before the await
    // because the new scene can ask for the removal while that call is still under way.
    m_bTargetAsked = true;
    co_await CSceneManager::Instance().LoadTargetScene();
}

Subscription CLoadingScene::KeepPictureHighEnough(const Handle<RawImage>& picture) {
    const auto grow = [picture] {
        const Handle<RectTransform> rect = picture ? picture->GetNode()->GetComponent<RectTransform>() : nullptr;
        if (!rect) return;
        const Vec2 size = rect->Size();
        // Keeps the height at half the width or more: 2000 by 900 needs 1000, so 100 is added,
        // while 2000 by 1200 is left alone. The difference is added to the delta because under
        // stretched anchors the delta is not the size itself. Once the height suffices the test
        // fails, so a layout change caused by this line does not grow the picture again.
        if (size.y < size.x / 2) rect->SetSizeDelta(rect->SizeDelta() + Vec2(0, size.x / 2 - size.y));
    };
    grow();
    return picture->LayoutDirtied.Subscribe(grow);
}

Routine CLoadingScene::WaitSceneLoad() {
    if (m_CurrentLoadingType == LOADING_TYPE::LT_PVP_REALTIME) {
        // Under this scene's canvas, whose scaler has been set for the match's pictures.
        CUIManager& ui = CUIManager::Instance();
        const Handle<CUIPvpLoading> screen =
            CanvasRect ? ui.GetUIWithParent<CUIPvpLoading>(false, CanvasRect->GetNode()) : ui.GetUI<CUIPvpLoading>();
        if (!screen) co_return;
        m_UIPvpLoading = screen;
        screen->Open(CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch());
        // A screen that has been destroyed or closed ends the wait as well, or the load would hang
        // on an opening that can no longer finish.
        co_await Until([screen] { return !screen || !screen->IsOpen || screen->DirectingEnd(); });
        co_return;
    }
    if (m_CurrentLoadingType != LOADING_TYPE::LT_NONE) co_return;

    m_LoadingRoot->SetActive(true);
    m_LoadingSlider->GetNode()->SetActive(false);
    m_LoadingSlider->SetValueWithoutNotify(0);
    const Handle<AudioSource> sound =
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, std::string(LoadingSound), GetNode());
    if (m_LoadingAnimator) {
        const Handle<Animator> animator = m_LoadingAnimator;
        // A normalized time of 1 is the end of the animation's first pass. The slider appears only
        // after it, and an animator that has gone ends the wait too.
        co_await Until([animator] { return !animator || animator->CurrentState().NormalizedTime >= 1; });
    }
    m_LoadingSlider->GetNode()->SetActive(true);
    co_await Until([sound] { return !sound || !sound->IsPlaying(); });
}

void CLoadingScene::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::SCENE_LOADING_PROGRESS || args.empty()) return;
    SetSliders(EventArg<float>(args, 0), ProgressDuration);
}

void CLoadingScene::SetSliders(float fraction, float duration) {
    // A new report can come before the last glide has ended. Two tweens would then write different
    // values to the same sliders.
    if (m_SliderTween) m_SliderTween.Kill();
    const Handle<Slider> plain = m_LoadingSlider;
    const Handle<Slider> normal = m_NormalLoadSlider;
    // The glide starts where the slider stands now: a report of 0.5 that arrives while it passes
    // 0.3 runs from 0.3 to 0.5, without a jump.
    const float from = normal->Value();
    m_SliderTween = Tweens::Value(normal, from, fraction, duration, [plain, normal](float value) {
                        if (plain) plain->SetValueWithoutNotify(value);
                        normal->SetValueWithoutNotify(value);
                    }).SetUnscaled();
}

void CLoadingScene::UpdateCanvasScaler() {
    if (!CanvasScaler) return;
    const glm::ivec2 screen = Display::Size();
    const Vec2 reference = CanvasScaler->ReferenceResolution();
    // A match of 1 scales by height and 0 by width. With a reference of 1920 by 1080, about 1.78,
    // a screen of 2400 by 1080 is wider and scales by height, while one of 1024 by 768 scales by
    // width.
    const bool wider = float(screen.x) / float(screen.y) >= reference.x / reference.y;
    CanvasScaler->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
}

void CLoadingScene::UpdateImageSize() {
    const Handle<RectTransform> picture = m_ContentImage->GetNode()->GetComponent<RectTransform>();
    if (!picture || !CanvasRect) return;
    const glm::ivec2 screen = Display::Size();
    const Vec2 canvas = CanvasRect->Size();
    // The picture stays twice as wide as high and still covers the canvas. A canvas of 1600 by 900
    // gets 1800 by 900, which runs over at the sides; one of 2400 by 1000 gets 2400 by 1200, which
    // runs over above and below.
    const Vec2 size =
        float(screen.x) / float(screen.y) < 2 ? Vec2(canvas.y * 2, canvas.y) : Vec2(canvas.x, canvas.x / 2);
    // With both anchors at the centre, the size delta set below is the picture's actual size.
    picture->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    picture->SetAnchoredPosition(Vec2(0));
    picture->SetSizeDelta(size);
}

std::string CLoadingScene::GetNameWithSuffix(const std::string& name) {
    return name.starts_with("LOADING_PV") ? name : CUtilUI::GetNameWithLanguageSuffix(name);
}

void CLoadingScene::DestroyLoadingScene(bool immediate) {
    // A scene that an earlier load brought up while a later change waited for this screen goes again at once: the
    // screen stays for the scene that it has yet to load, which asks in its turn.
    if (!immediate && !m_bTargetAsked && CSceneManager::Instance().LoadingTargetScene != SCENE_TYPE::NONE) return;
    // A second gentle request is ignored, so the fade does not start over, but an immediate one
    // cuts short a removal already under way.
    if (m_IsDestroyingLoadingScene) {
        if (immediate) CompleteDestroyLoadingScene();
        return;
    }
    m_IsDestroyingLoadingScene = true;
    if (m_UIPvpLoading) {
        m_UIPvpLoading->Close();
        m_UIPvpLoading = nullptr;
    }
    if (immediate) return CompleteDestroyLoadingScene();

    if (m_CurrentLoadingType == LOADING_TYPE::LT_NONE) {
        // Behind a black panel that then lifts over the new scene.
        CUIManager::Instance().SetVisibleBlackPanel(true, 0.2f, [] {
            CUIManager::Instance().SetVisibleBlackPanel(false, 1.0f);
            // The instance is looked up when the panel has closed, since this scene may have been
            // destroyed in the meantime.
            if (const Handle<CLoadingScene> loading = Instance()) loading->CompleteDestroyLoadingScene();
        });
        return;
    }
    if (!m_LoadingPanel) return CompleteDestroyLoadingScene();

    if (m_DestroyTween) m_DestroyTween.Kill();
    const Handle<Image> panel = m_LoadingPanel;
    const Handle<CLoadingScene> self(this);
    m_DestroyTween =
        Tweens::Value(panel, panel->GetColor().a, 0, m_fFadeoutTime, [panel](float alpha) { panel->SetAlpha(alpha); })
            .SetUnscaled()
            .OnComplete([self] {
                if (!self) return;
                // The dark screen goes back under the interface before its parent goes.
                if (CRepeatBattleManager::IsSleepMode)
                    MovePowerSaving(CUIManager::Instance().GetUI<CUIPowerSavingMode>(), CUIRoot::CanvasRect);
                self->CompleteDestroyLoadingScene();
            });
}

void CLoadingScene::CompleteDestroyLoadingScene() {
    // An immediate request can arrive in the middle of the fade, and the tween has to stop before
    // its panel goes.
    if (m_DestroyTween) m_DestroyTween.Kill();
    GetNode()->Destroy();
}

void CLoadingScene::OnDestroy() {
    if (m_DestroyTween) m_DestroyTween.Kill();
    if (m_SliderTween) m_SliderTween.Kill();
    // When the program ends, the interface manager may be gone before this scene, and there is
    // then nothing to detach from.
    if (!CUIManager::IsNull()) CUIManager::Instance().DetachEvent(this);
    // An older scene may be destroyed only after a newer one has put itself here, and must leave
    // the newer one's handles alone.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
        CanvasScaler = nullptr;
        CanvasRect = nullptr;
    }
}
