#pragma once

#include <string>

namespace Corvane {

/// The revenue record of a shown advert, handed to CorvaneAd::onAdShown. The manager keeps one record
/// and reuses it for every show; whoever reports the revenue sets mRevalue back to "0" so that one
/// impression is never counted twice.
class AdImpressionData {
public:
    /// Revenue as decimal text.
    std::string mRevalue = "0";
    std::string mNetworkName = "NONE";
    std::string mGroupId = "NONE";
    std::string mPlacementId = "NONE";
    std::string mUnitId = "NONE";

    const std::string& revalue() const { return mRevalue; }
    void revalue(std::string pValue) { mRevalue = std::move(pValue); }
    const std::string& networkName() const { return mNetworkName; }
    void networkName(std::string pValue) { mNetworkName = std::move(pValue); }
    const std::string& groupId() const { return mGroupId; }
    void groupId(std::string pValue) { mGroupId = std::move(pValue); }
    const std::string& unitId() const { return mUnitId; }
    void unitId(std::string pValue) { mUnitId = std::move(pValue); }
    const std::string& placementId() const { return mPlacementId; }
    void placementId(std::string pValue) { mPlacementId = std::move(pValue); }

    /// The record as a JSON object of its five fields, named as the fields.
    std::string jsonData() const;
};

} // namespace Corvane
