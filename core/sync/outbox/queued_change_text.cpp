/*
 * Turns a queued write's method and endpoint into a short phrase for the user, and a failure into
 * a toast. showQueuedChangeFailure joins the phrase from describeQueuedOperation with the text
 * from failureReasonText and passes the result to the caller's sink. The phrase is chosen by a
 * chain of checks on the path segments, special cases first, so the order of those checks matters.
 */
#include "core/sync/outbox/queued_change_text.h"

#include <QStringList>

#include <map>

namespace quellory {

namespace {

QString nounFor(const QString &root)
{
    static const std::map<QString, QString> nouns{
        {QStringLiteral("tasks"), QStringLiteral("task")},
        {QStringLiteral("notes"), QStringLiteral("note")},
        {QStringLiteral("projects"), QStringLiteral("project")},
        {QStringLiteral("areas"), QStringLiteral("area")},
        {QStringLiteral("sections"), QStringLiteral("section")},
        {QStringLiteral("tags"), QStringLiteral("tag")},
        {QStringLiteral("people"), QStringLiteral("person")},
        {QStringLiteral("organizations"), QStringLiteral("organization")},
        {QStringLiteral("habits"), QStringLiteral("habit")},
        {QStringLiteral("goals"), QStringLiteral("goal")},
        {QStringLiteral("favorites"), QStringLiteral("favorite")},
        {QStringLiteral("filters"), QStringLiteral("filter")},
        {QStringLiteral("aliases"), QStringLiteral("alias")},
        {QStringLiteral("links"), QStringLiteral("connection")},
        {QStringLiteral("knowledge"), QStringLiteral("knowledge entry")},
        {QStringLiteral("users"), QStringLiteral("setting")},
        {QStringLiteral("calendar"), QStringLiteral("calendar setting")},
    };
    // A root outside the table still gives a readable phrase, such as "update item".
    const auto found = nouns.find(root);
    return found == nouns.end() ? QStringLiteral("item") : found->second;
}

// Actions named by their last segment rather than being a membership change.
bool isStateAction(const QString &segment)
{
    static const QStringList actions{QStringLiteral("archive"), QStringLiteral("unarchive"),
                                     QStringLiteral("restore"), QStringLiteral("complete"),
                                     QStringLiteral("skip"),    QStringLiteral("merge")};
    return actions.contains(segment);
}

bool isNamedPostAction(const QString &segment)
{
    // A merge is left out because its segment is not used as the verb: POST /tags/5/merge reads
    // "update tag", while POST /tags/5/archive reads "archive tag".
    return segment != QLatin1String("merge") && isStateAction(segment);
}

QStringList describedSegments(const QString &endpoint)
{
    QStringList segments =
        endpoint.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Dropping "entities" gives knowledge paths the same shape as the others:
    // /knowledge/entities/42 becomes knowledge, 42, so a DELETE is described as "delete knowledge
    // entry" instead of falling through to "update".
    if (segments.size() >= 2 && segments[0] == QLatin1String("knowledge") &&
        segments[1] == QLatin1String("entities"))
        segments.removeAt(1);
    return segments;
}

} // namespace

QString describeQueuedOperation(const QString &method, const QString &endpoint)
{
    const QStringList segments = describedSegments(endpoint);
    // value() gives an empty string when the segment is absent, so a short or empty endpoint needs
    // no size check here.
    const QString first = segments.value(0);
    const QString second = segments.value(1);
    const QString noun = nounFor(first);
    if (first == QLatin1String("memories"))
        return QStringLiteral("save a Looking Back change");
    // This must come before the general DELETE case, which would describe clearing everything as
    // deleting one entry.
    if (first == QLatin1String("knowledge") && second == QLatin1String("all"))
        return QStringLiteral("clear knowledge entries");
    // POST /tasks/reorder has only two segments and would otherwise be described as "create task".
    if (second == QLatin1String("reorder"))
        return QStringLiteral("save the new order");
    const bool isMembership = first == QLatin1String("tags") || first == QLatin1String("favorites") ||
                              first == QLatin1String("aliases");
    // A longer path under these roots attaches or detaches something: POST /tags/5/tasks/9 gives
    // "add tag" and DELETE gives "remove tag". State actions are excluded so that they reach the
    // naming step at the end.
    if (isMembership && segments.size() >= 3 && segments.last() != second && !isStateAction(segments.last()))
        return (method == QLatin1String("DELETE") ? QStringLiteral("remove ") : QStringLiteral("add ")) +
               noun;
    // Settings are always described as updated, whatever the method, so a POST here does not read
    // as "create setting".
    if (first == QLatin1String("users") || first == QLatin1String("calendar"))
        return QStringLiteral("update ") + noun;
    // Fewer than three segments means the collection or one entity, so the method alone picks the
    // verb.
    if (segments.size() < 3) {
        if (method == QLatin1String("POST"))
            return QStringLiteral("create ") + noun;
        if (method == QLatin1String("PUT") || method == QLatin1String("PATCH"))
            return QStringLiteral("update ") + noun;
        if (method == QLatin1String("DELETE"))
            return QStringLiteral("delete ") + noun;
        return QStringLiteral("sync ") + noun;
    }
    // The action's own segment serves as the verb: POST /notes/7/archive gives "archive note".
    // Names outside the list, such as "uncomplete", fall to "update" below.
    if (method == QLatin1String("POST") && isNamedPostAction(segments[2]))
        return segments[2] + QLatin1Char(' ') + noun;
    return QStringLiteral("update ") + noun;
}

QString describeFailedChange(const QString &method, const QString &endpoint, const QString &reasonText)
{
    return QStringLiteral("Couldn't ") + describeQueuedOperation(method, endpoint) + QStringLiteral(", ") +
           reasonText;
}

QString failureReasonText(QueuedChangeFailureReason reason)
{
    // The texts start in lower case because they follow a comma: "Couldn't archive note, the
    // server did not accept it." The switch has no default, and a value outside the enum gives an
    // empty string.
    switch (reason) {
    case QueuedChangeFailureReason::VersionConflict:
        return QStringLiteral("the saved version is newer than your edit. Refreshing so you can try again.");
    case QueuedChangeFailureReason::Refused:
        return QStringLiteral("the server did not accept it.");
    case QueuedChangeFailureReason::ServerError:
        return QStringLiteral("the server did not answer after several tries.");
    case QueuedChangeFailureReason::Expired:
        return QStringLiteral("it waited offline for too long.");
    case QueuedChangeFailureReason::NotSaved:
        return QStringLiteral("it could not be saved for later.");
    }
    return {};
}

void showQueuedChangeFailure(const QueuedChangeFailure &failure, const ChangeFailureToastSink &showToast)
{
    // Calling an empty std::function throws, so without a sink the failure is simply not shown.
    if (!showToast)
        return;
    const QueuedOperation &operation = failure.operation;
    // The method comparisons are case-sensitive, so it is upper-cased first; "post" would
    // otherwise miss the create branch.
    showToast(ChangeFailureToast{ToastTone::error,
                                 describeFailedChange(operation.method.toUpper(), operation.endpoint,
                                                      failureReasonText(failure.reason)),
                                 kChangeFailureToastDuration});
}

} // namespace quellory
