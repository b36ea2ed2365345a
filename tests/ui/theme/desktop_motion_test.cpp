/*
 * Follows the reduced motion setting from its raw text to the durations of the theme, and checks
 * the default font of the application. The first test feeds texts straight into the decision. The
 * second goes through the real environment variable and a Theme object, so it changes state of the
 * whole process and has to clean up.
 */
#include "ui/theme/desktop_motion.h"
#include "ui/theme/theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

// An override of "1" or "0" decides alone, whatever the desktop says. Any other override, such as
// "yes", is passed over and the desktop answer counts. That answer may be a bare word or wrapped
// as in "(<<false>>,)"; if it is missing or unreadable, animations stay on.
TEST(DesktopMotion, OverrideWinsAndDesktopAnswersAreRead)
{
    struct Case {
        const char *name;
        std::optional<QString> override;
        std::optional<QString> enableAnimations;
        bool reduced;
    };
    const Case cases[] = {
        {"nothing readable", std::nullopt, std::nullopt, false},
        {"gsettings off", std::nullopt, QStringLiteral("false"), true},
        {"gsettings on", std::nullopt, QStringLiteral("true"), false},
        {"portal off", std::nullopt, QStringLiteral("(<<false>>,)"), true},
        {"portal on", std::nullopt, QStringLiteral("(<<true>>,)"), false},
        {"override asks for less", QStringLiteral("1"), QStringLiteral("true"), true},
        {"override asks for full motion", QStringLiteral("0"), QStringLiteral("false"), false},
        {"unknown override is ignored", QStringLiteral("yes"), QStringLiteral("false"), true},
        {"unreadable answer", std::nullopt, QStringLiteral("No such schema"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = accessibilitySettingsFrom(c.override, c.enableAnimations);
        EXPECT_EQ(settings.disableAnimations, c.reduced);
        EXPECT_EQ(prefersReducedMotion(settings), c.reduced);
    }
}

TEST(DesktopMotion, EnvironmentOverrideReachesTheTheme)
{
    // Set before the settings are read. With an override in place, the result does not depend on
    // the desktop the test runs on.
    qputenv(kReducedMotionVariable, "1");
    Theme theme;
    // The spy must be connected before the settings change, or it would miss the signal it counts.
    QSignalSpy changed(&theme, &Theme::reducedMotionChanged);
    theme.setAccessibilitySettings(readDesktopAccessibilitySettings());
    EXPECT_TRUE(theme.reducedMotion());
    EXPECT_EQ(theme.overlayInDuration(), 0);
    EXPECT_EQ(changed.count(), 1);

    qputenv(kReducedMotionVariable, "0");
    theme.setAccessibilitySettings(readDesktopAccessibilitySettings());
    EXPECT_FALSE(theme.reducedMotion());
    EXPECT_GT(theme.overlayInDuration(), 0);
    // The variable belongs to the whole process; left set, it would reach tests that run later.
    qunsetenv(kReducedMotionVariable);
}

TEST(UiFont, TextsWithoutAFamilyOfTheirOwnAreSetInInter)
{
    // Comes before the Text is created, because an item without a font of its own takes the
    // application's. The new font stays in force after this test.
    applyUiFontToApplication();
    EXPECT_EQ(QGuiApplication::font().families(), QStringList{kUiFontFamily});
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { text: \"Today\" }", QUrl());
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.errorString().toStdString();
    EXPECT_EQ(text->property("font").value<QFont>().family(), kUiFontFamily);
}

} // namespace
} // namespace quellory
