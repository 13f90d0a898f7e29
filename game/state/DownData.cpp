/*
 * Loads a comma-separated table from the network or from the shipped copy and serves its cells by
 * row id and column name. Init starts a timed fallback routine and a download side by side; the
 * answer to the download stops the routine and hands the text to a worker, whose rows Update or
 * FinishParsing later moves into Array. The worker runs static functions on its own arguments and
 * leaves the loader's members alone. A process-wide list of started loaders backs the readiness
 * query. Lookups turn bad cells into empty text, a fallback or a limited count.
 */
#include "game/state/DownData.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "framework/core/SaverStream.h"
#include "game/state/GameConstData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>

namespace {

// The tables the game scene reads; it may start once each has a ready loader.
constexpr std::string_view kGameTables[] = {"config", "slot", "wheel", "zodiac"};

// Every loader that has started, for the readiness query; destroyed ones read as null and are dropped.
std::vector<engine::Handle<DownData>>& StartedLoaders() {
    static std::vector<engine::Handle<DownData>> sLoaders;
    return sLoaders;
}

} // namespace

// ---- Loading ----------------------------------------------------------------------------------------------

void DownData::Init() {
    if (dataName.empty()) {
        engine::Log::Error("a configuration table loader was started without a table name");
        return;
    }
    // A load can be pending in three places: the request, the fallback wait and the worker. Each
    // of them blocks a second Init, which would otherwise start a rival load with the same staging
    // file.
    if (mRequest != 0 || IsRoutineRunning(mFallBack) || mWorker) {
        engine::Log::Warning("table \"" + dataName + "\" is already loading");
        return;
    }
    engine::Engine& engine = GetEngine();
    // Array is not cleared, so rows of an earlier load stay readable while IsReady already reports
    // false.
    mReady = false;
    std::vector<engine::Handle<DownData>>& loaders = StartedLoaders();
    // The loader's own entry is removed with the dead ones, so starting it again leaves one entry,
    // not two.
    std::erase_if(loaders, [this](const engine::Handle<DownData>& loader) {
        return loader.Get() == nullptr || loader.Get() == this;
    });
    loaders.emplace_back(this);

    if (engine.DataDir().empty()) {
        fileSaveUrl.clear();
        engine::Log::Info("table \"" + dataName + "\": no persistent data directory, no staging file");
    } else {
        fileSaveUrl = engine.DataDir() + "/" + dataName + ".txt";
    }

    mFallBack = StartRoutine(LocalFallBack());
    const std::string url = GameConstData::ResourceUrl + dataName + ".txt";
    // The callback holds a handle instead of `this`: if the answer comes after the loader is gone,
    // Get gives null and the answer is dropped.
    engine::Handle<DownData> self(this);
    engine::HttpRequest request = engine::HttpRequest::Get(url, [self, url](engine::HttpResponse& response) {
        if (DownData* loader = self.Get()) {
            loader->OnDownloaded(response, url);
        }
    });
    request.timeoutSeconds = downloadTimeoutSeconds;
    request.maxBodyBytes = maxTableBytes;
    mRequest = engine.Service<engine::HttpClient>().Send(std::move(request));
}

bool DownData::AllTablesReady() {
    std::vector<engine::Handle<DownData>>& loaders = StartedLoaders();
    // Dead handles must go first, because the lambda below dereferences each loader without a
    // check.
    std::erase_if(loaders, [](const engine::Handle<DownData>& loader) { return loader.Get() == nullptr; });
    return std::all_of(std::begin(kGameTables), std::end(kGameTables), [&](std::string_view name) {
        return std::any_of(loaders.begin(), loaders.end(), [&](const engine::Handle<DownData>& loader) {
            return loader->dataName == name && loader->IsReady();
        });
    });
}

void DownData::FinishParsing() {
    // A loader still waiting for its download has no worker and returns at once, so this blocks on
    // parsing, not on the network.
    for (const engine::Handle<DownData>& loader : StartedLoaders()) {
        if (loader) {
            loader->TakeWorkerTable(true);
        }
    }
}

void DownData::Update() {
    TakeWorkerTable(false);
}

// The one place where a worker's rows reach Array: Update polls through it and FinishParsing
// blocks through it.
void DownData::TakeWorkerTable(bool wait) {
    if (!mWorker) {
        return;
    }
    if (!mWorker->valid()) {
        mWorker.reset(); // a copy of this loader, made while the worker ran, took the table
        return;
    }
    // The zero wait merely polls. Process is started with std::launch::async, so the status cannot
    // be deferred, which would never become ready here.
    if (wait || mWorker->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // Taking the result makes the shared future invalid, which is how a copy of this loader
        // notices that the rows are gone. mReady follows the assignment, so a ready loader has its
        // new rows in place.
        Array = mWorker->get();
        mWorker.reset();
        mReady = true;
    }
}

