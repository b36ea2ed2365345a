// The saved-filter editor drawn over its form: chips, buttons, the task-only conditions, Apply, the
// overlay host, and a screenshot.

#include "features/filters/filter_editor_form.h"
#include "features/filters/public/filter_editor_surface.h"
#include "features/organisation/public/tag_collections.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/ui/overlay_stack.h"
#include "tests/support/run_task.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// The module names otherwise appear only inside the QML strings below, where the linker cannot see
// them. These lines pull the statically linked plugins into the binary, so the QML imports can be
// resolved at run time.
Q_IMPORT_QML_PLUGIN(Quellory_Filters_EditorPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_AppearancePlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_SurfacesPlugin)

namespace quellory::testing {
namespace {

// The form and theme are required properties: creation fails unless both are supplied up front,
// which open() does through the initial properties.
const char *const editorQml = R"(
import QtQuick
import Quellory.Filters.Editor

Window {
    required property QtObject editorForm
    required property QtObject editorTheme
    width: 480
    height: 1000
    color: editorTheme.background
    SavedFilterEditor {
        x: 20
        y: 20
        form: editorForm
        theme: editorTheme
    }
}
)";

// The host receives the editor through `components`, keyed by name. The entry is a Component, a
// template that is instantiated on demand, so no editor exists until one is opened.
const char *const hostQml = R"(
import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Filters.Editor

Window {
    required property QtObject overlayStack
    required property QtObject overlaySurfaces
    required property QtObject overlayTheme
    width: 800
    height: 900
    color: overlayTheme.background
    OverlayHost {
        anchors.fill: parent
        stack: overlayStack
        surfaces: overlaySurfaces
        theme: overlayTheme
        components: ({ "SavedFilterEditor": editorContent })
    }
    Component {
        id: editorContent
        SavedFilterEditorSurface { theme: overlayTheme }
    }
}
)";

// The last match in tree order: a rebuilt chip row adds its new chips after the old ones, which
// linger until their deferred deletion.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // The root itself is the first candidate, and each later match in the walk replaces the one
    // before. The result is null when nothing matches, so callers check it or rely on the item
    // being there.
    QQuickItem *found = root->objectName() == name ? root : nullptr;
    for (auto *child : root->childItems()) {
        if (auto *inner = findItem(child, name))
            found = inner;
    }
    return found;
}

