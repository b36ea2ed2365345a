// A project's page in the main window over the stand-in service: opened from the sidebar, its tasks
// grouped by section; a section folds, is renamed in place, added from the View options panel and
// deleted with Undo; a task dragged onto another section's header moves there; the board layout is
// stored; the tags row opens the tag picker; a board column's "Add task" adds into its section and
// find tints the board's cards; the sidebar row's menu renames the project and deletes it after a
// counted confirmation; the drawer row's menu archives it; the Notes tab's notes are reordered, picked
// and archived, with "Add note" after them; the completed group offers older completed tasks.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/grip_drag.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "app/shell/shell_frame_model.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "features/organisation/project_page/project_page_model.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "features/tasks/public/task_row_controller.h"
#include "platform/async/detach.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

class ProjectPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"color", "#587C5F"}, {"area_id", "home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("sections"), window.adaId,
                        {{"id", "soil"}, {"name", "Soil"}, {"project_id", "garden"}, {"sort_order", 0}});
        entities.create(QStringLiteral("sections"), window.adaId,
                        {{"id", "harvest"}, {"name", "Harvest"}, {"project_id", "garden"}, {"sort_order", 1000}});
        const auto seed = [&](const char *id, const char *title, std::optional<const char *> section) {
            nlohmann::ordered_json fields = {{"id", id}, {"title", title}, {"project_id", "garden"}, {"sort_order", 0}};
            fields["section_id"] = section ? nlohmann::ordered_json(*section) : nlohmann::ordered_json(nullptr);
            entities.create(QStringLiteral("tasks"), window.adaId, fields);
        };
        seed("t1", "Buy seeds", std::nullopt);
        seed("t2", "Dig the bed", "soil");
        seed("t3", "Pick beans", "harvest");
    }

    std::string stored(const QString &collection, const QString &id, const char *key)
    {
        const auto row = window.service.entities().current(collection, window.adaId, id);
        return row && row->contains(key) && (*row)[key].is_string() ? (*row)[key].get<std::string>() : std::string();
    }

    bool openGarden()
    {
        if (!window.boot() || !window.signIn())
            return false;
        QQuickItem *row = nullptr;
        if (!waitUntil([&] { return (row = window.shownItem(QStringLiteral("projectRow_garden"))); }))
            return false;
        QTest::qWait(500); // the sidebar's sections come to rest
        window.click(window.shownItem(QStringLiteral("projectRow_garden")));
        return waitUntil([&] { return window.shownItem(QStringLiteral("sectionHeader_harvest")) != nullptr; });
    }

    // Answers the menu the control opened with `value`; answers the menu's overlay id (0: none opened).
    int chooseFromMenu(QQuickItem *control, Qt::MouseButton button, const QString &value)
    {
        OverlayStack &overlays = window.overlays();
        const int before = overlays.topId();
        EXPECT_TRUE(control);
        if (!control)
            return 0;
        window.click(control, button);
        if (!waitUntil([&] { return overlays.topId() != before; }))
            return 0;
        const int menu = overlays.topId();
        overlays.closeWithValue(menu, value);
        return menu;
    }

    // Opens the View options panel and clicks its row `name` ("layout_board", "projectOptionsAddSection").
    bool chooseViewOption(const QString &name)
    {
        window.click(window.shownItem(QStringLiteral("projectViewOptions")));
        QQuickItem *row = nullptr;
        if (!waitUntil([&] { return (row = window.shownItem(name)) != nullptr; }))
            return false;
        window.click(row);
        return true;
    }

    QString shownText(const char *name)
    {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // The window's cached task of that id changed by `edit` (made from task `from` under `newId` when
    // given), as a change the sync brings would do.
    void changeInCache(const QString &from, const std::function<void(Task &)> &edit,
                       const QString &newId = {})
    {
        ProviderContainer &providers = window.context->providers();
        auto tasks = providers.read(tasksProvider).value();
        for (std::size_t i = 0, shown = tasks.size(); i < shown; ++i) {
            if (tasks[i]->id != from)
                continue;
            Task changed = *tasks[i];
            if (!newId.isEmpty())
                changed.id = newId;
            edit(changed);
            if (newId.isEmpty())
                tasks[i] = std::make_shared<const Task>(changed);
            else
                tasks.push_back(std::make_shared<const Task>(changed));
        }
        providers.notifier(tasksProvider).setTasks(tasks);
    }

    // Drags the board card by its grip to `to` and lets go there.
    void dragCardTo(const QString &taskId, QPoint to)
    {
        ASSERT_TRUE(
            pressGripAndMoveTo(window, window.shownItem(QStringLiteral("boardCard_") + taskId), taskId, to));
        QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, to);
    }

    // The board's cards of the section's column, top to bottom.
    QStringList cardsShownIn(const QString &sectionId)
    {
        QQuickItem *column = window.shownItem(QStringLiteral("boardColumn_") + sectionId);
        std::vector<std::pair<qreal, QString>> cards;
        for (const QString id : {"t1", "t2", "t3"}) {
            QQuickItem *card = window.shownItem(QStringLiteral("boardCard_") + id);
            if (column && card && card->isVisible() && column->isAncestorOf(card))
                cards.emplace_back(card->mapToScene({}).y(), id);
        }
        std::sort(cards.begin(), cards.end());
        QStringList ids;
        for (const auto &[y, id] : cards)
            ids << id;
        return ids;
    }

    // The service's tasks of the section by their stored positions.
    // Whether the service took a reorder of exactly these tasks.
    bool orderReceived(const QStringList &order) const
    {
        const auto log = window.service.requestLog();
        return std::any_of(log.begin(), log.end(), [&](const LoggedRequest &logged) {
            return logged.method == QLatin1String("POST") && logged.path == QLatin1String("/tasks/reorder") &&
                   logged.status == 200 &&
                   QJsonDocument::fromJson(logged.body)[QLatin1String("task_ids")]
                           .toVariant()
                           .toStringList() == order;
        });
    }

    QStringList storedIn(const char *sectionId)
    {
        std::vector<std::pair<qint64, QString>> tasks;
        for (const QString id : {"t1", "t2", "t3"}) {
            const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
            if (row && row->value("section_id", nlohmann::ordered_json()) == sectionId)
                tasks.emplace_back(row->value("sort_order", qint64(0)), id);
        }
        std::sort(tasks.begin(), tasks.end());
        QStringList ids;
        for (const auto &[position, id] : tasks)
            ids << id;
        return ids;
    }

    QuickAddComposerState *shownComposer()
    {
        for (QQuickItem *item = window.shownItem(QStringLiteral("composerTitle")); item; item = item->parentItem())
            if (auto *state = item->property("composerState").value<QuickAddComposerState *>())
                return state;
        return nullptr;
    }

    StandInWindow window;
};

