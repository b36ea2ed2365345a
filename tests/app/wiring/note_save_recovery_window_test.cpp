// What becomes of typing the service could not take at once: an edit whose saves failed comes back when
// the note is opened again (in the same window or after the window was closed) and then reaches the
// service, or becomes a conflict copy when the note changed on the service meanwhile; and a save that
// meets a newer version keeps the text typed while it was under way in the conflict copy.

#include "tests/app/wiring/recorded_toasts.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

QString paragraphs(std::initializer_list<const char *> texts)
{
    nlohmann::json children = nlohmann::json::array();
    for (const char *text : texts)
        children.push_back(
            {{"type", "paragraph"},
             {"data", {{"delta", nlohmann::json::array({nlohmann::json{{"insert", text}}})}}}});
    return QString::fromStdString(
        nlohmann::json{{"document", {{"type", "page"}, {"children", children}}}}.dump());
}

struct RecoveryWindow : StandInWindow {
    RecoveryWindow()
    {
        keptKeyStore = std::make_shared<InMemoryKeyStore>(); // a restart finds Ada signed in
        service.entities().create(QStringLiteral("notes"), adaId,
                                  {{"id", "n1"},
                                   {"title", "Trip plan"},
                                   {"content", "Pack bags"},
                                   {"content_delta", paragraphs({"Pack bags"}).toStdString()}});
    }

    // Another device saves the note with text of its own.
    void changeElsewhere()
    {
        service.entities().update(QStringLiteral("notes"), adaId, QStringLiteral("n1"),
                                  {{"content_delta", paragraphs({"Changed elsewhere"}).toStdString()}},
                                  std::nullopt);
    }

