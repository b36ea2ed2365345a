#include "features/editor/clipboard/editor_clipboard_commands.h"

#include "features/editor/clipboard/editor_clipboard.h"
#include "features/editor/clipboard/editor_paste.h"
#include "features/editor/conversions/links.h"

#include <algorithm>

namespace quellory {

namespace {

bool isControlKey(const EditorKeyEvent &event, int key)
{
    return event.control() && !event.shift() && event.key == key;
}

} // namespace

std::vector<EditorKeyCommand> editorClipboardCommands(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                      ToastController *toasts, ClipboardImagePaste images)
{
    return {
        {QStringLiteral("paste the content with markdown detection"), QStringLiteral("ctrl+v"),
         [clipboard, images](BlockEditorView &view, const EditorKeyEvent &event) {
             if (!isControlKey(event, Qt::Key_V) || !view.state().selection() || view.readOnly())
                 return false;
             pasteFromClipboard(view.state(), *clipboard, {}, images);
             return true;
         }},
        {QStringLiteral("copy the selected content"), QStringLiteral("ctrl+c"),
         [clipboard](BlockEditorView &view, const EditorKeyEvent &event) {
             if (!isControlKey(event, Qt::Key_C) || !view.state().selection() || view.state().selection()->isCollapsed())
                 return false;
             runClipboardOperation(QStringLiteral("copy"), [&] { EditorCopyHandler::copy(view.state(), *clipboard); });
             return true;
         }},
        {QStringLiteral("cut the selected content"), QStringLiteral("ctrl+x"),
         [clipboard, toasts](BlockEditorView &view, const EditorKeyEvent &event) {
             if (!isControlKey(event, Qt::Key_X) || !view.state().selection() || view.readOnly())
                 return false;
             runClipboardOperation(QStringLiteral("cut"), [&] {
                 EditorCopyHandler::cut(view.state(), *clipboard, showCutFailedToast(toasts));
             });
             return true;
         }},
    };
}

std::vector<EditorKeyCommand> typedLinkCommands()
{
    const auto linkBefore = [](std::initializer_list<int> keys) {
        return [keys = std::vector<int>(keys)](BlockEditorView &view, const EditorKeyEvent &event) {
            const bool typed = std::ranges::find(keys, event.key) != keys.end() && !event.control() &&
                               !event.rowHasSelection && !view.readOnly();
            if (typed)
                linkAddressBeforeCursor(view.state());
            return false;
        };
    };
    return {
        {QStringLiteral("link the address before a space"), QStringLiteral("space"),
         linkBefore({Qt::Key_Space})},
        {QStringLiteral("link the address before a newline"), QStringLiteral("enter"),
         linkBefore({Qt::Key_Return, Qt::Key_Enter})},
    };
}

std::vector<EditorKeyCommand> editorCommandList(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                ToastController *toasts, ClipboardImagePaste images)
{
    static const QStringList replaced{"paste the content", "copy the selected content", "cut the selected content",
                                      "open inline link", "open links", "link menu"};
    std::vector<EditorKeyCommand> commands =
        editorClipboardCommands(std::move(clipboard), toasts, std::move(images));
    for (EditorKeyCommand &command : typedLinkCommands())
        commands.push_back(std::move(command));
    for (EditorKeyCommand &command : standardEditorKeyCommands())
        if (!replaced.contains(command.id))
            commands.push_back(std::move(command));
    return commands;
}

} // namespace quellory
