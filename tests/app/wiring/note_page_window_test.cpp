// The note page over the stand-in service: reached from a tag's page, it shows the note's title,
// details line and blocks; typing saves the body a moment after the typing stops, leaving saves what
// is still pending, and a save the service refuses is told about on the way out.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/new_note_fixture.h"
#include "tests/app/wiring/recorded_toasts.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/recording_url_launcher.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QImage>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

// The bodies of the PUTs of the note so far, oldest first.
std::vector<nlohmann::json> notePuts(StandInWindow &window, const QString &noteId)
{
    std::vector<nlohmann::json> puts;
    for (const LoggedRequest &request : window.service.requestLog())
        if (request.method == QLatin1String("PUT") && request.path == QStringLiteral("/notes/") + noteId)
            puts.push_back(nlohmann::json::parse(request.body.toStdString(), nullptr, false));
    return puts;
}

std::string sentBody(const nlohmann::json &put)
{
    return put.is_object() && put.contains("content_delta") ? put.at("content_delta").get<std::string>() : std::string();
}

QString itemText(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    return item ? item->property("text").toString() : QString();
}

struct NoteWindow : StandInWindow {
    QString noteId = QStringLiteral("n1");
    QString tagId;

    NoteWindow()
    {
        service.entities().create(QStringLiteral("notes"), adaId,
                                  {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"},
                                   {"content_delta", kBody}});
        const auto tag = service.entities().create(QStringLiteral("tags"), adaId,
                                                   {{"name", "Travel"}, {"color", "#995C74"}, {"sort_order", 0}});
        tagId = QString::fromStdString(tag.at("id").get<std::string>());
        service.entities().create(QStringLiteral("entity_tag_associations"), adaId,
                                  {{"entity_type", "note"}, {"entity_id", "n1"}, {"tag_id", tagId.toStdString()}});
    }

    // Signs in, opens the tag's page and the note from its row; true once the body shows.
    bool openNoteFromTagPage()
    {
        if (!boot() || !signIn())
            return false;
        context->router()->push(QStringLiteral("/tags/") + tagId);
        if (!waitUntil([&] { return shownItem(QStringLiteral("tagItem_") + noteId) != nullptr; }))
            return false;
        click(shownItem(QStringLiteral("tagItem_") + noteId));
        return waitUntil([&] { return location() == QStringLiteral("/notes/") + noteId; })
               && waitUntil([&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }

    // The body of the note as the service keeps it, and a wait until it holds `part`.
    std::string savedBody()
    {
        const auto row = service.entities().current(QStringLiteral("notes"), adaId, noteId);
        return row ? row->value("content_delta", "") : std::string();
    }
    bool saved(const std::string &part)
    {
        return waitUntil([&] { return savedBody().find(part) != std::string::npos; }, 6s);
    }

    // Clicks into the first block and types at its end.
    void typeAtEndOfBody(const QString &text)
    {
        click(shownItem(QStringLiteral("blockText")));
        press(Qt::Key_End);
        type(text);
    }
};

TEST(NotePageWindowTest, TypingSavesAfterAPauseAndLeavingSavesWhatIsPending)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    EXPECT_EQ(itemText(window, QStringLiteral("noteTitleField")), QStringLiteral("Trip plan"));
    EXPECT_TRUE(itemText(window, QStringLiteral("noteDetails")).startsWith(QStringLiteral("Updated ")));
    EXPECT_TRUE(itemText(window, QStringLiteral("noteDetails")).endsWith(QStringLiteral("  ·  2 words")));
    EXPECT_EQ(window.shownItem(QStringLiteral("blockText"))->property("text").toString(), QStringLiteral("Pack bags"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("noteBodyPlaceholder"))) << "the body has text";
    saveThemeShots(window, QStringLiteral("note-page"), 1280);

    window.typeAtEndOfBody(QStringLiteral(" now"));
    QElapsedTimer typed;
    typed.start();
    EXPECT_TRUE(waitUntil([&] { return itemText(window, QStringLiteral("noteDetails")).endsWith(QStringLiteral("  ·  3 words")); }));
    ASSERT_TRUE(waitUntil([&] { return !notePuts(window, window.noteId).empty(); }, 5s));
    EXPECT_GE(typed.elapsed(), 1400) << "no save while the typing has just stopped";
    const auto saved = notePuts(window, window.noteId).back();
    EXPECT_NE(sentBody(saved).find("Pack bags now"), std::string::npos) << saved.dump();
    EXPECT_EQ(saved.value("title", ""), "Trip plan");
    EXPECT_TRUE(saved.contains("expected_version"));
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, window.noteId);
        return row && row->value("content_delta", "").find("Pack bags now") != std::string::npos;
    }));

    // Leaving at once sends what the timer has not sent yet.
    const std::size_t before = notePuts(window, window.noteId).size();
    window.typeAtEndOfBody(QStringLiteral(" please"));
    window.click(window.shownItem(QStringLiteral("notePageBack")));
    ASSERT_TRUE(waitUntil([&] { return notePuts(window, window.noteId).size() > before; }, 1s)) << "flushed on leave";
    EXPECT_NE(sentBody(notePuts(window, window.noteId).back()).find("Pack bags now please"), std::string::npos);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tags/") + window.tagId; }));
    EXPECT_FALSE(window.context->providers().notifier(toastControllerProvider).current()) << "no failure to tell";
}

// A save the service refuses tells its reason once, however often it fails again; leaving with the
// text still unsaved tells it once more, and the page closes anyway.
TEST(NotePageWindowTest, ASaveTheServiceRefusesIsToldOnceAndAgainWhenLeaving)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1")});
    RecordedToasts toasts(window);
    const QString notice =
        QStringLiteral("Couldn't save your changes. They stay on this device and save when you next open the note.");
    window.typeAtEndOfBody(QStringLiteral(" soon"));
    ASSERT_TRUE(waitUntil([&] { return !toasts.messages(ToastTone::error).empty(); }, 5s))
        << "the failed save is told";
    EXPECT_EQ(toasts.messages(ToastTone::error), std::vector<QString>{notice});

    const std::size_t tried = notePuts(window, window.noteId).size();
    window.typeAtEndOfBody(QStringLiteral(" again"));
    ASSERT_TRUE(waitUntil([&] { return notePuts(window, window.noteId).size() > tried; }, 5s)) << "a second attempt";
    QTest::qWait(300);
    EXPECT_EQ(toasts.messages(ToastTone::error).size(), 1u) << "the same reason is not told twice";

    window.click(window.shownItem(QStringLiteral("notePageBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() != QStringLiteral("/notes/n1"); })) << "and leaves";
    ASSERT_TRUE(waitUntil([&] { return toasts.messages(ToastTone::error).size() == 2; }, 5s))
        << "leaving tells it again";
    EXPECT_EQ(toasts.messages(ToastTone::error).back(), notice);
    QTest::qWait(300);
    EXPECT_EQ(toasts.messages(ToastTone::error).size(), 2u);
    window.service.faults().clear();
}

// The details line tells how the typing is being kept: "Saving…" while the service has not answered,
// "Saved · just now" once it has; a save the service cannot take (the note was deleted on another
// device) shows why it failed, and a tap on it explains in a toast.
TEST(NotePageWindowTest, TheSaveStatusFollowsTheSavesAndExplainsAFailure)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    const QString line = QStringLiteral("noteSaveStatus");
    EXPECT_EQ(saveStatusText(window, line), QString()) << "nothing saved yet: the line shows when it was updated";

    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1"),
                                          .delay = 1500ms});
    window.typeAtEndOfBody(QStringLiteral(" today"));
    ASSERT_TRUE(waitUntil([&] { return saveStatusText(window, line) == QStringLiteral("Saving…"); }, 5s));
    EXPECT_EQ(itemText(window, QStringLiteral("noteDetails")), QStringLiteral("  ·  3 words"))
        << "the status takes the place of the update time";
    ASSERT_TRUE(waitUntil([&] { return saveStatusText(window, line) == QStringLiteral("Saved · just now"); }, 5s))
        << saveStatusText(window, line).toStdString();
    saveThemeShots(window, QStringLiteral("note-page-saved"), 1280);

    window.service.entities().remove(QStringLiteral("notes"), window.adaId, window.noteId);
    window.typeAtEndOfBody(QStringLiteral(" again"));
    ASSERT_TRUE(waitUntil([&] { return saveStatusText(window, line) == QStringLiteral("Not saved: deleted elsewhere"); },
                          5s))
        << saveStatusText(window, line).toStdString();
    saveThemeShots(window, QStringLiteral("note-page-not-saved"), 1280);
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    toasts.clear();
    window.click(window.shownItem(QStringLiteral("saveStatusFailure")));
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }, 2s)) << "Show why";
    EXPECT_EQ(toasts.current()->tone, ToastTone::error);
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("This note was deleted on another device, so your changes did not save. Restore it from "
                             "the trash and they come back."));
}

