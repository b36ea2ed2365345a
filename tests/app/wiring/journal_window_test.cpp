// The journal and meeting notes screens over the stand-in service: reached from the sidebar, the
// journal lists its entries by day, newest first, the day's daily note first; the day rolls over
// when the journal opens; an entry opens its page in a narrow window, and Jump to a date opens the
// chosen day's note. The meeting notes screen lists the meeting notes, newest created first.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_items.h"

#include "features/tasks/public/multi_select.h"
#include "core/items/lists/task_days.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

struct JournalWindow : StandInWindow {
    // A new user has no journal area yet.
    explicit JournalWindow(bool withJournalArea = true)
    {
        // Stored before sign-in, with the meeting notes entry switched on, since some tests reach
        // that screen by clicking its sidebar row.
        service.preferences().setDocument(
            adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_meetingNotes", true}}}});
        // The id "journal" is the one addNote puts in area_id. The test that goes without the area
        // creates its notes directly.
        if (withJournalArea)
            service.entities().create(
                QStringLiteral("areas"), adaId,
                {{"id", "journal"}, {"name", "Journal"}, {"is_system", true}, {"sort_order", -1}});
    }

    // Makes one of three kinds of note. With a daily date it is that day's daily note in the
    // journal area; without one it is a plain journal entry, or, when meeting is true, a meeting
    // note with no area. The row is stored at once, and created_at is given so that tests decide
    // the order by creation.
    void addNote(const char *id, const char *title, const char *content, std::optional<QDate> daily,
                 const char *createdAt, bool meeting = false)
    {
        Json row{{"id", id}, {"title", title}, {"content", content}, {"created_at", createdAt},
                 {"is_meeting_note", meeting}};
        if (daily) {
            row["area_id"] = "journal";
            row["is_daily_note"] = true;
            // Qt::ISODate writes a date alone as year-month-day, such as 2026-03-01, with no time
            // or zone that could move it to another day.
            row["daily_note_date"] = daily->toString(Qt::ISODate).toStdString();
        } else if (!meeting) {
            row["area_id"] = "journal";
        }
        service.entities().create(QStringLiteral("notes"), adaId, row);
    }

    // Boots and signs in itself, so call it once for a window and after the notes are added. It
    // returns false at the first step that fails; the caller's ASSERT then ends the test.
    bool openFromSidebar(const char *entry, const char *route, const char *page)
    {
        if (!boot() || !signIn())
            return false;
        QQuickItem *row = nullptr;
        // The row may appear some time after sign-in, so the lookup is repeated and the item found
        // last is kept for the click.
        if (!waitUntil([&] { return (row = shownItem(QStringLiteral("navRow_") + QLatin1String(entry))) != nullptr; }))
            return false;
        click(row);
        // Both are needed: the route alone could change before the page's item is on screen.
        return waitUntil([&] { return location() == QLatin1String(route) && shownItem(QLatin1String(page)); });
    }

    // The ids of the shown note rows, top to bottom.
    QStringList shownOrder(const QStringList &ids) const
    {
        // Sorts by the row's height in the scene, not by the order of the ids passed in. Ids with
        // no shown row drop out, so comparing the result also proves absence: asked for d0, e0, d2
        // and m1, the journal gives d0, e0, d2. A row whose id was not asked for goes unnoticed,
        // which is why tests also check the count in the header.
        std::vector<std::pair<double, QString>> shown;
        for (const QString &id : ids)
            if (QQuickItem *row = shownItem(QStringLiteral("noteRow_") + id))
                shown.push_back({row->mapToScene(QPointF()).y(), id});
        std::ranges::sort(shown);
        QStringList order;
        for (const auto &[y, id] : shown)
            order << id;
        return order;
    }

    QString shownText(const char *name) const
    {
        // An item that is not shown gives an empty string, so this can be polled before the page
        // is there.
        QQuickItem *item = shownItem(QLatin1String(name));
        return item ? item->property("text").toString() : QString();
    }

    int requestsTo(const char *method, const char *path) const
    {
        // Counts over the whole log, with method and path both matched exactly. A later check of
        // the same number therefore proves that no further request was sent in between.
        const auto log = service.requestLog();
        return int(std::ranges::count_if(log, [&](const LoggedRequest &request) {
            return request.method == QLatin1String(method) && request.path == QLatin1String(path);
        }));
    }
};

TEST(JournalWindowTest, TheJournalListsDaysNewestFirstAndOpensAnEntry)
{
    JournalWindow window;
    const QDate today = currentDay();
    // Created in January yet expected first: its daily date places it on today, ahead of e0, which
    // was created today.
    window.addNote("d0", "Today", "A bright morning", today, "2026-01-01T08:00:00Z");
    // Noon local time turned into UTC reads back as today in the local zone, whatever its offset.
    // The temporary string behind c_str() lives until the end of this statement, and the row keeps
    // its own copy.
    window.addNote("e0", "Walk", "Along the river", std::nullopt,
                   QDateTime(today, QTime(12, 0)).toUTC().toString(Qt::ISODate).toStdString().c_str());
    window.addNote("d2", "Earlier", "- [ ] water the plants\nRain all day", today.addDays(-2), "2026-01-01T08:00:00Z");
    // A meeting note outside the journal area, passed to shownOrder below to show that the journal
    // leaves it out.
    window.addNote("m1", "Standup", "Notes of the standup", std::nullopt, "2026-01-01T08:00:00Z", true);
    ASSERT_TRUE(window.openFromSidebar("journal", "/journal", "journalPage")) << window.location().toStdString();

    const QStringList ids{QStringLiteral("d0"), QStringLiteral("e0"), QStringLiteral("d2"), QStringLiteral("m1")};
    EXPECT_TRUE(waitUntil([&] { return window.shownOrder(ids) == (QStringList{"d0", "e0", "d2"}); }))
        << window.shownOrder(ids).join(u',').toStdString();
    // d0, e0 and d2; the meeting note is not counted.
    EXPECT_EQ(window.shownText("pageHeaderSubtitle"), QStringLiteral("3 entries"));
    // Opening the journal builds today's note, and the day rolls over once: the open to-do moved on.
    EXPECT_TRUE(waitUntil([&] { return window.requestsTo("POST", "/notes/daily-rollover") == 1; }));
    // Looks at the service's row, not the screen: the unchecked line has left d2 and the plain
    // line stays.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("d2"));
        return row && row->value("content", std::string()) == "Rain all day";
    }));
    saveThemeShots(window, QStringLiteral("journal-screen"), 1280);
    saveThemeShots(window, QStringLiteral("journal-screen"), 480);

    // A narrow window opens an entry as its page.
    window.context->window()->resize(480, 800);
    // Gives the narrow layout time to settle, since the click goes to where the row stands now.
    QTest::qWait(300);
    window.click(window.shownItem(QStringLiteral("noteRow_e0")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/e0"); }))
        << window.location().toStdString();
    EXPECT_EQ(window.requestsTo("POST", "/notes/daily-rollover"), 1) << "one roll-over a day";

    // New entry opens a draft of the journal, which the list leaves out until the service has it.
    window.context->router()->go(QStringLiteral("/journal"));
    // Waited for before the button is looked up, so that the location check after the click cannot
    // be met by the entry page left a moment ago.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/journal"); }));
    QQuickItem *newEntry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (newEntry = window.shownItem(QStringLiteral("journalNewEntry"))) != nullptr; }));
    window.click(newEntry);
    EXPECT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/notes/")); }));
    // The prefix would also fit the entry opened earlier; the draft must have an id of its own.
    EXPECT_NE(window.location(), QStringLiteral("/notes/e0"));
    window.context->router()->go(QStringLiteral("/journal"));
    // Still three, so the untouched draft has not been counted.
    EXPECT_TRUE(waitUntil([&] { return window.shownText("pageHeaderSubtitle") == u"3 entries"; }))
        << window.shownText("pageHeaderSubtitle").toStdString();
}