    // Types " now" at the end of the body and " more" while its save is under way; the save meets
    // the other device's version and the page tells of the conflict.
    bool typeWhileASaveMeetsAConflict(const RecordedToasts &shown)
    {
        typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" now"));
        if (!saveStatusBecomes(QStringLiteral("Saving…")))
            return false;
        press(Qt::Key_End);
        type(QStringLiteral(" more"));
        return waitUntil(
            [&] {
                return std::any_of(shown.shown.begin(), shown.shown.end(),
                                   [](const Toast &toast) { return toast.message.contains(u"conflict"); });
            },
            10s);
    }

    bool openNote()
    {
        context->router()->push(QStringLiteral("/notes/n1"));
        return waitUntil([&] { return location() == QStringLiteral("/notes/n1"); }) &&
               waitUntil([&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }

    void typeAtEndOf(const QString &name, const QString &text)
    {
        click(shownItem(name));
        press(Qt::Key_End);
        type(text);
    }

    QString shownText(const QString &name)
    {
        QQuickItem *item = shownItem(name);
        return item ? item->property("text").toString() : QString();
    }

    std::string storedField(const char *field)
    {
        const auto row = service.entities().current(QStringLiteral("notes"), adaId, QStringLiteral("n1"));
        return row && row->contains(field) && (*row)[field].is_string() ? (*row)[field].get<std::string>()
                                                                        : std::string();
    }

    // The stored notes titled `title`.
    std::vector<nlohmann::ordered_json> notesTitled(const std::string &title)
    {
        std::vector<nlohmann::ordered_json> found;
        for (const auto &row : service.entities().all(QStringLiteral("notes"), adaId))
            if (row.value("title", std::string()) == title)
                found.push_back(row);
        return found;
    }

    // The stored body of the note's conflict copy titled `title` once it holds `part`.
    bool copyHolds(const std::string &title, const std::string &part)
    {
        return waitUntil(
            [&] {
                for (const auto &row : notesTitled(title))
                    if (row.value("content_delta", std::string()).find(part) != std::string::npos)
                        return true;
                return false;
            },
            10s);
    }

    // Whether the page's save-status line comes to read `text`.
    bool saveStatusBecomes(const QString &text)
    {
        return waitUntil(
            [&] {
                QQuickItem *line = shownItem(QStringLiteral("noteSaveStatus"));
                const QObject *status = line ? line->property("status").value<QObject *>() : nullptr;
                return status && status->property("text").toString() == text;
            },
            10s);
    }

    ToastController &toasts() { return context->providers().notifier(toastControllerProvider); }
};

// The title and the body are edited while every save fails; the note is left (or the window closed)
// with the edit unsaved. A refused edit, left at once after the last keystroke, is kept as the
// device's draft: opened again, it is back with "Restored unsaved changes", Undo does not take it
// away, and it is saved; when the note changed on the service in between, the edit becomes the
// conflict copy and the page shows the service's text.
// An edit met by server errors waits in the outbox and reaches the service once the app starts again.
TEST(NoteSaveRecoveryWindowTest, AnEditTheServiceCouldNotTakeComesBackWhenTheNoteIsOpenedAgain)
{
    enum class Then { restored, copied, sentLater };
    struct Reopen {
        const char *way;
        FaultKind fault;
        bool restart;          // the window is closed and the app started again on the same device
        bool changedMeanwhile; // another device saved the note before it was opened again
        Then then;
    };
    const Reopen ways[] = {
        {"refused, opened again in the same window", FaultKind::BadRequest, false, false, Then::restored},
        {"refused, opened again after closing the window", FaultKind::BadRequest, true, false,
         Then::restored},
        {"refused, and another device changed the note", FaultKind::BadRequest, true, true, Then::copied},
        {"server errors, then the app starts again", FaultKind::Unavailable, true, false, Then::sentLater},
    };
    for (const Reopen &way : ways) {
        SCOPED_TRACE(way.way);
        RecoveryWindow window;
        ASSERT_TRUE(window.boot() && window.signIn());
        ASSERT_TRUE(window.openNote());
        window.service.faults().arm(FaultRule{.kind = way.fault,
                                              .count = 0,
                                              .method = QStringLiteral("PUT"),
                                              .path = QStringLiteral("/notes/n1")});
        window.typeAtEndOf(QStringLiteral("noteTitleField"), QStringLiteral(" v2"));
        window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" later"));
        // A refused edit is left at once, before its draft was due; server errors are met first.
        if (way.then == Then::sentLater)
            ASSERT_TRUE(window.saveStatusBecomes(QStringLiteral("Not saved"))) << "the save fails";

        if (way.restart) {
            window.context->window()->close();
            QTest::qWait(500); // the closing flush fails too
            window.context.reset();
        } else {
            window.context->router()->go(QStringLiteral("/tasks/today"));
            ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
            QTest::qWait(500);
        }
        // A closing save cut off by the window's end can still reach the service once the next start
        // runs: it is refused like the others, unless that start is to send the queued edit.
        const bool refusedUntilOpened = way.restart && way.then != Then::sentLater;
        if (!refusedUntilOpened)
            window.service.faults().clear();
        if (way.changedMeanwhile)
            window.changeElsewhere();
        if (way.restart) {
            ASSERT_TRUE(window.bootWith(std::nullopt));
            ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
        }
        window.service.faults().clear();
        EXPECT_EQ(window.storedField("title"), "Trip plan") << "nothing reached the service yet";
        window.toasts().clear();
        const RecordedToasts shown(window); // subscribed before the note opens, so a brief toast is seen
        ASSERT_TRUE(window.openNote());

        if (way.then == Then::copied) {
            EXPECT_TRUE(window.copyHolds("Trip plan v2 (conflict)", "Pack bags later"))
                << "the edit is kept as a copy";
            EXPECT_TRUE(waitUntil([&] {
                return window.shownText(QStringLiteral("blockText")) == QStringLiteral("Changed elsewhere");
            })) << window.shownText(QStringLiteral("blockText")).toStdString();
            EXPECT_EQ(window.shownText(QStringLiteral("noteTitleField")), QStringLiteral("Trip plan"));
            QTest::qWait(1500);
            EXPECT_EQ(window.storedField("title"), "Trip plan")
                << "the note keeps the other device's version";
            EXPECT_NE(window.storedField("content_delta").find("Changed elsewhere"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(waitUntil(
            [&] {
                return window.shownText(QStringLiteral("blockText")) == QStringLiteral("Pack bags later");
            },
            5s))
            << window.shownText(QStringLiteral("blockText")).toStdString();
        EXPECT_EQ(window.shownText(QStringLiteral("noteTitleField")), QStringLiteral("Trip plan v2"));
        if (way.then == Then::restored) {
            EXPECT_TRUE(waitUntil([&] { return shown.saw(QStringLiteral("Restored unsaved changes")); }, 10s))
                << shown.told();
            window.click(window.shownItem(QStringLiteral("blockText")));
            window.press(Qt::Key_Z, Qt::ControlModifier);
            QTest::qWait(200);
            EXPECT_EQ(window.shownText(QStringLiteral("blockText")), QStringLiteral("Pack bags later"))
                << "Undo does not bring the replaced text back";
        }
        EXPECT_TRUE(waitUntil(
            [&] {
                return window.storedField("title") == "Trip plan v2" &&
                       window.storedField("content_delta").find("Pack bags later") != std::string::npos;
            },
            6s))
            << window.storedField("title") << " " << window.storedField("content_delta");
        EXPECT_TRUE(window.notesTitled("Trip plan v2 (conflict)").empty())
            << "no copy of an edit made on this version";
    }
}

// The service times out every save of the note (408) while the user types, and the user leaves the
// note and comes back once it answers again: the text reaches the service.
TEST(NoteSaveRecoveryWindowTest, AnEditWhoseSavesTimedOutReachesTheServiceWhenTheNoteIsOpenedAgain)
{
    RecoveryWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote());
    window.service.faults().arm(FaultRule{.kind = FaultKind::RequestTimeout,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1")});
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" later"));
    ASSERT_TRUE(window.saveStatusBecomes(QStringLiteral("Not saved"))) << "the save fails";
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    QTest::qWait(500);
    window.service.faults().clear();
    ASSERT_TRUE(window.openNote());
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedField("content_delta").find("Pack bags later") != std::string::npos; },
        10s))
        << window.storedField("content_delta");
}