// A note whose text is all deleted is saved empty, like any other edit: no "Not saved", and no
// notice of a failure that never happened.
TEST(NotePageWindowTest, ANoteEmptiedOfItsTextSavesEmpty)
{
    NoteWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n4"}, {"title", ""}, {"content", "Pack bags"}, {"content_delta", kBody}});
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n4"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }));
    RecordedToasts toasts(window);
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_Home);
    window.press(Qt::Key_End, Qt::ShiftModifier);
    window.press(Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteBodyPlaceholder")) != nullptr; }));
    const QString line = QStringLiteral("noteSaveStatus");
    EXPECT_TRUE(waitUntil([&] { return saveStatusText(window, line) == QStringLiteral("Saved · just now"); }, 5s))
        << saveStatusText(window, line).toStdString();
    const auto puts = notePuts(window, QStringLiteral("n4"));
    ASSERT_FALSE(puts.empty()) << "the emptied note went to the service";
    EXPECT_EQ(sentBody(puts.back()).find("Pack bags"), std::string::npos) << sentBody(puts.back());
    EXPECT_TRUE(toasts.messages(ToastTone::error).empty()) << toasts.told();
}

// Whether a screen reader walking the window's accessible tree finds a text holding `part`.
bool spokenSomewhere(QAccessibleInterface *node, const QString &part, int depth = 0)
{
    if (!node || depth > 60)
        return false;
    if (!node->state().invisible &&
        (node->text(QAccessible::Name).contains(part) || node->text(QAccessible::Value).contains(part)))
        return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (spokenSomewhere(node->child(i), part, depth + 1))
            return true;
    return false;
}

// The note page by the keyboard: Tab goes from the title to the tags row, into the body and on out
// of it, the title and the tags row showing that they have the keys; Enter on the tags row opens
// the tag picker, whose Escape gives the keys back; the details line ("Updated …  ·  2 words") is
// read out with the rest.
TEST(NotePageWindowTest, TabWalksTheTitleTheTagsAndTheBodyAndTheDetailsAreSpoken)
{
    QAccessible::setActive(true);
    const auto quiet = qScopeGuard([] { QAccessible::setActive(false); });
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    QQuickItem *title = window.shownItem(QStringLiteral("noteTitleField"));
    QQuickItem *tags = window.shownItem(QStringLiteral("noteTagsRow"));
    ASSERT_TRUE(title && tags);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.context->window());
    EXPECT_TRUE(spokenSomewhere(root, QStringLiteral("Updated "))) << "the details line is in the tree";
    EXPECT_TRUE(spokenSomewhere(root, QStringLiteral("2 words")));
    EXPECT_TRUE(focusMarkShows(window, title)) << "the title shows it has the keys";
    EXPECT_TRUE(focusMarkShows(window, tags));

    title->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Tab);
    EXPECT_EQ(window.context->window()->activeFocusItem(), tags)
        << auditName(window.context->window()->activeFocusItem()).toStdString();
    const int overlays = window.overlays().count();
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() > overlays; })) << "Enter opens the tag picker";
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == overlays; }));
    EXPECT_TRUE(waitUntil([&] { return window.context->window()->activeFocusItem() == tags; }));

    window.press(Qt::Key_Tab);
    QQuickItem *focus = window.context->window()->activeFocusItem();
    ASSERT_TRUE(focus && focus->objectName() == u"blockText") << auditName(focus).toStdString();
    window.type(QStringLiteral("now"));
    EXPECT_TRUE(waitUntil([&] { return itemText(window, QStringLiteral("blockText")).contains(u"now"); }))
        << itemText(window, QStringLiteral("blockText")).toStdString();
    window.press(Qt::Key_Tab);
    focus = window.context->window()->activeFocusItem();
    EXPECT_FALSE(focus && focus->objectName() == u"blockText") << "Tab goes on out of the body";
    EXPECT_FALSE(itemText(window, QStringLiteral("blockText")).contains(u'\t')) << "and types no tab";
}

// Opened from an item the note mentions ("?mention=<id>", or "mentionName" when no chip names it),
// the page brings the mentioning block, far down the note, into view with its text marked; a
// moment later the mark gives way to the caret at the block's start.
TEST(NotePageWindowTest, OpenedFromAMentionedItemTheNoteShowsAndMarksTheMentioningBlock)
{
    std::string blocks;
    for (int n = 1; n <= 80; ++n) {
        const std::string text = n == 33   ? R"([{"insert":"Lunch with "},{"insert":"\uFFFC","attributes":{"mention":{"type":"person","id":"p-ada","name":"Ada"}}}])"
                                 : n == 36 ? R"([{"insert":"Call Grace about the bridge"}])"
                                           : R"([{"insert":"Line )" + std::to_string(n) + R"("}])";
        blocks += (n > 1 ? "," : "") + std::string(R"({"type":"paragraph","data":{"delta":)") + text + "}}";
    }
    const struct {
        const char *route;
        const char *marked;
    } cases[] = {
        {"/notes/n6?mention=p-gone&mentionName=grace", "Call Grace about the bridge"},
        {"/notes/n6?mention=p-ada", "Lunch with "},
    };
    NoteWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n6"}, {"title", "Week"}, {"content_delta", R"({"document":{"type":"page","children":[)" + blocks + "]}}"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(1280, 800);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        window.context->router()->push(QString::fromLatin1(c.route));
        QQuickItem *focus = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            focus = window.context->window()->activeFocusItem();
            const QString text = focus ? focus->property("text").toString() : QString();
            return focus && focus->objectName() == u"blockText" && text.startsWith(QLatin1String(c.marked))
                   && focus->property("selectedText").toString() == text;
        })) << "the keys are in " << auditName(focus).toStdString();
        const QRectF box = focus->mapRectToScene(QRectF(0, 0, focus->width(), focus->height()));
        EXPECT_GE(box.top(), 52) << "below the top bar";
        EXPECT_LE(box.bottom(), window.context->window()->height() / 2.0) << "on the reading line, not at the bottom";
        EXPECT_TRUE(waitUntil([&] { return focus->property("selectedText").toString().isEmpty(); }, 3s));
        EXPECT_EQ(focus->property("cursorPosition").toInt(), 0);
        window.context->router()->pop();
        ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("notePage")); }));
    }
}

// A body the service would refuse for its size is kept here and named as too long; nothing is sent.
TEST(NotePageWindowTest, ATitleTooLongIsNotSentAndSaysSo)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    QQuickItem *title = window.shownItem(QStringLiteral("noteTitleField"));
    ASSERT_TRUE(title);
    window.click(title);
    window.press(Qt::Key_End);
    window.type(QString(495, QLatin1Char('x')));
    ASSERT_TRUE(waitUntil([&] { return saveStatusText(window, QStringLiteral("noteSaveStatus")) == QStringLiteral("Not saved: too long"); },
                          10s))
        << saveStatusText(window, QStringLiteral("noteSaveStatus")).toStdString();
    for (const auto &put : notePuts(window, window.noteId))
        EXPECT_LE(put.value("title", "").size(), 500u) << "a title over 500 characters is never sent";
}

