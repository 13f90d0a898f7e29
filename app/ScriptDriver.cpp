/*
 * Runs text commands against the engine and answers each with one JSON object. Execute splits the
 * line into a command and its arguments, Run carries it out, and a CommandError thrown anywhere
 * below becomes the error answer. Commands that send input queue an event and then run a frame to
 * have it handled, with the driver's fixed frame duration; queries such as get, find, tree and
 * dump run no frame. Settings changes are committed before the answer is given. An error does not
 * undo what a command did before it failed, such as frames run or a pending change.
 */
#include "app/ScriptDriver.h"

#include "app/UiReach.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

using Json = nlohmann::json;

// A type of its own, so that Execute turns only refused commands into answers; other exceptions
// pass through it.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double Number(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        // stod stops at the first character it cannot use, so the consumed length is compared with
        // the whole text: "12px" is refused. It also reads "inf" and "nan", which the finite test
        // rejects.
        double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) {
            return v;
        }
    } catch (const std::exception&) {
    }
    throw CommandError(std::string(what) + " must be a number, not \"" + text + "\"");
}

// A coordinate of the 720 x 1280 reference frame, edges included: a finger cannot touch beyond the screen.
float Coordinate(const std::string& text, const char* what, float extent) {
    const double v = Number(text, what);
    if (v < 0.0 || v > static_cast<double>(extent)) {
        char limit[16];
        std::snprintf(limit, sizeof limit, "%.0f", extent);
        throw CommandError(std::string(what) + " " + text + " is outside the 720 x 1280 frame (0 to " +
                           limit + ")");
    }
    return static_cast<float>(v);
}

float X(const std::string& text, const char* what) {
    return Coordinate(text, what, engine::Canvas::kReferenceWidth);
}

float Y(const std::string& text, const char* what) {
    return Coordinate(text, what, engine::Canvas::kReferenceHeight);
}

// A number of frames to run, rounded to the nearest; more than an int holds is refused before any cast.
int FrameCount(double frames, const char* what) {
    // Truncating could lose a frame, because a float duration is rarely exact: 1 second divided by
    // 0.1f is about 9.99999985, which must count as 10. Callers refuse negative values first, so
    // only the upper end is tested.
    const double rounded = std::round(frames);
    if (rounded > static_cast<double>(std::numeric_limits<int>::max())) {
        throw CommandError(std::string(what) + " asks for more than " +
                           std::to_string(std::numeric_limits<int>::max()) + " frames");
    }
    return static_cast<int>(rounded);
}

void NeedArgs(const std::vector<std::string>& args, size_t count, const char* usage) {
    if (args.size() != count) {
        throw CommandError(std::string("usage: ") + usage);
    }
}

Json Vec3(const engine::Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

} // namespace

