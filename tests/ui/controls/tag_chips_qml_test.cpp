// Tag chips as item pages and task rows draw them: the chip row's cut with its "+N" chip and what it
// reads aloud, the chip's tint and dot by colour, and the chip's remove button.

#include "tests/ui/controls/controls_qml_window.h"

#include <QtQml/qqmlextensionplugin.h>

// Q_IMPORT_QML_PLUGIN references a statically linked QML plugin so that the linker keeps it;
// without it the import of Quellory.Ui.Controls below could not be resolved.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

// The tests drive this window through tagCount and read back removed. tagsOf gives even indexes a
// colour and odd ones an empty string, so a count of 2 yields one coloured chip and one plain
// chip.
const char *const chipsQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property int tagCount: 0
    property int removed: 0
    width: 600
    height: 200

    function tagsOf(count) {
        const tags = []
        for (let i = 0; i < count; ++i)
            tags.push({ name: "tag" + i, color: i % 2 === 0 ? "#995C74" : "" })
        return tags
    }

    Column {
        TagChipRow {
            objectName: "row"
            width: 580
            theme: window.appTheme
            tags: window.tagsOf(window.tagCount)
        }
        TagChip {
            objectName: "removable"
            theme: window.appTheme
            name: "Work"
            removable: true
            onRemoveRequested: window.removed += 1
        }
        TagMini {
            objectName: "plainMini"
            theme: window.appTheme
            name: "Home"
        }
    }
}
)";

class TagChipsQml : public ControlsQmlWindow {
protected:
    // Probes indexes 0 to 9, past the largest case of 8 tags, so a seventh or eighth chip drawn by
    // mistake would be counted. A chip that does not exist and one that is hidden both count as
    // not shown.
    int shownChips() const
    {
        int shown = 0;
        for (int i = 0; i < 10; ++i)
            if (QQuickItem *chip = item(QStringLiteral("tagChip_%1").arg(i)); chip && chip->isVisible())
                ++shown;
        return shown;
    }
};

TEST_F(TagChipsQml, TheRowShowsTheFirstSixThenHowManyMore)
{
    load(chipsQml);
    struct Case {
        int tags;
        int chips;
        const char *more; // the "+N" chip read aloud, or empty when it is hidden
    };
    // Six is the last count without a "+N" chip. With 7 tags, 7 - 6 = 1 gives the singular
    // wording; 8 gives the plural.
    for (const Case &c : {Case{0, 0, ""}, Case{1, 1, ""}, Case{6, 6, ""}, Case{7, 6, "1 more tag"},
                          Case{8, 6, "2 more tags"}}) {
        window->setProperty("tagCount", c.tags);
        QCoreApplication::processEvents();
        EXPECT_EQ(item("row")->isVisible(), c.tags > 0) << c.tags;
        EXPECT_EQ(shownChips(), c.chips) << c.tags;
        QQuickItem *more = item("tagChipMore");
        const QString spoken = QString::fromLatin1(c.more);
        EXPECT_EQ(more->isVisible(), !spoken.isEmpty()) << c.tags;
        if (!spoken.isEmpty()) {
            EXPECT_EQ(item("row")->property("moreLabel").toString(), spoken) << c.tags;
        }
    }
}

TEST_F(TagChipsQml, AColouredChipIsTintedWithItsColourAndAPlainOneWithTheNeutralFill)
{
    load(chipsQml);
    window->setProperty("tagCount", 2);
    QCoreApplication::processEvents();
    const QColor tinted = item("tagChip_0")->property("color").value<QColor>();
    // rgb() ignores alpha, so the base colour is compared here and the 15% tint separately below,
    // with 0.01 of slack for rounding.
    EXPECT_EQ(tinted.rgb(), QColor("#995C74").rgb());
    EXPECT_NEAR(tinted.alphaF(), 0.15, 0.01);
    EXPECT_EQ(item("tagChip_1")->property("color").value<QColor>(),
              window->property("appTheme").value<QObject *>()->property("surfaceSunken").value<QColor>());
    EXPECT_TRUE(item("tagChip_0")->property("hasColor").toBool());
    EXPECT_FALSE(item("tagChip_1")->property("hasColor").toBool());
}

TEST_F(TagChipsQml, TheRemoveButtonAsksOnce)
{
    load(chipsQml);
    // tagCount is still 0, so the row adds no chips and the click lands on the standalone
    // removable chip.
    click(item("tagChipRemove"));
    EXPECT_EQ(value("removed").toInt(), 1);
    EXPECT_FALSE(item("row")->isVisible()) << "no tags, no row";
}

} // namespace
} // namespace quellory::testing