// An empty note shows the placeholder over its body; Enter in the title moves the caret into the
// body, where typing lands in the first block (and the placeholder goes).
// The details line starts with where the note lives (its project's name over its area's) and, for
// a daily note, its day; a note in no area shows no location label.
TEST(NotePageWindowTest, TheDetailsLineNamesTheNotesPlaceAndADailyNotesDay)
{
    NoteWindow window;
    auto &rows = window.service.entities();
    rows.create(QStringLiteral("areas"), window.adaId,
                {{"id", "a-home"}, {"name", "Home"}, {"color", "#3366cc"}, {"sort_order", 0}});
    rows.create(QStringLiteral("projects"), window.adaId,
                {{"id", "p-garden"}, {"name", "Garden"}, {"area_id", "a-home"}, {"sort_order", 0}});
    rows.create(QStringLiteral("notes"), window.adaId,
                {{"id", "n-area"}, {"title", "Seeds"}, {"area_id", "a-home"}, {"content_delta", kBody}});
    rows.create(QStringLiteral("notes"), window.adaId,
                {{"id", "n-project"},
                 {"title", "Beds"},
                 {"area_id", "a-home"},
                 {"project_id", "p-garden"},
                 {"content_delta", kBody}});
    rows.create(QStringLiteral("notes"), window.adaId,
                {{"id", "n-day"},
                 {"title", "A day"},
                 {"is_daily_note", true},
                 {"daily_note_date", "2025-03-07"},
                 {"content_delta", kBody}});
    ASSERT_TRUE(window.boot() && window.signIn());
    const auto open = [&](const char *id) {
        window.context->router()->go(QStringLiteral("/notes/") + QLatin1String(id));
        return waitUntil([&] { return window.location() == QStringLiteral("/notes/") + QLatin1String(id); }) &&
               waitUntil([&] { return itemText(window, QStringLiteral("noteDetails")).startsWith(u"Updated "); });
    };
    const struct {
        const char *note;
        QString location;
        QString lead;
    } cases[] = {
        {"n-area", QStringLiteral("Home"), QStringLiteral("  ·  ")},
        {"n-project", QStringLiteral("Garden"), QStringLiteral("  ·  ")},
        {"n-day", QString(), QStringLiteral("Mar 7, 2025  ·  ")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(open(c.note)) << c.note;
        EXPECT_TRUE(waitUntil([&] { return itemText(window, QStringLiteral("noteLocationName")) == c.location; }))
            << c.note << ": " << itemText(window, QStringLiteral("noteLocationName")).toStdString();
        EXPECT_EQ(window.shownItem(QStringLiteral("noteLocationLabel")) != nullptr, !c.location.isEmpty()) << c.note;
        EXPECT_EQ(itemText(window, QStringLiteral("noteDetailsLead")), c.lead) << c.note;
        EXPECT_EQ(itemText(window, QStringLiteral("noteDetails")).endsWith(u"  ·  2 words"), true) << c.note;
    }
    saveThemeShots(window, QStringLiteral("note-page-daily-details"), 1280);
}

// In a wide page the attachments and connections stand in a column beside the note; in a narrow one
// they follow its blocks, scrolling with them; and they go back beside it when the page widens.
TEST(NotePageWindowTest, TheConnectionsStandBesideAWideNoteAndUnderANarrowOnesText)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    const auto panelIn = [&](const char *place) {
        QQuickItem *holder = window.shownItem(QString::fromLatin1(place));
        return holder &&
               StandInWindow::shownItem(holder, QStringLiteral("itemConnectionsSection")) != nullptr;
    };
    for (const int width : {1280, 480, 1280}) {
        window.context->window()->resize(width, 800);
        const bool wide = width == 1280;
        EXPECT_TRUE(waitUntil([&] { return panelIn(wide ? "noteConnections" : "noteConnectionsBelow"); }))
            << width;
        EXPECT_FALSE(panelIn(wide ? "noteConnectionsBelow" : "noteConnections")) << width;
        if (wide)
            continue;
        QQuickItem *below = window.shownItem(QStringLiteral("noteConnectionsBelow"));
        QQuickItem *block = window.shownItem(QStringLiteral("blockText"));
        ASSERT_TRUE(below && block);
        EXPECT_GE(below->mapToScene({0, 0}).y(), block->mapToScene({0, block->height()}).y())
            << "under the text";
        EXPECT_GT(below->width(), 300) << "the page's width, not a side column's";
    }
}

TEST(NotePageWindowTest, AnEmptyNoteShowsThePlaceholderAndTheTitleHandsOverToTheBody)
{
    NoteWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId, {{"id", "n2"}, {"title", ""}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n2"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteBodyPlaceholder")) != nullptr; }));
    EXPECT_EQ(itemText(window, QStringLiteral("noteBodyPlaceholder")), QStringLiteral("Start writing…"));
    QQuickItem *titleField = window.shownItem(QStringLiteral("noteTitleField"));
    EXPECT_EQ(titleField->property("placeholderText").toString(), QStringLiteral("Title"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(titleField)->text(QAccessible::Name),
              QStringLiteral("Note title"));
    EXPECT_TRUE(itemText(window, QStringLiteral("noteDetails")).startsWith(QStringLiteral("Updated ")));
    EXPECT_FALSE(itemText(window, QStringLiteral("noteDetails")).contains(QStringLiteral("word")))
        << "no words, no count";
    saveThemeShots(window, QStringLiteral("note-page-empty"), 1280);

    window.click(window.shownItem(QStringLiteral("noteTitleField")));
    window.type(QStringLiteral("Ideas"));
    // A title is one line: Shift+Enter does nothing, pasted line breaks become a space each run.
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(titleField->hasActiveFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral(" big\r\n\nplans"));
    window.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("noteTitleField")) == u"Ideas big plans";
    })) << itemText(window, QStringLiteral("noteTitleField")).toStdString();
    // Down at the end of the title goes on into the body.
    window.press(Qt::Key_Down);
    window.type(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("noteBodyPlaceholder")); }));
    EXPECT_EQ(window.shownItem(QStringLiteral("blockText"))->property("text").toString(), QStringLiteral("first"));
    // Leaving the title for the body saved the title at once; the body follows.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto puts = notePuts(window, QStringLiteral("n2"));
            return !puts.empty() && sentBody(puts.back()).find("first") != std::string::npos;
        },
        5s));
    const auto puts = notePuts(window, QStringLiteral("n2"));
    EXPECT_EQ(puts.front().value("title", ""), "Ideas big plans") << puts.front().dump();
    EXPECT_EQ(puts.back().value("title", ""), "Ideas big plans") << puts.back().dump();
}

// A daily note asks about today, and Enter in its title puts the caret at the end of its first
// block, so the day's writing goes on where it stopped.
TEST(NotePageWindowTest, ADailyNoteAsksAboutTodayAndTheTitleHandsOverToTheEndOfItsText)
{
    NoteWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n3"}, {"title", "Saturday"}, {"is_daily_note", true}, {"daily_note_date", "2026-12-19"},
         {"content_delta",
          R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Morning"}]}}]}})"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n3"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }));
    QObject *page = window.shownItem(QStringLiteral("notePage"))->property("pageModel").value<QObject *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("placeholder").toString(), QStringLiteral("What's on your mind today?"));

    window.click(window.shownItem(QStringLiteral("noteTitleField")));
    window.press(Qt::Key_Return);
    window.type(QStringLiteral(" walk"));
    const auto bodyText = [&] { return window.shownItem(QStringLiteral("blockText"))->property("text").toString(); };
    EXPECT_TRUE(waitUntil([&] { return bodyText() == QStringLiteral("Morning walk"); })) << bodyText().toStdString();
}


