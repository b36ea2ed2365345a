#pragma once

// What a quick-add composer closed without creating leaves for the next opening from the same place:
// one draft per destination, kept in memory while the application runs.

#include "features/tasks/domain/parsed_title_attributes.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/providers/providers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct QuickAddDraft {
    QuickAddRow itemType = QuickAddRow::task;
    QString title;
    QString description;
    std::vector<TitleTokenSpan> titleTokens;
    std::vector<TitleTokenSpan> descriptionTokens;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    // The schedule, repeat, priority and deadline with their from-parse flags.
    ParsedTitleAttributes attributes;
    std::optional<qint64> durationMinutes;
    QList<qint64> reminderOffsets;
    std::optional<QString> goalId;
    QStringList tagIds;
    // Tags chosen by a name no tag has yet: made when the item is added, never before.
    QStringList newTagNames;
    QList<NaturalLanguageTokenType> dismissed;

    bool operator==(const QuickAddDraft &other) const;
};

using QuickAddDrafts = std::map<QString, QuickAddDraft>;

// Draft key → draft.
extern const StateProvider<QuickAddDrafts> quickAddDraftsProvider;

// The area id, "|", the project id, "|", the section id; an absent id is empty text ("||": the Inbox).
QString quickAddDraftKey(const std::optional<QString> &areaId, const std::optional<QString> &projectId,
                         const std::optional<QString> &sectionId);

void saveQuickAddDraft(ProviderContainer &container, const QString &key, QuickAddDraft draft);
void removeQuickAddDraft(ProviderContainer &container, const QString &key);

} // namespace quellory
