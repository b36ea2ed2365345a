// A change made elsewhere reaches every open screen: over the signed-in main window's own container
// (the boot's overrides, every module's, the shell's registrations), each sync group, invalidation
// name and feed collection leads to something the window registered.
#include "tests/app/wiring/stand_in_window.h"

#include "core/store/collections/refresh_groups.h"
#include "core/sync/feed/change_pull.h"
#include "core/sync/refresh/change_groups.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "app/feature_modules.h"
#include "app/shell/qml/sidebar_model.h"
#include "features/chat/tools/chat_result_invalidator.h"
#include "features/preferences/public/bool_preference.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/entity_link_invalidation.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/habit_routes.h"
#include "tools/stand-in-service/stored_documents.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quellory {
namespace {

using namespace testing;

// The groups that stand for no list of their own: a change only refreshes the tags of the rows, or
// invalidates what the group names.
bool ownsAList(InvalidationGroup group)
{
    using enum InvalidationGroup;
    // A group listed here is exempt from the list check only. entityTags still has to have a
    // refresher, which the first test asks for separately, without asking for a failure probe.
    return group != entityTags && group != calendarEvents && group != gamification && group != links &&
           group != attachments;
}

// One row of the list: "unsynced", or the group that brings a change made elsewhere to the provider,
// and the provider it derives from when the group reaches it through that one.
struct Classification {
    // Kept as plain text: the parser accepts a name that is no group, and the classification test
    // reports it when enumFromName finds no match.
    QString group;
    // Empty for a row of two fields; the group is then held against the provider's own name.
    QString derivedFrom;
};

// name -> its classification, from the list's non-comment lines.
std::map<QString, Classification> classifiedProviders(QStringList *problems)
{
    // Keyed by provider name, so problems found while walking the rows come out in name order.
    std::map<QString, Classification> rows;
    // The path is joined from literals at compile time, so QUELLORY_SOURCE_DIR has to expand to a
    // string literal.
    QFile file(QStringLiteral(QUELLORY_SOURCE_DIR "/app/synced_providers.txt"));
    // An unreadable file yields one problem and an empty map, so the caller goes on to report a
    // missing row for every provider it saw loaded.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems->append(QStringLiteral("cannot read app/synced_providers.txt"));
        return rows;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A '#' marks a comment only at the start of a line. After a row it counts as a field: "a
        // tasks # why" splits into four fields and is reported.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is already trimmed, so a run of spaces or tabs separates two fields and no
        // empty field appears at either end.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // "a unsynced" and "a tasks b" pass. "a unsynced b" does not, because a provider that is
        // not synced has no group to derive through.
        const bool wellFormed = fields.size() == 2 || (fields.size() == 3 && fields[1] != QLatin1String("unsynced"));
        // The order of the two tests matters: a line with one field stops at the first, so
        // fields[1] is never read out of range. For a repeated name emplace keeps the earlier row
        // and returns false, which reports the later one.
        if (!wellFormed || !rows.emplace(fields[0], Classification{fields[1], fields.value(2)}).second)
            problems->append(QStringLiteral("not one new \"provider group [derived from]\" row: ") + line);
    }
    return rows;
}

// The asynchronous providers mounted now (what a screen loads), by name; a family's members by
// the family's name.
std::set<QString> mountedAsyncProviders(const ProviderContainer &container)
{
    // Has to follow the text debugDescription prints, since a line that does not match is skipped
    // without a report. Only the name is captured: "noteProvider(n1): data (" and
    // "noteProvider(n2): loading (" both give "noteProvider", which the set holds once.
    static const QRegularExpression line(QStringLiteral("^([A-Za-z0-9]+)(\\(.*\\))?: (loading|refreshing|data|error: .*) \\("));
    std::set<QString> names;
    for (const QString &entry : container.debugDescription().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(entry);
        if (match.hasMatch())
            names.insert(match.captured(1));
    }
    return names;
}

using Json = nlohmann::ordered_json;

