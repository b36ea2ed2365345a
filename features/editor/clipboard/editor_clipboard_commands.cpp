/*
 * Turns key presses and menu choices into clipboard and link actions on a BlockEditorView. The
 * clipboard keys and the context menu meet in runEditorContextChoice, which starts the copy, cut
 * or paste. A command's result says whether it took the key: the clipboard and link-opening
 * commands return false where they do not apply, and the typed-link commands return false even
 * after linking. editorCommandList fixes the order, with the clipboard first, typed links next and
 * the remaining standard commands last. The commands share the clipboard through a shared pointer,
 * while the toast controller is a plain pointer that must outlive them.
 */
#include "features/editor/public/editor_clipboard_commands.h"

#include "features/editor/public/editor_clipboard.h"
#include "features/editor/clipboard/editor_paste.h"
#include "features/editor/public/links.h"
#include "platform/editor/editor_state.h"
#include "platform/json/json.h"

#include <algorithm>

namespace quellory {

namespace {

// Shift must be up, so ctrl+shift+v is not taken as the ordinary paste.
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
        // The handler copies what it captures because it outlives this call. The id and choice
        // pointers stay valid since they come from string literals.
        return {QLatin1String(id), QLatin1String(keys),
                [=](BlockEditorView &view, const EditorKeyEvent &event) {
                    const auto &selection = view.state().selection();
                    // Only copy asks for a range. Cut with a caret goes ahead and takes the whole
                    // block, while copy with a caret lets the key through.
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

// An editable view offers paste for a caret and cut, copy and paste for a range. A read-only view
// offers copy for a range and nothing for a caret. runEditorMenuChoice compares choices with these
// ids.
std::vector<std::pair<QString, QString>> editorContextMenuItems(bool readOnly, bool selects)
{
    std::vector<std::pair<QString, QString>> items;
    if (selects && !readOnly)
        items.emplace_back(QStringLiteral("cut"), QStringLiteral("Cut"));
    if (selects)
        items.emplace_back(QStringLiteral("copy"), QStringLiteral("Copy"));
    if (!readOnly)
        items.emplace_back(QStringLiteral("paste"), QStringLiteral("Paste"));
    return items;
}

bool runEditorMenuChoice(BlockEditorView &view, SystemEditorClipboard &clipboard, ToastController *toasts,
                         const ClipboardImagePaste &images, const QString &choice)
{
    // The menu is worked out again from the view as it is now, since the selection or the
    // read-only state may have changed while it was open. A cut chosen for a range that has since
    // become a caret is refused, so it cannot take the whole block.
    const std::optional<editor::Selection> &selection = view.state().selection();
    const bool selects = selection && !selection->isCollapsed();
    const auto offered = editorContextMenuItems(view.readOnly(), selects);
    if (std::ranges::none_of(offered, [&](const auto &item) { return item.first == choice; }))
        return false;
    return runEditorContextChoice(view, clipboard, toasts, images, choice);
}

bool runEditorContextChoice(BlockEditorView &view, SystemEditorClipboard &clipboard, ToastController *toasts,
                            const ClipboardImagePaste &images, const QString &choice)
{
    editor::EditorState &state = view.state();
    if (!state.selection())
        return false;
    // Copy comes before the read-only check because it changes nothing in the document.
    if (choice == u"copy") {
        runClipboardOperation(QStringLiteral("copy"), [&] { EditorCopyHandler::copy(state, clipboard); });
        // True means that the operation was started, not that it succeeded: runClipboardOperation
        // has already swallowed and logged a failure.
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
        // The empty braces stand for a default PasteDecoders. The outcome is not looked at, so the
        // key counts as handled even when nothing could be pasted.
        pasteFromClipboard(state, clipboard, {}, images);
        return true;
    }
    return false;
}

std::vector<EditorKeyCommand> typedLinkCommands()
{
    const auto linkBefore = [](std::initializer_list<int> keys) {
        // The keys are copied into a vector because the array behind an initializer list is gone
        // once the call that made it has ended.
        return [keys = std::vector<int>(keys)](BlockEditorView &view, const EditorKeyEvent &event) {
            const bool typed = std::ranges::find(keys, event.key) != keys.end() && !event.control() &&
                               !event.rowHasSelection && !view.readOnly();
            if (typed)
                linkAddressBeforeCursor(view.state());
            // The key goes on to the commands that insert the space or newline. The address is
            // linked before that, while the cursor still stands right behind it.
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

namespace {

// Attributes that are no object, a missing href and an href that is no string all give "", which
// the callers read as no link.
QString hrefOf(const Json &attributes)
{
    const Json href = attributes.is_object() ? attributes.value("href", Json()) : Json();
    return href.is_string() ? jsonString(href) : QString();
}

// The address the caret or the one-block selection lies under, "" where there is none.
QString inlineLinkAt(const editor::EditorState &state)
{
    const std::optional<editor::Selection> &selection = state.selection();
    if (!selection || !selection->isSingleBlock())
        return {};
    const editor::Selection range = selection->normalized();
    const editor::Node *block = state.document().nodeAt(range.start.path);
    if (!block || !block->hasDelta())
        return {};
    const editor::Delta text = block->delta();
    if (range.isCollapsed()) {
        // The caret inside a link or right after its last letter.
        const QString at = hrefOf(text.attributesAt(range.start.offset));
        // At offset 0 there is no letter before the caret to ask. For a link on letters 0 to 4 and
        // a caret at 5, position 5 has no address and position 4 supplies it.
        return !at.isEmpty() || range.start.offset == 0 ? at : hrefOf(text.attributesAt(range.start.offset - 1));
    }
    const QString first = hrefOf(text.attributesAt(range.start.offset));
    // A single position without an address rules the selection out, so one that reaches past the
    // link opens nothing.
    for (qsizetype at = range.start.offset; at < range.end.offset; ++at)
        if (hrefOf(text.attributesAt(at)).isEmpty())
            return {};
    return first;
}

// Looks at the whole text of each selected block, not just at the selected part, and lists an
// address once, in the order of first appearance. A link that is partly bold spans several
// operations with the same address and still opens once.
QStringList linksOfSelectedBlocks(const editor::EditorState &state)
{
    QStringList links;
    for (const editor::Node *block : state.selectedNodes()) {
        if (!block->hasDelta())
            continue;
        const editor::Delta text = block->delta();
        for (const editor::DeltaOp &op : text.ops())
            if (const QString href = hrefOf(op.attributes); !href.isEmpty() && !links.contains(href))
                links << href;
    }
    return links;
}

bool isAltEnter(const EditorKeyEvent &event, bool shift)
{
    // The three modifiers are compared exactly, so alt+enter and alt+shift+enter never answer to
    // each other's keys. The mask drops the keypad flag that Qt sets for the Enter key of the
    // number pad.
    return (event.key == Qt::Key_Return || event.key == Qt::Key_Enter) &&
           (event.modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) ==
               (shift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
}

} // namespace

std::vector<EditorKeyCommand> linkOpenCommands(std::function<void(const QString &address)> open)
{
    return {
        {QStringLiteral("open inline link"), QStringLiteral("alt+enter"),
         [open](BlockEditorView &view, const EditorKeyEvent &event) {
             // The key is checked first, so other keys do not cost a search through the text.
             const QString address = isAltEnter(event, false) ? inlineLinkAt(view.state()) : QString();
             if (address.isEmpty())
                 return false;
             open(address);
             return true;
         }},
        {QStringLiteral("open links"), QStringLiteral("alt+shift+enter"),
         [open](BlockEditorView &view, const EditorKeyEvent &event) {
             const QStringList links = isAltEnter(event, true) ? linksOfSelectedBlocks(view.state()) : QStringList();
             for (const QString &address : links)
                 open(address);
             return !links.isEmpty();
         }},
    };
}

std::vector<EditorKeyCommand> editorCommandList(std::shared_ptr<SystemEditorClipboard> clipboard,
                                                ToastController *toasts, ClipboardImagePaste images)
{
    // These are ids of standard commands, and an entry works only if it matches one exactly.
    // Dropping the link openers leaves their keys to linkOpenCommands, which this list does not
    // add itself.
    static const QStringList replaced{"paste the content", "copy the selected content", "cut the selected content",
                                      "open inline link", "open links", "link menu"};
    std::vector<EditorKeyCommand> commands =
        editorClipboardCommands(std::move(clipboard), toasts, std::move(images));
    // Typed links stand ahead of the standard commands so that they see space and enter before one
    // of those takes the key.
    for (EditorKeyCommand &command : typedLinkCommands())
        commands.push_back(std::move(command));
    for (EditorKeyCommand &command : standardEditorKeyCommands())
        if (!replaced.contains(command.id))
            commands.push_back(std::move(command));
    return commands;
}

} // namespace quellory
