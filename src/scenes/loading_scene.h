#pragma once

#include "base/event.h"
#include "base/reflect.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "foundation/observer.h"
#include "scenes/scene_type.h"

#include <string>
#include <vector>

class Animator;
class Camera;
class CUIPowerSavingMode;
class Canvas;
class CanvasScaler;
class Image;
class RawImage;
class RectTransform;
class Slider;
class Text;
class CUIWindow;

/// Covers the screen while one scene is swapped for another. It outlives the load of the target, and goes only when
/// the target has set itself up and asks for that with `DestroyLoadingScene`.
class CLoadingScene : public Behaviour, public IEventHandler {
public:
    /// The live loading scene, or null.
    static Handle<CLoadingScene> Instance() { return s_Instance; }
    /// The cameras of the interface and of the characters that the loading screen shows.
    const Handle<Camera>& UICamera() const { return m_UICamera; }
    const Handle<Camera>& ModelCamera() const { return m_ModelCamera; }

    /// Others may put things under it while the loading scene is up.
    static inline Handle<CanvasScaler> CanvasScaler;
    static inline Handle<RectTransform> CanvasRect;

    /// The scene manager sets it once this scene exists; then the target is loaded.
    bool LoadCompleted = false;

    /// Only the first call fades out; an immediate one destroys at once, whenever it comes.
    void DestroyLoadingScene(bool immediate);
    void CompleteDestroyLoadingScene();

    void HandleEvent(IEventType type, const EventArgs& args) override;

    static void UpdateCanvasScaler();
    void UpdateImageSize();
    LOADING_TYPE GetLoadingType(SCENE_TYPE scene) const;
    /// "LOADING_PV…" names stay as they are; others get the language's suffix.
    static std::string GetNameWithSuffix(const std::string& name);

    LOADING_TYPE CurrentLoadingType() const { return m_CurrentLoadingType; }

    /// Keeps a picture at least half as high as it is wide, now and after every change of its layout.
    static Subscription KeepPictureHighEnough(const Handle<RawImage>& picture);
    bool IsDestroying() const { return m_IsDestroyingLoadingScene; }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoStart();
    Routine WaitSceneLoad();
    void ShowLoadingRecord();
    static void MovePowerSaving(const Handle<CUIPowerSavingMode>& popup, const Handle<RectTransform>& parent);
    Subscription m_PictureLayout;
    void SetSliders(float fraction, float duration);

    Handle<Canvas> m_Canvas;
    Handle<Node> m_RootNormal;
    Handle<Image> m_LoadingPanel;
    Handle<RawImage> m_ContentImage;
    Handle<Image> m_ContentTextBGImage;
    Handle<Text> m_ContentText;
    Handle<Slider> m_NormalLoadSlider;
    std::vector<Handle<Node>> m_PvpDraftCharacters;
    float m_fFadeoutTime = 0.5f;
    Handle<Camera> m_UICamera;
    Handle<Camera> m_ModelCamera;
    Handle<Node> m_LoadingRoot;
    Handle<Animator> m_LoadingAnimator;
    Handle<Slider> m_LoadingSlider;

    static inline Handle<CLoadingScene> s_Instance;
    bool m_bLoadTargetLobby = false;
    LOADING_TYPE m_CurrentLoadingType = LOADING_TYPE::LT_NONE;
    Handle<CUIWindow> m_UIPvpLoading;
    bool m_IsDestroyingLoadingScene = false;
    /// The target's load has been asked for: before that, only an immediate removal is taken.
    bool m_bTargetAsked = false;
    Tween m_DestroyTween;
    Tween m_SliderTween;

    REFLECT(CLoadingScene, m_Canvas, m_RootNormal, m_LoadingPanel, m_ContentImage, m_ContentTextBGImage, m_ContentText,
            m_NormalLoadSlider, Optional(m_PvpDraftCharacters), m_fFadeoutTime, Optional(m_UICamera),
            Optional(m_ModelCamera), m_LoadingRoot, Optional(m_LoadingAnimator), m_LoadingSlider)
};

/// Which bundles a tutorial step needs before it loads. Nothing fills it yet.
struct CTutorialLoadData {
    int TutorialID = 0;
    std::vector<std::string> BundleNames;
    REFLECT(CTutorialLoadData, TutorialID, BundleNames)
};
