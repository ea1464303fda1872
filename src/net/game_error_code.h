#pragma once

/// The client's own result codes. The server's are `SYSTEM_LOG`.
namespace CGameErrorCode {

inline constexpr int Success = 0;
inline constexpr int Unknown = -1;  ///< An unreadable answer, or a server error without a code.
inline constexpr int InvalidAccessToken = -2;
inline constexpr int DBError = -3;
inline constexpr int Aborted = -4;
inline constexpr int ConnectTimeOut = -5;
inline constexpr int TimeOut = -6;
inline constexpr int NoCommand = -100;     ///< Despite the name: the service has no address.
inline constexpr int NoServiceUri = -101;  ///< Despite the name: the command path is empty.
inline constexpr int CannotConnect = -102;
inline constexpr int NoService = -999;

}  // namespace CGameErrorCode

/// The statuses with which the services answer.
namespace CHttpStatusCodeWrap {

inline constexpr int OK = 200;
inline constexpr int BadRequest = 400;
inline constexpr int InternalServerError = 500;

}  // namespace CHttpStatusCodeWrap
