/*
 * Holds the side panel's width as notifier state: build returns the start width at once, a
 * microtask then reads the stored one, and a drag changes the state first and the preferences
 * later. The window's limit is applied when the width is shown, so shrinking the window leaves the
 * state alone.
 */
#include "features/map/graph_panel_width.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "features/map/graph_viewport.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

QCoro::Task<> saveWidth(std::shared_ptr<LocalPreferences> preferences, double width)
{
    try {
        co_await preferences->set(QString::fromLatin1(kGraphPanelWidthKey), width);
    } catch (...) {
        logLine(QStringLiteral("[GraphPanelWidth] save failed: ") + exceptionMessage(std::current_exception()));
    }
}

} // namespace

double graphPanelMaxWidth(double windowWidth)
{
    // A 1000 px window gives 500; one of 600 px gives 300, raised to 320, so the result can serve
    // as the upper bound of another clamp.
    return std::clamp(windowWidth * 0.5, kGraphPanelMinWidth, kGraphPanelMaxWidth);
}

double graphPanelShownWidth(double stored, double windowWidth)
{
    return std::clamp(stored, kGraphPanelMinWidth, graphPanelMaxWidth(windowWidth));
}

double graphPanelInset(bool selectionShown, double windowWidth, double stored)
{
    if (!selectionShown || windowWidth <= kGraphWideScreen)
        return 0;
    return graphPanelShownWidth(stored, windowWidth);
}

double GraphPanelWidth::build(Ref &ref)
{
    // The stored width replaces the first one once read (never inside this build).
    if (const auto preferences = ref.read(sessionPreferencesProvider)) {
        ref.scheduler().microtask([this, alive = m_alive.token(), preferences] {
            if (alive)
                readStored(this, alive, preferences);
        });
    }
    ref.onDispose([this] { m_save.cancel(); });
    return kGraphPanelStartWidth;
}

QCoro::Task<> GraphPanelWidth::readStored(GraphPanelWidth *self, AliveToken alive,
                                          std::shared_ptr<LocalPreferences> preferences)
{
    std::optional<QVariant> stored;
    try {
        stored = co_await preferences->get(QString::fromLatin1(kGraphPanelWidthKey));
    } catch (...) {
        co_return;
    }
    // A missing value or one that is no number leaves the start width in place.
    bool number = false;
    const double width = stored ? stored->toDouble(&number) : 0;
    if (alive && number)
        self->setState(std::clamp(width, kGraphPanelMinWidth, kGraphPanelMaxWidth));
}

void GraphPanelWidth::setWidth(double width, double maxWidth)
{
    // std::clamp needs its upper bound not below its lower one, so a maxWidth under 320 counts as
    // 320.
    const double next = std::clamp(width, kGraphPanelMinWidth, std::max(kGraphPanelMinWidth, maxWidth));
    if (next == state())
        return;
    setState(next);
    // Each new width restarts the delay, so a drag in motion writes nothing.
    m_save.cancel();
    const auto preferences = ref().read(sessionPreferencesProvider);
    if (!preferences)
        return;
    m_save = ref().scheduler().singleShot(kSaveDelay, [preferences, next] { saveWidth(preferences, next); });
}

const NotifierProvider<GraphPanelWidth> graphPanelWidthProvider(QStringLiteral("graphPanelWidthProvider"),
                                                                KeepAlive::yes);

} // namespace quellory
