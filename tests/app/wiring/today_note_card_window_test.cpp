// Today's note on the Today screen of a real main window over the stand-in service: the card shows
// what was written today, opens the note, and offers once to be reminded to write again tomorrow;
// "Not now" stores the answer so the offer never comes back. A new day's note takes the place of
// yesterday's in the side panel.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/notes_window_opening.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"
#include "core/items/lists/task_days.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

class TodayNoteCardWindowTest : public ::testing::Test {
protected:
    // Signed in on Today at 700 wide (tasks open as pages, so the card shows), with today's note.
    void openToday(const char *content)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                         {{"id", "n-day"},
                                          {"title", "Today"},
                                          {"content", content},
                                          {"is_daily_note", true},
                                          {"daily_note_date", today.toStdString()}});
        ASSERT_TRUE(window.boot() && window.signIn());
        window.context->window()->resize(700, 800);
        // The card shows while the note loads; with the note it opens it.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *button = window.shownItem(QStringLiteral("todayNoteCardButton"));
            return button && button->isEnabled();
        }));
    }

    bool offerAnswered()
    {
        const auto document = window.service.preferences().document(window.adaId);
        const auto config = document.find("sidebar_config");
        return config != document.end() && config->value("daily_note_reminder_offer_answered", false);
    }

    StandInWindow window;
};

TEST_F(TodayNoteCardWindowTest, TheCardShowsTodaysTextOpensTheNoteAndOffersTheReminderOnce)
{
    ASSERT_NO_FATAL_FAILURE(openToday("Walked to the harbour before work"));
    EXPECT_EQ(textOf(window.shownItem(QStringLiteral("todayNoteCardPreview"))),
              QStringLiteral("Walked to the harbour before work"));
    EXPECT_TRUE(
        textOf(window.shownItem(QStringLiteral("todayNoteCardSubtitle"))).startsWith(u"Last edited "));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("reminderOfferPanel")) != nullptr; }))
        << "today's note has text and the reminder is off";
    EXPECT_TRUE(
        textOf(window.shownItem(QStringLiteral("reminderOfferText"))).startsWith(u"Get a reminder at "));
    QTest::qWait(400); // the card's entrance and the offer's opening
    QQuickItem *card = window.shownItem(QStringLiteral("todayNoteCard"));
    EXPECT_EQ(unnamedControls(card), QStringList());
    // Tab goes from the card to the offer's buttons, in the order they are drawn.
    window.shownItem(QStringLiteral("todayNoteCardButton"))->forceActiveFocus();
    const TabWalk walk = walkTabs(window, card, 2);
    EXPECT_EQ(visitedNames(walk),
              (QStringList{"todayNoteCardButton", "reminderOffer_Remind me", "reminderOffer_Not now"}));
    saveThemeShots(window, QStringLiteral("today-note-card"), 700);
    saveThemeShots(window, QStringLiteral("today-note-card-narrow"), 480);
    window.context->window()->resize(700, 800);

    // "Not now" by the keyboard: the answer is stored and the offer goes.
    QQuickItem *notNow = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (notNow = window.shownItem(QStringLiteral("reminderOffer_Not now"))) != nullptr; }));
    notNow->forceActiveFocus();
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return offerAnswered(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("reminderOfferPanel")) == nullptr; }));

    // Enter on the card opens today's note.
    window.shownItem(QStringLiteral("todayNoteCardButton"))->forceActiveFocus();
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == u"/notes/n-day"; }))
        << window.location().toStdString();
}

// Today's note opened from the card by the keyboard takes the keys in its body, at the end of its
// text: what is typed goes on from there, and Enter starts a new line instead of leaving the note.
TEST_F(TodayNoteCardWindowTest, TodaysNoteOpensWithTheCaretAtTheEndOfItsText)
{
    ASSERT_NO_FATAL_FAILURE(openToday("Walked to the harbour"));
    window.shownItem(QStringLiteral("todayNoteCardButton"))->forceActiveFocus();
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/notes/n-day"; })) << window.location().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *focus = window.context->window()->activeFocusItem();
        return focus && focus->objectName() == u"blockText";
    })) << "the keys went to " << auditName(window.context->window()->activeFocusItem()).toStdString();
    window.type(QStringLiteral(" early"));
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("Then coffee"));
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/notes/n-day")) << "Enter stays in the note";
    QStringList texts;
    for (QQuickItem *edit : shownItemsTopDown(window, QStringLiteral("blockText")))
        texts << edit->property("text").toString();
    EXPECT_EQ(texts, (QStringList{"Walked to the harbour early", "Then coffee"}));
}

