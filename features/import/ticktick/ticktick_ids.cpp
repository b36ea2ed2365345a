#include "features/import/ticktick/ticktick_ids.h"

#include "core/time/date_time.h"
#include "core/types/small_helpers.h"
#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_dates.h"
#include "features/import/ticktick/ticktick_repeat.h"
#include "features/import/ticktick/ticktick_rows.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>

namespace quellory {

namespace {

QString lengthPrefixed(const QStringList &parts)
{
    QString text;
    for (const QString &part : parts)
        text += QString::number(part.size()) + u':' + part;
    return text;
}

// Ordering by UTF-16 code units.
bool codeUnitsBefore(const QString &a, const QString &b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString rowKey(const TickTickRow &row)
{
    return externalIdHash(
        {row.createdTime, row.title, row.completedTime, row.completedTime.isEmpty() ? QString() : row.dueDate});
}

QString rowFingerprint(const TickTickRow &row)
{
    return lengthPrefixed({row.dueDate, row.startDate, row.folderName, row.listName, row.columnName, row.content,
                           row.repeat, row.reminder, row.timezone, row.tags.join(QChar(0)),
                           QString::number(row.priority), QString::number(row.status), row.kindText,
                           flagText(row.isAllDay), flagText(row.isFloating), row.viewMode, row.parentId, row.taskId});
}

// Groups of row positions by a key, groups in the order of their first row.
template <class Key> std::vector<std::vector<qsizetype>> groupRows(const std::vector<Key> &keys)
{
    std::vector<std::vector<qsizetype>> groups;
    std::map<Key, std::size_t> groupOf;
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i) {
        const auto [found, added] = groupOf.try_emplace(keys[i], groups.size());
        if (added)
            groups.emplace_back();
        groups[found->second].push_back(i);
    }
    return groups;
}

ImportNotice notJoinedNotice(const QString &title, const QString &reason)
{
    return ImportNotice{QStringLiteral("repeat_copies_not_joined"),
                        QStringLiteral("The completed copies of repeating task \"%1\" were not joined to it (%2); they "
                                       "import as separate completed tasks")
                            .arg(title, reason),
                        title};
}

bool isSeriesCandidate(const TickTickRow &row)
{
    return !row.repeat.isEmpty() && !trimText(row.title).isEmpty() && row.kind != TickTickKind::note
           && row.parentId.isEmpty() && !(row.isCompleted() && row.completedTime.isEmpty());
}

// The copy the others of a series without an open row join: the latest completed time, then the
// greatest due text, then the greatest id; the earliest in the file among equals.
qsizetype anchorOf(const QList<TickTickRow> &rows, const QStringList &rowIds, const std::vector<qsizetype> &completed)
{
    struct Rank {
        DateTime completedAt;
        QString due;
        QString id;
    };
    const auto rankOf = [&](qsizetype i) { return Rank{*readTickTickDate(rows[i].completedTime), rows[i].dueDate, rowIds[i]}; };
    const auto outranks = [](const Rank &a, const Rank &b) {
        if (!a.completedAt.isAtSameMomentAs(b.completedAt))
            return a.completedAt.isAfter(b.completedAt);
        if (a.due != b.due)
            return codeUnitsBefore(b.due, a.due);
        return codeUnitsBefore(b.id, a.id);
    };
    qsizetype anchor = completed.front();
    Rank best = rankOf(anchor);
    for (qsizetype i : completed) {
        Rank rank = rankOf(i);
        if (outranks(rank, best)) {
            anchor = i;
            best = rank;
        }
    }
    return anchor;
}

void joinGroup(const QList<TickTickRow> &rows, const QStringList &rowIds, const std::vector<qsizetype> &group,
               const QHash<QString, QSet<QString>> &titlesAt, RepeatSeriesLinks &links)
{
    std::vector<qsizetype> open;
    std::vector<qsizetype> completed;
    for (qsizetype i : group)
        (rows[i].isCompleted() ? completed : open).push_back(i);
    if (completed.empty())
        return;
    const TickTickRow &first = rows[group.front()];
    if (open.size() > 1) {
        links.notices.push_back(notJoinedNotice(first.title, QStringLiteral("it has %1 open copies").arg(open.size())));
        return;
    }
    if (open.size() == 1) {
        const auto rule = parseTickTickRepeat(rows[open.front()].repeat, rows[open.front()].title).recurrence;
        if (!rule)
            return;
        for (qsizetype i : completed)
            links.seriesOf.insert(i, rowIds[open.front()]);
        const int copies = int(completed.size());
        links.completedCountOf.insert(open.front(), rule->count ? std::min(copies, *rule->count - 1) : copies);
        return;
    }
    if (titlesAt.value(first.createdTime).size() > 1) {
        links.notices.push_back(notJoinedNotice(first.title, QStringLiteral("another repeating task was created at the "
                                                                            "same moment, so these copies may belong "
                                                                            "to it under an earlier name")));
        return;
    }
    const qsizetype anchor = anchorOf(rows, rowIds, completed);
    for (qsizetype i : completed)
        if (i != anchor)
            links.seriesOf.insert(i, rowIds[anchor]);
}

} // namespace

QString externalIdHash(const QStringList &parts)
{
    return sha256Hex(lengthPrefixed(parts)).left(16);
}

RowExternalIds assignRowExternalIds(const QList<TickTickRow> &rows)
{
    RowExternalIds result;
    std::vector<QString> keys;
    for (const TickTickRow &row : rows)
        keys.push_back(rowKey(row));
    result.ids = QStringList(keys.begin(), keys.end());
    for (std::vector<qsizetype> group : groupRows(keys)) {
        if (group.size() < 2)
            continue;
        std::vector<QString> fingerprints;
        for (qsizetype i : group)
            fingerprints.push_back(rowFingerprint(rows[i]));
        std::vector<std::size_t> order(group.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return codeUnitsBefore(fingerprints[a], fingerprints[b]); });
        for (std::size_t place = 1; place < order.size(); ++place) {
            const qsizetype row = group[order[place]];
            const QString id = keys[row] + u'-' + QString::number(place + 1);
            result.ids[row] = id;
            result.notices.push_back(ImportNotice{
                QStringLiteral("external_id_collision"),
                QStringLiteral("Row \"%1\" is identical to another row in this export on every field the importer uses "
                               "to tell rows apart (Created Time, Title, Completed Time, Due Date); assigned id %2 so "
                               "it still imports as its own item")
                    .arg(rows[row].title, id),
                rows[row].title});
        }
    }
    return result;
}

RepeatSeriesLinks joinRepeatCopies(const QList<TickTickRow> &rows, const QStringList &rowIds)
{
    RepeatSeriesLinks links;
    std::vector<qsizetype> candidates;
    std::vector<std::pair<QString, QString>> keys;
    QHash<QString, QSet<QString>> titlesAt;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!isSeriesCandidate(rows[i]))
            continue;
        candidates.push_back(i);
        keys.emplace_back(rows[i].createdTime, rows[i].title);
        titlesAt[rows[i].createdTime].insert(rows[i].title);
    }
    for (const std::vector<qsizetype> &members : groupRows(keys)) {
        if (members.size() < 2)
            continue;
        std::vector<qsizetype> group;
        for (qsizetype k : members)
            group.push_back(candidates[k]);
        joinGroup(rows, rowIds, group, titlesAt, links);
    }
    return links;
}

} // namespace quellory