// Boots a new window for each test. A test calls signIn() before anything else that uses
// m_registry, which is null until then and which reachesSomething() dereferences unchecked.
class SyncReachWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a window that did
    // not boot.
    void SetUp() override { ASSERT_TRUE(m_window.boot()); }

    // Ada signs in: the window's registry is complete from then on.
    bool signIn()
    {
        // Returns the failure instead of asserting, as gtest's ASSERT macros need a function that
        // returns void; callers wrap the call in ASSERT_TRUE.
        if (!m_window.signIn())
            return false;
        m_registry = providers().read(refreshRegistryProvider);
        return m_registry != nullptr;
    }

    ProviderContainer &providers() { return m_window.context->providers(); }
    QQuickItem *shown(const char *name) const { return m_window.shownItem(QString::fromLatin1(name)); }
    // What another device does: a write straight to the service, then the sync this window would run.
    void syncNow()
    {
        // A failed ASSERT_TRUE leaves only this helper: the test is marked failed, but its body
        // carries on after the call.
        const auto sync = providers().read(syncServiceProvider);
        ASSERT_TRUE(sync);
        // Waits for the coroutine to finish while events keep being processed, so the sync is over
        // when the helper returns.
        QCoro::waitFor(sync->syncNowForced());
    }

    // True by either of two ways: a refresher bound to the group, or an invalidator registered for
    // at least one of the names the group invalidates. One resolved name is enough here; the test
    // of the invalidation names is the one that demands them all.
    bool reachesSomething(InvalidationGroup group) const
    {
        if (!m_registry->groupRefreshers(group).empty())
            return true;
        const QStringList targets = groupInvalidationTargets(group);
        // invalidator() gives a pointer that is null for an unregistered name, so it serves as the
        // condition itself.
        return std::ranges::any_of(targets, [&](const QString &name) { return m_registry->invalidator(name); });
    }

    // Declared before m_registry, so on destruction the fixture lets go of its share of the
    // registry first and the window goes down after it.
    StandInWindow m_window;
    std::shared_ptr<RefreshRegistry> m_registry;
};

// Gaps are collected over all groups and reported together, so one run shows the whole list. A
// group that lacks both a refresher and a failure probe appears twice.
TEST_F(SyncReachWindowTest, SyncReachEveryGroupWithAListIsRefreshedAndRetriedWhenItFails)
{
    ASSERT_TRUE(signIn());
    QStringList missing;
    for (InvalidationGroup group : allInvalidationGroups()) {
        if (!ownsAList(group))
            continue;
        if (m_registry->groupRefreshers(group).empty())
            missing << enumName(group) + QStringLiteral(": no refresher");
        if (!m_registry->hasFailureProbe(group))
            missing << enumName(group) + QStringLiteral(": no failure retry");
    }
    // The tags a row carries have no list of their own, but a change to them is fetched again.
    if (m_registry->groupRefreshers(InvalidationGroup::entityTags).empty())
        missing << QStringLiteral("entityTags: no refresher");
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}