TEST(JournalWindowTest, JumpToADateOpensThatDaysNote)
{
    JournalWindow window;
    const QDate today = currentDay();
    // A day of this month no later than today: the dialog offers no day after today.
    const QDate target(today.year(), today.month(), today.day() > 15 ? 3 : 1);
    // From the 16th on the target is the 3rd, before that the 1st: on the 20th the 3rd, on the
    // 10th the 1st. On the 1st the target is today itself, and this note is then today's daily
    // note.
    window.addNote("dj", "That day", "What happened", target, "2026-01-01T08:00:00Z");
    ASSERT_TRUE(window.openFromSidebar("journal", "/journal", "journalPage"));
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_dj")) != nullptr; }));

    // The narrow header lays its buttons out again after the resize.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("journalJumpToDate")));
    QQuickItem *cell = nullptr;
    // Day cells are named by their ISO date, so the lookup cannot hit the same day number of a
    // neighbouring month.
    ASSERT_TRUE(waitUntil([&] {
        return (cell = window.shownItem(QStringLiteral("dayCell_") + target.toString(Qt::ISODate))) != nullptr;
    }));
    window.click(cell);
    // Clicked only if the dialog is still there with such a button, so the test holds whether or
    // not the choice of a day needs confirming.
    if (QQuickItem *ok = window.shownItem(QStringLiteral("dateDialogOk")))
        window.click(ok);
    // The id shows that the stored note of that day was opened and not a new one.
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/dj"); }, 5s))
        << window.location().toStdString();
}

