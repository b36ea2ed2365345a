#pragma once

// What a window's editor does around its blocks, the same for a note and a task's description: the
// formatting bar's buttons, actions and menus, the right-click menu, and pictures picked, pasted or
// dropped, uploaded as attachments of the item the document belongs to and inserted as blocks.

#include "features/editor/public/clipboard_image.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/notes/editor/block_menu.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class BlockEditorView;
class Scheduler;
class Surfaces;
class Theme;
class SystemEditorClipboard;
struct ChoiceMenuItem;
namespace editor {
class EditorState;
}

// The item a document belongs to: its pictures are its attachments ("note", "task"), counted under
// editorUploadKey(kind, id).
struct EditorOwner {
    QString kind;
    QString id;
};

struct EditorChromeSeams {
    using ShowMenu = std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)>;
    // A menu at `anchor` (window coordinates): the chosen entry's value, none when dismissed. None:
    // no text style, colour or right-click menus.
    ShowMenu showMenu;
    // The link dialog: the address, "" to remove the link, none when dismissed. None: no "Link".
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)> askLinkAddress;
    // The selected to-dos become tasks. None: no "Make it a task".
    std::function<void(editor::EditorState &state, std::vector<quint64> todoIds)> makeTasks;
};

// The window's menus over `surfaces` (their icons in `theme`'s colours), at most `menuWidth` wide,
// and its link dialog; none of either once the window has gone.
EditorChromeSeams windowEditorChromeSeams(QPointer<Surfaces> surfaces, QPointer<Theme> theme,
                                          double menuWidth);

// The block action menu at the block handle's rectangle (window coordinates): the chosen key, none
// when dismissed.
using ShowBlockMenu =
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, std::vector<BlockMenuItem> items)>;
// The block menu as the window's menu over `surfaces`, the entry of the block's own kind checked.
ShowBlockMenu windowBlockMenu(QPointer<Surfaces> surfaces);
// A click on the handle of the row `key`: its block's menu (blockMenuItems) through `show`, then
// `run` with the chosen key. Nothing for a read-only view, a row without a block or without `show`.
void openBlockMenuOf(QPointer<BlockEditorView> view, const QString &key, const QRectF &anchor,
                     const ShowBlockMenu &show, bool canMakeTasks, std::function<void(QString choice)> run);

// The window can pick a picture to add (the slash menu's "Image", the bar's "Insert image").
bool windowPicksImages(ProviderContainer &container);
// The picker's picture, checked, uploaded for the owner and inserted at the caret of the view.
void pickAndInsertImage(ProviderContainer &container, QPointer<BlockEditorView> view, EditorOwner owner);
// What a paste does with a picture alone on the clipboard: uploaded for the owner as
// "pasted_<ms>.png" (the scheduler's clock), then inserted.
ClipboardImagePaste windowImagePaste(ProviderContainer &container, Scheduler &scheduler,
                                     QPointer<BlockEditorView> view, EditorOwner owner);

// The right-click menu of the view's blocks through `showMenu`: Cut and Copy over selected text,
// Paste (a picture alone on the clipboard going to `images`); the choice runs on the view's
// selection as it is then.
std::function<void(const QRectF &anchor)> editorContextMenuOpener(ProviderContainer &container,
                                                                  QPointer<BlockEditorView> view,
                                                                  std::shared_ptr<SystemEditorClipboard> clipboard,
                                                                  EditorChromeSeams::ShowMenu showMenu,
                                                                  ClipboardImagePaste images = {});

// The chrome of an editor over `view` in the window of `container`; the parts hold the view weakly.
UnifiedEditorChrome windowEditorChrome(ProviderContainer &container, Scheduler &scheduler,
                                       BlockEditorView &view, EditorOwner owner,
                                       std::shared_ptr<SystemEditorClipboard> clipboard,
                                       EditorChromeSeams seams);

} // namespace quellory