TEST_F(SyncReachWindowTest, SyncReachEveryInvalidationNameResolvesToARegisteredProvider)
{
    ASSERT_TRUE(signIn());
    // Several groups and the link list may name the same provider; with duplicates removed, each
    // is invalidated once and reported once.
    QStringList names = changedCollectionsInvalidationTargets(allInvalidationGroups());
    names += linkProviderNames();
    names.removeDuplicates();
    QStringList unregistered;
    for (const QString &name : names) {
        const ProviderInvalidator *invalidate = m_registry->invalidator(name);
        // The null check has to come before the call below, which dereferences the pointer; the
        // loop goes on so that the other names are tried too.
        if (!invalidate) {
            unregistered << name;
            continue;
        }
        // A real provider of the window: invalidating it, mounted or not, is harmless.
        EXPECT_NO_THROW((*invalidate)(providers())) << name.toStdString();
    }
    EXPECT_TRUE(unregistered.isEmpty()) << "no invalidator: " << unregistered.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SyncReachWindowTest, SyncReachEveryFeedCollectionReachesARefresherOrAnInvalidator)
{
    ASSERT_TRUE(signIn());
    QStringList unreached;
    for (const QString &collection : allFeedCollections()) {
        // A collection may map to several groups and needs only one that reaches something. A
        // collection with no group at all also counts as unreached, because any_of over an empty
        // range is false.
        const auto &groups = changeGroupsOf(collection);
        if (!std::ranges::any_of(groups, [&](InvalidationGroup group) { return reachesSomething(group); }))
            unreached << collection;
    }
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SyncReachWindowTest, SyncReachTheCalendarRefreshAndTheLinkRefreshesAreBound)
{
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(providers().read(entityLinkInvalidationProvider));
    EXPECT_TRUE(providers().read(graphDataInvalidationProvider));

    // The sync button's request marks the calendar events stale through the registry.
    int calendarInvalidations = 0;
    const ProviderInvalidator *calendar = m_registry->invalidator(QStringLiteral("googleCalendarEventsProvider"));
    ASSERT_TRUE(calendar);
    // A copy of the function, not the pointer: the same name gets a new invalidator next, and the
    // wrapper must forward to the earlier one, not to whatever the registry's entry has become,
    // which could be the wrapper itself.
    const ProviderInvalidator registered = *calendar;
    // The wrapper counts the call and then passes it on, so the calendar provider is still
    // invalidated as it would be without the test.
    m_registry->setInvalidator(QStringLiteral("googleCalendarEventsProvider"),
                               [&calendarInvalidations, registered](ProviderContainer &container) {
                                   ++calendarInvalidations;
                                   registered(container);
                               });
    const auto sync = providers().read(syncServiceProvider);
    ASSERT_TRUE(sync);
    (void)sync->requestSync(true);
    // Checked with no wait in between: the invalidation has to happen inside requestSync itself,
    // before it returns, and exactly once.
    EXPECT_EQ(calendarInvalidations, 1);
}

TEST_F(SyncReachWindowTest, SyncReachAFileAttachedOnAnotherDeviceShowsOnTheOpenTasksPage)
{
    ASSERT_TRUE(signIn());
    m_window.seedTask(QStringLiteral("t1"), QStringLiteral("Fly home"), std::nullopt, false);
    m_window.context->router()->push(QStringLiteral("/tasks/t1"));
    // The page is open and shows its hint before the file exists, so the tile awaited at the end
    // cannot come from the page's first load.
    ASSERT_TRUE(waitUntil([&] { return shown("attachmentsHint") != nullptr; }));
    // The window's stream has to be connected before the change is published, or the announcement
    // would have no listener.
    ASSERT_TRUE(waitUntil([&] { return m_window.service.realtime().streamCount() > 0; }));

    // The phone attached a file to the task; the service announces the change on the stream.
    const QString key = m_window.adaId + QStringLiteral("/a1");
    // Written straight into the service's store. entity_type and entity_id tie the file to task
    // t1, and the tile looked for below carries original_filename, "ticket.pdf", not the stored
    // "a1-ticket.pdf".
    StoredDocuments(m_window.service.store(), QStringLiteral("attachments"))
        .put(key, {{"content_type", "application/pdf"},
                   {"entity_type", "task"},
                   {"entity_id", "t1"},
                   {"record",
                    {{"id", "a1"}, {"filename", "a1-ticket.pdf"}, {"original_filename", "ticket.pdf"},
                     {"mime_type", "application/pdf"}, {"size_bytes", 10}, {"width", nullptr}, {"height", nullptr},
                     {"created_at", "2026-01-01T10:00:00.000Z"}, {"download_url", "/attachments/a1/download"}}},
                   {"order", 1}});
    // Names only the collection that changed, not the file; the window has to fetch the record
    // itself.
    m_window.service.realtime().publishInvalidation(m_window.adaId, {QStringLiteral("attachments")},
                                                    QStringLiteral("phone"));
    // The stream asks for a sync, which comes at most one spacing of the sync trigger later.
    EXPECT_TRUE(waitUntil([&] { return shown("attachmentTile_ticket.pdf") != nullptr; },
                          std::chrono::duration_cast<std::chrono::milliseconds>(SyncTrigger::defaultInterval) + 5s));
}

