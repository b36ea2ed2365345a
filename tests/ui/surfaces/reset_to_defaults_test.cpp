// The settings pages' "Reset to defaults": it asks with the page's texts and a destructive "Reset",
// and resets (after the haptic tick) only when the user confirms.

#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/reset_to_defaults.h"
#include "ui/surfaces/surfaces.h"

#include "platform/ui/overlay_stack.h"
#include "ui/theme/theme.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Gives a fixed answer the type a confirm callback has to return, so the flow can run with no
// dialog on screen. The bool is a parameter and so is copied into the coroutine, which then
// depends on nothing in the calling lambda.
QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

TEST(ResetToDefaultsTest, EachPageAsksInItsOwnWords)
{
    EXPECT_EQ(resetToDefaultsTexts(ResetToDefaultsPage::bottomBar).title, QStringLiteral("Reset the bottom bar?"));
    EXPECT_EQ(resetToDefaultsTexts(ResetToDefaultsPage::quickAddButtons).message,
              QStringLiteral("Every button you hid comes back to the composer. There is no undo."));
    EXPECT_EQ(resetToDefaultsTexts(ResetToDefaultsPage::sidebar).message,
              QStringLiteral("Every item you hid and every section you collapsed goes back to the way Quellory "
                             "ships. There is no undo."));
}

TEST(ResetToDefaultsTest, ResetsOnlyWhenConfirmedAndTicksFirst)
{
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        QStringList steps;
        QString askedTitle;
        const ResetConfirm confirm = [&](QString title, QString) {
            askedTitle = title;
            return answered(confirmed);
        };
        // Both callbacks append to one list, so the list shows whether they ran and in which
        // order. `waitFor` blocks until the task is done, which makes `steps` final for the checks
        // below.
        const bool reset = QCoro::waitFor(runResetToDefaults(confirm, resetToDefaultsTexts(ResetToDefaultsPage::sidebar),
                                                             [&] { steps << "haptic"; }, [&] { steps << "reset"; }));
        EXPECT_EQ(reset, confirmed);
        EXPECT_EQ(askedTitle, QStringLiteral("Reset the sidebar?"));
        // Refusing must leave the list empty: the tick belongs to the confirmed path, not to the
        // tap.
        EXPECT_EQ(steps, confirmed ? (QStringList{"haptic", "reset"}) : QStringList());
    }
}

TEST(ResetToDefaultsTest, TheButtonAsksOverTheSurfacesWithADestructiveReset)
{
    // The order of these locals matters: the button points to `surfaces`, which points to `stack`
    // and `theme`, and locals are destroyed in reverse order.
    OverlayStack stack;
    Theme theme;
    Surfaces surfaces(&stack, &theme);
    int ticks = 0;
    ResetToDefaultsButtonModel button(&surfaces, resetToDefaultsTexts(ResetToDefaultsPage::bottomBar), [&] { ++ticks; });
    EXPECT_EQ(button.label(), QStringLiteral("Reset to defaults"));
    QSignalSpy reset(&button, &ResetToDefaultsButtonModel::resetConfirmed);

    // Dismissed: nothing changes.
    button.tap();
    // An id of 0 means that no overlay is open, so this proves that the tap opened one.
    ASSERT_NE(stack.topId(), 0);
    stack.escape();
    // Lets queued continuations run first. Without it the two zero counts could pass merely
    // because the answer had not been handled yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(ticks, 0);

    // Confirmed with the "Reset" button.
    button.tap();
    const auto properties = stack.request(stack.topId())->properties.value("contentProperties").toMap();
    EXPECT_EQ(properties.value("title").toString(), QStringLiteral("Reset the bottom bar?"));
    QVariant resetValue;
    // Looks the button up by its label, so the check holds in whatever order the dialog lists its
    // buttons, and closes with the value that the row itself carries.
    for (const auto &row : properties.value("buttons").toList()) {
        const auto map = row.toMap();
        if (map.value("label").toString() == QStringLiteral("Reset")) {
            EXPECT_TRUE(map.value("accent").toBool()) << "destructive";
            resetValue = map.value("value");
        }
    }
    ASSERT_TRUE(resetValue.isValid());
    stack.close(stack.topId(), resetValue);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reset.count() == 1; }, 1000));
    // `ticks` counts over both rounds: 0 from the dismissed one plus 1 from this one.
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace quellory
