/*
 * Builds the text forms of ItemLocation and DeleteConfirmCopy, then expands the header's record
 * list to compile those records' functions.
 */
#include "core/model/organisation.h"

namespace quellory {

QString ItemLocation::locationKey() const
{
    if (projectId) {
        return QStringLiteral("project:") + *projectId;
    }
    // Reached only without a project: area "a1" with project "p1" has already returned
    // "project:p1".
    if (areaId) {
        return QStringLiteral("area:") + *areaId;
    }
    return QStringLiteral("inbox");
}

QString ItemLocation::toString() const
{
    return QStringLiteral("ItemLocation(") + locationKey() + QLatin1Char(')');
}

QString DeleteConfirmCopy::toString() const
{
    return QStringLiteral("DeleteConfirmCopy(") + title + QStringLiteral(" / ") + message + QLatin1Char(')');
}

QUELLORY_ORGANISATION_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
