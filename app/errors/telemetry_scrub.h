#pragma once

// Scrubbing for error reports: no query strings or fragments, identifiers in paths as ":id",
// interaction breadcrumbs reduced to the kinds of elements touched.

#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace quellory {

// Removed wherever they appear in a data map or span attributes.
inline constexpr const char *telemetryQueryKeys[] = {"http.query",   "http.fragment", "url.query",
                                                     "url.fragment", "query_string",  "request.query_string"};
// Text values under these keys are normalised as routes.
inline constexpr const char *telemetryUrlKeys[] = {
    "url", "url.full", "url.path", "http.url", "http.target", "http.request.url", "request.url"};

// Cut at the first "?" or "#"; every UUID segment becomes ":id" (keeping its leading "/").
QString normalizeRouteForTelemetry(const QString &text);

// "get /notes/<uuid>?a=1" -> "GET /notes/:id"; a leading "/" or a "://" -> normalised as a route;
// any other text unchanged.
std::optional<QString> normalizeOperationText(const std::optional<QString> &text);

// Removes the query keys and normalises text values of the URL keys. Not an object: untouched.
void scrubTelemetryData(Json *data);

// Free text such as an exception message: every URL or absolute path in it loses its query and
// fragment, and UUID or all-digit path segments become ":id" (a number in a path in a message is
// almost always a record id).
QString scrubMessageText(const QString &text);

} // namespace quellory
