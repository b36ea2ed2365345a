#pragma once

// The date pieces' texts for QML: the created-and-completed line and the created-day chip.

#include "features/tasks/row/date_badges.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quellory {

class DateBadges : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An invalid completion time: not completed; empty while there is no creation time yet.
    Q_INVOKABLE static QString createdCompletedLine(const QDateTime &createdAt, const QDateTime &completedAt)
    {
        if (!createdAt.isValid())
            return {};
        std::optional<DateTime> completed;
        if (completedAt.isValid())
            completed = DateTime::fromQDateTime(completedAt);
        return createdCompletedText(DateTime::fromQDateTime(createdAt), completed);
    }
    // "label", "accessibleLabel" and "route"; empty while there is no time yet.
    Q_INVOKABLE static QVariantMap createdDay(const QDateTime &createdAt)
    {
        if (!createdAt.isValid())
            return {};
        const CreatedDayChip chip = createdDayChip(DateTime::fromQDateTime(createdAt));
        return {{QStringLiteral("label"), chip.label},
                {QStringLiteral("accessibleLabel"), chip.accessibleLabel},
                {QStringLiteral("route"), chip.route}};
    }
};

} // namespace quellory
