// CurlLibrary: libcurl, loaded when the first web fetch is made.
//
// Most runs fetch nothing (no remote configuration address is set, no news
// picture is shown), and linking libcurl costs every run its thirty-odd
// libraries at start-up: about 5 ms and 6 MB of resident memory before the
// first frame. So libcurl.so.4 is opened with dlopen on first use, from
// whichever worker thread asks first; its functions are looked up once and
// stay valid until the process ends (the library is never closed). The
// types and constants still come from <curl/curl.h>.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

    // The library, opened and initialised on the first call (thread-safe); null, with the reason in `error`,
    // when it is not installed or lacks a function. Later calls answer the same.
    static const CurlLibrary* Get(std::string& error);
};

}  // namespace engine
