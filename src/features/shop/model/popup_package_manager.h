#pragma once

#include "data/shop/shop_records.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/model/product_data.h"
#include "foundation/shop_checks.h"

#include <deque>
#include <optional>

struct CProductBannerTemplet;
struct CProductPopupConditionTemplet;

/// A product that is on sale for a while once the player has met its condition.
class CPopupPackageData {
public:
    explicit CPopupPackageData(Row<CProductPopupConditionTemplet> condition);

    void SetValue(int64_t value) { Value = value; }
    void AddValue(int64_t value);
    void SetPopupData(const WSProductPopupData& data);

    int ID() const;
    int ProductID() const;
    std::string PopupPrefabName() const;
    bool IsComplete() const;
    TimeSpan RemainTime() const;
    /// It has been opened, and still runs.
    bool IsShowPopup() const { return IsRegistered && RemainTime() > TimeSpan::Zero(); }
    bool IsLockedProduct() const;
    /// It has an icon of its own in the lobby.
    bool IsLobbyDeal() const;

    Row<CProductPopupConditionTemplet> Templet;
    Row<CProductBannerTemplet> BannerTemplet;
    DateTime StartTime;
    DateTime EndTime;
    int64_t Value = 0;
    bool IsWaitRequest = false;  ///< Stays set after a refusal, so that the server is not asked again.
    bool IsRegistered = false;
};

/// Follows the offers' conditions, has the server open those that are met, and shows each once.
class CPopupPackageManager : public IContentManager,
                             public Singleton<CPopupPackageManager>,
                             public EnableShared<CPopupPackageManager> {
public:
    using Offers = std::vector<Shared<CPopupPackageData>>;

    void Initialize() override;
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CPopupPackageManager"; }

    /// The shop's answer: the offers it has opened, then those it has not. Either list may be missing from it.
    void SetPopupPackageData(const std::optional<std::vector<WSProductSimpleData>>& products,
                             const std::optional<std::vector<WSProductPopupData>>& popups);
    void AddPopupPackageData(const WSProductPopupData& popup);
    void CheckUnregistedPopup(const std::vector<WSProductSimpleData>& products);
    void ReleaseAddRequest(int productID);

    // All by product.
    Shared<CPopupPackageData> GetPopupPackageData(int productID) const;
    bool IsPurchasable(int productID) const;
    /// Despite its name, whether the offer still waits to be sent.
    bool IsRegistered(int productID) const;

    bool IsRegistering() const { return bool(m_CoRegister); }
    int PopupPackageCount() const;

    /// The running lobby deals among these products.
    Offers CheckLoginDeal(const CUtils::ShopProductList& products) const;
    CUtils::ShopProductList CheckLoginDealShopDataList(CUtils::ShopProductList products) const;

    // Each shows the due offers of its kind, one after the other.
    Routine OpenPackagePopup() { return OpenDue(OfferKind::Character); }
    Routine OpenNewPackagePopup() { return OpenDue(OfferKind::WithoutIcon); }
    Routine OpenSpecialPackagePopup() { return OpenDue(OfferKind::Grouped); }
    Routine OpenIntelliencePackagePopup() { return OpenDue(OfferKind::LobbyDeal); }
    static Routine CoOpenPopup(Shared<CPopupPackageData> offer);

private:
    enum class OfferKind { Character, WithoutIcon, Grouped, LobbyDeal };

    static bool IsOfKind(const CPopupPackageData& offer, OfferKind kind);
    Routine OpenDue(OfferKind kind);
    void RegisterPopupRequest(int productID);
    void StartRegistering();
    Routine CoRegisterPopup();

    OrderedMap<int, Shared<CPopupPackageData>> m_PopupPackageDic;  ///< By condition.
    OrderedMap<CONTENT_TASK_TYPE, Offers> m_ContentTaskDic;
    std::deque<Shared<CPopupPackageData>> m_RegisteredPopupPackageList;  ///< Still to be sent.
    std::vector<int> m_NoticePopupSet;                                   ///< Products still to be shown.
    RoutineHandle m_CoRegister;
    bool m_isInit = false;
};
