/*
 * Works out the check's look from an animation value and moves that value when the selection
 * changes. The look functions are pure, so the button and WidgetStyle share them.
 */
#include "ui/widgets/select_check_button.h"

#include "ui/theme/app_palette.h"

#include <algorithm>

namespace quellory {

double selectCheckPulseScale(double t)
{
    const double x = Curves::easeInOut().valueForProgress(std::clamp(t, 0.0, 1.0));
    return x < 0.5 ? 1.0 + 0.15 * (x / 0.5) : 1.15 - 0.15 * ((x - 0.5) / 0.5);
}

SelectCheckAppearance selectCheckAppearance(double t, const AppPalette &palette)
{
    const double p = Curves::easeOut().valueForProgress(std::clamp(t, 0.0, 1.0));
    const QColor ink = palette.ink.color();
    return {lerpColor(QColor(0, 0, 0, 0), ink, p), lerpColor(palette.divider.color(), ink, p), p > 0.5,
            selectCheckPulseScale(t)};
}

SelectCheckButton::SelectCheckButton(const Clock &clock, bool selected, std::function<void()> hapticTick,
                                     QObject *parent)
    : QObject(parent), m_selected(selected), m_hapticTick(std::move(hapticTick)),
      m_controller(clock, kSelectCheckDuration)
{
    // Sets the end value directly, so nothing animates on creation.
    m_controller.setValue(selected ? 1.0 : 0.0);
}

void SelectCheckButton::setSelected(bool selected)
{
    // Without this, setting the same value again would repeat the haptic tick and the signal.
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (selected) {
        if (m_hapticTick)
            m_hapticTick();
        m_controller.forward();
    } else {
        m_controller.reverse();
    }
    emit selectedChanged();
}

int SelectCheckButton::durationMs() const
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(kSelectCheckDuration).count());
}

} // namespace quellory