TEST_F(ProjectPageWindowTest, SectionsFoldRenameAddAndDeleteWithUndo)
{
    ASSERT_TRUE(openGarden());
    EXPECT_EQ(window.location(), QStringLiteral("/projects/garden"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_t2")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("taskRow_t1")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("projectColorBar")));
    saveThemeShots(window, QStringLiteral("project_list"), 1280);
    saveThemeShots(window, QStringLiteral("project_list"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Ctrl+F finds in the list; Escape closes the bar.
    window.press(Qt::Key_F, Qt::ControlModifier);
    QQuickItem *findBar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (findBar = window.shownItem(QStringLiteral("projectFindBar"))); }));
    window.type(QStringLiteral("bea"));
    EXPECT_TRUE(waitUntil([&] { return findBar->property("matchCount").toInt() == 1; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectFindBar")); }));

    // Under the title, the tags row reads "Add tags" and opens the tag picker.
    QQuickItem *tags = window.shownItem(QStringLiteral("projectTags"));
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->property("placeholder").toString(), QStringLiteral("Add tags"));
    EXPECT_TRUE(tags->property("tagNames").toStringList().isEmpty());
    {
        OverlayStack &overlays = window.overlays();
        const int before = overlays.topId();
        window.click(tags);
        ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the tag picker";
        window.press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return overlays.topId() == before; }));
    }

    // The star makes the project a favourite.
    window.click(window.shownItem(QStringLiteral("projectFavorite")));
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("favorites"), window.adaId))
            if (row.value("entity_id", std::string()) == "garden")
                return true;
        return false;
    }));

    // A click folds the section: its rows go and its count shows.
    window.click(window.shownItem(QStringLiteral("sectionChevron_soil")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("taskRow_t2")); }));
    QQuickItem *count = window.shownItem(QStringLiteral("sectionCount_soil"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("1"));
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("sections"), window.adaId, QStringLiteral("soil"));
        return row && row->value("is_collapsed", false);
    }));
    window.settleRequests(); // the service's answer is the section the next change starts from
    window.click(window.shownItem(QStringLiteral("sectionChevron_soil")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_t2")) != nullptr; }));

    // A double click renames in place; the name goes trimmed.
    QQuickItem *name = window.shownItem(QStringLiteral("sectionName_harvest"));
    ASSERT_TRUE(name);
    QTest::mouseDClick(window.context->window(), Qt::LeftButton, {}, StandInWindow::centreOf(name));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *field = window.shownItem(QStringLiteral("sectionRename_harvest"));
        return field && field->hasActiveFocus();
    }));
    window.type(QStringLiteral("  Crops "));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("sections"), QStringLiteral("harvest"), "name") == "Crops"; }));

    // The View options panel: Sorting starts folded every time the panel opens.
    window.click(window.shownItem(QStringLiteral("projectViewOptions")));
    QQuickItem *sorting = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sorting = window.shownItem(QStringLiteral("projectSortRow"))); }));
    EXPECT_FALSE(sorting->property("expanded").toBool());
    window.click(sorting);
    EXPECT_TRUE(waitUntil([&] { return sorting->property("expanded").toBool(); }));
    saveThemeShots(window, QStringLiteral("project_view_options"), 1280);
    window.context->window()->resize(1280, 800);
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectOptionsPanel")); }));
    window.click(window.shownItem(QStringLiteral("projectViewOptions")));
    ASSERT_TRUE(waitUntil([&] { return (sorting = window.shownItem(QStringLiteral("projectSortRow"))); }));
    EXPECT_FALSE(sorting->property("expanded").toBool());
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectOptionsPanel")); }));

    // "Add section" from the View options closes the panel.
    ASSERT_TRUE(chooseViewOption(QStringLiteral("projectOptionsAddSection")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectOptionsPanel")); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addSectionName")) != nullptr; }));
    window.type(QStringLiteral("Later"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("sections"), window.adaId))
            if (row.value("name", std::string()) == "Later")
                return true;
        return false;
    }));
    // Escape closes the dialog from its buttons as from its field.
    ASSERT_TRUE(chooseViewOption(QStringLiteral("projectOptionsAddSection")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addSectionCancel")) != nullptr; }));
    window.shownItem(QStringLiteral("addSectionCancel"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addSectionDialog")) == nullptr; }));

    // Deleting "Soil" asks first (it holds a task), then offers Undo, which brings it and its task back.
    OverlayStack &overlays = window.overlays();
    const int menu =
        chooseFromMenu(window.shownItem(QStringLiteral("sectionHeader_soil")), Qt::RightButton, QStringLiteral("delete"));
    ASSERT_NE(menu, 0);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() > menu; })) << "the confirmation";
    saveThemeShots(window, QStringLiteral("project_delete_section"), 1280);
    overlays.closeWithValue(overlays.topId(), true);
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("sections"), window.adaId, QStringLiteral("soil"));
    }));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->hasUndo(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Section \"Soil\" deleted"));
    EXPECT_EQ(toasts.current()->duration, std::chrono::seconds(6));
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] {
        return window.service.entities().current(QStringLiteral("sections"), window.adaId, QStringLiteral("soil")) &&
               stored(QStringLiteral("tasks"), QStringLiteral("t2"), "section_id") == "soil";
    })) << "the same section again, with its task" << [&] {
        std::string out;
        for (const auto &r : window.service.requestLog())
            out += (r.method + u' ' + r.path + u' ' + QString::number(r.status) + u'\n').toStdString();
        return out;
    }();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sectionHeader_soil")) != nullptr; }));
}

