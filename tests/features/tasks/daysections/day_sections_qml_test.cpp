// The day sections drawn offscreen from fixtures: the four sections in order with their rows, a
// dismissed event with its restore button, nothing at all without data, and a light screenshot.
#include "tests/features/tasks/daysections/day_sections_fixtures.h"
#include "tests/support/qml_items.h"

#include "ui/theme/theme.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A plugin linked in statically is not found by the engine unless the program refers to it, and
// the module import in the QML below depends on it.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_DaySectionsPlugin)

namespace quellory::testing {
namespace {

// The order of the four children in the Column is the order that the first test checks. Both
// required properties must be passed at creation, or the window is not created.
const char *const windowQml = R"(
import QtQuick
import Quellory.Tasks.DaySections

Window {
    id: window
    required property TodaySectionsModel model
    required property QtObject screenTheme
    width: 600
    height: 560
    color: window.screenTheme.background
    Column {
        objectName: "sections"
        width: parent.width
        DayEventsSection { width: parent.width; section: window.model.events; theme: window.screenTheme }
        LookingBackBar { width: parent.width; bar: window.model.lookingBack; theme: window.screenTheme }
        TodayNoteCard { width: parent.width; card: window.model.noteCard; theme: window.screenTheme }
        TodayHabitsGroup { width: parent.width; group: window.model.habits; theme: window.screenTheme }
    }
}
)";

Memory sampleMemory()
{
    Memory memory;
    memory.id = QStringLiteral("m1");
    memory.localDate = QStringLiteral("2023-03-06");
    memory.headline = QStringLiteral("A year ago you finished the garden plan");
    return memory;
}

QCoro::Task<std::optional<Memory>> memoryAnswer()
{
    co_return sampleMemory();
}

// The content is the text that the preview of the note card must show.
Note todaysNote()
{
    Note note;
    note.id = QStringLiteral("d1");
    note.isDailyNote = true;
    note.content = QStringLiteral("Walked to the harbour before work");
    return note;
}

// Gives every section something to draw. The note is linked to e2 only, so e2 alone should show
// the note mark, and the streak of 4 and the time 08:00 come back in the texts checked by the
// first test.
std::vector<Override> fullDay()
{
    Note linked;
    linked.id = QStringLiteral("n1");
    linked.googleEventId = QStringLiteral("e2");
    Habit walk = fixtureHabit("walk", "Evening walk", 2, true);
    walk.icon = QStringLiteral("57522");
    return {
        futureOverride(googleCalendarConnectedProvider, Load::data, true),
        futureOverride(todayEventsProvider, Load::data,
                       EventList{fixtureEvent("e1", "Offsite", std::nullopt, QStringLiteral("2024-03-06")),
                                 fixtureEvent("e2", "Design review", QStringLiteral("2024-03-06T14:00:00")),
                                 fixtureEvent("e3", "Dentist", QStringLiteral("2024-03-06T17:30:00"))}),
        notesProvider.overrideWithValue(
            AsyncValue<DecodedList<Note>>::data({std::make_shared<const Note>(linked)})),
        fetchTodayMemoryProvider.overrideWithValue(FetchTodayMemory(memoryAnswer)),
        journalStreakProvider.overrideWithValue(4),
        todayNoteSourceProvider.overrideWithValue(
            TodayNoteSource{TodayNoteSource::Phase::note, todaysNote()}),
        dailyNoteReminderOfferVisibleProvider.overrideWithValue(true),
        reminderOfferActionsProvider.overrideWithValue(
            ReminderOfferActions{[] { return QStringLiteral("08:00"); }, [](QString) {}, [] {}, [] {}}),
        habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(
            listOf({fixtureHabit("read", "Read 20 pages", 1, true), walk})))};
}

class DaySectionsQml : public ::testing::Test {
protected:
    // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE, or
    // they would go on with a null window.
    void show(DaySectionsFixture &fixture)
    {
        model = std::make_unique<TodaySectionsModel>(fixture.container);
        // Runs before the window exists, so that its first layout already sees the loaded values.
        fixture.scheduler.runMicrotasks();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/day_sections_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The cast gives null both when creation fails and when the root is not a window, and the
        // check after it catches either. The window then belongs to the unique_ptr.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(model.get()))},
             {QStringLiteral("screenTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Positions, clicks and the grabbed image need a window that is really on show, so the
        // helper does not return before that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    // A missing item counts as not drawn, and so does a visible one of height 0, which is what a
    // section without content may look like.
    bool drawn(const QString &name)
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->height() > 0;
    }

    // A missing item gives -1. The order test starts from -1 and asks for strictly greater values,
    // so it could not pass as the first item.
    double sceneY(const QString &name)
    {
        QQuickItem *found = item(name);
        return found ? found->mapToScene(QPointF(0, 0)).y() : -1;
    }

    // Handles pending events first, so that the image includes the latest changes of the model.
    void saveScreenshot(const QString &name)
    {
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name));
    }