TEST(JournalWindowTest, AnEmptyJournalOffersTodaysEntry)
{
    JournalWindow window;
    ASSERT_TRUE(window.openFromSidebar("journal", "/journal", "journalPage"));
    // An empty journal has its own words here, not a count of zero.
    EXPECT_TRUE(waitUntil([&] { return window.shownText("pageHeaderSubtitle") == u"No entries yet"; }))
        << window.shownText("pageHeaderSubtitle").toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteListEmptyAction")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("journal-empty"), 1280);
}

// A new user, with no journal area yet and a scratch pad already used, writes today's entry from the
// empty journal: once saved it is the journal's one entry, and neither it nor the scratch pad is
// listed among the Inbox's notes.
TEST(JournalWindowTest, TodaysEntryWrittenFromAnEmptyJournalIsListedThereAndNotInTheInbox)
{
    // Without the area, so the entry has to find its way into the journal with none set up
    // beforehand.
    JournalWindow window(false);
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "pad"}, {"title", ""}, {"content", "phone 0123"}, {"is_scratch_pad", true}});
    // An ordinary note with no area. It is the one the Inbox must show, which makes the two
    // absences checked at the end meaningful.
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "loose"}, {"title", "Gift ideas"}});
    // This test goes to its screens by route, so it boots and signs in here instead of through
    // openFromSidebar.
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(480, 800);
    window.context->router()->go(QStringLiteral("/journal"));
    ASSERT_TRUE(waitUntil([&] { return window.shownText("pageHeaderSubtitle") == u"No entries yet"; }))
        << window.shownText("pageHeaderSubtitle").toStdString();
    QQuickItem *write = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (write = window.shownItem(QStringLiteral("noteListEmptyAction"))) != nullptr; }));
    window.click(write);
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/notes/")); }))
        << window.location().toStdString();
    // The app chooses the id, so it is read from the route: "/notes/abc" gives "abc". The row
    // checks further down depend on it.
    const QString entryId = window.location().mid(QStringLiteral("/notes/").size());
    QQuickItem *title = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
    window.click(title);
    // Return in the title moves the caret on to the body, so the typed words end up in the
    // content, where the loop below looks for them.
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("Planted the garlic"));
    window.click(window.shownItem(QStringLiteral("notePageBack")));
    ASSERT_TRUE(waitUntil(
        [&] {
            // Looks through all of the user's notes for the daily flag and the typed word
            // together. The defaults stand in for missing keys, so the loose note, which has
            // neither key, is simply passed over.
            for (const Json &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
                if (row.value("is_daily_note", false) &&
                    row.value("content", std::string()).find("garlic") != std::string::npos)
                    return true;
            return false;
        },
        6s))
        << "today's entry is saved";

    // Opened again only after the service has the entry, since the count is to include it as a
    // saved note.
    window.context->router()->go(QStringLiteral("/journal"));
    EXPECT_TRUE(waitUntil([&] { return window.shownText("pageHeaderSubtitle") == u"1 entry"; }))
        << window.shownText("pageHeaderSubtitle").toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_") + entryId) != nullptr; }));
    saveThemeShots(window, QStringLiteral("journal-first-entry"), 1280);
    saveThemeShots(window, QStringLiteral("journal-first-entry"), 480);

    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    // Waiting for the loose note first proves that the list is drawn; without it the next two
    // checks would also pass on a page still empty.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_loose")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("noteRow_") + entryId)) << "the daily note is the journal's";
    EXPECT_FALSE(window.shownItem(QStringLiteral("noteRow_pad")))
        << "the scratch pad is no note of the Inbox";
}