TEST_F(ProjectPageWindowTest, ATaskDroppedOnASectionHeaderMovesThereAndTheBoardIsStored)
{
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_t1")) != nullptr; }));
    QQuickWindow *shown = window.context->window();
    window.hover(window.shownItem(QStringLiteral("taskRow_t1")));
    QTest::qWait(250); // the grip fades in
    QQuickItem *grip = window.shownItem(QStringLiteral("dragHandle_t1"));
    ASSERT_TRUE(grip);
    const QPoint from = StandInWindow::centreOf(grip);
    const QPoint to = StandInWindow::centreOf(window.shownItem(QStringLiteral("sectionHeader_harvest")));
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(15);
    }
    QTest::qWait(100);
    saveThemeShots(window, QStringLiteral("project_drag"), 1280);
    QTest::mouseMove(shown, to);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("tasks"), QStringLiteral("t1"), "section_id") == "harvest"; }));

    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("projects"), QStringLiteral("garden"), "view_mode") == "board"; }));

    // The board: every task is in a section now, so no "No Section" column; a column per section.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("boardColumn_harvest")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("boardColumn_none")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("addSectionColumn")));
    saveThemeShots(window, QStringLiteral("project_board"), 1280);
    saveThemeShots(window, QStringLiteral("project_board"), 480);
    shown->resize(1280, 800);
    QTest::qWait(300);

    // A card dropped on another column joins that section.
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("boardCard_t3"))); }));
    window.hover(card);
    QTest::qWait(250);
    QQuickItem *cardGrip = window.shownItem(QStringLiteral("dragHandle_t3"));
    ASSERT_TRUE(cardGrip);
    const QPoint cardFrom = StandInWindow::centreOf(cardGrip);
    QQuickItem *soil = window.shownItem(QStringLiteral("boardColumn_soil"));
    const QPointer<QQuickItem> soilColumn(soil);
    const QPointer<QQuickItem> harvestColumn(window.shownItem(QStringLiteral("boardColumn_harvest")));
    const QPoint empty = soil->mapToScene(QPointF(soil->width() / 2, soil->height() - 40)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, cardFrom);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, cardFrom + (empty - cardFrom) * step / 10);
        QTest::qWait(15);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("tasks"), QStringLiteral("t3"), "section_id") == "soil"; }));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *moved = window.shownItem(QStringLiteral("boardCard_t3"));
        return moved && soilColumn && soilColumn->isAncestorOf(moved);
    })) << "the card shows in its new column";
    EXPECT_EQ(window.shownItem(QStringLiteral("boardColumn_soil")), soilColumn.data())
        << "a drop redraws the cards of the columns it changed, not the board";
    EXPECT_EQ(window.shownItem(QStringLiteral("boardColumn_harvest")), harvestColumn.data());

    // Dragging the "Harvest" column's header onto the first column puts it first.
    QQuickItem *harvestName = window.shownItem(QStringLiteral("columnName_harvest"));
    ASSERT_TRUE(harvestName);
    const QPoint headerFrom = StandInWindow::centreOf(harvestName);
    const QPoint onSoil = StandInWindow::centreOf(window.shownItem(QStringLiteral("boardColumn_soil")));
    QTest::mousePress(shown, Qt::LeftButton, {}, headerFrom);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, headerFrom + (onSoil - headerFrom) * step / 10);
        QTest::qWait(15);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, onSoil);
    EXPECT_TRUE(waitUntil([&] {
        const auto harvest = window.service.entities().current(QStringLiteral("sections"), window.adaId, QStringLiteral("harvest"));
        const auto soilRow = window.service.entities().current(QStringLiteral("sections"), window.adaId, QStringLiteral("soil"));
        return harvest && soilRow && harvest->value("sort_order", 0) < soilRow->value("sort_order", 0);
    })) << "the sections' new order is sent";
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *harvest = window.shownItem(QStringLiteral("boardColumn_harvest"));
        QQuickItem *soilNow = window.shownItem(QStringLiteral("boardColumn_soil"));
        return harvest && soilNow && harvest->mapToScene({}).x() < soilNow->mapToScene({}).x();
    })) << "the columns show in the sections' new order";
}

// One edit of a task reaches many of the page's lists (all tasks, the project's, its section's):
// the page rebuilds once for it.
TEST_F(ProjectPageWindowTest, OneTaskEditRebuildsThePageOnce)
{
    ASSERT_TRUE(openGarden());
    QQuickItem *pageItem = window.shownItem(QStringLiteral("projectPage"));
    ASSERT_TRUE(pageItem);
    auto *page = qobject_cast<ProjectPageModel *>(pageItem->property("pageModel").value<QObject *>());
    ASSERT_TRUE(page);
    QTest::qWait(300);
    int rebuilds = 0;
    QObject::connect(page, &ProjectPageModel::changed, page, [&rebuilds] { ++rebuilds; });

    changeInCache(QStringLiteral("t2"), [](Task &task) { task.title = QStringLiteral("Dig the long bed"); });
    const auto shownTitle = [&] {
        const int row = page->items().rowOf(QStringLiteral("t2"));
        const QVariant shown =
            row < 0 ? QVariant() : page->items().data(page->items().index(row), ProjectPageModel::RowRole);
        const auto *controller = qobject_cast<TaskRowController *>(shown.value<QObject *>());
        return controller ? controller->task().title : QString();
    };
    // Counted up to the first rebuild: a list the service sends later is a change of its own.
    ASSERT_TRUE(waitUntil([&] { return rebuilds > 0; }));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(shownTitle(), QStringLiteral("Dig the long bed"));
}

