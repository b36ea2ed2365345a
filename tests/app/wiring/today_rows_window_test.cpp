// Today's rows in a real main window over the stand-in service, driven as a user would: the row
// menu opens on a right click and its entries reach the service, F2 renames, completing a parent
// with open subtasks asks first, and Enter opens the task.
#include "tests/app/wiring/stand_in_window.h"

#include "app/shell/panel_layout_state.h"

#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// An all-day due date as the app writes one: the local day at midnight UTC.
QString allDay(QDate day)
{
    return day.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z");
}

class TodayRowsWindowTest : public ::testing::Test {
protected:
    // A task of Ada's, as the service stores a created one; answers its id.
    QString seed(const QString &id, const QString &title, std::optional<QString> parentId = std::nullopt,
                 bool dueToday = true)
    {
        window.seedTask(id, title, std::move(parentId), dueToday);
        return id;
    }

    std::optional<Json> stored(const QString &id)
    {
        return window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
    }

    QString storedText(const QString &id, const char *field)
    {
        const auto row = stored(id);
        if (!row || !row->contains(field) || !(*row)[field].is_string())
            return {};
        return QString::fromStdString((*row)[field].get<std::string>());
    }

    bool signedInOnToday()
    {
        return window.boot() && window.signIn() &&
               waitUntil([&] { return row(QStringLiteral("water")) != nullptr; });
    }

    QQuickItem *row(const QString &id) const { return window.shownItem(QStringLiteral("taskRow_") + id); }
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) { window.click(item, button); }

    // Right-clicks the row and runs the menu entry `key`.
    void runMenuEntry(const QString &id, const QString &key)
    {
        QQuickItem *target = row(id);
        ASSERT_TRUE(target);
        click(target, Qt::RightButton);
        const QString entry = QStringLiteral("choiceMenuRow_") + key;
        ASSERT_TRUE(waitUntil([&] { return shown(entry) != nullptr; })) << "no menu entry " << key.toStdString();
        click(shown(entry));
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; })) << "the menu stayed open";
    }

    void focusRow(const QString &id)
    {
        QQuickItem *target = row(id);
        ASSERT_TRUE(target);
        window.context->window()->requestActivate();
        target->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return target->hasActiveFocus(); }));
    }

    StandInWindow window;
};

TEST_F(TodayRowsWindowTest, TheRowMenuRunsTomorrowAndDeleteOnTheService)
{
    const QString water = seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    const QString draft = seed(QStringLiteral("draft"), QStringLiteral("Old draft"));
    ASSERT_TRUE(signedInOnToday());
    ASSERT_TRUE(waitUntil([&] { return row(draft) != nullptr; }));

    // The menu offers only what this window can run: no location picker yet, so no "Move to…".
    click(row(water), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_tomorrow")) != nullptr; }));
    for (const char *key : {"complete", "someday", "priority", "rename", "duplicate", "copy_link", "delete"})
        EXPECT_TRUE(shown(QStringLiteral("choiceMenuRow_") + QLatin1String(key))) << key;
    for (const char *key : {"today", "move", "promote", "select", "skip"})
        EXPECT_FALSE(shown(QStringLiteral("choiceMenuRow_") + QLatin1String(key))) << key;
    click(shown(QStringLiteral("choiceMenuRow_tomorrow")));

    const QString tomorrow = allDay(QDate::currentDate().addDays(1));
    ASSERT_TRUE(waitUntil([&] { return storedText(water, "due_date") == tomorrow; }))
        << storedText(water, "due_date").toStdString();
    EXPECT_TRUE(waitUntil([&] { return row(water) == nullptr; })) << "a task due tomorrow leaves Today";

    runMenuEntry(draft, QStringLiteral("delete"));
    EXPECT_TRUE(waitUntil([&] { return !stored(draft).has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return row(draft) == nullptr; }));
    EXPECT_TRUE(stored(water).has_value());
}

TEST_F(TodayRowsWindowTest, TheHoverButtonsOfferThePickersTheWindowHas)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    window.hover(row(QStringLiteral("water")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("hoverButton_Set priority")) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("hoverButton_More actions")));
    // No schedule or location picker in this window yet.
    EXPECT_FALSE(shown(QStringLiteral("hoverButton_Set due date")));
    EXPECT_FALSE(shown(QStringLiteral("hoverButton_Move to location")));

    QTest::qWait(300); // the buttons slide in over 150 ms
    click(shown(QStringLiteral("hoverButton_Set priority")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_high")) != nullptr; }));
    click(shown(QStringLiteral("choiceMenuRow_high")));
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "priority") == u"high"; }))
        << storedText(QStringLiteral("water"), "priority").toStdString();
}

TEST_F(TodayRowsWindowTest, F2RenamesTheTaskOnTheService)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    focusRow(QStringLiteral("water"));
    window.press(Qt::Key_F2);
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        field = shown(QStringLiteral("renameField"));
        return field && field->hasActiveFocus();
    }));
    // The whole title is selected, so typing replaces it.
    window.type(QStringLiteral("Water the ferns"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "title") == u"Water the ferns"; }))
        << storedText(QStringLiteral("water"), "title").toStdString();
    EXPECT_FALSE(shown(QStringLiteral("renameField")));
}

TEST_F(TodayRowsWindowTest, CompletingAParentWithOpenSubtasksAsksAndCompleteAllCompletesAllThree)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    const QString trip = seed(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    const QString flights = seed(QStringLiteral("flights"), QStringLiteral("Book flights"), trip, false);
    const QString hotel = seed(QStringLiteral("hotel"), QStringLiteral("Book the hotel"), trip, false);
    ASSERT_TRUE(signedInOnToday());
    ASSERT_TRUE(waitUntil([&] { return row(trip) != nullptr; }));

    QQuickItem *check = window.shownItem(row(trip), QStringLiteral("checkArea"));
    ASSERT_TRUE(check);
    click(check);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("dialogButton_all")) != nullptr; }))
        << "completing a parent with open subtasks asks first";
    EXPECT_TRUE(shown(QStringLiteral("dialogButton_parentOnly")));
    EXPECT_TRUE(shown(QStringLiteral("dialogButton_cancel")));
    EXPECT_TRUE(storedText(trip, "completed_at").isEmpty()) << "nothing is sent before the answer";
    click(shown(QStringLiteral("dialogButton_all")));

    for (const QString &id : {trip, flights, hotel})
        EXPECT_TRUE(waitUntil([&] { return !storedText(id, "completed_at").isEmpty(); })) << id.toStdString();
    EXPECT_TRUE(storedText(QStringLiteral("water"), "completed_at").isEmpty());
}

TEST_F(TodayRowsWindowTest, RowsAreTallerOnNarrowWindows)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    for (const auto &[width, height] : {std::pair{480, 44}, std::pair{1280, 28}}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *shownRow = row(QStringLiteral("water"));
            return shownRow && shownRow->property("rowHeight").toInt() == height;
        }));
    }
}

TEST_F(TodayRowsWindowTest, EnterOpensTheTask)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    focusRow(QStringLiteral("water"));
    window.press(Qt::Key_Return);
    auto *panels = qobject_cast<PanelLayoutState *>(window.context->panelsObject());
    ASSERT_TRUE(panels);
    // In the docked detail panel when it fits beside the page, else as the task's own page.
    EXPECT_TRUE(waitUntil([&] {
        return window.location() == u"/tasks/water" ||
               (panels->detailVisible() && panels->detailContentId() == u"water");
    })) << window.location().toStdString();
}

} // namespace
} // namespace quellory