// Every shown block TextEdit, top to bottom.
std::vector<QQuickItem *> blockTexts(StandInWindow &window)
{
    return shownItemsTopDown(window, QStringLiteral("blockText"));
}

// A note of the stand-in whose body holds these blocks (their JSON, comma-separated).
void addNoteWithBlocks(StandInWindow &window, const char *id, const char *title, const std::string &blocks)
{
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", id},
         {"title", title},
         {"content_delta", R"({"document":{"type":"page","children":[)" + blocks + "]}}"}});
}

// Opens the note "n1", and on a new line after its text chooses the slash menu's first item for
// `query`; false when the note's body does not show.
bool insertFromSlashMenu(StandInWindow &window, const QString &query)
{
    window.context->router()->push(QStringLiteral("/notes/n1"));
    if (!waitUntil([&] { return blockTexts(window).size() == 1; }))
        return false;
    window.click(blockTexts(window)[0]);
    window.press(Qt::Key_End);
    window.press(Qt::Key_Return);
    window.type(QLatin1Char('/') + query);
    window.press(Qt::Key_Return);
    return true;
}

// The stretches drawn marked in a block's TextEdit: (start, length, strong) where strong is the
// current match's stronger colour.
std::vector<std::tuple<int, int, bool>> marksIn(QQuickItem *edit)
{
    std::vector<std::tuple<int, int, bool>> marks;
    auto *document = edit->property("textDocument").value<QQuickTextDocument *>();
    if (!document)
        return marks;
    // The TextEdit's bridge knows the current match's colour.
    QColor current;
    for (QObject *child : edit->children())
        if (const QVariant colour = child->property("currentHighlightColor"); colour.isValid())
            current = colour.value<QColor>();
    for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.hasProperty(QTextFormat::BackgroundBrush))
                marks.emplace_back(block.position() + range.start, range.length,
                                   range.format.background().color() == current);
    return marks;
}

using Marks = std::vector<std::tuple<int, int, bool>>;

// Ctrl+F opens the note's find bar: the matches are marked in the blocks, the current one more
// strongly, Enter and Shift+Enter step through them ("1 of 3"), the case switch and the pattern
// switch change what matches (a bad pattern marks nothing), an edit is searched again, and Escape
// closes the bar and takes the marks away.
TEST(NotePageWindowTest, FindInTheNoteMarksItsMatchesAndStepsThroughThem)
{
    NoteWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n4"}, {"title", "Packing"},
         {"content_delta",
          R"json({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags and pack snacks"}]}},)json"
          R"json({"type":"paragraph","data":{"delta":[{"insert":"Weigh the bag (twice)"}]}}]}})json"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n4"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 2; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("editorFindBar"))) << "closed until asked for";

    window.press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("editorFindBar")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("editorReplaceRow")))
        << "Ctrl+F opens the bar without its replace row";
    window.type(QStringLiteral("pack"));
    const auto status = [&] { return itemText(window, QStringLiteral("editorFindStatus")); };
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("1 of 2"); })) << status().toStdString();
    std::vector<QQuickItem *> blocks = blockTexts(window);
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]) == Marks{{0, 4, true}, {14, 4, false}}; }));
    EXPECT_TRUE(marksIn(blocks[1]).empty());

    window.press(Qt::Key_Return);
    EXPECT_EQ(status(), QStringLiteral("2 of 2"));
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]) == Marks{{0, 4, false}, {14, 4, true}}; }));
    window.press(Qt::Key_Return);
    EXPECT_EQ(status(), QStringLiteral("1 of 2")) << "wraps around";
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(status(), QStringLiteral("2 of 2"));
    saveThemeShots(window, QStringLiteral("note-find"), 1280);

    // Letter case counts once the switch is on.
    window.click(window.shownItem(QStringLiteral("editorFindCase")));
    EXPECT_EQ(status(), QStringLiteral("1 of 1"));
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]) == Marks{{14, 4, true}}; }));
    window.click(window.shownItem(QStringLiteral("editorFindCase")));

    // As a pattern, "ba." finds "bag" in both blocks; "(" is no pattern and marks nothing.
    window.click(window.shownItem(QStringLiteral("editorFindPattern")));
    QQuickItem *query = window.shownItem(QStringLiteral("editorFindQuery"));
    window.click(query);
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("ba."));
    EXPECT_EQ(status(), QStringLiteral("1 of 2"));
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[1]) == Marks{{10, 3, false}}; }));
    const QColor validColour = query->property("color").value<QColor>();
    window.type(QStringLiteral("("));
    EXPECT_EQ(status(), QString()) << "a bad pattern counts nothing";
    EXPECT_NE(query->property("color").value<QColor>(), validColour) << "the query shows it is no pattern";
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]).empty() && marksIn(blocks[1]).empty(); }));
    // Outside pattern mode the same query is searched as it stands.
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("("));
    window.click(window.shownItem(QStringLiteral("editorFindPattern")));
    EXPECT_EQ(status(), QStringLiteral("1 of 1"));
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[1]) == Marks{{14, 1, true}}; }));

    // An edit of the body is searched again.
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("bag"));
    EXPECT_EQ(status(), QStringLiteral("1 of 2"));
    window.click(blocks[1]);
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" bag"));
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("1 of 3"); })) << status().toStdString();
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[1]) == Marks{{10, 3, false}, {22, 3, false}}; }));

    // Escape in the bar closes it and takes the marks away.
    window.click(window.shownItem(QStringLiteral("editorFindQuery")));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("editorFindBar")); }));
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]).empty() && marksIn(blocks[1]).empty(); }));
}

// Ctrl+H opens the find bar with its replace row: a pattern with groups replaces the current match
// ("\2 and \1" turns "left-right" into "right and left"), Replace all changes the rest in the
// other block, and the changes are saved; the bar's controls are named and Tab walks them in order.
TEST(NotePageWindowTest, CtrlHReplacesTheCurrentMatchOrAllOfThem)
{
    NoteWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n5"},
         {"title", "Swaps"},
         {"content_delta",
          R"json({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"left-right"}]}},)json"
          R"json({"type":"paragraph","data":{"delta":[{"insert":"up-down and in-out"}]}}]}})json"}});
    window.noteId = QStringLiteral("n5");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n5"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 2; }));

    window.press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("editorReplaceRow")) != nullptr; }));
    QQuickItem *bar = window.shownItem(QStringLiteral("editorFindBar"));
    const auto tooltip = [&](const char *name) {
        return window.shownItem(QString::fromLatin1(name))->property("tooltip").toString();
    };
    EXPECT_EQ(tooltip("editorFindPattern"), QStringLiteral("Use regex"));
    EXPECT_EQ(tooltip("editorFindPrevious"), QStringLiteral("Previous match (Shift+Enter)"));
    EXPECT_EQ(tooltip("editorFindNext"), QStringLiteral("Next match (Enter)"));
    EXPECT_EQ(tooltip("editorFindReplaceToggle"), QStringLiteral("Hide replace"));

    window.click(window.shownItem(QStringLiteral("editorFindPattern")));
    window.click(window.shownItem(QStringLiteral("editorFindQuery")));
    window.type(QStringLiteral("(\\w+)-(\\w+)"));
    const auto status = [&] { return itemText(window, QStringLiteral("editorFindStatus")); };
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("1 of 3"); })) << status().toStdString();
    window.click(window.shownItem(QStringLiteral("editorReplaceText")));
    window.type(QStringLiteral("\\2 and \\1"));
    EXPECT_TRUE(unnamedControls(bar).isEmpty()) << unnamedControls(bar).join(u',').toStdString();
    window.click(window.shownItem(QStringLiteral("editorFindQuery")));
    const TabWalk walk = walkTabs(window, bar, 8);
    EXPECT_EQ(visitedNames(walk).mid(0, 9),
              (QStringList{"editorFindQuery", "editorFindCase", "editorFindPattern", "editorFindPrevious",
                           "editorFindNext", "editorFindClose", "editorReplaceText", "editorReplaceOne",
                           "editorReplaceAll"}));

    window.click(window.shownItem(QStringLiteral("editorReplaceText")));
    EXPECT_EQ(itemText(window, QStringLiteral("editorReplaceText")), QStringLiteral("\\2 and \\1"));
    window.press(Qt::Key_Return);
    std::vector<QQuickItem *> blocks = blockTexts(window);
    EXPECT_TRUE(waitUntil([&] {
        return blocks[0]->property("text").toString() == QStringLiteral("right and left");
    })) << blocks[0]->property("text").toString().toStdString();
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("1 of 2"); })) << status().toStdString();
    saveThemeShots(window, QStringLiteral("note-replace"), 1280);

    window.click(window.shownItem(QStringLiteral("editorReplaceAll")));
    EXPECT_TRUE(waitUntil([&] {
        return blocks[1]->property("text").toString() == QStringLiteral("down and up and out and in");
    })) << blocks[1]->property("text").toString().toStdString();
    EXPECT_TRUE(waitUntil([&] { return marksIn(blocks[0]).empty() && marksIn(blocks[1]).empty(); }));
    EXPECT_TRUE(window.saved("down and up and out and in")) << window.savedBody();

    // The toggle hides the row again.
    window.click(window.shownItem(QStringLiteral("editorFindReplaceToggle")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("editorReplaceRow")); }));
    window.click(window.shownItem(QStringLiteral("editorFindReplaceToggle")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("editorReplaceRow")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("note-replace"), 480);
}

