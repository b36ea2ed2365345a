// Meeting notes made from calendar events in a real main window over the stand-in: from Today's event
// menu the note is created with the event's text, its attendees linked to people (one by a saved
// e-mail after "Link attendees to people"), and opened; asking again opens the same note. And the
// page of one date, "/dates/<date>", with what was created on it.

#include "tests/app/wiring/stand_in_window.h"

#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/calendar/calendar_connection.h"
#include "tests/support/calendar_consent.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using nlohmann::ordered_json;

// Only the first test takes pictures, and it creates this directory before the first one.
const QString shots = QStringLiteral("/work/shots/s19-meetingnotes");

// Each test starts signed in, with two people and one calendar event today whose four attendees
// cover the ways of matching: the account's own entry, a known e-mail, a known name only, and a
// stranger. The tests drive the event's menu and the dialog in the window, then compare the result
// with the rows the service holds.
class MeetingNoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        // Alan has an e-mail and Grace has none. That difference decides who is linked at once and
        // who has to be confirmed in the dialog.
        entities.create(QStringLiteral("people"), window.adaId,
                        {{"id", "p1"}, {"name", "Alan Turing"}, {"email", "alan@bletchley.example"}});
        entities.create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Grace Hopper"}});
        // The calendar takes the machine's own time zone, in keeping with event times that are
        // given as local hours of today.
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        // Alan's address differs from the saved one in case, and Grace's name has two spaces, so
        // matching has to ignore both. The last attendee fits neither person.
        const ordered_json attendees = {
            {{"email", "ada.work@gmail.example"}, {"displayName", "Ada"}, {"self", true}},
            {{"email", "ALAN@bletchley.example"}, {"displayName", "Alan T."}},
            {{"email", "grace@navy.example"}, {"displayName", "Grace  Hopper"}},
            {{"email", "guest@outside.example"}, {"displayName", "Guest Speaker"}}};
        // Events are grouped under their calendar's id, so the key "personal" must equal the id in
        // the calendars list. The account has to be staged before connectCalendar runs, at the end
        // of this method.
        calendarControl(window.service, "next-account",
                        {{"email", "ada.work@gmail.example"},
                         {"calendars",
                          {{{"id", "personal"}, {"summary", "Personal"}, {"access_role", "owner"},
                            {"primary", true}, {"time_zone", zone.toStdString()}}}},
                         {"events",
                          {{"personal",
                            {{{"id", "sync"}, {"summary", "Compiler sync"}, {"location", "Room  7"},
                              {"start", {{"dateTime", localIsoToday(10)}}}, {"end", {{"dateTime", localIsoToday(11)}}},
                              {"attendees", attendees}}}}}}});
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        connectCalendar();
    }

    // The account above, connected as the browser's round trip would.
    void connectCalendar()
    {
        const auto actions = window.context->providers().read(calendarIntegrationActionsProvider);
        // The first step yields the consent address, following it yields the callback address, and
        // the code and state from that callback complete the connection. Each step needs the
        // result of the one before, so each is run to its end.
        const QString consent = runToEnd(actions->startConnect(false, false));
        const QUrlQuery callback(followCalendarConsent(window.service, QUrl(consent)));
        runToEnd(actions->completeConnect(callback.queryItemValue(QStringLiteral("code")),
                                          callback.queryItemValue(QStringLiteral("state"))));
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    bool waitShown(const QString &name) { return waitUntil([&] { return shown(name) != nullptr; }); }
    // Empty both for an item that is not shown and for one without text, so it can be used in
    // waits and failure messages without a null check.
    QString textOf(const QString &name)
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // Reads the service's rows rather than the window's, so it counts notes that really arrived
    // there. A note without google_event_id compares as an empty string and is left out.
    std::vector<ordered_json> notesOfEvent(const char *eventId)
    {
        std::vector<ordered_json> notes;
        for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId)) {
            if (row.value("google_event_id", std::string()) == eventId)
                notes.push_back(row);
        }
        return notes;
    }
    // Today's event row menu, then its first entry.
    void chooseMeetingNoteEntry(const QString &label)
    {
        // Going to Today first lets a test call this from another page, as the first test does
        // from the open note. A failed ASSERT in here leaves only this helper, not the calling
        // test.
        window.context->router()->go(QStringLiteral("/tasks/today"));
        ASSERT_TRUE(window.clickAtRest(QStringLiteral("eventRow_sync"), Qt::RightButton))
            << window.location().toStdString();
        ASSERT_TRUE(waitShown(QStringLiteral("choiceMenuRow_note")));
        // The row keeps the name "note" whether it creates or opens; only its label tells the two
        // apart, so the label is checked before the click.
        EXPECT_EQ(shown(QStringLiteral("choiceMenuRow_note"))->property("modelData").toMap().value(QStringLiteral("label")),
                  label);
        EXPECT_TRUE(shown(QStringLiteral("choiceMenuRow_external")));
        EXPECT_TRUE(shown(QStringLiteral("choiceMenuRow_dismiss")));
        window.click(shown(QStringLiteral("choiceMenuRow_note")));
    }

    StandInWindow window;
};

