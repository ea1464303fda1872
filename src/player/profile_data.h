#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/archive/archive_records.h"
#include "data/items/item_records.h"

#include <string_view>

struct CFrameTemplet;
struct CUserNickNameTemplet;

/// A profile frame, owned or not.
struct CUserFrameData {
    CUserFrameData(Row<CFrameTemplet> templet, bool owned, std::string_view expiry);

    int m_nID = 0;
    Row<CFrameTemplet> m_Templet;
    bool m_bLock = false;       ///< Not owned.
    bool m_bLimit = false;      ///< It expires.
    DateTime m_ExpireDateTime;  ///< `DateTime::Min()` for none.
};

/// An owned title.
struct CUserTitleData {
    CUserTitleData(int titleID, std::string_view expiry);

    int TitleID = 0;
    Row<CUserNickNameTemplet> Templet;
    DateTime ExpireDateTime;  ///< `DateTime::Min()` for none.
};