// A board card stays made while it is dragged, whatever changes reach its column meanwhile (a card
// the sync brings in, another retitled): the drag goes on and drops. The drop makes only the moved
// card; the other cards of both columns keep theirs, and nothing shown loses its parent on the way.
TEST_F(ProjectPageWindowTest, ADraggedBoardCardOutlivesChangesToItsColumnAndTheDropKeepsTheOtherCards)
{
    window.service.entities().create(QStringLiteral("tasks"), window.adaId,
                                     {{"id", "h1"},
                                      {"title", "Stake the peas"},
                                      {"project_id", "garden"},
                                      {"section_id", "harvest"},
                                      {"sort_order", 10}});
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    QQuickWindow *shown = window.context->window();
    shown->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("boardCard_t3")) &&
               window.shownItem(QStringLiteral("boardCard_h1")) &&
               window.shownItem(QStringLiteral("boardCard_t2"));
    }));
    QTest::qWait(300);
    const QmlWarnings warnings;
    QmlWarnings::messages().clear();
    const QPointer<QQuickItem> sameColumn(window.shownItem(QStringLiteral("boardCard_h1")));
    const QPointer<QQuickItem> targetColumn(window.shownItem(QStringLiteral("boardCard_t2")));
    window.hover(window.shownItem(QStringLiteral("boardCard_t3")));
    QTest::qWait(250); // the grip fades in
    const QPointer<QQuickItem> grip(window.shownItem(QStringLiteral("dragHandle_t3")));
    ASSERT_TRUE(grip);
    const QPoint from = StandInWindow::centreOf(grip);
    QQuickItem *soil = window.shownItem(QStringLiteral("boardColumn_soil"));
    const QPoint to = soil->mapToScene(QPointF(soil->width() / 2, soil->height() - 40)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 20);
        QTest::qWait(15);
    }
    changeInCache(
        QStringLiteral("h1"),
        [](Task &task) {
            task.title = QStringLiteral("Net the berries");
            task.sortOrder = 20;
        },
        QStringLiteral("h2"));
    changeInCache(QStringLiteral("h1"),
                  [](Task &task) { task.title = QStringLiteral("Stake the tall peas"); });
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("boardCard_h2")) != nullptr; }));
    EXPECT_TRUE(grip) << "the dragged card is still made";
    EXPECT_TRUE(sameColumn) << "a card of the changed column keeps its delegate";
    for (int step = 11; step <= 20; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 20);
        QTest::qWait(15);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    EXPECT_TRUE(waitUntil(
        [&] { return stored(QStringLiteral("tasks"), QStringLiteral("t3"), "section_id") == "soil"; }));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *moved = window.shownItem(QStringLiteral("boardCard_t3"));
        return moved && soil->isAncestorOf(moved);
    })) << "the card shows in its new column";
    QTest::qWait(800); // the service's answer is adopted and a hovered card's tooltip has shown
    EXPECT_TRUE(sameColumn) << "the card left behind keeps its delegate";
    EXPECT_TRUE(targetColumn) << "the card joined keeps its delegate";
    EXPECT_FALSE(window.shownItem(QStringLiteral("taskDragCard"))) << "the drag has ended";
    EXPECT_EQ(QmlWarnings::messages(), QStringList());
}

// A board card drags from anywhere on it, with no grip to find first: pressed in its middle and
// moved, it goes to the column it is let go over. A click there still opens the task.
TEST_F(ProjectPageWindowTest, ABoardCardDragsByItsMiddleAndAClickStillOpensIt)
{
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    QQuickWindow *shown = window.context->window();
    shown->resize(1280, 800);
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("boardCard_t3"))); }));
    QTest::qWait(300);

    const QPoint from = StandInWindow::centreOf(card);
    QQuickItem *soil = window.shownItem(QStringLiteral("boardColumn_soil"));
    ASSERT_TRUE(soil);
    const QPoint to = soil->mapToScene(QPointF(soil->width() / 2, soil->height() - 40)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(15);
    }
    EXPECT_TRUE(window.shownItem(QStringLiteral("taskDragCard"))) << "the card is carried";
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    EXPECT_TRUE(waitUntil(
        [&] { return stored(QStringLiteral("tasks"), QStringLiteral("t3"), "section_id") == "soil"; }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("taskDragCard")); }));
    EXPECT_EQ(window.location(), QStringLiteral("/projects/garden")) << "a drag opens nothing";

    QQuickItem *other = window.shownItem(QStringLiteral("boardCard_t1"));
    ASSERT_TRUE(other);
    const std::string section = stored(QStringLiteral("tasks"), QStringLiteral("t1"), "section_id");
    window.click(other);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/t1"); }))
        << "a click on the card opens its task, not " << window.location().toStdString();
    EXPECT_EQ(stored(QStringLiteral("tasks"), QStringLiteral("t1"), "section_id"), section) << "and moves nothing";
}

// A card dropped between two cards of another column shows there at once, whether the service is
// slow to answer or out of reach; the move and the new order reach the service afterwards, the
// order after the move.
TEST_F(ProjectPageWindowTest, ACardDroppedBetweenCardsShowsAtOnceWhileTheServiceIsSlowOrAway)
{
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("boardCard_t1")) &&
               window.shownItem(QStringLiteral("boardCard_t2")) &&
               window.shownItem(QStringLiteral("boardCard_t3"));
    }));
    QTest::qWait(300);
    // A point down the card at `fraction` of its height: its upper half drops before it, the lower after.
    const auto onCard = [&](const char *id, qreal fraction) {
        QQuickItem *card = window.shownItem(QStringLiteral("boardCard_") + QLatin1String(id));
        return card->mapToScene(QPointF(card->width() / 2, card->height() * fraction)).toPoint();
    };
    const auto setOnline = [&](bool online) {
        window.network->setOnline(online);
        const auto connectivity = window.context->providers().read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline() == online; });
    };
    struct Case {
        const char *name;
        const char *card;   // dragged from its column
        const char *onto;   // the card of "Soil" it is dropped on
        qreal at;           // where down that card
        QStringList placed; // "Soil" once it dropped
        bool offline;
    };
    const std::vector<Case> cases = {
        {"slow", "t3", "t2", 0.75, {"t2", "t3"}, false},
        {"out of reach", "t1", "t3", 0.25, {"t2", "t1", "t3"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offline)
            ASSERT_TRUE(setOnline(false));
        else
            window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                                  .method = QStringLiteral("PUT"),
                                                  .path = QStringLiteral("/tasks/") + QLatin1String(c.card),
                                                  .delay = 4s});
        const QStringList storedBefore = storedIn("soil");
        dragCardTo(QLatin1String(c.card), onCard(c.onto, c.at));
        EXPECT_TRUE(waitUntil([&] { return cardsShownIn(QStringLiteral("soil")) == c.placed; }, 2s))
            << "placed before the service has it: "
            << cardsShownIn(QStringLiteral("soil")).join(u',').toStdString();
        EXPECT_EQ(storedIn("soil"), storedBefore) << "the service has not been told yet";
        if (c.offline)
            ASSERT_TRUE(setOnline(true));
        EXPECT_TRUE(waitUntil([&] { return storedIn("soil").contains(QLatin1String(c.card)); }, 15s))
            << "the move reaches the service";
        EXPECT_TRUE(waitUntil([&] { return orderReceived(c.placed); }, 15s))
            << "the order reaches the service";
        EXPECT_EQ(storedIn("soil"), c.placed);
        EXPECT_TRUE(waitUntil([&] { return cardsShownIn(QStringLiteral("soil")) == c.placed; }, 5s))
            << "shown: " << cardsShownIn(QStringLiteral("soil")).join(u',').toStdString();
    }
    // The order went out behind the move it follows: sent ahead of it, it would have moved the
    // task's version on under the queued move.
    for (const auto &logged : window.service.requestLog())
        EXPECT_NE(logged.status, 409) << logged.method.toStdString() << " " << logged.path.toStdString();
    const auto shown = window.context->providers().notifier(toastControllerProvider).current();
    EXPECT_FALSE(shown && shown->tone == ToastTone::error) << "nothing failed";
}

