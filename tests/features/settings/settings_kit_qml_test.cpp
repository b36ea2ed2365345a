// The settings rows drawn offscreen: the field row's two layouts, the section's dividers, the
// choice chips' selection and taps, and the percent label's two faces.
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Loads one QML window with sample settings rows and drives it by mouse clicks and by properties
// set on the window. The plugin import makes the statically linked kit module available to the QML
// engine, which the window's own import relies on. A test sets the theme's width, calls load(),
// then finds items by objectName and reads their geometry or properties. Theme, engine and window
// belong to the fixture, so every test starts with new ones.
Q_IMPORT_QML_PLUGIN(Quellory_Settings_KitPlugin)

namespace quellory {
namespace {

using testing::findItem;

// The window's properties carry data both ways. Tests set chipsEnabled, middleShown, fraction and
// hotkeyActive, which reach the rows through bindings; the rows' handlers write chosen, linkTaps
// and pickedPreset for the tests to read. appTheme is required, so the window cannot be created
// unless load() supplies it.
const char *const rowsQml = R"(
import QtQuick
import Quellory.Settings.Kit

Window {
    id: window
    required property QtObject appTheme
    property var chosen: []
    property int linkTaps: 0
    property bool chipsEnabled: true
    property bool middleShown: true
    property var fraction: undefined
    property bool hotkeyActive: true
    property int pickedPreset: -1
    width: 560
    height: 900

    Column {
        width: window.width

        SettingsSection {
            objectName: "single"
            width: parent.width
            theme: window.appTheme
            SettingsLinkRow { objectName: "link"; theme: window.appTheme; label: "Trash"; onTapped: window.linkTaps++ }
        }
        SettingsSection {
            objectName: "three"
            width: parent.width
            theme: window.appTheme
            title: "Archived"
            SettingsLinkRow { theme: window.appTheme; label: "Projects" }
            SettingsActionRow { theme: window.appTheme; label: "Delete account"; destructive: true; visible: window.middleShown }
            SettingsFieldRow {
                objectName: "field"
                theme: window.appTheme
                title: "Timezone"
                subtitle: "Detected automatically from your device."
                Text { objectName: "fieldControl"; text: "Europe/Berlin" }
            }
        }
        SettingsChoiceChipRow {
            objectName: "chips"
            theme: window.appTheme
            title: "Week ends on"
            subtitle: "\"End of week\" means this day."
            enabled: window.chipsEnabled
            options: [{ value: 7, label: "Sunday" }, { value: 6, label: "Saturday" }, { value: 5, label: "Friday" }]
            isSelected: value => value === 6
            onChosen: value => window.chosen = window.chosen.concat([value])
        }
        ProgressPercentLabel { objectName: "percent"; theme: window.appTheme; fraction: window.fraction }
        HotkeyPresetRow {
            objectName: "hotkey"
            theme: window.appTheme
            label: "Create task shortcut"
            description: "Opens quick add task from anywhere."
            active: window.hotkeyActive
            presets: ["Super+Shift+A", "Ctrl+Shift+A", "Super+Shift+T"]
            currentIndex: 1
            onChosen: index => window.pickedPreset = index
        }
    }
}
)";

class SettingsKitQmlTest : public ::testing::Test {
protected:
    void load()
    {
        // The kit's module is compiled into the resources, and the engine looks for it under this
        // path.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setOutputWarningsToStandardError(false);
        // Turns QML warnings into test failures, so a broken binding is noticed even where no
        // expectation looks at it.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                ADD_FAILURE() << warning.toString().toStdString();
        });
        QQmlComponent component(&engine);
        component.setData(rowsQml, QUrl(QStringLiteral("qrc:/settings_kit_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The created object has no parent and belongs to the caller, hence the unique_ptr. The
        // cast gives null if creation failed or the root is not a window.
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Clicks and final geometry need a window that is really exposed, so load() waits for that
        // before it returns.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QString::fromLatin1(name)); }

    int shownDividers(const char *section)
    {
        int count = 0;
        // A std::function, because the lambda has to call itself. isVisible() takes the ancestors
        // into account, so a divider inside a hidden row is not counted.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *node) {
            if (node->objectName() == QStringLiteral("settingsRowDivider") && node->isVisible())
                ++count;
            for (QQuickItem *child : node->childItems())
                walk(child);
        };
        walk(item(section));
        return count;
    }

    QList<QQuickItem *> chips()
    {
        // Filled depth first, so the chips keep the order of the row's options and tests can pick
        // them by index.
        QList<QQuickItem *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *node) {
            if (node->objectName() == QStringLiteral("settingsChoiceChip"))
                found.append(node);
            for (QQuickItem *child : node->childItems())
                walk(child);
        };
        walk(item("chips"));
        return found;
    }

    void click(QQuickItem *target)
    {
        // mouseClick() expects window coordinates, so the item's centre is mapped to the scene
        // first.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The order of these three matters: members are destroyed in reverse, so the window goes
    // first, then the engine, and last the theme that the window's items point to.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SettingsKitQmlTest, TheFieldRowPutsItsControlUnderTheTextBelowSixHundredAndBesideItFromThere)
{
    // The two widths sit on either side of the limit: 599 stacks the control under the text and
    // 600 puts it beside. The width given to the theme decides this, since the window itself is
    // 560 wide in both rounds.
    for (const double width : {599.0, 600.0}) {
        SCOPED_TRACE(width);
        theme.setWindowWidth(width);
        load();
        QQuickItem *field = item("field");
        QQuickItem *text = item("settingsFieldText");
        QQuickItem *control = item("settingsFieldControl");
        ASSERT_TRUE(field && text && control);
        if (width < 600) {
            // Stacked, the control starts at least 10 below the text, takes the row's full width,
            // and the row is at least 56 high.
            EXPECT_GE(control->y(), text->y() + text->height() + 10);
            EXPECT_EQ(control->width(), field->width());
            EXPECT_GE(field->height(), 56);
        } else {
            // Side by side, the control begins above the text's lower edge and to the right of it,
            // and a height of 48 is enough.
            EXPECT_LT(control->y(), text->y() + text->height());
            EXPECT_GT(control->x(), text->x() + text->width());
            EXPECT_GE(field->height(), 48);
        }
        // The old window goes before the theme's width changes, so each layout is built from
        // scratch and not switched in place.
        window.reset();
    }
}

TEST_F(SettingsKitQmlTest, ASectionDividesOnlyBetweenShownRows)
{
    theme.setWindowWidth(1280);
    load();
    // A section shows one divider fewer than it has visible rows: none for a single row, two for
    // three rows, and one once the middle row is hidden.
    EXPECT_EQ(shownDividers("single"), 0);
    EXPECT_EQ(shownDividers("three"), 2);
    window->setProperty("middleShown", false);
    // Lets pending events run before the dividers are counted again.
    QTest::qWait(0);
    EXPECT_EQ(shownDividers("three"), 1);

    click(item("link"));
    EXPECT_EQ(window->property("linkTaps").toInt(), 1);
}

TEST_F(SettingsKitQmlTest, ASectionsCardFollowsTheThemeWhenItTurnsDark)
{
    theme.setWindowWidth(1280);
    // Starts from light explicitly, so that turning dark below is a real change.
    theme.setDark(false);
    load();
    QQuickItem *section = item("single");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->property("color").value<QColor>(), theme.surface());
    theme.setDark(true);
    QTest::qWait(0);
    // The same comparison as before, now against the new colour. Equality alone would also hold if
    // the colour never changed, so the dark surface is checked against white as well.
    EXPECT_EQ(section->property("color").value<QColor>(), theme.surface());
    EXPECT_NE(theme.surface(), QColor(Qt::white));
}

TEST_F(SettingsKitQmlTest, ChipsShowTheSelectionAndReportTheirValueUnlessDisabled)
{
    theme.setWindowWidth(1280);
    load();
    const auto found = chips();
    ASSERT_EQ(found.size(), 3);
    // isSelected accepts only the value 6, which is Saturday, the second option.
    const bool selected[] = {false, true, false};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(found[i]->property("selected").toBool(), selected[i]) << i;
    // The chip's accessible name puts the row's title before its own label, so "Sunday" makes
    // sense when read out alone.
    EXPECT_EQ(found[0]->property("accessibleName").toString(), QStringLiteral("Week ends on, Sunday"));

    // A tap reports the option's value, not its index: Friday gives 5. After disabling, the tap on
    // Sunday must leave the list as it was.
    click(found[2]);
    EXPECT_EQ(window->property("chosen").toList(), QVariantList{5});
    window->setProperty("chipsEnabled", false);
    click(found[0]);
    EXPECT_EQ(window->property("chosen").toList(), QVariantList{5});
}

TEST_F(SettingsKitQmlTest, ThePercentLabelShowsTheNumberBelowOneAndTheSpinnerOtherwise)
{
    theme.setWindowWidth(1280);
    load();
    // 0.425 shows as 42%, so the half is not rounded up. A fraction of 1 and a missing one, set
    // through an invalid QVariant, both give the spinner and an empty text.
    const struct {
        QVariant fraction;
        bool number;
        const char *text;
    } cases[] = {{QVariant(0.425), true, "42%"}, {QVariant(1.0), false, ""}, {QVariant(), false, ""}};
    for (const auto &c : cases) {
        window->setProperty("fraction", c.fraction);
        QTest::qWait(0);
        EXPECT_EQ(item("progressPercentText")->isVisible(), c.number);
        EXPECT_EQ(item("progressPercentSpinner")->isVisible(), !c.number);
        EXPECT_EQ(item("progressPercentText")->property("text").toString(), QString::fromLatin1(c.text));
    }
}

TEST_F(SettingsKitQmlTest, AHotkeyRowWarnsWhileNotRegisteredAndReportsThePickedPreset)
{
    theme.setWindowWidth(1280);
    load();
    QQuickItem *row = item("hotkey");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("Opens quick add task from anywhere."));
    // While the shortcut is not active, the warning takes the place of the description in the same
    // subtitle.
    window->setProperty("hotkeyActive", false);
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("Not active, another app may be using this shortcut."));

    click(item("hotkeyPresetDropdown"));
    QQuickItem *last = nullptr;
    // The entries are looked for only after the click has opened the list, so this polls until the
    // third one is shown; they are numbered from 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (last = testing::findShownItem(window->contentItem(), QStringLiteral("dropdownEntry2"))) != nullptr; }));
    // click() uses the entry's position at the moment of the call, so the opened list gets a
    // little time to settle first.
    QTest::qWait(50);
    click(last);
    // The row starts at index 1 and pickedPreset at -1, so 2 can only come from the entry just
    // clicked.
    EXPECT_EQ(window->property("pickedPreset").toInt(), 2);
}

} // namespace
} // namespace quellory
