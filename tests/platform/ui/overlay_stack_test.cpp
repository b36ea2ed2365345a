#include "platform/ui/overlay_stack.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quellory
