#pragma once

// The profile's "Your activity" card: four all-time counters (tasks created, completed, notes,
// knowledge items), each absent while its source loads, or the inline error of the first source
// that failed.

#include "platform/providers/providers.h"

#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ErrorStateViewModel;

// One counter of the card; the value none while its source loads or has failed.
struct ActivityTile {
    QString label;
    std::optional<qint64> value;
    int icon = 0;
};

// The loading placeholders: "your activity" for the whole row when every value is absent, else
// one per absent tile under its label in lower case; none when all are present.
struct ActivityPlaceholders {
    bool wholeRow = false;
    std::vector<QString> perTile; // empty where the tile shows its value
};
ActivityPlaceholders activityPlaceholders(const std::vector<ActivityTile> &tiles);

class ActivityCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    // {"label", "value" (plain digits, empty while absent), "icon", "placeholder" (the loading
    // label of an absent tile shown on its own, else empty)}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The whole row's loading label while every value is absent, else empty.
    Q_PROPERTY(QString rowPlaceholder READ rowPlaceholder NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // The inline error with its Retry while `failed`.
    Q_PROPERTY(QObject *errorState READ errorState CONSTANT)

public:
    explicit ActivityCardModel(ProviderContainer &container, QObject *parent = nullptr);
    ~ActivityCardModel() override;

    static QString title() { return QStringLiteral("Your activity"); }
    QVariantList tiles() const { return m_tiles; }
    QString rowPlaceholder() const { return m_rowPlaceholder; }
    bool failed() const { return m_failed; }
    QObject *errorState() const;
    // Asks both sources again.
    Q_INVOKABLE void retry();

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    QVariantList m_tiles;
    QString m_rowPlaceholder;
    bool m_failed = false;
    ErrorStateViewModel *m_errorState = nullptr;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