// "Remind me" turns the reminder on in the service's preferences at the time the offer named, says
// so, and stores the answer: the offer does not come back when Today is shown again.
TEST_F(TodayNoteCardWindowTest, RemindMeTurnsTheReminderOnAndTheOfferStaysAnswered)
{
    ASSERT_NO_FATAL_FAILURE(openToday("Walked to the harbour before work"));
    QQuickItem *accept = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (accept = window.shownItem(QStringLiteral("reminderOffer_Remind me"))) != nullptr; }));
    const QString offer = textOf(window.shownItem(QStringLiteral("reminderOfferText")));
    const QString prefix = QStringLiteral("Get a reminder at ");
    const QString suffix = QStringLiteral(". You can change the time in Settings.");
    ASSERT_TRUE(offer.startsWith(prefix) && offer.endsWith(suffix)) << offer.toStdString();
    const QString time = offer.mid(prefix.size(), offer.size() - prefix.size() - suffix.size());
    QTest::qWait(400); // the offer's opening
    window.click(accept);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("reminderOfferPanel")) == nullptr; }));
    // Without a notification service to ask, the permission is not asked and the reminder is set.
    EXPECT_TRUE(waitUntil([&] {
        const auto &toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast && toast->message == QStringLiteral("Reminder set for ") + time + u'.';
    }));
    EXPECT_TRUE(waitUntil([&] {
        return window.service.preferences().document(window.adaId).value("daily_note_reminder_enabled", false);
    }));
    EXPECT_TRUE(waitUntil([&] { return offerAnswered(); }));

    window.context->router()->go(QStringLiteral("/notes"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/notes"; }));
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayNoteCardButton")) != nullptr; }));
    QTest::qWait(500);
    EXPECT_FALSE(window.shownItem(QStringLiteral("reminderOfferPanel"))) << "answered once is answered";
}

TEST_F(TodayNoteCardWindowTest, AnEmptyNoteInvitesWritingAndMakesNoOffer)
{
    ASSERT_NO_FATAL_FAILURE(openToday("   "));
    EXPECT_EQ(textOf(window.shownItem(QStringLiteral("todayNoteCardPreview"))),
              QStringLiteral("Start today's note"));
    EXPECT_EQ(textOf(window.shownItem(QStringLiteral("todayNoteCardSubtitle"))), QString());
    QTest::qWait(300);
    EXPECT_FALSE(window.shownItem(QStringLiteral("reminderOfferPanel"))) << "only spaces are no text";
}

// The notes list shows today's note at its top until a search is typed; Enter on it opens the note.
TEST(TodayNoteOnNotesListWindowTest, TheListLeadsWithTodaysNoteUntilASearchIsTyped)
{
    StandInWindow window;
    window.service.preferences().setDocument(
        window.adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_notes", true}}}});
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n-day"},
         {"title", "Today"},
         {"content", "Slept well"},
         {"is_daily_note", true},
         {"daily_note_date", QDate::currentDate().toString(Qt::ISODate).toStdString()}});
    ASSERT_TRUE(openNotesFromSidebar(window, [] { return true; }));
    window.context->window()->resize(700, 800);
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        entry = window.shownItem(QStringLiteral("notesTodayNote"));
        QQuickItem *button =
            entry ? StandInWindow::shownItem(entry, QStringLiteral("todayNoteCardButton")) : nullptr;
        return button && button->isEnabled();
    }));
    EXPECT_EQ(textOf(StandInWindow::shownItem(entry, QStringLiteral("todayNoteCardPreview"))),
              QStringLiteral("Slept well"));
    QTest::qWait(400); // the card's entrance
    saveThemeShots(window, QStringLiteral("notes-list-today-note"), 1280);
    window.context->window()->resize(700, 800);

    window.shownItem(QStringLiteral("notesSearchField"))->forceActiveFocus();
    window.type(QStringLiteral("Slept"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notesTodayNote")) == nullptr; }))
        << "a search hides today's note";
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notesTodayNote")) != nullptr; }));
    StandInWindow::shownItem(window.shownItem(QStringLiteral("notesTodayNote")),
                             QStringLiteral("todayNoteCardButton"))
        ->forceActiveFocus();
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == u"/notes/n-day"; }))
        << window.location().toStdString();
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// Today's note opened while the device is offline is the copy kept from before, not a new empty
// draft under another id, and what is typed in it reaches that note once the device is back.
TEST(TodayNoteOfflineWindowTest, TodaysNoteOpenedOfflineIsTheKeptCopyAndWhatIsTypedReachesIt)
{
    StandInWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
    const std::string today = currentDay().toString(Qt::ISODate).toStdString();
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n-day"},
                                      {"title", "Today"},
                                      {"content", "Morning swim"},
                                      {"is_daily_note", true},
                                      {"daily_note_date", today}});
    const auto cardReady = [&] {
        QQuickItem *button = window.shownItem(QStringLiteral("todayNoteCardButton"));
        return button && button->isEnabled();
    };
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(700, 800);
    ASSERT_TRUE(waitUntil(cardReady));
    window.settleRequests();

    // The same device starts again offline: the day's note gets no answer.
    FaultRule unreachable;
    unreachable.count = 0;
    unreachable.method = QStringLiteral("GET");
    unreachable.path = QStringLiteral("/notes/daily/") + QString::fromStdString(today);
    window.service.faults().arm(unreachable);
    window.context.reset();
    ASSERT_TRUE(window.bootWith(std::nullopt));
    ASSERT_TRUE(window.setOnline(false));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    window.context->window()->resize(700, 800);
    ASSERT_TRUE(waitUntil(cardReady));
    EXPECT_TRUE(waitUntil([&] { return textOf(window.shownItem(QStringLiteral("todayNoteCardPreview"))) == u"Morning swim"; }))
        << textOf(window.shownItem(QStringLiteral("todayNoteCardPreview"))).toStdString();
    window.shownItem(QStringLiteral("todayNoteCardButton"))->forceActiveFocus();
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/notes/n-day"; })) << window.location().toStdString();
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
    window.click(title);
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("Rain after lunch"));
    window.click(window.shownItem(QStringLiteral("notePageBack")));

    window.service.faults().clear();
    ASSERT_TRUE(window.setOnline(true));
    const auto stored = [&] {
        return window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("n-day"));
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto row = stored();
            return row && row->value("content_delta", std::string()).find("Rain after lunch") != std::string::npos;
        },
        15s))
        << (stored() ? stored()->dump() : std::string("gone"));
    int dailyNotesOfToday = 0;
    for (const Json &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        dailyNotesOfToday += row.value("daily_note_date", std::string()) == today ? 1 : 0;
    EXPECT_EQ(dailyNotesOfToday, 1) << "no second note for the day";
}

} // namespace
} // namespace quellory::testing
