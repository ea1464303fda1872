#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class Text;

/// Chooses the additive of a craft: an abrasive held for the lower stars, or for a unique craft the option (weapons
/// and accessories) or the piece (armour) that its selector makes. The answer is the chosen id, 0 for none, and -1 when
/// the player cancels or there is nothing to craft.
class CUICraftingOptionPopup : public PopupWindow, public IWindowResult<int> {
public:
    static constexpr int Cancelled = -1;
    static constexpr size_t MaxChoices = 6;

    Shared<WindowResult<int>> OpenAbrasiveSelect(int current);
    Shared<WindowResult<int>> OpenOptionSelect(int resultItemID, int current, int selectorItemID,
                                               const std::vector<int>& resultItemIDs, bool choosePiece);

    /// The options that a recipe's results can carry, to look at only.
    Shared<WindowResult<int>> OpenOptionDetail(const std::vector<int>& optionIDs);

    void OnClickChoice(int index);
    void OnClickNone() { m_Result->Done(0), Close(); }
    void Cancel() { m_Result->Done(Cancelled), Close(); }

    /// The ids offered, in the order of the buttons.
    const std::vector<int>& Choices() const { return m_Choices; }

protected:
    void OnClose() override { m_Result->Done(); }
    bool OnTopSubMenuBackStep() override {
        Cancel();
        return true;
    }

private:
    Shared<WindowResult<int>> Show(std::string title, int current);

    std::vector<int> m_Choices;
    bool m_bItems = true;
    bool m_bChoosable = true;

    Handle<Text> m_TitleText;
    Handle<Text> m_EmptyText;
    std::vector<Handle<CUIButton>> m_ChoiceButtons;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ChoiceSlots;
    std::vector<Handle<Text>> m_ChoiceTexts;

    REFLECT(CUICraftingOptionPopup, m_TitleText, m_EmptyText, m_ChoiceButtons, m_ChoiceSlots, m_ChoiceTexts,
            OnClickChoice, OnClickNone, Cancel)
};
