/*
 * Builds item request options and JSON id lists.
 */
#include "features/organisation/organisation_requests.h"

namespace quellory {

RequestOptions itemRequest(HttpMethod method, const QString &collectionPath, const QString &id)
{
    RequestOptions options;
    options.method = method;
    options.path = collectionPath + u'/' + id;
    return options;
}

Json idArray(const QStringList &ids)
{
    // Starts as an array so that no ids give [] and not null.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    return list;
}

} // namespace quellory
