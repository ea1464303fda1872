#pragma once

#include "net/network_request.h"

/// The gate between `CNetwork` and the transport: it lets one locked request through at a time, drives the busy
/// indicator, and applies answers.
class CHttpGame {
public:
    void Init();

    bool IsConnected() const { return m_bLogin; }
    void SetConnect() { m_bLogin = true; }

    /// Signs out. Requests still in flight are forgotten: their answers are never applied.
    void Disconnect();

    /// Changes with every `Disconnect`, which is how a request knows that it has been forgotten.
    int Connection() const { return m_Connection; }

    bool IsLock() const { return m_IsLock; }
    void SetDirectSend() { m_IsLock = false; }

    /// Releases the lock, whoever holds it.
    void SetGameError();

    /// While the block is forced, the indicator shows at once and the lock does not touch it.
    bool IsForceBlock() const { return m_ForcedBlock; }
    void SetForceBlock(bool block);

    void BlockerRequest(bool take);
    void RefreshBlocker();

    /// A locked request that meets the lock is dropped. The callback only hears of success.
    void Request(NetworkServiceType service, Shared<CWebRequestBase> request, OnAnswer<CWebResponseBase> callback);

    /// A locked request waits for the lock.
    Routine CoRequest(NetworkServiceType service, Shared<CWebRequestBase> request, Shared<NetworkRequestState> result);

private:
    void ReleaseLock(const CWebRequestBase& request, int lockRound);

    bool m_bLogin = false;
    bool m_IsLock = false;
    bool m_ForcedBlock = false;
    int m_BlockRequestCount = 0;
    /// Goes up when the count is wiped, so that a request from before cannot release a later one's lock.
    int m_LockRound = 0;
    int m_Connection = 0;
};