TEST_F(MeetingNoteWindowTest, TodaysEventMakesItsNoteOnceAndOpensItAfterwards)
{
    QDir().mkpath(shots);
    chooseMeetingNoteEntry(QStringLiteral("Create meeting note"));

    // Grace's e-mail is new and her name is one person's without an e-mail: the dialog asks.
    ASSERT_TRUE(waitShown(QStringLiteral("linkAttendeesExplanation")));
    EXPECT_TRUE(textOf(QStringLiteral("linkAttendeesExplanation")).startsWith(u"This attendee has the same name"));
    // Rows count from 0, so a missing row 1 means a single proposal. Alan is already settled by
    // his e-mail, and the guest shares no name with a saved person.
    EXPECT_EQ(shown(QStringLiteral("linkAttendeeRow_1")), nullptr) << "only Grace is proposed";
    EXPECT_EQ(textOf(QStringLiteral("linkAttendeesConfirm")), QStringLiteral("Link and create note"));
    window.photograph(shots, QStringLiteral("link_attendees"));
    // Unticking the row and ticking it again keeps the proposal.
    window.click(shown(QStringLiteral("linkAttendeeRow_0")));
    // With no row ticked there is nothing to link, and the button's text says so. Waiting for each
    // text makes sure one click has taken effect before the next.
    ASSERT_TRUE(waitUntil([&] {
        return textOf(QStringLiteral("linkAttendeesConfirm")) == u"Create note";
    }));
    window.click(shown(QStringLiteral("linkAttendeeRow_0")));
    ASSERT_TRUE(waitUntil([&] {
        return textOf(QStringLiteral("linkAttendeesConfirm")) == u"Link and create note";
    }));
    window.click(shown(QStringLiteral("linkAttendeesConfirm")));

    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(u"/notes/"); })) << window.location().toStdString();
    // "/notes/" is seven characters long, so "/notes/abc" leaves "abc".
    const QString noteId = window.location().mid(7);
    ASSERT_TRUE(waitShown(QStringLiteral("noteTitleField")));
    const QDate today = QDate::currentDate();
    // Built from the current date because the event is always placed on today. The day has no
    // leading zero.
    const QString title = QStringLiteral("Compiler sync, ") + formatMonthShort(today.month()) + u' ' +
                          QString::number(today.day());
    EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("noteTitleField")) == title; }))
        << textOf(QStringLiteral("noteTitleField")).toStdString();
    window.photograph(shots, QStringLiteral("meeting_note"));

    const auto made = notesOfEvent("sync");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(QString::fromStdString(made[0].value("id", std::string())), noteId);
    EXPECT_EQ(made[0].value("is_meeting_note", false), true);
    const QString content = QString::fromStdString(made[0].value("content", std::string()));
    // The text is three paragraphs parted by blank lines: when, where and who.
    const QStringList lines = content.split(QStringLiteral("\n\n"));
    ASSERT_EQ(lines.size(), 3) << content.toStdString();
    // Only the end of the line is compared, leaving out what stands before the dot. The expected
    // range goes through the same hours and formatting helpers, so it holds in whatever zone and
    // time format the test runs.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" · ") +
                                  formatTimeRange(inUserZone(DateTime::parse(QString::fromStdString(localIsoToday(10)))),
                                                  inUserZone(DateTime::parse(QString::fromStdString(localIsoToday(11)))))))
        << lines[0].toStdString();
    // The event says "Room  7" with two spaces; the note has one.
    EXPECT_EQ(lines[1], QStringLiteral("Location: Room 7"));
    // Attendees keep the event's order. A linked one appears under the saved person's name, so
    // "Alan T." becomes Alan Turing, while Ada and the guest stay plain text.
    EXPECT_EQ(lines[2], QStringLiteral("Attendees: Ada, [@Alan Turing](person:p1), [@Grace Hopper](person:p2), "
                                       "Guest Speaker"));
    // The accepted e-mail is saved on Grace.
    EXPECT_TRUE(waitUntil([&] {
        return window.service.entities().get(QStringLiteral("people"), window.adaId, QStringLiteral("p2"))
                   .value("email", std::string()) == "grace@navy.example";
    }));

    // The event now has its note: the menu opens it, and nothing new is made.
    chooseMeetingNoteEntry(QStringLiteral("Open meeting note"));
    // Comparing with the first note's id shows that the same note was opened, not just some note.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/") + noteId; }))
        << window.location().toStdString();
    EXPECT_EQ(notesOfEvent("sync").size(), 1u);
    // And it is listed among the meeting notes.
    window.context->router()->go(QStringLiteral("/meeting-notes"));
    EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("pageHeaderSubtitle")) == u"1 note"; }))
        << textOf(QStringLiteral("pageHeaderSubtitle")).toStdString();
}

