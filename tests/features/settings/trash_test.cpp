// The trash: its texts, the list against the stand-in service (restore, delete for good, empty), the
// kinds that cannot be restored, and the page's "Empty trash" question.

#include "core/time/app_clock.h"
#include "features/settings/trash/trash_notifier.h"
#include "features/settings/trash/trash_page_model.h"
#include "tests/features/organisation/organisation_service_fixture.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Tests the trash on three levels: text functions on hand-built items, the notifier against an
// in-process service, and the page model with a replaced confirmation. The service tests put rows
// into the trash directly, wait until the provider has loaded them, run one notifier operation to
// its end and then compare the provider's list with what the service itself holds. The helper
// below gives its items a fixed deletion time and a purge time thirty days later, and the expected
// texts are worked out from these.
TrashItem item(const char *kind, const char *id, std::optional<QString> title = std::nullopt)
{
    TrashItem trashed;
    trashed.kind = QString::fromLatin1(kind);
    trashed.id = QString::fromLatin1(id);
    trashed.title = std::move(title);
    trashed.deletedAt = DateTime::local(2026, 12, 19, 9, 0);
    trashed.purgeAt = DateTime::local(2027, 1, 18, 9, 0);
    return trashed;
}

// Stands in for the confirmation dialog: a coroutine that finishes with the given answer without
// waiting for anyone.
QCoro::Task<bool> answered(bool answer)
{
    co_return answer;
}

// Dates are compared, not hours: 23:59 on the same date is still "less than a day", while 00:30 on
// the next date is "a day". From 19 December to 18 January there are 12 days to the 31st and 18
// more, which makes 30. A purge date already past reads like today.
TEST(TrashTextsTest, TheTimeLeftCountsCalendarDaysToThePurgeDay)
{
    const DateTime today = DateTime::local(2026, 12, 19);
    const struct {
        DateTime purgeAt;
        const char *text;
    } cases[] = {
        {DateTime::local(2026, 12, 19, 23, 59), "less than a day"},
        {DateTime::local(2026, 12, 18, 8, 0), "less than a day"},
        {DateTime::local(2026, 12, 20, 0, 30), "a day"},
        {DateTime::local(2026, 12, 31, 1, 0), "12 days"},
        {DateTime::local(2027, 1, 18, 9, 0), "30 days"},
    };
    for (const auto &c : cases) {
        TrashItem trashed = item("note", "n1");
        // Replaces the helper's purge time, the one field this text is tested on.
        trashed.purgeAt = c.purgeAt;
        EXPECT_EQ(trashRemainingText(trashed, today).toStdString(), c.text) << c.purgeAt.toString().toStdString();
    }
}

TEST(TrashTextsTest, EmptyingAFullListDoesNotClaimACountItCannotKnow)
{
    // The list stops at 500 while emptying takes everything the service holds.
    const std::pair<int, const char *> cases[] = {
        {1, "The one item in it is deleted for good."},
        {3, "All 3 items in it are deleted for good."},
        {499, "All 499 items in it are deleted for good."},
        {500, "Everything in the trash is deleted for good."},
    };
    // With 499 listed the limit was not reached, so the count is exact. At 500 there may be more
    // than the list shows, and the message drops the number.
    for (const auto &[listed, text] : cases)
        EXPECT_EQ(emptyTrashConfirmMessage(listed).toStdString(), text) << listed;
}

