#pragma once

// The reporter's hooks: what is never reported, and the scrubbing of what is.

#include "app/errors/report_event.h"

#include <exception>
#include <optional>

namespace quellory {

inline constexpr auto clickOperation = "ui.action.click";
inline constexpr auto closedSocketText = "Reading from a closed socket";

// Never reported: a conflict (ApiError 409) or a write kept in the outbox ("OFFLINE_QUEUED"); the
// offline queue's own hand-off failure (raw, or inside an HttpError); a transport failure whose
// text says the socket was already closed.
bool isUnreportedFailure(const std::exception_ptr &error);

// Type "user", or a category starting with "ui.".
bool isUiBreadcrumb(const ReportBreadcrumb &breadcrumb);
// Keeps only "view.class" (a text) and the "element" of each "path" entry; drops the message.
void reduceUiBreadcrumb(ReportBreadcrumb &breadcrumb);

// Request URL, transaction name, trace context, exception texts and message, breadcrumbs
// (console ones removed).
void scrubReportEvent(ReportEvent &event);

std::optional<ReportEvent> filterErrorEvent(ReportEvent event);
// Drops click transactions; scrubs the rest and their HTTP spans.
std::optional<ReportEvent> filterTransaction(ReportEvent transaction);
// Drops none and console breadcrumbs; reduces or scrubs the rest.
std::optional<ReportBreadcrumb> filterBreadcrumb(std::optional<ReportBreadcrumb> breadcrumb);
// Spans sent one by one; every span is kept.
void scrubSpanData(StandaloneSpan &span);

} // namespace quellory
