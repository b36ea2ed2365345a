// The assistant's action permissions page in a real main window over the stand-in: reached from the
// settings home's row, the stored levels shown per action, a choice saved at once (PUT, then DELETE
// for "Ask each time"), a refused choice undone with the save-failed toast, the error line when the
// list cannot load, and Back to the settings.

#include "tests/app/wiring/stand_in_window.h"

#include "features/chat/permissions/action_permissions.h"
#include "features/preferences/public/bool_preference.h"
#include "tools/stand-in-service/action_permission_routes.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

const QString kPermissionsPath = QStringLiteral("/users/me/action-permissions");

class ActionPermissionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(true));
        window.service.actionPermissions().setPermission(window.adaId, QStringLiteral("create_note"),
                                                         QStringLiteral("always_allow"));
        window.service.actionPermissions().setPermission(window.adaId, QStringLiteral("create_tag"),
                                                         QStringLiteral("always_deny"));
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }

    // The settings home's row, scrolled into the window and clicked.
    void openFromSettings()
    {
        window.context->router()->go(QStringLiteral("/settings"));
        const QString name = QStringLiteral("actionPermissionsRow");
        ASSERT_TRUE(waitUntil([&] { return shown(name) && shown(QStringLiteral("settingsHomeList")); }));
        // The list's rows settle (and may be made anew) while it scrolls: each turn scrolls the row
        // that is shown now towards the top until it is inside the window.
        // Sections further down (the calendar block) settle their height as they load, so the row
        // counts as in place once it has stood still for two turns.
        QQuickItem *row = nullptr;
        double lastY = -1;
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *list = shown(QStringLiteral("settingsHomeList"));
            row = shown(name);
            if (!list || !row)
                return false;
            const double y = row->mapToScene(QPointF(0, row->height() / 2)).y();
            const double listBottom = list->mapToScene(QPointF(0, list->height())).y();
            if (y > 0 && y < listBottom) {
                const bool still = y == lastY;
                lastY = y;
                return still;
            }
            lastY = -1;
            const double contentY = list->property("contentY").toDouble();
            list->setProperty("contentY", std::max(0.0, contentY + row->mapToItem(list, QPointF(0, 0)).y() - 100));
            return false;
        }));
        QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, StandInWindow::centreOf(row));
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/action-permissions"); }))
            << window.location().toStdString();
    }

    QQuickItem *row(const char *actionType)
    {
        QQuickItem *found = nullptr;
        const QString name = QStringLiteral("permissionRow_") + QString::fromLatin1(actionType);
        waitUntil([&] { return (found = shown(name)); });
        return found;
    }

    QString levelShown(const char *actionType)
    {
        QQuickItem *item = row(actionType);
        QQuickItem *label = item ? StandInWindow::shownItem(item, QStringLiteral("permissionLevelLabel")) : nullptr;
        return label ? label->property("text").toString() : QString();
    }

    void choose(const char *actionType, const char *level)
    {
        QQuickItem *item = row(actionType);
        ASSERT_TRUE(item) << actionType;
        window.click(StandInWindow::shownItem(item, QStringLiteral("permissionLevelLabel")));
        QQuickItem *entry = nullptr;
        const QString name = QStringLiteral("permissionLevel_") + QString::fromLatin1(level);
        ASSERT_TRUE(waitUntil([&] { return (entry = shown(name)); })) << level;
        window.click(entry);
        QTest::qWait(250); // the menu closes
    }

    QStringList writes() const
    {
        QStringList sent;
        for (const LoggedRequest &request : window.service.requestLog()) {
            if (request.path.startsWith(kPermissionsPath) && request.method != u"GET")
                sent << request.method + u' ' + request.path.mid(kPermissionsPath.size() + 1);
        }
        return sent;
    }

    StandInWindow window;
};

