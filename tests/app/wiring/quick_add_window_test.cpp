// The quick-add composer as the main window opens it: from Today's "Add task" and from the command
// palette, typed into, submitted over the stand-in service.
#include "tests/app/wiring/stand_in_window.h"

#include "core/time/app_clock.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "features/tasks/quick_add/quick_add_drafts.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The saved titles of Ada's tasks that start with `prefix`.
QStringList titlesStartingWith(StandInWindow &window, const QString &prefix)
{
    QStringList found;
    for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
        const QString title = QString::fromStdString(task.value("title", std::string()));
        if (title.startsWith(prefix))
            found.append(title);
    }
    return found;
}

QString toastText(StandInWindow &window)
{
    const auto shown = window.context->providers().notifier(toastControllerProvider).current();
    return shown ? shown->message : QString();
}

QuickAddComposerState *shownComposer(StandInWindow &window)
{
    QQuickItem *title = window.shownItem(QStringLiteral("composerTitle"));
    for (QQuickItem *item = title; item; item = item->parentItem())
        if (auto *state = item->property("composerState").value<QuickAddComposerState *>())
            return state;
    return nullptr;
}

// Today's "Add task": the composer opens with the title focused; a title naming three days reads
// "Add 3 tasks", makes one task per day with the same saved title, and says where they went.
TEST(QuickAddWindowTest, TodaysAddTaskMakesOneTaskPerTypedDay)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerAddTask")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("headerAddTask")));
    ASSERT_TRUE(waitUntil([&] { return shownComposer(window) != nullptr; }));
    QuickAddComposerState *composer = shownComposer(window);

    window.type(QStringLiteral("Feed the fish mon, wed and fri"));
    ASSERT_TRUE(waitUntil([&] { return composer->submitLabel() == QStringLiteral("Add 3 tasks"); }))
        << composer->submitLabel().toStdString();
    EXPECT_EQ(window.shownItem(QStringLiteral("composerSubmit"))->property("label").toString(),
              QStringLiteral("Add 3 tasks"));
    EXPECT_FALSE(composer->highlights().isEmpty());
    ASSERT_TRUE(window.shownItem(QStringLiteral("composerParseNote")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("composerParseNote"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Adds 3 tasks: ")));
    window.photograph(QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots"), QStringLiteral("quick_add"));

    window.press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return titlesStartingWith(window, QStringLiteral("Feed the fish")).size() == 3; }));
    // The dates are cut out of the saved title (the "and" between two of them is no connector).
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Feed the fish")),
              QStringList(3, QStringLiteral("Feed the fish and")));
    EXPECT_TRUE(waitUntil([&] { return toastText(window) == QStringLiteral("3 tasks added to Inbox"); }))
        << toastText(window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    // Created: the next opening from Today starts empty.
    EXPECT_TRUE(waitUntil([&] {
        return !window.context->providers().read(quickAddDraftsProvider).contains(QStringLiteral("||"));
    }));
}

// The palette's "Create task" opens the same composer; Escape takes back the typed day first, then
// closes, and what was typed comes back on the next opening from the same place.
TEST(QuickAddWindowTest, ThePaletteOpensTheComposerAndEscapeTakesBackTheDayBeforeClosing)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.context->showQuickFind());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }));
    QQuickItem *create = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row));
             ++row)
            if (StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle"))->property("text").toString() ==
                QStringLiteral("Create task"))
                create = item;
        return create != nullptr;
    }));
    window.hover(create);
    QTest::qWait(100);
    window.click(create);
    ASSERT_TRUE(waitUntil([&] { return shownComposer(window) != nullptr; }));
    QuickAddComposerState *composer = shownComposer(window);

    window.type(QStringLiteral("Call mom tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return composer->attributes().schedule.value.value.has_value(); }));
    EXPECT_EQ(*composer->attributes().schedule.value.value, AppClock::today().addDays(1));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return composer->highlights().isEmpty(); }));
    ASSERT_TRUE(window.shownItem(QStringLiteral("composerTitle")));
    EXPECT_EQ(composer->attributes().schedule.value.value, AppClock::today());
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto drafts = window.context->providers().read(quickAddDraftsProvider);
        return drafts.contains(QStringLiteral("||")) &&
               drafts.at(QStringLiteral("||")).title == QStringLiteral("Call mom tomorrow");
    }));
}

} // namespace
} // namespace quellory
