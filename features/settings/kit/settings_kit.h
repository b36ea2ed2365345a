#pragma once

// What the settings rows decide beyond their layout: the texts they build, the field row's two
// layouts, the indentation of a save location and the time chip's picker. The rows themselves are
// the QML module Quellory.Settings.Kit.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

// Every settings page is one column at most this wide, centred.
inline constexpr double kSettingsColumnMaxWidth = 720;

// A fraction below 1 as whole percent rounded down ("42%" for 0.425); none for no fraction or one
// of 1 and more, where the label shows its spinner.
std::optional<QString> progressPercentText(std::optional<double> fraction);

// A choice chip's accessible name: the row's title, ", " and the option's label.
QString choiceChipAccessibleName(const QString &rowTitle, const QString &optionLabel);

// A field row puts its control under its text on a compact window (below 600), beside it otherwise.
bool settingsFieldRowStacked(double windowWidth);
double settingsFieldRowMinimumHeight(double windowWidth);

// A save location's indentation: 16 per level below the top.
double saveLocationIndent(int depth);

// A time of day as the settings show it: the locale's form, with the 24-hour clock when the
// system asks for it ("17:30" or "5:30 PM").
QString settingsTimeText(QTime time);

// The time chip's tap: the time picker on `current` (with `helpText` above its fields when given);
// a chosen time goes to `changed`, a dismissed picker changes nothing.
QCoro::Task<> pickSettingsTime(QPointer<Surfaces> surfaces, QTime current, std::function<void(QTime)> changed,
                               QString helpText = {});


// A hotkey row's subtitle: its description while the shortcut is registered, the warning otherwise.
inline constexpr auto kHotkeyNotActiveText = "Not active, another app may be using this shortcut.";
QString hotkeyRowSubtitle(const QString &description, bool active);

// The time chip: a never-selected choice chip with a clock and the time; a tap opens the time
// picker on the time shown, and a chosen time goes to the change handler.
class SettingsTimeChipModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    SettingsTimeChipModel(QString label, QPointer<Surfaces> surfaces, std::function<void(QTime)> changed,
                          QObject *parent = nullptr);

    QString text() const { return settingsTimeText(m_time); }
    QString accessibleName() const { return choiceChipAccessibleName(m_label, text()); }
    bool enabled() const { return m_enabled; }
    QTime time() const { return m_time; }
    void setTime(QTime time);
    void setEnabled(bool enabled);
    // Opens the picker unless the chip is disabled.
    Q_INVOKABLE void tap();

signals:
    void changed();

private:
    QString m_label;
    QPointer<Surfaces> m_surfaces;
    std::function<void(QTime)> m_changed;
    QTime m_time{0, 0};
    bool m_enabled = true;
};

} // namespace quellory
