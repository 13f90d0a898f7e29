#include "framework/sdk/PushNotifacation.h"

namespace Corvane {

void PushNotifacation::Add(int32_t /*pId*/, const std::string& /*pTitle*/, const std::string& /*pContent*/,
                           int32_t /*pTime*/) {}

bool PushNotifacation::CheckID(int32_t /*pId*/) {
    return false;
}

void PushNotifacation::CancelAll(int32_t /*pId*/) {}

} // namespace Corvane
