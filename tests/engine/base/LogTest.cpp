#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Log;

TEST(LogTest, AddressesLoseTheirQueryFragmentAndCredentials) {
    struct Case {
        std::string url;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"https://h.test/page", "https://h.test/page"},
        {"https://h.test/cash.html?value=1&device=aGVsbG8", "https://h.test/cash.html"},
        {"https://h.test/page#token=abc", "https://h.test/page"},
        {"https://h.test/page#frag?not-a-query", "https://h.test/page"},
        {"https://user:secret@h.test:8080/a?b=c", "https://h.test:8080/a"},
        {"https://user@h.test", "https://h.test"},
        // An '@' in the path is no credential.
        {"https://h.test/users/@me", "https://h.test/users/@me"},
        {"h.test/x?id=1", "h.test/x"},
        {"?only=query", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::Address(c.url), c.shown) << c.url;
    }
}
