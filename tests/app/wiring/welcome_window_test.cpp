// A new user's first sign-in in a real main window over the stand-in: the welcome instead of Today,
// its layout at a few window sizes, and "Look around first" completing the onboarding here and in
// the account's document.

#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/editor/area_project_editor.h"
#include "platform/ui/overlay_stack.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

bool shown(StandInWindow &window, const char *name)
{
    return window.shownItem(QString::fromLatin1(name)) != nullptr;
}

TEST(WelcomeWindowTest, ANewUserMeetsTheWelcomeAndLookingAroundCompletesTheOnboarding)
{
    StandInWindow window;
    window.service.preferences().setDocument(window.adaId, Json::object()); // never onboarded anywhere
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.submitSignIn(kAdaEmail, kAdaPassword));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/onboarding") && shown(window, "welcomePage"); }))
        << window.location().toStdString();
    EXPECT_FALSE(window.context->shellShown());
    EXPECT_TRUE(shown(window, "welcomeLogo"));
    EXPECT_TRUE(shown(window, "welcomeFeatures"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("welcomeTitle"))->property("text").toString().contains(u'\n'));

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("welcome"));

    // Narrow but tall keeps the logo and the features; narrow and short drops both.
    window.context->window()->resize(700, 800);
    const auto oneLineTitle = [&] {
        return !window.shownItem(QStringLiteral("welcomeTitle"))->property("text").toString().contains(u'\n');
    };
    ASSERT_TRUE(waitUntil(oneLineTitle));
    EXPECT_TRUE(shown(window, "welcomeLogo"));
    EXPECT_TRUE(shown(window, "welcomeFeatures"));
    window.context->window()->resize(700, 700);
    EXPECT_TRUE(waitUntil([&] { return !shown(window, "welcomeLogo") && !shown(window, "welcomeFeatures"); }));

    window.context->window()->resize(1280, 800);
    QTest::qWait(400);
    window.click(window.shownItem(QStringLiteral("lookAroundButton")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today") && window.context->shellShown(); }));
    const auto store = std::dynamic_pointer_cast<PreferenceStore>(
        window.context->providers().read(sessionPreferencesProvider));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getBool(QStringLiteral("onboarding_completed_") + window.adaId), true);
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
}

// A user never onboarded anywhere (with the preferences of `document`) signs in at 1280 by 800 and,
// once the welcome's sections have risen, clicks the start card of `choice`.
void chooseOnTheWelcome(StandInWindow &window, const QString &choice, Json document = Json::object())
{
    window.service.preferences().setDocument(window.adaId, std::move(document));
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.submitSignIn(kAdaEmail, kAdaPassword));
    const QString card = QStringLiteral("startCard-") + choice;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(card) != nullptr; }));
    QTest::qWait(400); // the sections have risen
    window.click(window.shownItem(card));
}

TEST(WelcomeWindowTest, OrganizingCreatesTheStarterChecklistAndOpensIt)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("organize")));
    QString starterId;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("title", "") == "Set up your projects")
                starterId = QString::fromStdString(row.at("id").get<std::string>());
        }
        return !starterId.isEmpty();
    }));
    EXPECT_TRUE(waitUntil([&] {
        int subtasks = 0;
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("parent_id", nlohmann::ordered_json()) == starterId.toStdString())
                ++subtasks;
        }
        return subtasks == 2;
    }));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + starterId; }))
        << window.location().toStdString();
    const Json document = window.service.preferences().document(window.adaId);
    EXPECT_EQ(document["sidebar_config"]["starter_actions"].size(), 2u);
}

// The identifier of the stored task titled `title`, once there is one.
QString storedTaskTitled(StandInWindow &window, const char *title)
{
    QString id;
    waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("title", "") == title)
                id = QString::fromStdString(row.at("id").get<std::string>());
        }
        return !id.isEmpty();
    });
    return id;
}

// The form of the area and project editor standing on top of the window's overlays, if one does.
AreaProjectEditorForm *topEditorForm(StandInWindow &window)
{
    auto &overlays = *window.context->overlays();
    const auto request = overlays.request(overlays.topId());
    if (!request)
        return nullptr;
    const QVariantMap content = request->properties.value(QStringLiteral("contentProperties")).toMap();
    return qobject_cast<AreaProjectEditorForm *>(content.value(QStringLiteral("form")).value<QObject *>());
}

QString subtaskRowName(const QString &subtaskId)
{
    return QStringLiteral("subtaskRow_") + subtaskId;
}

// A new account's starter checklist, opened from the welcome, once the row of its subtask `title`
// stands still on the checklist's page; `subtaskId` is that subtask's.
void showStarterChecklist(StandInWindow &window, const char *title, QString &subtaskId)
{
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("organize")));
    const QString starterPage = QStringLiteral("/tasks/") + storedTaskTitled(window, "Set up your projects");
    subtaskId = storedTaskTitled(window, title);
    ASSERT_FALSE(subtaskId.isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        return window.location() == starterPage && window.shownItem(subtaskRowName(subtaskId));
    }));
    window.waitUntilStill();
}

