// The discoveries state as the Found view and the inbox change it: reading the service's answer,
// taking a found connection out on a verdict and putting it back on Undo, and items that leave the
// inbox and come back to "Needs a home" in their place.

#include "features/map/discoveries_state.h"

#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Neither a canonical id nor a completion flag goes into this JSON. A test that needs one adds it
// through with(), so an endpoint without "canonical_id" stands for itself: note n2 counts as note
// n only once it carries "canonical_id" n.
Json endpoint(const char *type, const char *id, const char *title = "Item")
{
    return {{"entity_type", type}, {"entity_id", id}, {"title", title}};
}

// The object is taken by value and returned, so calls can be nested around endpoint() and a
// caller's own copy stays as it was. A key that is already there is overwritten.
Json with(Json json, const char *key, const char *value)
{
    json[key] = value;
    return json;
}

Json connection(const char *id, Json source, Json target, double weight = 0.5)
{
    return {{"id", id}, {"source", std::move(source)}, {"target", std::move(target)}, {"weight", weight}};
}

// Answers in the shape readDiscoveriesOverview() takes: the found connections are the caller's,
// while the unfiled list is the same three items each time. Tests about "Needs a home" therefore
// pass an empty array and still have something to move.
Json overview(Json items, std::optional<const char *> next = std::nullopt)
{
    // "total" has to come before "items": braces are evaluated from left to right, and the size
    // must be read before the array is moved away.
    Json found{{"since", "2026-12-22T00:00:00Z"}, {"total", items.size()}, {"items", std::move(items)}};
    // A missing "next_cursor" means the list ends with this page. Undo depends on that difference,
    // because a light connection may belong to a page not loaded yet.
    if (next)
        found["next_cursor"] = *next;
    // Newest first: task a, note b, task c. The expected lists below rest on this order and on the
    // total of 3, and the two kinds let a test ask for the right id with the wrong kind.
    Json home{{"total", 3},
              {"items", Json::array({with(endpoint("task", "a"), "created_at", "2026-12-29T10:00:00Z"),
                                     with(endpoint("note", "b"), "created_at", "2026-12-28T10:00:00Z"),
                                     with(endpoint("task", "c"), "created_at", "2026-12-27T10:00:00Z")})}};
    return {{"found_recently", std::move(found)}, {"needs_a_home", std::move(home)}};
}

QStringList idsOf(const DiscoveriesState &state)
{
    QStringList ids;
    for (const FoundConnection &found : state.page.items)
        ids << found.id;
    return ids;
}

// Reads needsAHome without checking it, so the state must come from an answer that had the
// section, as overview() provides. The keys have the form "task:a", which keeps a task and a note
// of one id apart.
QStringList homeOf(const DiscoveriesState &state)
{
    QStringList keys;
    for (const NeedsAHomeItem &item : state.needsAHome->items)
        keys << item.entity.key();
    return keys;
}

TEST(DiscoveriesStateTest, TheAnswerSkipsConnectionsWithinOneItemOrToATagAndGroupsTheRest)
{
    // Four connections go in and two come out. "same" joins note n to n2, whose canonical id is
    // also n, so both ends are one item; "tag" has a tag at one end. A and B share person p, which
    // becomes the group of both.
    const DiscoveriesState state = readDiscoveriesOverview(overview(Json::array({
        connection("A", endpoint("person", "p"), endpoint("task", "t1")),
        connection("same", endpoint("note", "n"), with(endpoint("note", "n2"), "canonical_id", "n")),
        connection("tag", endpoint("tag", "x"), endpoint("task", "t1")),
        connection("B", endpoint("person", "p"), endpoint("task", "t2")),
    })));
    EXPECT_TRUE(state.loaded);
    EXPECT_EQ(idsOf(state), (QStringList{"A", "B"}));
    EXPECT_EQ(state.groups.value("A"), QStringLiteral("person:p"));
    EXPECT_EQ(state.groups.value("B"), QStringLiteral("person:p"));
    // The JSON names no stack count, so this is the value an endpoint gets without one.
    EXPECT_EQ(state.page.items.front().source.stackCount, 1);
    // The start of the period is kept twice: parsed, and as the text the service sent.
    ASSERT_TRUE(state.since.has_value());
    EXPECT_EQ(state.sinceText, QStringLiteral("2026-12-22T00:00:00Z"));
    // A section of the wrong type is an error for the caller, not an empty list.
    EXPECT_THROW(readDiscoveriesOverview(Json{{"found_recently", "none"}}), RecordReadError);
}