// A long board column makes only the cards in view and near it; Tab still walks every card of the
// column top to bottom, the column scrolling to each, and then leaves it.
TEST_F(ProjectPageWindowTest, ALongBoardColumnMakesTheCardsInViewAndTabWalksThemAll)
{
    QStringList expected{QStringLiteral("boardCard_t3")};
    for (int i = 0; i < 40; ++i) {
        const std::string id = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        window.service.entities().create(QStringLiteral("tasks"), window.adaId,
                                         {{"id", id},
                                          {"title", "Seed " + id},
                                          {"project_id", "garden"},
                                          {"section_id", "harvest"},
                                          {"sort_order", (i + 1) * 10}});
        expected << QStringLiteral("boardCard_") + QString::fromStdString(id);
    }
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    QQuickItem *column = nullptr;
    QQuickItem *first = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        column = window.shownItem(QStringLiteral("boardColumn_harvest"));
        first = window.shownItem(QStringLiteral("boardCard_t3"));
        return column && first;
    }));
    QTest::qWait(300);
    int made = 0;
    for (const QString &card : expected)
        made += window.shownItem(card) != nullptr;
    EXPECT_LT(made, 30) << "the cards far below the view are not made";

    // From the first card's first stop, the card each stop is in, in the order Tab reaches them.
    const std::vector<QQuickItem *> stops = tabStops(first);
    ASSERT_FALSE(stops.empty());
    stops.front()->forceActiveFocus(Qt::TabFocusReason);
    const auto cardOf = [](QQuickItem *item) {
        for (; item; item = item->parentItem())
            if (item->objectName().startsWith(QStringLiteral("boardCard_")))
                return item->objectName();
        return QString();
    };
    QStringList walked{cardOf(stops.front())};
    for (int press = 0; press < 400; ++press) {
        window.press(Qt::Key_Tab);
        QQuickItem *now = window.context->window()->activeFocusItem();
        if (!now || !column->isAncestorOf(now))
            break;
        const QString card = cardOf(now);
        if (!card.isEmpty() && card != walked.back())
            walked << card;
    }
    EXPECT_EQ(walked, expected);
}

// The project opened again over its loaded tasks is made in one go, rows included, and its list lays
// out before those rows are built: it makes only the rows that fill its view (it took every row as
// empty and made all 2,000 rows of a big project, seconds and a gigabyte of memory).
TEST_F(ProjectPageWindowTest, OpenedAgainOverItsLoadedTasksTheListMakesOnlyTheRowsThatFillTheView)
{
    for (int i = 0; i < 300; ++i) {
        const std::string id = QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        window.service.entities().create(
            QStringLiteral("tasks"), window.adaId,
            {{"id", id}, {"title", "Plant " + id}, {"project_id", "garden"}, {"sort_order", (i + 1) * 10}});
    }
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->go(QStringLiteral("/projects/garden"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_p000")) != nullptr; }));
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectList")) == nullptr; }));
    QTest::qWait(500);

    // The page is made within the move itself; its list has had its first layout and nothing since.
    window.context->router()->go(QStringLiteral("/projects/garden"));
    QQuickItem *list = window.shownItem(QStringLiteral("projectList"));
    ASSERT_TRUE(list);
    const auto *rows = list->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(rows);
    const qsizetype made = rows->childItems().size();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100) << "rows made for a view of " << list->height() << " px";
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_p000")) != nullptr; }));
}

// The empty Notes tab offers "Add note": a note of the project opens at once.
TEST_F(ProjectPageWindowTest, TheEmptyNotesTabAddsANoteToTheProjectAndOpensIt)
{
    ASSERT_TRUE(openGarden());
    QQuickItem *switcher = window.shownItem(QStringLiteral("projectContentSwitch"));
    ASSERT_TRUE(switcher);
    const QPoint notesHalf = switcher->mapToScene(QPointF(switcher->width() * 0.75, switcher->height() / 2)).toPoint();
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, notesHalf);
    QQuickItem *add = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        add = window.shownItem(QStringLiteral("projectEmptyAction"));
        return add && add->property("text").toString() == QStringLiteral("+ Add note");
    }));
    window.click(add);
    std::optional<nlohmann::ordered_json> note;
    ASSERT_TRUE(waitUntil([&] {
        const auto notes = window.service.entities().all(QStringLiteral("notes"), window.adaId);
        if (!notes.empty())
            note = notes.front();
        return note.has_value();
    }));
    EXPECT_EQ(note->value("project_id", std::string()), "garden");
    EXPECT_EQ(note->value("title", std::string("-")), "");
    // Beside the project in the detail panel, or as its page: the caret waits in the title.
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
}

TEST_F(ProjectPageWindowTest, DraggingNotesFirstMakesItTheDefaultTabAndKeepsTheTasksShown)
{
    ASSERT_TRUE(openGarden());
    QQuickItem *switcher = window.shownItem(QStringLiteral("projectContentSwitch"));
    ASSERT_TRUE(switcher);
    QQuickWindow *shown = window.context->window();
    const QPoint notes = switcher->mapToScene(QPointF(switcher->width() * 0.75, switcher->height() / 2)).toPoint();
    const QPoint first = switcher->mapToScene(QPointF(2, switcher->height() / 2)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, notes);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, notes + (first - notes) * step / 10);
        QTest::qWait(15);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, first);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("projects"), QStringLiteral("garden"), "default_tab") == "notes"; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("taskRow_t1"))) << "the tasks stay on screen";

    // The Notes tab lists the project's notes under their sort.
    window.click(window.shownItem(QStringLiteral("projectContentSwitch")));
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Planting plan"}, {"content", ""}, {"project_id", "garden"}});
    detach(window.context->providers().notifier(notesProvider).silentRefresh(), QStringLiteral("test"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_n1")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectNoteSort")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("project_notes"), 1280);
}

