#pragma once

// The records quick find reads from the service's two search endpoints. Reading fails with
// RecordReadError (never an ApiError) when a required key is missing or holds the wrong kind.

#include "core/model/record.h"
#include "core/model/record_json.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// One quick-find hit; also the element type of mention searches.
struct SearchResult {
    QString id;
    QString entityType;
    QString name; // may carry inline mention markup
    std::optional<QString> subtitle;
    std::optional<DateTime> dueDate;
    bool hasDueTime = false;
    std::optional<QString> priority;
    std::optional<DateTime> completedAt;
    bool archived = false;
    std::optional<QString> matchedAlias;

    static constexpr std::string_view typeName = "SearchResult";
    static constexpr auto fields = std::tuple{
        field("id", &SearchResult::id),
        field("entityType", &SearchResult::entityType),
        field("name", &SearchResult::name),
        field("subtitle", &SearchResult::subtitle),
        field("dueDate", &SearchResult::dueDate),
        field("hasDueTime", &SearchResult::hasDueTime).orDefault(false),
        field("priority", &SearchResult::priority),
        field("completedAt", &SearchResult::completedAt),
        field("archived", &SearchResult::archived).orDefault(false),
        field("matchedAlias", &SearchResult::matchedAlias),
    };
};

struct SearchResponse {
    RecordList<SearchResult> results;
    QString query;
    // The service searched only part of the data; some matches may be missing.
    bool degraded = false;

    static constexpr std::string_view typeName = "SearchResponse";
    static constexpr auto fields = std::tuple{
        field("results", &SearchResponse::results),
        field("query", &SearchResponse::query),
        field("degraded", &SearchResponse::degraded).orDefault(false),
    };
};

struct HybridSearchResult {
    QString id;
    QString entityType;
    QString title;
    std::optional<QString> subtitle;
    std::optional<DateTime> dueDate;
    bool hasDueTime = false;
    std::optional<QString> priority;
    std::optional<DateTime> completedAt;
    bool archived = false;

    static constexpr std::string_view typeName = "HybridSearchResult";
    static constexpr auto fields = std::tuple{
        field("id", &HybridSearchResult::id),
        field("entityType", &HybridSearchResult::entityType),
        field("title", &HybridSearchResult::title),
        field("subtitle", &HybridSearchResult::subtitle),
        field("dueDate", &HybridSearchResult::dueDate),
        field("hasDueTime", &HybridSearchResult::hasDueTime).orDefault(false),
        field("priority", &HybridSearchResult::priority),
        field("completedAt", &HybridSearchResult::completedAt),
        field("archived", &HybridSearchResult::archived).orDefault(false),
    };
};

struct HybridSearchResponse {
    RecordList<HybridSearchResult> results;
    QString query;
    QString strategy;
    qint64 totalKeywordMatches = 0;
    qint64 totalSemanticMatches = 0;
    bool degraded = false;

    static constexpr std::string_view typeName = "HybridSearchResponse";
    static constexpr auto fields = std::tuple{
        field("results", &HybridSearchResponse::results),
        field("query", &HybridSearchResponse::query),
        field("strategy", &HybridSearchResponse::strategy),
        field("totalKeywordMatches", &HybridSearchResponse::totalKeywordMatches),
        field("totalSemanticMatches", &HybridSearchResponse::totalSemanticMatches),
        field("degraded", &HybridSearchResponse::degraded).orDefault(false),
    };
};

// Strict readers of the service's answers: on top of the records' own rules, an optional key that is
// present must hold its kind (text, ISO 8601 date-time text, boolean), and every result entry must be
// readable. Throw RecordReadError.
SearchResult readSearchResult(const Json &json);
SearchResponse readSearchResponse(const Json &json);
HybridSearchResponse readHybridSearchResponse(const Json &json);

// `title` becomes `name`, no matched alias; every other field is copied.
SearchResult toSearchResult(const HybridSearchResult &hybrid);
// The hybrid answer as a quick-find answer: converted results in order, its query and degraded flag.
SearchResponse toSearchResponse(const HybridSearchResponse &hybrid);

} // namespace quellory
