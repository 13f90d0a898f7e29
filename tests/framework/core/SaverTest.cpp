/*
 * Exercises the plain and the encrypted record saver through real files. A record given to Save
 * stays pending until the flush timer, a pause event or the end of the saver writes it, and Load
 * reads the file back. The typed tests hold both savers to the same rules for batching, leftover
 * temporary files, damaged files and lifetime. The format tests then pin the bytes on disk,
 * deriving the key separately and decrypting with the openssl command. Deployment settings are
 * shared by the whole process, so the fixture reloads them around its tests.
 */
#include "framework/core/EncryptedJsonSaver.h"
#include "framework/core/JsonSaver.h"
#include "framework/core/PlayerData.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameElement.h"
#include "framework/core/UTimer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Corvane::EncryptedJsonSaver;
using Corvane::JsonSaver;

namespace {

// A small record with a number, a text and a list, whose default value is what a failed Load has
// to leave behind.
struct Score {
    int points = 0;
    std::string name;
    std::vector<int> signs;
    bool operator==(const Score&) const = default;
};
// The WITH_DEFAULT form takes a field that the JSON lacks from a default Score instead of
// throwing, which lets older files load.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Score, points, name, signs)

const Score kAries{7, "Aries", {1, 2}};
const Score kTaurus{9, "Taurus", {3}};
const Score kGemini{11, "Gemini", {}};
constexpr const char* kFile = "scores";

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The dispatch runs the savers' listeners before it returns, so a test can look at the file
// straight afterwards without running frames.
void AppPause() {
    Corvane::EventCenter::Get(Corvane::GameElement::Default)->Dispatch(Corvane::EventId::kAppPause);
}

// The warning and error lines of a capture: every load logs the file's name as information.
std::vector<std::string> Reports(const testsupport::LogCapture& log) {
    std::vector<std::string> reports;
    for (const testsupport::LogCapture::Line& line : log.Lines()) {
        if (line.level != engine::LogLevel::Info) {
            reports.push_back(line.text);
        }
    }
    return reports;
}
// Whether a warning or error line contains `part`.
bool Reported(const testsupport::LogCapture& log, const std::string& part) {
    const std::vector<std::string> reports = Reports(log);
    return std::any_of(reports.begin(), reports.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// An engine on a fresh data directory, with the shipped development secrets.
class SaverFixture : public ::testing::Test {
protected:
    // Loads the secrets anew because another test in the process may have changed the shared
    // settings.
    void SetUp() override {
        engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
    }
    void TearDown() override {
        engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
    }
    std::filesystem::path FilePath() const { return mDir.Path() / kFile; }

    // Declared before the engine because the engine's options take its path; members are destroyed
    // in reverse, so the directory also outlives the engine.
    testsupport::TempDir mDir;
    engine::Engine mEngine{engine::EngineOptions{mDir.Str(), "", 1}};
};

// Runs each typed test once per saver type; inherited members need this-> there because the base
// class depends on the type parameter.
template <typename Saver> class BothSaversTest : public SaverFixture {};
using SaverTypes = ::testing::Types<JsonSaver<Score>, EncryptedJsonSaver<Score>>;
TYPED_TEST_SUITE(BothSaversTest, SaverTypes);

TYPED_TEST(BothSaversTest, SavesWithinSixtyFramesMakeOneWriteOfTheLastRecord) {
    TypeParam saver(kFile);
    EXPECT_EQ(saver.FilePath(), this->FilePath().string());
    // The three saves fall at frames 0, 20 and 40, and the runs add up to 20 + 20 + 19 = 59
    // frames, one short of the flush. A later save replaces the pending record and doesn't restart
    // the count.
    saver.Save(kAries);
    this->mEngine.RunFrames(20);
    saver.Save(kTaurus);
    this->mEngine.RunFrames(20);
    saver.Save(kGemini);
    this->mEngine.RunFrames(19);
    EXPECT_FALSE(std::filesystem::exists(this->FilePath())) << "nothing is written before frame 60";
    this->mEngine.RunFrame(1.0f / 60.0f);
    Score loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kGemini);

    // With the file gone, a second flush that wrote the old record again would bring it back into
    // view.
    std::filesystem::remove(this->FilePath());
    this->mEngine.RunFrames(60);
    EXPECT_FALSE(std::filesystem::exists(this->FilePath())) << "a flush with nothing pending writes nothing";

    // Writing goes through a temporary file beside the record, and none may remain once the write
    // is done.
    for (const auto& entry : std::filesystem::directory_iterator(this->mDir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TYPED_TEST(BothSaversTest, GoingToTheBackgroundWritesThePendingRecordAtOnce) {
    TypeParam saver(kFile);
    saver.Save(kTaurus);
    AppPause();
    Score loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kTaurus);
}

TYPED_TEST(BothSaversTest, AWriteRemovesTheTemporaryFilesThatKilledWritesOfItsRecordLeft) {
    struct Case {
        const char* name;
        bool directory;
        bool removed;
    };
    // A leftover counts as the record's own only if its name is the record's file name, .tmp- and
    // exactly six letters or digits; anything longer, shorter or differently named has to survive.
    const std::vector<Case> cases = {
        {"scores.tmp-Ab12Cd", false, true},
        {"scores.tmp-000000", false, true},
        {"scores.tmp-Ab12C", false, false},   // five letters
        {"scores.tmp-Ab12Cde", false, false}, // seven
        {"scores.tmp-Ab_2Cd", false, false},  // not a letter mkostemp uses
        {"scores.tmp-Ab12Cd.bak", false, false},
        {"scores2.tmp-Ab12Cd", false, false}, // another record's
        {"other.tmp-Ab12Cd", false, false},
        {"scores.tmp-Dir123", true, false}, // a directory is never ours
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = this->mDir.Path() / c.name;
        if (c.directory) {
            std::filesystem::create_directory(path);
        } else {
            // Half a JSON object, as a write that was cut off would leave it.
            WriteBytes(path, "{\"points\":");
        }
    }
    testsupport::LogCapture log;
    // The leftovers are in place before the saver is built and are looked at after its first
    // write, so the test doesn't tell which of the two steps removes them.
    TypeParam saver(kFile);
    saver.Save(kAries);
    AppPause();

    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(this->mDir.Path() / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(Reported(log, "scores.tmp-Ab12Cd, left by an interrupted save"));
    Score loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kAries);
}

TYPED_TEST(BothSaversTest, AFileThatHoldsNoRecordLoadsAsADefaultRecordAndIsKept) {
    struct Case {
        const char* name;
        // Takes the path of a good file and spoils it in place; the lambdas capture nothing, so
        // they convert to plain function pointers.
        void (*damage)(const std::filesystem::path&);
    };
    const std::vector<Case> cases = {
        {"cut to 10 bytes", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 10); }},
        {"empty", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 0); }},
        {"foreign", [](const std::filesystem::path& p) { WriteBytes(p, R"({"points":"many"})"); }},
        {"binary", [](const std::filesystem::path& p) { WriteBytes(p, std::string(40, '\xC3')); }},
    };
    TypeParam saver(kFile);
    // Starts from a filled record so that the check below shows Load resetting its argument on
    // failure, not merely leaving it alone.
    Score loaded = kAries;
    EXPECT_FALSE(saver.Load(loaded)) << "missing file";
    EXPECT_EQ(loaded, Score{});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saver.Save(kAries);
        AppPause();
        c.damage(this->FilePath());
        // Keeps the spoiled bytes for comparison, since the file has to stay exactly like this
        // after the failed load.
        const std::string damaged = ReadBytes(this->FilePath());
        testsupport::LogCapture log;
        loaded = kTaurus;
        EXPECT_FALSE(saver.Load(loaded));
        EXPECT_EQ(loaded, Score{});
        EXPECT_TRUE(Reported(log, this->FilePath().string())) << "the bad file is named";
        // Two flush periods pass, enough to expose a saver that queued the default record after
        // the failed load and wrote it over the bad file.
        this->mEngine.RunFrames(120);
        EXPECT_EQ(ReadBytes(this->FilePath()), damaged) << "kept until the game saves anew";
    }
}