void DownData::OnDestroy() {
    // The validity check matters because waiting on a future whose result was already taken is
    // undefined. The finished rows are discarded.
    if (mWorker && mWorker->valid()) {
        mWorker->wait(); // it writes the staging file: let it finish before anything else may
        mWorker.reset();
    }
    if (mRequest != 0) {
        // The client is looked up and checked for null, so when none is found the request is
        // merely forgotten.
        if (engine::HttpClient* http = GetEngine().FindService<engine::HttpClient>()) {
            http->Cancel(mRequest);
        }
        mRequest = 0;
    }
}

engine::Routine DownData::LocalFallBack() {
    co_await engine::Wait(kFallBackSeconds);
    // The routine does not suspend again, so it lets go of its handle: Init no longer sees a
    // pending wait, and a late download has nothing to stop.
    mFallBack = {};
    if (std::optional<std::string> copy = BuiltInCopy()) {
        Array = ParseRows(Stage(dataName, fileSaveUrl, *copy));
        engine::Log::Info("读取本地配置1");
    }
    // Set even when the shipped copy is missing, since AllTablesReady would otherwise stay false
    // and hold the game scene back.
    mReady = true;
}

// Stops the fallback before the worker starts, so the two do not write the staging file at the
// same time. The shipped copy is read here, on the calling thread, and passed by value. A failed
// request goes to the worker too: its reason travels in `problem` and makes Process pick the
// shipped copy.
void DownData::OnDownloaded(engine::HttpResponse& response, const std::string& url) {
    mRequest = 0;
    StopRoutine(mFallBack);
    mFallBack = {};
    std::string problem;
    if (response.error != engine::HttpError::None) {
        problem = std::string(engine::HttpErrorName(response.error)) +
                  (response.errorText.empty() ? "" : ": " + response.errorText);
    } else if (!response.Ok()) {
        problem = "status " + std::to_string(response.status);
    }
    // The body is handed over, not copied: checking, staging and parsing it would stall the frame.
    mWorker = std::make_shared<std::future<Rows>>(std::async(std::launch::async, &DownData::Process, dataName,
                                                             fileSaveUrl, url, std::move(problem),
                                                             std::move(response.body), BuiltInCopy()));
}

// Both outcomes end in Stage and ParseRows and differ just in the text used. A problem found
// earlier is kept and the body is then not examined, so the log names the first cause. With
// neither a usable body nor a shipped copy the result has no rows.
DownData::Rows DownData::Process(std::string name, std::string path, std::string url, std::string problem,
                                 std::vector<std::uint8_t> body, std::optional<std::string> shipped) {
    const std::string text(body.begin(), body.end());
    body = {};
    if (problem.empty()) {
        problem = RejectReason(text, shipped);
    }
    if (problem.empty()) {
        engine::Log::Info("读取服务器配置");
        return ParseRows(Stage(name, path, text));
    }
    engine::Log::Warning("table \"" + name + "\": the download of " + url + " cannot be used (" + problem +
                         "); using the shipped copy");
    engine::Log::Info("读取本地配置2");
    return shipped ? ParseRows(Stage(name, path, *shipped)) : Rows();
}

std::optional<std::string> DownData::BuiltInCopy() const {
    const std::string path = "data/" + dataName;
    std::optional<std::string> text = GetEngine().GetResources().LoadText(path);
    if (!text) {
        engine::Log::Error("table \"" + dataName + "\": the shipped copy \"" + path + "\" is missing");
    }
    return text;
}

// Parses the text just to judge it; Process later parses what Stage returns. Extra columns or
// another column order are accepted, because lookups find columns by name.
std::string DownData::RejectReason(const std::string& text, const std::optional<std::string>& shipped) {
    if (text.empty()) {
        return "empty body";
    }
    const Rows candidate = ParseRows(text);
    // The smallest useful header is the id cell plus one name. This check also makes
    // `names.begin() + 1` valid below.
    if (candidate.empty() || candidate.front().size() < 2) {
        return "no column names in the first line";
    }
    if (candidate.size() < 2) {
        return "no rows";
    }
    // Column 0 holds the row ids; its header names no column.
    const std::vector<std::string>& names = candidate.front();
    const auto hasColumn = [&](const std::string& name) {
        return std::find(names.begin() + 1, names.end(), name) != names.end();
    };
    // A table the game can use names at least every column of the copy shipped with it; an error page or
    // a table of another kind does not.
    if (!shipped) {
        return {};
    }
    const Rows expected = ParseRows(*shipped);
    std::string missing;
    int missingCount = 0;
    if (!expected.empty()) {
        const std::vector<std::string>& header = expected.front();
        for (size_t column = 1; column < header.size(); ++column) {
            if (!hasColumn(header[column])) {
                // Counting continues after the third name while the listing stops: five missing
                // columns give the total 5, three quoted names and ", ...".
                if (++missingCount <= 3) {
                    missing += (missing.empty() ? "\"" : ", \"") + header[column] + "\"";
                }
            }
        }
    }
    if (missingCount > 0) {
        return std::to_string(missingCount) + " expected column(s) missing: " + missing +
               (missingCount > 3 ? ", ..." : "");
    }
    return {};
}

