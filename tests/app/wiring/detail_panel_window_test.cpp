// The side detail panel over the stand-in service, in a window wide enough to dock it: a Today row
// opens its task there, where the title is edited in place, subtasks are added, the priority is
// picked and the task is deleted with Undo; Escape hides the panel and Ctrl+\ toggles it.
// Screenshots of the panel at 1280 wide, light and dark, go to build/shots.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"
#include "tests/app/wiring/subtask_drag.h"

#include "features/notes/journal/journal_state.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"
#include "features/tasks/public/floating_add_task.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

class DetailPanelWindowTest : public ::testing::Test {
protected:
    PanelLayoutState &panels() { return *window.context->shell()->panels(); }
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }
    QQuickItem *inPanel(const QString &name) const
    {
        QQuickItem *panel = shown(QStringLiteral("detailPanelFrame"));
        return panel ? StandInWindow::shownItem(panel, name) : nullptr;
    }
    QString textOf(QQuickItem *item) const { return item ? item->property("text").toString() : QString(); }

    // The requests of that method to that path so far.
    std::vector<QByteArray> bodiesOf(const QString &method, const QString &path) const
    {
        std::vector<QByteArray> bodies;
        for (const LoggedRequest &request : window.service.requestLog())
            if (request.method == method && request.path == path)
                bodies.push_back(request.body);
        return bodies;
    }
    bool sent(const QString &method, const QString &path, const QByteArray &part) const
    {
        for (const QByteArray &body : bodiesOf(method, path))
            if (body.contains(part))
                return true;
        return false;
    }

    // Signed in on Today at 1280 wide with the sidebar folded, so the panel docks beside the list.
    void openToday()
    {
        ASSERT_TRUE(window.boot() && window.signIn());
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_water")) != nullptr; }));
        window.context->window()->resize(1280, 800);
        panels().toggleSidebarCollapsed();
        ASSERT_TRUE(waitUntil([&] { return panels().windowWidth() == 1280 && panels().detailDocked(); }));
    }

    void clickRow(const QString &id)
    {
        QQuickItem *row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (row = shown(QStringLiteral("taskRow_") + id)) != nullptr; }));
        QTest::qWait(300); // past the list's entrance
        window.click(row);
        ASSERT_TRUE(
            waitUntil([&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) != QString(); }));
        QTest::qWait(400); // the description area grows into place
    }

    void choose(const QString &key)
    {
        const QString entry = QStringLiteral("choiceMenuRow_") + key;
        ASSERT_TRUE(waitUntil([&] { return shown(entry) != nullptr; }))
            << "no menu entry " << key.toStdString();
        window.click(shown(entry));
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    }

    StandInWindow window;
};

TEST_F(DetailPanelWindowTest, ARowOpensItsTaskInThePanelWhereItIsEditedAndDeletedWithUndo)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    clickRow(QStringLiteral("water"));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"))
        << "the list stays; the panel shows the task";
    EXPECT_EQ(textOf(inPanel(QStringLiteral("taskTitleField"))), QStringLiteral("Water the plants"));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("detailPanelTitle"))), QStringLiteral("Task details"));
    EXPECT_EQ(inPanel(QStringLiteral("detailPanelBack"))->property("label").toString(),
              QStringLiteral("Back to note"));
    EXPECT_EQ(inPanel(QStringLiteral("detailPanelCollapse"))->property("label").toString(),
              QStringLiteral("Collapse panel (Ctrl+\\)"));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("taskPropertyText_schedule"))), QStringLiteral("Today"));

    // The title is edited in place and saved a moment later.
    QQuickItem *title = inPanel(QStringLiteral("taskTitleField"));
    window.click(title);
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" now"));
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedTaskText(QStringLiteral("water"), "title") == u"Water the plants now"; },
        5s));

    // Two subtasks, one after the other, from the panel's "Add subtask" row.
    QQuickItem *add = inPanel(QStringLiteral("addSubtaskRow"));
    ASSERT_TRUE(add);
    window.click(StandInWindow::shownItem(add, QStringLiteral("inlineAddCollapsed")));
    ASSERT_TRUE(waitUntil(
        [&] { return StandInWindow::shownItem(add, QStringLiteral("inlineAddInput")) != nullptr; }));
    QTest::qWait(50);
    window.type(QStringLiteral("Fill the can"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return sent(QStringLiteral("POST"), QStringLiteral("/tasks"), "\"title\":\"Fill the can\"");
    }));
    window.type(QStringLiteral("Check the soil"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return sent(QStringLiteral("POST"), QStringLiteral("/tasks"), "\"title\":\"Check the soil\"");
    }));
    for (const QByteArray &body : bodiesOf(QStringLiteral("POST"), QStringLiteral("/tasks")))
        EXPECT_TRUE(body.contains("\"parent_id\":\"water\"")) << body.toStdString();
    EXPECT_TRUE(waitUntil([&] { return textOf(inPanel(QStringLiteral("panelSubtasksCount"))) == u"0/2"; }));

    // The priority row opens the priority menu; the choice is written and shown.
    window.click(inPanel(QStringLiteral("taskProperty_priority")));
    choose(QStringLiteral("high"));
    EXPECT_TRUE(
        waitUntil([&] { return window.storedTaskText(QStringLiteral("water"), "priority") == u"high"; }));
    EXPECT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("taskPropertyText_priority"))) == u"High"; }));
    saveThemeShots(window, QStringLiteral("detail-panel"), 1280);

    // "Delete" empties the panel back to the daily note and offers Undo for 6 s.
    window.settleRequests();
    QTest::qWait(300);
    window.click(inPanel(QStringLiteral("panelTaskMore")));
    choose(QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&] { return !inPanel(QStringLiteral("detailPanelTask")); }));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("detailPanelTitle"))), QStringLiteral("Daily note"));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Task deleted"));
    EXPECT_EQ(toasts.current()->duration, std::chrono::milliseconds(6000));
    EXPECT_TRUE(waitUntil([&] { return !window.storedTask(QStringLiteral("water")).has_value(); }));
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] { return window.storedTask(QStringLiteral("water")).has_value(); }))
        << "Undo restores it";
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_water")) != nullptr; }));
}