TYPED_TEST(BothSaversTest, APendingRecordIsWrittenWhenTheSaverGoes) {
    {
        // No frame runs and no pause is sent inside this scope, so the destructor alone can have
        // written the record.
        TypeParam saver(kFile);
        saver.Save(kGemini);
    }
    EXPECT_EQ(Corvane::UTimer::current()->TimerCount(), 0) << "its flush timer ends with it";
    AppPause(); // its listener is gone too
    TypeParam reader(kFile);
    Score loaded;
    ASSERT_TRUE(reader.Load(loaded));
    EXPECT_EQ(loaded, kGemini);
}

TYPED_TEST(BothSaversTest, FlushesResumeAfterTheTimersWereCleared) {
    TypeParam saver(kFile);
    // This drops the timer that the saver set up when it was built, so Save has to see to it that
    // a flush timer is running again.
    Corvane::UTimer::current()->ClearData(Corvane::ClearState::Restart);
    saver.Save(kAries);
    this->mEngine.RunFrames(60);
    Score loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kAries);
}

class SaverFormatTest : public SaverFixture {};

TEST_F(SaverFormatTest, ThePlainFileIsTheRecordsJsonText) {
    JsonSaver<Score> saver(kFile);
    saver.Save(kAries);
    AppPause();
    // The names come out in alphabetical order, not in the order of the struct, because
    // nlohmann::json keeps object keys sorted.
    EXPECT_EQ(ReadBytes(FilePath()), R"({"name":"Aries","points":7,"signs":[1,2]})");

    // Fields missing from an older file keep their defaults.
    WriteBytes(FilePath(), R"({"points":3})");
    Score loaded = kTaurus;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, (Score{3, "", {}}));
}