TEST_F(SyncReachWindowTest, SyncReachAMemoryTheAssistantSavedAppearsOnTheOpenKnowledgePage)
{
    ASSERT_TRUE(signIn());
    QCoro::waitFor(providers().notifier(aiEnabledProvider).set(true));
    auto &entities = m_window.service.entities();
    // Writes to the service alone and tells the window nothing. The subject doubles as the
    // content, and the id becomes the suffix of the item name the test looks for.
    const auto addMemory = [&](const char *id, const char *subject) {
        entities.create(QStringLiteral("knowledge_entities"), m_window.adaId,
                        Json{{"id", id}, {"user_id", m_window.adaId.toStdString()}, {"category", "work"},
                             {"entity_type", "fact"}, {"subject", subject}, {"content", subject},
                             {"confidence", 0.9}, {"mention_count", 1}, {"is_active", true},
                             {"last_accessed_at", "2026-01-01T00:00:00Z"}, {"is_pinned", false}});
    };
    // The first memory proves that the page has loaded its list. Only then is k2 added, so its
    // appearance has to come from a later refresh.
    addMemory("k1", "Acme");
    m_window.context->router()->go(QStringLiteral("/settings/knowledge"));
    ASSERT_TRUE(waitUntil([&] { return shown("knowledgeItem_k1") != nullptr; }));

    // The assistant's tool saved a memory on the service; its result names what changed.
    addMemory("k2", "Mornings");
    // Passes the result name by hand in place of a chat turn and waits for the refresh to finish;
    // the page may still need a moment to show the row, hence the wait that follows.
    QCoro::waitFor(providers().read(chatResultInvalidatorProvider)->refresh(QStringLiteral("memory_saved")));
    EXPECT_TRUE(waitUntil([&] { return shown("knowledgeItem_k2") != nullptr; }));
}

// "completed/total" of the project's row in the sidebar's drawer; empty while the drawer lists no such
// project.
QString progressText(const SidebarModel &sidebar, const QString &projectId)
{
    // Projects sit nested inside the area rows, so each area is searched; once found, the flag
    // stays true through the remaining rows.
    bool listed = false;
    for (const QVariant &area : sidebar.areaRows()) {
        for (const QVariant &project : area.toMap().value(QStringLiteral("projects")).toList())
            listed = listed || project.toMap().value(QStringLiteral("id")).toString() == projectId;
    }
    // Keeps "not listed yet" apart from a listed project without tasks: the first gives an empty
    // string, the second a text with a slash.
    if (!listed)
        return {};
    const QVariantMap badge = sidebar.projectBadge(projectId);
    return badge.value(QStringLiteral("completed")).toString() + u'/' +
           badge.value(QStringLiteral("total")).toString();
}

TEST_F(SyncReachWindowTest, SyncReachATaskCompletedElsewhereMovesTheSidebarsProjectProgress)
{
    auto &entities = m_window.service.entities();
    // Area, project and tasks are stored before sign-in, so they belong to the account's first
    // download. Both tasks start open, which gives the "0/2" awaited below.
    entities.create(QStringLiteral("areas"), m_window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), m_window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
    for (const char *id : {"t1", "t2"})
        entities.create(QStringLiteral("tasks"), m_window.adaId,
                        {{"id", id}, {"title", id}, {"project_id", "garden"}, {"area_id", "home"},
                         {"due_date", nullptr}, {"completed_at", nullptr}, {"sort_order", 0}, {"parent_id", nullptr}});
    ASSERT_TRUE(signIn());
    // The shell's sidebar is cast to its concrete model for areaRows() and projectBadge(); the
    // cast gives null for any other type, which the next line catches.
    const auto *sidebar = qobject_cast<SidebarModel *>(m_window.context->shell()->sidebar());
    ASSERT_TRUE(sidebar);
    const auto progress = [&] { return progressText(*sidebar, QStringLiteral("garden")); };
    ASSERT_TRUE(waitUntil([&] { return progress() == QStringLiteral("0/2"); })) << progress().toStdString();
    // Brings the window up to date before the edit, so that the completion is a change for the
    // second sync to pull. With one of two tasks completed, the text moves from "0/2" to "1/2".
    syncNow();

    // Another device completes one of them.
    entities.update(QStringLiteral("tasks"), m_window.adaId, QStringLiteral("t1"),
                    {{"completed_at", "2026-01-01T10:00:00.000Z"}});
    syncNow();
    EXPECT_TRUE(waitUntil([&] { return progress() == QStringLiteral("1/2"); })) << progress().toStdString();
}

