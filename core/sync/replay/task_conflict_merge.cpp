/*
 * Compares three versions of a task, an optional base, the locally edited fields and the service's
 * copy, to plan what happens to the edit. mergeTaskConflict first walks the groups from groupsOf
 * to choose the fields to send again or to mark a win for the service. It then judges title and
 * description apart from that walk, through FieldConflict, and builds a conflict copy when either
 * needs one. conflictCopyTitle is a separate step that shapes a title for such a copy.
 */
#include "core/sync/replay/task_conflict_merge.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <vector>

namespace quellory {

namespace {

using Group = std::vector<std::string>;

const Group kDescriptionGroup{"description", "description_delta"};

// Fields that only move together, then one group per other key of the local copy.
std::vector<Group> groupsOf(const Json &local)
{
    // The fixed groups are listed even when the edit holds none of their keys; mergeTaskConflict
    // skips those. An edit of due_date and priority yields these three groups plus a fourth
    // holding only priority.
    std::vector<Group> groups{kDescriptionGroup,
                              {"due_date", "has_due_time", "duration_minutes"},
                              {"area_id", "project_id", "section_id", "parent_id", "sort_order"}};
    // Taken before the loop appends, so the search below covers only the fixed groups while the
    // vector grows.
    const std::size_t fixed = groups.size();
    for (auto it = local.begin(); it != local.end(); ++it) {
        bool grouped = false;
        for (std::size_t i = 0; i < fixed; ++i)
            grouped = grouped || std::find(groups[i].begin(), groups[i].end(), it.key()) != groups[i].end();
        if (!grouped)
            groups.push_back({it.key()});
    }
    return groups;
}

Json valueAt(const Json &object, const std::string &key)
{
    // A missing key and an explicit null both read as null, so the comparisons treat them as
    // equal.
    return object.is_object() ? object.value(key, Json()) : Json();
}

bool deepEqual(const Json &left, const Json &right)
{
    // Parsing both dumps into the library's default type makes the order of object keys
    // irrelevant.
    return nlohmann::json::parse(left.dump()) == nlohmann::json::parse(right.dump());
}

std::optional<qint64> pointInTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>());
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (time.isValid())
        return time.toMSecsSinceEpoch();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
    return std::nullopt;
}

// Two texts that both read as dates compare as points in time.
bool sameValue(const Json &left, const Json &right)
{
    // With this, 10:00Z and 12:00+02:00 on the same day are equal although their texts differ.
    const auto leftTime = pointInTime(left);
    const auto rightTime = pointInTime(right);
    if (leftTime && rightTime)
        return *leftTime == *rightTime;
    return deepEqual(left, right);
}

std::optional<Json> decodedDelta(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    // A value that is not a string counts as already decoded, so a delta stored as text can equal
    // the same delta stored as JSON.
    if (!value.is_string())
        return value;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    Json decoded = Json::parse(value.get<std::string>(), nullptr, false);
    if (decoded.is_discarded())
        return std::nullopt;
    return decoded;
}

// Identical texts, or both decode to deeply equal values; a missing or undecodable one differs.
bool sameRichText(const Json &left, const Json &right)
{
    if (left.is_string() && right.is_string() && left == right)
        return true;
    const auto leftValue = decodedDelta(left);
    const auto rightValue = decodedDelta(right);
    return leftValue && rightValue && deepEqual(*leftValue, *rightValue);
}

// Missing counts as empty.
QString plainText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString trimmedText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed() : QString();
}

FieldConflict titleConflict(const std::optional<Json> &base, const Json &local, const Json &server)
{
    FieldConflict field;
    // Without a base nothing proves the service left the title alone, so it counts as changed.
    field.serverChanged = !base || !deepEqual(valueAt(*base, "title"), valueAt(server, "title"));
    field.localChanged = local.contains("title");
    field.same = deepEqual(valueAt(local, "title"), valueAt(server, "title"));
    field.localBlank = trimmedText(valueAt(local, "title")).isEmpty();
    return field;
}