// The Notes tab as a user works it: the notes under their header, a title's mention a chip with its
// preview card, a note dragged above another is
// stored there (the sort turns manual), no grips while find has a query or while notes are picked,
// two notes picked with Ctrl and archived from the bar, and "Add note" after the notes.
TEST_F(ProjectPageWindowTest, ProjectNotesReorderArePickedAndArchivedAndAddNoteFollowsThem)
{
    auto &entities = window.service.entities();
    for (const auto &[id, title, order] :
         {std::tuple{"n1", "Planting plan for [@Garden](project:garden)", 0},
          std::tuple{"n2", "Seed list", 1000}, std::tuple{"n3", "Compost", 2000}})
        entities.create(
            QStringLiteral("notes"), window.adaId,
            {{"id", id}, {"title", title}, {"content", ""}, {"project_id", "garden"}, {"sort_order", order}});
    ASSERT_TRUE(openGarden());
    window.context->window()->resize(1280, 800);
    QQuickItem *switcher = window.shownItem(QStringLiteral("projectContentSwitch"));
    ASSERT_TRUE(switcher);
    QTest::mouseClick(
        window.context->window(), Qt::LeftButton, {},
        switcher->mapToScene(QPointF(switcher->width() * 0.75, switcher->height() / 2)).toPoint());
    const auto row = [&](const char *id) {
        return window.shownItem(QStringLiteral("noteRow_") + QLatin1String(id));
    };
    ASSERT_TRUE(waitUntil([&] { return row("n1") && row("n2") && row("n3"); }));
    QQuickItem *add = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (add = window.shownItem(QStringLiteral("projectAddNote"))) != nullptr; }));
    for (const char *id : {"n1", "n2", "n3"})
        EXPECT_GT(add->mapToScene({}).y(), row(id)->mapToScene({}).y()) << "\"Add note\" follows the notes";
    // The mention in a title is a chip; resting on it opens its preview card.
    QQuickItem *chip = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (chip = window.shownItem(QStringLiteral("noteTitleMention_0"))) != nullptr; }));
    window.hover(chip);
    QQuickItem *card = nullptr;
    EXPECT_TRUE(
        waitUntil([&] { return (card = window.shownItem(QStringLiteral("mentionCard"))) != nullptr; }));
    saveThemeShots(window, QStringLiteral("project_notes_mention_card"), 1280);
    QTest::mouseMove(window.context->window(), QPoint(1200, 780));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mentionCard")) == nullptr; }));
    saveThemeShots(window, QStringLiteral("project_notes_list"), 1280);
    saveThemeShots(window, QStringLiteral("project_notes_list"), 480);
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return row("n1") && row("n3"); }));

    const auto grip = [&](const char *id) {
        QQuickItem *shown = window.shownItem(QStringLiteral("dragHandle_") + QLatin1String(id));
        return shown && shown->opacity() == 1.0 ? shown : nullptr;
    };
    // Find with a query holds the rows in place.
    QQuickItem *pageItem = window.shownItem(QStringLiteral("projectPage"));
    ASSERT_TRUE(pageItem);
    auto *page = qobject_cast<ProjectPageModel *>(pageItem->property("pageModel").value<QObject *>());
    ASSERT_TRUE(page);
    window.press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return page->findOpen(); }));
    window.type(QStringLiteral("seed"));
    ASSERT_TRUE(waitUntil([&] { return page->findMatchCount() == 1; }));
    window.hover(row("n3"));
    QTest::qWait(200);
    EXPECT_FALSE(grip("n3")) << "no grip while find has a query";
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !page->findOpen(); }));
    QQuickItem *focused = window.context->window()->activeFocusItem();
    EXPECT_FALSE(focused && focused->objectName() == QStringLiteral("findQuery"))
        << "the field gives the keys back";

    // The top note dragged below the last one: it is stored last and the list shows it there.
    const auto topDown = [&] {
        std::vector<std::string> ids{"n1", "n2", "n3"};
        std::ranges::sort(ids, [&](const std::string &a, const std::string &b) {
            return row(a.c_str())->mapToScene({}).y() < row(b.c_str())->mapToScene({}).y();
        });
        return ids;
    };
    const std::vector<std::string> before = topDown();
    const char *moved = before.front().c_str();
    window.hover(row(moved));
    QQuickItem *handle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (handle = grip(moved)) != nullptr; }));
    const QPoint from = StandInWindow::centreOf(handle);
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(window.context->window(), from + QPoint(0, 4 * step));
        QTest::qWait(15);
    }
    // The dragged row's place closes up; the last row's lower half takes it.
    QTest::qWait(100);
    QQuickItem *last = row(before.back().c_str());
    const QPoint onto = last->mapToScene(QPointF(last->width() / 2, last->height() * 0.8)).toPoint();
    const QPoint at = from + QPoint(0, 12);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window.context->window(), at + (onto - at) * step / 10);
        QTest::qWait(15);
    }
    QTest::qWait(100);
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, onto);
    const auto order = [&](const std::string &id) {
        const auto stored =
            entities.current(QStringLiteral("notes"), window.adaId, QString::fromStdString(id));
        return stored ? stored->value("sort_order", 0.0) : 0.0;
    };
    EXPECT_TRUE(waitUntil([&] { return order(moved) > order(before[1]) && order(moved) > order(before[2]); }))
        << order(moved) << " " << order(before[1]) << " " << order(before[2]);
    EXPECT_TRUE(waitUntil([&] { return page->noteSortName() == QStringLiteral("manual"); }));
    EXPECT_TRUE(waitUntil([&] {
        return topDown() == std::vector<std::string>{before[1], before[2], before[0]};
    })) << "the list shows the new order";

    // Ctrl picks two notes; the bar offers the notes' actions; Archive archives them.
    QTest::qWait(400); // the double-tap guard
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::ControlModifier,
                      StandInWindow::centreOf(row("n1")));
    QQuickItem *count = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (count = window.shownItem(QStringLiteral("selectionCount"))) != nullptr; }));
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, StandInWindow::centreOf(row("n2")));
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == u"2 selected"; }));
    EXPECT_TRUE(window.location().startsWith(QStringLiteral("/projects/garden"))) << "a pick opens nothing";
    window.hover(row("n3"));
    QTest::qWait(200);
    EXPECT_FALSE(grip("n3")) << "no grip while notes are picked";
    for (const char *entry : {"bulk_toggle_pin", "bulk_move", "bulk_archive", "bulk_delete"})
        EXPECT_TRUE(window.shownItem(QString::fromLatin1(entry))) << entry;
    window.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == u"3 selected"; }))
        << "select all walks the project's notes";
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, StandInWindow::centreOf(row("n3")));
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == u"2 selected"; }));
    saveThemeShots(window, QStringLiteral("project_notes_selection"), 1280);
    window.click(window.shownItem(QStringLiteral("bulk_archive")));
    const auto archived = [&](const char *id) {
        const auto stored = entities.current(QStringLiteral("notes"), window.adaId, QString::fromLatin1(id));
        return stored && stored->contains("archived_at") && !stored->at("archived_at").is_null();
    };
    EXPECT_TRUE(waitUntil([&] { return archived("n1") && archived("n2"); }, std::chrono::seconds(5)));
    EXPECT_FALSE(archived("n3"));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));

    // "Add note" by the keyboard: a new note of the project.
    ASSERT_TRUE(
        waitUntil([&] { return (add = window.shownItem(QStringLiteral("projectAddNote"))) != nullptr; }));
    add->forceActiveFocus();
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &note : entities.all(QStringLiteral("notes"), window.adaId))
            if (note.value("title", std::string("-")).empty() &&
                note.value("project_id", std::string()) == "garden")
                return true;
        return false;
    }));
}

