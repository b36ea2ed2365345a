// Favourites against the stand-in service: the repository's requests and the notifier's optimistic
// changes, failures and reloads.

#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/integration/organisation_refresh.h"
#include "tests/features/organisation/organisation_service_fixture.h"

#include <stdexcept>

namespace quellory::testing {
namespace {

// Starts from a complete, valid row and lays the given members over it. A null replaces a value
// but leaves the key in place, so a test that needs a missing key has to erase it itself.
Json favoriteJson(Json members)
{
    Json row{{"id", "f1"},
             {"entity_id", "p1"},
             {"entity_type", "project"},
             {"sort_order", 1000},
             {"created_at", "2026-01-02T03:04:05.000Z"}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

TEST(FavoriteRecordTest, ReadsAndWritesTheWireForm)
{
    // The fraction is cut off, not rounded: 2500.9 becomes 2500, where rounding would give 2501.
    const Favorite read =
        readFavorite(favoriteJson({{"sort_order", 2500.9}, {"entity_type", "organization"}}));
    EXPECT_EQ(read.sortOrder, 2500);
    EXPECT_EQ(read.type, FavoriteType::organization);
    EXPECT_EQ(read.id, std::optional<QString>(QStringLiteral("f1")));
    // A null sort order reads as 0 and a null id as no id; neither makes the row unreadable.
    EXPECT_EQ(readFavorite(favoriteJson({{"id", nullptr}, {"sort_order", nullptr}})).sortOrder, 0);
    EXPECT_EQ(readFavorite(favoriteJson({{"id", nullptr}})).id, std::nullopt);

    const Json written = writeFavorite(read);
    std::vector<std::string> keys;
    for (const auto &[key, value] : written.items())
        keys.push_back(key);
    // The order of the keys is part of the check. It is not alphabetical, so it also depends on
    // Json keeping members in the order they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "entity_id", "entity_type", "sort_order", "created_at"}));
    EXPECT_EQ(written.at("entity_type"), "organization");
    // What was written reads back as an equal record, so no compared field is lost on the way.
    EXPECT_EQ(readFavorite(written), read);
}

TEST(FavoriteRecordTest, AKindOutsideTheSevenWordsIsRefusedWithTheSupportedWords)
{
    Json missing = favoriteJson({});
    // Erased here because the helper can replace a member but not drop one.
    missing.erase("entity_type");
    const struct {
        const char *name;
        Json row;
    } cases[] = {
        {"missing", missing},
        {"unknown word", favoriteJson({{"entity_type", "goal"}})},
        {"wrong case", favoriteJson({{"entity_type", "Project"}})},
        {"not text", favoriteJson({{"entity_type", 3}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand because the message is checked as well as the type. The failure after the
        // call reports a row that was read without complaint.
        try {
            readFavorite(c.row);
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument &error) {
            EXPECT_NE(
                std::string(error.what()).find("project, area, person, organization, filter, task, note"),
                std::string::npos)
                << error.what();
        }
    }
    // A null creation time is refused too, unlike a null id or sort order, and the failure is
    // reported as a RecordReadError.
    EXPECT_THROW(readFavorite(favoriteJson({{"created_at", nullptr}})), RecordReadError);
}

// Gives the tests two ways in: the notifier, whose state they watch, and a repository of their
// own, with which they change the service's list without the notifier knowing.
class FavoritesServiceTest : public OrganisationServiceTest {
protected:
    FavoriteRepository repository() { return FavoriteRepository(m_client); }

    FavoritesNotifier &notifier() { return container().notifier(favoritesProvider); }
    FavoritesNotifier::State state() { return container().read(favoritesProvider); }

    // The listed pairs with their sort orders, "p1:1000"; "loading" or "error" without data.
    QStringList shown()
    {
        // The value is read last, once loading and error are ruled out, so the helper can be
        // called in whatever state the favourites are.
        const auto current = state();
        if (current.isLoading())
            return {QStringLiteral("loading")};
        if (current.hasError())
            return {QStringLiteral("error")};
        QStringList pairs;
        for (const Favorite &favorite : current.value())
            pairs << favorite.entityId + QLatin1Char(':') + QString::number(favorite.sortOrder);
        return pairs;
    }

    // Watches the favourites and waits for the first load.
    void loadFavorites()
    {
        // The subscription is kept in a member so that it lasts beyond this method. The listener
        // tells only loading from the rest, so an error is noted as "value" as well.
        m_watch.emplace(container().listen(favoritesProvider, [this](const auto &, const auto &next) {
            ++m_notifications;
            m_seen << (next.isLoading() ? QStringLiteral("loading") : QStringLiteral("value"));
        }));
        // Waits for the end of loading, not for success: a failed first load ends the wait too,
        // and the error test relies on that.
        ASSERT_TRUE(settle([&] { return !state().isLoading(); }));
        // Forgets what the first load published, so later checks count only the changes a test
        // makes itself.
        m_seen.clear();
        m_notifications = 0;
    }

    // Adds the projects one after another, waiting for each, so the service numbers them in the
    // order given: p1 gets 1000, p2 gets 2000. The log is then cleared, so these requests do not
    // turn up in what a test expects to have been sent.
    void serveFavorites(std::initializer_list<const char *> projectIds)
    {
        for (const char *id : projectIds)
            runToEnd(repository().addFavorite(QString::fromLatin1(id), FavoriteType::project));
        m_service.clearRequestLog();
    }

    std::optional<ProviderSubscription<FavoritesNotifier::State>> m_watch;
    int m_notifications = 0;
    QStringList m_seen;
};

TEST_F(FavoritesServiceTest, RepositorySendsTheFourRequests)
{
    const FavoriteRepository favorites = repository();
    EXPECT_TRUE(runToEnd(favorites.fetchFavorites()).empty());

    // The space in the id is deliberate: it goes unchanged into a JSON body but has to become %20
    // in the path of the removal.
    const Favorite added = runToEnd(favorites.addFavorite(QStringLiteral("n 1"), FavoriteType::note));
    ASSERT_TRUE(added.id.has_value());
    EXPECT_EQ(added.sortOrder, 1000);
    runToEnd(favorites.addFavorite(QStringLiteral("a1"), FavoriteType::area));

    const FavoriteList listed = runToEnd(favorites.fetchFavorites());
    ASSERT_EQ(listed.size(), 2u);
    // The answer to the add and the listed row are equal, so the caller can use the answer without
    // fetching the list again.
    EXPECT_EQ(listed[0], added);

    // The whole list goes out in the wanted order. The request carries only the pairs of id and
    // type, no sort orders, since the position alone tells the service the order.
    const FavoriteList reordered = runToEnd(favorites.reorderFavorites({listed[1], listed[0]}));
    ASSERT_EQ(reordered.size(), 2u);
    EXPECT_EQ(reordered[0].entityId, QStringLiteral("a1"));
    EXPECT_EQ(reordered[1].entityId, QStringLiteral("n 1"));

    runToEnd(favorites.removeFavorite(QStringLiteral("n 1"), FavoriteType::note));
    EXPECT_EQ(runToEnd(favorites.fetchFavorites()).size(), 1u);

    // Each entry is method, path and body. A removal has no body, so its entry ends in a space,
    // and the fetches made in between are not among the writes.
    EXPECT_EQ(writesSent(),
              (QStringList{R"(POST /favorites {"entity_id":"n 1","entity_type":"note"})",
                           R"(POST /favorites {"entity_id":"a1","entity_type":"area"})",
                           R"(PUT /favorites/reorder {"items":[{"entity_id":"a1","entity_type":"area"},)"
                           R"({"entity_id":"n 1","entity_type":"note"}]})",
                           "DELETE /favorites/note/n%201 "}));
}

TEST_F(FavoritesServiceTest, RepositoryMapsFailuresToApiErrors)
{
    failNext("GET", "/favorites");
    EXPECT_EQ(apiFailureOf(repository().fetchFavorites()).statusCode, 503);
    // No fault is armed for this one: the service itself answers 404 for a favourite it does not
    // have, and the repository passes that on instead of treating it as removed.
    EXPECT_EQ(
        apiFailureOf(repository().removeFavorite(QStringLiteral("none"), FavoriteType::task)).statusCode,
        404);
}

TEST_F(FavoritesServiceTest, AnAddTheServiceHadAppliedIsLookedUpInAFreshList)
{
    m_applied->enabled = true;
    // The result has an id although the add was answered as already applied, because it is taken
    // from the list fetched afterwards.
    const Favorite found = runToEnd(repository().addFavorite(QStringLiteral("p1"), FavoriteType::project));
    EXPECT_EQ(found.entityId, QStringLiteral("p1"));
    EXPECT_TRUE(found.id.has_value());

    // The service answers "already applied" but no longer lists the favourite.
    m_applied->enabled = true;
    // Takes p2 out of the service's store as the add is marked as applied, so the list fetched
    // next holds p1 but not p2.
    m_applied->onMark = [this] {
        for (const auto &row : m_service.entities().all(QStringLiteral("favorites"), m_userId)) {
            if (row.at("entity_id") == "p2")
                m_service.entities().remove(QStringLiteral("favorites"), m_userId,
                                            QString::fromStdString(row.at("id").get<std::string>()));
        }
    };
    // p1 is still listed, so the lookup must match the favourite asked for and not accept just any
    // row. With no match the caller gets an error rather than a favourite without an id.
    const ApiError error =
        apiFailureOf(repository().addFavorite(QStringLiteral("p2"), FavoriteType::project));
    EXPECT_TRUE(error.isUnreadableResponse);
    EXPECT_EQ(error.dataText(), std::optional<QString>(QStringLiteral("favorite not listed")));
}

TEST_F(FavoritesServiceTest, AddShowsTheLocalEntryAtOnceThenTheServiceCopy)
{
    serveFavorites({"p1", "p2"});
    loadFavorites();
    ASSERT_EQ(shown(), (QStringList{"p1:1000", "p2:2000"}));

    // The task is kept and not yet waited for, so the state read next is the one before the
    // service has answered.
    auto adding = notifier().addFavorite(QStringLiteral("a1"), FavoriteType::area);
    const FavoriteList local = state().value();
    // The local entry goes to the end with the last sort order plus 1000: 2000 + 1000 = 3000.
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000", "a1:3000"}));
    // Only the service gives out ids, so a missing id marks the entry as local until the answer
    // replaces it.
    EXPECT_FALSE(local.back().id.has_value());
    runToEnd(std::move(adding));
    EXPECT_TRUE(state().value().back().id.has_value());
    // A favourite is identified by id and type together: a1 as an area is one, a1 as a project is
    // not.
    EXPECT_TRUE(container().read(isFavoritedProvider(FavoriteKey{QStringLiteral("a1"), FavoriteType::area})));
    EXPECT_FALSE(
        container().read(isFavoritedProvider(FavoriteKey{QStringLiteral("a1"), FavoriteType::project})));

    // Already a favourite: nothing is sent.
    m_service.clearRequestLog();
    runToEnd(notifier().addFavorite(QStringLiteral("a1"), FavoriteType::area));
    EXPECT_TRUE(writesSent().isEmpty());
}

TEST_F(FavoritesServiceTest, ToggleAddsThenRemoves)
{
    loadFavorites();
    runToEnd(notifier().toggle(QStringLiteral("t1"), FavoriteType::task));
    EXPECT_EQ(shown(), QStringList{"t1:1000"});
    // The first toggle has run to its end, so this one finds t1 in the list and removes it. In an
    // empty list the add was numbered 1000.
    runToEnd(notifier().toggle(QStringLiteral("t1"), FavoriteType::task));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(writesSent(), (QStringList{R"(POST /favorites {"entity_id":"t1","entity_type":"task"})",
                                         "DELETE /favorites/task/t1 "}));
}

TEST_F(FavoritesServiceTest, ReorderShowsTheNewNumberingBeforeTheServiceAnswers)
{
    serveFavorites({"p1", "p2", "p3"});
    loadFavorites();
    FavoriteList order = state().value();
    // Swapping the first and the last row turns p1, p2, p3 into p3, p2, p1.
    std::swap(order[0], order[2]);

    auto reordering = notifier().reorder(order);
    // The local numbering is the position times 1000 and starts at 0, so p2 at position 1 keeps
    // 1000 while p3 drops from 3000 to 0.
    EXPECT_EQ(shown(), (QStringList{"p3:0", "p2:1000", "p1:2000"}));
    runToEnd(std::move(reordering));
    // The stand-in numbers 0, 1, 2: the answered list is adopted as it came.
    EXPECT_EQ(shown(), (QStringList{"p3:0", "p2:1", "p1:2"}));
    ASSERT_EQ(writesSent().size(), 1);
    EXPECT_TRUE(writesSent()[0].contains(R"({"items":[{"entity_id":"p3")"));
}

// Holds the answers to one path (of one method, when given) until released.
class HoldAnswers final : public Interceptor {
public:
    QString path;
    // Left empty, it matches every method on the path.
    std::optional<HttpMethod> method;

    // Runs when the service has already answered, so its own data has changed while the client
    // still waits. The response is taken by value and thus lives in the coroutine while the gate
    // is closed.
    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        if (response.request.path == path && (!method || response.request.method == *method)) {
            SharedFuture<> gate = m_release.future();
            co_await gate.task();
        }
        ResponseResult pass = Next<Response>{std::move(response)};
        co_return pass;
    }
    // Opens the gate for good: answers that come later find it completed and pass without waiting.
    void release() { m_release.complete(); }

private:
    Completer<> m_release;
};

TEST_F(FavoritesServiceTest, AReorderAnsweredAfterALaterRemovalDoesNotBringItBack)
{
    serveFavorites({"p1", "p2", "p3"});
    // Shared, because the client needs the interceptor while the test keeps a handle to release
    // it.
    auto hold = std::make_shared<HoldAnswers>();
    hold->path = QStringLiteral("/favorites/reorder");
    m_client->addInterceptor(hold);
    loadFavorites();
    FavoriteList order = state().value();
    std::swap(order[0], order[2]);

    auto reordering = notifier().reorder(order);
    // Waits until the reorder has reached the service, so that the removal surely comes second
    // there.
    ASSERT_TRUE(settle([&] { return writesSent().size() == 1; }));
    runToEnd(notifier().removeFavorite(QStringLiteral("p2"), FavoriteType::project));
    hold->release();
    runToEnd(std::move(reordering));
    // The held answer was made while p2 still existed and would give p3:0, p2:1, p1:2. The
    // notifier drops it and keeps its own numbering, where the gap at 1000 is left by the removal.
    EXPECT_EQ(shown(), (QStringList{"p3:0", "p1:2000"})) << "the removed favourite stays out";
}

TEST_F(FavoritesServiceTest, AFailedChangeLogsReloadsAndReachesTheCaller)
{
    const struct {
        const char *name;
        const char *method;
        const char *path;
        // Gets the current list as well, because a reorder needs real entries to send; the add and
        // the remove ignore it.
        std::function<QCoro::Task<>(FavoritesNotifier &, const FavoriteList &)> change;
        const char *logLine;
    } cases[] = {
        {"add", "POST", "/favorites",
         [](FavoritesNotifier &n, const FavoriteList &) {
             return n.addFavorite(QStringLiteral("x"), FavoriteType::note);
         },
         "[FavoritesNotifier] Add favorite failed: ApiError(503)"},
        {"remove", "DELETE", "/favorites/project/p1",
         [](FavoritesNotifier &n, const FavoriteList &) {
             return n.removeFavorite(QStringLiteral("p1"), FavoriteType::project);
         },
         "[FavoritesNotifier] Remove favorite failed: ApiError(503)"},
        {"reorder", "PUT", "/favorites/reorder",
         [](FavoritesNotifier &n, const FavoriteList &list) {
             return n.reorder({list[1], list[0]});
         },
         "[FavoritesNotifier] Reorder favorites failed: ApiError(503)"},
    };
    serveFavorites({"p1", "p2"});
    loadFavorites();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The record is cleared for each case, otherwise the values of the case before would be
        // counted again.
        m_seen.clear();
        failNext(c.method, c.path);
        // The error reaches the caller only after the reload: once the task has ended, the loading
        // value and the service's list have already been seen.
        const ApiError error = apiFailureOf(c.change(notifier(), state().value()));
        EXPECT_EQ(error.statusCode, 503);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logLine)))
            << log.lines().join(QLatin1Char('\n')).toStdString();
        // Local change, then the reload's loading value, then the service's list.
        EXPECT_EQ(m_seen, (QStringList{"value", "loading", "value"}));
        // Nothing was changed on the service, so the reload undoes the local change and the next
        // case starts from the same two rows.
        EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000"}));
    }
}

TEST_F(FavoritesServiceTest, SilentRefreshPublishesOnlyAChangedList)
{
    serveFavorites({"p1"});
    loadFavorites();
    // True means that the fetch succeeded, not that something changed: the list is equal, so no
    // listener is told.
    EXPECT_TRUE(runToEnd(notifier().silentRefresh()));
    EXPECT_EQ(m_notifications, 0);

    // Added through the repository, so the notifier's list is out of date until the refresh.
    runToEnd(repository().addFavorite(QStringLiteral("p2"), FavoriteType::project));
    EXPECT_TRUE(runToEnd(notifier().silentRefresh()));
    // A single notification: the new list is published without a loading value before it.
    EXPECT_EQ(m_notifications, 1);
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000"}));

    LogCapture log;
    failNext("GET", "/favorites");
    // A failed silent refresh is logged and reported as false; the list shown stays and no error
    // state replaces it.
    EXPECT_FALSE(runToEnd(notifier().silentRefresh()));
    EXPECT_TRUE(log.contains(QStringLiteral("[FavoritesNotifier] Silent refresh failed: ")));
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000"}));
}

TEST_F(FavoritesServiceTest, TheFavoritesGroupRefreshesOnlyLoadedFavorites)
{
    RefreshRegistry registry;
    registerOrganisationLists(registry);
    serveFavorites({"p1"});
    const auto refreshGroup = [&] {
        bool all = true;
        // The refresher stands before the && so that it runs even when an earlier one returned
        // false.
        for (const auto &refresher : registry.groupRefreshers(InvalidationGroup::favorites))
            all = runToEnd(refresher(container(), RequestContext{})) && all;
        return all;
    };
    // Favourites that nobody has read count as refreshed. The refresh must neither create the
    // provider nor send a request, which the next two checks confirm.
    EXPECT_TRUE(refreshGroup());
    EXPECT_FALSE(container().exists(favoritesProvider));
    EXPECT_TRUE(m_service.requestLog().isEmpty());

    loadFavorites();
    runToEnd(repository().addFavorite(QStringLiteral("p2"), FavoriteType::project));
    EXPECT_TRUE(refreshGroup());
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000"}));
}

TEST_F(FavoritesServiceTest, AFailedFirstLoadIsAnErrorUntilAReload)
{
    serveFavorites({"p1"});
    // Armed after the favourites were served and before the first load, so that it hits that
    // load's fetch.
    failNext("GET", "/favorites");
    loadFavorites();
    EXPECT_EQ(shown(), QStringList{"error"});
    // While the list is in error the answer is a plain false, although the service does have p1.
    EXPECT_FALSE(
        container().read(isFavoritedProvider(FavoriteKey{QStringLiteral("p1"), FavoriteType::project})));
    runToEnd(notifier().reload());
    EXPECT_EQ(shown(), QStringList{"p1:1000"});
    EXPECT_TRUE(
        container().read(isFavoritedProvider(FavoriteKey{QStringLiteral("p1"), FavoriteType::project})));
}

TEST_F(FavoritesServiceTest, AChangeBeforeTheListHasLoadedKeepsTheOthers)
{
    // An add while the list loads or after its load failed is made on the service's list, not on nothing.
    serveFavorites({"p1", "p2"});
    FaultRule slow;
    slow.kind = FaultKind::Delay;
    slow.method = QStringLiteral("GET");
    slow.path = QStringLiteral("/favorites");
    // Long enough that the list is still loading when the add begins.
    slow.delay = std::chrono::milliseconds(300);
    m_service.faults().arm(slow);
    // This first read of the provider also starts the load, since nothing listens to it in this
    // test.
    ASSERT_EQ(shown(), QStringList{"loading"});
    runToEnd(notifier().addFavorite(QStringLiteral("a1"), FavoriteType::area));
    // The add has waited for the list and is numbered after it: 2000 + 1000 = 3000. Made on an
    // empty list, it would have left a1 alone.
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p2:2000", "a1:3000"}));
    EXPECT_EQ(writesSent(), QStringList{R"(POST /favorites {"entity_id":"a1","entity_type":"area"})"});

    failNext("GET", "/favorites");
    runToEnd(notifier().reload());
    ASSERT_EQ(shown(), QStringList{"error"});
    runToEnd(notifier().removeFavorite(QStringLiteral("p1"), FavoriteType::project));
    EXPECT_EQ(shown(), (QStringList{"p2:2000", "a1:3000"})) << "reloaded, then removed";
}

TEST_F(FavoritesServiceTest, ARefreshThatLandsAfterALocalChangeIsFetchedAgain)
{
    serveFavorites({"p1"});
    auto hold = std::make_shared<HoldAnswers>();
    hold->path = QStringLiteral("/favorites");
    // Limited to reads because the add posts to the same path; without this its answer would be
    // held too and the add could not finish.
    hold->method = HttpMethod::get;
    loadFavorites();
    // Added after the first load, which would otherwise be held as well and never finish.
    m_client->addInterceptor(hold);
    auto refreshing = notifier().silentRefresh();
    ASSERT_TRUE(settle([&] { return m_service.requestLog().size() == 1; }));
    runToEnd(notifier().addFavorite(QStringLiteral("a1"), FavoriteType::area));
    // Released only once the add is complete, so the held answer is older than the list now shown.
    hold->release();
    EXPECT_TRUE(runToEnd(std::move(refreshing)));
    ASSERT_EQ(shown().size(), 2) << "the list read before the add is not published";
    // Compares the part before the colon, that is the id, and leaves the sort order open.
    EXPECT_EQ(shown().last().section(QLatin1Char(':'), 0, 0), QStringLiteral("a1"));
}

} // namespace
} // namespace quellory::testing
