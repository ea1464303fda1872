#pragma once

#include <exception>
#include <string_view>

/// How serious a thing that the HTTP client tells is, from the least.
enum class HttpLogLevel { All, Information, Warning, Error, Exception };

/// Hears what the HTTP client tells of its transfers, on the main thread: each one that ends with an answer as
/// verbose, one that ends without an answer as a warning, one that could not be started at all as an error. The
/// division names the part of the client that tells it.
class HttpLogger {
public:
    virtual ~HttpLogger() = default;
    virtual void Verbose(std::string_view division, std::string_view message) = 0;
    virtual void Information(std::string_view division, std::string_view message) = 0;
    virtual void Warning(std::string_view division, std::string_view message) = 0;
    virtual void Error(std::string_view division, std::string_view message) = 0;
    virtual void Exception(std::string_view division, std::string_view message, const std::exception* error) = 0;
};

/// The one that hears, or none (the default). It is to outlive the transfers that it hears of.
void SetHttpLogger(HttpLogger* logger);
HttpLogger* GetHttpLogger();
