#pragma once

// Pieces of the requests the organisation repositories send.

#include "core/api/api_request.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>

namespace quellory {

// `method` on "<collectionPath>/<id>".
RequestOptions itemRequest(HttpMethod method, const QString &collectionPath, const QString &id);
// The ids as a JSON list of text.
Json idArray(const QStringList &ids);

} // namespace quellory
