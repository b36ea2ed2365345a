// The saved-filter actions menu: its entries, edit, and the confirmed, optimistic delete against the
// stand-in service.

#include "features/filters/filter_menu.h"
#include "features/filters/filter_mutations.h"
#include "tests/features/filters/filter_service_fixture.h"
#include "ui/theme/material_icons.h"
#include "features/filters/public/filter_repository.h"

namespace quellory::testing {
namespace {

// The key is taken by value because a coroutine keeps its own copy of such a parameter in its
// frame; the answer then does not depend on the lambda that started it.
QCoro::Task<std::optional<QString>> answerKey(std::optional<QString> key)
{
    co_return key;
}

QCoro::Task<bool> answerConfirm(bool confirmed)
{
    co_return confirmed;
}

QCoro::Task<> noEdit()
{
    co_return;
}

// The fields stand in the order of the confirm seam's arguments, since seams() fills them by
// position; the three strings could be swapped without a compile error.
struct ConfirmCall {
    QString confirmLabel;
    QString message;
    QString title;
    bool destructive = false;
};

class FilterMenuTest : public FilterServiceTest {
protected:
    // f1 and f2 can be deleted, while f3 is a default filter and is offered no delete entry. The
    // log is cleared after loading so that the requests made for the setup do not remain in it.
    FilterMenuTest()
    {
        addFilter("f1", "Work", false, 0);
        addFilter("f2", "Errands", false, 1);
        addFilter("f3", "Starred", true, 2);
        loadList(3);
        m_service.clearRequestLog();
    }

    // A menu that answers `key` and a confirmation that answers `confirmed`, both recorded.
    FilterMenuSeams seams(std::optional<QString> key, bool confirmed)
    {
        // The lambdas capture the fixture and write to its members, so the result must not outlive
        // the test. Offered keys, confirmations and edits are appended, which means a test that
        // runs several menus has to clear what it counts.
        FilterMenuSeams seams;
        seams.showChoiceMenu = [this, key](std::optional<AnchorRect> anchor, QList<ChoiceMenuItem> items) {
            m_anchor = anchor;
            for (const auto &item : items)
                m_offered << item.value;
            return answerKey(key);
        };
        seams.confirm = [this, confirmed](QString label, QString message, QString title, bool destructive) {
            m_confirms.push_back({label, message, title, destructive});
            return answerConfirm(confirmed);
        };
        seams.editFilter = [this](PinnedFilter filter) {
            m_edited << filter.id;
            return noEdit();
        };
        return seams;
    }

    // Runs the whole flow to its end and returns whether the filter counts as deleted: true for an
    // accepted or queued delete, false after a dismissal, an edit or a refusal.
    bool runMenu(FilterMenuSeams menuSeams, const QString &id)
    {
        std::function<void()> afterDelete = [this, id] {
            // The page must be left while the list still shows the filter.
            m_listAtAfterDelete = listIds();
            m_afterDeleteRuns++;
        };
        return runToEnd(showFilterActionsMenu(container(), std::move(menuSeams), held(id),
                                              AnchorRect(10, 20, 30, 40), afterDelete));
    }

