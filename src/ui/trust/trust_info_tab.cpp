#include "player/player.h"
#include "ui/character/character_info_page.h"
#include "ui/framework/ui_manager.h"

// The hero information's trust tab is no page of its own: it opens the trust window over the information window,
// which keeps the tab it had and shows it again when the player comes back.
class CUITrustInfoTab : public CUICharacterInfoPage {
public:
    void OpenPage(int64_t characterUID) override {
        GetNode()->SetActive(false);
        CPlayer::SelectedCharacterUID = characterUID;
        if (const auto info = CUIManager::Instance().GetUI<CUICharacterInfo>()) info->OnClickTrust();
    }

    REFLECT(CUITrustInfoTab)
};

namespace {
const bool s_TrustTab = CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::TRUST, "CUITrustInfoTab");
}  // namespace
