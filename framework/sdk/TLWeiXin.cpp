#include "framework/sdk/TLWeiXin.h"

namespace Corvane {

void TLWeiXin::Init() {
    // The WeChat login flow is not part of this game; the start keeps the SDK order of the bootstrap.
}

} // namespace Corvane
