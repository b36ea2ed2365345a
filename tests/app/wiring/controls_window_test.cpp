// The shared controls in a real main window over the stand-in service, driven as a user would:
// View options chooses the layout with its segmented control, F2 renames a row in place and Escape
// restores it, and quick find's search field clears and keeps the focus. Screenshots in both themes
// at a wide and a narrow size.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/fault_injection.h"

#include <QQmlEngine>
#include <QQmlError>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class ControlsWindowTest : public ::testing::Test {
protected:
    QString storedTitle(const QString &id)
    {
        const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
        return row ? QString::fromStdString((*row)["title"].get<std::string>()) : QString();
    }

    bool signedInOnToday()
    {
        window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
        window.seedTask(QStringLiteral("call"), QStringLiteral("Call the plumber"));
        return window.boot() && window.signIn() && waitUntil([&] { return shown(QStringLiteral("taskRow_water")); });
    }

    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    // Light and dark at 1280 x 800 and 480 x 800.
    void shoot(const QString &what)
    {
        for (int width : {1280, 480})
            saveThemeShots(window, what, width);
        window.context->window()->resize(1280, 800);
    }

    StandInWindow window;
};

TEST_F(ControlsWindowTest, ViewOptionsChoosesTheLayoutWithItsSegmentedControl)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->resize(1280, 800);
    window.click(shown(QStringLiteral("viewOptionsButton")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("layout_board")) != nullptr; }));
    QQuickItem *choice = shown(QStringLiteral("layoutChoice"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->height(), 32);
    shoot(QStringLiteral("view_options"));

    window.click(shown(QStringLiteral("layout_board")));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("boardColumn_Today")) != nullptr; }))
        << "the board replaces the list";
    choice->forceActiveFocus();
    window.press(Qt::Key_Left);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("todayList")) != nullptr; })) << "Left: back to the list";
    window.press(Qt::Key_Left); // the first option: nothing happens
    EXPECT_TRUE(shown(QStringLiteral("todayList")));
}

TEST_F(ControlsWindowTest, F2RenamesInPlaceAndEscapeRestoresTheTitle)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->resize(1280, 800);
    QQuickItem *row = shown(QStringLiteral("taskRow_call"));
    window.context->window()->requestActivate();
    row->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_F2);
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        field = shown(QStringLiteral("renameField"));
        return field && field->hasActiveFocus();
    }));
    window.type(QStringLiteral("Call the electrician"));
    shoot(QStringLiteral("inline_rename"));

    field->forceActiveFocus();
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("renameField")) == nullptr; }));
    QTest::qWait(300);
    EXPECT_EQ(storedTitle(QStringLiteral("call")), "Call the plumber") << "Escape saves nothing";
    EXPECT_EQ(window.shownItem(row, QStringLiteral("rowTitle"))->property("text").toString(), "Call the plumber");
}

TEST_F(ControlsWindowTest, QuickFindClearsItsFieldAndKeepsTheFocus)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    window.press(Qt::Key_K, Qt::ControlModifier);
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        field = shown(QStringLiteral("quickFindField"));
        return field && field->hasActiveFocus();
    }));
    window.type(QStringLiteral("wat"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchClear")) != nullptr; }));
    window.click(shown(QStringLiteral("searchClear")));
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("searchClear")) == nullptr; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindPanel")) == nullptr; }));
}

// A found task whose title holds a mention shows the mention as it reads, with the query marked.
TEST_F(ControlsWindowTest, QuickFindShowsAMentionInAFoundTitleAsItReads)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Call [@Ana](person:p1) about the trip"));
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *field = shown(QStringLiteral("quickFindField"));
        return field && field->hasActiveFocus();
    }));
    window.type(QStringLiteral("trip"));
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *row = shown(QStringLiteral("quickFindRow0"));
        title = row ? StandInWindow::shownItem(row, QStringLiteral("quickFindRowTitle")) : nullptr;
        return title && title->property("text").toString().contains(QStringLiteral("trip"));
    }));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Call @Ana about the <b>trip</b>"));
}

// A found item opened with Enter closes the palette, and its rows and chips go without a script error
// (the chips read the palette's model after it had gone).
TEST_F(ControlsWindowTest, OpeningAFoundItemClosesThePaletteWithoutAScriptError)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    window.press(Qt::Key_K, Qt::ControlModifier);
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        field = shown(QStringLiteral("quickFindField"));
        return field && field->hasActiveFocus();
    }));
    QStringList warnings;
    QObject::connect(qmlEngine(field), &QQmlEngine::warnings, [&](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings << error.toString();
    });
    window.type(QStringLiteral("plants"));
    ASSERT_TRUE(waitUntil([&] {
        return shown(QStringLiteral("quickFindRow0")) != nullptr &&
               shown(QStringLiteral("quickFindChips")) != nullptr;
    }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindPanel")) == nullptr; }));
    QTest::qWait(100);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// With the service out of reach, quick find still finds the tasks the device holds, typed or from a
// Recent chip, and says that some matches may be missing instead of "Search failed".
TEST_F(ControlsWindowTest, QuickFindAnswersFromTheStoreWhenTheServiceCannotBeReached)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    const auto openPalette = [&] {
        window.press(Qt::Key_K, Qt::ControlModifier);
        return waitUntil([&] {
            QQuickItem *field = shown(QStringLiteral("quickFindField"));
            return field && field->hasActiveFocus();
        });
    };
    const auto firstRowTitle = [&] {
        QQuickItem *row = shown(QStringLiteral("quickFindRow0"));
        QQuickItem *title = row ? StandInWindow::shownItem(row, QStringLiteral("quickFindRowTitle")) : nullptr;
        return title ? title->property("text").toString() : QString();
    };
    // Found once over the service and opened: "plants" becomes a Recent chip.
    ASSERT_TRUE(openPalette());
    window.type(QStringLiteral("plants"));
    ASSERT_TRUE(waitUntil([&] { return firstRowTitle() == QStringLiteral("Water the <b>plants</b>"); }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindPanel")) == nullptr; }));

    window.service.faults().arm({FaultKind::DropBeforeApply, 0, QStringLiteral("GET"), QStringLiteral("/search")});
    window.service.faults().arm(
        {FaultKind::DropBeforeApply, 0, QStringLiteral("GET"), QStringLiteral("/search/hybrid")});
    ASSERT_TRUE(openPalette());
    window.type(QStringLiteral("plumb"));
    EXPECT_TRUE(waitUntil([&] { return firstRowTitle() == QStringLiteral("Call the <b>plumb</b>er"); }, 20s))
        << firstRowTitle().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("quickFindDegraded")));
    EXPECT_FALSE(shown(QStringLiteral("quickFindRetry")));
    window.press(Qt::Key_Escape); // back to the idle view and its chips
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindRecent_plants")) != nullptr; }));
    window.click(shown(QStringLiteral("quickFindRecent_plants")));
    EXPECT_TRUE(waitUntil([&] { return firstRowTitle() == QStringLiteral("Water the <b>plants</b>"); }, 20s))
        << firstRowTitle().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("quickFindRetry")));
}

} // namespace
} // namespace quellory