std::string DownData::Stage(const std::string& name, const std::string& path, const std::string& text) {
    if (path.empty()) {
        return text;
    }
    try {
        // The writer is closed before the reader opens the same path, so the finished file is
        // read. An exception from either stream ends in the catch below, which returns the text
        // unchanged.
        Corvane::SaverWriteStream out(path);
        out.Write(text);
        out.Close();
        return Corvane::SaverReadStream(path).ReadToEnd();
    } catch (const std::exception& error) {
        engine::Log::Warning("table \"" + name + "\": the staging file failed (" + error.what() +
                             "); the table is used as received");
        return text;
    }
}

// ---- Parsing and lookups ----------------------------------------------------------------------------------

void DownData::Parse(std::string_view text) {
    Array = ParseRows(text);
}

// Each line gives at least one cell, as the inner loop adds a cell before it tests for the end;
// GetDataByIdAndName relies on this when it calls front(). The line "0,5," gives three cells, the
// last one empty, and a blank line between others gives a row with one empty cell.
DownData::Rows DownData::ParseRows(std::string_view text) {
    Rows rows;
    // Some editors save tables with a byte-order mark; it must not become part of the first header name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        // For a last line without a break, find gives npos: substr then takes the whole rest, and
        // text becomes empty, which ends the loop.
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<std::string>& row = rows.emplace_back();
        while (true) {
            size_t comma = line.find(',');
            row.emplace_back(line.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            line.remove_prefix(comma + 1);
        }
    }
    return rows;
}

bool DownData::HasColumn(const std::string& strName) const {
    if (Array.empty()) {
        return false;
    }
    const std::vector<std::string>& header = Array.front();
    for (size_t column = 1; column < header.size(); ++column) {
        if (header[column] == strName) {
            return true;
        }
    }
    return false;
}

std::string DownData::GetDataByIdAndName(int nId, const std::string& strName) const {
    if (Array.size() < 2) {
        return {};
    }
    const std::vector<std::string>& header = Array.front();
    // The search starts at 1, so the header above the ids cannot be asked for. Of two columns with
    // the same name the left one is used.
    size_t column = 1;
    while (column < header.size() && header[column] != strName) {
        ++column;
    }
    if (column >= header.size()) {
        return {};
    }
    // Ids are compared as text: a row "1" is found for 1, a row "01" is not.
    const std::string id = std::to_string(nId);
    for (size_t row = 1; row < Array.size(); ++row) {
        const std::vector<std::string>& cells = Array[row];
        if (cells.front() == id) {
            // Rows are not padded to the header's length, so a short row can lack this column.
            return column < cells.size() ? cells[column] : std::string();
        }
    }
    return {};
}

std::optional<int> DownData::ParseInt(std::string_view cell) {
    int value = 0;
    const char* end = cell.data() + cell.size();
    // from_chars accepts a leading minus but no plus sign or blanks, and reports a value beyond
    // int as an error. Comparing stop with end refuses leftovers: "12a" stops after 12.
    auto [stop, error] = std::from_chars(cell.data(), end, value);
    if (cell.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The items are views into the caller's text, which must outlive them. Splitting "3/5/" at '/'
// gives "3", "5" and an empty item.
std::vector<std::string_view> DownData::Split(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    while (true) {
        const size_t at = text.find(separator);
        items.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return items;
        }
        text.remove_prefix(at + 1);
    }
}

int DownData::GetIntByIdAndName(int nId, const std::string& strName, int fallback) const {
    const std::string cell = GetDataByIdAndName(nId, strName);
    // A missing row or column arrives as empty text and fails here just like a malformed cell, so
    // the warning quotes the cell to tell them apart from bad text.
    const std::optional<int> value = ParseInt(cell);
    if (!value) {
        engine::Log::Warning("table \"" + dataName + "\" row " + std::to_string(nId) + " column \"" +
                             strName + "\": \"" + cell + "\" is not an integer; using " +
                             std::to_string(fallback));
        return fallback;
    }
    return *value;
}

int DownData::GetCountByName(const std::string& countColumn, int limit) const {
    // An unreadable cell has already been logged and comes back as 0, so it passes the range check
    // without a second warning. With a limit of 6, a count of 4 stays 4, 9 becomes 6 and -2
    // becomes 0.
    const int count = GetIntByIdAndName(0, countColumn, 0);
    if (count < 0 || count > limit) {
        const int used = count < 0 ? 0 : limit;
        engine::Log::Warning("table \"" + dataName + "\" column \"" + countColumn + "\": count " +
                             std::to_string(count) + " does not fit the table; using " +
                             std::to_string(used));
        return used;
    }
    return count;
}
