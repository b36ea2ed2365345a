#pragma once

// The block editor's copy, cut and paste keys, in front of its standard commands.

#include "features/editor/public/clipboard_image.h"
#include "platform/editor/view/block_editor_view.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quellory {

class SystemEditorClipboard;
class ToastController;

// Paste ("paste the content with markdown detection"), copy and cut, each starting its operation
// and reporting the key handled; copy with a caret, and any of them without a selection, let the
// key through, as do paste and cut in a read-only editor. A paste that finds nothing else hands a
// clipboard picture to `images`.
std::vector<EditorKeyCommand> editorClipboardCommands(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                      ToastController *toasts,
                                                      ClipboardImagePaste images = {});

// A space or a line break typed right after a web address links the address; the key still goes
// on to type its character.
std::vector<EditorKeyCommand> typedLinkCommands();

// "open inline link" (Alt+Enter): the link at the caret, or the link all of a one-block selection
// lies in, goes to `open`. "open links" (Alt+Shift+Enter): every distinct link of the blocks the
// selection (or the caret) touches, in document order. Either lets the key through where there is
// no link.
std::vector<EditorKeyCommand> linkOpenCommands(std::function<void(const QString &address)> open);

// The editor's right-click menu as (value, label): "cut" "Cut", "copy" "Copy", "paste" "Paste". Cut
// and Copy are offered only over selected text (`selects`), and a read-only editor offers no Cut
// or Paste.
std::vector<std::pair<QString, QString>> editorContextMenuItems(bool readOnly, bool selects);
// Runs a choice of that menu as its key would; false for another value or one the editor does not
// offer.
bool runEditorContextChoice(BlockEditorView &view, SystemEditorClipboard &clipboard, ToastController *toasts,
                            const ClipboardImagePaste &images, const QString &choice);
// The same for a choice made in the menu, which acts only while the menu's offer still holds: Cut
// and Copy need selected text (a bare caret cuts nothing).
bool runEditorMenuChoice(BlockEditorView &view, SystemEditorClipboard &clipboard, ToastController *toasts,
                         const ClipboardImagePaste &images, const QString &choice);

// The clipboard commands, the typed-link commands, then the standard ones without those they take
// the place of.
std::vector<EditorKeyCommand> editorCommandList(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                ToastController *toasts, ClipboardImagePaste images = {});

} // namespace quellory
