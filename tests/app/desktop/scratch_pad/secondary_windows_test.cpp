// The main window's secondary windows over a fake multi-window facility: one scratch-pad window at
// most, focus failures that still answer the window, closing every window of ours in turn; and the
// methods a secondary window answers.

#include "app/desktop/window/secondary_windows.h"
#include "platform/channels/channel_error.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

// Windows made through createWindow join the same list that windows() hands out, so a later lookup
// finds them just as it finds the entries a test puts there. Calls are written down before the
// failure checks, so a refused call still shows in calls.
class FakeFacility final : public WindowFacility {
public:
    std::vector<ListedWindow> listed;
    bool listingFails = false;
    bool noListing = false;
    bool creationFails = false;
    QStringList failingWindows; // invoke fails for these
    QStringList calls;
    int made = 0;

    QCoro::Task<std::optional<std::vector<ListedWindow>>> windows() override
    {
        // Thrown inside a coroutine, this is kept in the task and comes out where the task is
        // awaited, not where windows() is called.
        if (listingFails)
            throw std::runtime_error("plug-in gone");
        if (noListing)
            co_return std::nullopt;
        // co_return moves from what it is given: hand out a copy.
        std::vector<ListedWindow> copy = listed;
        co_return copy;
    }
    QCoro::Task<QString> createWindow(QString argument, bool hiddenAtLaunch) override
    {
        calls.append(QStringLiteral("create ") + argument + (hiddenAtLaunch ? QStringLiteral(" hidden") : QString()));
        if (creationFails)
            throw std::runtime_error("no display");
        // Ids count from w1 however many windows a test has listed beforehand, so expected ids
        // don't depend on the seeded entries.
        const QString id = QStringLiteral("w") + QString::number(++made);
        listed.push_back({id, argument});
        co_return id;
    }
    QCoro::Task<QCborValue> invoke(QString windowId, QString method, QCborValue) override
    {
        calls.append(method + u' ' + windowId);
        if (failingWindows.contains(windowId))
            throw std::runtime_error("busy");
        co_return QCborValue(nullptr);
    }
};

// Compared as exact text, so key order and the lack of spaces matter. It serves both as the
// argument expected at creation and as the mark of a listed window that counts as ours.
const QString kPadArgument = QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":true,"payload":{}})");

TEST(SecondaryWindowsTest, OpeningTwiceMakesOneWindowAndFocusesItTheSecondTime)
{
    auto facility = std::make_shared<FakeFacility>();
    // A window of another kind is already listed. The first open must pass it over and create w1
    // instead of focusing it.
    facility->listed.push_back({QStringLiteral("other"), QStringLiteral(R"({"kind":"settings"})")});
    SecondaryWindows windows(facility);
    LogCapture log;
    EXPECT_EQ(runToEnd(windows.openScratchPad()), QStringLiteral("w1"));
    EXPECT_EQ(runToEnd(windows.openScratchPad()), QStringLiteral("w1"));
    // One creation, asked for hidden, and one focus: the second open found w1 in the listing. This
    // is compared before the failing focus below adds a third call.
    EXPECT_EQ(facility->calls, (QStringList{QStringLiteral("create ") + kPadArgument + QStringLiteral(" hidden"),
                                            QStringLiteral("quellory_focus w1")}));
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] createWindow ok id=w1 kind=scratch_pad")));

    // A failed focus is logged and the window still answers.
    facility->failingWindows = {QStringLiteral("w1")};
    EXPECT_EQ(runToEnd(windows.openScratchPad()), QStringLiteral("w1"));
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] focus existing scratch pad failed: busy")));
}

TEST(SecondaryWindowsTest, FailuresAreLoggedAndAnswerNoWindow)
{
    auto facility = std::make_shared<FakeFacility>();
    SecondaryWindows windows(facility);
    LogCapture log;
    facility->creationFails = true;
    EXPECT_EQ(runToEnd(windows.openScratchPad()), std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] createWindow failed: no display\n")));

    // The same listing failure is logged under two texts, one for the lookup and one for closeAll,
    // so a log line tells which of them ran into it.
    facility->listingFails = true;
    EXPECT_EQ(runToEnd(windows.findScratchPad()), std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] getAll in _findExisting failed: plug-in gone")));
    runToEnd(windows.closeAll());
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] getAll failed: plug-in gone")));

    // The fake tests listingFails first, so it has to be cleared before noListing can take effect.
    facility->listingFails = false;
    facility->noListing = true;
    EXPECT_EQ(runToEnd(windows.findScratchPad()), std::nullopt) << "no answer counts as no windows";
}