// The service is out for the first pages of a heavy account's first download: the inbox shows the
// failure, and the next attempts take the download up again until the whole inbox is there.
TEST_F(SyncReachWindowTest, SyncReachAFirstDownloadThatFailsIsTakenUpAgain)
{
    constexpr int kTasks = 1200; // several pages
    // Ids run from t0 to t1199 and are all distinct, so the inbox has to reach exactly 1200 rows.
    for (int i = 0; i < kTasks; ++i)
        m_window.seedTask(QStringLiteral("t%1").arg(i), QStringLiteral("Task %1").arg(i), std::nullopt, false);
    // Armed before sign-in, because the first download starts with it. The rule covers GET
    // requests to the tasks collection and refuses three of them; later ones get through.
    FaultRule outage;
    outage.kind = FaultKind::Unavailable;
    outage.count = 3;
    outage.method = QStringLiteral("GET");
    outage.path = QStringLiteral("/sync/collections/tasks");
    m_window.service.faults().arm(outage);
    ASSERT_TRUE(signIn());
    m_window.context->router()->go(QStringLiteral("/tasks/inbox"));
    // Compares the full count, so a download that stopped after some of its pages does not pass.
    // The generous limit leaves room for the pauses between attempts.
    EXPECT_TRUE(waitUntil([&] { return providers().read(inboxTasksProvider).tasks.size() == std::size_t(kTasks); },
                          std::chrono::seconds(60)))
        << providers().read(inboxTasksProvider).tasks.size() << " of " << kTasks << " after "
        << m_window.service.faults().hitCount(FaultKind::Unavailable) << " refusals";
    // Shows that the download really met the outage: fewer than three hits would mean that the
    // inbox filled without using up the refusals.
    EXPECT_EQ(m_window.service.faults().hitCount(FaultKind::Unavailable), 3);
}