TEST(TrashTextsTest, RowsNameBlankItemsByKindAndSayWhenTheyWereDeleted)
{
    // Three minutes after the helper's deletion time of 09:00, hence "3m ago" in every row.
    ManualClock clock(DateTime::local(2026, 12, 19, 9, 3).toTimePoint());
    // The override must stay alive through the loop, since the subtitle takes the current time
    // from the app's clock.
    const AppClock::Override now(clock);
    // A title of nothing but spaces counts as missing, just like no title at all. The unknown kind
    // "widget" is shown as a link.
    const struct {
        TrashItem trashed;
        const char *title;
        const char *subtitle;
    } cases[] = {
        {item("task", "t1", QStringLiteral("   ")), "Untitled task", "Task, deleted 3m ago"},
        {item("note", "n1"), "Untitled note", "Note, deleted 3m ago"},
        {item("project", "p1", QStringLiteral("Kitchen")), "Kitchen", "Project, deleted 3m ago"},
        {item("widget", "w1"), "Untitled link", "Link, deleted 3m ago"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(trashItemTitle(c.trashed).toStdString(), c.title);
        EXPECT_EQ(trashItemSubtitle(c.trashed).toStdString(), c.subtitle);
    }
}

TEST(TrashTextsTest, AnItemMissingARequiredFieldIsUnreadable)
{
    const Json whole = {{"entity_type", "note"},
                        {"id", "n1"},
                        {"title", "Plan"},
                        {"deleted_at", "2026-12-19T09:00:00.000Z"},
                        {"purge_at", "2027-01-18T09:00:00.000Z"}};
    EXPECT_EQ(readTrashItem(whole).title, QStringLiteral("Plan"));
    for (const char *required : {"entity_type", "id", "deleted_at", "purge_at"}) {
        // Works on a fresh copy in each round, so that exactly one field is missing at a time.
        Json broken = whole;
        broken.erase(required);
        EXPECT_ANY_THROW(readTrashItem(broken)) << required;
    }
    Json untitled = whole;
    untitled.erase("title");
    // A missing title is allowed and stays absent; the "Untitled" wording is added when the row's
    // text is made, not when the item is read.
    EXPECT_EQ(readTrashItem(untitled).title, std::nullopt);
}

// Adds trash helpers to the organisation service fixture. A test fills the trash first and calls
// `loaded` afterwards, because the list is fetched when the provider is first watched.
class TrashServiceTest : public OrganisationServiceTest {
protected:
    // Stores a row of `collection` and deletes it, so that it lies in the trash.
    void trash(const char *collection, const char *id, const char *title)
    {
        add(collection, {{"id", id}, {"title", title}});
        // Removes the row through the service's own storage and not by a request, so the setup
        // leaves no DELETE in the request log that a test reads later.
        m_service.entities().remove(QString::fromLatin1(collection), m_userId, QString::fromLatin1(id));
    }

    // Watches the trash and waits for its loaded list.
    TrashList loaded()
    {
        // Subscribes once and keeps the subscription, so a second call reuses it. The listener
        // does nothing, as the tests read the state themselves.
        if (!m_watch)
            m_watch.emplace(container().listen(trashProvider, [](const auto &, const auto &) {}));
        EXPECT_TRUE(settle([&] { return container().read(trashProvider).hasValue(); }));
        const auto state = container().read(trashProvider);
        // If loading failed, the expectation above has already recorded it. The empty list avoids
        // asking for a value that is not there.
        return state.hasValue() ? state.value() : TrashList{};
    }

    // Joins kind and id, since items of different kinds may share an id.
    QStringList ids(const TrashList &list)
    {
        QStringList found;
        for (const TrashItem &trashed : list)
            found << trashed.kind + QLatin1Char(':') + trashed.id;
        return found;
    }

    // Empty until `loaded` is first called, then held until the fixture is destroyed.
    std::optional<ProviderSubscription<TrashNotifier::State>> m_watch;
};

// The note and the tag share the id "same" on purpose: a restore that matched by id alone would
// take both off the list.
TEST_F(TrashServiceTest, RestoringANoteBringsItBackAndTakesOnlyThatItemOffTheList)
{
    trash("notes", "same", "Meeting notes");
    trash("tags", "same", "errands");
    const TrashList listed = loaded();
    // The latest deletion comes first, so the tag trashed second leads and the note is at the
    // back.
    ASSERT_EQ(ids(listed), (QStringList{QStringLiteral("tag:same"), QStringLiteral("note:same")}));
    EXPECT_EQ(listed.back().title, QStringLiteral("Meeting notes"));
    QStringList lists;
    for (const auto &request : m_service.requestLog()) {
        if (request.method == u"GET" && request.path == u"/trash")
            lists << request.query;
    }
    // Loading took one request, and its limit of 500 is the length at which the message for
    // emptying stops giving a count.
    EXPECT_EQ(lists, QStringList{QStringLiteral("limit=500")});

    runToEnd(container().notifier(trashProvider).restore(listed.back()));
    EXPECT_EQ(ids(container().read(trashProvider).value()), QStringList{QStringLiteral("tag:same")});
    EXPECT_TRUE(m_service.entities().current(QStringLiteral("notes"), m_userId, QStringLiteral("same")));
    EXPECT_FALSE(m_service.entities().current(QStringLiteral("tags"), m_userId, QStringLiteral("same")));
}

TEST_F(TrashServiceTest, AKindWithoutARestoreFailsUnreadableAndStaysListed)
{
    trash("projects", "p1", "Kitchen");
    const TrashList listed = loaded();
    ASSERT_EQ(listed.size(), 1u);
    // The error is caught by hand because its fields are checked too. Without the explicit failure
    // after the call, a restore that succeeded would pass unnoticed.
    try {
        runToEnd(container().notifier(trashProvider).restore(listed.front()));
        ADD_FAILURE() << "a project cannot be restored from the trash";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.message, QStringLiteral("The server response could not be read."));
        EXPECT_TRUE(error.isUnreadableResponse);
        // The user sees the general message, while the data text names the operation and the kind
        // that was refused.
        EXPECT_EQ(error.dataText(), QStringLiteral("Trash.restore: unknown kind project"));
    }
    EXPECT_EQ(container().read(trashProvider).value().size(), 1u);
}

