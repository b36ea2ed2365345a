// The quick-add composer as the main window opens it: from Today's "Add task" and from the command
// palette, typed into, submitted over the stand-in service.
#include "tests/app/wiring/stand_in_window.h"

#include "app/palette/window_palettes.h"

#include "core/time/app_clock.h"
#include "features/organisation/public/tag_collections.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/public/floating_add_task.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "features/tasks/quick_add/quick_add_drafts.h"
#include "features/tasks/public/selection_state.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The saved titles of Ada's tasks that start with `prefix`.
QStringList titlesStartingWith(StandInWindow &window, const QString &prefix)
{
    QStringList found;
    for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
        const QString title = QString::fromStdString(task.value("title", std::string()));
        if (title.startsWith(prefix))
            found.append(title);
    }
    return found;
}

QString toastText(StandInWindow &window)
{
    const auto shown = window.context->providers().notifier(toastControllerProvider).current();
    return shown ? shown->message : QString();
}

QuickAddComposerState *shownComposer(StandInWindow &window)
{
    QQuickItem *title = window.shownItem(QStringLiteral("composerTitle"));
    for (QQuickItem *item = title; item; item = item->parentItem())
        if (auto *state = item->property("composerState").value<QuickAddComposerState *>())
            return state;
    return nullptr;
}

// Opens the composer from the day screen's header button and answers its state.
QuickAddComposerState *openFromToday(StandInWindow &window)
{
    if (!waitUntil([&] { return window.shownItem(QStringLiteral("headerAddTask")) != nullptr; }))
        return nullptr;
    window.click(window.shownItem(QStringLiteral("headerAddTask")));
    if (!waitUntil([&] { return shownComposer(window) != nullptr; }))
        return nullptr;
    return shownComposer(window);
}

// Signed in, on Tomorrow, with the composer opened from its header button; null when a step failed.
QuickAddComposerState *openOnTomorrow(StandInWindow &window)
{
    if (!window.boot() || !window.signIn())
        return nullptr;
    window.context->router()->go(QStringLiteral("/tasks/tomorrow"));
    if (!waitUntil([&] { return window.location() == QStringLiteral("/tasks/tomorrow"); }))
        return nullptr;
    return openFromToday(window);
}

QString seedTag(StandInWindow &window, const char *name)
{
    const auto stored = window.service.entities().create(
        QStringLiteral("tags"), window.adaId, {{"name", name}, {"color", nullptr}, {"sort_order", 0}});
    return QString::fromStdString(stored.at("id").get<std::string>());
}

// The body of the latest PUT the service was sent; null without one.
nlohmann::ordered_json lastPutBody(StandInWindow &window)
{
    const auto requests = window.service.requestLog();
    const auto put = std::find_if(requests.rbegin(), requests.rend(), [](const LoggedRequest &request) {
        return request.method == QLatin1String("PUT");
    });
    return put == requests.rend() ? nlohmann::ordered_json()
                                  : nlohmann::ordered_json::parse(put->body.toStdString());
}

bool tagPopupShown(StandInWindow &window, bool shown)
{
    return waitUntil([&] { return (window.shownItem(QStringLiteral("triggerRow_0")) != nullptr) == shown; });
}

// Signed in with the seeded tags loaded, the composer opened from Today with `text` typed, which ends
// in a "#" word: its tag popup is showing. None when a step does not come.
QuickAddComposerState *openWithTagTyped(StandInWindow &window, const QString &text)
{
    const auto seeded = window.service.entities().all(QStringLiteral("tags"), window.adaId).size();
    if (!window.boot() || !window.signIn())
        return nullptr;
    ProviderContainer &providers = window.context->providers();
    if (!waitUntil([&] { return providers.notifier(tagsProvider).currentTags().size() == seeded; }))
        return nullptr;
    QuickAddComposerState *composer = openFromToday(window);
    if (!composer)
        return nullptr;
    window.type(text);
    return tagPopupShown(window, true) ? composer : nullptr;
}

QCoro::Task<std::optional<QString>> pickedFile(QString path)
{
    co_return path;
}