// A click on a mention chip in the body opens the page of what it names.
TEST(NotePageWindowTest, AClickOnAMentionChipOpensItsPage)
{
    NoteWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId, {{"id", "p1"}, {"name", "Ann"}});
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n6"},
         {"title", "Call"},
         {"content_delta",
          R"json({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Ask "},)json"
          R"json({"insert":"\uFFFC","attributes":{"mention":{"type":"person","id":"p1","name":"Ann"}}},{"insert":" today"}]}}]}})json"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n6"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 1; }));
    QQuickItem *edit = blockTexts(window)[0];
    window.drawPendingFrame();
    // Beside the chip: the caret goes there and nothing opens.
    QRectF before;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, before), Q_ARG(int, 1));
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {},
                      edit->mapToScene(before.center()).toPoint());
    QTest::qWait(100);
    EXPECT_EQ(window.location(), QStringLiteral("/notes/n6"));

    ASSERT_GT(clickChip(window, edit, 4), 4) << "the chip is drawn wider than a caret";
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p1"); }))
        << window.location().toStdString();
}

// A mention shows the name its person has now; one of a person the service no longer has is struck,
// told as deleted, and opens nothing when clicked. The chips read "@" and the name.
TEST(NotePageWindowTest, MentionChipsFollowRenamesAndStrikeDeletedPeople)
{
    NoteWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p1"}, {"name", "Ann Lee"}});
    addNoteWithBlocks(
        window, "n9", "Call",
        R"json({"type":"paragraph","data":{"delta":[{"insert":"Ask "},)json"
        R"json({"insert":"\uFFFC","attributes":{"mention":{"type":"person","id":"p1","name":"Ann"}}},{"insert":" and "},)json"
        R"json({"insert":"\uFFFC","attributes":{"mention":{"type":"person","id":"p-gone","name":"Bo"}}}]}})json");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n9"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 1; }));
    auto *view = qobject_cast<BlockEditorView *>(
        window.shownItem(QStringLiteral("noteBody"))->property("editor").value<QObject *>());
    ASSERT_TRUE(view);
    const QString key = view->keyAt(0);
    const auto told = [&](int position) { return view->embedDescription(key, position); };
    EXPECT_TRUE(waitUntil([&] { return told(4) == QStringLiteral("person: Ann Lee"); }, 6s))
        << told(4).toStdString();
    EXPECT_TRUE(waitUntil([&] { return told(10) == QStringLiteral("Deleted person: Bo"); }, 6s))
        << told(10).toStdString();
    saveThemeShots(window, QStringLiteral("note-mention-chips"), 1280);
    saveThemeShots(window, QStringLiteral("note-mention-chips"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    clickChip(window, blockTexts(window)[0], 10);
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/notes/n9")) << "a deleted person's chip opens nothing";
    clickChip(window, blockTexts(window)[0], 4);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p1"); }))
        << window.location().toStdString();
}

// The block of that text is drawn whole within the window.
bool wholeBlockInView(StandInWindow &window, QStringView text)
{
    for (QQuickItem *edit : blockTexts(window))
        if (edit->property("text").toString() == text) {
            const QPointF at = edit->mapToScene(QPointF(0, 0));
            return at.y() >= 0 && at.y() + edit->height() <= window.context->window()->height();
        }
    return false;
}

// A contents block, `lead`, `lines` paragraphs "Line <n>" and a level-2 heading `last`.
std::string contentsNote(const std::string &lead, int lines, const char *last)
{
    std::string children = R"({"type":"toc"},)" + lead;
    for (int i = 0; i < lines; ++i)
        children +=
            R"({"type":"paragraph","data":{"delta":[{"insert":"Line )" + std::to_string(i) + R"("}]}},)";
    return children + R"({"type":"heading","data":{"level":2,"delta":[{"insert":")" + last + R"("}]}})";
}

// A table of contents lists the page's headings in a card titled "In this page"; a click on an entry
// brings its heading into view, far down a long note. The slash menu inserts one; while the page has
// no heading it says how to fill it.
TEST(NotePageWindowTest, TheTableOfContentsListsTheHeadingsAndOpensThem)
{
    NoteWindow window;
    addNoteWithBlocks(
        window, "n10", "Long",
        contentsNote(R"({"type":"heading","data":{"level":1,"delta":[{"insert":"Plan"}]}},)", 40, "Budget"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n10"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tocCard")) != nullptr; }));
    const auto entries = [&] {
        QStringList texts;
        for (QQuickItem *item : shownItemsTopDown(window, QStringLiteral("tocEntryText")))
            texts << item->property("text").toString();
        return texts;
    };
    EXPECT_TRUE(waitUntil([&] {
        return entries() == QStringList{QStringLiteral("Plan"), QStringLiteral("Budget")};
    })) << entries().join(',').toStdString();
    EXPECT_EQ(itemText(window, QStringLiteral("tocTitle")), QStringLiteral("In this page"));
    saveThemeShots(window, QStringLiteral("note-toc"), 1280);
    saveThemeShots(window, QStringLiteral("note-toc"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    const auto budgetShown = [&] { return wholeBlockInView(window, u"Budget"); };
    ASSERT_FALSE(budgetShown()) << "the last heading starts out of view";
    window.click(shownItemsTopDown(window, QStringLiteral("tocEntry")).at(1));
    EXPECT_TRUE(waitUntil(budgetShown));

    // A new one from the slash menu, in a note without headings.
    ASSERT_TRUE(insertFromSlashMenu(window, QStringLiteral("contents")));
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("tocHint")) ==
               QStringLiteral("Add headings to build a table of contents");
    }));
}

