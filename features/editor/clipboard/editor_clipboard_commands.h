#pragma once

// The block editor's copy, cut and paste keys, in front of its standard commands.

#include "platform/editor/view/block_editor_view.h"

#include <memory>

namespace quellory {

class SystemEditorClipboard;
class ToastController;

// Paste ("paste the content with markdown detection"), copy and cut, each starting its operation
// and reporting the key handled; copy with a caret, and any of them without a selection, let the
// key through, as do paste and cut in a read-only editor.
std::vector<EditorKeyCommand> editorClipboardCommands(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                      ToastController *toasts);

// The clipboard commands, then the standard ones without those they take the place of.
std::vector<EditorKeyCommand> editorCommandList(std::shared_ptr<SystemEditorClipboard> clipboard, ToastController *toasts);

} // namespace quellory