// Today's "Add task": the composer opens with the title focused; a title naming three days reads
// "Add 3 tasks", makes one task per day with the same saved title, and says where they went.
TEST(QuickAddWindowTest, TodaysAddTaskMakesOneTaskPerTypedDay)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerAddTask")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("headerAddTask")));
    ASSERT_TRUE(waitUntil([&] { return shownComposer(window) != nullptr; }));
    QuickAddComposerState *composer = shownComposer(window);

    window.type(QStringLiteral("Feed the fish mon, wed and fri"));
    ASSERT_TRUE(waitUntil([&] { return composer->submitLabel() == QStringLiteral("Add 3 tasks"); }))
        << composer->submitLabel().toStdString();
    EXPECT_EQ(window.shownItem(QStringLiteral("composerSubmit"))->property("label").toString(),
              QStringLiteral("Add 3 tasks"));
    EXPECT_FALSE(composer->highlights().isEmpty());
    ASSERT_TRUE(window.shownItem(QStringLiteral("composerParseNote")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("composerParseNote"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Adds 3 tasks: ")));
    window.photograph(QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots"),
                      QStringLiteral("quick_add"));

    window.press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return titlesStartingWith(window, QStringLiteral("Feed the fish")).size() == 3; }));
    // The dates are cut out of the saved title (the "and" between two of them is no connector).
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Feed the fish")),
              QStringList(3, QStringLiteral("Feed the fish and")));
    EXPECT_TRUE(waitUntil([&] { return toastText(window) == QStringLiteral("3 tasks added to Inbox"); }))
        << toastText(window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    // Created: the next opening from Today starts empty.
    EXPECT_TRUE(waitUntil([&] {
        return !window.context->providers().read(quickAddDraftsProvider).contains(QStringLiteral("||"));
    }));
}

// Signs in, opens the composer from Today and types "Feed the fish" on three dates; the composer once
// it offers three tasks.
QuickAddComposerState *typedOnThreeDates(StandInWindow &window)
{
    if (!window.boot() || !window.signIn())
        return nullptr;
    QuickAddComposerState *composer = openFromToday(window);
    if (!composer)
        return nullptr;
    window.type(QStringLiteral("Feed the fish mon, wed and fri"));
    return waitUntil([&] { return composer->submitLabel() == QStringLiteral("Add 3 tasks"); }) ? composer
                                                                                               : nullptr;
}

// Submits "Feed the fish" on three dates of which only `made` get through: the toast counts them, the
// made ones are listed, and the composer closes all the same.
void submitExpectingTasksMade(StandInWindow &window, int made)
{
    window.click(window.shownItem(QStringLiteral("composerSubmit")));
    const QString toast = QStringLiteral("Added %1 of 3 tasks. Add the rest again.").arg(made);
    EXPECT_TRUE(waitUntil([&] { return toastText(window) == toast; })) << toastText(window).toStdString();
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Feed the fish")).size(), made);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
}

// A multi-date entry whose third create the service refuses: the two made stay, the toast says how
// many, and the composer closes all the same.
TEST(QuickAddWindowTest, AnExtraTaskThatFailsIsCountedInTheToast)
{
    StandInWindow window;
    QuickAddComposerState *composer = typedOnThreeDates(window);
    ASSERT_TRUE(composer);
    // The third create is refused: armed once the second one was answered.
    const auto arming = QObject::connect(&window.service, &StandInService::requestLogged, [&] {
        if (window.requestsTo(QStringLiteral("POST"), QStringLiteral("/tasks")) == 2 &&
            !window.service.faults().isArmed())
            window.service.faults().arm(
                {FaultKind::BadRequest, 1, QStringLiteral("POST"), QStringLiteral("/tasks")});
    });
    submitExpectingTasksMade(window, 2);
    QObject::disconnect(arming);
}

