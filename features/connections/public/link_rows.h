#pragma once

// What a link row shows: the kind of a link, the line that explains it, and whether an incoming
// link is a mention.

#include "core/model/people_links.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quellory {

struct LinkKindDescriptor {
    QString label;
    QString description;

    friend bool operator==(const LinkKindDescriptor &, const LinkKindDescriptor &) = default;
};

// The kind of the relation type when it names one, else of the link type, else "Linked".
LinkKindDescriptor linkKindFor(const QString &linkType, const std::optional<QString> &relationType);

// "Recurring series · N occurrences", the source label and the explanation (or the kind's
// description when there is neither), joined with " · ".
QString linkReasonText(const std::optional<LinkKindDescriptor> &kind, const std::optional<QString> &explanation,
                       const QString &sourceKind, qint64 stackCount, const std::optional<QString> &verdict);

// Whether an incoming link was made by naming the item in the source's text.
bool isMentionLink(const Backlink &link);

// The screen-reader label of a row: title, reason, kind label and "Context: " + the snippet.
QString linkRowAccessibleLabel(const QString &title, const QString &reason, const std::optional<LinkKindDescriptor> &kind,
                               const QString &snippet);

// The kind's icon (code point) and accent colour for an item's badge.
QVariantMap kindBadge(const QString &kind, bool completed);
// A possible match's row as the lists show it, under `key`: its kind, subtitle and reason (the
// kind's description when the explanation is not shown or empty), and the action labels.
QVariantMap possibleMatchRow(const QString &key, const LinkedEntity &match, bool showExplanation = true);

// The "Possibly related" list folded to its first `limit` rows: "Possibly related, 7 possible
// matches" for its heading, and its toggle "Show all 7" / "Show fewer" with the spoken labels;
// the toggle's texts are empty while every row fits the folded list.
QString possiblyRelatedHeadingLabel(int count);
QString possiblyRelatedToggleText(int count, int limit, bool expanded);
QString possiblyRelatedToggleLabel(int count, int limit, bool expanded);

} // namespace quellory