std::string Hex(const std::string& bytes) {
    std::string hex;
    char digits[3];
    for (char byte : bytes) {
        // Without the cast a negative char would be widened with its sign: C3 would become
        // ffffffc3 and be cut to ff by the three-byte buffer.
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

// The key as the format defines it, derived here independently of the saver.
std::string HexKey() {
    const engine::DeploymentSettings& settings = engine::DeploymentSettings::Instance();
    const std::string password = settings.Get("saver.password");
    const std::string saltHex = settings.Get("saver.salt");
    std::vector<unsigned char> salt;
    // Reads two digits per byte, so 64 digits give the 32 bytes checked below; a single digit left
    // over at the end would be skipped.
    for (size_t i = 0; i + 1 < saltHex.size(); i += 2) {
        salt.push_back(static_cast<unsigned char>(std::stoi(saltHex.substr(i, 2), nullptr, 16)));
    }
    EXPECT_EQ(password.size(), 17u);
    EXPECT_EQ(salt.size(), 32u);
    // AES-256 takes a key of 32 bytes, and the derivation fills exactly the size this string has.
    std::string key(32, '\0');
    EXPECT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                     static_cast<int>(salt.size()), 1000, static_cast<int>(key.size()),
                                     reinterpret_cast<unsigned char*>(key.data())),
              1);
    return Hex(key);
}

// Returns the output even when the command fails; the failure is recorded here, as ASSERT can't be
// used in a function that returns a value.
std::string RunCommand(const std::string& command) {
    const testsupport::CommandResult run = testsupport::RunCommand(command);
    EXPECT_EQ(run.status, 0) << command;
    return run.output;
}

TEST_F(SaverFormatTest, TheEncryptedFileIsAFreshIvThenAesCbcThatOpensslDecrypts) {
    const std::string json = nlohmann::json(kAries).dump();
    EncryptedJsonSaver<Score> saver(kFile);
    saver.Save(kAries);
    AppPause();
    const std::string first = ReadBytes(FilePath());
    // The same record is saved twice, so any difference between the two files has to come from the
    // IV.
    saver.Save(kAries);
    AppPause();
    const std::string second = ReadBytes(FilePath());

    // The padding adds 1 to 16 bytes, so a full block is added when the text already fits. Here
    // the JSON has 41 bytes: 41 / 16 + 1 = 3 blocks, 48 bytes, and 64 with the IV.
    ASSERT_EQ(first.size(), 16 + (json.size() / 16 + 1) * 16) << "IV, then the padded cipher text";
    EXPECT_NE(first.substr(0, 16), second.substr(0, 16)) << "a new IV for every write";
    EXPECT_NE(first, second);
    Score loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kAries);

    for (const std::string& file : {first, second}) {
        const std::filesystem::path body = mDir.Path() / "body.bin";
        // The command takes the IV as an argument, so the input file must hold the cipher text
        // without its first 16 bytes.
        WriteBytes(body, file.substr(16));
        const std::string plain = RunCommand("openssl enc -d -aes-256-cbc -K " + HexKey() + " -iv " +
                                             Hex(file.substr(0, 16)) + " -in '" + body.string() + "'");
        EXPECT_EQ(plain, json);
    }
}