// The panel's controls tell a screen reader their state and work from the keyboard: the completion
// check is checkable, the priority menu opens on the current priority, the resize handle gives its
// range, and with the sidebar folded its expand button is a Tab stop while the folded sidebar's
// own collapse button no longer shows.
// The panel lets go of a task when another opens in its place; the task's models go with it, but
// not before Qt's deferred delete, and from the moment the panel lets go they no longer reach its
// bindings (as a taken-down page's do not).
TEST_F(DetailPanelWindowTest, ATaskThePanelLetsGoOfNoLongerReachesIt)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("dig"), QStringLiteral("Dig a bed"));
    openToday();
    clickRow(QStringLiteral("water"));
    QQuickItem *panel = inPanel(QStringLiteral("detailPanelTask"));
    ASSERT_TRUE(panel);
    const QPointer<QObject> model = panel->property("pageModel").value<QObject *>();
    ASSERT_TRUE(model);

    QSignalSpy heard(model.data(), SIGNAL(changed()));
    std::optional<qsizetype> heardWhileGoing;
    // The panel's list of tasks has let go of the delegate when it takes the delegate's item out.
    QObject::connect(panel, &QQuickItem::parentChanged, model.data(), [&] {
        if (heardWhileGoing)
            return;
        QMetaObject::invokeMethod(model.data(), "changed");
        heardWhileGoing = heard.count();
    });
    clickRow(QStringLiteral("dig"));
    ASSERT_TRUE(heardWhileGoing.has_value());
    EXPECT_EQ(*heardWhileGoing, 0);
    EXPECT_EQ(textOf(inPanel(QStringLiteral("taskTitleField"))), QStringLiteral("Dig a bed"));
}

TEST_F(DetailPanelWindowTest, ThePanelsControlsTellTheirStateByKeyboard)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    clickRow(QStringLiteral("water"));

    QQuickItem *check = inPanel(QStringLiteral("panelTaskCompletion"));
    ASSERT_TRUE(check);
    QAccessibleInterface *checkAccess = QAccessible::queryAccessibleInterface(check);
    ASSERT_TRUE(checkAccess);
    EXPECT_EQ(checkAccess->role(), QAccessible::CheckBox);
    EXPECT_TRUE(checkAccess->state().checkable);
    EXPECT_FALSE(checkAccess->state().checked);

    window.click(inPanel(QStringLiteral("taskProperty_priority")));
    choose(QStringLiteral("medium"));
    ASSERT_TRUE(
        waitUntil([&] { return window.storedTaskText(QStringLiteral("water"), "priority") == u"medium"; }));
    inPanel(QStringLiteral("taskProperty_priority"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_medium")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *focused = window.context->window()->activeFocusItem();
        return focused && focused->objectName() == QStringLiteral("choiceMenuRow_medium");
    })) << "the menu opens on the current priority";
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    QQuickItem *slot = shown(QStringLiteral("detailSlot"));
    QQuickItem *handle = nullptr;
    for (QQuickItem *up = slot; up && !handle; up = up->parentItem())
        handle = StandInWindow::shownItem(up, QStringLiteral("panelResizeHandle"));
    ASSERT_TRUE(handle);
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(handle);
    ASSERT_TRUE(slider && slider->valueInterface());
    EXPECT_EQ(slider->valueInterface()->currentValue().toDouble(), panels().detailWidth());
    EXPECT_EQ(slider->valueInterface()->minimumValue().toDouble(), PanelLayoutState::minDetailWidth());
    EXPECT_EQ(slider->valueInterface()->maximumValue().toDouble(), panels().maxDetailWidth());
    EXPECT_GT(panels().maxDetailWidth(), PanelLayoutState::minDetailWidth());

    ASSERT_TRUE(panels().sidebarCollapsed());
    EXPECT_FALSE(shown(QStringLiteral("collapseButton"))) << "the folded sidebar's button does not show";
    QQuickItem *expand = shown(QStringLiteral("expandButton"));
    ASSERT_TRUE(expand);
    bool reached = false;
    for (int step = 0; step < 200 && !reached; ++step) {
        reached = window.context->window()->activeFocusItem() == expand;
        if (!reached)
            window.press(Qt::Key_Tab);
    }
    ASSERT_TRUE(reached) << "the expand button is a Tab stop";
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !panels().sidebarCollapsed(); }));
}

