#pragma once

// Plain text of stored documents: the note's "content" beside its body, previews, the body of a
// note made from the scratch pad, and the JSON body of a note update.

#include "platform/json/json.h"

#include <QString>

#include <cstdint>

#include <stdexcept>

namespace quellory {

namespace editor {
class Document;
}
struct Note;
struct UpdateNoteRequest;

// A value of the wrong kind where the format has an object, array or string.
class DocumentShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line per text block (and per divider or task block), depth first, joined by "\n" with no
// line break after the last. Embeds show as their trigger and name. Throws DocumentShapeError.
QString plainTextOfDocumentJson(const Json &documentObject);
// One block and its children; `isLast` when the block is the document's last line.
void appendBlockPlainText(const Json &block, QString &buffer, bool isLast);
QString documentPlainText(const editor::Document &document);

// The document without its first block when that block only repeats the title (and is not the
// only block); otherwise the document unchanged. Never throws.
Json withoutTitleBlock(const Json &documentObject, const QString &title);

struct NoteBody {
    QString content;      // the plain text, trimmed
    QString contentDelta; // the stored text

    bool operator==(const NoteBody &) const = default;
};
NoteBody noteBodyFromEditorDocument(const Json &documentObject, const QString &title);

// The JSON body of a note update: "title", "content_delta", "area_id", "project_id",
// "is_meeting_note", "expected_version", each only when set. A request that clears the area
// writes "area_id": null, so a note moved to the Inbox or a project leaves its area on the service.
Json updateNoteRequestJson(const UpdateNoteRequest &request);

// At most 200 user-perceived characters: the stored body's plain text, or else the note's
// "content" with its Markdown cleaned away; "…" when cut. Never throws.
QString notePreviewText(const Note &note);
// How many stored bodies notePreviewText has read on this thread (the rest came from its memo).
std::uint64_t storedBodiesReadOnThisThread();

// The first line of a note's preview text that holds any text, and the trimmed text after it.
struct NoteTextSplit {
    QString firstLine;
    QString rest;
};
NoteTextSplit noteTextSplit(const Note &note);

// How many user-perceived characters of its first line an untitled note's name keeps.
inline constexpr qsizetype kNoteTitleLineLimit = 80;
// The note's name wherever it is listed: the trimmed title; else the first line of its preview cut
// to 80 user-perceived characters with "…"; else "Untitled note".
QString noteDisplayTitle(const Note &note);

} // namespace quellory