    // The order of these members matters: the window is destroyed first, then the engine, and only
    // then the model and the theme that the QML bindings read.
    Theme theme;
    std::unique_ptr<TodaySectionsModel> model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(DaySectionsQml, SectionsAreDrawnInOrderAndADismissedEventOffersRestore)
{
    DaySectionsFixture fixture(fullDay());
    ASSERT_NO_FATAL_FAILURE(show(fixture));
    // Dismissed after the window is up, so the row has to change while it is drawn. The microtasks
    // bring the change through the providers, and the event pass lets QML lay it out.
    model->events()->dismiss(QStringLiteral("e3"));
    fixture.scheduler.runMicrotasks();
    QCoreApplication::processEvents();

    // The dismissed e3 is still expected in third place: dismissing keeps the row and adds a
    // restore button. The habits come by sort order, 1 for "read" and 2 for "walk".
    const QStringList order{"eventRow_e1",         "eventRow_e2",           "eventRow_e3",
                            "lookingBackHeadline", "todayNoteCardSubtitle", "todayNoteCardPreview",
                            "reminderOfferText",   "groupTitle_Habits",     "habitRow_read",
                            "habitRow_walk"};
    double previous = -1;
    for (const auto &name : order) {
        SCOPED_TRACE(name.toStdString());
        // Checked before the position, because a hidden item can still report a y value.
        ASSERT_TRUE(drawn(name));
        const double y = sceneY(name);
        EXPECT_GT(y, previous);
        previous = y;
    }
    EXPECT_EQ(item("todayNoteCardSubtitle")->property("text").toString(), "4 days in a row");
    EXPECT_EQ(item("todayNoteCardPreview")->property("text").toString(), "Walked to the harbour before work");
    EXPECT_EQ(item("reminderOfferText")->property("text").toString(),
              "Get a reminder at 08:00. You can change the time in Settings.");
    EXPECT_TRUE(item("eventRestore_e3")->isVisible());
    EXPECT_FALSE(item("eventRestore_e2")->isVisible());
    EXPECT_TRUE(item("eventNote_e2")->isVisible()) << "the linked note";
    EXPECT_FALSE(item("eventsEmpty")->isVisible());
    saveScreenshot(QStringLiteral("today_day_sections_light.png"));

    // The Habits header collapses its rows.
    QQuickItem *header = item("habitsHeader");
    // The click goes to the middle of the header, mapped from its own coordinates to those of the
    // window that receives the event.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
    QCoreApplication::processEvents();
    // The row must be gone from the item tree, not only hidden, while the count in the header
    // keeps its 2.
    EXPECT_FALSE(item("habitRow_read"));
    EXPECT_EQ(item("habitsCount")->property("text").toString(), "2");
}

TEST_F(DaySectionsQml, AnEventTitledWithMarkupShowsItAsText)
{
    // An invitation's title is the sender's text: markup in it must neither load nor format.
    const QString title = QStringLiteral("<img src=\"http://127.0.0.1:9/pixel.png\"> <b>Board</b>");
    DaySectionsFixture fixture(
        {futureOverride(googleCalendarConnectedProvider, Load::data, true),
         futureOverride(todayEventsProvider, Load::data,
                        EventList{fixtureEvent("e1", title, QStringLiteral("2024-03-06T14:00:00"))})});
    ASSERT_NO_FATAL_FAILURE(show(fixture));

    QQuickItem *shown = item(QStringLiteral("eventTitle_e1"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("textFormat").toInt(), 0) << "Text.PlainText";
    // The title must arrive unchanged, with its tags neither stripped nor escaped.
    EXPECT_EQ(shown->property("text").toString(), title);
    // As plain text the whole title takes its width; as markup only "Board" would.
    const QFontMetricsF metrics(shown->property("font").value<QFont>());
    // Measured in the item's own font, so the limit holds whatever font the machine provides.
    EXPECT_GT(shown->property("contentWidth").toDouble(), metrics.horizontalAdvance(QStringLiteral("<img src=")));
}

TEST_F(DaySectionsQml, NothingIsDrawnWithoutData)
{
    // With no overrides of its own, the test runs on the fixture's empty notes and habits and its
    // streak of 0.
    DaySectionsFixture fixture;
    ASSERT_NO_FATAL_FAILURE(show(fixture));
    for (const auto *name : {"dayEvents", "lookingBackBar", "todayNoteCard", "todayHabits"}) {
        SCOPED_TRACE(name);
        // Needed before the next check, since drawn() is also false for an item that does not
        // exist and a misspelt name would pass.
        ASSERT_TRUE(item(name));
        EXPECT_FALSE(drawn(name));
    }
    // The sections must leave no gap either: a Column that positions nothing has a height of 0.
    EXPECT_EQ(item("sections")->height(), 0);
}

} // namespace
} // namespace quellory::testing
