/*
 * Checks the event manager, which maps integer codes to handlers, each an object paired with one
 * of its methods. Most behaviour goes through one table of cases: register some codes, run a
 * single operation, then compare its answer, its log line, the codes left and what the listener
 * heard. The remaining tests cover how the first argument is read, what happens when a handler's
 * object is destroyed while registered, and a handler that removes itself during its own call. The
 * log lines are compared as exact text, so rewording one in the manager breaks these tests.
 */
#include "game/table/EventManager.h"

#include "engine/base/Handle.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::LogLevel;

namespace {

/// Records the first argument of every call it gets.
struct Listener {
    std::vector<int> heard;
    // The second argument is not a fallback value: an unreadable first argument gives 0 whatever
    // is passed here.
    void OnEvent(const EventMgr::Param& param) { heard.push_back(EventMgr::FirstInt(param, 0)); }
    // Records -1, which no case sends, so a call that reached the wrong method shows up in the
    // heard list.
    void OnOther(const EventMgr::Param& /*param*/) { heard.push_back(-1); }
};

/// A listener whose lifetime the engine tracks, like a scene component.
struct TrackedListener : engine::Tracked {
    int calls = 0;
    void OnEvent(const EventMgr::Param& /*param*/) { ++calls; }
};

// One row of the operation table: the state before, the operation, and everything expected
// afterwards.
struct OperationCase {
    const char* name;
    /// Codes registered (to Listener::OnEvent) before the operation.
    std::vector<int> registered;
    // Applied after the codes are registered, so a pause can't affect the set-up.
    bool paused;
    /// Runs the operation; returns its answer (false for operations without one).
    std::function<bool(EventManager&, Listener&)> operation;
    bool answer;
    LogLevel level;
    // The exact text expected once at the given level. When empty, the test checks only that no
    // error was logged, and the level is not used.
    std::string line;
    /// Codes that still have a handler afterwards.
    std::vector<int> registeredAfter;
    /// Arguments the listener heard.
    std::vector<int> heard;
};

TEST(EventManagerTest, EachOperationAnswersLogsItsLineAndLeavesTheRightHandlers) {
    const std::vector<OperationCase> cases = {
        {"register a new code",
         {},
         false,
         [](EventManager& m, Listener& l) {
             m.Register(1000, EventMgr(&l, &Listener::OnEvent));
             return false;
         },
         false,
         LogLevel::Info,
         "",
         {1000},
         {}},
        {"register a taken code keeps the first",
         {1000},
         false,
         [](EventManager& m, Listener& l) {
             // Tries to replace the handler with OnOther and then invokes the code. Hearing 3
             // rather than -1 proves that the first registration still holds.
             m.Register(1000, EventMgr(&l, &Listener::OnOther));
             m.Invoke(1000, {3});
             return false;
         },
         false,
         LogLevel::Error,
         "Key:1000已存在！",
         {1000},
         {3}},
        {"unregister a known code",
         {1001},
         false,
         [](EventManager& m, Listener&) {
             m.UnRegister(1001);
             return false;
         },
         false,
         LogLevel::Info,
         "移除事件：1001",
         {},
         {}},
        {"unregister an unknown code",
         {1001},
         false,
         [](EventManager& m, Listener&) {
             m.UnRegister(1002);
             return false;
         },
         false,
         LogLevel::Error,
         "Key:1002不存在！",
         {1001},
         {}},
        {"clear all",
         {1000, 1001, 2000},
         false,
         [](EventManager& m, Listener&) {
             m.ClearAll();
             return false;
         },
         false,
         LogLevel::Info,
         "清空注册事件！",
         {},
         {}},
        {"known name",
         {1002},
         false,
         [](EventManager& m, Listener&) { return m.IsRegisterName(1002); },
         true,
         LogLevel::Info,
         "事件：1002已注册！",
         {1002},
         {}},
        {"unknown name",
         {1002},
         false,
         [](EventManager& m, Listener&) { return m.IsRegisterName(2000); },
         false,
         LogLevel::Info,
         "事件：2000未注册！",
         {1002},
         {}},
        {"known handler",
         {2000},
         false,
         [](EventManager& m, Listener& l) { return m.IsRegisterFunc(EventMgr(&l, &Listener::OnEvent)); },
         true,
         LogLevel::Info,
         "事件已注册！",
         {2000},
         {}},
        {"same object, other method",
         {2000},
         false,
         [](EventManager& m, Listener& l) { return m.IsRegisterFunc(EventMgr(&l, &Listener::OnOther)); },
         false,
         LogLevel::Info,
         "事件未注册！",
         {2000},
         {}},
        {"invoke delivers at once",
         {1000},
         false,
         [](EventManager& m, Listener& l) {
             m.Invoke(1000, {6});
             // The listener must have heard the event by the time Invoke returns, which rules out
             // delivery that is queued for later.
             return l.heard.size() == 1;
         },
         true,
         LogLevel::Info,
         "",
         {1000},
         {6}},
        {"invoke an unknown code",
         {1000},
         false,
         [](EventManager& m, Listener&) {
             m.Invoke(1001, {1});
             return false;
         },
         false,
         LogLevel::Error,
         "事件：1001未注册！",
         {1000},
         {}},
        {"invoke while paused",
         {1000},
         true,
         [](EventManager& m, Listener&) {
             // The code is registered, so the pause alone stops it: the call is refused with an
             // error and the listener hears nothing.
             m.Invoke(1000, {3});
             return false;
         },
         false,
         LogLevel::Error,
         "所有事件已暂停！",
         {1000},
         {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager and listener for each row, so neither codes nor heard values carry over.
        EventManager manager;
        Listener listener;
        for (int code : c.registered) {
            manager.Register(code, EventMgr(&listener, &Listener::OnEvent));
        }
        manager.IsPause = c.paused;
        // Starts only after the set-up, so lines logged by registering are not counted as the
        // operation's own.
        testsupport::LogCapture log;
        EXPECT_EQ(c.operation(manager, listener), c.answer);
        if (!c.line.empty()) {
            EXPECT_EQ(log.Count(c.level, c.line), 1);
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
        std::vector<int> after;
        // Reads the dictionary itself rather than calling IsRegisterName, which would log further
        // lines into the capture.
        for (const auto& [code, handler] : manager.EventListerDict) {
            after.push_back(code);
        }
        EXPECT_EQ(after, c.registeredAfter);
        EXPECT_EQ(listener.heard, c.heard);
    }
}

TEST(EventManagerTest, TheFirstArgumentIsReadAsAnIntegerAndAnythingElseCountsAsZeroWithALine) {
    // Whole numbers and floats are converted, and arguments after the first are ignored. An empty
    // list and the text "3" both give 0 with an error line, since text is not parsed.
    const struct {
        EventMgr::Param param;
        int value;
        bool logged;
    } cases[] = {
        {{3}, 3, false},    {{6L}, 6, false},
        {{2.0f}, 2, false}, {{1, std::string("x")}, 1, false},
        {{}, 0, true},      {{std::string("3")}, 0, true},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        // Passing 1000 while expecting 0 for the unreadable rows shows that this number is not
        // returned as a default.
        EXPECT_EQ(EventMgr::FirstInt(c.param, 1000), c.value);
        EXPECT_EQ(!log.Errors().empty(), c.logged);
    }
}

TEST(EventManagerTest, AHandlerWhoseObjectIsGoneIsNeverCalledAndGivesItsCodeToTheNextOwner) {
    EventManager manager;
    // Held by pointer so the test can destroy the listener while its code is still registered.
    auto first = std::make_unique<TrackedListener>();
    manager.Register(1000, EventMgr(first.get(), &TrackedListener::OnEvent));
    manager.Invoke(1000, {3});
    EXPECT_EQ(first->calls, 1);
    first.reset();

    testsupport::LogCapture log;
    // The dictionary may still hold an entry for the code, but with its object gone the invoke
    // must report it as unregistered instead of calling into freed memory.
    manager.Invoke(1000, {3});
    EXPECT_EQ(log.Count(LogLevel::Error, "事件：1000未注册！"), 1);
    EXPECT_FALSE(manager.IsRegisterName(1000));

    // A second scene's manager takes the code instead of being refused.
    TrackedListener second;
    // A dead owner does not block the code, so this succeeds without the "taken" error that a
    // living owner causes for the third listener below.
    manager.Register(1000, EventMgr(&second, &TrackedListener::OnEvent));
    EXPECT_EQ(log.Count(LogLevel::Error, "Key:1000已存在！"), 0);
    manager.Invoke(1000, {3});
    EXPECT_EQ(second.calls, 1);
    // ...and keeps it against a third while it lives.
    TrackedListener third;
    manager.Register(1000, EventMgr(&third, &TrackedListener::OnEvent));
    EXPECT_EQ(log.Count(LogLevel::Error, "Key:1000已存在！"), 1);
}

TEST(EventManagerTest, AHandlerMayUnregisterItsOwnCodeWhileItRuns) {
    EventManager manager;
    struct SelfRemover {
        EventManager* manager = nullptr;
        int calls = 0;
        void OnEvent(const EventMgr::Param& /*param*/) {
            ++calls;
            // Removes the entry whose handler is running at that moment, so Invoke must not depend
            // on that entry once the handler has been called.
            manager->UnRegister(1002);
        }
    } remover{&manager};
    manager.Register(1002, EventMgr(&remover, &SelfRemover::OnEvent));
    manager.Invoke(1002, {});
    // The code is gone by now, so this call reaches no handler and the count stays at 1.
    manager.Invoke(1002, {});
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(manager.EventListerDict.empty());
}

} // namespace
