#include "core/store/collections/note_pages.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/model/record_json.h"
#include "core/store/catchup/collection_page_reader.h"
#include "core/store/collections/collection_catalog.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("NoteRepository._fetchAllNotes");

struct NotePage {
    std::vector<Json> rows;
    bool hasMore = false;
};

NotePage readNotePage(Json body)
{
    if (!body.is_object())
        throw CollectionTypeError(QStringLiteral("expected an object, got ") + jsonKindPhrase(body));
    const auto notes = body.find("notes");
    if (notes == body.end() || !notes->is_array())
        throw CollectionTypeError(QStringLiteral("\"notes\" is not a list"));
    const auto more = body.find("has_more");
    if (more == body.end() || !more->is_boolean())
        throw CollectionTypeError(QStringLiteral("\"has_more\" is not a bool"));
    NotePage page{{}, more->get<bool>()};
    page.rows.reserve(notes->size());
    for (Json &row : *notes) {
        if (!row.is_object())
            throw CollectionTypeError(QStringLiteral("a note is ") + jsonKindPhrase(row) +
                                      QStringLiteral(", not an object"));
        page.rows.push_back(std::move(row));
    }
    return page;
}

// Every row must read as a note before the page is taken; the rows themselves are kept as sent.
QCoro::Task<> checkNoteRows(const std::vector<Json> &rows)
{
    co_await decodeCollectionRows(rows, [](const Json &row) { fromJson<Note>(row); });
}

QCoro::Task<std::vector<Json>> fetchPages(std::shared_ptr<HttpClient> client, QueryParameters query,
                                          RequestContext context)
{
    std::vector<Json> result;
    for (int page = 0; page < kNotePageBudget; ++page) {
        QueryParameters pageQuery = query;
        pageQuery.set(QStringLiteral("limit"), QString::number(kNotePageLimit));
        pageQuery.set(QStringLiteral("offset"), QString::number(result.size()));
        Response response = co_await client->get(QStringLiteral("/notes"), pageQuery,
                                                 context.apply(RequestOptions()));
        NotePage read = readNotePage(response.json());
        co_await checkNoteRows(read.rows);
        if (read.hasMore && read.rows.empty())
            throw CollectionStateError(QStringLiteral("Incomplete archived note page"));
        std::move(read.rows.begin(), read.rows.end(), std::back_inserter(result));
        if (!read.hasMore)
            co_return result;
    }
    throw CollectionStateError(QStringLiteral("Archived note page budget exhausted"));
}

} // namespace

QCoro::Task<std::vector<Json>> fetchAllNotes(std::shared_ptr<HttpClient> client, QueryParameters query,
                                             RequestContext context)
{
    return withMappedFailures(fetchPages(std::move(client), std::move(query), std::move(context)), kLabel);
}

CollectionFetch noteListFetch(std::shared_ptr<HttpClient> client, QueryParameters query)
{
    return [client = std::move(client), query = std::move(query)](RequestContext context) {
        return fetchAllNotes(client, query, std::move(context));
    };
}

} // namespace quellory
