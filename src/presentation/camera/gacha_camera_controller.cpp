/*
 * Turns touches or mouse clicks into a hold timer for the recruit scene, polling each frame and
 * acting only while the scene takes input.
 */
#include "presentation/camera/gacha_camera_controller.h"

#include "engine/input/input.h"
#include "engine/scene/clock.h"
#include "scenes/directed/cut_scene.h"

void CGachaCameraController::Start() { IsTouch = false; }

void CGachaCameraController::Press() {
    IsTouch = true;
    // Each press refills the timer, so holds do not add up: letting go after 0.6 seconds means the
    // next press needs the full second again.
    TouchTime = MAX_TOUCH_TIME;
    if (const Handle<CCutSceneGacha> cutScene = CCutSceneGacha::Instance()) cutScene->TouchTrigger(true);
}

void CGachaCameraController::Release() {
    IsTouch = false;
    if (const Handle<CCutSceneGacha> cutScene = CCutSceneGacha::Instance()) cutScene->TouchTrigger(false);
}

void CGachaCameraController::Update() {
    const Handle<CCutSceneGacha> cutScene = CCutSceneGacha::Instance();
    if (!cutScene || !cutScene->IsInputTrigger) return;

    // Only the first finger counts; the mouse stands in for it on a desktop.
    const std::span<const Touch> touches = Input::Touches();
    if (!touches.empty()) {
        if (touches[0].Phase == TouchPhase::Began) Press();
        // A touch the system cancels counts as a release; otherwise the timer would run on with no
        // finger down.
        if (touches[0].Phase == TouchPhase::Ended || touches[0].Phase == TouchPhase::Canceled) Release();
    } else {
        if (Input::WentDown(MouseButton::Left)) Press();
        if (Input::WentUp(MouseButton::Left)) Release();
    }

    if (!IsTouch) return;
    TouchTime -= Time::Delta();
    // Starting stops the scene taking input, so this fires once.
    if (TouchTime <= 0) cutScene->StartCutScene();
}