FieldConflict descriptionConflict(const std::optional<Json> &base, const Json &local, const Json &server)
{
    FieldConflict field;
    field.serverChanged =
        !base || !deepEqual(valueAt(*base, "description"), valueAt(server, "description")) ||
        !deepEqual(valueAt(*base, "description_delta"), valueAt(server, "description_delta"));
    field.localChanged = local.contains("description") || local.contains("description_delta");
    const Json localDelta = valueAt(local, "description_delta");
    const Json serverDelta = valueAt(server, "description_delta");
    // One delta on either side is enough to compare rich text; if the other side has none, the two
    // count as different even when their plain descriptions match.
    if (!localDelta.is_null() || !serverDelta.is_null())
        field.same = sameRichText(localDelta, serverDelta);
    else
        field.same = plainText(valueAt(local, "description")) == plainText(valueAt(server, "description"));
    // A local delta, whatever it contains, keeps the description from counting as blank.
    field.localBlank = localDelta.is_null() && trimmedText(valueAt(local, "description")).isEmpty();
    return field;
}

} // namespace

TaskConflictMerge mergeTaskConflict(const std::optional<Json> &base, const Json &local, const Json &server,
                                    const QSet<QString> &pendingFields)
{
    TaskConflictMerge merge;
    for (const Group &group : groupsOf(local)) {
        bool held = false;
        bool pending = false;
        for (const std::string &key : group) {
            held = held || local.contains(key);
            // One pending key holds back its whole group: with due_date still queued, an edited
            // duration_minutes is not reapplied here either.
            pending = pending || pendingFields.contains(QString::fromStdString(key));
        }
        if (!held || pending)
            continue;
        // Starting from true when there is no base also keeps the loop below from dereferencing
        // it, because || stops early.
        bool serviceChanged = !base;
        for (const std::string &key : group)
            serviceChanged = serviceChanged || !deepEqual(valueAt(*base, key), valueAt(server, key));
        // Reapplying needs the whole group unchanged on the service. If only duration_minutes
        // changed there, a local due_date is not sent again, and it sets serverWins when it
        // differs from the service's.
        if (!serviceChanged) {
            for (const std::string &key : group) {
                if (local.contains(key))
                    merge.reapply[key] = local[key];
            }
            continue;
        }
        // Colliding title and description text is left to the conflict copy below, so it never
        // sets serverWins.
        const bool isText =
            group == kDescriptionGroup || std::find(group.begin(), group.end(), "title") != group.end();
        for (const std::string &key : group) {
            if (!isText && local.contains(key) && !sameValue(local[key], valueAt(server, key)))
                merge.serverWins = true;
        }
    }

    const FieldConflict title = titleConflict(base, local, server);
    const FieldConflict description = descriptionConflict(base, local, server);
    if (!title.needsCopy() && !description.needsCopy())
        return merge;
    ConflictCopy copy;
    // When only the description collides, the copy carries the service's title, since the local
    // edit may hold no title at all.
    const Json &titleSource = title.needsCopy() ? local : server;
    copy.title = QString::fromStdString(valueAt(titleSource, "title").is_string()
                                            ? valueAt(titleSource, "title").get<std::string>()
                                            : std::string());
    if (description.needsCopy()) {
        if (local.contains("description"))
            copy.description = local["description"];
        if (local.contains("description_delta"))
            copy.descriptionDelta = local["description_delta"];
    }
    merge.copy = std::move(copy);
    return merge;
}

QString conflictCopyTitle(const QString &title, const std::vector<UnsplitRange> &keepWhole)
{
    const QString trimmed = title.trimmed();
    // Trimming moves the ranges by the blanks it took off the front.
    const qsizetype lead = trimmed.isEmpty() ? 0 : title.indexOf(trimmed.front());
    // For two leading blanks, a range from 6 to 8 becomes 4 to 6, matching the trimmed text that
    // is cut below.
    std::vector<UnsplitRange> ranges;
    for (const UnsplitRange &range : keepWhole)
        ranges.push_back({range.start - lead, range.end - lead});
    return cutToCodePointsAtGrapheme(trimmed, 489, ranges) + QStringLiteral(" (conflict)");
}

} // namespace quellory
