#pragma once

// The words the chat uses for a tool call: one table keyed by the tool's name as the reply stream
// names it, a wording for tools it does not know, and the phrases built from an entry.

#include "core/types/enums.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

struct ToolLabel {
    QString runningLabel; // "Reading your tasks"
    QString doneLabel;    // "Read your tasks"
    QString verb;         // "Update"
    QString noun;         // "task", or a phrase ("to your memory")
    ToolKind kind = ToolKind::write;
    // The argument naming the one item a call changes ("task_id").
    std::optional<QString> idArgument;
    // Where adding "s" to the noun is wrong ("memories").
    std::optional<QString> pluralNoun;
};

// The tool's wording; a name the table lacks reads as its words ("archive_project": "Archive project"),
// "Run" an "action", a write.
ToolLabel toolLabelFor(const QString &toolName);
// "Update this task", "Update 3 tasks", "Save 2 things to your memory".
QString toolCountPhrase(const ToolLabel &label, qint64 count);
// "Update task".
QString toolActionPhrase(const ToolLabel &label);
// The names' action phrases, each in double quotes, joined with ", " and a last " and ".
QString quotedToolActions(const QStringList &toolNames);

} // namespace quellory
