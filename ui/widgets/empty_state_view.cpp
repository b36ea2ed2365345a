/*
 * Works out how an empty-state view fades, scales, fits its space and sets its gaps. The content
 * setters share one template that signals only real changes, while reduced motion has a signal of
 * its own. The entrance can be read in two ways, from the controller started in the constructor or
 * at a progress the caller supplies, and both end in the same two curve functions.
 */
#include "ui/widgets/empty_state_view.h"

#include "ui/theme/app_palette.h"

#include <algorithm>
#include <cmath>

namespace quellory {

double emptyStateEntranceOpacity(double t)
{
    return Curves::easeOut().valueForProgress(std::clamp(t, 0.0, 1.0));
}

double emptyStateEntranceScale(double t)
{
    return 0.9 + 0.1 * Curves::easeOutCubic().valueForProgress(std::clamp(t, 0.0, 1.0));
}

double scaleDownToFit(QSizeF content, QSizeF available)
{
    // The tighter side decides: content of 200 x 100 in a space of 100 x 80 gives 0.5 and 0.8, so
    // 0.5. The checks for content above 0 prevent a division by zero when the space is negative,
    // and the final max turns a negative scale into 0.
    double scale = 1.0;
    if (content.width() > available.width() && content.width() > 0)
        scale = std::min(scale, available.width() / content.width());
    if (content.height() > available.height() && content.height() > 0)
        scale = std::min(scale, available.height() / content.height());
    return std::max(scale, 0.0);
}

EmptyStateView::EmptyStateView(const Clock &clock, bool reducedMotion, QObject *parent)
    : QObject(parent), m_reducedMotion(reducedMotion), m_entrance(clock, kEmptyStateEntranceDuration)
{
    // Started under reduced motion too: entranceProgress() ignores the controller then, but reads
    // this same run if the setting is turned off later.
    m_entrance.forward();
}

template <typename T> void EmptyStateView::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit contentChanged();
}

void EmptyStateView::setTitle(const QString &title)
{
    assign(m_title, title);
}

void EmptyStateView::setSubtitle(const QString &subtitle)
{
    assign(m_subtitle, subtitle);
}

void EmptyStateView::setIcon(const QString &icon)
{
    assign(m_icon, icon);
}

void EmptyStateView::setIconColor(const QColor &color)
{
    assign(m_iconColor, color);
}

void EmptyStateView::setIconSize(double size)
{
    assign(m_iconSize, size);
}

void EmptyStateView::setShowIcon(bool show)
{
    assign(m_showIcon, show);
}

void EmptyStateView::setHasAction(bool hasAction)
{
    assign(m_hasAction, hasAction);
}

void EmptyStateView::setReducedMotion(bool reducedMotion)
{
    if (reducedMotion == m_reducedMotion)
        return;
    m_reducedMotion = reducedMotion;
    emit reducedMotionChanged();
}

QColor EmptyStateView::effectiveIconColor(const AppPalette &palette) const
{
    return effectiveIconColor(palette.inkMuted.color());
}

QColor EmptyStateView::effectiveIconColor(const QColor &inkMuted) const
{
    // A default QColor is invalid, so the muted ink applies until a valid colour is set.
    return m_iconColor.isValid() ? m_iconColor : inkMuted;
}

EmptyStateGaps EmptyStateView::gaps() const
{
    return {m_showIcon ? 24.0 : 0.0, m_subtitle.isEmpty() ? 0.0 : 8.0, m_hasAction ? 24.0 : 0.0};
}

int EmptyStateView::logoDecodeSize(double devicePixelRatio) const
{
    // For example, a ratio of 1.3 gives 88 * 1.3 = 114.4, so 114 pixels.
    return int(std::lround(kEmptyStateLogoSize * devicePixelRatio));
}

int EmptyStateView::entranceDurationMs() const
{
    return m_reducedMotion
               ? 0
               : int(std::chrono::duration_cast<std::chrono::milliseconds>(kEmptyStateEntranceDuration)
                         .count());
}

double EmptyStateView::entranceProgress() const
{
    return m_reducedMotion ? 1.0 : m_entrance.value();
}

} // namespace quellory