TEST_F(DetailPanelWindowTest, EscapeHidesThePanelForNowAndCtrlBackslashTogglesIt)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    clickRow(QStringLiteral("water"));
    // Away from the title field, where Escape is the field's.
    shown(QStringLiteral("taskRow_water"))->forceActiveFocus();
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !panels().detailDocked(); }));
    EXPECT_FALSE(shown(QStringLiteral("detailPanelFrame")));

    window.press(Qt::Key_Backslash, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return panels().detailDocked(); }));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(inPanel(QStringLiteral("taskTitleField"))) == u"Water the plants";
    })) << "the panel shows the task it had";
    window.press(Qt::Key_Backslash, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !panels().detailDocked(); }));

    // While hidden, the strip at the page's edge brings it back.
    QQuickItem *toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toggle = shown(QStringLiteral("panelRevealButton"))) != nullptr; }));
    EXPECT_EQ(toggle->property("tooltip").toString(), QStringLiteral("Show panel (Ctrl+\\)"));
    EXPECT_EQ(toggle->property("label").toString(), QStringLiteral("Show detail panel"));
    saveThemeShots(window, QStringLiteral("detail-panel-hidden"), 1280);
    // The strip opens to its full 24 px before it is clicked.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *strip = shown(QStringLiteral("detailPanelToggle"));
        return strip && strip->width() == 24 &&
               (toggle = shown(QStringLiteral("panelRevealButton"))) != nullptr;
    }));
    window.click(toggle);
    EXPECT_TRUE(waitUntil([&] { return panels().detailDocked(); }));
    EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("detailPanelToggle")); }));

    // Focus mode leaves the page alone: no panel, no strip, and a row opens its page.
    window.context->providers().notifier(focusModeProvider).set(true);
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("detailPanelFrame")); }));
    EXPECT_FALSE(shown(QStringLiteral("detailPanelToggle")));
    window.click(shown(QStringLiteral("taskRow_water")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/water"); }));
}

// A subtask's row shows the subtask in the panel, and its parent link shows the parent again.
TEST_F(DetailPanelWindowTest, SubtasksAndTheirParentOpenInThePanel)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("soil"), QStringLiteral("Check the soil"), QStringLiteral("water"), false);
    window.seedTask(QStringLiteral("can"), QStringLiteral("Fill the can"), QStringLiteral("water"), false);
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("can"),
        {{"completed_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}});
    openToday();
    clickRow(QStringLiteral("water"));
    QQuickItem *subtask = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (subtask = inPanel(QStringLiteral("panelSubtaskRow_soil"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return textOf(inPanel(QStringLiteral("panelSubtasksCount"))) == u"1/2"; }));
    // The completed one waits behind its count.
    EXPECT_FALSE(inPanel(QStringLiteral("panelCompletedSubtaskRow_can")));
    QQuickItem *fold = inPanel(QStringLiteral("panelCompletedSubtasksToggle"));
    ASSERT_TRUE(fold);
    EXPECT_EQ(fold->property("label").toString(), QStringLiteral("1 completed"));
    window.click(fold);
    EXPECT_TRUE(
        waitUntil([&] { return inPanel(QStringLiteral("panelCompletedSubtaskRow_can")) != nullptr; }));
    ASSERT_TRUE((subtask = inPanel(QStringLiteral("panelSubtaskRow_soil"))) != nullptr);
    // Typing, then at once another task: the first one's title still goes out.
    window.click(inPanel(QStringLiteral("taskTitleField")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" first"));
    // Found again: the list redraws its rows when the parent changes.
    ASSERT_TRUE((subtask = inPanel(QStringLiteral("panelSubtaskRow_soil"))) != nullptr);
    window.click(subtask);
    ASSERT_TRUE(waitUntil([&] {
        return textOf(inPanel(QStringLiteral("taskTitleField"))) == u"Check the soil";
    })) << panels().detailContent().id.toStdString()
        << " " << textOf(inPanel(QStringLiteral("taskTitleField"))).toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedTaskText(QStringLiteral("water"), "title") == u"Water the plants first"; },
        5s));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
    QQuickItem *link = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (link = inPanel(QStringLiteral("panelTaskParentLink"))) != nullptr; }));
    EXPECT_EQ(link->property("label").toString(), QStringLiteral("Open parent task, Water the plants first"));
    saveThemeShots(window, QStringLiteral("detail-panel-subtask"), 1280);
    window.click(link);
    EXPECT_TRUE(waitUntil(
        [&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) == u"Water the plants first"; }));
}

