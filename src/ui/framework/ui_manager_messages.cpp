// The shortcuts to message boxes and toasts.

#include "engine/application.h"
#include "engine/pending.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "foundation/system_string.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

/// Tells the player that what was asked for is not there yet, for as long as the game runs and no longer: a message
/// box asked for after it would find no windows to make one from.
class PendingNotices : public System {
    // The notice's own text is ignored: each one shows the same localized message.
    const Subscription m_Notice = PendingNotice().Subscribe(
        [](std::string_view) { CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_AVAILABLE_YET")); });
};

}  // namespace

void CUIManager::Install() {
    Text::SetKeyResolver([](std::string_view key) { return GetML(key); });
    // Called for its effect alone: asking for PendingNotices creates it, and its member then
    // subscribes.
    GetSystem<PendingNotices>();
}

// Nothing here calls Install by name; this static object hands it to the startup steps and must
// stay although no code reads it.
static const StartupStep s_InstallWindows(-50, CUIManager::Install);

Handle<CUIMessageBox> CUIManager::OpenMessage() {
    const Handle<CUIMessageBox> box = GetUI<CUIMessageBox>(true);
    return box ? box->Open() : nullptr;
}

namespace {

/// A box that is missing takes no callback either.
Handle<CUIMessageBox> Hear(Handle<CUIMessageBox> box, CUIManager::AnswerCallback callback) {
    // Without a box the callback is dropped uncalled, so a null result is the caller's only sign
    // that no answer will come.
    return box ? box->SetButton(std::move(callback)) : nullptr;
}

}  // namespace

Handle<CUIMessageBox> CUIManager::MessageBox(Wording title, Wording message, AnswerCallback callback) {
    return Hear(CUIMessageBox::OpenMessage(title, message), std::move(callback));
}

Handle<CUIMessageBox> CUIManager::MessageBox(Wording message, AnswerCallback callback) {
    return Hear(CUIMessageBox::NotifyMessage(message), std::move(callback));
}

Handle<CUIMessageBox> CUIManager::MessageBoxQuestion(Wording title, Wording message, AnswerCallback callback) {
    return Hear(CUIMessageBox::QuestionMessage(title, message), std::move(callback));
}

// The question opens with its callback first, and the price is added to the open box. A null
// result means there is no box to answer.
Handle<CUIMessageBox> CUIManager::MessageBoxPropertyQuestion(Wording title, Wording message, ASSET_TYPE asset,
                                                             int64_t price, AnswerCallback callback, bool shortString) {
    const Handle<CUIMessageBox> box = MessageBoxQuestion(title, message, std::move(callback));
    return box ? box->SetItem()->SetPrice(asset, price, shortString) : nullptr;
}

Handle<CUIMessageBox> CUIManager::MessageBoxItemQuestion(Wording title, Wording message, int itemId, int64_t price,
                                                         AnswerCallback callback) {
    const Handle<CUIMessageBox> box = MessageBoxQuestion(title, message, std::move(callback));
    return box ? box->SetItem()->SetConsumptionPrice(itemId, price) : nullptr;
}

Handle<CUIMessageBox> CUIManager::NetWorkMessageBox(Wording title, Wording message, AnswerCallback callback) {
    const Handle<CUIMessageBox> box = MessageBox(title, message, std::move(callback));
    if (!box) return nullptr;

    // While the loading scene has a canvas, the box moves under it and leaves its former parent.
    if (CLoadingScene::Instance() && CLoadingScene::CanvasRect) {
        const Handle<RectTransform> rect = box->GetNode()->GetComponent<RectTransform>();
        box->GetNode()->SetParent(CLoadingScene::CanvasRect->GetNode(), false);
        if (rect) {
            // These values are relative to the parent, so what suited the old one is cleared after
            // the move.
            rect->SetAnchoredPosition(Vec2(0));
            rect->SetSizeDelta(Vec2(0));
        }
        box->GetNode()->SetLocalScale(Vec3(1));
    }
    // Set before UpdateLayer, so that the layer pass runs with the new order in place.
    box->LeastSortingOrder = CUIMessageBox::NetworkOrder;
    UpdateLayer();
    return box->DimBlock();
}

// The common path of the toasts: it opens the box, then sets the close action and the sound. If
// there is no box, onClose is never called, so a caller that depends on it must check for null.
Handle<CUIMessageBox> CUIManager::SimpleMessageWithSound(Wording message, std::string soundName, Action onClose,
                                                         float seconds, SIMPLE_MESSAGE_POS position) {
    const Handle<CUIMessageBox> box = OpenMessage();
    if (!box) return nullptr;

    box->OpenSimple(message.Words, seconds, position);
    box->SetSimpleCloseAction(std::move(onClose));
    return box->SetSound(std::move(soundName));
}

// Logs the text, then passes three arguments with a null action, which selects the overload below
// rather than this one again. SimpleMessageTop calls that overload directly and so skips the
// warning.
Handle<CUIMessageBox> CUIManager::SimpleMessage(Wording message, float seconds) {
    CDebug::LogWarning("SimpleMessage : " + message.Words);
    return SimpleMessage(message, nullptr, seconds);
}

Handle<CUIMessageBox> CUIManager::SimpleMessage(Wording message, Action onClose, float seconds,
                                                SIMPLE_MESSAGE_POS position) {
    const Handle<CUIMessageBox> box =
        SimpleMessageWithSound(message, m_SimpleNegativeSoundName, std::move(onClose), seconds, position);
    // The layout is rebuilt for the toasts with the negative sound, once the text is in place; the
    // positive and common ones skip this step.
    if (box) box->RebuildSimpleLayout();
    return box;
}

Handle<CUIMessageBox> CUIManager::SimpleMessageTop(Wording message, float seconds) {
    return SimpleMessage(message, nullptr, seconds, SIMPLE_MESSAGE_POS::TOP);
}

Handle<CUIMessageBox> CUIManager::SimplePositiveMessage(Wording message, Action onClose, float seconds,
                                                        SIMPLE_MESSAGE_POS position) {
    return SimpleMessageWithSound(message, m_SimplePositiveSoundName, std::move(onClose), seconds, position);
}

// Returns nothing, so a caller can neither reach the box nor learn that none was shown.
void CUIManager::SimpleCommonMessage(Wording message, Action onClose, float seconds, SIMPLE_MESSAGE_POS position) {
    SimpleMessageWithSound(message, m_SimpleCommonSoundName, std::move(onClose), seconds, position);
}
