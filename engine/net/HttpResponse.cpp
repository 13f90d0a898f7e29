/*
 * Looks up answer headers by name and turns error codes into fixed words for log lines.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values other than EOF, and a plain char above 127 can
        // be negative, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    // Searches in arrival order, so a repeated header yields its first value, returned as a copy.
    for (const auto& [key, value] : headers) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "none";
    case HttpError::Timeout:
        return "timeout";
    case HttpError::ConnectionFailed:
        return "connection failed";
    case HttpError::ResolveFailed:
        return "resolve failed";
    case HttpError::TlsFailed:
        return "TLS failed";
    case HttpError::Cancelled:
        return "cancelled";
    case HttpError::TooLarge:
        return "body too large";
    case HttpError::Other:
        return "other";
    }
    // Reached only when the value is none of the enumerators, for instance after a cast from an
    // integer.
    return "other";
}

} // namespace engine