QString screenshotDir()
{
    // The build directory is a string literal joined to the path at compile time. mkpath creates
    // missing parents and also succeeds when the directory is already there.
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// The constructor builds only the form; the window appears with open(). item(), click() and
// shown() search that window, so a test has to call open() first.
class SavedFilterEditorQmlTest : public ::testing::Test {
protected:
    SavedFilterEditorQmlTest()
    {
        FilterEditorServices services;
        services.container = &container;
        // Answers the same label for whatever id is asked, so a tag can be set on the form
        // although the tags list is empty.
        services.tagName = [](const QString &) { return std::optional<QString>(QStringLiteral("Urgent")); };
        form = std::make_unique<FilterEditorForm>(services, std::nullopt);
    }

    // Returns nothing because the ASSERT macros leave the function with a plain return.
    void open()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The text is compiled from memory; the address only gives it a base for relative names
        // and a label in error messages.
        component.setData(editorQml, QUrl(QStringLiteral("qrc:/saved_filter_editor_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The root object belongs to the caller, hence the unique pointer. The pointers are cast
        // to QObject first so that the variants match the QObject type the properties declare. A
        // root that is not a window would give null and stop at the check below.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("editorForm"), QVariant::fromValue(static_cast<QObject *>(form.get()))},
             {QStringLiteral("editorTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Clicks and screenshots need a window that is really on screen, and the typed keys need
        // it to be active, so both are waited for here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        QTest::qWait(20);
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    void click(const QString &name)
    {
        // A rebuilt chip row lays its new chips out on the next frame.
        QTest::qWait(60);
        // Looked up only after the wait, and anew for each click, because a rebuilt row replaces
        // its chips and an older pointer could name one that is about to be deleted.
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        // Simulated clicks take window coordinates, so the centre is converted from the item's own
        // ones.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(10);
    }

    bool shown(const QString &name)
    {
        // Visibility counts hidden parents too: an item inside a hidden section is not shown. An
        // item that does not exist is also reported as not shown.
        QQuickItem *target = item(name);
        return target && target->isVisible();
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // window goes before the engine, form and theme it uses, and the form before the container it
    // points to.
    VirtualScheduler scheduler;
    // No service here: the tags list the form watches starts empty.
    ProviderContainer container{scheduler, {tagsCollectionProvider.overrideWithValue(nullptr)}};
    Theme theme;
    std::unique_ptr<FilterEditorForm> form;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SavedFilterEditorQmlTest, ChipsAndButtonsFollowTheForm)
{
    open();
    // The new form has neither a name nor a condition, so saving is disabled, and with nothing
    // chosen there is nothing to apply or clear.
    EXPECT_FALSE(item(QStringLiteral("primaryButton"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("applyButton")));
    EXPECT_FALSE(shown(QStringLiteral("clearButton")));
    EXPECT_EQ(item(QStringLiteral("validationMessage"))->property("text").toString(),
              QStringLiteral("Add a name and at least one condition to save."));
    // The divider sits 24 below the colour row and 16 above the preview.
    QQuickItem *colour = item(QStringLiteral("colorRow"));
    QQuickItem *divider = item(QStringLiteral("editorDivider"));
    QQuickItem *preview = item(QStringLiteral("preview"));
    ASSERT_TRUE(colour && divider && preview);
    // Measured from the bottom edge of the upper item to the top edge of the lower one, in scene
    // coordinates, so the gap does not depend on how the items are nested.
    EXPECT_EQ(divider->mapToScene({0, 0}).y() - colour->mapToScene({0, colour->height()}).y(), 24.0);
    EXPECT_EQ(preview->mapToScene({0, 0}).y() - divider->mapToScene({0, divider->height()}).y(), 16.0);
    // Without pickers to open, neither add button shows.
    EXPECT_FALSE(shown(QStringLiteral("whereChips_add")));
    EXPECT_FALSE(shown(QStringLiteral("tagChips_add")));

    // One condition is enough for Apply; saving still waits for a name, which is typed next.
    click(QStringLiteral("chip_task"));
    EXPECT_EQ(form->criteria().entityTypes, QStringList{"task"});
    EXPECT_TRUE(shown(QStringLiteral("applyButton")));

    QQuickItem *nameField = item(QStringLiteral("nameField"));
    // Key events go to the item with active focus, so the field takes it before the typing starts.
    nameField->forceActiveFocus();
    // Looping over a std::string leaves out the terminating zero, which a loop over the literal
    // itself would type as a sixth key.
    for (const char character : std::string("Focus"))
        QTest::keyClick(window.get(), character);
    EXPECT_EQ(form->name(), QStringLiteral("Focus"));
    EXPECT_TRUE(item(QStringLiteral("primaryButton"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("validationMessage")));

    click(QStringLiteral("chip_high"));
    click(QStringLiteral("chip_today"));
    form->setColor(QStringLiteral("#587C5F"));
    // The add buttons are hidden here, so places and tags cannot be picked by clicking and are set
    // on the form directly.
    form->setLocation({QStringLiteral("a1")}, {});
    form->setTags({QStringLiteral("t1")});
    // Gives the rows rebuilt by these setters time to lay out before the window is grabbed.
    QTest::qWait(30);
    EXPECT_EQ(form->criteria().priorities, QStringList{"high"});
    EXPECT_EQ(form->criteria().dueDatePreset, DueDatePreset::today);
    // Checks only that the picture was written; it is not compared with another one.
    EXPECT_TRUE(window->grabWindow().save(screenshotDir() + QStringLiteral("/filter_editor_new_light.png")));

    // Notes alone: the task-only conditions go, and with them the chosen ones.
    click(QStringLiteral("chip_note"));
    // Type chips toggle. Adding notes gives task and note, and the next click on the task chip
    // takes tasks out again, leaving notes alone.
    EXPECT_EQ(form->criteria().entityTypes, (QStringList{"task", "note"}));
    click(QStringLiteral("chip_task"));
    EXPECT_EQ(form->criteria().entityTypes, QStringList{"note"});
    EXPECT_FALSE(shown(QStringLiteral("dateChips")));
    // "high" was chosen above, so an empty list shows the choice was cleared and not merely
    // hidden, where it would go on filtering unseen.
    EXPECT_TRUE(form->criteria().priorities.isEmpty());

    // Apply ends the form with its own kind of outcome, read from the form itself because no
    // overlay is involved in this test.
    click(QStringLiteral("applyButton"));
    ASSERT_TRUE(form->outcome());
    EXPECT_TRUE(std::holds_alternative<FilterApplied>(*form->outcome()));
}

TEST(SavedFilterEditorSurfaceQmlTest, TheEditorOpensInTheOverlayHostAndCancelClosesIt)
{
    OverlayStack stack;
    Theme theme;
    // Nothing here ties the theme to the window, so its width is set by hand to the 800 of the QML
    // above.
    theme.setWindowWidth(800);
    Surfaces surfaces(&stack, &theme);
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {tagsCollectionProvider.overrideWithValue(nullptr)});
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(hostQml, QUrl(QStringLiteral("qrc:/saved_filter_editor_host_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("overlayStack"), QVariant::fromValue(static_cast<QObject *>(&stack))},
         {QStringLiteral("overlaySurfaces"), QVariant::fromValue(static_cast<QObject *>(&surfaces))},
         {QStringLiteral("overlayTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    FilterEditorServices services;
    services.container = &container;
    // The result is kept and not waited for: it arrives only when the editor closes, and Cancel
    // has yet to be pressed.
    auto opened = openFilterEditor(&surfaces, services, std::nullopt);
    // Lets the event loop run so the host can create and show the editor; the Cancel button does
    // not exist before that.
    QTest::qWait(300);
    QQuickItem *cancel = findItem(window->contentItem(), QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(
        window->grabWindow().save(screenshotDir() + QStringLiteral("/filter_editor_surface_light.png")));
    // Emits the button's signal by name, so this step does not depend on where the button is
    // drawn.
    QMetaObject::invokeMethod(cancel, "clicked");
    // Now the pending result can finish. Cancelling gives an empty outcome, and the stack must
    // hold no overlay afterwards.
    const auto outcome = runToEnd(std::move(opened));
    EXPECT_FALSE(outcome);
    EXPECT_EQ(stack.count(), 0);
}

} // namespace
} // namespace quellory::testing
