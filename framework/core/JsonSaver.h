#pragma once

#include "framework/core/FileSaver.h"
#include "framework/core/SaverStream.h"
#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvane {

/// A FileSaver whose file is the record's compact JSON text, UTF-8 without a byte-order mark, nothing
/// else. A file that does not hold a record (cut short, foreign, empty) loads as a default record with a
/// log line and stays as it is until the next Save is flushed. A record still pending when the saver is
/// destroyed is written then (a subclass that changes the streams must flush in its own destructor).
template <typename T> class JsonSaver : public FileSaver<T> {
public:
    /// A saver of the file pName in the persistent data directory.
    explicit JsonSaver(std::string_view pName) : FileSaver<T>(pName) {}
    ~JsonSaver() override { JsonSaver::Checker(); }

    /// Writes the pending record as JSON, if any; a failure is logged and the record dropped.
    void Checker() override {
        if (!this->data) {
            return;
        }
        const std::optional<T> pending = std::move(this->data);
        this->data.reset();
        if (this->filename.empty()) {
            TLogger::Error("JsonSaver: no persistent data directory; the record of \"" + this->Name() +
                           "\" is dropped");
            return;
        }
        try {
            const std::string text = nlohmann::json(*pending).dump();
            std::unique_ptr<SaverWriteStream> stream = this->GetWriteStream();
            stream->Write(text);
            stream->Close();
        } catch (const std::exception& e) {
            TLogger::LogEx(e, "");
        }
    }

    /// Reads the file; false, with a default record, when there is none or it holds no record.
    bool Load(T& pData) override {
        TLogger::Debug(this->filename);
        std::error_code ec;
        if (this->filename.empty() || !std::filesystem::exists(this->filename, ec)) {
            pData = T{};
            return false;
        }
        try {
            const std::string text = this->GetReadStream()->ReadToEnd();
            if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
                TLogger::Warning("JsonSaver: " + this->filename + " holds no record; a new one is used");
                pData = T{};
                return false;
            }
            const nlohmann::json json = nlohmann::json::parse(text);
            if (json.is_null()) {
                TLogger::Warning("JsonSaver: " + this->filename + " holds no record; a new one is used");
                pData = T{};
                return false;
            }
            pData = json.get<T>();
            return true;
        } catch (const std::exception& e) {
            TLogger::LogEx(e, this->filename);
            pData = T{};
            return false;
        }
    }

protected:
    std::unique_ptr<SaverWriteStream> GetWriteStream() override {
        return std::make_unique<SaverWriteStream>(this->filename);
    }
    std::unique_ptr<SaverReadStream> GetReadStream() override {
        return std::make_unique<SaverReadStream>(this->filename);
    }
};

} // namespace Corvane