// The second of three dates refused after the first task's tags failed too: the toast counts the
// tasks (not the tags), and the next opening holds a draft that asks for the two dates not made,
// which Enter adds.
TEST(QuickAddWindowTest, DatesNotMadeStayAsADraftThatAddsTheRest)
{
    StandInWindow window;
    const QString home = seedTag(window, "Home");
    QuickAddComposerState *composer = typedOnThreeDates(window);
    ASSERT_TRUE(composer);
    composer->setTagIds({home});
    const QList<DateTime> rest = composer->taskInput().extraDates;
    ASSERT_EQ(rest.size(), 2);
    // The first task's tags are refused, then the second create.
    const auto arming = QObject::connect(&window.service, &StandInService::requestLogged, [&] {
        if (window.service.faults().isArmed())
            return;
        if (window.requestsTo(QStringLiteral("POST"), QStringLiteral("/tasks")) == 1 &&
            window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 0)
            window.service.faults().arm({FaultKind::BadRequest, 1, QStringLiteral("PUT"), QString()});
        else if (window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 1 &&
                 window.requestsTo(QStringLiteral("POST"), QStringLiteral("/tasks")) == 1)
            window.service.faults().arm(
                {FaultKind::BadRequest, 1, QStringLiteral("POST"), QStringLiteral("/tasks")});
    });
    submitExpectingTasksMade(window, 1);
    QObject::disconnect(arming);

    const QString asked = QStringLiteral("Feed the fish %1, %2")
                              .arg(rest[0].toLocal().toQDateTime().date().toString(Qt::ISODate),
                                   rest[1].toLocal().toQDateTime().date().toString(Qt::ISODate));
    ASSERT_TRUE(waitUntil([&] {
        const QuickAddDrafts drafts = window.context->providers().read(quickAddDraftsProvider);
        return drafts.contains(QStringLiteral("||")) && drafts.at(QStringLiteral("||")).title == asked;
    }));
    composer = openFromToday(window);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->title(), asked);
    ASSERT_TRUE(waitUntil([&] { return composer->submitLabel() == QStringLiteral("Add 2 tasks"); }));
    window.click(window.shownItem(QStringLiteral("composerSubmit")));
    EXPECT_TRUE(
        waitUntil([&] { return titlesStartingWith(window, QStringLiteral("Feed the fish")).size() == 3; }));
}

// Tags are written once the task exists, in one PUT of the whole list; a refusal leaves the task,
// takes the tags back and offers "Retry", which sends the same PUT again.
TEST(QuickAddWindowTest, TagsAreWrittenAfterTheCreateAndARefusalOffersRetry)
{
    StandInWindow window;
    const QString home = seedTag(window, "Home");
    const QString work = seedTag(window, "Work");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ProviderContainer &providers = window.context->providers();
    ASSERT_TRUE(waitUntil([&] { return providers.notifier(tagsProvider).currentTags().size() == 2; }));

    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    window.type(QStringLiteral("Water plants"));
    composer->setTagIds({home, work});
    window.service.faults().arm({FaultKind::BadRequest, 1, QStringLiteral("PUT"), QString()});
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return toastText(window) == QStringLiteral("Task added, but its tags were not saved.");
    })) << toastText(window).toStdString();
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Water plants")).size(), 1);
    EXPECT_EQ(window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")), 1);

    const auto toast = providers.notifier(toastControllerProvider).current();
    ASSERT_TRUE(toast && std::holds_alternative<ToastRetryAction>(toast->action));
    std::get<ToastRetryAction>(toast->action).callback();
    ASSERT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 2; }));
    EXPECT_EQ(lastPutBody(window),
              (nlohmann::ordered_json{{"tag_ids", {home.toStdString(), work.toStdString()}}}));
}

// "#family" typed to the end, its popup closed with Escape, is the task's tag all the same, and a
// "#name" no tag has yet makes that tag: the saved title keeps neither word.
TEST(QuickAddWindowTest, ATagTypedButNotPickedIsTheTasksTag)
{
    StandInWindow window;
    const QString family = seedTag(window, "Family");
    QuickAddComposerState *composer = openWithTagTyped(window, QStringLiteral("Dinner #fam"));
    ASSERT_TRUE(composer);
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(tagPopupShown(window, false));
    window.type(QStringLiteral("ily with #cousins"));
    ASSERT_TRUE(tagPopupShown(window, true));
    window.press(Qt::Key_Escape); // the popup of "#cousins"
    ASSERT_TRUE(tagPopupShown(window, false));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return titlesStartingWith(window, QStringLiteral("Dinner")).size() == 1; }));
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Dinner")),
              QStringList{QStringLiteral("Dinner with")});
    ASSERT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 1; }));
    const auto tags = window.service.entities().all(QStringLiteral("tags"), window.adaId);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1].at("name"), "cousins");
    EXPECT_EQ(
        lastPutBody(window),
        (nlohmann::ordered_json{{"tag_ids", {family.toStdString(), tags[1].at("id").get<std::string>()}}}));
}