TEST_F(TrashServiceTest, DeletingForGoodEncodesTheKindAndIdIntoThePath)
{
    // This id holds a slash and a question mark. Sent as they are, the slash would add a path
    // segment and the question mark would start the query.
    trash("notes", "a/b?c", "Odd id");
    trash("notes", "n2", "Kept");
    const TrashList listed = loaded();
    ASSERT_EQ(listed.size(), 2u);
    // The odd id was trashed first, so it is the last in the list.
    runToEnd(container().notifier(trashProvider).deleteForever(listed.back()));
    EXPECT_EQ(ids(container().read(trashProvider).value()), QStringList{QStringLiteral("note:n2")});
    QStringList deletes;
    for (const auto &request : m_service.requestLog()) {
        if (request.method == u"DELETE")
            deletes << request.path;
    }
    // The path carries the item's kind "note", not the collection name "notes", and the id with
    // %2F for the slash and %3F for the question mark.
    EXPECT_EQ(deletes, QStringList{QStringLiteral("/trash/note/a%2Fb%3Fc")});
    // Gone for good: the service can no longer restore it.
    EXPECT_ANY_THROW(m_service.entities().restore(QStringLiteral("notes"), m_userId, QStringLiteral("a/b?c")));
}

TEST_F(TrashServiceTest, EmptyingTakesEverythingAndAFailureLeavesTheList)
{
    trash("notes", "n1", "One");
    trash("tasks", "t1", "Two");
    ASSERT_EQ(loaded().size(), 2u);
    // Arms one failure, which the first attempt uses up; the second attempt below goes through.
    failNext("DELETE", "/trash");
    EXPECT_THROW(runToEnd(container().notifier(trashProvider).emptyTrash()), ApiError);
    // The list may be cleared after the service has agreed, not before, or a failed request would
    // show an empty trash that is still full.
    EXPECT_EQ(container().read(trashProvider).value().size(), 2u);

    runToEnd(container().notifier(trashProvider).emptyTrash());
    EXPECT_TRUE(container().read(trashProvider).value().empty());
    EXPECT_TRUE(m_service.entities().trashed(m_userId).empty());
}

TEST_F(TrashServiceTest, ThePageAsksWithTheListedCountAndCancellingKeepsEverything)
{
    trash("notes", "n1", "One");
    trash("notes", "n2", "Two");
    trash("notes", "n3", "Three");
    std::vector<QString> asked;
    // The seam captures this variable by reference, so changing it later changes the answer of the
    // same page.
    bool answer = false;
    ArchivedPageSeams seams;
    seams.confirm = [&](QString label, QString message, QString title) {
        // The arguments arrive as label, message and title, and are recorded in the order in which
        // a reader sees them: title, message, label.
        asked.push_back(title + u'|' + message + u'|' + label);
        return answered(answer);
    };
    TrashPageModel page(container(), seams);
    // The page model loads the list by itself, so this test does not call `loaded`.
    ASSERT_TRUE(settle([&] { return page.state() == u"loaded"; }));
    EXPECT_EQ(page.page()->subtitle(), QStringLiteral("3 items"));
    EXPECT_EQ(page.headerAction(), QStringLiteral("Empty trash"));

    runToEnd(page.confirmEmptyTrash());
    // The question was answered with no, so the service must still hold all three.
    EXPECT_EQ(m_service.entities().trashed(m_userId).size(), 3u);
    answer = true;
    runToEnd(page.confirmEmptyTrash());
    // Both attempts asked, so an earlier answer is not remembered.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.front(), QStringLiteral("Empty the trash?|All 3 items in it are deleted for good.|Empty trash"));
    ASSERT_TRUE(settle([&] { return page.page()->itemCount() == 0; }));
    // With nothing left to delete, the page offers no header action.
    EXPECT_EQ(page.headerAction(), QString());
    EXPECT_EQ(page.page()->content(), ArchiveListPageModel::Content::Empty);
    EXPECT_EQ(page.page()->emptyText(), QStringLiteral("Nothing in the trash"));
}

} // namespace
} // namespace quellory::testing
