/*
 * Turns five stored preference values into a size, a place and a maximized state for the window
 * manager, and writes the same values back. Work runs in coroutines, and the object may be
 * destroyed while one of them is suspended, so the longer ones copy what they need into locals
 * before they wait. restore() is a catch-all wrapper around restoreUnguarded(), which reads
 * everything first and only then touches the window, in the order size, position, maximized.
 */
#include "app/desktop/window/main_window_bounds.h"

#include "app/desktop/window/desktop_log.h"

#include <algorithm>
#include <optional>

namespace quellory {

namespace {

// A missing value and one that does not convert to a number both give nullopt, so a stored "abc"
// counts as never saved. The parameters are taken by value because the coroutine frame must own
// them across the wait.
QCoro::Task<std::optional<double>> readNumber(std::shared_ptr<LocalPreferences> preferences, QString key)
{
    const std::optional<QVariant> value = co_await preferences->get(std::move(key));
    if (!value)
        co_return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    co_return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

MainWindowBounds::MainWindowBounds(std::shared_ptr<LocalPreferences> preferences, MainWindowManager &window,
                                   const DisplayInfo &displays, MainWindowOptions options)
    : m_preferences(std::move(preferences)), m_window(window), m_displays(displays), m_options(options)
{
}

QCoro::Task<> MainWindowBounds::restore()
{
    try {
        co_await restoreUnguarded();
    } catch (...) {
        logDesktop(QStringLiteral("Failed to restore window bounds: ") + currentErrorText());
    }
}

QCoro::Task<> MainWindowBounds::restoreUnguarded()
{
    // Token and preferences are copied before the first wait; no member is used again until the
    // token has been checked after the last read.
    const AliveToken alive = m_alive.token();
    const std::shared_ptr<LocalPreferences> preferences = m_preferences;
    const std::optional<QVariant> maximizedValue = co_await preferences->get(QString::fromLatin1(windowMaximizedKey));
    const bool maximized = maximizedValue && maximizedValue->toBool();
    const auto width = co_await readNumber(preferences, QString::fromLatin1(windowWidthKey));
    const auto height = co_await readNumber(preferences, QString::fromLatin1(windowHeightKey));
    const auto x = co_await readNumber(preferences, QString::fromLatin1(windowXKey));
    const auto y = co_await readNumber(preferences, QString::fromLatin1(windowYKey));
    if (!alive)
        co_return;

    // Both numbers are needed; a lone width or height counts as nothing saved. With the 400 x 300
    // minimum, a saved 300 x 500 becomes 400 x 500.
    if (width && height) {
        m_window.setSize(QSizeF(std::max(*width, m_options.minimumSize.width()),
                                std::max(*height, m_options.minimumSize.height())));
    } else {
        fitFirstWindow();
    }
    if (!x || !y) {
        m_window.center();
    } else {
        const double left = std::clamp(*x, savedCoordinateMin, savedCoordinateMax);
        const double top = std::clamp(*y, savedCoordinateMin, savedCoordinateMax);
        // The size is read back from the window, so it has to be applied before the display check.
        const QSizeF size = m_window.size();
        const DisplayRect rect{left, top, left + size.width(), top + size.height()};
        if (fitsSomeDisplay(rect, connectedDisplayRects(m_displays)))
            m_window.setPosition(QPointF(left, top));
        else
            m_window.center();
    }
    // Comes last, so that the normal size and position are in place before the window is
    // maximized.
    if (maximized)
        m_window.maximize();
}

void MainWindowBounds::fitFirstWindow()
{
    const QSizeF room = m_window.roomOnScreen();
    const QSizeF size = m_window.size();
    if (room.isEmpty() || (size.width() <= room.width() && size.height() <= room.height()))
        return;
    // The minimum is applied second and therefore wins: a 500 x 700 window with 380 x 600 of room
    // is cut to 380 x 600, then widened to 400 x 600.
    m_window.setSize(size.boundedTo(room).expandedTo(m_options.minimumSize));
}

QCoro::Task<> MainWindowBounds::saveBounds()
{
    try {
        // Geometry in these states is not the normal one and would replace the size to return to.
        if (m_window.isMaximized() || m_window.isMinimized())
            co_return;
        // Nothing of `this` after the first write: the object may be gone by then.
        const QRectF bounds = m_window.bounds();
        const std::shared_ptr<LocalPreferences> preferences = m_preferences;
        // Four separate writes: if one throws, the later ones are skipped and the earlier ones
        // stay stored.
        co_await preferences->set(QString::fromLatin1(windowXKey), bounds.x());
        co_await preferences->set(QString::fromLatin1(windowYKey), bounds.y());
        co_await preferences->set(QString::fromLatin1(windowWidthKey), bounds.width());
        co_await preferences->set(QString::fromLatin1(windowHeightKey), bounds.height());
    } catch (...) {
        logDesktop(QStringLiteral("Failed to save window bounds: ") + currentErrorText());
    }
}

QCoro::Task<> MainWindowBounds::saveMaximized(bool maximized)
{
    try {
        co_await m_preferences->set(QString::fromLatin1(windowMaximizedKey), maximized);
    } catch (...) {
        logDesktop(QStringLiteral("Failed to save maximized state: ") + currentErrorText());
    }
}

} // namespace quellory