// A composer closed with Escape after a tag was picked: the next opening from the same place shows
// the title that tag belongs to, not an empty title that would hand the tag to another task.
TEST(QuickAddWindowTest, ReopenedAfterEscapeTheComposerShowsTheTitleItsTagBelongsTo)
{
    StandInWindow window;
    const QString family = seedTag(window, "Family");
    QuickAddComposerState *composer = openWithTagTyped(window, QStringLiteral("Dinner #fam"));
    ASSERT_TRUE(composer);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return composer->tagIds() == QStringList{family}; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return window.context->providers().read(quickAddDraftsProvider).contains(QStringLiteral("||"));
    }));

    composer = openFromToday(window);
    ASSERT_TRUE(composer);
    QTest::qWait(200); // the field settles
    EXPECT_EQ(window.shownItem(QStringLiteral("composerTextEdit"))->property("text").toString(),
              QStringLiteral("Dinner "));
    EXPECT_EQ(composer->title(), QStringLiteral("Dinner "));
    EXPECT_EQ(composer->tagIds(), QStringList{family});
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 1; }));
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Dinner")), QStringList{QStringLiteral("Dinner")});
}

// A tag made from the popup's create row waits for the task: a composer closed with Escape leaves
// no tag at the service, its draft keeps the name, and the add makes the tag and hands it over.
TEST(QuickAddWindowTest, ATagCreatedInTheComposerIsMadeOnlyWhenTheTaskIsAdded)
{
    StandInWindow window;
    QuickAddComposerState *composer = openWithTagTyped(window, QStringLiteral("Weed the beds #garden"));
    ASSERT_TRUE(composer);
    window.press(Qt::Key_Return); // the popup's only row: create "garden"
    ASSERT_TRUE(tagPopupShown(window, false));
    ASSERT_TRUE(waitUntil([&] { return composer->newTagNames() == QStringList{QStringLiteral("garden")}; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    QTest::qWait(300);
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/tags")), 0);
    EXPECT_TRUE(window.service.entities().all(QStringLiteral("tags"), window.adaId).empty());

    composer = openFromToday(window);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->newTagNames(), QStringList{QStringLiteral("garden")});
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/tags/task/")) == 1; }));
    const auto tags = window.service.entities().all(QStringLiteral("tags"), window.adaId);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].at("name"), "garden");
    EXPECT_EQ(lastPutBody(window), (nlohmann::ordered_json{{"tag_ids", {tags[0].at("id").get<std::string>()}}}));
    EXPECT_EQ(titlesStartingWith(window, QStringLiteral("Weed")), QStringList{QStringLiteral("Weed the beds")});
}

// Closed while its create still runs, the composer leaves a draft; the create's success removes it,
// so the next opening does not offer the task just made again.
TEST(QuickAddWindowTest, AComposerClosedWhileItsCreateRunsLeavesNoDraftOfTheCreatedTask)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    window.type(QStringLiteral("Renew passport"));
    FaultRule slow{FaultKind::Delay, 1, QStringLiteral("POST"), QStringLiteral("/tasks")};
    slow.delay = std::chrono::milliseconds(600);
    window.service.faults().arm(slow);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(composer->busy());
    window.click(window.shownItem(QStringLiteral("composerCancel")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return !titlesStartingWith(window, QStringLiteral("Renew passport")).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] {
        return !window.context->providers().read(quickAddDraftsProvider).contains(QStringLiteral("||"));
    }));
    ASSERT_TRUE(openFromToday(window));
    EXPECT_EQ(shownComposer(window)->title(), QString());
}

