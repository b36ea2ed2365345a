// ConditionalListenableBuilder drawn in a window: the child appears and goes with the test at each
// notice of the listened signal, survives rebuilds while the test holds, and nothing else rebuilds.

#include "tests/support/qml_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Needed for a static build, where the QML module is otherwise not linked in and its import fails.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// The window has level and note properties of the same names as the source's, so a test can change
// one that nobody listens to. The made and testRuns counters record how often the child was
// created and the test function ran.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    property int made: 0
    property int level: 0
    property string note: ""
    property int testRuns: 0
    width: 200
    height: 200

    QtObject {
        id: source
        objectName: "source"
        property int level: 0
        property string note: ""
    }

    ConditionalListenableBuilder {
        objectName: "plain"
        width: 100
        height: 100
        listenable: source
        signalName: "levelChanged"
        test: function() { window.testRuns++; return source.level > 2; }
        child: Component { Rectangle { objectName: "child"; Component.onCompleted: window.made++ } }
    }

    ConditionalListenableBuilder {
        objectName: "built"
        listenable: source
        signalName: "levelChanged"
        test: function() { return source.level > 2; }
        child: Component { Item { objectName: "handedChild" } }
        builder: Component {
            Item {
                objectName: "builderItem"
                property Item child
                property int calls: 0
                onChildChanged: calls++
            }
        }
    }
}
)";

using testing::findItem;

class ConditionalListenableBuilderQmlTest : public ::testing::Test {
protected:
    // The setup is here and not in a constructor so that the ASSERT macros can be used; a fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/conditional_builder_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        // The source belongs to the window's object tree, so this pointer is valid only as long as
        // the window is.
        source = window->findChild<QObject *>(QStringLiteral("source"));
        ASSERT_NE(source, nullptr);
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    int builds(const char *builder) { return item(QString::fromLatin1(builder))->property("builds").toInt(); }

    // The engine is declared before the window so that the window and its bindings are destroyed
    // first.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject *source = nullptr;
};

TEST_F(ConditionalListenableBuilderQmlTest, ChildFollowsTheTestAtEachNoticeAndSurvivesRebuilds)
{
    EXPECT_EQ(item(u"child"_qs), nullptr);
    EXPECT_EQ(builds("plain"), 1); // built once when complete

    // Each level differs from the one before, starting from 0, because setting an equal value
    // sends no change signal and the expected build count would be one too high. Going from 3 to 7
    // keeps the child, so made stays 1; 0 removes it, and 4 creates a second one.
    const struct {
        int level;
        bool shown;
        int made; // children made so far: a rebuild that still holds keeps the same child
    } steps[] = {{1, false, 0}, {3, true, 1}, {7, true, 1}, {0, false, 1}, {4, true, 2}};
    int expectedBuilds = 1;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.level);
        source->setProperty("level", step.level);
        ++expectedBuilds;
        EXPECT_EQ(builds("plain"), expectedBuilds);
        EXPECT_EQ(item(u"plain"_qs)->property("childShown").toBool(), step.shown);
        EXPECT_EQ(item(u"child"_qs) != nullptr, step.shown);
        EXPECT_EQ(window->property("made").toInt(), step.made);
    }
    EXPECT_EQ(item(u"child"_qs)->width(), 100); // the child fills the builder
}

TEST_F(ConditionalListenableBuilderQmlTest, OtherChangesNeitherRebuildNorRunTheTest)
{
    // The initial build has already run the test function, so the count is compared with this
    // baseline and not with 0.
    const int runs = window->property("testRuns").toInt();
    source->setProperty("note", u"unrelated"_qs);
    // 9 would pass the limit of 2 if the builder looked at the window's level instead of the
    // source's.
    window->setProperty("level", 9); // a change nobody listens to
    source->setObjectName(u"renamed"_qs);
    EXPECT_EQ(builds("plain"), 1);
    EXPECT_EQ(window->property("testRuns").toInt(), runs);
}

TEST_F(ConditionalListenableBuilderQmlTest, BuilderGetsTheChildOrNothing)
{
    // The builder's item exists even while the test is false; it is just handed no child. The same
    // pointer is used through all the level changes below, so the item must survive them.
    QQuickItem *builder = item(u"builderItem"_qs);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->property("child").value<QQuickItem *>(), nullptr);

    source->setProperty("level", 5);
    QQuickItem *handed = builder->property("child").value<QQuickItem *>();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->objectName(), u"handedChild"_qs);
    // Only the builder is drawn; the child is the builder's to place.
    EXPECT_FALSE(handed->isVisible());

    source->setProperty("level", 6);
    // Comparing pointers shows that a rebuild hands over the same child and not a new one that
    // looks alike.
    EXPECT_EQ(builder->property("child").value<QQuickItem *>(), handed);
    source->setProperty("level", 1);
    EXPECT_EQ(builder->property("child").value<QQuickItem *>(), nullptr);
}

} // namespace
} // namespace quellory
