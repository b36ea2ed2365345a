// The assistant's action permissions: how the service's entries read, the list a change leaves, and
// the list's changes against the stand-in service (the writes sent, the refused change undone with a
// Retry that sends it again), and the rows the settings page draws.

#include "features/chat/permissions/action_permissions.h"
#include "features/chat/public/action_permissions_page_model.h"
#include "platform/log/log.h"
#include "platform/ui/keyed_list_model.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "tools/stand-in-service/action_permission_routes.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using enum ActionPermissionLevel;

QStringList entriesOf(const ActionPermissionList &list)
{
    QStringList entries;
    for (const ActionPermission &entry : list)
        entries << entry.actionType + QLatin1Char('=') + actionPermissionWireWord(entry.permission);
    return entries;
}

TEST(ActionPermissionReadingTest, AnUnknownWordAsksAndAMissingFieldIsUnreadable)
{
    // The words match exactly, case included, so the enum's own spelling "alwaysAllow" isn't the
    // wire word and falls back to ask. A word added by the service later would therefore lead to a
    // question, not to a silent permission.
    const struct {
        Json permission;
        ActionPermissionLevel level;
    } cases[] = {
        {"always_allow", alwaysAllow}, {"always_deny", alwaysDeny}, {"ask", ask},
        {"alwaysAllow", ask},          {"ALWAYS_DENY", ask},        {"", ask},
    };
    for (const auto &c : cases) {
        const ActionPermission read =
            readActionPermission(Json{{"action_type", "create_task"}, {"permission", c.permission}});
        EXPECT_EQ(read.permission, c.level) << c.permission.dump();
        EXPECT_EQ(read.actionType, QStringLiteral("create_task"));
    }
    // The fallback covers unknown words, not a broken entry: a field that is absent or isn't text
    // throws.
    EXPECT_ANY_THROW(readActionPermission(Json{{"permission", "always_allow"}}));
    EXPECT_ANY_THROW(readActionPermission(Json{{"action_type", "create_task"}}));
    EXPECT_ANY_THROW(readActionPermission(Json{{"action_type", "create_task"}, {"permission", 1}}));
}

TEST(ActionPermissionReadingTest, AChangeReplacesTheActionsEntryAndAskRemovesIt)
{
    // The start list is deliberately out of order, because the results are expected sorted by
    // action type.
    const ActionPermissionList start = {{QStringLiteral("update_note"), alwaysAllow},
                                        {QStringLiteral("create_task"), alwaysDeny}};
    const struct {
        const char *actionType;
        ActionPermissionLevel level;
        QStringList entries;
    } cases[] = {
        {"delete_task", alwaysDeny,
         {"create_task=always_deny", "delete_task=always_deny", "update_note=always_allow"}},
        {"create_task", alwaysAllow, {"create_task=always_allow", "update_note=always_allow"}},
        {"create_task", ask, {"update_note=always_allow"}},
        {"delete_task", ask, {"create_task=always_deny", "update_note=always_allow"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.actionType);
        EXPECT_EQ(entriesOf(withActionPermission(start, QString::fromLatin1(c.actionType), c.level)), c.entries);
    }
    EXPECT_EQ(actionPermissionLevelIn(start, QStringLiteral("update_note")), alwaysAllow);
    // An action without an entry reads as ask, which is why a change to ask can simply remove the
    // entry.
    EXPECT_EQ(actionPermissionLevelIn(start, QStringLiteral("delete_memory")), ask);
}

// Keeps one subscription to the permissions provider from the first loaded() on, so that the
// checks of a test read the same loaded state.
class ActionPermissionsServiceTest : public OrganisationServiceTest {
protected:
    ActionPermissionRoutes &stored() { return m_service.actionPermissions(); }

    ActionPermissionsNotifier::State loaded()
    {
        // The guard lets a test call loaded() again without replacing its subscription.
        if (!m_watch)
            m_watch.emplace(container().listen(actionPermissionsProvider, [](const auto &, const auto &) {}));
        // Waiting ends on an error as well as on a value, so callers check hasValue or read value
        // themselves. EXPECT is used because ASSERT can't stand in a function that returns a
        // value.
        EXPECT_TRUE(settle([&] { return !container().read(actionPermissionsProvider).isLoading(); }));
        return container().read(actionPermissionsProvider);
    }

    // Needs a state that holds a value; call loaded() first.
    QStringList shown() { return entriesOf(container().read(actionPermissionsProvider).value()); }

    std::optional<ProviderSubscription<ActionPermissionsNotifier::State>> m_watch;
};

TEST_F(ActionPermissionsServiceTest, DenyingThenAskingSendsAPutThenADelete)
{
    stored().setPermission(m_userId, QStringLiteral("create_note"), QStringLiteral("always_allow"));
    ASSERT_EQ(entriesOf(loaded().value()), QStringList{QStringLiteral("create_note=always_allow")});

    ActionPermissionsNotifier &permissions = container().notifier(actionPermissionsProvider);
    // persist runs up to its first wait as soon as it is called, so the new entry can be checked
    // while the request is still open. The task is kept and run to its end afterwards.
    QCoro::Task<> denying = permissions.persist(QStringLiteral("delete_task"), alwaysDeny);
    EXPECT_EQ(shown(), (QStringList{"create_note=always_allow", "delete_task=always_deny"})) << "before the answer";
    runToEnd(std::move(denying));
    runToEnd(permissions.persist(QStringLiteral("delete_task"), ask));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("create_note=always_allow")});

    // The second line ends in a space because a request is written as method, path and body, and
    // the DELETE has no body.
    EXPECT_EQ(writesSent(), (QStringList{"PUT /users/me/action-permissions/delete_task {\"permission\":\"always_deny\"}",
                                         "DELETE /users/me/action-permissions/delete_task "}));
    EXPECT_EQ(stored().permissions(m_userId), (std::map<QString, QString>{{"create_note", "always_allow"}}));
}

