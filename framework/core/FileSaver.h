#pragma once

#include "engine/core/Engine.h"
#include "framework/core/ActionDo.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameElement.h"
#include "framework/core/IDataSaver.h"
#include "framework/core/SaverStream.h"
#include "framework/core/TLogger.h"
#include "framework/core/TimerVo.h"
#include "framework/core/UTimer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Corvane {

/// A record of type T kept in one file of the current engine's persistent data directory, written in
/// batches: Save only remembers the record, and the flush (Checker) writes the last one given every 60
/// frames and when the application goes to the background (EventId::kAppPause on the Default table).
/// Subclasses choose the format through the streams.
///
/// T is any default-constructible, copyable type that nlohmann::json converts both ways, through
/// to_json/from_json found next to T (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(T, fields...) does
/// it and lets older files that lack a field load with that field's default).
///
/// Without a persistent data directory (an engine made without one) the saver has no file: flushes drop
/// the record with an error line and Load gives a default record. Main thread only; construct it while
/// an engine runs and keep it alive as long as records are saved.
template <typename T> class FileSaver : public IDataSaver<T> {
public:
    /// A saver of the file pName in the persistent data directory.
    explicit FileSaver(std::string_view pName) : mName(pName) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr || engine->DataDir().empty()) {
            TLogger::Warning("FileSaver: no persistent data directory; \"" + mName +
                             "\" will not be written");
        } else {
            filename = engine->DataDir() + "/" + mName;
        }
        ArmFlush();
    }
    /// Stops the flushes of this saver.
    ~FileSaver() override {
        if (OwnsFlushTimer()) {
            UTimer::Remove(mFlushTimer);
        }
        if (mPauseTable != nullptr) {
            mPauseTable->Remove(EventId::kAppPause, FlushCallback());
        }
    }
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    /// Remembers pData as the record to write at the next flush; nothing is written now.
    void Save(const T& pData) override {
        data = pData;
        // Timers and listeners may have been cleared (or the engine replaced) since construction; a
        // pending record must still reach the file.
        ArmFlush();
    }
    /// The flush: writes the pending record, if any. A failure is logged and the record dropped.
    virtual void Checker() = 0;
    bool Load(T& pData) override = 0;
    /// Deletes the file.
    void Delete() override {
        if (filename.empty()) {
            return;
        }
        std::error_code ec;
        std::filesystem::remove(filename, ec);
        if (ec) {
            TLogger::Warning("FileSaver: cannot delete " + filename + ": " + ec.message());
        }
    }

    /// The file's full path; empty without a persistent data directory.
    const std::string& FilePath() const { return filename; }

protected:
    virtual std::unique_ptr<SaverWriteStream> GetWriteStream() = 0;
    virtual std::unique_ptr<SaverReadStream> GetReadStream() = 0;

    /// The file name as given at construction.
    const std::string& Name() const { return mName; }

    std::string filename;
    /// The record waiting to be written.
    std::optional<T> data;

private:
    ActionDo::EventCallback<> FlushCallback() {
        return ActionDo::EventCallback<>::Bind<&FileSaver::Checker>(this);
    }

    bool OwnsFlushTimer() {
        // A handle is pooled once its timer ends: the callback tells whether it is still this saver's.
        return UTimer::Contains(mFlushTimer) && mFlushTimer->data.callback == FlushCallback();
    }

    void ArmFlush() {
        if (!OwnsFlushTimer()) {
            mFlushTimer = UTimer::ActionLate(FlushCallback(), 0, -1, 60);
        }
        std::shared_ptr<EventCenter> table = EventCenter::Get(GameElement::Default);
        if (table != mPauseTable) {
            table->Add(EventId::kAppPause, FlushCallback());
            mPauseTable = std::move(table);
        }
    }

    std::string mName;
    TimerVo* mFlushTimer = nullptr;
    std::shared_ptr<EventCenter> mPauseTable;
};

} // namespace Corvane
