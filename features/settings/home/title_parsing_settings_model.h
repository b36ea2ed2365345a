#pragma once

// The block "Reading the title" of the quick-add settings: whether typed titles are read for dates
// and repeats, what the time-of-day words mean, whether typed dates are day first and which
// weekday ends the week. The values are the title parser's; this model shows and changes them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;
class Surfaces;

// ""10/06" is 10 June" while day first, ""10/06" is 6 October" otherwise.
QString dayFirstDatesSubtitle(bool dayFirst);
// The week-end choices 7, 6, 5 as {value, label}, each the full weekday name ("Sunday").
QVariantList weekEndChoices();

class TitleParsingSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // One {label, time} per time-of-day word, in the parser's order.
    Q_PROPERTY(QVariantList timeSlots READ timeSlots NOTIFY changed)
    Q_PROPERTY(bool dayFirst READ dayFirst NOTIFY changed)
    Q_PROPERTY(QString dayFirstSubtitle READ dayFirstSubtitle NOTIFY changed)
    Q_PROPERTY(int weekEndsOn READ weekEndsOn NOTIFY changed)
    Q_PROPERTY(QVariantList weekEndChoices READ weekEndOptions CONSTANT)

public:
    TitleParsingSettingsModel(ProviderContainer &providers, QPointer<Surfaces> surfaces,
                              std::function<void()> hapticFeedback, QObject *parent = nullptr);
    ~TitleParsingSettingsModel() override;

    bool enabled() const;
    QVariantList timeSlots() const;
    bool dayFirst() const;
    QString dayFirstSubtitle() const { return dayFirstDatesSubtitle(dayFirst()); }
    int weekEndsOn() const;
    QVariantList weekEndOptions() const { return weekEndChoices(); }

    Q_INVOKABLE void toggleEnabled();
    // The time picker on the slot's time; a chosen time is stored, a dismissed picker changes nothing.
    Q_INVOKABLE void pickSlotTime(int slot);
    Q_INVOKABLE void toggleDayFirst();
    Q_INVOKABLE void chooseWeekEnd(int weekday);

signals:
    void changed();

private:
    void haptic() const;

    ProviderContainer &m_providers;
    QPointer<Surfaces> m_surfaces;
    std::function<void()> m_haptic;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