// The row of the task in the panel is drawn active while the panel shows it, and only then.
TEST_F(DetailPanelWindowTest, TheRowOfThePanelsTaskIsDrawnActiveWhileThePanelShowsIt)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("mow"), QStringLiteral("Mow the lawn"));
    openToday();
    const auto activeRows = [&] {
        QStringList ids;
        for (const QString &id : {QStringLiteral("water"), QStringLiteral("mow")}) {
            QQuickItem *row = shown(QStringLiteral("taskRow_") + id);
            QObject *controller = row ? row->property("row").value<QObject *>() : nullptr;
            if (controller && controller->property("active").toBool())
                ids << id;
        }
        return ids;
    };
    EXPECT_EQ(activeRows(), QStringList()) << "the panel starts on the daily note";
    clickRow(QStringLiteral("water"));
    EXPECT_TRUE(waitUntil([&] { return activeRows() == QStringList{QStringLiteral("water")}; }))
        << activeRows().join(u',').toStdString();
    panels().showTaskInPanel(QStringLiteral("mow"));
    EXPECT_TRUE(waitUntil([&] { return activeRows() == QStringList{QStringLiteral("mow")}; }));
    saveThemeShots(window, QStringLiteral("detail-panel-active-row"), 1280);

    panels().closeDetailPanel(false);
    EXPECT_TRUE(waitUntil([&] { return activeRows().isEmpty(); })) << "a hidden panel shows no task";
    panels().prepareForDetail();
    EXPECT_TRUE(waitUntil([&] { return activeRows() == QStringList{QStringLiteral("mow")}; }));
    panels().resetPanelToDailyNote();
    EXPECT_TRUE(waitUntil([&] { return activeRows().isEmpty(); }));
}

// The panel's title has the inline popups: "#" adds a tag to the task and "!" sets its priority,
// each cut out of the title, while Enter with no popup still goes on to the description.
TEST_F(DetailPanelWindowTest, TheTitlesTriggersTagTheTaskAndSetItsPriority)
{
    window.service.entities().create(QStringLiteral("tags"), window.adaId,
                                     {{"id", "tag-work"}, {"name", "Work"}, {"sort_order", 0}});
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    clickRow(QStringLiteral("water"));
    QQuickItem *title = inPanel(QStringLiteral("taskTitleField"));
    window.click(title);
    window.press(Qt::Key_End);

    window.type(QStringLiteral(" #wor"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("triggerRow_0")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("detail-panel-title-tag-popup"), 1280);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return sent(QStringLiteral("PUT"), QStringLiteral("/tags/task/water"), "tag-work"); }));
    EXPECT_EQ(textOf(title), QStringLiteral("Water the plants "));
    EXPECT_TRUE(title->hasActiveFocus()) << "the choice leaves the caret in the title";

    window.type(QStringLiteral("!h"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("priorityRow_0")) != nullptr; }));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(
        waitUntil([&] { return window.storedTaskText(QStringLiteral("water"), "priority") == u"high"; }));
    EXPECT_EQ(textOf(title), QStringLiteral("Water the plants "));
    QTest::qWait(1700); // past the title's autosave
    window.settleRequests();
    EXPECT_TRUE(window.storedTaskText(QStringLiteral("water"), "title").startsWith(u"Water the plants"));
    EXPECT_FALSE(window.storedTaskText(QStringLiteral("water"), "title").contains(u'#'))
        << "the title saved is the one without the triggers";

    window.press(Qt::Key_Return);
    EXPECT_FALSE(title->hasActiveFocus()) << "Enter goes on to the description";
}

