#pragma once

// The words, colours and icons the knowledge screens show, and the filtering of the What I Know
// list: pure functions, so the screens only place them.

#include "core/model/knowledge_chat.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace quellory {

class DateTime;

// "Personal", "Preferences", "Work", ...
QString knowledgeCategoryLabel(KnowledgeCategory category);
// The category's Material Icons code point.
int knowledgeCategoryIcon(KnowledgeCategory category);

// Above 0.8 green, from 0.5 to 0.8 amber, below 0.5 red-brown (ARGB).
quint32 confidenceColor(double confidence);
// The confidence times 100, rounded half away from zero.
int confidencePercent(double confidence);
// "1 mention", "0 mentions", "3 mentions".
QString mentionCountText(qint64 count);
// "just now", "5m ago", "3h ago", "4d ago", "2mo ago", "1y ago": the time from `time` to `now`.
QString knowledgeUpdatedAge(const DateTime &time, const DateTime &now);

// The proposal's lines: "Type: category / type" (or "Category: ..."), "Subject: ...", the
// attributes indented under "Attributes:", "Content: ...".
QString formatProposedContent(const Json &proposedContent);

struct PatchOperationBadge {
    QString label;
    quint32 color = 0;
    int icon = 0;
};
// By the operation lower-cased: "New Knowledge", "Update", "Delete"; any other word unchanged, in grey.
PatchOperationBadge patchOperationBadge(const QString &operation);

// The category stored under "knowledge_category": a text naming a member, else none.
std::optional<KnowledgeCategory> storedKnowledgeCategory(const QVariant &stored);
// The loaded list kept by the selected category, then by the query (trimmed, lower-cased) found in
// the subject or the content.
RecordList<KnowledgeEntity> filterKnowledge(const RecordList<KnowledgeEntity> &items,
                                            std::optional<KnowledgeCategory> category, const QString &query);
// "No knowledge yet", or "No <label> knowledge" with a category selected.
QString knowledgeEmptyTitle(std::optional<KnowledgeCategory> category);

} // namespace quellory
