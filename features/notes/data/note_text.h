#pragma once

// Small text helpers of the note data layer: previews of stored bodies, and plain text turned into
// Markdown paragraphs or into a stored note body.

#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// The plain text of a stored document's JSON text; none when it is empty or unreadable (logged as
// "plainTextPreviewOf: unreadable document: ").
std::optional<QString> plainTextPreviewOf(const QString &storedDocument);
// The trimmed text split at CR LF, CR or LF, each line trimmed; empty lines stay.
QStringList splitLines(const QString &text);
// Markdown special characters behind a backslash.
QString escapeMarkdown(const QString &text);
// escapeMarkdown around the line's addresses, which become "<address>".
QString escapeMarkdownLine(const QString &line);
// Every non-empty line its own escaped paragraph.
QString plainTextToMarkdownParagraphs(const QString &text);
// The stored body of a note made from plain text: one paragraph per line, addresses linked.
QString plainTextToNoteDocument(const QString &text);

} // namespace quellory