// A tag in the title shows as its token, and the length counter counts the title as stored, with
// the token's markup, so it appears before the visible text is 450 long and turns over past 500.
TEST_F(DetailPanelWindowTest, TheTitleShowsItsTokensAndCountsItsStoredLength)
{
    const QString markup = QStringLiteral("[#garden](tag:tag1)");
    const QString rest = QStringLiteral(" ") + QString(470 - 1 - markup.size(), u'x');
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("prune"), markup + rest);
    openToday();
    clickRow(QStringLiteral("prune"));
    QQuickItem *title = inPanel(QStringLiteral("taskTitleField"));
    EXPECT_EQ(textOf(title), QStringLiteral("#garden") + rest) << "the token shows as its trigger text";
    QObject *model = inPanel(QStringLiteral("taskEditorPane"))->property("model").value<QObject *>();
    const QVariantList tokens = model->property("titleTokens").toList();
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens.front().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("garden"));
    EXPECT_EQ(tokens.front().toMap().value(QStringLiteral("start")).toInt(), 0);
    QQuickItem *counter = inPanel(QStringLiteral("taskTitleCounter"));
    ASSERT_TRUE(counter);
    EXPECT_EQ(textOf(counter), QStringLiteral("470/500"))
        << "the visible title is only " << textOf(title).size() << " long";

    window.click(title);
    window.press(Qt::Key_End);
    window.type(QString(31, u'y'));
    EXPECT_TRUE(waitUntil([&] { return textOf(counter) == u"501/500"; }));
    EXPECT_TRUE(model->property("titleTooLong").toBool());
    EXPECT_EQ(model->property("titleCounterLabel").toString(),
              QStringLiteral("Over the 500 character limit"));
    EXPECT_EQ(model->property("titleTokens").toList().size(), 1) << "typing after the token keeps it";
    saveThemeShots(window, QStringLiteral("detail-panel-title-tokens"), 1280);
}

// A completed task shows every row read-only, its repeat in a row of its own, its title struck
// through and when it was completed; an open one without a repeat has no such row.
TEST_F(DetailPanelWindowTest, ACompletedRepeatingTaskShowsItsRowsReadOnly)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("mow"), QStringLiteral("Mow the lawn"));
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("mow"),
        {{"is_recurring", true},
         {"recurrence_frequency", "weekly"},
         {"recurrence_interval", 2},
         {"recurrence_schedule_type", "relative"},
         {"completed_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}});
    openToday();
    clickRow(QStringLiteral("water"));
    EXPECT_FALSE(inPanel(QStringLiteral("taskProperty_repeats")));
    EXPECT_TRUE(inPanel(QStringLiteral("taskProperty_priority"))->property("tappable").toBool());

    panels().showTaskInPanel(QStringLiteral("mow"));
    ASSERT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) == u"Mow the lawn"; }));
    ASSERT_TRUE(waitUntil([&] { return inPanel(QStringLiteral("taskProperty_repeats")) != nullptr; }));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("taskPropertyText_repeats"))),
              QStringLiteral("Every 2 weeks after completion"));
    for (const char *key : {"location", "schedule", "deadline", "priority", "tags", "goal", "repeats"})
        EXPECT_FALSE(
            inPanel(QStringLiteral("taskProperty_") + QLatin1String(key))->property("tappable").toBool())
            << key;
    EXPECT_TRUE(inPanel(QStringLiteral("taskTitleField"))->property("font").value<QFont>().strikeOut());
    EXPECT_TRUE(textOf(inPanel(QStringLiteral("panelTaskCompleted"))).startsWith(u"Completed "))
        << "the footer says when";
    EXPECT_FALSE(inPanel(QStringLiteral("addSubtaskRow"))) << "no new subtasks under a completed task";
}

// A note goes into the panel with its own page; the header's back returns the panel to the daily
// note and leaves the page beside it alone.
TEST_F(DetailPanelWindowTest, ANoteShowsInThePanelAndItsBackReturnsToTheDailyNote)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Plant list"}, {"content", "Tomatoes"}});
    openToday();
    panels().showNoteInPanel(QStringLiteral("n1"));
    ASSERT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("noteTitleField"))) == u"Plant list"; }));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("detailPanelTitle"))), QStringLiteral("Note"));
    EXPECT_EQ(inPanel(QStringLiteral("detailPanelBack"))->property("label").toString(),
              QStringLiteral("Back to note"));
    QTest::qWait(300); // the note's editor settles into place
    EXPECT_FALSE(inPanel(QStringLiteral("notePageBack"))) << "the panel's note has no top bar of its own";
    QQuickItem *back = inPanel(QStringLiteral("detailPanelBack"));
    ASSERT_TRUE(back);
    window.click(back);
    EXPECT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("detailPanelTitle"))) == u"Daily note"; }));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
    EXPECT_FALSE(window.context->router()->canPop());
}

