#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct HttpResponse;
}

/// One configuration table (comma-separated text with a header row) and its lookups by row id and column
/// name. The loaders of the four tables derive from it and differ only in dataName.
///
/// Loading (Init) downloads GameConstData::ResourceUrl + dataName + ".txt" and, side by side, waits
/// kFallBackSeconds of game time before putting the shipped copy (resource "data/" + dataName) in place.
/// A download that arrives first is used alone; a later one replaces the shipped copy. A download that
/// fails, is not a 2xx answer, or is not a table with at least the shipped copy's columns and one row is
/// logged and the shipped copy is used. Whatever is used is written to the staging file fileSaveUrl and
/// read back from it. A download has downloadTimeoutSeconds and maxTableBytes; past either it is logged
/// with the table's name and counts as failed. A downloaded body is checked, staged and parsed on a
/// worker thread, and the table it gives is put in place by the next Update.
class DownData : public engine::ComponentOf<DownData> {
public:
    /// Game seconds after Init at which the shipped copy is put in place when no download has arrived.
    static constexpr double kFallBackSeconds = 1.5;
    /// Seconds a download may take before it is given up.
    static constexpr double kDownloadTimeoutSeconds = 10.0;
    /// Most bytes of a downloaded table; the shipped tables are a few kilobytes.
    static constexpr std::size_t kMaxTableBytes = 4u * 1024u * 1024u;

    /// Starts loading the table named dataName on the current engine (main thread, once).
    void Init();
    /// True once a table is in place (downloaded or shipped), or neither source could give one (logged as
    /// an error; the table then stays empty and every lookup reads "").
    bool IsReady() const { return mReady; }
    /// True when a live loader of each of "config", "slot", "wheel" and "zodiac" is ready: the game scene
    /// may read the tables. The loading scene holds the game scene back until then.
    static bool AllTablesReady();
    /// Waits for every started loader whose download is being checked and parsed on a worker, and puts
    /// its table in place. The loading scene calls it once its bar is full, so that the frame the game
    /// scene opens on depends on the game's clock, not on how fast a worker thread was.
    static void FinishParsing();

    /// Puts in place the table that the worker made of a download, once it is done.
    void Update() override;
    void OnDestroy() override;

    /// Replaces the table with `text`: lines end in LF or CR LF, a final line break adds no row, every
    /// line is split at every "," with no quoting or trimming. Line 0 is the header.
    void Parse(std::string_view text);

    /// The cell of the first row whose id (cell 0) is the decimal text of nId, in the column named strName;
    /// "" when the row, the column or the cell is missing.
    std::string GetDataByIdAndName(int nId, const std::string& strName) const;
    /// The same cell read as a decimal integer; an empty or malformed cell logs a warning naming the table,
    /// row and column and gives `fallback`.
    int GetIntByIdAndName(int nId, const std::string& strName, int fallback = 0) const;
    /// Row 0 of countColumn read as the number of entries of a list that the table holds: an unreadable
    /// or negative count reads as 0 and one above `limit` as `limit`, each with a warning.
    int GetCountByName(const std::string& countColumn, int limit) const;
    /// Number of rows after the header.
    int DataRowCount() const { return Array.empty() ? 0 : static_cast<int>(Array.size()) - 1; }
    /// Number of cells of the header.
    int ColumnCount() const { return Array.empty() ? 0 : static_cast<int>(Array.front().size()); }
    /// A cell's text read as a decimal integer with nothing else in it; nullopt when it is not one.
    static std::optional<int> ParseInt(std::string_view cell);
    /// The items of a text that holds a list, separated by `separator` (one item, possibly empty, when
    /// none).
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    /// Split at '/', the separator of the tables' list cells.
    static std::vector<std::string_view> SplitAtSlash(std::string_view cell) { return Split(cell, '/'); }
    /// Whether the header names a column strName.
    bool HasColumn(const std::string& strName) const;

    using Rows = std::vector<std::vector<std::string>>;
    /// Why `text` cannot replace a table whose shipped copy is `shipped`, or "" when it can.
    static std::string RejectReason(const std::string& text, const std::optional<std::string>& shipped);
    /// The worker's part of a download: checks the body (unless `problem` already rules it out), falls
    /// back to `shipped` when it cannot be used, and stages and parses what is used.
    static Rows Process(std::string name, std::string path, std::string url, std::string problem,
                        std::vector<std::uint8_t> body, std::optional<std::string> shipped);

    /// The table's name ("config", "slot", "wheel", "zodiac").
    std::string dataName;
    /// The staging file path; "" until loading starts.
    std::string fileSaveUrl;
    /// The parsed table: rows of cells, row 0 the header.
    std::vector<std::vector<std::string>> Array;
    /// This loader's download time-out and size limit; set before it starts.
    double downloadTimeoutSeconds = kDownloadTimeoutSeconds;
    std::size_t maxTableBytes = kMaxTableBytes;

private:
    /// Puts the worker's table in place when it is done, or, with `wait`, once it is.
    void TakeWorkerTable(bool wait);

    engine::Routine LocalFallBack();
    void OnDownloaded(engine::HttpResponse& response, const std::string& url);
    /// The shipped copy's text, or nothing (logged as an error) when it is missing.
    std::optional<std::string> BuiltInCopy() const;
    /// The rows of `text` as Parse reads them.
    static Rows ParseRows(std::string_view text);
    /// Writes `text` to the staging file `path` (none when empty) and returns what reads back from it.
    static std::string Stage(const std::string& name, const std::string& path, const std::string& text);

    engine::RoutineHandle mFallBack;
    /// The running download's engine::HttpRequestId; 0 when none runs.
    std::uint64_t mRequest = 0;
    bool mReady = false;
    /// The table a worker is making of the last download; shared so that the component stays copyable.
    std::shared_ptr<std::future<Rows>> mWorker;
};