// On a narrow window the floating "Add task" opens the composer with the defaults of the screen it
// floats over; it steps aside while rows are selected and is not there on a wide window.
TEST(QuickAddWindowTest, TheFloatingButtonOfANarrowWindowOpensTheComposerForItsScreen)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    EXPECT_FALSE(window.shownItem(QStringLiteral("floatingAddTask")));
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) != nullptr; }));

    ProviderContainer &providers = window.context->providers();
    providers.notifier(selectionStateProvider)
        .enter(QStringLiteral("today"), QStringLiteral("task"), QStringLiteral("t1"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) == nullptr; }));
    providers.notifier(selectionStateProvider).exit(QStringLiteral("today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) != nullptr; }));

    window.context->router()->go(QStringLiteral("/tasks/tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/tomorrow"); }));
    window.click(window.shownItem(QStringLiteral("floatingAddTask")));
    ASSERT_TRUE(waitUntil([&] { return shownComposer(window) != nullptr; }));
    const QuickAddDateSlot slot = shownComposer(window)->attributes().schedule.value;
    EXPECT_EQ(slot.value, AppClock::today().addDays(1));
    EXPECT_TRUE(slot.isDefault);
    // The open composer is a surface that the button steps aside for.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) == nullptr; }));
}

// The attachments chip picks a file through the window's file dialog and uploads it at once; the
// task is created with it, and the entry leaves the upload list.
TEST(QuickAddWindowTest, AnAttachedFileIsUploadedFirstAndSentWithTheTask)
{
    StandInWindow window;
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("boarding-pass.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 boarding pass");
    }
    // The system's picker, as a shell lends it, answers the file.
    int picks = 0;
    window.shellServices.pickFile = [&picks, path]() -> QCoro::Task<std::optional<QString>> {
        ++picks;
        return pickedFile(path);
    };
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("composerChip_attachments")) != nullptr; }));
    window.type(QStringLiteral("Print boarding pass"));
    window.click(window.shownItem(QStringLiteral("composerChip_attachments")));
    EXPECT_EQ(picks, 1);
    ASSERT_TRUE(waitUntil([&] {
        return !composer->uploads().isEmpty() && composer->uploads().front().toMap().value(
                                                     QStringLiteral("status")) == QStringLiteral("uploaded");
    })) << QJsonDocument::fromVariant(composer->uploads()).toJson().toStdString();
    EXPECT_EQ(composer->uploads().front().toMap().value(QStringLiteral("name")),
              QStringLiteral("boarding-pass.pdf"));
    EXPECT_TRUE(composer->submitEnabled());
    window.click(window.shownItem(QStringLiteral("composerSubmit")));
    ASSERT_TRUE(waitUntil(
        [&] { return titlesStartingWith(window, QStringLiteral("Print boarding pass")).size() == 1; }));
    const auto posts = window.service.requestLog();
    const auto create = std::find_if(posts.begin(), posts.end(), [](const LoggedRequest &request) {
        return request.method == QLatin1String("POST") && request.path == QLatin1String("/tasks");
    });
    ASSERT_NE(create, posts.end());
    const auto body = nlohmann::ordered_json::parse(create->body.toStdString());
    ASSERT_TRUE(body.contains("attachment_ids")) << body.dump();
    EXPECT_EQ(body.at("attachment_ids").size(), 1u);
    EXPECT_TRUE(waitUntil(
        [&] { return composerAttachmentsOf(window.context->providers(), QStringLiteral("||")).empty(); }));
}

