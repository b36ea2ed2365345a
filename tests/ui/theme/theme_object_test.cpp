/*
 * Exercises the live Theme object that views bind to. Its setters take the mode, the window width
 * and the accessibility settings, and emit a signal when a value derived from them changes; the
 * tests count those signals, also after calls that repeat a state. Two tests create a small QML
 * object in a real engine to see that bindings are evaluated again. Others look up fonts and icons
 * by name and check the fallback and the log for unknown names, and the last one toggles a
 * BoolToggleNotifier in a provider container.
 */
#include "ui/theme/bool_toggle_notifier.h"
#include "ui/theme/theme.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quellory {
namespace {

TEST(ThemeObject, SwitchingToDarkChangesEveryColourAtOnce)
{
    Theme theme;
    // The spy records only what is emitted after it is built, so it has to exist before the first
    // switch.
    QSignalSpy paletteChanged(&theme, &Theme::paletteChanged);
    EXPECT_FALSE(theme.isDark());
    EXPECT_EQ(theme.background(), AppPalette::light().background.color());

    theme.setDark(true);
    // No event loop runs between the call and this check, so a queued or animated change would
    // still count 0.
    EXPECT_EQ(paletteChanged.count(), 1) << "synchronously, no cross-fade";
    EXPECT_EQ(theme.background(), AppPalette::dark().background.color());
    EXPECT_EQ(theme.accent(), AppPalette::dark().accent.color());
    // The fixed accent is expected from the light palette even in dark mode.
    EXPECT_EQ(theme.accentFixed(), AppPalette::light().accentFixed.color());
    EXPECT_EQ(theme.priorityColor(3), AppPalette::dark().priorityHigh.color());
    // The level is not used as a plain index: 9 resolves to entry 3 of the scale.
    EXPECT_EQ(theme.intensityColor(9), AppPalette::dark().intensityScale[3].color());
    // The palette is found through the theme data, and must be the shared object itself and not an
    // equal copy.
    EXPECT_EQ(&AppPalette::of(&theme.data()), &AppPalette::dark());
    const QVariantMap spread = theme.shadowSmall().at(1).toMap();
    // 0x59 is 89, or 35 % black.
    EXPECT_EQ(spread.value(QStringLiteral("color")).value<QColor>().rgba(), 0x59000000u);
    EXPECT_EQ(spread.value(QStringLiteral("spreadRadius")).toDouble(), -10);
    EXPECT_EQ(theme.intensityScale().front().value<QColor>().rgba(), 0xFF5A644Cu);

    theme.setDark(true);
    EXPECT_EQ(paletteChanged.count(), 1) << "no change, no signal";
}

TEST(ThemeObject, QmlBindingsFollowTheSwitch)
{
    Theme theme;
    // Declared after the theme, so it is destroyed first and no binding outlives the object it
    // reads.
    QQmlEngine engine;
    // Set before create(), so the bindings find appTheme when they are first evaluated.
    engine.rootContext()->setContextProperty(QStringLiteral("appTheme"), &theme);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {\n"
                      "  property color ground: appTheme.background\n"
                      "  property int rows: appTheme.rowHeight\n"
                      "  property real captionLine: appTheme.lineHeights.caption\n"
                      "  property string captionFamily: appTheme.fonts.caption.family\n"
                      "}",
                      QUrl());
    // create() hands ownership to the caller; the pointer also goes away before the component and
    // the engine.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();

    EXPECT_EQ(object->property("ground").value<QColor>(), AppPalette::light().background.color());
    theme.setDark(true);
    // Nothing is set on the QML object itself. The new value arrives only if Theme notifies the
    // binding.
    EXPECT_EQ(object->property("ground").value<QColor>(), AppPalette::dark().background.color());

    theme.setWindowWidth(800);
    EXPECT_EQ(object->property("rows").toInt(), 28);
    // 599 is just below the breakpoint at 600, so rows grow from 28 to 44.
    theme.setWindowWidth(599);
    EXPECT_EQ(object->property("rows").toInt(), 44) << "narrowing alone changes the row height";

    EXPECT_DOUBLE_EQ(object->property("captionLine").toDouble(), 12 * 1.33);
    EXPECT_EQ(object->property("captionFamily").toString(), QStringLiteral("Inter"));
}

TEST(ThemeObject, LayoutChangesOnlyWhenTheBreakpointIsCrossed)
{
    Theme theme;
    QSignalSpy layoutChanged(&theme, &Theme::layoutChanged);
    // The widths run in order on one theme and the count adds up. The first width already gives
    // one signal, 700 and 600 give none, 599.9 gives the second and the way back to 600 the third.
    // Exactly 600 is thus not compact.
    const std::tuple<double, int, bool> steps[] = {
        {1024, 1, false}, {700, 1, false}, {600, 1, false}, {599.9, 2, true}, {320, 2, true}, {600, 3, false},
    };
    for (const auto &[width, signalCount, compact] : steps) {
        theme.setWindowWidth(width);
        EXPECT_EQ(layoutChanged.count(), signalCount) << width;
        EXPECT_EQ(theme.isCompact(), compact) << width;
        EXPECT_EQ(theme.rowHeight(), compact ? 44 : 28) << width;
    }
}

TEST(ThemeObject, ReducedMotionZeroesDurations)
{
    Theme theme;
    QSignalSpy changed(&theme, &Theme::reducedMotionChanged);
    EXPECT_EQ(theme.overlayInDuration(), 180);
    EXPECT_EQ(theme.toastOutDuration(), 300);
    theme.setAccessibilitySettings({.disableAnimations = true});
    // The settings differ from the previous call, but the derived reduced-motion state does not,
    // and only that state is signalled.
    theme.setAccessibilitySettings({.disableAnimations = true, .accessibleNavigation = true});
    EXPECT_EQ(changed.count(), 1) << "still reduced: no second signal";
    EXPECT_EQ(theme.overlayInDuration(), 0);
    EXPECT_EQ(theme.overlayOutDuration(), 0);
    EXPECT_EQ(theme.toastInDuration(), 0);
    // Default settings turn the motion on again, which is a real change and so the second signal.
    theme.setAccessibilitySettings({});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(theme.toastInDuration(), 200);
}

TEST(ThemeObject, OffersEveryNamedStyleAndIcons)
{
    Theme theme;
    for (const auto &[name, style] : namedTextStyles(theme.data())) {
        EXPECT_EQ(theme.fonts().value(name).value<QFont>(), style.font()) << name.toStdString();
        EXPECT_DOUBLE_EQ(theme.lineHeights().value(name).toDouble(), style.lineHeightPixels());
    }
    // The loop alone would miss an extra entry that exists only in fonts(). 23 is the 15 roles of
    // the text theme plus the 8 app styles.
    EXPECT_EQ(theme.fonts().size(), 23);
    const QVariantMap icon = theme.storedIcon(QStringLiteral("58055"));
    EXPECT_EQ(icon.value(QStringLiteral("family")).toString(), QStringLiteral("Material Icons"));
    // The stored name is the code point written in decimal: 58055 is 0xE2C7.
    EXPECT_EQ(icon.value(QStringLiteral("text")).toString(), QString(QChar(0xE2C7)));
    EXPECT_EQ(theme.shortcutLabel(QStringLiteral("/")), QStringLiteral("Ctrl+/"));
}

// A view takes a role whole and changes only what it states; the rest (family, size, spacing)
// stays the role's, and the binding follows the view's own state.
TEST(ThemeObject, TextFontKeepsTheRoleAndAppliesOnlyTheGivenChanges)
{
    Theme theme;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("appTheme"), &theme);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {\n"
                      "  property bool selected: false\n"
                      "  property font label: appTheme.textFont(\"micro\",\n"
                      "      { weight: selected ? Font.Bold : Font.Medium, letterSpacing: -0.055 })\n"
                      "}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    const QFont micro = theme.fonts().value(QStringLiteral("micro")).value<QFont>();
    // Reads the property anew on each call, so later checks see the binding's current result and
    // not a saved font.
    const auto label = [&] { return object->property("label").value<QFont>(); };
    EXPECT_EQ(label().family(), micro.family());
    EXPECT_EQ(label().pixelSize(), 11);
    EXPECT_EQ(label().weight(), QFont::Medium);
    QFont spaced; // QFont keeps spacing in 1/64 px
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, -0.055);
    // Passing the same number through QFont gives the same 1/64 px rounding on both sides, so an
    // exact comparison is possible.
    EXPECT_DOUBLE_EQ(label().letterSpacing(), spaced.letterSpacing());
    // The call to textFont sits inside the binding, so a change of selected runs it again with the
    // other weight.
    object->setProperty("selected", true);
    EXPECT_EQ(label().weight(), QFont::Bold) << "re-evaluated with the view's state";
    EXPECT_EQ(label().pixelSize(), 11);

