// The search screen drawn in a window over the real search and recent-search providers, a scripted
// transport and virtual time.

#include "app/search/qml/search_screen_model.h"

#include "app/search/recent_searches.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/types/entity_kind.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "tests/support/run_task.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"

#include "../test_user.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Statically linked QML modules are found only when their plugin is imported in code. The imports
// name global symbols, so they stay outside the namespaces below.
Q_IMPORT_QML_PLUGIN(Quellory_App_SearchPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// Both properties are required, so the window can be created only with initial values for them.
// Its fixed size keeps the layout and the screenshots comparable between runs.
const char *const windowQml = R"(
import QtQuick
import Quellory.App.Search

Window {
    id: window
    required property SearchScreenModel screenModel
    required property QtObject appTheme
    width: 520
    height: 420

    SearchScreen {
        objectName: "screen"
        anchors.fill: parent
        model: window.screenModel
        theme: window.appTheme
    }
}
)";

// Starts signed out and opens up the state setter, so a test can sign a user in without going
// through a real sign-in.
class FakeAuth final : public AuthStateNotifier {
public:
    AuthState build(Ref &) override { return AuthState::signedOut(); }
    void set(AuthState state) { setState(std::move(state)); }
};

// One result in the JSON shape the service sends.
Json entry(const char *id, const char *kind, const char *name)
{
    return Json{{"id", id}, {"entity_type", kind}, {"name", name}};
}

Json answer(Json results, const char *query)
{
    return Json{{"results", std::move(results)}, {"query", query}};
}