std::string ScriptDriver::Execute(std::string_view line) {
    if (!engine::Utf8::IsValid(line)) {
        return Json({{"ok", false}, {"error", "the line is not valid UTF-8 text"}}).dump();
    }
    std::istringstream in{std::string(line)};
    std::string command;
    in >> command;
    std::vector<std::string> args;
    std::string word;
    // Object names may hold spaces ("Main Camera"): find and click take the rest of the line.
    if (command == "find" || command == "click" || command == "tree") {
        // The rest becomes one argument without its outer spaces and trailing carriage return, or
        // no argument when it is empty or only spaces. Reading it also empties the stream, so the
        // word loop below adds nothing.
        std::string rest;
        std::getline(in, rest);
        size_t start = rest.find_first_not_of(' ');
        size_t end = rest.find_last_not_of(" \r");
        if (start != std::string::npos) {
            args.push_back(rest.substr(start, end - start + 1));
        }
    }
    // "set KEY string VALUE" keeps the rest of the line, spaces included, as the value.
    while (in >> word) {
        args.push_back(word);
        if (command == "set" && args.size() == 2 && args[1] == "string") {
            std::string rest;
            std::getline(in, rest);
            size_t start = rest.find_first_not_of(' ');
            // The value is pushed even when nothing follows, so "set" still gets its three
            // arguments and stores an empty string. Only leading spaces are dropped: "  a b" is
            // stored as "a b".
            args.push_back(start == std::string::npos ? "" : rest.substr(start));
            break;
        }
    }
    Json answer;
    try {
        if (command.empty() || command[0] == '#') {
            answer = {{"ok", true}};
        } else {
            answer = Run(command, args);
            answer["ok"] = true;
        }
    } catch (const CommandError& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    if (!command.empty()) {
        answer["cmd"] = command;
    }
    // Texts that come from elsewhere (stored strings, object names, click errors) may still be bytes that
    // are not UTF-8: they are answered with U+FFFD in their place rather than end the run.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ScriptDriver::Frames(int count) {
    // A quit request inside the engine ends the loop early, so fewer frames than asked may run;
    // callers report the clock's own frame count rather than the number asked for.
    for (int i = 0; i < count && !mEngine.QuitRequested(); ++i) {
        mEngine.RunFrame(mFrameDelta);
    }
}

// A chain of command names in which each branch returns or throws, so reaching the end means the
// name is unknown. Arguments are checked before input is queued or settings change.
Json ScriptDriver::Run(const std::string& command, const std::vector<std::string>& args) {
    using engine::InputEventType;
    if (command == "tap" || command == "press" || command == "drag") {
        NeedArgs(args, 2, (command + " X Y").c_str());
        engine::Vector2 p{X(args[0], "X"), Y(args[1], "Y")};
        Json answer;
        if (command == "tap") {
            // What the finger lands on is decided as it touches, before the frame can change the interface.
            const engine::SceneObject* hit = UiReach::HitAt(mEngine, p);
            answer["hit"] = hit != nullptr ? UiReach::PathOf(*hit) : "table";
            // The press gets a frame of its own and the release goes into the next, so a tap takes
            // two frames.
            mEngine.QueueInput(InputEventType::Press, p);
            Frames(1);
            mEngine.QueueInput(InputEventType::Release, p);
        } else {
            // Neither is followed by a release here; the script has to send one itself.
            mEngine.QueueInput(command == "press" ? InputEventType::Press : InputEventType::Drag, p);
        }
        Frames(1);
        answer["frame"] = mEngine.GetClock().FrameCount();
        return answer;
    }
    if (command == "release") {
        NeedArgs(args, 0, "release");
        mEngine.QueueInput(InputEventType::Release, mEngine.Pointer().position);
        Frames(1);
        return {{"frame", mEngine.GetClock().FrameCount()}};
    }
    if (command == "swipe") {
        NeedArgs(args, 5, "swipe X1 Y1 X2 Y2 SECONDS");
        engine::Vector2 from{X(args[0], "X1"), Y(args[1], "Y1")};
        engine::Vector2 to{X(args[2], "X2"), Y(args[3], "Y2")};
        double seconds = Number(args[4], "SECONDS");
        if (seconds < 0.0) {
            throw CommandError("SECONDS must not be negative");
        }
        // At least one step, so a swipe of 0 seconds still drags to the end point before it lets
        // go. With the press and release frames, 0.5 seconds at 0.1 a frame takes 5 + 2 = 7
        // frames.
        const int steps = std::max(1, FrameCount(seconds / mFrameDelta, "SECONDS"));
        mEngine.QueueInput(InputEventType::Press, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The fraction ends at exactly 1, so the last drag lands on the end point: from X 100
            // to 200 in 4 steps it passes 125, 150, 175 and 200. The cast avoids integer division,
            // which would give 0 until the last step.
            mEngine.QueueInput(InputEventType::Drag,
                               engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frames(1);
        }
        mEngine.QueueInput(InputEventType::Release, to);
        Frames(1);
        return {{"frame", mEngine.GetClock().FrameCount()}};
    }
    if (command == "wait") {
        NeedArgs(args, 1, "wait SECONDS");
        double seconds = Number(args[0], "SECONDS");
        if (seconds < 0.0) {
            throw CommandError("SECONDS must not be negative");
        }
        Frames(FrameCount(seconds / mFrameDelta, "SECONDS"));
        return {{"frame", mEngine.GetClock().FrameCount()}, {"gameTime", mEngine.GetClock().GameTime()}};
    }
    if (command == "frames") {
        NeedArgs(args, 1, "frames N");
        double n = Number(args[0], "N");
        if (n < 0 || n != std::floor(n)) {
            throw CommandError("N must be a whole number of frames");
        }
        Frames(FrameCount(n, "N"));
        return {{"frame", mEngine.GetClock().FrameCount()}, {"gameTime", mEngine.GetClock().GameTime()}};
    }
    if (command == "click") {
        NeedArgs(args, 1, "click PATH");
        // The handler is empty until SetClickHandler has been called.
        if (!mClick) {
            throw CommandError("there is no UI to click in this build");
        }
        // A player taps only what is on screen and on top; an object they cannot reach is an error here
        // rather than a click no player could make.
        if (const engine::SceneObject* object = mEngine.FindAny(args[0])) {
            // An object that is not found skips this test and is left for the click handler to
            // answer.
            if (std::string why = UiReach::WhyUnreachable(mEngine, *object); !why.empty()) {
                throw CommandError(why);
            }
        }
        std::string error = mClick(args[0]);
        if (!error.empty()) {
            throw CommandError(error);
        }
        Frames(1);
        return {{"path", args[0]}};
    }
    if (command == "get") {
        NeedArgs(args, 1, "get KEY");
        engine::SettingsStore& store = mEngine.Settings();
        Json answer = {{"key", args[0]}};
        switch (store.TypeOf(args[0])) {
        case engine::SettingsStore::ValueType::Int:
            answer["type"] = "int";
            answer["value"] = store.GetInt(args[0]);
            break;
        case engine::SettingsStore::ValueType::Float:
            answer["type"] = "float";
            answer["value"] = store.GetFloat(args[0]);
            break;
        case engine::SettingsStore::ValueType::String: {
            const std::string value = store.GetString(args[0]);
            answer["type"] = "string";
            answer["value"] = value;
            // Game code may store any bytes; the answer says when the value shown is not them exactly.
            if (!engine::Utf8::IsValid(value)) {
                answer["utf8"] = false;
            }
            break;
        }
        case engine::SettingsStore::ValueType::None:
            answer["type"] = "none";
            // A key that is not stored is a normal answer with type "none" and a null value, not
            // an error.
            answer["value"] = nullptr;
            break;
        }
        return answer;
    }
    if (command == "set") {
        if (args.size() != 3) {
            throw CommandError("usage: set KEY int|float|string VALUE");
        }
        engine::SettingsStore& store = mEngine.Settings();
        const std::string& type = args[1];
        if (type == "int") {
            // A double holds each 32-bit integer exactly, so whole numbers in other spellings work
            // too: "1e3" stores 1000. The range test must come before the cast, which is undefined
            // for values that do not fit.
            double v = Number(args[2], "VALUE");
            if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
                throw CommandError("VALUE must be a 32-bit integer");
            }
            store.SetInt(args[0], static_cast<int>(v));
        } else if (type == "float") {
            double v = Number(args[2], "VALUE");
            if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                throw CommandError("VALUE is out of the float range");
            }
            store.SetFloat(args[0], static_cast<float>(v));
        } else if (type == "string") {
            store.SetString(args[0], args[2]);
        } else {
            throw CommandError("type must be int, float or string, not \"" + type + "\"");
        }
        CommitOrThrow(args[0]);
        return {{"key", args[0]}};
    }
    if (command == "del") {
        NeedArgs(args, 1, "del KEY");
        // Must be read before the deletion, or the answer could not tell whether the key was
        // there.
        bool existed = mEngine.Settings().HasKey(args[0]);
        mEngine.Settings().DeleteKey(args[0]);
        CommitOrThrow(args[0]);
        return {{"key", args[0]}, {"existed", existed}};
    }
    if (command == "find") {
        NeedArgs(args, 1, "find NAME");
        engine::SceneObject* object = mEngine.FindAny(args[0]);
        // Unlike in tree, a missing object is an answer here, so a script can poll for it.
        if (object == nullptr) {
            return {{"name", args[0]}, {"exists", false}};
        }
        return {{"name", args[0]},
                {"exists", true},
                {"active", object->ActiveInHierarchy()},
                {"position", Vec3(object->GetTransform().Position())}};
    }
    if (command == "tree") {
        if (args.size() > 1) {
            throw CommandError("usage: tree [PATH]");
        }
        return Tree(args.empty() ? "" : args[0]);
    }
    if (command == "dump") {
        NeedArgs(args, 0, "dump");
        return Dump();
    }
    if (command == "quit") {
        // Only raises a flag: whoever feeds the lines has to ask QuitRequested and stop, as
        // Execute would still run further commands. It is separate from the engine's own quit
        // request.
        mQuit = true;
        return Json::object();
    }
    throw CommandError("unknown command \"" + command + "\"");
}