    struct Case {
        const char *role;
        QVariantMap changes;
        std::function<bool(const QFont &)> holds;
        const char *what;
    };
    const QFont rowTitle = theme.fonts().value(QStringLiteral("rowTitle")).value<QFont>();
    // This role is sized in points, because a QFont pixel size is a whole number. Its case
    // compares pointSizeF, since a copy made through pixelSize would lose the size.
    const QFont badge = theme.fonts().value(QStringLiteral("badgeLabel")).value<QFont>();
    const Case cases[] = {
        {"rowTitle", {}, [&](const QFont &f) { return f == rowTitle; }, "no changes: the role itself"},
        {"rowTitle",
         {{QStringLiteral("strikeout"), true}},
         [&](const QFont &f) {
             return f.strikeOut() && f.weight() == rowTitle.weight() &&
                    f.letterSpacing() == rowTitle.letterSpacing();
         },
         "struck, spacing and weight kept"},
        {"caption",
         {{QStringLiteral("italic"), true}, {QStringLiteral("underline"), true}},
         [](const QFont &f) { return f.italic() && f.underline() && f.pixelSize() == 12; },
         "italic and underlined"},
        {"sectionCaps",
         {{QStringLiteral("capitalization"), int(QFont::AllUppercase)}},
         [](const QFont &f) {
             return f.capitalization() == QFont::AllUppercase && f.weight() == QFont::Bold;
         },
         "upper case on the caps role"},
        {"badgeLabel",
         {{QStringLiteral("weight"), int(QFont::Medium)}},
         [&](const QFont &f) { return f.pointSizeF() == badge.pointSizeF() && f.weight() == QFont::Medium; },
         "a half-pixel size survives a change"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.holds(theme.textFont(QString::fromLatin1(c.role), c.changes))) << c.what;
}

TEST(ThemeObject, TextFontReportsAnUnknownRoleOrChangeOnce)
{
    Theme theme;
    // Must exist before the first lookup, or the single report would be missed.
    LogCapture log;
    const QFont body = theme.fonts().value(QStringLiteral("bodyMedium")).value<QFont>();
    // An unknown role falls back to bodyMedium, so the view still gets a usable font.
    EXPECT_EQ(theme.textFont(QStringLiteral("rowTitel")), body);
    EXPECT_EQ(theme.textFont(QStringLiteral("rowTitel")), body);
    // Changes are matched by key. "bold" is not one of them (weight is), so the role comes back
    // unchanged.
    const QFont caption = theme.textFont(QStringLiteral("caption"), {{QStringLiteral("bold"), true}});
    EXPECT_EQ(caption, theme.fonts().value(QStringLiteral("caption")).value<QFont>())
        << "the unknown change is left out";
    // Repeats the unknown change, so that the count below tells one report per name from one per
    // call.
    theme.textFont(QStringLiteral("caption"), {{QStringLiteral("bold"), true}});
    EXPECT_EQ(log.lines().filter(QStringLiteral("rowTitel")).size(), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines().filter(QStringLiteral("\"bold\"")).size(), 1)
        << log.lines().join('\n').toStdString();
}

TEST(BoolToggle, ToggleAnswersAndPublishesTheNewValue)
{
    const NotifierProvider<BoolToggleNotifier> open(QStringLiteral("testOpenProvider"), KeepAlive::yes);
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    std::vector<bool> heard;
    // The listener does not hear the initial false: heard ends with exactly two entries, one for
    // each toggle.
    auto subscription = container.listen(open, [&](const auto &, bool value) { heard.push_back(value); });
    EXPECT_TRUE(container.notifier(open).toggle());
    EXPECT_FALSE(container.notifier(open).toggle());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(container.read(open));
}

} // namespace
} // namespace quellory
