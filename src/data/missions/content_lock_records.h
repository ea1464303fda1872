#pragma once

#include "data/enums/menu_enums.h"
#include "data/record.h"

/// What unlocks a content, and what announces it. A content without a row is open.
struct CContentLockTemplet {
    int ID = 0;
    int Order = 0;  ///< Among the openings announced together.
    CONTENT_LOCK_TYPE ContentType{};
    UNLOCK_CONTENT_CONDITION UnLockConditionType{};
    std::vector<int> UnLockConditionValueList;
    OPEN_CONTENT_CONDITION OpenConditionType{};
    std::vector<int> OpenConditionValueList;
    bool IsPopUp = false;
    MENU_STATE ShortcutMenu{};
    Symbol TextIDSymbol;
    Symbol DescTextIDSymbol;
    Symbol LockTextIDSymbol;  ///< An empty key or 0 is none.
    REFLECT(CContentLockTemplet, ID, Order, ContentType, UnLockConditionType, UnLockConditionValueList,
            OpenConditionType, OpenConditionValueList, IsPopUp, ShortcutMenu, TextIDSymbol, DescTextIDSymbol,
            LockTextIDSymbol)

    /// The key of the content's name, not its text: "undefined" for a row without one.
    std::string_view TextID() const { return TextIDSymbol.Str(); }
};

/// A picture and a tip of the loading screen. Either may be empty.
struct CLoadingTemplet {
    int ID = 0;
    LOADING_TYPE LoadingType{};
    std::string NameID;
    std::string ImageName;
    REFLECT(CLoadingTemplet, ID, LoadingType, NameID, ImageName)
};