void ScriptDriver::CommitOrThrow(const std::string& key) {
    if (!mEngine.Settings().Commit()) {
        // The store logs only the first of a run of failed commits; each refused command is worth a line.
        engine::Log::Error("script: the change of key \"" + key +
                           "\" is not stored yet: the settings store cannot commit");
        throw CommandError("not stored: the settings store cannot commit (the change stays pending)");
    }
}

Json ScriptDriver::Tree(const std::string& path) {
    // An explicit stack replaces recursion. Items are pushed in reverse so that they come off in
    // hierarchy order: object A with children a1 and a2, followed by B, is listed as A, a1, a2, B.
    std::vector<const engine::SceneObject*> stack;
    if (path.empty()) {
        // The active scene first: the stack takes the last pushed first.
        for (const engine::Scene* scene : {&mEngine.PersistentScene(), &mEngine.ActiveScene()}) {
            for (auto it = scene->Roots().rbegin(); it != scene->Roots().rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    } else if (const engine::SceneObject* root = mEngine.FindAny(path)) {
        stack.push_back(root);
    } else {
        throw CommandError("no object \"" + path + "\"");
    }
    // Depth first in hierarchy order, the order the interface is drawn in.
    Json objects = Json::array();
    while (!stack.empty()) {
        const engine::SceneObject* object = stack.back();
        stack.pop_back();
        // Inactive objects are listed too, marked by the flag; "rect" is present only for objects
        // that have a rectangle on screen.
        Json entry = {{"path", UiReach::PathOf(*object)}, {"active", object->ActiveInHierarchy()}};
        if (const std::optional<engine::Rect> rect = UiReach::ScreenRect(*object)) {
            entry["rect"] = Json::array({rect->x, rect->y, rect->width, rect->height});
        }
        objects.push_back(std::move(entry));
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return {{"objects", std::move(objects)}};
}

Json ScriptDriver::Dump() {
    const engine::Clock& clock = mEngine.GetClock();
    Json out = {{"frame", clock.FrameCount()},
                {"gameTime", clock.GameTime()},
                {"realTime", clock.RealTime()},
                {"timeScale", clock.TimeScale()},
                {"scene", mEngine.ActiveScene().Name()},
                {"objects", mEngine.ActiveScene().ObjectCount() + mEngine.PersistentScene().ObjectCount()}};
    // Providers run in the order they were added and write into the same object, so a later one
    // can replace a key that an earlier one or the list above has set. Execute adds "ok" and "cmd"
    // afterwards, which replace keys of those names.
    for (const auto& provider : mDumpProviders) {
        provider(out);
    }
    return out;
}

} // namespace app
