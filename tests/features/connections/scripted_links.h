#pragma once

// A link repository that answers what a test sets and records what it was asked.

#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <chrono>
#include <exception>
#include <optional>
#include <vector>

namespace quellory::testing {

inline LinkedEntity link(const char *id, const char *sourceKind, const char *state = "established")
{
    LinkedEntity value;
    value.id = QString::fromLatin1(id);
    value.entityType = QStringLiteral("task");
    value.entityId = value.id + QStringLiteral("-item");
    value.title = value.id;
    value.sourceKind = QString::fromLatin1(sourceKind);
    value.relationshipState = QString::fromLatin1(state);
    return value;
}

inline Backlink backlink(const char *id)
{
    Backlink value;
    value.linkId = QString::fromLatin1(id);
    value.sourceType = QStringLiteral("note");
    value.sourceId = QStringLiteral("n9");
    value.canonicalId = value.sourceId;
    value.relationshipState = QStringLiteral("established");
    return value;
}

// Answers what the test sets, counting the requests of each kind; a write fails with `writeFailure`
// when one is set.
class ScriptedLinks final : public LinkRepository {
public:
    QCoro::Task<int> suggestionCount(QString, QString, CancelToken) override
    {
        ++countRequests;
        co_return serviceCount;
    }
    QCoro::Task<LinksPage> entityLinks(QString, QString, CancelToken) override
    {
        ++linkRequests;
        LinksPage answer = links; // a copy: co_return moves from an lvalue
        co_return answer;
    }
    QCoro::Task<CursorPage<Backlink>> backlinks(QString, QString, CancelToken, int) override
    {
        ++backlinkRequests;
        if (backlinkFailure)
            std::rethrow_exception(backlinkFailure);
        CursorPage<Backlink> answer = incoming; // a copy: co_return moves from an lvalue
        co_return answer;
    }
    QCoro::Task<std::vector<LinkedEntity>> suggestions(QString, QString, CancelToken) override
    {
        ++suggestionRequests;
        std::vector<LinkedEntity> answer = suggested; // a copy: co_return moves from an lvalue
        co_return answer;
    }
    QCoro::Task<> deleteLink(QString id) override
    {
        writes << QStringLiteral("delete ") + id;
        if (writeFailure)
            std::rethrow_exception(writeFailure);
        co_return;
    }
    QCoro::Task<EntityLink> createLink(CreateLinkRequest request) override
    {
        writes << QStringLiteral("create ") + request.targetType + QLatin1Char(':') + request.targetId;
        lastCreate = request;
        if (answerLater)
            co_await answerLater->sleep(std::chrono::milliseconds(1));
        if (writeFailure)
            std::rethrow_exception(writeFailure);
        EntityLink created;
        created.id = QStringLiteral("l-new");
        created.sourceType = request.sourceType;
        created.sourceId = request.sourceId;
        created.targetType = request.targetType;
        created.targetId = request.targetId;
        co_return created;
    }
    QCoro::Task<CursorPage<LinkedEntity>> possibleMatches(QString, QString, CancelToken,
                                                          std::optional<QString> cursor) override
    {
        pageCursors << cursor.value_or(QStringLiteral("first"));
        CursorPage<LinkedEntity> answer = allMatches; // a copy: co_return moves from an lvalue
        if (answer.items.empty() && !cursor)
            answer.items = suggested; // the full list is the short one unless a test says otherwise
        co_return answer;
    }
    QCoro::Task<> sendFeedback(QString id, QString verdict, std::optional<QString> reason) override
    {
        writes << id + QLatin1Char(' ') + verdict + (reason ? QLatin1Char(' ') + *reason : QString());
        if (answerLater)
            co_await answerLater->sleep(std::chrono::milliseconds(1));
        if (writeFailure)
            std::rethrow_exception(writeFailure);
        co_return;
    }

    LinksPage links;
    CursorPage<Backlink> incoming;
    std::vector<LinkedEntity> suggested;
    CursorPage<LinkedEntity> allMatches;
    int serviceCount = 0;
    int linkRequests = 0;
    int backlinkRequests = 0;
    int countRequests = 0;
    int suggestionRequests = 0;
    QStringList writes;
    QStringList pageCursors;
    std::optional<CreateLinkRequest> lastCreate;
    std::exception_ptr writeFailure;
    std::exception_ptr backlinkFailure;
    // A create or a verdict answers only once this scheduler's time moves on.
    Scheduler *answerLater = nullptr;
};

} // namespace quellory::testing