TEST(DiscoveriesStateTest, AVerdictTakesAConnectionOutAndUndoPutsItBackInWeightOrder)
{
    struct Case {
        const char *name;
        // The cursor of a further page, if there is one.
        std::optional<const char *> next;
        double weight;
        QStringList restored;
    };
    // The neighbours weigh 0.9 and 0.3. At 0.5 "mid" goes back between them. At 0.1 it belongs
    // after "lo": with no further page it is appended, but with cursor "20" it sorts past what is
    // loaded, so putting it back now would list it twice once its page arrives.
    const Case cases[] = {
        {"in the middle", std::nullopt, 0.5, {"hi", "mid", "lo"}},
        {"last, without further pages", std::nullopt, 0.1, {"hi", "lo", "mid"}},
        {"past the page, a later page brings it", "20", 0.1, {"hi", "lo"}},
    };
    for (const Case &c : cases) {
        DiscoveriesState state = readDiscoveriesOverview(overview(
            Json::array({connection("hi", endpoint("person", "p"), endpoint("task", "t1"), 0.9),
                         connection("mid", endpoint("person", "p"), endpoint("task", "t2"), c.weight),
                         connection("lo", endpoint("person", "p"), endpoint("task", "t3"), 0.3)}),
            c.next));
        state = hideFound(std::move(state), QStringLiteral("mid"));
        EXPECT_EQ(idsOf(state), (QStringList{"hi", "lo"})) << c.name;
        EXPECT_EQ(state.total, 2) << c.name;
        // The two connections still listed keep their groups.
        EXPECT_FALSE(state.groups.isEmpty()) << c.name;
        state = restoreFound(std::move(state), QStringLiteral("mid"));
        EXPECT_EQ(idsOf(state), c.restored) << c.name;
        // The total counts connections beyond the loaded page too, so it returns to 3 even where
        // the list stays at two.
        EXPECT_EQ(state.total, 3) << c.name;
        // Only once: a second undo finds nothing remembered.
        EXPECT_EQ(restoreFound(state, QStringLiteral("mid")), state) << c.name;
    }
}

TEST(DiscoveriesStateTest, AnItemThatLeavesTheInboxLeavesNeedsAHomeAndReturnsInItsPlace)
{
    DiscoveriesState state = readDiscoveriesOverview(overview(Json::array()));
    const QStringList tasks{"a", "c"};
    // The last two arguments are the inbox's ids of that kind before and after the change. From
    // {a, c} to {c} task a has left, so it goes from the list into the stash and the total falls
    // from 3 to 2.
    state = followInbox(std::move(state), QStringLiteral("task"), tasks, {"c"});
    EXPECT_EQ(homeOf(state), (QStringList{"note:b", "task:c"}));
    EXPECT_EQ(state.needsAHome->total, 2);
    // A note of the same id is another item.
    state = followInbox(std::move(state), QStringLiteral("note"), {"a"}, {});
    EXPECT_EQ(homeOf(state), (QStringList{"note:b", "task:c"}));
    // The same call the other way round: a is new in the inbox, is found in the stash and returns
    // to the front, ahead of note b.
    state = followInbox(std::move(state), QStringLiteral("task"), {"c"}, tasks);
    EXPECT_EQ(homeOf(state), (QStringList{"task:a", "note:b", "task:c"}));
    EXPECT_EQ(state.needsAHome->total, 3);

    // Once 50 other items left after it, the first one no longer comes back.
    state = followInbox(std::move(state), QStringLiteral("task"), tasks, {"c"});
    // The entries are written straight into the stash behind task a, which saves 50 calls. The
    // next item to leave, note b, goes through followInbox(), and after it task a is no longer
    // remembered. Note b is missing at the end as well, since its own inbox never lists it again.
    for (int i = 0; i < 50; ++i)
        state.stash.emplace_back(QStringLiteral("note:x%1").arg(i), NeedsAHomeItem{});
    state = followInbox(std::move(state), QStringLiteral("note"), {"b"}, {});
    state = followInbox(std::move(state), QStringLiteral("task"), {"c"}, tasks);
    EXPECT_EQ(homeOf(state), (QStringList{"task:c"}));
}