// With a note page beside a note in the panel, Ctrl+F opens the find bar of the page that holds the
// focus, and the routed page's while neither does; never both.
TEST_F(DetailPanelWindowTest, CtrlFFindsInTheNotePageThatHoldsTheFocus)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Plant list"}, {"content", "Tomatoes"}});
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n2"}, {"title", "Seeds"}, {"content", "Tomato seeds"}});
    openToday();
    window.context->router()->push(QStringLiteral("/notes/n2"));
    panels().showNoteInPanel(QStringLiteral("n1"));
    ASSERT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("noteTitleField"))) == u"Plant list"; }));
    QQuickItem *routed = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (routed = shown(QStringLiteral("notePage"))) != nullptr; }));
    QTest::qWait(300); // the editors settle into place
    const auto barIn = [&](QQuickItem *page) {
        return StandInWindow::shownItem(page, QStringLiteral("editorFindBar"));
    };

    window.context->window()->contentItem()->forceActiveFocus();
    window.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return barIn(routed) != nullptr; }))
        << "the routed page's, with the focus in neither";
    EXPECT_FALSE(inPanel(QStringLiteral("editorFindBar")));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !barIn(routed); }));

    window.click(inPanel(QStringLiteral("blockText")));
    window.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return inPanel(QStringLiteral("editorFindBar")) != nullptr; }))
        << "the panel's, holding the focus";
    EXPECT_FALSE(barIn(routed));
    window.type(QStringLiteral("tomato"));
    EXPECT_TRUE(waitUntil([&] { return textOf(inPanel(QStringLiteral("editorFindStatus"))) == u"1 of 1"; }));
}

// The panel's own content is today's daily note, loaded without making one: the day's journal draft
// while the service has none, the failure text when the service refuses, and on its tap the note in
// its editor without the title; "Open full view" then pushes the note's page.
TEST_F(DetailPanelWindowTest, TheDailyNoteShowsInThePanelAndAFailedLoadRetriesOnATap)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    EXPECT_TRUE(waitUntil([&] {
        return textOf(inPanel(QStringLiteral("noteBodyPlaceholder"))) == u"What's on your mind today?";
    })) << "a draft of the day";
    EXPECT_FALSE(inPanel(QStringLiteral("dailyNoteMessage")));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("detailPanelTitle"))), QStringLiteral("Daily note"));
    // Its text past the panel's 16 and the two slots of the block handles (the panel is narrower
    // than the column).
    QQuickItem *pane = inPanel(QStringLiteral("noteBody"))->parentItem();
    ASSERT_LT(pane->width(), 530 + 2 * 72);
    EXPECT_NEAR(inPanel(QStringLiteral("noteBodyPlaceholder"))->mapToScene({0, 0}).x() - pane->mapToScene({0, 0}).x(),
                72, 0.5);

    // Today's note read again (a new sign-in, a new day) while the service refuses: the panel, shown
    // again after a task, shows the failure.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 1,
                                          .method = QStringLiteral("GET"),
                                          .path = QStringLiteral("/notes/daily/") + today});
    panels().showTaskInPanel(QStringLiteral("water"));
    ASSERT_TRUE(waitUntil([&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) != QString(); }));
    window.context->providers().invalidate(dailyNoteProvider);
    panels().resetPanelToDailyNote();
    QQuickItem *message = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        message = inPanel(QStringLiteral("dailyNoteMessage"));
        return textOf(message) == u"Could not load daily note. Click to retry.";
    }));

    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n-day"},
                                      {"title", "Today"},
                                      {"content", "Slept well"},
                                      {"is_daily_note", true},
                                      {"daily_note_date", today.toStdString()}});
    // The retry is a button: a Tab stop that Space presses.
    ASSERT_TRUE(QAccessible::queryAccessibleInterface(message));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(message)->role(), QAccessible::Button);
    EXPECT_TRUE(message->activeFocusOnTab());
    message->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusMarkShows(window, message));
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return inPanel(QStringLiteral("noteBody")) != nullptr; }));
    EXPECT_FALSE(inPanel(QStringLiteral("noteTitleField"))) << "the daily note goes without its title";
    EXPECT_FALSE(inPanel(QStringLiteral("dailyNoteMessage")));
    QTest::qWait(300); // the editor settles into place
    saveThemeShots(window, QStringLiteral("detail-panel-daily-note"), 1280);

    window.click(inPanel(QStringLiteral("detailPanelOpenFull")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == u"/notes/n-day"; }));
}