TEST_F(ActionPermissionsServiceTest, ARefusedChangeShowsTheServicesListAndRetrySendsItAgain)
{
    stored().setPermission(m_userId, QStringLiteral("update_task"), QStringLiteral("always_deny"));
    ASSERT_TRUE(loaded().hasValue());
    // The capture has to exist before the change is refused, or the log line would be missed.
    const LogCapture log;
    // The refusal holds for one request, which is what lets the retry below succeed.
    failNext("PUT", "/users/me/action-permissions/update_task");
    runToEnd(container().notifier(actionPermissionsProvider).persist(QStringLiteral("update_task"), alwaysAllow));

    // The entry shown at once as always_allow is gone again, and the service's always_deny is
    // back.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("update_task=always_deny")});
    EXPECT_TRUE(log.contains(QStringLiteral("[ActionPermissions] Persisting permission failed: ")));
    const std::optional<Toast> toast = container().read(toastControllerProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, QStringLiteral("Couldn't save that permission, check your connection and try again."));
    EXPECT_EQ(toast->tone, ToastTone::error);
    ASSERT_TRUE(std::holds_alternative<ToastRetryAction>(toast->action));

    std::get<ToastRetryAction>(toast->action).callback();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("update_task=always_allow")}) << "shown again at once";
    // The callback returns nothing to wait for, so the test watches the service's own copy. at()
    // finds the key because the entry was stored at the start.
    EXPECT_TRUE(settle([&] { return stored().permissions(m_userId).at("update_task") == u"always_allow"; }));
    const QString put = QStringLiteral("PUT /users/me/action-permissions/update_task {\"permission\":\"always_allow\"}");
    // The refused request is logged too, so the same PUT appears twice.
    EXPECT_EQ(writesSent(), (QStringList{put, put}));
}

TEST_F(ActionPermissionsServiceTest, WhenTheReloadFailsTooTheListShowsItsError)
{
    ASSERT_TRUE(loaded().hasValue());
    // Both failures are set up after the first load; set up earlier, the failing GET would have
    // hit that load and not the reload after the refused change.
    failNext("DELETE", "/users/me/action-permissions/create_goal");
    failNext("GET", "/users/me/action-permissions");
    runToEnd(container().notifier(actionPermissionsProvider).persist(QStringLiteral("create_goal"), ask));
    // With no list to fall back on, the provider turns to its error, and the toast about the
    // failed change is shown as well.
    EXPECT_TRUE(container().read(actionPermissionsProvider).hasError());
    EXPECT_TRUE(container().read(toastControllerProvider).has_value());
}

// The page: every catalogue action under its group heading, with the level the service holds or
// ask; actions outside the catalogue show no row; a choice of the shown level sends nothing.
TEST_F(ActionPermissionsServiceTest, ThePageListsTheCatalogueByGroupWithTheStoredLevels)
{
    stored().setPermission(m_userId, QStringLiteral("save_to_memory"), QStringLiteral("always_deny"));
    // This action is known to the service but not to the page's catalogue, so it must not produce
    // a row.
    stored().setPermission(m_userId, QStringLiteral("create_tag"), QStringLiteral("always_allow"));
    ActionPermissionsPageModel page(container(), {});
    EXPECT_EQ(page.state(), QStringLiteral("loading"));
    EXPECT_NE(page.loadingSkeleton(), nullptr);
    ASSERT_TRUE(settle([&] { return page.state() == u"data"; }));
    EXPECT_EQ(page.loadingSkeleton(), nullptr);

    const auto *rows = qobject_cast<KeyedListModel *>(page.rows());
    QStringList keys;
    QHash<QString, QString> levels;
    for (const KeyedItem &item : rows->items()) {
        keys << item.key;
        if (item.key.startsWith(u"action:"))
            levels.insert(item.key, item.values.value(rows->roleNames().key("level")).toString());
    }
    // 1 introduction, 5 headings and 18 actions make 24 rows.
    EXPECT_EQ(keys.size(), 24) << "the introduction, then 18 actions under 5 headings";
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"intro", "group:Tasks", "action:create_task"}));
    EXPECT_EQ(keys.indexOf(QStringLiteral("group:Projects & Goals")), 10);
    EXPECT_EQ(keys.indexOf(QStringLiteral("group:Memory")), 20);
    EXPECT_FALSE(keys.contains(QStringLiteral("action:create_tag")));
    EXPECT_EQ(levels.size(), 18);
    EXPECT_EQ(levels.value(QStringLiteral("action:save_to_memory")), QStringLiteral("alwaysDeny"));
    EXPECT_EQ(levels.value(QStringLiteral("action:delete_memory")), QStringLiteral("ask"));
    // One of the 18 actions is stored as denied, so the other 17 read as ask without an entry of
    // their own.
    EXPECT_EQ(levels.keys(QStringLiteral("ask")).size(), 17);

    page.choose(QStringLiteral("save_to_memory"), QStringLiteral("alwaysDeny"));
    // A word that names no level is ignored like a choice of the level already shown.
    page.choose(QStringLiteral("create_task"), QStringLiteral("nonsense"));
    // The condition is never met, so this waits the full 200 ms and gives an unwanted request time
    // to reach the service before the log is checked.
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(writesSent().isEmpty());
}

} // namespace
} // namespace quellory::testing
