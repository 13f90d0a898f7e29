#pragma once

#include "engine/base/Handle.h"

#include <map>
#include <vector>

class DownData;

/// The "wheel" table: how likely a wheel box turns green (a dollar box), by the dropped-ball count (the
/// region) and the dollar balance (the band within the region). Loaded once by InitData and kept for the
/// life of the process. Unreadable cells are logged (table, row, column) and take the fallback named at
/// each field. Main thread only.
class WheelData {
public:
    /// The process-wide instance, created on first use.
    static WheelData& Instance();

    /// Where the "wheel" table is read from; not owned. The "wheel" loader sets itself here.
    void SetWheelTable(engine::Handle<DownData> wheelTable);
    /// The table set by SetWheelTable, or nullptr when none is set or it has been destroyed.
    DownData* WheelTable() const;

    /// Reads the regions and their bands from the table; later calls change nothing once regions are
    /// loaded. Called when the game scene starts.
    void InitData();
    /// The green percentage (0..100 as the table gives it) for this dropped-ball count and dollar balance
    /// (cents): region = first dropBallCount bound at or above dropBall (region 0 when none is), then the
    /// greenRate of the region's first dollarScale bound at or above dollar (0 when none is).
    int CheckDollarRate(int dropBall, int dollar) const;

    /// Upper bounds of the dropped-ball count, one per region (unreadable: -1, never selected).
    std::vector<int> dropBallCount;
    /// Dollar bands per region (unreadable: 0).
    int regionCount = 0;
    /// Region to the upper bounds (cents) of its dollar bands (unreadable: -1, never selected).
    std::map<int, std::vector<int>> dollarDictionary;
    /// Region to the green percentage of each band (unreadable: 0).
    std::map<int, std::vector<int>> greenRateDictionary;

private:
    engine::Handle<DownData> mWheelTable;
};
