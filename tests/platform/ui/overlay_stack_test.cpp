#include "platform/ui/overlay_stack.h"

#include <QAbstractItemModelTester>

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quellory {
namespace {

OverlayRequest overlay(const char *kind, bool dismissible = true, bool closesOnEscape = true)
{
    OverlayRequest request;
    request.kind = QString::fromLatin1(kind);
    request.barrierLabel = QStringLiteral("Dismiss");
    request.dismissible = dismissible;
    request.closesOnEscape = closesOnEscape;
    return request;
}

QStringList kindsOf(const OverlayStack &stack)
{
    QStringList kinds;
    for (int row = 0; row < stack.rowCount(); ++row)
        kinds << stack.data(stack.index(row), OverlayStack::KindRole).toString();
    return kinds;
}

TEST(OverlayStack, EscapeClosesOnlyTheTopmost)
{
    OverlayStack stack;
    QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto dialog = stack.push(overlay("dialog"));
    const auto popover = stack.push(overlay("popover"));

    EXPECT_TRUE(stack.escape());
    EXPECT_EQ(kindsOf(stack), QStringList{"dialog"});
    ASSERT_TRUE(popover.result.isReady());
    EXPECT_EQ(popover.result.value(), std::nullopt);
    EXPECT_FALSE(dialog.result.isReady());

    EXPECT_TRUE(stack.escape());
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_FALSE(stack.escape()); // nothing left: the key goes elsewhere
}

TEST(OverlayStack, TopmostThatRefusesEscapeShieldsThoseBelow)
{
    OverlayStack stack;
    const auto below = stack.push(overlay("sheet"));
    stack.push(overlay("dialog", true, false));
    EXPECT_FALSE(stack.escape());
    EXPECT_EQ(stack.count(), 2);
    EXPECT_FALSE(below.result.isReady());
}

TEST(OverlayStack, BarrierClicksCloseOnlyATopmostDismissibleOverlay)
{
    struct Case {
        const char *name;
        bool barrier;
        bool dismissible;
        bool clickTopmost;
        bool closes;
    };
    const Case cases[] = {
        {"dismissible topmost", true, true, true, true},
        {"not dismissible", true, false, true, false},
        {"no barrier", false, true, true, false},
        {"click on a covered overlay", true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayStack stack;
        const auto first = stack.push(overlay("dialog"));
        auto request = overlay("dialog", c.dismissible);
        request.barrier = c.barrier;
        const auto second = stack.push(request);
        const int clicked = c.clickTopmost ? second.id : first.id;
        EXPECT_EQ(stack.barrierClicked(clicked), c.closes);
        EXPECT_EQ(stack.count(), c.closes ? 1 : 2);
        EXPECT_EQ(second.result.isReady(), c.closes);
        EXPECT_FALSE(first.result.isReady());
    }
}

TEST(OverlayStack, ResultsCarryTheClosingValueOnce)
{
    OverlayStack stack;
    const auto a = stack.push(overlay("dialog"));
    const auto b = stack.push(overlay("popover"));
    const auto c = stack.push(overlay("sheet"));

    EXPECT_TRUE(stack.close(b.id, QVariant(QStringLiteral("picked")))); // closing one in the middle
    EXPECT_EQ(kindsOf(stack), (QStringList{"dialog", "sheet"}));
    EXPECT_EQ(b.result.value(), QVariant(QStringLiteral("picked")));
    EXPECT_FALSE(stack.close(b.id, QVariant(1))); // already closed: the first answer stands
    EXPECT_EQ(b.result.value(), QVariant(QStringLiteral("picked")));

    EXPECT_TRUE(stack.pop(QVariant(true)));
    EXPECT_EQ(c.result.value(), QVariant(true));
    stack.dismissAll();
    EXPECT_EQ(a.result.value(), std::nullopt);
}

QCoro::Task<> openSecondWhenFirstCloses(OverlayStack *stack, SharedFuture<OverlayResult> first, int *secondId)
{
    co_await first;
    *secondId = stack->push(overlay("dialog")).id;
}

TEST(OverlayStack, ACallerResumedByAResultMayOpenTheNextOverlay)
{
    OverlayStack stack;
    QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto first = stack.push(overlay("popover"));
    int secondId = 0;
    auto task = openSecondWhenFirstCloses(&stack, first.result, &secondId);
    stack.pop(QVariant(1));
    EXPECT_NE(secondId, 0);
    EXPECT_TRUE(stack.isTopmost(secondId));
    EXPECT_EQ(stack.count(), 1);
}

TEST(OverlayStack, ClosingTheStackAnswersPendingOverlaysWithNothing)
{
    auto stack = std::make_unique<OverlayStack>();
    const auto pending = stack->push(overlay("dialog"));
    stack.reset();
    ASSERT_TRUE(pending.result.isReady());
    EXPECT_EQ(pending.result.value(), std::nullopt);
}

TEST(OverlayStack, RowsExposeTheRequest)
{
    OverlayStack stack;
    auto request = overlay("popover", false);
    request.component = QStringLiteral("ChoiceMenu");
    request.properties = {{QStringLiteral("width"), 240}};
    const auto handle = stack.push(request);
    const auto index = stack.index(0);
    EXPECT_EQ(stack.data(index, OverlayStack::IdRole).toInt(), handle.id);
    EXPECT_EQ(stack.data(index, OverlayStack::ComponentRole).toString(), "ChoiceMenu");
    EXPECT_EQ(stack.data(index, OverlayStack::PropertiesRole).toMap().value("width").toInt(), 240);
    EXPECT_EQ(stack.data(index, OverlayStack::BarrierLabelRole).toString(), "Dismiss");
    EXPECT_FALSE(stack.data(index, OverlayStack::DismissibleRole).toBool());
    EXPECT_EQ(stack.roleNames().value(OverlayStack::IdRole), "overlayId");
}

using namespace std::chrono_literals;

OverlayRequest exiting(const char *kind, int exitMs = 140)
{
    auto request = overlay(kind);
    request.exitDurationMs = exitMs;
    return request;
}

bool closingAt(const OverlayStack &stack, int row)
{
    return stack.data(stack.index(row), OverlayStack::ClosingRole).toBool();
}

TEST(OverlayStack, AClosedOverlayAnswersAtOnceAndStaysOnlyForItsExit)
{
    VirtualScheduler scheduler;
    OverlayStack stack(scheduler);
    QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto dialog = stack.push(exiting("dialog"));

    EXPECT_TRUE(stack.close(dialog.id, QVariant(7)));
    ASSERT_TRUE(dialog.result.isReady()) << "the caller carries on while the exit plays";
    EXPECT_EQ(dialog.result.value(), QVariant(7));
    EXPECT_EQ(stack.rowCount(), 1);
    EXPECT_TRUE(closingAt(stack, 0));
    EXPECT_TRUE(stack.isClosing(dialog.id));
    // No longer open: it takes no keys, clicks or second answers.
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.topId(), 0);
    EXPECT_FALSE(stack.isOpen(dialog.id));
    EXPECT_FALSE(stack.escape());
    EXPECT_FALSE(stack.barrierClicked(dialog.id));
    EXPECT_FALSE(stack.close(dialog.id, QVariant(8)));
    EXPECT_FALSE(stack.setProperties(dialog.id, {{QStringLiteral("x"), 1}}));
    EXPECT_EQ(dialog.result.value(), QVariant(7));

    scheduler.advance(139ms);
    EXPECT_EQ(stack.rowCount(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(stack.rowCount(), 0);
    EXPECT_FALSE(stack.isClosing(dialog.id));
}

// A view model outlives its overlay's exit, so the exit never draws a view whose model went first.
TEST(OverlayStack, AModelGivenForDeletionGoesOnlyWhenItsOverlayHasLeftTheScreen)
{
    VirtualScheduler scheduler;
    OverlayStack stack(scheduler);
    const auto exitingDialog = stack.push(exiting("dialog"));
    const auto otherDialog = stack.push(exiting("other"));
    QPointer<QObject> model = new QObject;
    QPointer<QObject> unrelated = new QObject;

    stack.close(otherDialog.id);
    scheduler.advance(70ms);
    stack.close(exitingDialog.id);
    stack.deleteAfterExit(exitingDialog.id, model);
    scheduler.advance(70ms); // the other overlay leaves
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model) << "still drawn while its own exit plays";
    scheduler.advance(69ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model);
    scheduler.advance(1ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(model);

    // Nothing left to play: at once; a stack already gone: at once too.
    stack.deleteAfterExit(otherDialog.id + 1, unrelated);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(unrelated);
    QPointer<QObject> orphan = new QObject;
    deleteAfterExit(QPointer<OverlayStack>(), 1, orphan);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(orphan);
}

TEST(OverlayStack, WhatHappensWhileAnExitPlays)
{
    struct Case {
        const char *name;
        std::function<void(OverlayStack &, int closingId)> during;
        QStringList rowsDuring; // kinds, bottom first
        QStringList rowsAfter;
    };
    const Case cases[] = {
        {"a new surface opens above the closing one and takes the keys",
         [](OverlayStack &stack, int closingId) {
             const int menu = stack.push(exiting("menu")).id;
             EXPECT_TRUE(stack.isTopmost(menu));
             EXPECT_FALSE(stack.isTopmost(closingId));
         },
         {"dialog", "popover", "menu"},
         {"dialog", "menu"}},
        {"Escape passes the closing one by and closes the one below",
         [](OverlayStack &stack, int) { EXPECT_TRUE(stack.escape()); },
         {"dialog", "popover"},
         {}},
        {"closing everything leaves the exit to finish",
         [](OverlayStack &stack, int) { stack.dismissAll(); },
         {"dialog", "popover"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        OverlayStack stack(scheduler);
        QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto dialog = stack.push(exiting("dialog", 100));
        const auto popover = stack.push(exiting("popover"));
        ASSERT_TRUE(stack.close(popover.id));
        c.during(stack, popover.id);
        EXPECT_EQ(kindsOf(stack), c.rowsDuring);
        EXPECT_TRUE(stack.isClosing(popover.id));
        scheduler.advance(140ms);
        EXPECT_EQ(kindsOf(stack), c.rowsAfter);
        EXPECT_EQ(dialog.result.isReady(), !c.rowsAfter.contains(QStringLiteral("dialog")));
    }
}

TEST(OverlayStack, WithoutAnExitAClosedOverlayGoesAtOnce)
{
    VirtualScheduler scheduler;
    OverlayStack timed(scheduler);
    OverlayStack untimed;
    const struct {
        const char *name;
        OverlayStack &stack;
        int exitMs;
    } cases[] = {
        {"no exit duration (reduced motion)", timed, 0},
        {"no scheduler to time it", untimed, 140},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto handle = c.stack.push(exiting("sheet", c.exitMs));
        EXPECT_TRUE(c.stack.close(handle.id));
        EXPECT_EQ(c.stack.rowCount(), 0);
        EXPECT_TRUE(handle.result.isReady());
    }
}

TEST(OverlayStack, GoingAwayDuringAnExitAnswersTheOpenOnesOnly)
{
    VirtualScheduler scheduler;
    auto stack = std::make_unique<OverlayStack>(scheduler);
    const auto below = stack->push(exiting("dialog"));
    const auto closing = stack->push(exiting("popover"));
    stack->close(closing.id, QVariant(QStringLiteral("kept")));
    stack.reset();
    EXPECT_EQ(closing.result.value(), QVariant(QStringLiteral("kept")));
    ASSERT_TRUE(below.result.isReady());
    EXPECT_EQ(below.result.value(), std::nullopt);
    scheduler.advance(1s); // the removal went with the stack
}

} // namespace
} // namespace quellory