// On a new account's starter checklist, "Create an area" opens the area editor instead of its own
// page, by a click and by Enter; dismissing the editor leaves everything as it was, and an area
// saved from it ticks the subtask.
TEST(WelcomeWindowTest, TheStarterChecklistsCreateAnAreaSubtaskRunsTheAreaEditor)
{
    StandInWindow window;
    QString areaItem;
    ASSERT_NO_FATAL_FAILURE(showStarterChecklist(window, "Create an area", areaItem));
    const QString starterPage = window.location();
    const QString rowName = subtaskRowName(areaItem);
    auto &overlays = *window.context->overlays();
    const int bare = overlays.topId();

    ASSERT_TRUE(window.clickAtRest(rowName));
    ASSERT_TRUE(waitUntil([&] { return topEditorForm(window) != nullptr; })) << "a click opens the area editor";
    EXPECT_EQ(topEditorForm(window)->title(), QStringLiteral("New area"));
    EXPECT_EQ(window.location(), starterPage) << "the subtask's own page is not opened";
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() == bare; }));
    window.settleRequests();
    EXPECT_EQ(window.storedTaskText(areaItem, "completed_at"), QString()) << "a dismissed editor ticks nothing";

    QQuickItem *row = window.shownItem(rowName);
    ASSERT_TRUE(row);
    window.context->window()->requestActivate();
    row->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return topEditorForm(window) != nullptr; })) << "Enter on the row opens it too";
    EXPECT_EQ(window.location(), starterPage);
    window.type(QStringLiteral("Health"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().all(QStringLiteral("areas"), window.adaId).empty();
    })) << "the area is created";
    EXPECT_TRUE(waitUntil([&] { return !window.storedTaskText(areaItem, "completed_at").isEmpty(); }))
        << "and the subtask is ticked";
    const QString projectItem = storedTaskTitled(window, "Create a project");
    EXPECT_EQ(window.storedTaskText(projectItem, "completed_at"), QString());
}

// Without an area, "Create a project" first runs the area's flow, then the project editor for that
// area; both subtasks are ticked once the project is saved.
TEST(WelcomeWindowTest, TheStarterChecklistsCreateAProjectSubtaskMakesAnAreaFirstWhenThereIsNone)
{
    StandInWindow window;
    QString projectItem;
    ASSERT_NO_FATAL_FAILURE(showStarterChecklist(window, "Create a project", projectItem));
    const QString areaItem = storedTaskTitled(window, "Create an area");
    ASSERT_TRUE(window.clickAtRest(subtaskRowName(projectItem)));
    ASSERT_TRUE(waitUntil([&] { return topEditorForm(window) != nullptr; }));
    EXPECT_EQ(topEditorForm(window)->title(), QStringLiteral("New area"));
    window.type(QStringLiteral("Home"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        const AreaProjectEditorForm *form = topEditorForm(window);
        return form && form->title() == QStringLiteral("New project");
    })) << "the project editor follows, for the new area";
    EXPECT_TRUE(waitUntil([&] { return !window.storedTaskText(areaItem, "completed_at").isEmpty(); }))
        << "the area's subtask is ticked with its area";
    EXPECT_EQ(window.storedTaskText(projectItem, "completed_at"), QString());
    window.type(QStringLiteral("Move house"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        const auto projects = window.service.entities().all(QStringLiteral("projects"), window.adaId);
        return !projects.empty() && projects.front().value("name", "") == "Move house";
    }));
    std::string homeId;
    for (const auto &area : window.service.entities().all(QStringLiteral("areas"), window.adaId))
        if (area.value("name", "") == "Home")
            homeId = area.value("id", "");
    EXPECT_FALSE(homeId.empty());
    EXPECT_EQ(window.service.entities().all(QStringLiteral("projects"), window.adaId).front().value("area_id", ""),
              homeId);
    EXPECT_TRUE(waitUntil([&] { return !window.storedTaskText(projectItem, "completed_at").isEmpty(); }));
}

// "Add a task" completes the onboarding, goes to Today and opens the composer there; what is typed
// and submitted is saved as a task.
TEST(WelcomeWindowTest, AddingATaskOpensTheComposerOverToday)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("task")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(window, "composerTitle"); }));
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
    window.type(QStringLiteral("Say hello"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (row.value("title", "") == "Say hello")
                return true;
        return false;
    }));
    EXPECT_TRUE(waitUntil([&] { return !shown(window, "composerTitle"); }));
}

// Writing today's note opens the day's daily note as a page, the journal draft titled with the day
// while the service has none for it; Back leads to Today beneath it.
TEST(WelcomeWindowTest, WritingTodaysNoteOpensTheDaysDailyNote)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("note")));
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/notes/")); }))
        << window.location().toStdString();
    const QString title = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_TRUE(waitUntil([&] {
        const QQuickItem *field = window.shownItem(QStringLiteral("noteTitleField"));
        return field && field->property("text").toString() == title;
    }));
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        EXPECT_FALSE(row.value("is_daily_note", false)) << "opening the day made a note on the service";
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
    window.click(window.shownItem(QStringLiteral("notePageBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
}

// With daily notes switched off the same card leads to the journal and makes no note.
TEST(WelcomeWindowTest, WritingTodaysNoteWithDailyNotesOffGoesToTheJournal)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("note"), Json{{"daily_note_enabled", false}}));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/journal"); }))
        << window.location().toStdString();
    EXPECT_TRUE(window.service.entities().all(QStringLiteral("notes"), window.adaId).empty());
}

} // namespace
} // namespace quellory