// More completed tasks than one page: with "Show completed" on, the completed group ends with "Show
// older completed tasks", which loads the project's older ones and goes once none are left.
TEST_F(ProjectPageWindowTest, TheCompletedGroupLoadsTheProjectsOlderCompletedTasks)
{
    auto &entities = window.service.entities();
    for (int i = 0; i < 55; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        const QDateTime done(QDate::currentDate().addDays(-1 - i), QTime(12, 0));
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id.toStdString()},
                         {"title", QStringLiteral("Done %1").arg(i).toStdString()},
                         {"project_id", "garden"},
                         {"sort_order", i},
                         {"completed_at", done.toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    }
    ASSERT_TRUE(openGarden());
    QQuickItem *pageItem = window.shownItem(QStringLiteral("projectPage"));
    ASSERT_TRUE(pageItem);
    auto *page = qobject_cast<ProjectPageModel *>(pageItem->property("pageModel").value<QObject *>());
    ASSERT_TRUE(page);
    ASSERT_TRUE(chooseViewOption(QStringLiteral("projectShowCompleted")));
    ASSERT_TRUE(waitUntil([&] { return page->showCompleted() && page->completedCount() == 50; }))
        << page->completedCount();
    window.waitUntilStill();
    if (QQuickItem *scrim = window.shownItem(QStringLiteral("projectOptionsScrim")))
        QTest::mouseClick(window.context->window(), Qt::LeftButton, {},
                          scrim->mapToScene(QPointF(scrim->width() - 20, scrim->height() - 20)).toPoint());
    QQuickItem *list = window.shownItem(QStringLiteral("projectList"));
    ASSERT_TRUE(list);
    QQuickItem *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return (button = window.shownItem(QStringLiteral("showOlderButton"))) != nullptr;
    }));
    window.click(button);
    EXPECT_TRUE(waitUntil([&] { return page->completedCount() == 55; })) << page->completedCount();
    EXPECT_TRUE(waitUntil([&] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return window.shownItem(QStringLiteral("taskRow_c54")) != nullptr &&
               window.shownItem(QStringLiteral("showOlderButton")) == nullptr;
    })) << "the oldest shows and the footer goes";
}

TEST_F(ProjectPageWindowTest, ABoardColumnsAddTaskAddsIntoItsSectionAndFindTintsTheCards)
{
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(chooseViewOption(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
    QQuickItem *add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = window.shownItem(QStringLiteral("columnAddTask_harvest"))); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("columnAddTask_none"))) << "\"No Section\" has one too";
    EXPECT_TRUE(add->property("activeFocusOnTab").toBool()) << "a Tab stop";
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(add);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Add task"))
        << "the round plus is named for a screen reader";

    window.click(add);
    QuickAddComposerState *composer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (composer = shownComposer()); }));
    EXPECT_EQ(composer->sectionId(), std::optional<QString>(QStringLiteral("harvest")));
    window.type(QStringLiteral("Water the beans"));
    window.press(Qt::Key_Return, Qt::ControlModifier);
    QString created;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (row.value("title", std::string()) == "Water the beans") {
                created = QString::fromStdString(row.value("id", std::string()));
                return row.value("section_id", std::string()) == "harvest" &&
                       row.value("project_id", std::string()) == "garden";
            }
        return false;
    })) << "the task is made in the column's section";
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *card = window.shownItem(QStringLiteral("boardCard_") + created);
        QQuickItem *column = window.shownItem(QStringLiteral("boardColumn_harvest"));
        return card && column && column->isAncestorOf(card);
    })) << "its card shows in that column";

    // Find on the board tints the matching cards; the current one is marked.
    window.press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectFindBar")) != nullptr; }));
    window.type(QStringLiteral("bea"));
    QQuickItem *findBar = window.shownItem(QStringLiteral("projectFindBar"));
    EXPECT_TRUE(waitUntil([&] { return findBar->property("matchCount").toInt() == 2; }));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *pick = window.shownItem(QStringLiteral("boardCard_t3"));
        QQuickItem *water = window.shownItem(QStringLiteral("boardCard_") + created);
        return pick && water && !pick->property("findKind").toString().isEmpty() &&
               !water->property("findKind").toString().isEmpty() &&
               pick->property("findKind") != water->property("findKind");
    }));
    EXPECT_EQ(window.shownItem(QStringLiteral("boardCard_t2"))->property("findKind").toString(), QString());
    QTest::mouseMove(window.context->window(), QPoint(1200, 780));
    saveThemeShots(window, QStringLiteral("project_board_find"), 1280);
    saveThemeShots(window, QStringLiteral("project_board_find"), 480);
    window.context->window()->resize(1280, 800);
}