// A save reaches the service but its answer is lost, and the typing goes on while the device is
// offline: both saves reach the service in order, and the user's own first save is not taken for
// someone else's change (no conflict, no copy).
TEST(NoteSaveRecoveryWindowTest, TypingAfterASaveWhoseAnswerWasLostReachesTheServiceWithoutAConflict)
{
    const QString id = QStringLiteral("c1b2d3e4-0000-4000-8000-0000000000aa");
    RecoveryWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", id.toStdString()},
                                      {"title", "Packing"},
                                      {"content", "Socks"},
                                      {"content_delta", paragraphs({"Socks"}).toStdString()}});
    const auto storedBody = [&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, id);
        return row ? row->value("content_delta", std::string()) : std::string();
    };
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/notes/") + id);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownText(QStringLiteral("blockText")) == QStringLiteral("Socks"); }));
    const auto queue = window.context->providers().read(offlineQueueServiceProvider);
    // The save lands, and so does the network layer's one repeat of it, and neither answer comes back.
    window.service.faults().arm(FaultRule{.kind = FaultKind::DropAfterApply,
                                          .count = 2,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/") + id});
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" first"));
    ASSERT_TRUE(waitUntil([&] { return !queue->queue().empty(); }, 10s)) << "the save is kept in the outbox";
    window.network->setOnline(false);
    ASSERT_NE(storedBody().find("Socks first"), std::string::npos) << "the service took the save";
    window.type(QStringLiteral(" second"));
    EXPECT_TRUE(waitUntil([&] { return queue->queue().size() == 2; }, 10s))
        << "the typing waits behind the first save";
    window.network->setOnline(true);
    EXPECT_TRUE(waitUntil([&] { return storedBody().find("Socks first second") != std::string::npos; }, 10s))
        << storedBody();
    EXPECT_TRUE(waitUntil([&] { return queue->queue().empty(); }));
    EXPECT_TRUE(QCoro::waitFor(queue->conflicts()).empty());
    EXPECT_TRUE(window.notesTitled("Packing (conflict)").empty());
    EXPECT_EQ(window.shownText(QStringLiteral("blockText")), QStringLiteral("Socks first second"));
}

