#pragma once

// Pictures put into a note body: uploaded as attachments of the note and inserted as image blocks
// that point at the attachment's download URL.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

struct Attachment;
struct PickedFile;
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

// The position a picture put in now goes to: the path of the block holding the selection's end,
// inside a nested block too, or, without a selection, empty (one past the last block).
std::vector<int> imageBlockPath(const editor::EditorState &state);
// Where a block kept for `path` goes now, in a tree whose blocks' child counts `childCount` gives
// (the top level for an empty path): down the path while the blocks on it still hold blocks, each
// position clamped to its level; before the block whose children are gone; empty: after the last block.
std::vector<int> placedBlockPath(const std::vector<int> &path,
                                 const std::function<int(const std::vector<int> &)> &childCount);

// Inserts `block` before the block holding the selection's end (the caret then goes to the start of
// that block) or, without a selection, after the last block.
void insertImageBlock(editor::EditorState &state, const Json &block);
// Inserts `block` at the position kept as `path` (placedBlockPath); the selection stays on the text
// it was on.
void insertImageBlockAt(editor::EditorState &state, const Json &block, const std::vector<int> &path);
// The stored document `body` with `block` inserted at the position kept as `path` (placedBlockPath);
// a body that does not read as a document becomes one holding the block.
QString bodyWithBlockAt(const QString &body, const Json &block, const std::vector<int> &path);

// Uploads the picture as an attachment of the item and inserts its block where the selection was
// when it was put in; false when the upload failed (its message is shown as an error toast). Once
// the editor is gone, the block goes into the item's stored text (placeInlineImageProvider).
QCoro::Task<bool> uploadAndInsertImage(ProviderContainer *container, QPointer<editor::EditorState> state,
                                       QString entityId, QString entityType, PreparedUpload file);

// The toast after a drop that held `count` files that are not pictures: "That file isn't an image,
// so it wasn't added." for one, "<count> of those files weren't images, so they weren't added."
// for more.
QString nonImageDropMessage(int count);

// Files dropped onto the editor, one after the other in their order: each picture is checked by size,
// uploaded and inserted; other files are only counted, and told in one toast at the end while
// `onScreen` holds. A refused or unreadable file ends the run with its error.
QCoro::Task<> insertImagesFromFiles(ProviderContainer *container, QPointer<editor::EditorState> state,
                                    QString entityId, QString entityType, std::vector<PickedFile> files,
                                    std::function<bool()> onScreen);

} // namespace quellory
