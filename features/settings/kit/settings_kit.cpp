/*
 * Holds the small decisions behind the settings rows, mostly pure functions from a value to a text
 * or size, along with the time picker flow. SettingsTimeChipModel builds on them: its owner sets
 * the time, a tap runs the picker, and the choice goes to the owner's handler.
 */
#include "features/settings/kit/settings_kit.h"

#include "core/time/date_labels.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/theme/layout_tokens.h"

#include <cmath>

namespace quellory {

std::optional<QString> progressPercentText(std::optional<double> fraction)
{
    // The finite check also catches NaN, which passes the comparison with 1 and has no defined
    // conversion to int.
    if (!fraction || !std::isfinite(*fraction) || *fraction >= 1)
        return std::nullopt;
    // Negative fractions count as 0, and rounding down keeps 0.999 at "99%".
    const double percent = std::floor(std::max(0.0, *fraction) * 100);
    return QString::number(static_cast<int>(percent)) + u'%';
}

QString choiceChipAccessibleName(const QString &rowTitle, const QString &optionLabel)
{
    return rowTitle + QStringLiteral(", ") + optionLabel;
}

bool settingsFieldRowStacked(double windowWidth)
{
    return isCompactWidth(windowWidth);
}

double settingsFieldRowMinimumHeight(double windowWidth)
{
    return settingsFieldRowStacked(windowWidth) ? 56 : 48;
}

double saveLocationIndent(int depth)
{
    // A negative depth gives 0; depth 2 gives 32.
    return std::max(0, depth) * 16.0;
}

QString settingsTimeText(QTime time)
{
    // The date only completes the DateTime; seconds are dropped.
    return formatClockTime(DateTime::local(2024, 1, 1, time.hour(), time.minute()));
}

// Parameters are taken by value because the coroutine still uses them after the caller has
// returned.
QCoro::Task<> pickSettingsTime(QPointer<Surfaces> surfaces, QTime current, std::function<void(QTime)> changed,
                               QString helpText)
{
    const std::optional<QTime> chosen = co_await showTimeDialog(surfaces, current, std::move(helpText));
    if (chosen && changed)
        changed(*chosen);
}


QString hotkeyRowSubtitle(const QString &description, bool active)
{
    return active ? description : QString::fromLatin1(kHotkeyNotActiveText);
}

SettingsTimeChipModel::SettingsTimeChipModel(QString label, QPointer<Surfaces> surfaces,
                                             std::function<void(QTime)> changed, QObject *parent)
    : QObject(parent), m_label(std::move(label)), m_surfaces(std::move(surfaces)), m_changed(std::move(changed))
{
}

void SettingsTimeChipModel::setTime(QTime time)
{
    // An unchanged time emits nothing, so bindings are not evaluated again needlessly.
    if (time == m_time)
        return;
    m_time = time;
    emit this->changed();
}

void SettingsTimeChipModel::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit this->changed();
}

void SettingsTimeChipModel::tap()
{
    // The chip keeps showing m_time after a choice until the owner calls setTime().
    if (m_enabled)
        pickSettingsTime(m_surfaces, m_time, m_changed);
}

} // namespace quellory