// A day without a note is written in a journal draft: opened as a page it has no details line and
// no tags row, and typing hashtags tags nothing. Its first save makes the day's note on the service
// under the draft's id, and from then on the page is an ordinary note's.
TEST_F(DetailPanelWindowTest, ADraftOfTheDayBecomesTheDaysNoteAtItsFirstSave)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    ASSERT_TRUE(waitUntil([&] { return inPanel(QStringLiteral("blockText")) != nullptr; }));
    QTest::qWait(300); // the editor settles into place
    window.click(inPanel(QStringLiteral("detailPanelOpenFull")));
    QString draftId;
    ASSERT_TRUE(waitUntil([&] {
        draftId = window.location().section(QLatin1Char('/'), 2);
        return window.location().startsWith(QStringLiteral("/notes/")) && !draftId.isEmpty();
    })) << window.location().toStdString();
    QQuickItem *block = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (block = shown(QStringLiteral("blockText"))) != nullptr; }));
    QTest::qWait(300); // the editor settles into place
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(textOf(shown(QStringLiteral("noteTitleField"))),
              QLocale().monthName(QDate::currentDate().month()) + QLatin1Char(' ') +
                  QString::number(QDate::currentDate().day()) + QStringLiteral(", ") +
                  QString::number(QDate::currentDate().year()));
    EXPECT_FALSE(shown(QStringLiteral("noteDetails"))) << "a draft has no details line";
    EXPECT_FALSE(shown(QStringLiteral("noteTagsRow"))) << "nor a tags row";
    EXPECT_FALSE(shown(QStringLiteral("noteConnections"))) << "nor the connections beside it";
    EXPECT_TRUE(bodiesOf(QStringLiteral("POST"), QStringLiteral("/notes/daily/") + today).empty());
    saveThemeShots(window, QStringLiteral("journal-draft-page"), 1280);

    window.click(block);
    window.type(QStringLiteral("#calm morning"));
    ASSERT_TRUE(waitUntil(
        [&] { return !bodiesOf(QStringLiteral("POST"), QStringLiteral("/notes/daily/") + today).empty(); },
        5s));
    EXPECT_TRUE(sent(QStringLiteral("POST"), QStringLiteral("/notes/daily/") + today, "#calm morning"));
    EXPECT_TRUE(sent(QStringLiteral("POST"), QStringLiteral("/notes/daily/") + today, draftId.toUtf8()));
    for (const LoggedRequest &request : window.service.requestLog())
        EXPECT_FALSE(request.method == u"POST" && request.path.startsWith(QStringLiteral("/tags")))
            << "no hashtag tagging in a draft: " << request.path.toStdString();
    const auto made = window.service.entities().current(QStringLiteral("notes"), window.adaId, draftId);
    ASSERT_TRUE(made) << "the day's note under the draft's id";
    EXPECT_TRUE(made->value("is_daily_note", false));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("noteTagsRow")) != nullptr; }))
        << "a note of the service now";
    EXPECT_TRUE(shown(QStringLiteral("noteDetails")));
    EXPECT_TRUE(shown(QStringLiteral("noteConnections")));

    // Later saves update the note made.
    window.type(QStringLiteral(" walk"));
    ASSERT_TRUE(waitUntil(
        [&] { return sent(QStringLiteral("PUT"), QStringLiteral("/notes/") + draftId, "walk"); }, 5s));
    EXPECT_EQ(bodiesOf(QStringLiteral("POST"), QStringLiteral("/notes/daily/") + today).size(), 1u);
}

// Typing in the panel's daily note saves it, and the save status under the editor says so.
TEST_F(DetailPanelWindowTest, TheDailyNoteInThePanelTellsItsSaveStatusUnderTheEditor)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n-day"},
                                      {"title", "Today"},
                                      {"content", "Slept well"},
                                      {"is_daily_note", true},
                                      {"daily_note_date", today.toStdString()}});
    openToday();
    QQuickItem *block = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (block = inPanel(QStringLiteral("blockText"))) != nullptr; }));
    QTest::qWait(300); // the editor settles into place
    const auto status = [&] {
        QQuickItem *line = inPanel(QStringLiteral("noteFooterSaveStatus"));
        const QObject *state = line ? line->property("status").value<QObject *>() : nullptr;
        return state ? state->property("text").toString() : QString();
    };
    EXPECT_EQ(status(), QString()) << "nothing saved yet";
    window.click(block);
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" and early"));
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("Saved · just now"); }, 5s))
        << status().toStdString();
    EXPECT_TRUE(sent(QStringLiteral("PUT"), QStringLiteral("/notes/n-day"), "Slept well and early"));
    saveThemeShots(window, QStringLiteral("detail-panel-daily-note-saved"), 1280);
}

// On a window wide enough to dock the panel, "notes/today" shows today's note there (its journal
// draft, the service has none) in place of the task the panel showed; the page beside it stays.
TEST_F(DetailPanelWindowTest, TheTodayNoteLinkShowsTodaysNoteInThePanelBesideThePage)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    panels().showTaskInPanel(QStringLiteral("water"));
    ASSERT_TRUE(waitUntil([&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) != QString(); }));
    window.context->openLink(QUrl(QStringLiteral("quellory://notes/today")));
    ASSERT_TRUE(waitUntil([&] { return inPanel(QStringLiteral("noteBody")) != nullptr; }));
    EXPECT_EQ(textOf(inPanel(QStringLiteral("detailPanelTitle"))), QStringLiteral("Daily note"));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
    EXPECT_FALSE(window.context->router()->canPop());
    int made = 0;
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        made += row.value("is_daily_note", false);
    EXPECT_EQ(made, 0) << "opening the day makes no note on the service";
}

