/*
 * Checks the confirm and alert dialogs without a window. A dialog opened through Surfaces becomes
 * a request on the OverlayStack, and the fixture reads that request back to see what would be
 * shown. A test then closes the overlay with a value, by Escape or by a click outside, and the
 * answer must follow from that. The answer is a pending task, so the overlay has to be closed
 * before the task is waited for.
 */
#include "ui/surfaces/confirm_dialogs.h"

#include "ui/theme/theme.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quellory {
namespace {

// The stack sits behind a pointer so that a test can destroy it while a dialog is open. It and the
// theme are declared before surfaces, which is built from their addresses.
struct Fixture {
    std::unique_ptr<OverlayStack> stack = std::make_unique<OverlayStack>();
    Theme theme;
    Surfaces surfaces{stack.get(), &theme};

    AlertDialogContent openContent() const
    {
        // Needs an open overlay, as the result of request() is dereferenced directly. A key absent
        // from the map reads as an empty string, false or 0, so a misspelt "focusedButton" would
        // look like focus on the first button.
        const auto properties = stack->request(stack->topId())->properties.value("contentProperties").toMap();
        AlertDialogContent content{properties.value("title").toString(),
                                   properties.value("message").toString(),
                                   {},
                                   properties.value("focusedButton").toInt()};
        for (const auto &row : properties.value("buttons").toList()) {
            const auto button = row.toMap();
            content.buttons.append({button.value("label").toString(), button.value("role").toString(),
                                    button.value("value"), button.value("accent").toBool(),
                                    button.value("secondary").toBool()});
        }
        return content;
    }
};

TEST(ConfirmDialog, ShowsItsTextsButtonsAndFocus)
{
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive);
        Fixture f;
        auto answer =
            showConfirmDialog(&f.surfaces, "Delete", "This cannot be undone.", "Delete task?", destructive);
        const auto request = *f.stack->request(f.stack->topId());
        EXPECT_EQ(request.kind, "dialog");
        EXPECT_EQ(request.barrierLabel, "Dismiss");
        EXPECT_TRUE(request.dismissible);
        const auto content = f.openContent();
        EXPECT_EQ(content.title, "Delete task?");
        EXPECT_EQ(content.message, "This cannot be undone.");
        // In order: label, role, the value the dialog closes with, accent, secondary. Of these,
        // only the accent of the confirm button follows the destructive flag.
        const QList<DialogButton> buttons{{"Cancel", "cancel", false, false, true},
                                          {"Delete", "confirm", true, destructive, false}};
        EXPECT_EQ(content.buttons, buttons);
        EXPECT_EQ(content.focusedButton, destructive ? 0 : 1);
        f.stack->dismissAll();
    }
}

TEST(ConfirmDialog, AnswersTrueOnlyForTheConfirmButton)
{
    using Close = std::function<void(Fixture &)>;
    auto press = [](const char *role) {
        return Close([role](Fixture &f) {
            // openContent() builds its own list, so closing the overlay inside the loop leaves the
            // list being walked intact.
            for (const auto &button : f.openContent().buttons) {
                if (button.role == QLatin1String(role))
                    f.stack->close(f.stack->topId(), button.value);
            }
        });
    };
    const Close activateFocused = [](Fixture &f) {
        f.stack->close(f.stack->topId(), f.openContent().valueOfFocusedButton());
    };
    struct Case {
        const char *name;
        bool destructive;
        Close close;
        bool expected;
    };
    // A destructive dialog focuses Cancel, so Enter gives false there. The stray QVariant(1) would
    // convert to true, yet it must not count as a confirmation. Destroying the stack has to finish
    // the task too, or waitFor would not return.
    const Case cases[] = {
        {"confirm button", false, press("confirm"), true},
        {"confirm button, destructive", true, press("confirm"), true},
        {"cancel button", false, press("cancel"), false},
        {"Escape", false, [](Fixture &f) { f.stack->escape(); }, false},
        {"click outside", true, [](Fixture &f) { f.stack->barrierClicked(f.stack->topId()); }, false},
        {"Enter on the focused button", false, activateFocused, true},
        {"Enter on the focused button, destructive", true, activateFocused, false},
        {"closed with a stray value", false, [](Fixture &f) { f.stack->pop(QVariant(1)); }, false},
        {"window goes away", false, [](Fixture &f) { f.stack.reset(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto answer = showConfirmDialog(&f.surfaces, "Empty", "Empty the trash?", "Trash", c.destructive);
        c.close(f);
        EXPECT_EQ(QCoro::waitFor(answer), c.expected);
    }
}

TEST(AlertDialog, HasOneFocusedOkButtonAndCompletesHoweverItCloses)
{
    using Close = std::function<void(Fixture &)>;
    const Close closers[] = {
        [](Fixture &f) { f.stack->close(f.stack->topId(), f.openContent().valueOfFocusedButton()); },
        [](Fixture &f) { f.stack->escape(); },
        [](Fixture &f) { f.stack->barrierClicked(f.stack->topId()); },
    };
    for (const auto &close : closers) {
        Fixture f;
        auto closed = showAlertDialog(&f.surfaces, "Sync is paused.", "Offline");
        const auto content = f.openContent();
        EXPECT_EQ(content.title, "Offline");
        EXPECT_EQ(content.message, "Sync is paused.");
        ASSERT_EQ(content.buttons.size(), 1);
        EXPECT_EQ(content.buttons[0].label, "OK");
        EXPECT_EQ(content.focusedButton, 0);
        // The task is pending while the dialog is open and finished as soon as the closer returns,
        // with no event loop run in between.
        EXPECT_FALSE(closed.isReady());
        close(f);
        EXPECT_TRUE(closed.isReady());
        EXPECT_TRUE(f.stack->isEmpty());
    }
}

} // namespace
} // namespace quellory
