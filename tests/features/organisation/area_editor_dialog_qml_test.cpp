// The editor dialog over its form: typing, Enter, the primary button's state, and a screenshot.

#include "features/organisation/editor/area_project_editor.h"
#include "tests/support/qml_items.h"
#include "features/organisation/public/area_project_editor_surface.h"
#include "ui/appearance/icon_catalog.h"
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

// Statically linked QML plugins have to be imported by name, or the import lines in the QML texts
// below would not resolve. The macro belongs at file scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(Quellory_Organisation_EditorPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_AppearancePlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_SurfacesPlugin)

namespace quellory::testing {
namespace {

// The form and theme are required properties, so creating the window fails unless both are passed
// in at creation.
const char *const dialogQml = R"(
import QtQuick
import Quellory.Organisation.Editor

Window {
    required property QtObject editorForm
    required property QtObject editorTheme
    width: 440
    height: 420
    color: editorTheme.background
    AreaProjectEditorDialog {
        x: 20
        y: 20
        form: editorForm
        theme: editorTheme
    }
}
)";

// The window's overlay host with the editor registered as its "AreaProjectEditor" content.
const char *const hostQml = R"(
import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Organisation.Editor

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
        components: ({ "AreaProjectEditor": editorContent })
    }
    Component {
        id: editorContent
        AreaProjectEditorSurface { theme: overlayTheme }
    }
}
)";

class AreaEditorDialogTest : public ::testing::Test {
protected:
    // The ASSERT macros return from this function only, so a failure here does not stop the test
    // that called it.
    void open()
    {
        // The import path has to be set before the component is compiled, as the imports are
        // resolved then.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(dialogQml, QUrl(QStringLiteral("qrc:/area_editor_dialog_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The casts to QObject* make the variants match the QtObject properties. If the root
        // object were not a window, the cast would give null and the check below would catch it.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("editorForm"), QVariant::fromValue(static_cast<QObject *>(&form))},
             {QStringLiteral("editorTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Key events need an active window with a focused item. The short wait lets the event loop
        // handle the activation before a test types.
        window->requestActivate();
        QTest::qWait(20);
    }

    void type(const QString &text)
    {
        // Characters are sent as Latin-1, so text outside that range cannot be typed with this
        // helper.
        for (const QChar character : text)
            QTest::keyClick(window.get(), character.toLatin1());
    }

    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QLatin1String(name)); }

    // Members are destroyed in reverse order, so the window goes first, while the engine, form and
    // theme that its QML uses still exist. Keep the window last.
    Theme theme;
    AreaProjectEditorForm form{AreaProjectEditorRequest{}};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// The steps build on one another: the blanks typed first stay in the field when the name is added.
TEST_F(AreaEditorDialogTest, TypingEnablesCreateAndEnterSaves)
{
    open();
    QQuickItem *primary = item("primaryButton");
    QQuickItem *nameField = item("nameField");
    ASSERT_TRUE(primary && nameField);
    EXPECT_EQ(primary->property("text").toString(), QStringLiteral("Create"));
    EXPECT_FALSE(primary->isEnabled());
    EXPECT_TRUE(nameField->hasActiveFocus());

    // Enter on a blank name does nothing.
    type(QStringLiteral("  "));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(form.isFinished());
    EXPECT_FALSE(primary->isEnabled());

    type(QStringLiteral("Home "));
    EXPECT_TRUE(primary->isEnabled());
    form.setColor(QStringLiteral("#587C5F"));
    QQuickItem *preview = item("previewIcon");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->property("text").toString(), QString()) << "no icon chosen yet";
    // The catalogue has to be installed before the icon is chosen, since the preview and the
    // expected glyph both look the name up in it.
    installIconCatalogue();
    form.setIcon(QStringLiteral("home"));
    // Gives the bindings time to update before the preview's text is read.
    QTest::qWait(30);
    EXPECT_EQ(preview->property("text").toString(), iconEntryByName(QStringLiteral("home"))->glyph.text())
        << "the preview shows the icon";

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grabWindow().save(dir + QStringLiteral("/area_editor_new_light.png")));

    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(form.outcome());
    // The field holds "  Home " by now, with the blanks from before and the one after; the outcome
    // carries the trimmed name.
    EXPECT_EQ(form.outcome()->name, QStringLiteral("Home"));
    EXPECT_EQ(form.outcome()->icon, std::optional<QString>(QStringLiteral("home")));
}

// Runs the whole path from the call that opens the editor, through the overlay host, to the result
// handed back when Enter is pressed.
TEST(AreaEditorSurfaceQmlTest, TheEditorOpensInTheOverlayHostAndEnterClosesIt)
{
    // The order of these locals matters: the surfaces point to the stack and theme, and the window
    // declared last is destroyed before all of them.
    OverlayStack stack;
    Theme theme;
    // The theme is told the same width as the host window in the QML text, 800.
    theme.setWindowWidth(800);
    Surfaces surfaces(&stack, &theme);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(hostQml, QUrl(QStringLiteral("qrc:/area_editor_host_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("overlayStack"), QVariant::fromValue(static_cast<QObject *>(&stack))},
         {QStringLiteral("overlaySurfaces"), QVariant::fromValue(static_cast<QObject *>(&surfaces))},
         {QStringLiteral("overlayTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->requestActivate();

    // The task stays open until the editor is closed, so it is kept here and awaited only after
    // Enter. Waiting for it now would block the test.
    auto opened = showAreaProjectEditor(&surfaces, AreaProjectEditorRequest{});
    QTest::qWait(50);
    QQuickItem *nameField = findItem(window->contentItem(), QStringLiteral("nameField"));
    ASSERT_TRUE(nameField);
    // Focus is set explicitly, so the typing does not depend on where the host puts it on opening.
    nameField->forceActiveFocus();
    for (const char character : std::string("Work"))
        QTest::keyClick(window.get(), character);
    // A longer wait lets the surface settle before the picture is taken.
    QTest::qWait(300);
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grabWindow().save(dir + QStringLiteral("/area_editor_surface_light.png")));

    // The surface frame names the editor; its content does not repeat the title.
    QQuickItem *frameTitle = findItem(window->contentItem(), QStringLiteral("surfaceTitle"));
    ASSERT_TRUE(frameTitle);
    EXPECT_EQ(frameTitle->property("text").toString(), QStringLiteral("New area"));
    QQuickItem *contentTitle = findItem(window->contentItem(), QStringLiteral("editorTitle"));
    // Either is accepted: the content may have no title item at all, or have one that is hidden.
    EXPECT_TRUE(!contentTitle || !contentTitle->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Return);
    const auto outcome = runToEnd(std::move(opened));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->name, QStringLiteral("Work"));
    // Closing must also take the entry off the stack, not only hand back the result.
    EXPECT_EQ(stack.count(), 0);
}

} // namespace
} // namespace quellory::testing
