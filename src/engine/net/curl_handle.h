/*
 * Gives libcurl's handles and string lists owning pointers, and makes transfer handles with the
 * settings shared by their users. NewCurlHandle() starts the library before it asks for a handle.
 * Append() grows a list while its pointer keeps ownership.
 */
#pragma once

#include <curl/curl.h>

#include <memory>
#include <new>
#include <string>

namespace detail {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// A function's static is initialised once, even when several threads arrive together.
inline void StartCurl() { [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT); }

/// A transfer to `url` that refuses all but the comma-separated `protocols`.
inline CurlHandle NewCurlHandle(const std::string& url, const char* protocols) {
    StartCurl();
    CurlHandle handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) throw std::bad_alloc();
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, protocols);
    // Redirects get the same limit, so one cannot lead to a protocol that the first address was
    // denied.
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(handle.get(), CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Keeps curl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    return handle;
}

inline void Append(CurlList& list, const std::string& line) {
    // Curl returns the head of the list, and makes a new list when given null.
    list.reset(curl_slist_append(list.release(), line.c_str()));
}

}  // namespace detail