// The note is opened again while the save made on leaving it is still on its way, and the service
// refuses that save: the reopened page does not count the text as saved. It reads "Saving…" while
// the save runs, then shows the failure, and the text reaches the service without another keystroke
// once the service takes it.
TEST(NoteSaveRecoveryWindowTest, ASaveStillUnderWayWhenTheNoteIsOpenedAgainIsNotTakenAsDone)
{
    RecoveryWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote());
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1"),
                                          .delay = 1500ms});
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" later"));
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    const RecordedToasts shown(window);
    ASSERT_TRUE(window.openNote());
    EXPECT_EQ(window.shownText(QStringLiteral("blockText")), QStringLiteral("Pack bags later"));
    EXPECT_TRUE(window.saveStatusBecomes(QStringLiteral("Saving…")))
        << "the closing save is still on its way";

    EXPECT_TRUE(window.saveStatusBecomes(QStringLiteral("Not saved"))) << "its refusal is shown on the page";
    EXPECT_FALSE(shown.messages(ToastTone::error).empty()) << shown.told();
    EXPECT_EQ(window.storedField("content_delta").find("later"), std::string::npos);
    window.service.faults().clear();
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedField("content_delta").find("Pack bags later") != std::string::npos; }, 8s))
        << "saved again as any failed save: " << window.storedField("content_delta");
    EXPECT_TRUE(window.saveStatusBecomes(QStringLiteral("Saved · just now")));
}

// The note changes on the service while a save of it is under way, and the user goes on typing: the
// refused save becomes a conflict copy that also receives what was typed meanwhile, the page takes
// the service's text, and the notice of the copy is shown.
TEST(NoteSaveRecoveryWindowTest, TextTypedWhileARefusedSaveWasUnderWayGoesIntoTheConflictCopy)
{
    RecoveryWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote());
    window.changeElsewhere();
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1"),
                                          .delay = 2000ms});
    const RecordedToasts shown(window);
    EXPECT_TRUE(window.typeWhileASaveMeetsAConflict(shown)) << shown.told();
    EXPECT_TRUE(window.copyHolds("Trip plan (conflict)", "Pack bags now more"))
        << "the copy holds what was typed while the save was under way";
    EXPECT_EQ(window.notesTitled("Trip plan (conflict)").size(), 1u) << "one copy";
    EXPECT_TRUE(waitUntil(
        [&] { return window.shownText(QStringLiteral("blockText")) == QStringLiteral("Changed elsewhere"); },
        5s))
        << window.shownText(QStringLiteral("blockText")).toStdString();
    QTest::qWait(2000);
    const auto copies = window.notesTitled("Trip plan (conflict)");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].value("content_delta", std::string()).find("Pack bags now more"), std::string::npos)
        << "the copy keeps the user's text once the page has taken the service's";
    const std::string kept = window.storedField("content_delta");
    EXPECT_NE(kept.find("Changed elsewhere"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("more"), std::string::npos) << "the note keeps the service's text";
    saveThemeShots(window, QStringLiteral("note-page-conflict-typed-meanwhile"), 1280);
}

// Text typed while the conflict copy is being topped up goes into the copy too, before the page
// shows the service's text: nothing typed is lost to the switch.
TEST(NoteSaveRecoveryWindowTest, TextTypedWhileTheConflictCopyIsWrittenGoesIntoItToo)
{
    RecoveryWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote());
    // The window's own writes after sign-in (its preferences) are done: the delays below are for
    // the note's saves alone.
    window.settleRequests();
    window.changeElsewhere();
    // The page's save, then the copy's top-up, each answered late.
    window.service.faults().arm(
        FaultRule{.kind = FaultKind::Delay, .count = 2, .method = QStringLiteral("PUT"), .delay = 1500ms});
    const RecordedToasts shown(window);
    ASSERT_TRUE(window.typeWhileASaveMeetsAConflict(shown)) << shown.told();
    // The copy's top-up with " more" is on its way: the user goes on typing.
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" extra"));
    EXPECT_TRUE(window.copyHolds("Trip plan (conflict)", "Pack bags now more extra"))
        << "the copy holds what was typed while it was written";
    EXPECT_TRUE(waitUntil(
        [&] { return window.shownText(QStringLiteral("blockText")) == QStringLiteral("Changed elsewhere"); },
        10s))
        << window.shownText(QStringLiteral("blockText")).toStdString();
}

} // namespace
} // namespace quellory::testing