TEST_F(ProjectPageWindowTest, TheSidebarRowMenuRenamesTheProjectAndDeletesItAfterACountedConfirmation)
{
    ASSERT_TRUE(openGarden());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_t3")) != nullptr; }));
    OverlayStack &overlays = window.overlays();

    // "Edit" opens the editor titled "Edit project"; the new name is sent.
    ASSERT_NE(chooseFromMenu(window.shownItem(QStringLiteral("projectRow_garden")), Qt::RightButton,
                             QStringLiteral("edit")),
              0);
    QQuickItem *name = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (name = window.shownItem(QStringLiteral("nameField"))) && name->hasActiveFocus(); }));
    QString title;
    for (QQuickItem *item = name; item && title.isEmpty(); item = item->parentItem())
        if (QObject *form = item->property("form").value<QObject *>())
            title = form->property("title").toString();
    EXPECT_EQ(title, QStringLiteral("Edit project"));
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("Allotment"));
    window.click(window.shownItem(QStringLiteral("primaryButton")));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("projects"), QStringLiteral("garden"), "name") == "Allotment"; }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("nameField")); }));
    window.settleRequests();

    // "Delete" counts the sections and tasks that are known; declining keeps everything.
    ASSERT_NE(chooseFromMenu(window.shownItem(QStringLiteral("projectRow_garden")), Qt::RightButton,
                             QStringLiteral("delete")),
              0);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dialogMessage")) != nullptr; }));
    EXPECT_EQ(shownText("dialogTitle"), QStringLiteral("Delete project?"));
    EXPECT_EQ(shownText("dialogMessage"),
              QStringLiteral("Its 2 sections are deleted with it. Its 3 tasks move to Inbox. This cannot be undone."));
    saveThemeShots(window, QStringLiteral("project_delete_confirm"), 1280);
    overlays.closeWithValue(overlays.topId(), false);
    QTest::qWait(200);
    EXPECT_EQ(window.location(), QStringLiteral("/projects/garden"));

    // Confirmed while its page is open: Today opens and the project goes.
    ASSERT_NE(chooseFromMenu(window.shownItem(QStringLiteral("projectRow_garden")), Qt::RightButton,
                             QStringLiteral("delete")),
              0);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dialogMessage")) != nullptr; }));
    overlays.closeWithValue(overlays.topId(), true);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("projects"), window.adaId, QStringLiteral("garden"));
    }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectRow_garden")); }));
}

TEST_F(ProjectPageWindowTest, TheDrawersProjectRowMenuArchivesTheOpenProjectAndClosesTheDrawer)
{
    ASSERT_TRUE(openGarden());
    QQuickWindow *shown = window.context->window();
    shown->resize(480, 800);
    // A project's page has Back, not Menu: the drawer is opened as a top-level page's Menu opens it.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("backButton")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("headerMenuButton")));
    qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame())->openDrawer();
    auto *drawer = shown->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() == 1.0; }));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("drawerProjectRow_garden"))); }));
    StandInWindow::bringIntoView(row);

    // A press and hold opens the row's menu.
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    QTest::mousePress(shown, Qt::LeftButton, {}, StandInWindow::centreOf(row));
    QTest::qWait(1000);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, StandInWindow::centreOf(row));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    QTest::qWait(200);
    saveThemeShots(window, QStringLiteral("drawer_project_menu"), 480);
    // The menu lies above the drawer: Escape closes the menu and leaves the drawer out, and a click
    // on a row reaches the menu rather than the drawer below it.
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() == before; })) << "Escape closes the menu";
    QTest::qWait(300);
    EXPECT_TRUE(drawer->property("opened").toBool()) << "the drawer stays out";
    // The keys went back into the drawer, which keeps its focused row in view.
    StandInWindow::bringIntoView(row);
    QTest::qWait(300);
    QTest::mousePress(shown, Qt::LeftButton, {}, StandInWindow::centreOf(row));
    QTest::qWait(1000);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, StandInWindow::centreOf(row));
    QQuickItem *archive = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (archive = window.shownItem(QStringLiteral("choiceMenuRow_archive"))); }));
    QTest::qWait(200);
    window.click(archive);
    EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); })) << "the drawer closes";
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] {
        const auto project = window.service.entities().current(QStringLiteral("projects"), window.adaId, QStringLiteral("garden"));
        return project && project->contains("archived_at") && !(*project)["archived_at"].is_null();
    })) << "archived without a confirmation";
    shown->resize(1280, 800);
}

TEST_F(ProjectPageWindowTest, AnUnknownProjectIsNotFoundAndGoesBackToToday)
{
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/projects/nowhere"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectGoBack")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("projectGoBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// The project's connections close its page: its tasks are its structure's other end, and a note the
// service found shows among the links to it.
TEST_F(ProjectPageWindowTest, TheConnectionsPanelClosesTheList)
{
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "plan"}, {"title", "Planting plan"}, {"content", "Rows"}});
    const auto link = window.service.entities().create(
        QStringLiteral("links"), window.adaId,
        {{"source_type", "note"}, {"source_id", "plan"}, {"target_type", "project"}, {"target_id", "garden"},
         {"link_type", "mention"}, {"relation_type", nullptr}, {"source_kind", "system"},
         {"relationship_state", "established"}, {"explanation", nullptr}, {"context_snippet", nullptr}});
    ASSERT_TRUE(openGarden());
    const QString row = QStringLiteral("linkRow:backlink:") + QString::fromStdString(link.at("id").get<std::string>());
    QQuickItem *list = window.shownItem(QStringLiteral("projectList"));
    ASSERT_TRUE(list);
    // The section follows the last row; on a project page it opens only when asked.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QQuickItem *header = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (header = window.shownItem(QStringLiteral("connectionsSectionHeader"))) != nullptr; }));
    EXPECT_TRUE(
        waitUntil([&] { return header->property("label").toString() == QStringLiteral("1 connection"); }));
    EXPECT_FALSE(window.shownItem(row));
    window.click(header);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    EXPECT_EQ(window.shownItem(row)->property("label").toString(), QStringLiteral("Planting plan. Found by Quellory. Linked"));
    QTest::qWait(300);
    window.click(window.shownItem(row));
    // A mention in a note opens the note where it names the project.
    EXPECT_TRUE(waitUntil([&] { return window.context->router()->location() == QStringLiteral("/notes/plan?mention=garden"); }))
        << window.context->router()->location().toStdString();
}

} // namespace
} // namespace quellory::testing
