#pragma once

#include "engine/services/service.h"

#include <set>

class AdvertService {
public:
    /// The error code of showing what was not loaded.
    static constexpr int NotReady = 1;

    static AdvertService& Get();
    virtual ~AdvertService() = default;

    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, ServiceCallback done) = 0;
    virtual void Load(const std::string& placement, ServiceCallback done) = 0;
    /// Uses up the loaded advert. Completed means that it was watched to the end, canceled that it was skipped.
    virtual void Show(const std::string& placement, ServiceCallback done) = 0;
    virtual void ShowBanner(const std::string& placement, int position) = 0;
    virtual void HideBanner() = 0;
};

/// Its adverts are empty and end at once.
class LocalAdvertService : public AdvertService, public LocalService {
public:
    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode, ServiceCallback done) override;
    void Load(const std::string& placement, ServiceCallback done) override;
    void Show(const std::string& placement, ServiceCallback done) override;
    void ShowBanner(const std::string& placement, int position) override;
    void HideBanner() override { Record("HideBanner"); }

private:
    std::set<std::string> m_Loaded;
};