TEST_F(ActionPermissionsWindowTest, TheStoredLevelsShowAndAChoiceIsSavedAtOnce)
{
    openFromSettings();
    ASSERT_TRUE(waitUntil([&] {
        return shown(QStringLiteral("actionPermissionsList")) && shown(QStringLiteral("actionPermissionsIntro"));
    }));
    EXPECT_EQ(shown(QStringLiteral("screenHeaderTitle"))->property("text").toString(),
              QStringLiteral("Action permissions"));
    EXPECT_TRUE(shown(QStringLiteral("actionPermissionsIntro"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Choose how the assistant handles each action.")));
    EXPECT_TRUE(shown(QStringLiteral("permissionGroup_Tasks")));
    EXPECT_EQ(levelShown("create_note"), QStringLiteral("Always allow"));
    EXPECT_EQ(levelShown("delete_task"), QStringLiteral("Ask each time"));
    EXPECT_FALSE(shown(QStringLiteral("permissionRow_create_tag"))) << "not an action the page offers";

    choose("delete_task", "alwaysDeny");
    EXPECT_EQ(levelShown("delete_task"), QStringLiteral("Always deny"));
    ASSERT_TRUE(waitUntil([&] { return writes().size() == 1; }));
    choose("delete_task", "ask");
    EXPECT_EQ(levelShown("delete_task"), QStringLiteral("Ask each time"));
    ASSERT_TRUE(waitUntil([&] { return writes().size() == 2; }));
    EXPECT_EQ(writes(), (QStringList{"PUT delete_task", "DELETE delete_task"}));
    EXPECT_EQ(window.service.actionPermissions().permissions(window.adaId).count(QStringLiteral("delete_task")), 0u);

    const QString shots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(shots);
    window.photograph(shots, QStringLiteral("action_permissions"));
    window.click(shown(QStringLiteral("backButton")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings"); }));
}

TEST_F(ActionPermissionsWindowTest, ARefusedChoiceReturnsToTheServicesLevelWithTheSaveFailedToast)
{
    openFromSettings();
    ASSERT_EQ(levelShown("update_task"), QStringLiteral("Ask each time"));
    window.service.faults().arm(
        FaultRule{.kind = FaultKind::BadRequest, .count = 1, .method = QStringLiteral("PUT"),
                  .path = kPermissionsPath + QStringLiteral("/update_task")});
    choose("update_task", "alwaysAllow");
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("Couldn't save that permission, check your connection and try again."));
    EXPECT_TRUE(waitUntil([&] { return levelShown("update_task") == QStringLiteral("Ask each time"); }));
}

// Offline the outbox keeps the write and the call fails as queued: the list is fetched again (the
// loopback service still answers it here) and shows the service's level, and the toast offers
// Retry; back online the kept write reaches the service.
TEST_F(ActionPermissionsWindowTest, OfflineTheChoiceWaitsInTheOutboxAndThePageShowsTheServicesLevel)
{
    openFromSettings();
    ASSERT_EQ(levelShown("delete_note"), QStringLiteral("Ask each time"));
    window.settleRequests();
    window.network->setOnline(false);
    choose("delete_note", "alwaysDeny");
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("Couldn't save that permission, check your connection and try again."));
    EXPECT_TRUE(std::holds_alternative<ToastRetryAction>(toasts.current()->action));
    EXPECT_TRUE(waitUntil([&] { return levelShown("delete_note") == QStringLiteral("Ask each time"); }));
    EXPECT_EQ(window.service.actionPermissions().permissions(window.adaId).count(QStringLiteral("delete_note")), 0u)
        << "kept in the outbox";

    window.network->setOnline(true);
    EXPECT_TRUE(waitUntil([&] {
        return window.service.actionPermissions().permissions(window.adaId).count(QStringLiteral("delete_note")) == 1;
    }, 10s));
}

TEST_F(ActionPermissionsWindowTest, AListThatCannotLoadShowsTheErrorLineUntilThePageOpensAgain)
{
    window.service.faults().arm(
        FaultRule{.kind = FaultKind::BadRequest, .count = 1, .method = QStringLiteral("GET"), .path = kPermissionsPath});
    openFromSettings();
    QQuickItem *error = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (error = shown(QStringLiteral("actionPermissionsError"))); }));
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Could not load permissions."));
    EXPECT_FALSE(shown(QStringLiteral("actionPermissionsList")));

    // The list goes with the page that watched it, so the next visit fetches it again.
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return !window.context->providers().exists(actionPermissionsProvider); }));
    openFromSettings();
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("actionPermissionsList")); })) << "fetched again";
    EXPECT_EQ(levelShown("create_note"), QStringLiteral("Always allow"));
}

} // namespace
} // namespace quellory