    std::optional<AnchorRect> m_anchor;
    QStringList m_offered;
    std::vector<ConfirmCall> m_confirms;
    QStringList m_edited;
    QStringList m_listAtAfterDelete;
    int m_afterDeleteRuns = 0;
};

TEST(FilterMenuEntriesTest, DefaultFiltersCannotBeDeleted)
{
    PinnedFilter filter;
    filter.id = QStringLiteral("f1");
    filter.isDefault = true;
    EXPECT_EQ(filterMenuEntries(filter),
              (QList<FilterMenuEntry>{
                  {QStringLiteral("edit"), materialIconText(0xF030F), QStringLiteral("Edit filter"), false}}));
    filter.isDefault = false;
    EXPECT_EQ(
        filterMenuEntries(filter),
        (QList<FilterMenuEntry>{
            {QStringLiteral("edit"), materialIconText(0xF030F), QStringLiteral("Edit filter"), false},
            {QStringLiteral("delete"), materialIconText(0xE1BB), QStringLiteral("Delete filter"), true}}));
    const auto items = filterMenuItems(filter);
    // Stops the test here if the delete entry is missing, because the lines below index into the
    // list.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].value, QStringLiteral("delete"));
    EXPECT_EQ(items[1].label, QStringLiteral("Delete filter"));
    EXPECT_TRUE(items[1].destructive);
}

TEST_F(FilterMenuTest, DismissingTheMenuOrTheConfirmationChangesNothing)
{
    struct Case {
        const char *name;
        std::optional<QString> key;
        bool confirmed;
        size_t confirmations;
    };
    // The first case would confirm if it were asked; its count of 0 shows that a dismissed menu
    // never gets that far.
    const Case cases[] = {
        {"menu dismissed", std::nullopt, true, 0},
        {"confirmation cancelled", QStringLiteral("delete"), false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // seams() appends to this list, so without clearing, a round would also count the
        // confirmations of earlier ones.
        m_confirms.clear();
        EXPECT_FALSE(runMenu(seams(c.key, c.confirmed), QStringLiteral("f1")));
        EXPECT_EQ(m_confirms.size(), c.confirmations);
        EXPECT_EQ(m_afterDeleteRuns, 0);
        EXPECT_EQ(listIds(), (QStringList{"f1", "f2", "f3"}));
        EXPECT_TRUE(writesSent().isEmpty());
        EXPECT_FALSE(toast());
    }
    EXPECT_EQ(m_anchor, AnchorRect(10, 20, 30, 40));
}

TEST_F(FilterMenuTest, EditOpensTheEditorForTheFilter)
{
    // False although the edit went through, because the result speaks of deletion alone.
    EXPECT_FALSE(runMenu(seams(QStringLiteral("edit"), true), QStringLiteral("f3")));
    EXPECT_EQ(m_offered, QStringList{"edit"});
    EXPECT_EQ(m_edited, QStringList{"f3"});
    EXPECT_TRUE(m_confirms.empty());
    EXPECT_TRUE(writesSent().isEmpty());
}

TEST_F(FilterMenuTest, AConfirmedDeleteLeavesThePageFirstThenRemovesTheFilter)
{
    EXPECT_TRUE(runMenu(seams(QStringLiteral("delete"), true), QStringLiteral("f1")));

    ASSERT_EQ(m_confirms.size(), 1u);
    EXPECT_EQ(m_confirms[0].title, QStringLiteral("Delete filter"));
    EXPECT_EQ(m_confirms[0].message, QStringLiteral("Are you sure you want to delete \"Work\"?"));
    EXPECT_EQ(m_confirms[0].confirmLabel, QStringLiteral("Delete"));
    EXPECT_TRUE(m_confirms[0].destructive);
    EXPECT_EQ(m_afterDeleteRuns, 1);
    // The callback saw f1 still listed, so it ran before the optimistic removal; the check after
    // it sees the list without f1.
    EXPECT_EQ(m_listAtAfterDelete, (QStringList{"f1", "f2", "f3"}));
    EXPECT_EQ(listIds(), (QStringList{"f2", "f3"}));
    EXPECT_EQ(writesSent(), QStringList{"DELETE /filters/f1 "});
    EXPECT_FALSE(m_service.entities().current(QStringLiteral("filters"), m_userId, QStringLiteral("f1")));
    EXPECT_FALSE(toast());
}

TEST_F(FilterMenuTest, ARefusedDeleteBringsTheFilterBackAtTheEndWithAToast)
{
    // Makes the service refuse the delete, which happens after the page was left and the filter
    // was taken off the list.
    failNext("DELETE", "/filters/f1");
    EXPECT_FALSE(runMenu(seams(QStringLiteral("delete"), true), QStringLiteral("f1")));

    EXPECT_EQ(m_afterDeleteRuns, 1);
    // The filter is appended on its return and not put back in its old first place.
    EXPECT_EQ(listIds(), (QStringList{"f2", "f3", "f1"}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);
    EXPECT_TRUE(m_service.entities().current(QStringLiteral("filters"), m_userId, QStringLiteral("f1")));
}

TEST_F(FilterMenuTest, AnOfflineDeleteStaysRemovedAndIsQueued)
{
    // With the queue armed the delete is queued, and this counts as success: the result is true,
    // the filter stays off the list and no toast appears.
    m_queue->armed = true;
    EXPECT_TRUE(runMenu(seams(QStringLiteral("delete"), true), QStringLiteral("f2")));

    EXPECT_EQ(m_queue->queued, QStringList{"DELETE /filters/f2"});
    EXPECT_EQ(listIds(), (QStringList{"f1", "f3"}));
    EXPECT_FALSE(toast());
}

TEST_F(FilterMenuTest, NothingIsSentForAFilterTheListNoLongerHolds)
{
    // A changed copy of a listed filter, so its id matches nothing in the list.
    PinnedFilter gone = held(QStringLiteral("f1"));
    gone.id = QStringLiteral("elsewhere");
    // Enters at the confirmation, so the menu key is not used, and passes an empty callback for
    // leaving the page. A filter that is already gone is reported as deleted without a request.
    const bool deleted = runToEnd(confirmDeleteFilter(container(), seams(std::nullopt, true), gone, {}));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(writesSent().isEmpty());
    EXPECT_EQ(listIds(), (QStringList{"f1", "f2", "f3"}));
}

TEST_F(FilterMenuTest, AMenuWhoseViewWentAwayDoesNothing)
{
    FilterMenuSeams gone = seams(QStringLiteral("delete"), true);
    // The menu would answer "delete" and the confirmation would agree, so the unmounted view is
    // what stops the flow.
    gone.mounted = [] { return false; };
    EXPECT_FALSE(runMenu(gone, QStringLiteral("f1")));
    EXPECT_TRUE(m_confirms.empty());
    EXPECT_TRUE(writesSent().isEmpty());
}

TEST_F(FilterMenuTest, ReorderShowsTheNewOrderAndKeepsOrUndoesItByTheAnswer)
{
    struct Case {
        const char *name;
        enum { accepted, refused, queued } answer;
        QStringList shown;
    };
    // The cases share one list, so their order matters. Accepted turns f1, f2, f3 into f3, f1, f2:
    // the unknown id is dropped and the unnamed f2 goes to the end. Refused falls back to that
    // order. Queued puts f2 in front and keeps it there.
    const Case cases[] = {
        {"accepted", Case::accepted, {"f3", "f1", "f2"}},
        {"refused", Case::refused, {"f3", "f1", "f2"}}, // the previous list: the accepted order
        {"queued", Case::queued, {"f2", "f3", "f1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer == Case::refused)
            failNext("POST", "/filters/reorder");
        // Set in each round so that the queue takes the last reorder alone; the refused one has to
        // reach the service to fail.
        m_queue->armed = c.answer == Case::queued;
        QStringList order =
            c.answer == Case::accepted ? QStringList{"f3", "f1", "unknown"} : QStringList{"f2"};
        bool failed = false;
        try {
            // A refusal comes out of the awaited task as an ApiError, unlike a refused delete,
            // which returns false.
            runToEnd(container().notifier(filterMutationsProvider).reorder(order));
        } catch (const ApiError &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.answer == Case::refused);
        // Waits for the order instead of reading it once, because a refetch may still be on its
        // way.
        EXPECT_TRUE(settle([&] { return listIds() == c.shown; })) << listIds().join(u',').toStdString();
    }
    // The accepted order reached the service and came back with the quiet refetch.
    EXPECT_EQ(m_service.entities()
                  .current(QStringLiteral("filters"), m_userId, QStringLiteral("f3"))
                  ->at("sort_order"),
              0);
}

TEST_F(FilterMenuTest, QuickReordersAreSentOneAfterAnotherAndTheLastOneIsStored)
{
    // Holds back writes to this path and records their bodies, which keeps the first reorder
    // unanswered while the second is started.
    auto hold = std::make_shared<HoldWrites>();
    hold->path = QStringLiteral("/filters/reorder");
    m_client->addInterceptor(hold);
    auto &mutations = container().notifier(filterMutationsProvider);
    // Neither task is awaited yet; each runs up to its first wait, which is enough to change the
    // shown list.
    auto first = mutations.reorder({QStringLiteral("f3"), QStringLiteral("f2"), QStringLiteral("f1")});
    auto second = mutations.reorder({QStringLiteral("f2"), QStringLiteral("f1"), QStringLiteral("f3")});
    // Both orders show at once; the second waits until the first has its answer.
    EXPECT_EQ(listIds(), (QStringList{"f2", "f1", "f3"}));
    // The condition is not expected to come true, so its result is ignored: the 300 ms give a
    // second request time to appear if it were wrongly sent early.
    settle([&] { return hold->issued.size() > 1; }, std::chrono::milliseconds(300));
    EXPECT_EQ(hold->issued, QStringList{R"({"filter_ids":["f3","f2","f1"]})"});
    hold->release();
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(hold->issued,
              (QStringList{R"({"filter_ids":["f3","f2","f1"]})", R"({"filter_ids":["f2","f1","f3"]})"}));
    const auto sortOrder = [&](const char *id) {
        return m_service.entities().current(QStringLiteral("filters"), m_userId, QString::fromLatin1(id))->at("sort_order");
    };
    // The second order f2, f1, f3 gives positions 0, 1 and 2. Had the first order been stored
    // last, f3 would be at 0.
    EXPECT_EQ(sortOrder("f2"), 0);
    EXPECT_EQ(sortOrder("f3"), 2);
    EXPECT_TRUE(settle([&] { return listIds() == QStringList{"f2", "f1", "f3"}; }));
}

} // namespace
} // namespace quellory::testing
