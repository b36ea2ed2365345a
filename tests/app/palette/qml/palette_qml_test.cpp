// Quick find and the "Go to…" palette drawn in a window, over the real search providers, a scripted
// transport and virtual time.

#include "app/palette/qml/go_to_view_palette_model.h"
#include "tests/support/qml_items.h"
#include "app/palette/qml/quick_find_view_model.h"

#include "app/palette/nav_destinations.h"
#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "tests/support/run_task.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Links the module's static plugin into the test binary. Without this reference the import in
// windowQml would have nothing to resolve to.
Q_IMPORT_QML_PLUGIN(Quellory_App_PalettePlugin)

namespace quellory {
namespace {

// The palette sits in a window that has its own Escape shortcut: the palette must keep Escape.
const char *const windowQml = R"(
import QtQuick
import Quellory.App.Palette

Window {
    id: window
    required property QtObject paletteModel
    required property QtObject goToModel
    required property QtObject appTheme
    property int windowEscapes: 0
    width: 560
    height: 520
    color: appTheme.background

    Shortcut {
        sequence: "Escape"
        onActivated: window.windowEscapes++
    }

    QuickFind {
        objectName: "quickFind"
        x: 20; y: 20
        visible: window.paletteModel !== null
        model: window.paletteModel
        theme: window.appTheme
        availableHeight: 520
    }

    GoToViewPalette {
        objectName: "goTo"
        x: 80; y: 10
        visible: window.goToModel !== null
        model: window.goToModel
        theme: window.appTheme
    }
}
)";

// The smallest search hit the tests need; callers add optional fields such as a due date to the
// returned object.
Json entry(const char *id, const char *kind, const char *name)
{
    return Json{{"id", id}, {"entity_type", kind}, {"name", name}};
}

// Wraps hits in the shape of a search response. The query is the one the service claims to have
// answered, which need not be what the test typed.
Json answer(Json results, const char *query)
{
    return Json{{"results", std::move(results)}, {"query", query}};
}

using testing::findItem;

// Lies in the build tree. mkpath creates missing parents and also succeeds when the directory
// exists, so repeated runs need no cleanup.
QString screenshotDir()
{
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Holds everything one window needs. A test shows one palette through showQuickFind or showGoTo,
// sends real key events to the window, and compares the seam calls collected in "calls". Time
// moves when a test advances the scheduler, so the debounce can be observed without waiting.
class PaletteQmlTest : public ::testing::Test {
protected:
    PaletteQmlTest()
    {
        // The default answer puts a note between two tasks, so the service's order differs from
        // the grouped order on screen. A test that needs other hits registers its own answer for
        // the same path, which replaces this one.
        transport->on(HttpMethod::get, QStringLiteral("/search"),
                      FakeTransport::Answer::json(answer(Json::array({entry("t1", "task", "Plan the week"),
                                                                      entry("n1", "note", "Planning notes"),
                                                                      entry("t2", "task", "Call about plans")}),
                                                         "pl")));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    QuickFindSeams seams()
    {
        // Each seam writes a line to "calls", so one list shows both which effects ran and in what
        // order. The theme and AI panel seams are not set here, so the commands run in this
        // fixture are ones that do not need them.
        QuickFindSeams s;
        s.closePalette = [this] { calls.append(u"close"_qs); };
        // Being on Today matters: the idle list leaves out "Go to Today" here, which shifts the
        // rows of the quick actions.
        s.currentLocation = [] { return std::optional<QString>(u"/tasks/today"_qs); };
        s.go = [this](const QString &to) { calls.append(u"go "_qs + to); };
        s.push = [this](const QString &to) { calls.append(u"push "_qs + to); };
        s.addRecentSearch = [this](const QString &q) { calls.append(u"recent "_qs + q); };
        s.openTask = [this](const QString &id) { calls.append(u"task "_qs + id); };
        s.openNote = [this](const QString &id) { calls.append(u"note "_qs + id); };
        s.quickAddDefaultsForRoute = [](const QString &) { return QuickAddDefaults(); };
        s.openQuickAddComposer = [this](const QuickAddDefaults &) { calls.append(u"compose task"_qs); };
        s.openNewNote = [this](std::optional<QString>, std::optional<QString>) { calls.append(u"compose note"_qs); };
        return s;
    }

    void showQuickFind()
    {
        // The old window goes first because its QML is bound to the old model, which is destroyed
        // when quickFind is reassigned below. Tests that open the palette several times depend on
        // this order.
        window.reset();
        QuickFindRowContext context;
        // Pins the day, so a due date of 9 March 2026 is overdue whenever the test runs.
        context.today = QDate(2026, 3, 10);
        // Gives the same text for any date, so a row showing "Today" proves that the label came
        // through the context, not that the date is today.
        context.formatDueLabel = [](const DateTime &, bool) { return u"Today"_qs; };
        context.plainTextFromMentionMarkup = [](const QString &markup) { return markup; };
        quickFind = std::make_unique<QuickFindViewModel>(container, seams(), true, context);
        // One model is null, which hides the other palette in the shared window.
        show(quickFind.get(), nullptr);
        // Key events go to the item with active focus, so typing before the field has it would be
        // lost.
        EXPECT_TRUE(QTest::qWaitFor([this] { return item(u"quickFindField"_qs)->hasActiveFocus(); }));
    }

    void showGoTo(const QString &location)
    {
        // As with quick find, the window must be gone before its model is replaced.
        window.reset();
        const auto order = visibleViewOrder();
        goTo = std::make_unique<GoToViewPaletteModel>(location, order);
        // The callbacks are set before the window appears, so no key press can reach a model
        // without them.
        goTo->closePalette = [this] { calls.append(u"close"_qs); };
        goTo->go = [this](const QString &to) { calls.append(u"go "_qs + to); };
        show(nullptr, goTo.get());
        EXPECT_TRUE(QTest::qWaitFor([this] { return item(u"goTo"_qs)->hasActiveFocus(); }));
    }

    void show(QObject *paletteModel, QObject *goToModel)
    {
        QQmlComponent component(&engine);
        // The source is in memory; the URL gives the engine a base for resolving names and for
        // error messages.
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/palette_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The window declares its models and theme as required properties, so they have to be
        // supplied at creation. The cast yields null if the root object is not a window, which the
        // check below catches.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("paletteModel"), QVariant::fromValue(paletteModel)},
             {QStringLiteral("goToModel"), QVariant::fromValue(goToModel)},
             {QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        window->requestActivate();
        // Focus and shortcuts work in an active window, and activation is asynchronous on most
        // platforms.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Lets the debounce pass and the run (and its filtered view) settle.
    void settle()
    {
        // The steps follow the data: passing the debounce starts the run, the raw results finish,
        // then the filtered view derived from them, and last the events that let QML catch up.
        // Reading rows earlier could see a half-updated list.
        scheduler.advance(kSearchDebounce);
        try {
            testing::runToEnd(awaited(container.readFuture(searchResultsProvider)));
            scheduler.runMicrotasks();
            testing::runToEnd(awaited(container.readFuture(filteredSearchResultsProvider)));
        } catch (...) {
            // Failures reach the palette through its subscription.
        }
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }

    // Turns a provider future into a task that runToEnd can drive. The future is taken by value so
    // that it lives in the coroutine frame while suspended.
    template <class T> static QCoro::Task<T> awaited(ProviderFuture<T> future)
    {
        T value = co_await future;
        co_return value;
    }

    // Gives null for a name that is not in the scene, which tests use to assert that a row does
    // not exist.
    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    QString fieldText() { return item(u"quickFindField"_qs)->property("text").toString(); }
    // The number is the index in the service's answer, not the position on screen. Rows reuse the
    // same child names, so the title is looked up inside its row; a missing row gives an empty
    // string.
    QString rowTitle(int row)
    {
        auto *rowItem = item(u"quickFindRow"_qs + QString::number(row));
        return rowItem ? findItem(rowItem, u"quickFindRowTitle"_qs)->property("text").toString() : QString();
    }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }
    // Sends one key click per character, so the field changes once per letter as with a real user.
    // The conversion limits test input to Latin-1 characters.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    int windowEscapes() { return window->property("windowEscapes").toInt(); }
    void screenshot(const QString &name)
    {
        const QString path = screenshotDir() + u"/"_qs + name;
        // The image is kept for people to look at; the test fails if it cannot be written, not if
        // it looks different.
        ASSERT_TRUE(window->grabWindow().save(path)) << path.toStdString();
    }

    // Members are built in this order and destroyed in reverse. The transport must exist before
    // the client, the scheduler and client before the container, and the window comes last so that
    // it goes before the models, engine and theme it uses.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("http://service.test")});
    VirtualScheduler scheduler;
    // Replacing the API client alone leaves the search providers running their real code.
    ProviderContainer container{scheduler, {apiClientProvider.overrideWithValue(client)}};
    Theme theme;
    QStringList calls;
    QQmlEngine engine;
    std::unique_ptr<QuickFindViewModel> quickFind;
    std::unique_ptr<GoToViewPaletteModel> goTo;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(PaletteQmlTest, TypingShowsGroupedRowsOnlyAfterTheDebounce)
{
    showQuickFind();
    EXPECT_EQ(rowTitle(0), u"Create task"_qs); // idle view: quick actions

    type(u"pl"_qs);
    QCoreApplication::processEvents();
    // The mode follows the text at once, but virtual time has not moved, so there is a loading
    // sign, no row and no request yet.
    EXPECT_EQ(quickFind->mode(), u"results"_qs);
    EXPECT_TRUE(item(u"quickFindLoading"_qs)->isVisible());
    EXPECT_EQ(item(u"quickFindRow0"_qs), nullptr);
    EXPECT_EQ(transport->requestCount(HttpMethod::get, u"/search"_qs), 0u);

    settle();
    EXPECT_FALSE(item(u"quickFindLoading"_qs)->isVisible());
    EXPECT_EQ(transport->requestCount(HttpMethod::get, u"/search"_qs), 1u);
    // Marks from the C++ highlighter, the query as typed.
    EXPECT_EQ(rowTitle(0), u"<b>Pl</b>an the week"_qs);
    // Matching ignores case, and the mark keeps the title's own letters: typing "pl" marks "Pl".
    EXPECT_EQ(rowTitle(1), u"<b>Pl</b>anning notes"_qs);
    EXPECT_EQ(rowTitle(2), u"Call about <b>pl</b>ans"_qs);
    // Tasks (rows 0 and 2) are drawn above Notes (row 1).
    EXPECT_LT(item(u"quickFindRow2"_qs)->mapToScene({}).y(), item(u"quickFindRow1"_qs)->mapToScene({}).y());
    screenshot(u"quick_find_results.png"_qs);

    // Down walks the service's order: row 1, the note.
    key(Qt::Key_Down);
    // Selection starts on row 0, so one Down reaches row 1 although another task is drawn in
    // between. The palette closes before the note opens.
    key(Qt::Key_Return);
    EXPECT_EQ(calls, (QStringList{u"recent pl"_qs, u"close"_qs, u"note n1"_qs}));
}

TEST_F(PaletteQmlTest, ATaskRowDrawsItsMetaLineInPiecesAndAnArchivedRowItsBadge)
{
    Json overdue = entry("t1", "task", "Plan the week");
    // One day before the pinned day, so the first row is overdue.
    overdue["due_date"] = "2026-03-09T09:00:00Z";
    overdue["priority"] = "high";
    Json done = entry("t2", "task", "Plan the trip");
    done["due_date"] = "2026-03-09T09:00:00Z";
    // The due date matches the overdue row's; completion alone has to remove the accent.
    done["completed_at"] = "2026-03-09T10:00:00Z";
    Json org = entry("o1", "organization", "Planet Co");
    org["archived"] = true;
    org["subtitle"] = "Suppliers";
    transport->on(HttpMethod::get, u"/search"_qs,
                  FakeTransport::Answer::json(answer(Json::array({overdue, done, org}), "pl")));
    showQuickFind();
    type(u"pl"_qs);
    settle();

    // Piece names repeat from row to row, so the search goes from the row to the piece, and the
    // text is then found inside the piece.
    const auto metaPiece = [&](int row, int index) {
        return findItem(item(u"quickFindRow"_qs + QString::number(row)), u"quickFindMeta"_qs + QString::number(index));
    };
    const auto piece = [&](int row, int index) { return findItem(metaPiece(row, index), u"quickFindMetaText"_qs); };
    const auto colour = [](QQuickItem *text) { return text->property("color").value<QColor>(); };
    // Overdue: only the due day is in the accent; the priority word is tertiary behind its dot.
    EXPECT_EQ(piece(0, 0)->property("text").toString(), u"Today"_qs);
    EXPECT_EQ(colour(piece(0, 0)), theme.accent());
    EXPECT_EQ(piece(0, 1)->property("text").toString(), u"High"_qs);
    EXPECT_EQ(colour(piece(0, 1)), theme.inkTertiary());
    // The due piece contains a dot item as well; it is hidden, not absent.
    EXPECT_FALSE(findItem(metaPiece(0, 0), u"quickFindPriorityDot"_qs)->isVisible());
    QQuickItem *dot = findItem(metaPiece(0, 1), u"quickFindPriorityDot"_qs);
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->property("color").value<QColor>(), theme.priorityColor(3));
    // Done: the same late day is muted, and "Done" ends the line.
    EXPECT_EQ(colour(piece(1, 0)), theme.inkMuted());
    EXPECT_EQ(piece(1, 1)->property("text").toString(), u"Done"_qs);
    EXPECT_EQ(colour(piece(1, 1)), theme.inkMuted());
    // The organisation: its subtitle, the badge and "Org".
    QQuickItem *orgRow = item(u"quickFindRow2"_qs);
    EXPECT_EQ(findItem(orgRow, u"quickFindRowSubtitle"_qs)->property("text").toString(), u"Suppliers"_qs);
    // The organisation has a subtitle and no task details, so its meta line must not show.
    EXPECT_FALSE(findItem(orgRow, u"quickFindRowMeta"_qs)->isVisible());
    QQuickItem *badge = findItem(orgRow, u"quickFindArchived"_qs);
    EXPECT_TRUE(badge->isVisible());
    // A visible item can still have zero width, so the size is checked too.
    EXPECT_GT(badge->width(), 0);
    EXPECT_FALSE(findItem(item(u"quickFindRow0"_qs), u"quickFindArchived"_qs)->isVisible());
    screenshot(u"quick_find_task_meta.png"_qs);
}

// The first answer is held back until the second query has been answered, then released. The late
// "p" result must not replace the rows for "pl".
TEST_F(PaletteQmlTest, SupersededQueryAnswerIsNeverShown)
{
    // Applies to the first request alone; the next one falls through to the standing answer
    // registered below.
    transport->once(HttpMethod::get, u"/search"_qs,
                    FakeTransport::Answer::json(answer(Json::array({entry("old", "task", "Plan old")}), "p"))
                        .held());
    transport->on(HttpMethod::get, u"/search"_qs,
                  FakeTransport::Answer::json(answer(Json::array({entry("n9", "note", "Plain draft")}), "pl")));
    showQuickFind();
    type(u"p"_qs);
    // Does by hand the first part of settle(), which would wait here for an answer that is being
    // held.
    scheduler.advance(kSearchDebounce);
    scheduler.runMicrotasks();
    QCoreApplication::processEvents();
    // Confirms that the first request is really in flight; otherwise the test would pass without a
    // race.
    ASSERT_EQ(transport->heldCount(), 1u);

    type(u"l"_qs);
    settle();
    transport->releaseAll();
    scheduler.runMicrotasks();
    QCoreApplication::processEvents();

    EXPECT_EQ(fieldText(), u"pl"_qs);
    // Both requests were sent, so the old answer was dropped on arrival rather than never asked
    // for.
    EXPECT_EQ(transport->requests().size(), 2u);
    EXPECT_EQ(quickFind->resultsPhase(), u"answered"_qs);
    EXPECT_EQ(rowTitle(0), u"<b>Pl</b>ain draft"_qs);
    EXPECT_EQ(item(u"quickFindRow1"_qs), nullptr);
}

TEST_F(PaletteQmlTest, TypingWithinTheDebounceSendsOnlyTheLastQuery)
{
    showQuickFind();
    type(u"c"_qs);
    // Half the debounce is not enough to send "c". The next letter starts the wait again, and
    // settle() then covers a full period.
    scheduler.advance(kSearchDebounce / 2);
    type(u"a"_qs);
    settle();
    EXPECT_EQ(transport->requestCount(HttpMethod::get, u"/search"_qs), 1u);
    EXPECT_EQ(quickFind->resultsPhase(), u"answered"_qs);
    // The scripted answer still names "pl" as its query, yet the mark falls on "Ca": highlighting
    // uses the typed text.
    EXPECT_EQ(rowTitle(2), u"<b>Ca</b>ll about plans"_qs);
}

TEST_F(PaletteQmlTest, EnterRunsTheSelectedCommand)
{
    // ">cal" filters the commands down to Calendar, ">" lists them with Favorites second, and an
    // empty field offers the quick actions, where two steps down reach the graph.
    const struct {
        QString typed;
        int downs;
        QStringList calls;
    } cases[] = {
        {u">cal"_qs, 0, {u"close"_qs, u"go /calendar"_qs}},
        {u">"_qs, 1, {u"close"_qs, u"go /favorites"_qs}},
        {u""_qs, 2, {u"close"_qs, u"go /graph"_qs}}, // quick actions without "Go to Today"
    };
    for (const auto &c : cases) {
        // The log belongs to the fixture and would otherwise carry over from the previous case. No
        // expected list has a "recent" entry, because commands are not stored as searches.
        calls.clear();
        showQuickFind();
        type(c.typed);
        for (int i = 0; i < c.downs; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_EQ(calls, c.calls) << c.typed.toStdString();
    }
}

TEST_F(PaletteQmlTest, EscapeClearsThenClosesOnlyThePalette)
{
    showQuickFind();
    type(u">xyz"_qs);
    EXPECT_EQ(findItem(item(u"quickFindMessage"_qs), u"quickFindMessageText"_qs)->property("text").toString(),
              u"No matching commands"_qs);

    // With text in the field, Escape empties it and returns to the idle view without closing.
    key(Qt::Key_Escape);
    EXPECT_EQ(fieldText(), QString());
    EXPECT_EQ(quickFind->mode(), u"idle"_qs);
    EXPECT_TRUE(calls.isEmpty());

    key(Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList{u"close"_qs});
    // The window's own Escape shortcut never saw either key.
    EXPECT_EQ(windowEscapes(), 0);
}

TEST_F(PaletteQmlTest, GoToStartsOnTheCurrentViewAndWraps)
{
    showGoTo(u"/notes/n1"_qs);
    const auto rows = goTo->rows();
    // Seventeen views and Settings.
    ASSERT_EQ(rows.size(), 18);
    const int notes = goTo->currentIndex();
    EXPECT_EQ(rows.at(notes).toMap().value(u"label"_qs).toString(), u"Notes"_qs);
    EXPECT_EQ(goTo->selectedIndex(), notes);
    EXPECT_EQ(rows.last().toMap().value(u"label"_qs).toString(), u"Settings"_qs);
    EXPECT_DOUBLE_EQ(item(u"goToRow0"_qs)->height(), 64.0);
    // The selected row is centred in the list.
    auto *list = item(u"goToList"_qs);
    // Row 9 starts 576 pixels down, past the window's 520, so the list has to scroll. The scroll
    // may follow layout, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->property("contentY").toDouble() > 0; }));
    screenshot(u"go_to_view_palette.png"_qs);

    // From row 9 this makes 9 steps: 8 reach the last row, 17, and the ninth wraps to 0.
    for (int i = 0; i < 18 - notes; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(goTo->selectedIndex(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(goTo->selectedIndex(), 17);
    key(Qt::Key_Return);
    EXPECT_EQ(calls, (QStringList{u"close"_qs, u"go /settings"_qs}));
}

TEST_F(PaletteQmlTest, GoToEscapeClosesWithoutGoingAnywhere)
{
    showGoTo(u"/nowhere"_qs);
    // The model reports -1 where the palette itself has an empty optional, and the selection still
    // starts on a usable row.
    EXPECT_EQ(goTo->currentIndex(), -1);
    EXPECT_EQ(goTo->selectedIndex(), 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList{u"close"_qs});
    EXPECT_EQ(windowEscapes(), 0);
}

} // namespace
} // namespace quellory
