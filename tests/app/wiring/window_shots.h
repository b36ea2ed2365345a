#pragma once

// Screenshots of a window test's main window in both themes, under build/shots.

#include "tests/app/wiring/stand_in_window.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace quellory::testing {

// Resizes the window to `width` x 800 and saves <what>_<width>_light.png and _dark.png; the window
// is left in the light theme. `prepare` runs before each shot once the theme has settled (to open
// again what the new layout closed).
inline void saveThemeShots(StandInWindow &window, const QString &what, int width,
                           const std::function<void()> &prepare = {})
{
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/../shots");
    QDir().mkpath(dir);
    window.context->window()->resize(width, 800);
    for (const auto &[mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        window.context->themeMode().set(mode);
        QTest::qWait(500); // colours and layout settle
        if (prepare) {
            prepare();
            QTest::qWait(200);
        }
        const QImage image = window.context->window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + QStringLiteral("/%1_%2_%3.png").arg(what).arg(width).arg(QLatin1String(name))));
    }
    window.context->themeMode().set(ThemeMode::light);
}

} // namespace quellory::testing