// Searches depth first through the visual children rather than the QObject children, so rows and
// chips created by views and repeaters are found too. The first match wins, and null means that
// nothing by that name is drawn.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Each test gets its own transport, virtual clock and provider container. Typical use is show,
// type, settle, then checks; time moves only when a test advances the scheduler, so the state
// before the debounce can be inspected.
class SearchScreenQmlTest : public ::testing::Test {
protected:
    SearchScreenQmlTest()
    {
        // The standing answer to any search, whatever the query. A reply queued with once takes
        // precedence for a single request, after which this one applies again.
        transport->on(
            HttpMethod::get, QStringLiteral("/search"),
            FakeTransport::Answer::json(answer(
                Json::array({entry("t1", "task", "Plan the week"), entry("n1", "note", "Planning notes"),
                             entry("g1", "goal", "Place a marathon")}),
                "pl")));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void signIn(const QString &userId)
    {
        // The cast holds because the container below overrides this provider with FakeAuth.
        // Microtasks run first so the providers see the new user, then the event loop lets the
        // screen catch up.
        static_cast<FakeAuth &>(container.notifier(authStateProvider))
            .set(testing::searchUserSignedIn(userId));
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }

    // Opens a fresh screen over the same container. Calling it again within a test amounts to
    // closing the screen and reopening it, while the providers, preferences and request counts
    // carry on.
    void show()
    {
        window.reset(); // before the model it draws
        QuickFindRowContext context;
        // A fixed day and constant label keep the drawn rows independent of the real date.
        context.today = QDate(2026, 3, 10);
        context.formatDueLabel = [](const DateTime &, bool) { return u"Today"_qs; };
        context.plainTextFromMentionMarkup = [](const QString &markup) { return markup; };
        SearchScreenSeams seams;
        seams.openResult = [this](const SearchResult &result) { opened.append(result.id); };
        model = std::make_unique<SearchScreenModel>(container, context, seams);
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/search_screen_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The window receives plain pointers to the model and the theme, so both must outlive it.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("screenModel"), QVariant::fromValue(model.get())},
             {QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        window->requestActivate();
        // Keys are sent to the window and reach the text field only once it has focus, so both
        // waits must succeed before anything is typed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return item(u"searchField"_qs)->hasActiveFocus(); }));
    }

    // Lets the debounce pass and the run settle.
    void settle()
    {
        // Moves virtual time past the debounce first, since until then there is no request to wait
        // for. The microtasks and events afterwards carry the result to the model and then to the
        // drawn items.
        scheduler.advance(kSearchDebounce);
        try {
            testing::runToEnd(awaited(container.readFuture(searchResultsProvider)));
        } catch (...) {
            // Failures reach the screen through its subscription.
        }
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }

    // Wraps a provider's future in a coroutine task, the form the run helper takes. The future is
    // passed by value so the coroutine frame owns it while suspended.
    template <class T> static QCoro::Task<T> awaited(ProviderFuture<T> future)
    {
        T value = co_await future;
        co_return value;
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // False both for an item that does not exist and for one that exists but is hidden.
    bool shown(const QString &name)
    {
        auto *found = item(name);
        return found && found->isVisible();
    }
    // Gives a null string when the row is not drawn, so a missing row fails a comparison instead
    // of crashing.
    QString rowTitle(int row)
    {
        auto *rowItem = item(u"searchRow"_qs + QString::number(row));
        return rowItem ? findItem(rowItem, u"searchRowTitle"_qs)->property("text").toString() : QString();
    }
    // Sends one key click per character, limited to Latin-1. Virtual time stands still, so the
    // search is still waiting out its debounce when this returns.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    void click(const QString &name)
    {
        auto *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // Clicks the item's centre in scene coordinates, so the press passes through the window's
        // own hit testing. The clock is not advanced: a click that starts a search leaves it
        // pending until settle.
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }
    // The chips as drawn: id, then whether it is selected.
    std::vector<std::pair<QString, bool>> drawnChips()
    {
        // Goes through the model's chips in order but keeps only those really visible, so a chip
        // that the model offers and the screen fails to draw shows up as a difference.
        std::vector<std::pair<QString, bool>> drawn;
        for (const auto &chip : model->chips()) {
            const QString id = chip.toMap().value(u"id"_qs).toString();
            auto *chipItem = item(u"searchChip_"_qs + id);
            if (chipItem && chipItem->isVisible())
                drawn.emplace_back(id, chipItem->property("selected").toBool());
        }
        return drawn;
    }
    // Entries keep their order, so comparisons with this list also fix the order of the
    // parameters.
    std::vector<std::pair<QString, QString>> lastQuery() { return transport->lastRequest().query.entries(); }
    std::size_t searches() { return transport->requestCount(HttpMethod::get, u"/search"_qs); }
    void screenshot(const QString &name)
    {
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        ASSERT_TRUE(window->grabWindow().save(dir + u"/"_qs + name));
    }

    // Members are destroyed in reverse order of declaration, and the order here matters: the
    // window goes first, then the model it draws, then the engine and theme, and the container
    // goes before the scheduler it was given.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("http://service.test")});
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    VirtualScheduler scheduler;
    // Only the edges are replaced: the API client, the sign-in state and the stored preferences.
    // The search providers between them run as they are.
    ProviderContainer container{scheduler,
                                {apiClientProvider.overrideWithValue(client),
                                 authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
                                 sessionPreferencesProvider.overrideWithValue(preferences)}};
    Theme theme;
    QStringList opened;
    QQmlEngine engine;
    std::unique_ptr<SearchScreenModel> model;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SearchScreenQmlTest, TypingShowsMarkedRowsOnlyAfterTheDebounce)
{
    show();
    type(u"pl"_qs);
    // The loading state appears with the first key, while no request has been sent yet.
    EXPECT_EQ(model->phase(), u"loading"_qs);
    EXPECT_TRUE(shown(u"searchSkeleton"_qs));
    EXPECT_EQ(searches(), 0u);

    settle();
    EXPECT_EQ(searches(), 1u);
    EXPECT_FALSE(shown(u"searchSkeleton"_qs));
    // The mark wraps the matched letters as the name spells them: the query "pl" gives "Pl" in
    // bold.
    EXPECT_EQ(rowTitle(0), u"<b>Pl</b>an the week"_qs);
    EXPECT_EQ(rowTitle(1), u"<b>Pl</b>anning notes"_qs);
    EXPECT_EQ(rowTitle(2), u"<b>Pl</b>ace a marathon"_qs);
    // Icons come through the icon table, never as raw design code points.
    for (int row = 0; row < 3; ++row) {
        const int code = model->rows().at(row).toMap().value(u"iconCode"_qs).toInt();
        const QString drawn = findItem(item(u"searchRow"_qs + QString::number(row)), u"searchRowIcon"_qs)
                                  ->property("text")
                                  .toString();
        ASSERT_TRUE(materialIcon(code).has_value()) << std::hex << code;
        EXPECT_EQ(drawn, materialIcon(code)->text());
    }
    screenshot(u"search_screen_results.png"_qs);

    click(u"searchRow1"_qs);
    EXPECT_EQ(opened, QStringList{u"n1"_qs});
}

TEST_F(SearchScreenQmlTest, SupersededAnswerIsDropped)
{
    // Only the first request gets this reply, and it is held back until the test releases it.
    transport->once(
        HttpMethod::get, u"/search"_qs,
        FakeTransport::Answer::json(answer(Json::array({entry("old", "task", "Pan old")}), "p")).held());
    show();
    type(u"p"_qs);
    // The clock is advanced by hand instead of with settle, which would wait for an answer that is
    // still being held.
    scheduler.advance(kSearchDebounce);
    scheduler.runMicrotasks();
    ASSERT_EQ(transport->heldCount(), 1u);

    // The query becomes "pl" before the held answer for "p" is released, so that answer arrives
    // for a run already replaced. If it were accepted, "Pan old" would be drawn as row 0.
    type(u"l"_qs);
    transport->releaseAll(); // the older answer arrives while the newer run waits
    scheduler.runMicrotasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->phase(), u"loading"_qs);
    EXPECT_EQ(item(u"searchRow0"_qs), nullptr);

    settle();
    EXPECT_EQ(model->phase(), u"answered"_qs);
    EXPECT_EQ(rowTitle(0), u"<b>Pl</b>an the week"_qs);
    // One request for "p" and one for "pl".
    EXPECT_EQ(searches(), 2u);
}

TEST_F(SearchScreenQmlTest, ChoosingARecentSearchRunsItAndClearEmptiesTheList)
{
    // Must come before the search, because recent queries are stored under a key made from the
    // user's id.
    signIn(u"u1"_qs);
    show();
    // Opening a result remembers the query for this user.
    type(u"pl"_qs);
    settle();
    click(u"searchRow0"_qs);
    EXPECT_EQ(preferences->values().at(recentSearchesStorageKey(u"u1"_qs)).toStringList(),
              QStringList{u"pl"_qs});

    click(u"searchClear"_qs);
    EXPECT_EQ(model->phase(), u"idle"_qs);
    ASSERT_TRUE(shown(u"recentChip0"_qs));
    click(u"recentChip0"_qs);
    EXPECT_EQ(item(u"searchField"_qs)->property("text").toString(), u"pl"_qs);
    // Choosing a recent query fills in the field and starts a search just as typing does, hence
    // loading first and a second request after settle.
    EXPECT_EQ(model->phase(), u"loading"_qs);
    settle();
    EXPECT_EQ(searches(), 2u);
    EXPECT_EQ(rowTitle(0), u"<b>Pl</b>an the week"_qs);

    click(u"searchClear"_qs);
    click(u"searchClearRecent"_qs);
    EXPECT_TRUE(model->recentQueries().isEmpty());
    EXPECT_FALSE(shown(u"searchRecent"_qs));
    // Clearing removes the stored key itself rather than leaving an empty list behind.
    EXPECT_EQ(preferences->values().count(recentSearchesStorageKey(u"u1"_qs)), 0u);
}

TEST_F(SearchScreenQmlTest, EmptyAndFailedAnswersShowTheirStates)
{
    const struct {
        const char *name;
        FakeTransport::Answer reply;
        QString phase;
        QString message;
        bool retry;
    } cases[] = {
        {"no matches", FakeTransport::Answer::json(answer(Json::array(), "zz")), u"empty"_qs,
         u"No results for \"zz\""_qs, false},
        {"offline", FakeTransport::Answer::fail(HttpErrorKind::connectionError), u"failed"_qs,
         u"No internet connection. Check your network and try again."_qs, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the screen opens and used up by the first search. The retry further down
        // therefore gets the standing answer from the fixture and succeeds.
        transport->once(HttpMethod::get, u"/search"_qs, c.reply);
        show();
        type(u"zz"_qs);
        settle();
        EXPECT_EQ(model->phase(), c.phase);
        EXPECT_TRUE(shown(u"searchMessage"_qs));
        EXPECT_EQ(item(u"searchMessageText"_qs)->property("text").toString(), c.message);
        // Retry is offered for a failure only; an empty result is a valid answer and shows just
        // its message.
        EXPECT_EQ(shown(u"searchRetry"_qs), c.retry);
        if (c.retry) {
            // Retry runs the search again; this time the service answers.
            click(u"searchRetry"_qs);
            settle();
            EXPECT_EQ(model->phase(), u"answered"_qs);
        }
    }
}

using Chips = std::vector<std::pair<QString, bool>>;
using Query = std::vector<std::pair<QString, QString>>;

TEST_F(SearchScreenQmlTest, IncludeChipsChangeTheRequestAndReopeningResetsThem)
{
    show();
    EXPECT_FALSE(shown(u"searchChips"_qs)); // no query, no chips
    type(u"pl"_qs);
    settle();
    // The two switches come first, followed by one chip for each kind found in the answer, all of
    // them off.
    EXPECT_EQ(drawnChips(), (Chips{{u"completed"_qs, false},
                                   {u"archived"_qs, false},
                                   {u"kind:task"_qs, false},
                                   {u"kind:note"_qs, false},
                                   {u"kind:goal"_qs, false}}));
    // Labels and icons: the switch's state picks its icon, kinds show their plural and icon, and
    // every icon is drawn through the icon table.
    const QStringList labels{u"Include completed"_qs, u"Include archived"_qs, u"Tasks"_qs, u"Notes"_qs,
                             u"Goals"_qs};
    const QList<int> icons{0xF634, 0xEE82, int(entityKindIcon(u"task").codePoint),
                           int(entityKindIcon(u"note").codePoint), int(entityKindIcon(u"goal").codePoint)};
    for (int i = 0; i < labels.size(); ++i) {
        const QVariantMap chip = model->chips().at(i).toMap();
        EXPECT_EQ(chip.value(u"label"_qs).toString(), labels.at(i));
        EXPECT_EQ(chip.value(u"iconCode"_qs).toInt(), icons.at(i));
        auto *chipItem = item(u"searchChip_"_qs + chip.value(u"id"_qs).toString());
        ASSERT_TRUE(materialIcon(icons.at(i)).has_value()) << std::hex << icons.at(i);
        EXPECT_EQ(chipItem->property("glyph").toString(), materialIcon(icons.at(i))->text());
    }
    // With both switches off the request asks for active items and leaves out the archive
    // parameter altogether.
    EXPECT_EQ(lastQuery(),
              (Query{{u"q"_qs, u"pl"_qs}, {u"limit"_qs, u"20"_qs}, {u"status"_qs, u"active"_qs}}));

    // Each switch flip is a new, debounced search carrying both switches.
    const struct {
        const char *chip;
        Query query;
        bool completedOn;
        bool archivedOn;
        QString icon;
    } flips[] = {
        {"completed",
         {{u"q"_qs, u"pl"_qs}, {u"limit"_qs, u"20"_qs}, {u"status"_qs, u"all"_qs}},
         true,
         false,
         u"completed"_qs},
        {"archived",
         {{u"q"_qs, u"pl"_qs},
          {u"limit"_qs, u"20"_qs},
          {u"status"_qs, u"all"_qs},
          {u"include_archived"_qs, u"true"_qs}},
         true,
         true,
         u"archived"_qs},
        {"completed",
         {{u"q"_qs, u"pl"_qs},
          {u"limit"_qs, u"20"_qs},
          {u"status"_qs, u"active"_qs},
          {u"include_archived"_qs, u"true"_qs}},
         false,
         true,
         u"completed"_qs},
        {"archived",
         {{u"q"_qs, u"pl"_qs}, {u"limit"_qs, u"20"_qs}, {u"status"_qs, u"active"_qs}},
         false,
         false,
         u"archived"_qs},
    };
    // The flips build on one another: completed on, archived on as well, completed off, archived
    // off. In the second row the status therefore stays "all", because completed is still on.
    for (const auto &flip : flips) {
        SCOPED_TRACE(flip.chip);
        const std::size_t before = searches();
        click(u"searchChip_"_qs + QString::fromLatin1(flip.chip));
        EXPECT_EQ(model->phase(), u"loading"_qs);
        // The click alone sends nothing; exactly one request follows once the debounce has passed.
        EXPECT_EQ(searches(), before);
        settle();
        EXPECT_EQ(searches(), before + 1);
        EXPECT_EQ(lastQuery(), flip.query);
        const Chips chips = drawnChips();
        // Guards the two indexed reads below, which take the switches from the first two places.
        ASSERT_GE(chips.size(), 2u);
        EXPECT_EQ(chips.at(0).second, flip.completedOn);
        EXPECT_EQ(chips.at(1).second, flip.archivedOn);
    }
    // After four flips both switches are off again, so the first chip must be back to the icon it
    // started with.
    EXPECT_EQ(model->chips().at(0).toMap().value(u"iconCode"_qs).toInt(), 0xF634);

    // Switches and filter left on do not outlive the screen.
    click(u"searchChip_completed"_qs);
    click(u"searchChip_archived"_qs);
    click(u"searchChip_kind:note"_qs);
    show();
    type(u"pl"_qs);
    settle();
    EXPECT_EQ(lastQuery(),
              (Query{{u"q"_qs, u"pl"_qs}, {u"limit"_qs, u"20"_qs}, {u"status"_qs, u"active"_qs}}));
    // All three rows are back; a note filter that survived the reopening would leave one.
    EXPECT_EQ(model->rows().size(), 3);
    for (const auto &[id, selected] : drawnChips())
        EXPECT_FALSE(selected) << id.toStdString();
}

TEST_F(SearchScreenQmlTest, KindChipsFilterTheAnswerWithoutAskingTheService)
{
    show();
    type(u"pl"_qs);
    settle();
    const std::size_t asked = searches();

    // One kind at a time; tapping the chosen kind again shows every kind.
    const struct {
        // A null selection means that no chip is chosen. The rows run in sequence, so the third
        // taps the goal chip while it is already on.
        const char *chip;
        QStringList titles;
        const char *selected;
    } taps[] = {
        {"kind:note", {u"<b>Pl</b>anning notes"_qs}, "kind:note"},
        {"kind:goal", {u"<b>Pl</b>ace a marathon"_qs}, "kind:goal"},
        {"kind:goal",
         {u"<b>Pl</b>an the week"_qs, u"<b>Pl</b>anning notes"_qs, u"<b>Pl</b>ace a marathon"_qs},
         nullptr},
        {"kind:task", {u"<b>Pl</b>an the week"_qs}, "kind:task"},
    };
    // No settle is needed after a tap, because the filter works on the answer already held.
    for (const auto &tap : taps) {
        SCOPED_TRACE(tap.chip);
        click(u"searchChip_"_qs + QString::fromLatin1(tap.chip));
        QStringList titles;
        for (int row = 0; row < model->rows().size(); ++row)
            titles.append(rowTitle(row));
        EXPECT_EQ(titles, tap.titles);
        // The null check comes first, so the name is converted only when a chip is expected to be
        // on.
        for (const auto &[id, selected] : drawnChips())
            EXPECT_EQ(selected, tap.selected && id == QString::fromLatin1(tap.selected)) << id.toStdString();
        // Every kind of the answer keeps its chip while the filter hides the others.
        EXPECT_EQ(drawnChips().size(), 5u);
    }
    EXPECT_EQ(searches(), asked);
    screenshot(u"search_screen_chips_light.png"_qs);
    // The row opened is the one drawn, not the one at that place in the unfiltered answer.
    click(u"searchRow0"_qs);
    EXPECT_EQ(opened, QStringList{u"t1"_qs});

    // A newer answer without the chosen kind still shows its chip, so the filter can be cleared.
    transport->once(
        HttpMethod::get, u"/search"_qs,
        FakeTransport::Answer::json(answer(Json::array({entry("g2", "goal", "Plant trees")}), "pt")));
    // Clearing the text leaves the task filter on, unlike reopening the screen, and the next
    // answer is filtered by it.
    click(u"searchClear"_qs);
    type(u"pt"_qs);
    settle();
    // The service did return one goal, but the task filter hides it, so the screen counts as
    // empty.
    EXPECT_EQ(model->phase(), u"empty"_qs);
    EXPECT_EQ(drawnChips(), (Chips{{u"completed"_qs, false},
                                   {u"archived"_qs, false},
                                   {u"kind:goal"_qs, false},
                                   {u"kind:task"_qs, true}}));
    // Switching the filter off reveals the goal at once, from the answer already received.
    click(u"searchChip_kind:task"_qs);
    EXPECT_EQ(model->phase(), u"answered"_qs);
    // The title carries no mark because the letters "pt" do not occur together in "Plant trees";
    // the row is shown all the same, since the service chose it.
    EXPECT_EQ(rowTitle(0), u"Plant trees"_qs);
}

} // namespace
} // namespace quellory
