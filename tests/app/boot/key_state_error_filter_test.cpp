/*
 * Checks that the filter drops an error containing the stuck-key message and hands others
 * unchanged to the previous hook.
 */
#include "app/boot/key_state_error_filter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(KeyStateErrorFilterTest, OnlyTheStuckKeyErrorIsDropped)
{
    const QString stuck = QString::fromLatin1(stuckKeyMessage);
    // The second row wraps the message in other text, so the match must be a search, not a
    // comparison. The third shows that naming KeyDownEvent is not enough to be dropped.
    const std::pair<QString, bool> cases[] = {
        {stuck, false},
        {QStringLiteral("A KeyDownEvent failed: ") + stuck + QStringLiteral(" (key: A)"), false},
        {QStringLiteral("KeyDownEvent is dispatched"), true},
        {QStringLiteral("TypeError: undefined is not a function"), true},
    };
    for (const auto &[error, forwarded] : cases) {
        QStringList reached;
        const UiErrorHook hook = filterKeyStateErrors([&reached](const QString &e) { reached.append(e); });
        hook(error);
        EXPECT_EQ(reached, forwarded ? QStringList{error} : QStringList{}) << error.toStdString();
    }
    // Without a previous hook nothing is forwarded and nothing breaks.
    filterKeyStateErrors({})(QStringLiteral("any error"));
}

} // namespace
} // namespace quellory
