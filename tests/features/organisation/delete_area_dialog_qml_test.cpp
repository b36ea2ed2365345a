// The sheet that picks where a deleted area's projects go, drawn by the window's overlay host the way
// the application registers it (by URL): selection, Delete's answer, Cancel and Escape, a screenshot.

#include "features/organisation/areas/area_menu.h"
#include "tests/support/qml_items.h"
#include "platform/ui/overlay_stack.h"
#include "tests/support/run_task.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "core/items/organisation/organisation_data.h"

#include <QColor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// In a static build nothing else refers to these plugins, so without the macros the linker may
// leave them out and the QML imports would fail at run time.
Q_IMPORT_QML_PLUGIN(Quellory_Organisation_EditorPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_AppearancePlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_SurfacesPlugin)

namespace quellory::testing {
namespace {

// A small window with the overlay host in it. The three objects are required properties and have
// to be supplied at creation. The key in components is the name under which the host finds the
// sheet, and the parentheses make the braces an object literal rather than a block of code.
const char *const hostQml = R"(
import QtQuick
import Quellory.Ui.Surfaces

Window {
    required property QtObject overlayStack
    required property QtObject overlaySurfaces
    required property QtObject overlayTheme
    width: 800
    height: 600
    color: overlayTheme.background
    OverlayHost {
        anchors.fill: parent
        stack: overlayStack
        surfaces: overlaySurfaces
        theme: overlayTheme
        components: ({
            DeleteAreaDialog: Qt.createComponent("qrc:/qt/qml/Quellory/Organisation/Editor/DeleteAreaDialog.qml")
        })
    }
}
)";

// Gives the icon in its stored form, the code point as decimal text. The index isn't checked and
// must lie within knownIcons().
QString storedIconOf(int index)
{
    return QString::number(knownIcons()[std::size_t(index)].codePoint);
}

// Three areas: "Home" with a colour and a known icon, "Work" with neither, "Side" with a colour only.
DeleteAreaDialogRequest threeCandidates()
{
    AreaWithProjectsList candidates;
    const struct {
        const char *id;
        const char *name;
        // A missing colour or icon stays nullopt, so the sheet's fallbacks are exercised as well
        // as the stored values.
        std::optional<QString> color;
        std::optional<QString> icon;
    } areas[] = {
        {"a1", "Home", QStringLiteral("#587C5F"), storedIconOf(1)},
        {"a2", "Work", std::nullopt, std::nullopt},
        {"a3", "Side", QStringLiteral("#995C74"), std::nullopt},
    };
    for (const auto &row : areas) {
        AreaWithProjects area;
        area.id = QString::fromLatin1(row.id);
        area.name = QString::fromLatin1(row.name);
        area.color = row.color;
        area.icon = row.icon;
        candidates.push_back(std::make_shared<const AreaWithProjects>(area));
    }
    // The last member is the preselected area. It is the middle one, so a sheet that simply
    // selected the first row would fail.
    return {deleteAreaTexts(2, 3, 5), candidates, QStringLiteral("a2")};
}

// Shows a real window with the overlay host and drives it by mouse and keyboard. open() starts the
// sheet and returns the pending answer; the tests act on the window and then run that task to its
// end.
class DeleteAreaDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Matches the width of the window in the QML above, so the theme and the scene agree on
        // the layout.
        theme.setWindowWidth(800);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(hostQml, QUrl(QStringLiteral("qrc:/delete_area_dialog_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Required properties can't be set after creation, so they are passed in here. The window
        // refers to the fixture's own objects and doesn't own them.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("overlayStack"), QVariant::fromValue(static_cast<QObject *>(&stack))},
             {QStringLiteral("overlaySurfaces"), QVariant::fromValue(static_cast<QObject *>(&surfaces))},
             {QStringLiteral("overlayTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // An unexposed window isn't drawn, and the clicks and the screenshot depend on laid-out
        // items.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Key presses go to the active item, so Escape needs the window to be active.
        window->requestActivate();
        QTest::qWait(20);
    }

    QCoro::Task<std::optional<QString>> open()
    {
        // Puts the sheet on the stack at once; the wait that follows runs the event loop so that
        // its items exist when the tests look for them.
        auto picking = showDeleteAreaDialog(&surfaces, threeCandidates());
        QTest::qWait(50);
        return picking;
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    void click(QQuickItem *target)
    {
        // Turns the item's centre into window coordinates, so the click also works for nested
        // items. The target must not be null.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    bool isSelected(const char *id)
    {
        QQuickItem *row = item(QStringLiteral("candidate_") + QLatin1String(id));
        // A row that isn't found counts as not selected, so a false answer alone doesn't prove
        // that the row is there.
        return row && row->property("selected").toBool();
    }

    // Members are destroyed in reverse order: the window first, then the engine, then the
    // surfaces, theme and stack that the QML refers to. Moving the window up would leave it with
    // dangling objects on teardown.
    OverlayStack stack;
    Theme theme;
    Surfaces surfaces{&stack, &theme};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(DeleteAreaDialogTest, ShowsTheCandidatesAndDeleteAnswersTheRowPickedLast)
{
    auto picking = open();
    const DialogTexts texts = deleteAreaTexts(2, 3, 5);
    ASSERT_TRUE(item(QStringLiteral("deleteAreaTitle")));
    EXPECT_EQ(item(QStringLiteral("deleteAreaTitle"))->property("text").toString(), texts.title);
    EXPECT_EQ(item(QStringLiteral("deleteAreaMessage"))->property("text").toString(), texts.message);
    EXPECT_EQ(item(QStringLiteral("deleteAreaPickLabel"))->property("text").toString(),
              QStringLiteral("Move projects to"));

    // One row each, in order, the preselected one selected.
    const struct {
        const char *id;
        bool selected;
        // The area's own colour, or the theme's secondary ink for a2, which has none.
        QColor iconColor;
        std::optional<QString> icon;
    } rows[] = {
        {"a1", false, QColor(QStringLiteral("#587C5F")), storedIconOf(1)},
        {"a2", true, theme.inkSecondary(), std::nullopt},
        {"a3", false, QColor(QStringLiteral("#995C74")), std::nullopt},
    };
    // Starts below zero so that a first row at y 0 still passes; after that each row must lie
    // lower than the one before.
    double lastY = -1;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        QQuickItem *rowItem = item(QStringLiteral("candidate_") + QLatin1String(row.id));
        ASSERT_TRUE(rowItem);
        EXPECT_GT(rowItem->y(), lastY);
        lastY = rowItem->y();
        EXPECT_EQ(isSelected(row.id), row.selected);
        QQuickItem *icon = findItem(rowItem, QStringLiteral("candidateIcon"));
        ASSERT_TRUE(icon);
        // For a2 and a3 this is given nullopt, so the row has to show the same fallback glyph as
        // the shared look-up.
        const IconGlyph expected = iconForStoredCodePoint(row.icon);
        EXPECT_EQ(icon->property("text").toString(), expected.text());
        EXPECT_EQ(icon->property("color").value<QColor>(), row.iconColor);
    }
    QQuickItem *confirm = item(QStringLiteral("deleteAreaConfirm"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->property("text").toString(), QStringLiteral("Delete"));
    EXPECT_TRUE(confirm->isEnabled());

    QTest::qWait(400); // the entrance fade
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving an image doesn't create missing folders, so the path has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grabWindow().save(dir + QStringLiteral("/delete_area_dialog_light.png")));

    // The click moves the selection; Delete answers the row clicked last, not the preselected one.
    click(item(QStringLiteral("candidate_a1")));
    click(item(QStringLiteral("candidate_a3")));
    EXPECT_TRUE(isSelected("a3"));
    EXPECT_FALSE(isSelected("a1"));
    EXPECT_FALSE(isSelected("a2"));
    // Picking a row changes the selection and nothing more; the sheet stays open until Delete or a
    // way out is used.
    EXPECT_EQ(stack.count(), 1);

    click(confirm);
    // Closed before waiting, so a dialog that cannot reach its stack fails rather than hangs.
    ASSERT_EQ(stack.count(), 0);
    EXPECT_EQ(runToEnd(std::move(picking)), std::optional<QString>(QStringLiteral("a3")));
}

// Both ways out must answer nullopt, even with a row picked. That is what tells the caller not to
// delete, so it must not be confused with the preselected a2.
TEST_F(DeleteAreaDialogTest, CancelAndEscapeCloseWithoutAnArea)
{
    const struct {
        const char *name;
        bool escape;
    } cases[] = {{"cancel", false}, {"escape", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto picking = open();
        // A picked row does not survive a cancel.
        click(item(QStringLiteral("candidate_a1")));
        // Makes sure that there is a pick to discard; otherwise the empty answer would show less
        // than it claims.
        ASSERT_TRUE(isSelected("a1"));
        if (c.escape) {
            QTest::keyClick(window.get(), Qt::Key_Escape);
        } else {
            QQuickItem *cancel = item(QStringLiteral("deleteAreaCancel"));
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->property("text").toString(), QStringLiteral("Cancel"));
            click(cancel);
        }
        ASSERT_EQ(stack.count(), 0);
        EXPECT_EQ(runToEnd(std::move(picking)), std::nullopt);
        // Lets the event loop run between rounds, as the next one looks up items by the same names
        // in the same window.
        QTest::qWait(20);
    }
}

} // namespace
} // namespace quellory::testing
