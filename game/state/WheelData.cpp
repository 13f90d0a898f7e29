/*
 * Copies the wheel table into per-region lists and looks up a box's green percentage in them.
 * InitData has to succeed before CheckDollarRate can give anything but 0, because the lookup reads
 * the lists and not the table. Replacing the table does not clear lists that are already filled.
 */
#include "game/state/WheelData.h"

#include "engine/base/Log.h"
#include "game/state/DownData.h"
#include "game/state/TableSchema.h"

#include <string>

WheelData& WheelData::Instance() {
    static WheelData sInstance;
    return sInstance;
}

void WheelData::SetWheelTable(engine::Handle<DownData> wheelTable) {
    mWheelTable = wheelTable;
}

DownData* WheelData::WheelTable() const {
    return mWheelTable.Get();
}

void WheelData::InitData() {
    // A failed load leaves this list empty, so a later call tries again.
    if (!dropBallCount.empty()) {
        return;
    }
    const DownData* table = WheelTable();
    if (table == nullptr || table->DataRowCount() < 1) {
        engine::Log::Warning("wheel: the \"wheel\" table is not loaded; every box chance is 0");
        return;
    }
    // An unusable bound falls back to one that is never selected.
    const TableSchema& schema = TableSchema::Wheel();
    const int regions = schema.ReadCount(table, "dollarRegionCount");
    for (int r = 0; r < regions; ++r) {
        dropBallCount.push_back(schema.ReadInt(table, "dropBallCount", r));
    }
    regionCount = schema.ReadCount(table, "regionCount");
    for (int r = 0; r < regions; ++r) {
        std::vector<int>& bounds = dollarDictionary[r];
        std::vector<int>& rates = greenRateDictionary[r];
        for (int band = 0; band < regionCount; ++band) {
            // Regions are rows and bands are numbered columns: region 1, band 2 comes from row 1
            // of "dollarScale2" and "greenRate2".
            bounds.push_back(schema.ReadInt(table, "dollarScale" + std::to_string(band), r));
            rates.push_back(schema.ReadInt(table, "greenRate" + std::to_string(band), r));
        }
    }
}

int WheelData::CheckDollarRate(int dropBall, int dollar) const {
    int region = 0;
    for (size_t r = 0; r < dropBallCount.size(); ++r) {
        // Bounds are inclusive and the first match wins, so they must rise: with bounds 10, 20,
        // 50, a count of 20 gives region 1, and 60 keeps region 0.
        if (dropBallCount[r] >= dropBall) {
            region = static_cast<int>(r);
            break;
        }
    }
    int p = 0;
    const auto bounds = dollarDictionary.find(region);
    const auto rates = greenRateDictionary.find(region);
    if (bounds != dollarDictionary.end() && rates != greenRateDictionary.end()) {
        for (size_t band = 0; band < bounds->second.size() && band < rates->second.size(); ++band) {
            if (bounds->second[band] >= dollar) {
                p = rates->second[band];
                break;
            }
        }
    }
    engine::Log::Info("美币概率:" + std::to_string(p) + "---dropBall:" + std::to_string(dropBall));
    return p;
}