TEST(JournalWindowTest, MeetingNotesListNewestCreatedFirstAndOpenANote)
{
    JournalWindow window;
    // Added oldest first, so the expected order m2, m1 cannot come from the order of insertion.
    // The groceries note is the newest of the three but no meeting note, and must not show.
    window.addNote("m1", "Kick-off", "Goals for the quarter", std::nullopt, "2026-02-01T09:00:00Z", true);
    window.addNote("m2", "Review", "What shipped", std::nullopt, "2026-03-01T09:00:00Z", true);
    window.addNote("n1", "Groceries", "Milk", std::nullopt, "2026-03-02T09:00:00Z");
    ASSERT_TRUE(window.openFromSidebar("meetingNotes", "/meeting-notes", "meetingNotesPage"))
        << window.location().toStdString();
    const QStringList ids{QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("n1")};
    EXPECT_TRUE(waitUntil([&] { return window.shownOrder(ids) == (QStringList{"m2", "m1"}); }))
        << window.shownOrder(ids).join(u',').toStdString();
    EXPECT_EQ(window.shownText("pageHeaderSubtitle"), QStringLiteral("2 notes"));
    saveThemeShots(window, QStringLiteral("meeting-notes-screen"), 1280);
    saveThemeShots(window, QStringLiteral("meeting-notes-screen"), 480);
    window.context->window()->resize(1280, 800);
    // Lets the wide layout settle before the click, as the last shots were taken narrow.
    QTest::qWait(300);
    window.click(window.shownItem(QStringLiteral("noteRow_m1")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/m1"); }))
        << window.location().toStdString();
}

// Delete on the focused row of either screen deletes the note, as the notes list does: gone on the
// service, the focus on the next row (else the one before), and Undo brings it back. In selection
// mode it deletes nothing.
TEST(JournalWindowTest, DeleteOnAFocusedRowDeletesTheNoteWithUndo)
{
    // The meeting flag goes with the screen: it makes the three notes of a pass the kind which
    // that screen lists.
    const struct {
        const char *entry;
        const char *route;
        const char *page;
        bool meeting;
    } screens[] = {
        {"journal", "/journal", "journalPage", false},
        {"meetingNotes", "/meeting-notes", "meetingNotesPage", true},
    };
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.entry);
        // A new window for each screen brings its own service and notes, so the deletions of the
        // first pass do not reach the second.
        JournalWindow window;
        const QDate today = currentDay();
        // Noon on a past local day, in UTC. With 1, 3 and 5 days back the notes fall on separate
        // days, and x1, x2, x3 is newest first on both screens.
        const auto createdOn = [&](int daysBack) {
            return QDateTime(today.addDays(-daysBack), QTime(12, 0))
                .toUTC()
                .toString(Qt::ISODate)
                .toStdString();
        };
        window.addNote("x1", "Newest", "One", std::nullopt, createdOn(1).c_str(), screen.meeting);
        window.addNote("x2", "Middle", "Two", std::nullopt, createdOn(3).c_str(), screen.meeting);
        window.addNote("x3", "Oldest", "Three", std::nullopt, createdOn(5).c_str(), screen.meeting);
        ASSERT_TRUE(window.openFromSidebar(screen.entry, screen.route, screen.page));
        const QStringList ids{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3")};
        ASSERT_TRUE(waitUntil([&] { return window.shownOrder(ids) == ids; }))
            << window.shownOrder(ids).join(u',').toStdString();
        // Asks the service, not the list: a deleted note has no current row there.
        const auto stored = [&](const char *id) {
            return window.service.entities()
                .current(QStringLiteral("notes"), window.adaId, QString::fromLatin1(id))
                .has_value();
        };
        const auto focused = [&] {
            QQuickItem *item = window.context->window()->activeFocusItem();
            return item ? item->objectName() : QString();
        };

        // Puts the focus on the row itself, so each deletion starts from a known place, and
        // returns once the service has lost the note. The list may still be redrawing then, so
        // callers wait for it separately. Call it only for a row that is shown.
        const auto deleteFocused = [&](const char *id) {
            window.shownItem(QStringLiteral("noteRow_") + QLatin1String(id))->forceActiveFocus();
            window.press(Qt::Key_Delete);
            return waitUntil([&] { return !stored(id); });
        };
        ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
        ASSERT_TRUE(deleteFocused("x2")) << "deleted on the service";
        // The toast may come after the service has dropped the note, so it is waited for before
        // its action is read.
        ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->hasUndo(); }));
        EXPECT_EQ(toasts.current()->message, QStringLiteral("Note deleted"));
        // Kept, so that a busy machine that takes longer than the toast's 6 s to redraw the list
        // can still undo.
        const UndoAction undo = std::get<ToastUndoAction>(toasts.current()->action).undo;
        EXPECT_TRUE(waitUntil([&] {
            return window.shownOrder(ids) == (QStringList{"x1", "x3"});
        })) << window.shownOrder(ids).join(u',').toStdString();
        // The shortcut is tried first, as a user would undo. If it reports that it did nothing,
        // the kept action is run instead, and waitFor keeps the event loop going until it is
        // finished.
        if (!toasts.runUndoShortcut())
            QCoro::waitFor(undo());
        // Both sides must agree: the note is back on the service, and its row stands between the
        // other two again.
        EXPECT_TRUE(waitUntil([&] { return stored("x2") && window.shownOrder(ids) == ids; })) << "Undo";

        // Deleted again with x1 above and x3 below it, so there is a choice of neighbour: the
        // focus must go down, not up.
        ASSERT_TRUE(deleteFocused("x2"));
        EXPECT_TRUE(waitUntil([&] { return focused() == u"noteRow_x3"; })) << "the next row takes the focus";
        // x3 is now the last row with nothing below it, which leaves x1 as the only place for the
        // focus.
        ASSERT_TRUE(deleteFocused("x3"));
        EXPECT_TRUE(waitUntil([&] { return focused() == u"noteRow_x1"; })) << "the last row hands it back";

        QObject *model =
            window.shownItem(QLatin1String(screen.page))->property("screenModel").value<QObject *>();
        ASSERT_TRUE(model);
        // The property is read as its concrete type; value() gives null if it holds something
        // else, and the next check stops there.
        auto *selection = model->property("selection").value<MultiSelectScaffold *>();
        ASSERT_TRUE(selection);
        // Selecting the one note left turns selection mode on. The row is then focused as before,
        // so the mode is what differs from the earlier deletions.
        selection->selectNote(QStringLiteral("x1"));
        window.shownItem(QStringLiteral("noteRow_x1"))->forceActiveFocus();
        window.press(Qt::Key_Delete);
        // There is no change to poll for when nothing should happen, so a fixed pause gives a
        // wrongly sent deletion time to reach the service.
        QTest::qWait(300);
        EXPECT_TRUE(stored("x1")) << "selection mode deletes nothing";
    }
}

} // namespace
} // namespace quellory::testing
