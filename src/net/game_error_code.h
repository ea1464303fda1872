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

/// The standard HTTP statuses by name. The connection only tells 200, 400 and 500 apart.
namespace CHttpStatusCodeWrap {

inline constexpr int Continue = 100;
inline constexpr int SwitchingProtocols = 101;
inline constexpr int OK = 200;
inline constexpr int Created = 201;
inline constexpr int Accepted = 202;
inline constexpr int NonAuthoritativeInformation = 203;
inline constexpr int NoContent = 204;
inline constexpr int ResetContent = 205;
inline constexpr int PartialContent = 206;
inline constexpr int MultipleChoices = 300;
inline constexpr int Ambiguous = 300;
inline constexpr int MovedPermanently = 301;
inline constexpr int Moved = 301;
inline constexpr int Found = 302;
inline constexpr int Redirect = 302;
inline constexpr int SeeOther = 303;
inline constexpr int RedirectMethod = 303;
inline constexpr int NotModified = 304;
inline constexpr int UseProxy = 305;
inline constexpr int Unused = 306;
inline constexpr int TemporaryRedirect = 307;
inline constexpr int RedirectKeepVerb = 307;
inline constexpr int BadRequest = 400;
inline constexpr int Unauthorized = 401;
inline constexpr int PaymentRequired = 402;
inline constexpr int Forbidden = 403;
inline constexpr int NotFound = 404;
inline constexpr int MethodNotAllowed = 405;
inline constexpr int NotAcceptable = 406;
inline constexpr int ProxyAuthenticationRequired = 407;
inline constexpr int RequestTimeout = 408;
inline constexpr int Conflict = 409;
inline constexpr int Gone = 410;
inline constexpr int LengthRequired = 411;
inline constexpr int PreconditionFailed = 412;
inline constexpr int RequestEntityTooLarge = 413;
inline constexpr int RequestUriTooLong = 414;
inline constexpr int UnsupportedMediaType = 415;
inline constexpr int RequestedRangeNotSatisfiable = 416;
inline constexpr int ExpectationFailed = 417;
inline constexpr int UpgradeRequired = 426;
inline constexpr int InternalServerError = 500;
inline constexpr int NotImplemented = 501;
inline constexpr int BadGateway = 502;
inline constexpr int ServiceUnavailable = 503;
inline constexpr int GatewayTimeout = 504;
inline constexpr int HttpVersionNotSupported = 505;

}  // namespace CHttpStatusCodeWrap