TEST_F(MeetingNoteWindowTest, SkippingTheDialogStillMakesTheNoteWithPlainNames)
{
    chooseMeetingNoteEntry(QStringLiteral("Create meeting note"));
    ASSERT_TRUE(waitShown(QStringLiteral("linkAttendeesSkip")));
    window.click(shown(QStringLiteral("linkAttendeesSkip")));
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(u"/notes/"); }));
    // The page can open before the service has the row, so the row is waited for before its
    // content is read.
    ASSERT_TRUE(waitUntil([&] { return notesOfEvent("sync").size() == 1; }));
    const QString content = QString::fromStdString(notesOfEvent("sync")[0].value("content", std::string()));
    // Skipping drops only the proposals: Alan, matched by e-mail, is still linked, and Grace
    // becomes plain text with her double space reduced to one.
    EXPECT_TRUE(content.endsWith(QStringLiteral("Attendees: Ada, [@Alan Turing](person:p1), Grace Hopper, Guest Speaker")))
        << content.toStdString();
    // An absent write cannot be waited for, so a short pause gives a mistaken one time to arrive.
    QTest::qWait(200);
    // A JSON null as the default makes a missing e-mail and a null one compare alike.
    EXPECT_EQ(window.service.entities().get(QStringLiteral("people"), window.adaId, QStringLiteral("p2"))
                  .value("email", ordered_json()),
              ordered_json()) << "nothing saved on Grace";
}

TEST_F(MeetingNoteWindowTest, AnEmailTheServiceRefusesIsReportedAfterTheNoteOpens)
{
    FaultRule refused;
    refused.kind = FaultKind::BadRequest;
    refused.count = 0;
    // The rule names one method and one path, so only the write to Grace is refused and the note's
    // own creation goes through. It is armed here, after SetUp, so signing in and connecting have
    // already finished.
    refused.method = QStringLiteral("PUT");
    refused.path = QStringLiteral("/people/p2");
    window.service.faults().arm(refused);
    chooseMeetingNoteEntry(QStringLiteral("Create meeting note"));
    ASSERT_TRUE(waitShown(QStringLiteral("linkAttendeesConfirm")));
    window.click(shown(QStringLiteral("linkAttendeesConfirm")));
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(u"/notes/"); }));
    ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
    // Checked after the note has opened, since saving the e-mail does not hold the note back.
    ASSERT_TRUE(waitUntil([&] {
        return toasts.current() && toasts.current()->message == u"Couldn't save Grace Hopper's email.";
    }));
    EXPECT_EQ(toasts.current()->tone, ToastTone::error);
    // The empty alternative of the variant means that the toast offers no action.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(toasts.current()->action)) << "a refusal is not retried";
    // The note still names her as a person: the e-mail was accepted for it.
    ASSERT_EQ(notesOfEvent("sync").size(), 1u);
    EXPECT_TRUE(QString::fromStdString(notesOfEvent("sync")[0].value("content", std::string()))
                    .contains(QStringLiteral("[@Grace Hopper](person:p2)")));
}

// The refusal now falls on the creation of the note itself.
TEST_F(MeetingNoteWindowTest, ARefusedNoteIsTakenBackAndNothingOpens)
{
    FaultRule refused;
    refused.kind = FaultKind::BadRequest;
    refused.count = 0;
    refused.method = QStringLiteral("POST");
    refused.path = QStringLiteral("/notes");
    window.service.faults().arm(refused);
    chooseMeetingNoteEntry(QStringLiteral("Create meeting note"));
    ASSERT_TRUE(waitShown(QStringLiteral("linkAttendeesSkip")));
    window.click(shown(QStringLiteral("linkAttendeesSkip")));
    ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
    // The error toast marks the point where the refusal has been handled. Checked earlier, the
    // unchanged page and the empty list would prove nothing, as both hold before the request is
    // answered.
    ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->tone == ToastTone::error; }));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
    EXPECT_TRUE(notesOfEvent("sync").empty());
    // The event has no note again: its menu offers to create one.
    window.service.faults().clear();
    // The helper's own check of the label is the assertion here: "Create meeting note" appears
    // only if the event no longer counts as having a note.
    chooseMeetingNoteEntry(QStringLiteral("Create meeting note"));
}

} // namespace
} // namespace quellory