// Works in two halves: it opens the routes and gathers the names of the asynchronous providers
// they mount, then holds these against the list file and the list's rows against the registry.
TEST_F(SyncReachWindowTest, SyncReachEveryProviderAScreenLoadsIsClassifiedAsSyncedOrNot)
{
    ASSERT_TRUE(signIn());
    // Every screen at a fixed path, then the pages of one item of each kind, one after another.
    auto &entities = m_window.service.entities();
    // The rows refer to one another, the project to area "home" and the task to project "garden".
    // Their ids are the ones used in the item paths below, so the two have to change together.
    entities.create(QStringLiteral("areas"), m_window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), m_window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("tasks"), m_window.adaId,
                    {{"id", "t1"}, {"title", "Water"}, {"project_id", "garden"}, {"due_date", nullptr},
                     {"completed_at", nullptr}, {"sort_order", 0}, {"parent_id", nullptr}});
    entities.create(QStringLiteral("notes"), m_window.adaId, {{"id", "n1"}, {"title", "Plans"}, {"content", ""}});
    entities.create(QStringLiteral("people"), m_window.adaId, {{"id", "p1"}, {"name", "Sam"}});
    entities.create(QStringLiteral("organizations"), m_window.adaId, {{"id", "o1"}, {"name", "North Works"}});
    entities.create(QStringLiteral("goals"), m_window.adaId,
                    {{"id", "g1"}, {"user_id", m_window.adaId.toStdString()}, {"title", "Read"},
                     {"goal_type", "numeric"}, {"status", "active"}, {"target_value", 10}, {"current_value", 2},
                     {"unit", "books"}, {"sort_order", 0}, {"completed_at", nullptr}, {"archived_at", nullptr}});
    Json habit = newHabitRow(m_window.adaId, "Stretch", 0);
    // Replaces the id of the generated row so that "/habits/h1" opens it.
    habit["id"] = "h1";
    entities.create(QStringLiteral("habits"), m_window.adaId, habit);
    entities.create(QStringLiteral("tags"), m_window.adaId, {{"id", "tag1"}, {"name", "Travel"}, {"sort_order", 0}});
    entities.create(QStringLiteral("filters"), m_window.adaId,
                    {{"id", "f1"}, {"name", "Urgent"}, {"color", nullptr}, {"is_default", false},
                     {"criteria", {{"entity_types", {"task"}}}}, {"sort_order", 0}});
    // The rows were written after sign-in, so the window pulls them before the first item page
    // opens.
    syncNow();
    // Maps a route pattern to a path that can be opened. A route with a parameter needs an entry
    // here; the date and help pages need no stored row of their own from this test.
    const std::map<QString, QString> itemPages = {
        {QStringLiteral("/tasks/:id"), QStringLiteral("/tasks/t1")},
        {QStringLiteral("/projects/:id"), QStringLiteral("/projects/garden")},
        {QStringLiteral("/areas/:id"), QStringLiteral("/areas/home")},
        {QStringLiteral("/notes/:id"), QStringLiteral("/notes/n1")},
        {QStringLiteral("/people/:id"), QStringLiteral("/people/p1")},
        {QStringLiteral("/organizations/:id"), QStringLiteral("/organizations/o1")},
        {QStringLiteral("/goals/:id"), QStringLiteral("/goals/g1")},
        {QStringLiteral("/habits/:id"), QStringLiteral("/habits/h1")},
        {QStringLiteral("/tags/:id"), QStringLiteral("/tags/tag1")},
        {QStringLiteral("/filters/:id"), QStringLiteral("/filters/f1")},
        {QStringLiteral("/dates/:date"), QStringLiteral("/dates/2026-01-01")},
        {QStringLiteral("/settings/help/:slug"), QStringLiteral("/settings/help/mcp-server")},
    };
    // Starts with what is mounted before any navigation, so providers held by the signed-in window
    // itself count as well.
    std::set<QString> loaded = mountedAsyncProviders(providers());
    for (const Route &route : appFeatures().routes()) {
        const auto item = itemPages.find(route.pattern);
        // A parameter without a sample path is a failure, not a skip, yet the loop goes on to the
        // remaining routes. A pattern without ':' is its own path.
        if (route.pattern.contains(QLatin1Char(':')) && item == itemPages.end()) {
            ADD_FAILURE() << "no item to open at " << route.pattern.toStdString();
            continue;
        }
        m_window.context->router()->go(item == itemPages.end() ? route.pattern : item->second);
        // Gives the page time to mount its providers. The snapshot is taken before the next route
        // opens, since leaving a page may unmount them.
        QTest::qWait(150);
        loaded.merge(mountedAsyncProviders(providers()));
    }

    QStringList problems;
    const auto rows = classifiedProviders(&problems);
    // Looks in one direction only: a loaded provider needs a row, but a row whose provider no page
    // loaded is not reported.
    for (const QString &name : loaded) {
        if (!rows.contains(name))
            problems << QStringLiteral("add a row: ") + name;
    }
    for (const auto &[name, row] : rows) {
        if (row.group == QLatin1String("unsynced"))
            continue;
        const std::optional<InvalidationGroup> group = enumFromName<InvalidationGroup>(row.group);
        // For a row "a tasks b" the provider to look for among the group's names is b; for "a
        // tasks" it is a itself.
        const QString reached = row.derivedFrom.isEmpty() ? name : row.derivedFrom;
        // This branch has to come first, as the later ones dereference the optional group.
        if (!group)
            problems << name + QStringLiteral(": no group ") + row.group;
        else if (!reachesSomething(*group))
            problems << name + QStringLiteral(": the group ") + row.group + QStringLiteral(" reaches nothing");
        else if (m_registry->groupRefreshers(*group).empty() && !groupInvalidationTargets(*group).contains(reached))
            problems << name + QStringLiteral(": the group ") + row.group + QStringLiteral(" neither refreshes nor names ") +
                            reached;
    }
    // The parser's complaints, the missing rows and the rows that reach nothing are printed
    // together, so the list can be corrected in one pass.
    EXPECT_TRUE(problems.isEmpty()) << "app/synced_providers.txt:\n  "
                                    << problems.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
} // namespace quellory
