#pragma once

// What the error reporter sends: events (failures and sampled transactions), their breadcrumbs
// and spans. Only what is listed here leaves the process; the carried failure never does.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct ReportBreadcrumb {
    // "default", "user", "http", "navigation", ...
    QString type = QStringLiteral("default");
    QString category;
    std::optional<QString> message;
    QString level = QStringLiteral("info");
    Json data = Json::object();
    QDateTime timestamp;
};

struct ReportSpan {
    QString op;
    std::optional<QString> description;
    Json data = Json::object();
};

// A span sent on its own, described by attributes.
struct StandaloneSpan {
    // The attribute holding the span's operation.
    static constexpr auto operationAttribute = "span.op";
    QString name;
    Json attributes = Json::object();
};

struct ReportRequest {
    QString url;
    std::optional<QString> queryString;
    std::optional<QString> fragment;
};

struct ReportTrace {
    QString op;
    std::optional<QString> description;
    Json data = Json::object();
};

struct ReportException {
    QString type;
    QString value;
};

struct ReportEvent {
    QString eventId;
    QDateTime timestamp;
    QString level = QStringLiteral("error");
    QString environment;
    std::optional<QString> message;
    std::vector<ReportException> exceptions;
    std::optional<ReportRequest> request;
    std::optional<QString> transaction;
    std::optional<ReportTrace> trace;
    std::vector<ReportBreadcrumb> breadcrumbs;
    // Transactions only.
    std::vector<ReportSpan> spans;
    bool isTransaction = false;
    // The signed-in user's identifier, nothing else about them.
    std::optional<QString> userId;
    // Searchable labels and named blocks of detail that one capture adds.
    std::map<QString, QString> tags;
    Json contexts = Json::object();
    // The failure the event was made from; read by the filters, never sent.
    std::exception_ptr error;
};

// The reporting client's wrapper around a captured failure (with what was running); the filters
// judge the failure inside.
class CapturedFailure : public std::exception {
public:
    CapturedFailure(std::exception_ptr inner, QString context);
    const std::exception_ptr &inner() const { return m_inner; }
    const QString &context() const { return m_context; }
    const char *what() const noexcept override { return "captured failure"; }

private:
    std::exception_ptr m_inner;
    QString m_context;
};

// The failure itself: the inside of a CapturedFailure, else `error` as given.
std::exception_ptr unwrapCapturedFailure(const std::exception_ptr &error);

// The exception entry of a failure: its type ("ApiError", "HttpError", "Exception", "Unknown")
// and its text.
ReportException describeFailure(const std::exception_ptr &error);

Json toJson(const ReportBreadcrumb &breadcrumb);
Json toJson(const ReportEvent &event);

} // namespace quellory