TEST(SecondaryWindowsTest, CloseAllAsksEachWindowOfOursInTurn)
{
    auto facility = std::make_shared<FakeFacility>();
    // The argument of b is valid JSON but an array, not an object with a kind, so b gets no close
    // call. The failing window c stands before d to show that one refusal doesn't end the round.
    facility->listed = {{QStringLiteral("a"), kPadArgument},
                        {QStringLiteral("b"), QStringLiteral("[1]")},
                        {QStringLiteral("c"), kPadArgument},
                        {QStringLiteral("d"), kPadArgument}};
    facility->failingWindows = {QStringLiteral("c")};
    SecondaryWindows windows(facility);
    LogCapture log;
    runToEnd(windows.closeAll());
    EXPECT_EQ(facility->calls, (QStringList{QStringLiteral("quellory_close a"), QStringLiteral("quellory_close c"),
                                            QStringLiteral("quellory_close d")}));
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] close c failed: busy")));
}

TEST(SecondaryWindowsTest, TheArgumentTextKeepsItsKeyOrderAndParsesBack)
{
    SecondaryWindowArgs args;
    args.alwaysOnTop = true;
    EXPECT_EQ(args.toText(), kPadArgument);
    // The quote inside the value has to be escaped in the text and restored by parse, or the
    // payloads would differ.
    args.payload = {{QStringLiteral("note"), QStringLiteral("n\"1")}};
    const auto again = SecondaryWindowArgs::parse(args.toText());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->payload, args.payload);
    // A text in place of a boolean doesn't make the parse fail: alwaysOnTop falls back to false,
    // and the absent payload reads as empty.
    const auto yes = SecondaryWindowArgs::parse(QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":"yes"})"));
    ASSERT_TRUE(yes);
    EXPECT_FALSE(yes->alwaysOnTop);
    EXPECT_TRUE(yes->payload.isEmpty());
}

TEST(SecondaryWindowMethodsTest, EachMethodRunsItsStepAndOthersAreNotImplemented)
{
    QStringList ran;
    SecondaryWindowMethodSteps steps;
    // This lambda is a coroutine, and its capture lives in the closure held by steps. So steps
    // must outlive the task, which it does because runToEnd finishes the task within the
    // statement.
    steps.close = [&ran]() -> QCoro::Task<> {
        ran.append(QStringLiteral("close"));
        co_return;
    };
    steps.focus = [&ran] { ran.append(QStringLiteral("focus")); };
    steps.connectivity = [&ran](bool online) { ran.append(online ? QStringLiteral("wifi") : QStringLiteral("none")); };
    runToEnd(answerSecondaryWindowMethod(steps, secondary_window_methods::focus, {}));
    runToEnd(answerSecondaryWindowMethod(steps, secondary_window_methods::connectivity, QCborValue(true)));
    runToEnd(answerSecondaryWindowMethod(steps, secondary_window_methods::connectivity, QCborValue(false)));
    // The text "true" is not a CBOR boolean and counts as offline, which gives the second "none"
    // in the expected list.
    runToEnd(answerSecondaryWindowMethod(steps, secondary_window_methods::connectivity, QCborValue(QStringLiteral("true"))));
    runToEnd(answerSecondaryWindowMethod(steps, secondary_window_methods::close, {}));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("focus"), QStringLiteral("wifi"), QStringLiteral("none"),
                                QStringLiteral("none"), QStringLiteral("close")}));
    // The failure has to reach the caller as a ChannelError. If the call returns normally,
    // ADD_FAILURE marks the test as failed.
    try {
        runToEnd(answerSecondaryWindowMethod(steps, QStringLiteral("quellory_resize"), {}));
        ADD_FAILURE() << "an unknown method answered";
    } catch (const ChannelError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Not implemented: quellory_resize"));
    }
}

} // namespace
} // namespace quellory::testing
