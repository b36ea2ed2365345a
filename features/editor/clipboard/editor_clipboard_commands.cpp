#include "features/editor/clipboard/editor_clipboard_commands.h"

#include "features/editor/clipboard/editor_clipboard.h"
#include "features/editor/clipboard/editor_paste.h"
#include "features/editor/conversions/links.h"
#include "platform/editor/editor_state.h"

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
    const auto command = [clipboard, toasts, images](const char *id, const char *keys, int key,
                                                     const char *choice,
                                                     bool needsRange) -> EditorKeyCommand {
        return {QLatin1String(id), QLatin1String(keys),
                [=](BlockEditorView &view, const EditorKeyEvent &event) {
                    const auto &selection = view.state().selection();
                    if (!isControlKey(event, key) || !selection || (needsRange && selection->isCollapsed()))
                        return false;
                    return runEditorContextChoice(view, *clipboard, toasts, images, QLatin1String(choice));
                }};
    };
    return {
        command("paste the content with markdown detection", "ctrl+v", Qt::Key_V, "paste", false),
        command("copy the selected content", "ctrl+c", Qt::Key_C, "copy", true),
        command("cut the selected content", "ctrl+x", Qt::Key_X, "cut", false),
    };
}

std::vector<std::pair<QString, QString>> editorContextMenuItems(bool readOnly)
{
    if (readOnly)
        return {{QStringLiteral("copy"), QStringLiteral("Copy")}};
    return {{QStringLiteral("cut"), QStringLiteral("Cut")},
            {QStringLiteral("copy"), QStringLiteral("Copy")},
            {QStringLiteral("paste"), QStringLiteral("Paste")}};
}

bool runEditorContextChoice(BlockEditorView &view, SystemEditorClipboard &clipboard, ToastController *toasts,
                            const ClipboardImagePaste &images, const QString &choice)
{
    editor::EditorState &state = view.state();
    if (!state.selection())
        return false;
    if (choice == u"copy") {
        runClipboardOperation(QStringLiteral("copy"), [&] { EditorCopyHandler::copy(state, clipboard); });
        return true;
    }
    if (view.readOnly())
        return false;
    if (choice == u"cut") {
        runClipboardOperation(QStringLiteral("cut"),
                              [&] { EditorCopyHandler::cut(state, clipboard, showCutFailedToast(toasts)); });
        return true;
    }
    if (choice == u"paste") {
        pasteFromClipboard(state, clipboard, {}, images);
        return true;
    }
    return false;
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