TEST(DiscoveriesStateTest, AMovedItemLeavesNeedsAHomeAndAFailedMoveReturnsItToItsPlace)
{
    struct Case {
        const char *name;
        const char *kind;
        const char *id;
        // Where the item was listed, or nothing if it was not.
        std::optional<std::size_t> index;
        QStringList taken;
        // Before the put back: how many listed items go, as a later answer might have them.
        std::size_t dropAfter;
        QStringList restored;
    };
    const Case cases[] = {
        {"the middle one", "note", "b", 1, {"task:a", "task:c"}, 0, {"task:a", "note:b", "task:c"}},
        {"the first one", "task", "a", 0, {"note:b", "task:c"}, 0, {"task:a", "note:b", "task:c"}},
        {"past a shorter list", "task", "c", 2, {"task:a", "note:b"}, 1, {"task:a", "task:c"}},
        {"another kind of the id",
         "note",
         "a",
         std::nullopt,
         {"task:a", "note:b", "task:c"},
         0,
         {"task:a", "note:b", "task:c"}},
    };
    for (const Case &c : cases) {
        DiscoveriesState state = readDiscoveriesOverview(overview(Json::array()));
        // Copied before takeUnfiled() removes it from the list, as the put back needs the whole
        // item. Without an index the copy is just a placeholder, and the loop goes on before using
        // it.
        const NeedsAHomeItem item = state.needsAHome->items[c.index.value_or(0)];
        // Unlike followInbox(), this changes the state in place. The returned index must be kept
        // by the caller, who hands it back if the move fails.
        const std::optional<std::size_t> index =
            takeUnfiled(state, QString::fromLatin1(c.kind), QString::fromLatin1(c.id));
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(homeOf(state), c.taken) << c.name;
        EXPECT_EQ(state.needsAHome->total, c.index ? 2 : 3) << c.name;
        if (!index)
            continue;
        // For task c, taken from index 2, the list shrinks from two items to one. Index 2 is then
        // past the end, and the item is appended instead: task a, task c. The total is not touched
        // here, so it still goes from 2 to 3.
        state.needsAHome->items.resize(state.needsAHome->items.size() - c.dropAfter);
        putBackUnfiled(state, item, *index);
        EXPECT_EQ(homeOf(state), c.restored) << c.name;
        EXPECT_EQ(state.needsAHome->total, 3) << c.name;
        // Listed again meanwhile: it stays once, and the count with it.
        putBackUnfiled(state, item, 0);
        EXPECT_EQ(homeOf(state), c.restored) << c.name;
        EXPECT_EQ(state.needsAHome->total, 3) << c.name;
    }
}

// A further page asked for before the list was loaded again (Retry, a refresh) continues a list
// that is gone: when it comes back it is dropped, not added to the new one.
TEST(DiscoveriesStateTest, AFurtherPageThatComesBackAfterTheListLoadedAgainIsDropped)
{
    // Work waits until the scheduler is run, which lets the test decide in which order the answers
    // arrive.
    VirtualScheduler scheduler;
    const auto transport = std::make_shared<FakeTransport>();
    ProviderContainer container{
        scheduler, {apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(
                       transport, BaseOptions{QStringLiteral("http://service.test")}))}};
    int firstPages = 0;
    // Requests with a cursor are held until releaseAll(); first pages are answered at once. The
    // count tells the first load from the second, and just the first one offers a further page,
    // "c1".
    transport->setHandler([&](const RequestOptions &request) {
        if (request.query.contains(QStringLiteral("cursor")))
            return FakeTransport::Answer::json(
                       overview(Json::array({connection("later", endpoint("note", "n9"), endpoint("person", "p9"))})))
                .held();
        ++firstPages;
        const Json first = connection(firstPages == 1 ? "first" : "again", endpoint("note", "n1"),
                                      endpoint("person", "p1"));
        return FakeTransport::Answer::json(firstPages == 1 ? overview(Json::array({first}), "c1")
                                                           : overview(Json::array({first})));
    });
    const auto watch = container.listen(graphDiscoveriesProvider, [](const auto &, const auto &) {});
    // Runs what is pending before reading, so each call sees the state after the answers released
    // so far. A state without a value shows as an empty list.
    const auto shown = [&] {
        scheduler.runUntilIdle();
        const AsyncValue<DiscoveriesState> state = container.read(graphDiscoveriesProvider);
        return state.hasValue() ? idsOf(state.value()) : QStringList();
    };
    ASSERT_EQ(shown(), QStringList{"first"});

    // Asked for while "first" is listed, so the request carries the old list's cursor. The list is
    // then loaded again while that answer is still held.
    QCoro::Task<> more = loadMoreDiscoveries(container);
    container.invalidate(graphDiscoveriesProvider);
    ASSERT_EQ(shown(), QStringList{"again"});
    transport->releaseAll();
    // Had the late page been accepted, "later" would follow "again" here.
    EXPECT_EQ(shown(), QStringList{"again"});
}

} // namespace
} // namespace quellory::testing
