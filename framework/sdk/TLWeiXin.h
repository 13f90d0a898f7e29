#pragma once

namespace Corvane {

/// The framework's place for the WeChat SDK. This game has no WeChat login: the start does nothing.
class TLWeiXin {
public:
    static void Init();
};

} // namespace Corvane