// The Note tab: Enter in the title moves to the body, creates nothing; the note is created with its
// title and body as plain text and the toast says where it went.
TEST(QuickAddWindowTest, ANoteIsCreatedWithItsTitleAndBody)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    // The fields and the action bar are parted by the palette's border line, not the fainter divider.
    QQuickItem *line = window.shownItem(QStringLiteral("composerFieldsLine"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("color").value<QColor>(),
              window.context->themeObject()->property("border").value<QColor>());
    EXPECT_NE(line->property("color").value<QColor>(),
              window.context->themeObject()->property("divider").value<QColor>());
    window.click(window.shownItem(QStringLiteral("composerTypeNote")));
    ASSERT_TRUE(waitUntil([&] { return composer->submitLabel() == QStringLiteral("Add note"); }));
    window.shownItem(QStringLiteral("composerTitle"))->forceActiveFocus();
    window.type(QStringLiteral("Trip ideas tomorrow"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return window.context->window()->activeFocusItem() &&
               StandInWindow::shownItem(window.shownItem(QStringLiteral("composerDescription")),
                                        QStringLiteral("composerTextEdit")) ==
                   window.context->window()->activeFocusItem();
    }));
    const auto notesMade = [&] {
        int made = 0;
        for (const LoggedRequest &request : window.service.requestLog())
            made += request.method == u"POST" && request.path == u"/notes" ? 1 : 0;
        return made;
    };
    EXPECT_EQ(notesMade(), 0) << "nothing made before the composer is sent";
    window.type(QStringLiteral("Lisbon"));
    window.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return toastText(window) == QStringLiteral("Note added to Inbox"); }))
        << toastText(window).toStdString();
    const auto notes = window.service.entities().all(QStringLiteral("notes"), window.adaId);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().value("title", std::string()), "Trip ideas tomorrow");
    EXPECT_EQ(notes.front().value("content", std::string()), "Lisbon");
}

// Tomorrow's "Add task" opens the composer with tomorrow as its default date; a time typed keeps
// that day.
TEST(QuickAddWindowTest, TomorrowsAddTaskDefaultsToTomorrow)
{
    StandInWindow window;
    QuickAddComposerState *composer = openOnTomorrow(window);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->attributes().schedule.value.value, AppClock::today().addDays(1));
    window.type(QStringLiteral("report at 3pm"));
    ASSERT_TRUE(waitUntil([&] { return composer->attributes().schedule.value.hasTime; }));
    const DateTime tomorrow = AppClock::today().addDays(1);
    EXPECT_EQ(composer->attributes().schedule.value.value,
              DateTime::local(tomorrow.year(), tomorrow.month(), tomorrow.day(), 15));
    EXPECT_TRUE(composer->attributes().schedule.value.isDefault);
}

// A repeat on a day of the month is first due on that day's next coming, over the page's default
// day, and is saved as a monthly repeat on that day.
TEST(QuickAddWindowTest, ARepeatOnADayOfTheMonthIsFirstDueOnThatDay)
{
    StandInWindow window;
    QuickAddComposerState *composer = openOnTomorrow(window);
    ASSERT_TRUE(composer);
    window.type(QStringLiteral("Pay rent every month on the 1st"));
    const DateTime now = AppClock::today();
    const QDate today(now.year(), now.month(), now.day());
    const QDate first = today.day() == 1 ? today : QDate(today.year(), today.month(), 1).addMonths(1);
    const auto scheduled = [&] {
        const auto &value = composer->attributes().schedule.value.value;
        return value ? QDate(value->year(), value->month(), value->day()) : QDate();
    };
    EXPECT_TRUE(waitUntil([&] { return scheduled() == first; }))
        << scheduled().toString(Qt::ISODate).toStdString();
    window.press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return titlesStartingWith(window, QStringLiteral("Pay rent")).size() == 1; }));
    for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
        EXPECT_EQ(task.value("title", std::string()), "Pay rent");
        EXPECT_EQ(task.value("due_date", std::string()).substr(0, 10),
                  first.toString(Qt::ISODate).toStdString())
            << task.dump();
        EXPECT_EQ(task.value("recurrence_frequency", std::string()), "monthly");
        EXPECT_EQ(task.value("recurrence_month_day", 0), 1);
    }
}