TEST_F(SaverFormatTest, WithoutItsSecretsTheEncryptedSaverNeitherWritesNorReads) {
    struct Case {
        const char* name;
        const char* setting;
        const char* value;
        const char* logged;
    };
    // Has the right length for 32 bytes, so only the check of the digits can refuse it. It is
    // static so that the pointer kept in the cases stays valid.
    static const std::string kNotHexText(64, 'z');
    const char* kNotHex = kNotHexText.c_str();
    const std::vector<Case> cases = {
        {"password missing", "saver.password", "", "\"saver.password\" is not set"},
        {"password too short", "saver.password", "short", "\"saver.password\" must be"},
        {"salt missing", "saver.salt", "", "\"saver.salt\" is not set"},
        {"salt not 32 bytes", "saver.salt", "00ff", "\"saver.salt\" must be"},
        {"salt not hexadecimal", "saver.salt", kNotHex, "\"saver.salt\" must be"},
        {"another password", "saver.password", "another-password-17", "does not decrypt"},
    };
    EncryptedJsonSaver<Score> saver(kFile);
    saver.Save(kAries);
    AppPause();
    const std::string stored = ReadBytes(FilePath());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good settings again, so a case has one bad setting and not those of the
        // cases before it.
        engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
        engine::DeploymentSettings::Instance().Set(c.setting, c.value);
        testsupport::LogCapture log;
        Score loaded = kTaurus;
        EXPECT_FALSE(saver.Load(loaded));
        EXPECT_EQ(loaded, Score{});
        EXPECT_TRUE(Reported(log, c.logged)) << testing::PrintToString(Reports(log));
        // Another password still gives a usable key, so a save would succeed and replace the
        // stored record that the remaining checks rely on.
        if (std::string(c.logged) != "does not decrypt") {
            saver.Save(kTaurus);
            AppPause();
            EXPECT_TRUE(Reported(log, "neither written nor read"));
            EXPECT_EQ(ReadBytes(FilePath()), stored) << "the stored record is left alone";
        }
    }
    // With the secrets back, the first record must still load, which shows that none of the
    // refused saves reached the file.
    engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
    Score loaded;
    EXPECT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, kAries);
}

TEST_F(SaverFormatTest, ThePlayerRecordIsEncryptedInItsFile) {
    EncryptedJsonSaver<Corvane::PlayerData> saver(Corvane::PlayerData::kFileName);
    saver.Save(Corvane::PlayerData{});
    AppPause();
    // The two bytes of text are padded to one block of 16, and the IV adds another 16.
    EXPECT_EQ(std::filesystem::file_size(mDir.Path() / "we_d3_1"), 32u) << "IV and one block of \"{}\"";
    Corvane::PlayerData loaded;
    EXPECT_TRUE(saver.Load(loaded));
}

TEST(SaverWithoutDataDirTest, RecordsAreDroppedWithAnErrorLine) {
    // This engine is built without options, which is why the test stands outside the fixture and
    // its temporary directory.
    engine::Engine engine; // settings in memory, no data directory
    testsupport::LogCapture log;
    JsonSaver<Score> saver(kFile);
    EXPECT_TRUE(saver.FilePath().empty());
    saver.Save(kAries);
    AppPause();
    EXPECT_TRUE(Reported(log, "no persistent data directory"));
    // As with a missing file, Load has to report failure and reset the record.
    Score loaded = kAries;
    EXPECT_FALSE(saver.Load(loaded));
    EXPECT_EQ(loaded, Score{});
}

} // namespace
