// Creating an area: the optimistic entry, the service's copy, the outbox and failures, with the
// "New area" flow's toasts.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/public/area_tree.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"
#include "core/items/organisation/organisation_data.h"

namespace quellory::testing {
namespace {

// The result is taken by value so that the coroutine frame holds its own copy. Nothing is awaited,
// so the answer needs no further event to be ready.
QCoro::Task<std::optional<AreaProjectEditorResult>> answerWith(std::optional<AreaProjectEditorResult> result)
{
    co_return result;
}

class AreaCreateTest : public OrganisationServiceTest {
protected:
    // The order matters: the interceptor is on the client and the two areas are on the service
    // before the container exists, so the first load already sees both.
    AreaCreateTest()
    {
        m_client->addInterceptor(m_queue);
        add("areas", {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
        add("areas", {{"id", "a2"}, {"name", "Home"}, {"sort_order", 1}});
        // The overrides extend those of the base fixture with this client and its read context, so
        // that the providers use the client the outbox interceptor was added to.
        m_container = std::make_unique<ProviderContainer>(m_scheduler, [this] {
            auto overrides = organisationOverrides();
            overrides.push_back(apiClientProvider.overrideWithValue(m_client));
            overrides.push_back(collectionReadContextProvider.overrideWithValue(readContext()));
            return overrides;
        }());
        // The listener itself does nothing. The subscription is kept in m_watch so that it lasts
        // for the test and does not end with the constructor.
        m_watch.emplace(container().listen(areasWithProjectsProvider, [](const auto &, const auto &) {}));
        // Waits for the first load, so that every test starts from a tree of two areas.
        EXPECT_TRUE(settle([&] { return tree().size() == 2; }));
    }

    // A state without a value gives an empty list, so a size of 0 can also mean that nothing has
    // loaded. The list is copied because the pointer refers into the local state.
    AreaWithProjectsList tree()
    {
        const auto state = container().read(areasWithProjectsProvider);
        const auto *list = state.valueOrNull();
        return list ? *list : AreaWithProjectsList{};
    }

    // "name:sortOrder" per area of the tree.
    QStringList treeEntries()
    {
        QStringList entries;
        for (const auto &area : tree())
            entries << area->name + QLatin1Char(':') + QString::number(area->sortOrder);
        return entries;
    }

    // The flow with an editor that answers `chosen` at once; the route "View" opens lands in m_opened.
    QCoro::Task<std::optional<Area>> runFlow(std::optional<AreaProjectEditorResult> chosen)
    {
        // The request is recorded before the answer is given, so a test can check what the editor
        // was asked even when the flow goes on to fail.
        ShowAreaProjectEditor editor = [this, chosen](AreaProjectEditorRequest request) {
            m_editorRequests.push_back(request);
            return answerWith(chosen);
        };
        return createAreaFlow(container(), editor, [this](QString route) { m_opened << route; });
    }

    const std::optional<Toast> &toast() { return container().notifier(toastControllerProvider).current(); }

    static AreaProjectEditorResult garden()
    {
        return {QStringLiteral("Garden"), QStringLiteral("#587C5F"), QStringLiteral("home"), false};
    }

    // While it is not armed, writes reach the service. A test that wants the next write kept back
    // sets armed before it starts the flow.
    std::shared_ptr<OutboxNextWrite> m_queue = std::make_shared<OutboxNextWrite>();
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_watch;
    std::vector<AreaProjectEditorRequest> m_editorRequests;
    QStringList m_opened;
};

// Follows one create through both of its states: the local entry seen while the request is open,
// and the service's copy that takes its place.
TEST_F(AreaCreateTest, TheNewAreaShowsAtOnceAndTheServiceCopyReplacesIt)
{
    // The flow is started but not run to its end. Everything up to runToEnd looks at the state
    // before the service's answer has been handled.
    auto flow = runFlow(garden());
    ASSERT_EQ(m_editorRequests.size(), 1u);
    EXPECT_EQ(editorTitle(m_editorRequests[0]), QStringLiteral("New area"));
    EXPECT_TRUE(m_editorRequests[0].name.isEmpty());

    // Before the service answers: the local entry at the end of the tree.
    const auto before = tree();
    ASSERT_EQ(before.size(), 3u);
    // This refers into the list held in "before", not into the live tree, so it can still be read
    // after the tree has changed.
    const AreaWithProjects &local = *before.back();
    EXPECT_EQ(local.name, QStringLiteral("Garden"));
    // The number 999 puts the entry behind the existing 0 and 1 until the service assigns the real
    // position, which is 2.
    EXPECT_EQ(local.sortOrder, 999);
    EXPECT_EQ(local.color, std::optional<QString>(QStringLiteral("#587C5F")));
    EXPECT_EQ(local.icon, std::optional<QString>(QStringLiteral("home")));
    EXPECT_EQ(local.defaultTab, QStringLiteral("tasks"));
    EXPECT_FALSE(local.isSystem);
    EXPECT_TRUE(local.projects.empty());

    const std::optional<Area> created = runToEnd(std::move(flow));
    ASSERT_TRUE(created);
    // The service kept the client's id, so its copy stands in for the local entry instead of joining it.
    EXPECT_EQ(created->id, local.id);
    EXPECT_EQ(treeEntries(), (QStringList{"Work:0", "Home:1", "Garden:2"}));
    EXPECT_EQ(tree().back()->id, local.id);

    const QStringList writes = writesSent();
    ASSERT_EQ(writes.size(), 1);
    // The id is made at run time, so the request is matched in two pieces around it. The text also
    // fixes the order of the fields.
    EXPECT_TRUE(writes[0].startsWith(QStringLiteral(R"(POST /areas {"id":")") + local.id));
    EXPECT_TRUE(writes[0].endsWith(QStringLiteral(R"(","name":"Garden","color":"#587C5F","icon":"home"})")));

    // The answer is stored for the other readers of areas.
    const std::optional<Json> stored = runToEnd(m_cache->readOne(QStringLiteral("area"), local.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("name", ""), "Garden");

    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Area \"Garden\" created"));
    EXPECT_EQ(toast()->tone, ToastTone::success);
    // The action is a variant, and get_if gives null for another kind of action. It has to be
    // checked before the label and callback are used.
    const auto *view = std::get_if<ToastLabelledAction>(&toast()->action);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->label, QStringLiteral("View"));
    view->callback();
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/areas/") + local.id});
}

// A queued create also returns no area, just as a failed one does. What tells them apart is that
// the entry stays in the tree and no error is shown.
TEST_F(AreaCreateTest, ACreateKeptInTheOutboxStaysWithoutAToast)
{
    m_queue->armed = true;
    const std::optional<Area> created = runToEnd(runFlow(garden()));
    EXPECT_FALSE(created);
    // The local position 999 remains, as no service answer has replaced it with 2.
    EXPECT_EQ(treeEntries(), (QStringList{"Work:0", "Home:1", "Garden:999"}));
    EXPECT_FALSE(toast());
    EXPECT_TRUE(writesSent().isEmpty());

    // The outbox shows the area as the full record the tree entry stands for.
    ASSERT_TRUE(m_queue->queuedRow);
    const Area queued = fromJson<Area>(*m_queue->queuedRow);
    EXPECT_EQ(queued.id, tree().back()->id);
    EXPECT_EQ(queued.name, QStringLiteral("Garden"));
    EXPECT_EQ(queued.sortOrder, 999);
    EXPECT_EQ(queued.version, 1);
    EXPECT_FALSE(queued.archivedAt);
    // Both times are the same instant, as for a record that has not been edited yet.
    EXPECT_EQ(queued.createdAt, queued.updatedAt);
}

TEST_F(AreaCreateTest, AFailedCreateLeavesTheTreeAndShowsAnErrorToast)
{
    failNext("POST", "/areas");
    const std::optional<Area> created = runToEnd(runFlow(garden()));
    EXPECT_FALSE(created);
    // The local entry is taken out again, which leaves the tree as it was before the create.
    EXPECT_EQ(treeEntries(), (QStringList{"Work:0", "Home:1"}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(AreaCreateTest, TheCreateRollsBackWhatTheServiceRefuses)
{
    // A blank name is refused by the service; the direct create reaches its caller with the failure.
    CreateAreaRequest blank;
    blank.name = QStringLiteral("  ");
    auto &mutations = container().notifier(areaMutationsProvider);
    auto creating = mutations.create(blank);
    // The entry is in the tree before the service has judged the name. This has to be checked
    // before the task is run to its end, because the refusal removes it.
    EXPECT_EQ(tree().size(), 3u);
    EXPECT_EQ(apiFailureOf(std::move(creating)).statusCode, 400);
    EXPECT_EQ(treeEntries(), (QStringList{"Work:0", "Home:1"}));
}

// A cancelled editor answers with no result, and the flow ends before the local entry, the request
// and the toast.
TEST_F(AreaCreateTest, ACancelledEditorChangesNothing)
{
    const std::optional<Area> created = runToEnd(runFlow(std::nullopt));
    EXPECT_FALSE(created);
    EXPECT_EQ(treeEntries(), (QStringList{"Work:0", "Home:1"}));
    EXPECT_TRUE(writesSent().isEmpty());
    EXPECT_FALSE(toast());
}

} // namespace
} // namespace quellory::testing
