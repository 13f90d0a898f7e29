/*
 * Writes an impression record as one line of JSON, with the revenue kept as text ("0", not 0).
 */
#include "framework/sdk/AdImpressionData.h"

#include <nlohmann/json.hpp>

namespace Corvane {

std::string AdImpressionData::jsonData() const {
    // ordered_json keeps the fields in the order written here; plain json would sort the keys.
    // dump() throws if a field is not valid UTF-8.
    const nlohmann::ordered_json json = nlohmann::ordered_json::object({{"mRevalue", mRevalue},
                                                                        {"mNetworkName", mNetworkName},
                                                                        {"mGroupId", mGroupId},
                                                                        {"mPlacementId", mPlacementId},
                                                                        {"mUnitId", mUnitId}});
    return json.dump();
}

} // namespace Corvane
