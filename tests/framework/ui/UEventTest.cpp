#include "framework/ui/UEvent.h"

#include "framework/core/EventCenter.h"
#include "framework/ui/UViewBase.h"
#include "tests/framework/ui/UiAssetsFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>

using Corvane::Callback;
using Corvane::EventCenter;
using Corvane::GameElement;
using Corvane::UEvent;

namespace {

class ViewA : public Corvane::UViewBase {
public:
    std::string moduleName() const override { return "m"; }
    std::string templateName() const override { return "A"; }
    void OnAnimOutEnd() override {}
};
class ViewB : public ViewA {};

class UEventTest : public uiframework::UiAssetsFixture {};

TEST_F(UEventTest, EachTypeKeepsOneBlockOfIds) {
    ViewA a;
    ViewB b;
    UEvent ea;
    UEvent eb;
    ea.SetOwer(a);
    eb.SetOwer(b);
    const int first = ea.GenEventId(1);
    EXPECT_EQ(first, 2001);
    // Asking again maps the same event to the same id, not to a second base.
    EXPECT_EQ(ea.GenEventId(1), first);
    EXPECT_EQ(ea.GenEventId(3), 2003);
    EXPECT_EQ(eb.GenEventId(1), 2011);
    UEvent another;
    another.SetOwer(a);
    EXPECT_EQ(another.GenEventId(2), 2002);
}

TEST_F(UEventTest, RemoveTakesBackEveryRegistrationOfTheOwner) {
    ViewA a;
    ViewB b;
    UEvent ea;
    UEvent eb;
    ea.SetOwer(a);
    eb.SetOwer(b);
    int runs = 0;
    int others = 0;
    const Callback<void> count = [&runs] { ++runs; };
    ea.Add(1, count);
    ea.Add(1, count); // the later registration lands under the same id as the first
    ea.Add(4, count);
    eb.Add(1, Callback<void>([&others] { ++others; }));
    const auto table = EventCenter::Get(GameElement::Module);
    table->Dispatch(ea.GenEventId(1));
    table->Dispatch(ea.GenEventId(4));
    EXPECT_EQ(runs, 3);

    ea.Remove();
    table->Dispatch(ea.GenEventId(1));
    table->Dispatch(ea.GenEventId(4));
    table->Dispatch(eb.GenEventId(1));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(others, 1);
}

TEST_F(UEventTest, EventNumbersAboveEightAreRefused) {
    ViewA a;
    UEvent ea;
    ea.SetOwer(a);
    testsupport::LogCapture log;
    int runs = 0;
    ea.Add(9, Callback<void>([&runs] { ++runs; }));
    EventCenter::Get(GameElement::Module)->Dispatch(ea.GenEventId(9));
    EXPECT_EQ(runs, 0);
    const auto errors = log.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("UI Event Id Must Less Then 10") != std::string::npos;
    }));
}

} // namespace
