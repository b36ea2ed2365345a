#pragma once

// Pictures put into a note body: uploaded as attachments of the note and inserted as image blocks
// that point at the attachment's download URL.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

namespace quellory {

struct Attachment;
struct PreparedUpload;
namespace editor {
class EditorState;
}

inline constexpr double kMaxInsertedImageWidth = 600;

// The number of image uploads running in one editor, keyed by "<entity type>:<entity id>".
extern const StateProviderFamily<int, QString> editorImageUploadsProvider;
QString editorUploadKey(const std::optional<QString> &entityType, const std::optional<QString> &entityId);

// An "image" block: "url", "align" "center", "height" null and "width" (null when none is given).
Json imageBlockAttributes(const QString &url, std::optional<double> width);
// The block for an uploaded picture: its width at most 600, null without one.
Json uploadedImageBlock(const Attachment &attachment);

// Inserts `block` before the block holding the selection's end (the caret then goes to the start of
// that block) or, without a selection, after the last block.
void insertImageBlock(editor::EditorState &state, const Json &block);

// Uploads the picture as an attachment of the item and inserts its block; false when the upload
// failed (its message is shown as an error toast). Nothing is inserted once the editor is gone.
QCoro::Task<bool> uploadAndInsertImage(ProviderContainer *container, QPointer<editor::EditorState> state,
                                       QString entityId, QString entityType, PreparedUpload file);

} // namespace quellory