// The palette's "Create task" opens the same composer; Escape takes back the typed day first, then
// closes, and what was typed comes back on the next opening from the same place.
TEST(QuickAddWindowTest, ThePaletteOpensTheComposerAndEscapeTakesBackTheDayBeforeClosing)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.context->palettes()->showQuickFind());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }));
    QQuickItem *create = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0;
             QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row));
             ++row)
            if (StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle"))
                    ->property("text")
                    .toString() == QStringLiteral("Create task"))
                create = item;
        return create != nullptr;
    }));
    window.hover(create);
    QTest::qWait(100);
    window.click(create);
    ASSERT_TRUE(waitUntil([&] { return shownComposer(window) != nullptr; }));
    QuickAddComposerState *composer = shownComposer(window);

    window.type(QStringLiteral("Call mom tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return composer->attributes().schedule.value.value.has_value(); }));
    EXPECT_EQ(*composer->attributes().schedule.value.value, AppClock::today().addDays(1));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return composer->highlights().isEmpty(); }));
    ASSERT_TRUE(window.shownItem(QStringLiteral("composerTitle")));
    EXPECT_EQ(composer->attributes().schedule.value.value, AppClock::today());
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto drafts = window.context->providers().read(quickAddDraftsProvider);
        return drafts.contains(QStringLiteral("||")) &&
               drafts.at(QStringLiteral("||")).title == QStringLiteral("Call mom tomorrow");
    }));
}

// The composer's chips open their pickers over it, each showing what the composer holds: the
// schedule picker a title's repeat, the tag picker the account's tags, the location picker the
// Inbox first. Each is photographed at both widths in both themes and closes back to the composer.
TEST(QuickAddWindowTest, TheChipsOpenTheirPickersWithTheComposersValues)
{
    StandInWindow window;
    seedTag(window, "errands");
    window.service.entities().create(
        QStringLiteral("areas"), window.adaId,
        {{"id", "a-home"}, {"name", "Home"}, {"sort_order", 0}, {"color", "#5B8C5A"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    window.type(QStringLiteral("Water the plants every monday"));
    ASSERT_TRUE(waitUntil([&] { return !composer->highlights().isEmpty(); }));
    const QString shots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    window.photograph(shots, QStringLiteral("quick_add_repeat_title"));

    const struct {
        const char *chip;
        const char *shown;
        const char *shot;
    } pickers[] = {
        {"composerChip_schedule", "repeat_on", "quick_add_schedule_picker"},
        {"composerChip_tags", "tagRow_0", "quick_add_tag_picker"},
        {"composerChip_location", "locationRow_1", "quick_add_location_picker"},
    };
    for (const auto &picker : pickers) {
        ASSERT_TRUE(window.shownItem(QString::fromLatin1(picker.chip))) << picker.chip;
        window.click(window.shownItem(QString::fromLatin1(picker.chip)));
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QString::fromLatin1(picker.shown)) != nullptr; }))
            << picker.chip;
        window.photograph(shots, QString::fromLatin1(picker.shot));
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QString::fromLatin1(picker.shown)) == nullptr; }))
            << picker.chip;
        EXPECT_TRUE(window.shownItem(QStringLiteral("composerTitle"))) << "the composer stays open";
    }
    EXPECT_EQ(composer->title(), QStringLiteral("Water the plants every monday"));
}

// In a task's description the keypad's Enter breaks the line and creates nothing; with Ctrl it
// submits the task with its description.
TEST(QuickAddWindowTest, CtrlAndTheKeypadsEnterSubmitFromTheDescription)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QuickAddComposerState *composer = openFromToday(window);
    ASSERT_TRUE(composer);
    window.type(QStringLiteral("Pack for the trip"));
    QQuickItem *description = StandInWindow::shownItem(
        window.shownItem(QStringLiteral("composerDescription")), QStringLiteral("composerTextEdit"));
    ASSERT_TRUE(description);
    window.click(description);
    ASSERT_TRUE(waitUntil([&] { return description->hasActiveFocus(); }));
    window.type(QStringLiteral("passport"));
    window.press(Qt::Key_Enter, Qt::KeypadModifier);
    window.type(QStringLiteral("charger"));
    ASSERT_TRUE(waitUntil([&] { return composer->description() == QStringLiteral("passport\ncharger"); }))
        << composer->description().toStdString();
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/tasks")), 0);

    window.press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil(
        [&] { return titlesStartingWith(window, QStringLiteral("Pack for the trip")).size() == 1; }));
    const auto tasks = window.service.entities().all(QStringLiteral("tasks"), window.adaId);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front().value("description", std::string()), "passport\ncharger");
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) == nullptr; }));
}

} // namespace
} // namespace quellory
