#pragma once

#include <string>

namespace Corvane::Share {

/// One extra name/value pair of a statistic report. Reports accept them; none is forwarded (the
/// "extraParameters" field is always "[]").
struct ExtraParameters {
    std::string name;
    std::string value;
};

} // namespace Corvane::Share