// An entry whose heading is laid out just below the screen (the glide, not the jump) brings it into
// view.
TEST(NotePageWindowTest, TheContentsBringAHeadingJustBelowTheScreenIntoView)
{
    NoteWindow window;
    addNoteWithBlocks(window, "n11", "Glide", contentsNote("", 19, "Soon"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->push(QStringLiteral("/notes/n11"));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("tocEntry")).size() == 1; }));
    QQuickItem *list = window.shownItem(QStringLiteral("noteBody"));
    ASSERT_TRUE(list);
    window.drawPendingFrame();
    const qreal start = list->property("contentY").toReal();
    const auto soonShown = [&] { return wholeBlockInView(window, u"Soon"); };
    ASSERT_FALSE(soonShown()) << "the heading starts below the screen";
    window.click(shownItemsTopDown(window, QStringLiteral("tocEntry")).at(0));
    EXPECT_TRUE(waitUntil(soonShown));
    EXPECT_GT(list->property("contentY").toReal(), start);
}

// A table is drawn as a grid: its cells edit their blocks in place (saved with the note), Enter adds
// a block to the cell, Tab goes to the next cell, "Add row" grows it; a stored size beyond its cells draws
// only the cells present. The slash menu's "Table" ("grid") inserts two rows of two.
TEST(NotePageWindowTest, ATableIsAGridOfCellsEditedInPlace)
{
    NoteWindow window;
    const auto cell = [](int row, int column, const char *text) {
        return std::string(R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[)") +
               (*text ? std::string(R"({"insert":")") + text + R"("})" : std::string()) +
               R"(]}}],"data":{"rowPosition":)" + std::to_string(row) + R"(,"colPosition":)" +
               std::to_string(column) + "}}";
    };
    const std::string table = R"({"type":"table","children":[)" + cell(0, 0, "Item") + "," +
                              cell(1, 0, "Tent") + "," + cell(0, 1, "Price") + "," + cell(1, 1, "") +
                              R"(],"data":{"colsLen":2,"rowsLen":100000}})";
    addNoteWithBlocks(window, "n11", "Costs",
                      table + R"(,{"type":"paragraph","data":{"delta":[{"insert":"After"}]}})");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n11"));
    const auto cellTexts = [&] {
        QStringList texts;
        for (QQuickItem *item : shownItemsTopDown(window, QStringLiteral("tableCellText")))
            texts << item->property("text").toString();
        return texts;
    };
    ASSERT_TRUE(waitUntil([&] { return cellTexts().size() == 4; })) << cellTexts().join(',').toStdString();
    // Row by row, the header first; the cells' own rows are not drawn a second time.
    EXPECT_EQ(cellTexts(), (QStringList{"Item", "Price", "Tent", ""}));
    QStringList rowTexts;
    for (QQuickItem *edit : blockTexts(window))
        rowTexts << edit->property("text").toString();
    EXPECT_EQ(rowTexts, QStringList{QStringLiteral("After")});
    saveThemeShots(window, QStringLiteral("note-table"), 1280);
    saveThemeShots(window, QStringLiteral("note-table"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    window.click(shownItemsTopDown(window, QStringLiteral("tableCellText")).at(2));
    window.press(Qt::Key_End);
    window.press(Qt::Key_Tab);
    window.type(QStringLiteral("120"));
    EXPECT_TRUE(waitUntil([&] {
        return cellTexts() == QStringList{"Item", "Price", "Tent", "120"};
    })) << cellTexts().join(',').toStdString();
    const auto saved = [&] {
        const std::vector<nlohmann::json> puts = notePuts(window, QStringLiteral("n11"));
        return puts.empty() ? std::string() : sentBody(puts.back());
    };
    EXPECT_TRUE(waitUntil([&] { return saved().find(R"({"insert":"120"})") != std::string::npos; }, 6s))
        << saved();

    // Enter starts another block in the same cell, which keeps the keys; Backspace at the start of
    // a cell's first block reaches into no other cell.
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("each"));
    EXPECT_TRUE(waitUntil([&] {
        return cellTexts() == QStringList{"Item", "Price", "Tent", "120", "each"};
    })) << cellTexts().join(',').toStdString();
    const auto cellsSaved = [&] {
        const std::string body = saved();
        int count = 0;
        for (std::size_t at = body.find("table/cell"); at != std::string::npos;
             at = body.find("table/cell", at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return saved().find(R"({"insert":"each"})") != std::string::npos; }, 6s))
        << saved();
    EXPECT_EQ(cellsSaved(), 4) << "the new block went into the cell, not a new one: " << saved();
    saveThemeShots(window, QStringLiteral("note-table-cell-blocks"), 1280);
    saveThemeShots(window, QStringLiteral("note-table-cell-blocks"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();
    window.click(shownItemsTopDown(window, QStringLiteral("tableCellText")).at(2));
    window.press(Qt::Key_Home);
    window.press(Qt::Key_Backspace);
    QTest::qWait(100);
    EXPECT_EQ(cellTexts(), (QStringList{"Item", "Price", "Tent", "120", "each"}));
    window.click(window.shownItem(QStringLiteral("tableAddRow")));
    EXPECT_TRUE(waitUntil([&] { return cellTexts().size() == 7; })) << cellTexts().join(',').toStdString();

    // A new one from the slash menu.
    ASSERT_TRUE(insertFromSlashMenu(window, QStringLiteral("grid")));
    EXPECT_TRUE(waitUntil([&] { return cellTexts().size() == 4; })) << cellTexts().join(',').toStdString();
}

// "[[Title]]" typed in the body becomes a mention of the note of exactly that title, saved with the
// body, with the caret after it; another letter case and an archived note's title stay text. A click
// on the mention opens that note.
TEST(NotePageWindowTest, AWikiLinkToAKnownNoteBecomesItsMention)
{
    NoteWindow window;
    auto &rows = window.service.entities();
    rows.create(QStringLiteral("notes"), window.adaId, {{"id", "n-plan"}, {"title", "Project plan"}});
    rows.create(QStringLiteral("notes"), window.adaId,
                {{"id", "n-old"}, {"title", "Old plan"}, {"archived_at", "2026-01-02T10:00:00Z"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n1"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 1; }));
    QQuickItem *edit = blockTexts(window)[0];
    window.click(edit);
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" [[project plan]] [[Old plan]] [[Project plan]]"));
    const QString kept = QStringLiteral("Pack bags [[project plan]] [[Old plan]] ");
    ASSERT_TRUE(waitUntil([&] { return edit->property("text").toString() == kept + QChar(0xFFFC); }))
        << edit->property("text").toString().toStdString();
    window.type(QStringLiteral("!"));
    EXPECT_TRUE(waitUntil([&] { return edit->property("text").toString() == kept + QChar(0xFFFC) + u'!'; }))
        << "the caret stays after the mention";
    const auto saved = [&] {
        const std::vector<nlohmann::json> puts = notePuts(window, QStringLiteral("n1"));
        return puts.empty() ? std::string() : sentBody(puts.back());
    };
    ASSERT_TRUE(
        waitUntil([&] { return saved().find("\"triggerType\":\"wikiLink\"") != std::string::npos; }, 6s))
        << saved();
    EXPECT_NE(saved().find(R"("mention":{"type":"note","id":"n-plan","name":"Project plan")"),
              std::string::npos)
        << saved();
    saveThemeShots(window, QStringLiteral("note-wiki-link"), 1280);
    saveThemeShots(window, QStringLiteral("note-wiki-link"), 480);

    window.drawPendingFrame();
    clickChip(window, blockTexts(window)[0], int(kept.size()));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/n-plan"); }))
        << window.location().toStdString();
}

// A click on a link in the body shows its card: "Open link" hands a web address to the system's
// opener and refuses a file address with a toast; "Remove link" unlinks the whole link, split by bold
// or not, and the text stays.
TEST(NotePageWindowTest, TheLinkCardOpensAndRemovesTheLink)
{
    NoteWindow window;
    auto opener = std::make_shared<RecordingUrlLauncher>();
    window.shellServices.urlLauncher = opener;
    addNoteWithBlocks(
        window, "n8", "Links",
        R"json({"type":"paragraph","data":{"delta":[{"insert":"See "},)json"
        R"json({"insert":"the ","attributes":{"href":"https://example.com/a"}},)json"
        R"json({"insert":"site","attributes":{"href":"https://example.com/a","bold":true}},)json"
        R"json({"insert":" or "},{"insert":"disk","attributes":{"href":"file:///etc/passwd"}}]}})json");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    RecordedToasts toasts(window);
    window.context->router()->push(QStringLiteral("/notes/n8"));
    ASSERT_TRUE(waitUntil([&] { return blockTexts(window).size() == 1; }));
    window.drawPendingFrame();
    const auto clickAt = [&](int position) { clickChip(window, blockTexts(window)[0], position); };
    const auto cardShows = [&](const char *address) {
        QQuickItem *shown = window.shownItem(QStringLiteral("linkCardAddress"));
        return shown && shown->property("text").toString() == QLatin1String(address);
    };

    clickAt(9);
    ASSERT_TRUE(waitUntil([&] { return cardShows("https://example.com/a"); }));
    for (const char *action : {"linkCardOpen", "linkCardEdit", "linkCardRemove"})
        EXPECT_TRUE(window.shownItem(QString::fromLatin1(action))) << action;
    const auto reopen = [&] {
        window.drawPendingFrame();
        clickAt(9);
    };
    saveThemeShots(window, QStringLiteral("note-link-card"), 1280, reopen);
    saveThemeShots(window, QStringLiteral("note-link-card"), 480, reopen);
    // The shots' new widths and themes closed the card.
    window.context->window()->resize(1280, 800);
    reopen();
    ASSERT_TRUE(waitUntil([&] { return cardShows("https://example.com/a"); }));
    window.click(window.shownItem(QStringLiteral("linkCardOpen")));
    EXPECT_EQ(opener->opened, QStringList{QStringLiteral("https://example.com/a")});
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkCard"))) << "an action closes the card";

    clickAt(17);
    ASSERT_TRUE(waitUntil([&] { return cardShows("file:///etc/passwd"); }));
    window.click(window.shownItem(QStringLiteral("linkCardOpen")));
    EXPECT_TRUE(waitUntil([&] { return toasts.saw(QStringLiteral("This link type can't be opened.")); }));
    EXPECT_EQ(opener->opened.size(), 1) << "a file address never reaches the opener";

    clickAt(5);
    ASSERT_TRUE(waitUntil([&] { return cardShows("https://example.com/a"); }));
    window.click(window.shownItem(QStringLiteral("linkCardRemove")));
    const auto saved = [&] {
        const std::vector<nlohmann::json> puts = notePuts(window, QStringLiteral("n8"));
        return puts.empty() ? std::string() : sentBody(puts.back());
    };
    ASSERT_TRUE(waitUntil([&] { return !saved().empty(); }, 6s));
    EXPECT_EQ(saved().find("example.com"), std::string::npos) << saved();
    EXPECT_NE(saved().find("file:///etc/passwd"), std::string::npos) << "the other link stays";
    EXPECT_EQ(blockTexts(window)[0]->property("text").toString(), QStringLiteral("See the site or disk"));
}

// The note menu exports the note as Markdown to the path the save dialog gives, with the title as the
// file's name; a cancelled dialog writes nothing and says nothing; "Share" hands over the same text.
TEST(NotePageWindowTest, TheMenuExportsTheNoteAsMarkdownAndShares)
{
    NoteWindow window;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.md"));
    QStringList asked;
    bool cancel = false;
    window.shellServices.saveFile = [&](QString extension, QString fileName,
                                        QString title) -> QCoro::Task<std::optional<QString>> {
        asked << extension << fileName << title;
        co_return cancel ? std::nullopt : std::optional<QString>(path);
    };
    ASSERT_TRUE(window.openNoteFromTagPage());
    const auto choose = [&](const QString &actionId) {
        window.click(window.shownItem(QStringLiteral("notePageMenu")));
        const QString row = QStringLiteral("choiceMenuRow_") + actionId;
        if (waitUntil([&] { return window.shownItem(row) != nullptr; }))
            window.click(window.shownItem(row));
    };
    auto &toasts = window.context->providers().notifier(toastControllerProvider);

    choose(QStringLiteral("export_markdown"));
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }, 5s));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Note exported"));
    EXPECT_EQ(asked, (QStringList{"md", "Trip plan.md", "Export note"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("# Trip plan\n\nPack bags\n"));
    toasts.clear();

    cancel = true;
    QFile::remove(path);
    choose(QStringLiteral("export_markdown"));
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 6; }));
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(toasts.current()) << "a cancelled dialog shows nothing";

    QGuiApplication::clipboard()->clear();
    window.click(window.shownItem(QStringLiteral("notePageMenu")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_export_share")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("note-page-menu"), 1280);
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_export_share")));
    EXPECT_TRUE(waitUntil(
        [&] { return QGuiApplication::clipboard()->text() == QStringLiteral("# Trip plan\n\nPack bags"); }));
    // No share sheet here: the note is copied, and the toast says so.
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == QStringLiteral("Note copied"); }));
}

// Uploads a small picture as Ada's attachment; its download path, or an empty text on failure.
QString uploadPicture(StandInWindow &window)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral(R"(form-data; name="file"; filename="map.png")"));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    file.setBody(png);
    form->append(file);
    QNetworkRequest request(QUrl(window.service.baseUrl().toString() + QStringLiteral("/attachments")));
    request.setRawHeader("Authorization",
                         "Bearer " + window.service.accounts().signIn(kAdaEmail, kAdaPassword).accessToken.toUtf8());
    QNetworkAccessManager network;
    QNetworkReply *reply = network.post(request, form);
    form->setParent(reply);
    if (!waitUntil([&] { return reply->isFinished(); }))
        return {};
    const auto answer = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return answer.is_object() && answer.contains("id")
               ? QStringLiteral("/attachments/") + QString::fromStdString(answer.at("id").get<std::string>()) +
                     QStringLiteral("/download")
               : QString();
}

