/*
 * Checks the service's JSON more strictly than the record conversion alone, then converts it, and
 * maps hybrid answers to the common search shape. Each reader runs its checks before calling
 * fromJson(), so a badly typed optional key raises an error and is not left to the conversion. One
 * table lists the optional keys for both result shapes, so a key added there is checked in both.
 */
#include "app/search/search_result.h"

#include <array>
#include <string>

namespace quellory {

namespace {

enum class Kind { text, dateTime, boolean };

struct OptionalKey {
    const char *key;
    Kind kind;
};

// The optional keys every result shape shares ("matched_alias" is simply absent from hybrid ones).
constexpr std::array kResultOptionalKeys = {
    OptionalKey{"subtitle", Kind::text},         OptionalKey{"due_date", Kind::dateTime},
    OptionalKey{"has_due_time", Kind::boolean},  OptionalKey{"priority", Kind::text},
    OptionalKey{"completed_at", Kind::dateTime}, OptionalKey{"archived", Kind::boolean},
    OptionalKey{"matched_alias", Kind::text},
};

bool holdsKind(const Json &value, Kind kind)
{
    switch (kind) {
    case Kind::text:
        return value.is_string();
    case Kind::dateTime:
        // Text alone is not enough: "soon" is a string but does not parse as a date-time, so it is
        // refused.
        return value.is_string() && detail::readDateTimeText(value).has_value();
    case Kind::boolean:
        return value.is_boolean();
    }
    // Reached only for a value outside the enumerators; the switch has no default branch.
    return false;
}

void requireObject(const Json &json, std::string_view typeName)
{
    if (!json.is_object())
        throw RecordReadError(std::string(typeName) + ": expected an object");
}

void checkOptionalKinds(const Json &json, std::string_view typeName)
{
    for (const OptionalKey &entry : kResultOptionalKeys) {
        const auto found = json.find(entry.key);
        // An absent key and an explicit null both mean "not set" and pass. A "priority" of 3 is
        // neither null nor text, so it throws with the key's name.
        if (found != json.end() && !found->is_null() && !holdsKind(*found, entry.kind))
            detail::throwFieldError(typeName, entry.key, "has the wrong kind");
    }
}

void checkResultEntry(const Json &json, std::string_view typeName)
{
    requireObject(json, typeName);
    checkOptionalKinds(json, typeName);
}

template <typename Response, typename Entry> Response readResponse(const Json &json)
{
    requireObject(json, Response::typeName);
    const auto results = json.find("results");
    // A missing or non-array "results" is not judged here but left to fromJson() below. In an
    // array, the first bad entry throws and the whole answer is rejected.
    if (results != json.end() && results->is_array()) {
        for (const Json &entry : *results)
            checkResultEntry(entry, Entry::typeName);
    }
    const auto degraded = json.find("degraded");
    if (degraded != json.end() && !degraded->is_null() && !degraded->is_boolean())
        detail::throwFieldError(Response::typeName, "degraded", "has the wrong kind");
    return fromJson<Response>(json);
}

} // namespace

SearchResult readSearchResult(const Json &json)
{
    checkResultEntry(json, SearchResult::typeName);
    return fromJson<SearchResult>(json);
}

SearchResponse readSearchResponse(const Json &json)
{
    return readResponse<SearchResponse, SearchResult>(json);
}

HybridSearchResponse readHybridSearchResponse(const Json &json)
{
    return readResponse<HybridSearchResponse, HybridSearchResult>(json);
}

SearchResult toSearchResult(const HybridSearchResult &hybrid)
{
    // Fields not assigned below keep their defaults, so a field added to both records must also be
    // copied here or it is lost in hybrid answers.
    SearchResult result;
    result.id = hybrid.id;
    result.entityType = hybrid.entityType;
    result.name = hybrid.title;
    result.subtitle = hybrid.subtitle;
    result.dueDate = hybrid.dueDate;
    result.hasDueTime = hybrid.hasDueTime;
    result.priority = hybrid.priority;
    result.completedAt = hybrid.completedAt;
    result.archived = hybrid.archived;
    return result;
}

SearchResponse toSearchResponse(const HybridSearchResponse &hybrid)
{
    SearchResponse response;
    response.query = hybrid.query;
    response.degraded = hybrid.degraded;
    response.results.reserve(hybrid.results.size());
    // Each entry becomes a new immutable record, so the converted answer does not depend on the
    // hybrid one staying alive.
    for (const auto &item : hybrid.results)
        response.results.append(std::make_shared<const SearchResult>(toSearchResult(*item)));
    return response;
}

} // namespace quellory