// Dragging the first of three open subtasks below the last saves the new order; dropping one where
// it was saves nothing.
TEST_F(DetailPanelWindowTest, DraggingASubtaskBelowTheLastSavesTheNewOrder)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    seedOrderedSubtasks(window, QStringLiteral("water"), {"soil", "can", "sun"});
    openToday();
    clickRow(QStringLiteral("water"));
    QQuickItem *first = nullptr;
    QQuickItem *last = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        first = inPanel(QStringLiteral("panelSubtaskRow_soil"));
        last = inPanel(QStringLiteral("panelSubtaskRow_sun"));
        return first && last;
    }));
    QTest::qWait(300);

    dragRowDown(window, first, first->height() / 3);
    QTest::qWait(300);
    EXPECT_EQ(reorderBodies(window).size(), 0u) << "dropped where it was";
    ASSERT_EQ(textOf(inPanel(QStringLiteral("taskTitleField"))), QStringLiteral("Water the plants"))
        << "a drag is no tap";

    dragRowDown(window, first, distanceBelow(first, last));
    ASSERT_TRUE(waitUntil([&] { return reorderBodies(window).size() == 1; }));
    const QByteArray body = reorderBodies(window).front();
    EXPECT_LT(body.indexOf("can"), body.indexOf("sun")) << body.toStdString();
    EXPECT_LT(body.indexOf("sun"), body.indexOf("soil")) << body.toStdString();
}

// "Duplicate" shows the copy in the panel and "Back to note" the daily note; moving to another page
// returns the panel to the daily note; "Open full view" pushes the task's page and hides the panel.
TEST_F(DetailPanelWindowTest, AnotherPageOrTheFullViewTakesTheTaskOutOfThePanel)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openToday();
    clickRow(QStringLiteral("water"));
    window.click(inPanel(QStringLiteral("panelTaskMore")));
    choose(QStringLiteral("duplicate"));
    ASSERT_TRUE(waitUntil(
        [&] { return textOf(inPanel(QStringLiteral("taskTitleField"))) == u"Water the plants (copy)"; }));
    const QString copyId = panels().detailContent().id;
    EXPECT_NE(copyId, QStringLiteral("water"));
    EXPECT_TRUE(waitUntil([&] { return window.storedTask(copyId).has_value(); }))
        << "the copy reaches the service";
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
    window.click(inPanel(QStringLiteral("detailPanelBack")));
    EXPECT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("detailPanelTitle"))) == u"Daily note"; }));

    clickRow(QStringLiteral("water"));
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    EXPECT_TRUE(
        waitUntil([&] { return textOf(inPanel(QStringLiteral("detailPanelTitle"))) == u"Daily note"; }));
    EXPECT_EQ(panels().detailContent(), DetailPanelContent{});

    window.context->router()->go(QStringLiteral("/tasks/today"));
    clickRow(QStringLiteral("water"));
    window.click(inPanel(QStringLiteral("detailPanelOpenFull")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/water"); }));
    EXPECT_FALSE(panels().detailDocked());
    EXPECT_TRUE(window.context->router()->canPop()) << "Back returns to Today";
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// The panel's task ends with its connections: a link the user made shows and opens its item.
TEST_F(DetailPanelWindowTest, TheTasksConnectionsShowInThePanel)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "garden"}, {"title", "Garden log"}, {"content", "Dry week"}});
    const QString linkId = storeLink(window, "task", "water", "note", "garden");
    openToday();
    panels().showTaskInPanel(QStringLiteral("water"));
    const QString row = QStringLiteral("linkRow:link:") + linkId;
    ASSERT_TRUE(waitUntil([&] { return inPanel(row) != nullptr; }));
    EXPECT_TRUE(inPanel(QStringLiteral("panelTaskConnectionsSlot")));
    EXPECT_EQ(inPanel(row)->property("label").toString(),
              QStringLiteral("Garden log. You linked this. Linked"));

    // The panel has no top bar: its "More options" menu opens the map on the task.
    window.click(inPanel(QStringLiteral("panelTaskMore")));
    choose(QStringLiteral("connections"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/graph"); }));
    EXPECT_TRUE(waitUntil(
        [&] {
            QQuickItem *title = shown(QStringLiteral("graphSelectedTitle"));
            return title && title->property("text").toString() == QStringLiteral("Water the plants");
        },
        20s));
}

} // namespace
} // namespace quellory::testing