// "Export as PDF" writes a PDF of the note to the path the save dialog gives, named after the title,
// on Letter pages for a US locale and A4 for a German one, with the title, the body and the note's
// picture, fetched from the service with Ada's session.
TEST(NotePageWindowTest, TheMenuExportsTheNoteAsPdf)
{
    NoteWindow window;
    const QString picture = uploadPicture(window);
    ASSERT_FALSE(picture.isEmpty());
    const std::string body = R"({"document":{"type":"page","children":[)"
                             R"({"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}},)"
                             R"({"type":"image","data":{"url":")" + picture.toStdString() + R"("}}]}})";
    window.service.entities().update(QStringLiteral("notes"), window.adaId, window.noteId, {{"content_delta", body}});
    QTemporaryDir folder;
    QStringList asked;
    window.shellServices.saveFile = [&](QString extension, QString fileName,
                                        QString title) -> QCoro::Task<std::optional<QString>> {
        asked << extension << fileName << title;
        co_return folder.filePath(QString::number(asked.size() / 3) + QStringLiteral(".pdf"));
    };
    ASSERT_TRUE(window.openNoteFromTagPage());
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    const QLocale before;
    const auto poppler = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    for (const auto &[locale, page] : {std::pair{"en_US", "612 x 792 pts (letter)"}, std::pair{"de_DE", "(A4)"}}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        toasts.clear();
        window.click(window.shownItem(QStringLiteral("notePageMenu")));
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_export_pdf")) != nullptr; }));
        if (asked.isEmpty())
            saveThemeShots(window, QStringLiteral("note-page-menu-pdf"), 1280);
        window.click(window.shownItem(QStringLiteral("choiceMenuRow_export_pdf")));
        ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }, 10s)) << locale;
        EXPECT_EQ(toasts.current()->message, QStringLiteral("Note exported"));
        const QString file = folder.filePath(QString::number(asked.size() / 3) + QStringLiteral(".pdf"));
        const QString info = poppler(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.contains(QString::fromLatin1(page))) << locale << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Trip plan")))) << info.toStdString();
        const QString text = poppler(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Trip plan")) && text.contains(QStringLiteral("Pack bags")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Image not available"))) << text.toStdString();
        EXPECT_TRUE(poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).contains(QStringLiteral(" 60    40 ")));
    }
    QLocale::setDefault(before);
    EXPECT_EQ(asked.mid(0, 3), (QStringList{"pdf", "Trip plan.pdf", "Export note"}));
}

// Copying the body's block and pasting it at the end of its text replays the copied block (the
// clipboard carries it in the application's own type), and the pasted text is saved; cutting it all
// leaves the body empty with the text on the clipboard.
TEST(NotePageWindowTest, CopyPasteAndCutInTheBodyAreSaved)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_Home);
    window.press(Qt::Key_End, Qt::ShiftModifier);
    window.press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("Pack bags"));
    EXPECT_TRUE(copied->hasHtml());
    EXPECT_TRUE(copied->hasFormat(QStringLiteral("app.getquellory.blocks"))) << "a whole block, signed in";

    window.press(Qt::Key_End);
    window.press(Qt::Key_V, Qt::ControlModifier);
    const auto bodyText = [&] { return itemText(window, QStringLiteral("blockText")); };
    EXPECT_TRUE(waitUntil([&] { return bodyText() == QStringLiteral("Pack bagsPack bags"); })) << bodyText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !notePuts(window, window.noteId).empty(); }, 5s));
    EXPECT_NE(sentBody(notePuts(window, window.noteId).back()).find("Pack bagsPack bags"), std::string::npos);
    saveThemeShots(window, QStringLiteral("note-page-pasted"), 1280);

    const std::size_t before = notePuts(window, window.noteId).size();
    window.press(Qt::Key_Home);
    window.press(Qt::Key_End, Qt::ShiftModifier);
    window.press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return bodyText().isEmpty(); })) << bodyText().toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pack bagsPack bags"));
    ASSERT_TRUE(waitUntil([&] { return notePuts(window, window.noteId).size() > before; }, 5s));
    EXPECT_EQ(sentBody(notePuts(window, window.noteId).back()).find("Pack bags"), std::string::npos);
}

// A right-click in the body offers Cut, Copy and Paste; Copy puts the selected text on the clipboard
// and Paste puts it in again at the caret.
TEST(NotePageWindowTest, TheBodysRightClickMenuCutsCopiesAndPastes)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    QGuiApplication::clipboard()->clear();
    QQuickItem *body = window.shownItem(QStringLiteral("blockText"));
    window.click(body);
    window.press(Qt::Key_Home);
    window.press(Qt::Key_End, Qt::ShiftModifier);
    window.click(body, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_copy")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_cut")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_paste")));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_copy")));
    EXPECT_TRUE(waitUntil([&] {
        return QGuiApplication::clipboard()->text() == QStringLiteral("Pack bags");
    })) << QGuiApplication::clipboard()->text().toStdString();

    window.click(body);
    window.press(Qt::Key_End);
    window.click(body, Qt::RightButton);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_paste")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_paste")));
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("blockText")) == QStringLiteral("Pack bagsPack bags");
    })) << itemText(window, QStringLiteral("blockText")).toStdString();
}

// The shown blocks, top to bottom, as (type, text).
std::vector<std::pair<QString, QString>> shownBlocks(StandInWindow &window)
{
    std::vector<std::pair<QString, QString>> blocks;
    for (QQuickItem *edit : shownItemsTopDown(window, QStringLiteral("blockText")))
        blocks.emplace_back(edit->parentItem()->property("blockType").toString(),
                            edit->property("text").toString());
    return blocks;
}

std::string shownBlocksText(StandInWindow &window)
{
    std::string text;
    for (const auto &[type, blockText] : shownBlocks(window))
        text += type.toStdString() + ": \"" + blockText.toStdString() + "\"; ";
    return text;
}

// A new note whose body starts with a heading: the title, Enter, "# Goals" makes the first block a
// heading that shows what is typed, the text under it goes on in a paragraph, and all of it is
// counted and saved.
TEST(NotePageWindowTest, ANewNoteCanStartWithAHeading)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(openGardenProjectPage(window));
    window.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr &&
               title->hasActiveFocus();
    }));
    const QString noteId = window.location().mid(QStringLiteral("/notes/").size());
    window.type(QStringLiteral("Plans"));
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("# Goals"));
    using Blocks = std::vector<std::pair<QString, QString>>;
    EXPECT_TRUE(waitUntil([&] {
        return shownBlocks(window) == Blocks{{"heading", "Goals"}};
    })) << shownBlocksText(window);
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("Grow tomatoes"));
    EXPECT_TRUE(waitUntil([&] {
        return shownBlocks(window) == Blocks{{"heading", "Goals"}, {"paragraph", "Grow tomatoes"}};
    })) << shownBlocksText(window);
    EXPECT_FALSE(window.shownItem(QStringLiteral("noteBodyPlaceholder")));
    EXPECT_TRUE(waitUntil([&] {
        return itemText(window, QStringLiteral("noteDetails")).endsWith(QStringLiteral("  ·  3 words"));
    })) << itemText(window, QStringLiteral("noteDetails")).toStdString();
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto puts = notePuts(window, noteId);
            const std::string body = puts.empty() ? std::string() : sentBody(puts.back());
            return body.find("heading") != std::string::npos && body.find("Goals") != std::string::npos &&
                   body.find("Grow tomatoes") != std::string::npos;
        },
        5s));
    saveThemeShots(window, QStringLiteral("note-heading-first"), 1280);
    saveThemeShots(window, QStringLiteral("note-heading-first"), 480);
}

// How many pixels inside an item are drawn dark (grey level under 100): the letters of dark text.
int darkPixelsIn(StandInWindow &window, QQuickItem *item)
{
    const QImage shot = window.context->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int dark = 0;
    for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
        for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

// Selected text in the body stays as dark as the rest of the text in the light theme, and Ctrl+B,
// Ctrl+I and Ctrl+U style the selection (again: take the style off) and are saved.
TEST(NotePageWindowTest, SelectedTextStaysReadableAndCtrlBMakesItBold)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNoteFromTagPage());
    QQuickItem *edit = window.shownItem(QStringLiteral("blockText"));
    window.click(edit);
    window.press(Qt::Key_End);
    // The letters are counted once the page has come in: while it fades in they are drawn pale.
    window.waitUntilStill();
    const int unselected = darkPixelsIn(window, edit);
    ASSERT_GT(unselected, 0) << "the letters are drawn dark before anything is selected";
    window.press(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(edit->property("selectedText").toString(), QStringLiteral("Pack bags"));
    // The caret alone is a few dozen dark pixels; the letters are many more.
    EXPECT_GT(darkPixelsIn(window, edit), unselected / 2)
        << "the selected letters stay dark on the light page";
    saveThemeShots(window, QStringLiteral("note-selection"), 1280);

    window.press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(window.saved(R"("bold":true)")) << window.savedBody();
    EXPECT_EQ(edit->property("selectedText").toString(), QStringLiteral("Pack bags"))
        << "the selection stays";
    window.press(Qt::Key_I, Qt::ControlModifier);
    window.press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::string body = window.savedBody();
            return body.find(R"("italic":true)") != std::string::npos &&
                   body.find(R"("underline":true)") != std::string::npos;
        },
        6s))
        << window.savedBody();
    window.press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return window.savedBody().find("bold") == std::string::npos; }, 6s))
        << window.savedBody();
    EXPECT_EQ(itemText(window, QStringLiteral("blockText")), QStringLiteral("Pack bags"));
}

} // namespace
} // namespace quellory::testing
