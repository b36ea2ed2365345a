/*
 * Connects a block editor view to its window's menus, link dialog, image picker, clipboard and
 * toasts. windowEditorChrome fills a struct of callbacks that share one set of seams, and a seam
 * that is not set takes its buttons or menu away. Most work runs in detached coroutines that can
 * outlast the view, so they hold it through a QPointer and test it again after waiting for a menu
 * or picker. The container and the scheduler are held as plain pointers and must outlive the
 * callbacks and coroutines.
 */
#include "features/notes/editor/editor_chrome.h"

#include "features/attachments/public/attachment_picker.h"
#include "features/attachments/public/attachment_upload.h"
#include "features/editor/public/editor_clipboard.h"
#include "features/editor/public/editor_clipboard_commands.h"
#include "features/notes/public/editor_image_upload.h"
#include "features/notes/editor/editor_toolbar.h"
#include "features/notes/editor/link_edit.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/editor/inline_color.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/providers/held_subscription.h"
#include "ui/surfaces/form_dialog.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <chrono>

namespace quellory {

namespace {

// Picks a file, checks its size, then uploads it and inserts the image. A failure in the first two
// steps is shown as a toast and ends the work before any upload.
QCoro::Task<> uploadPickedImage(ProviderContainer *container, QPointer<BlockEditorView> view,
                                EditorOwner owner)
{
    // Declared outside the try so that the checked file is still there for the upload after it.
    std::optional<PreparedUpload> prepared;
    try {
        const std::optional<QString> path = co_await container->read(pickAttachmentFileProvider)();
        // The view can go while the picker is open. No path, or an empty one, means nothing was
        // picked and ends the work without a toast.
        if (!view || !path || path->isEmpty())
            co_return;
        prepared = checkAttachmentSize(PickedFile::fromPath(*path));
    } catch (...) {
        if (view)
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
        co_return;
    }
    if (!view)
        co_return;
    // The state is handed over as a QPointer of its own, because the upload may still be running
    // when the editor is closed.
    co_await uploadAndInsertImage(container, QPointer<editor::EditorState>(&view->state()), owner.id,
                                  owner.kind, std::move(*prepared));
}

// The files are taken by value, so the coroutine owns the list after the drop callback has
// returned.
QCoro::Task<> insertDropped(ProviderContainer *container, QPointer<BlockEditorView> view, EditorOwner owner,
                            std::vector<PickedFile> files)
{
    if (!view)
        co_return;
    try {
        // The last argument lets the insertion ask, while it runs, whether the view still exists.
        co_await insertImagesFromFiles(container, QPointer<editor::EditorState>(&view->state()), owner.id,
                                       owner.kind, std::move(files), [view] { return !view.isNull(); });
    } catch (...) {
        if (view)
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
    }
}

// A menu's choice applied to the selection remembered when the menu opened, wherever the focus is
// by then; nothing once the view has gone or turned read-only.
QCoro::Task<> applyChosen(
    QPointer<BlockEditorView> view, std::optional<editor::Selection> selection,
    QCoro::Task<std::optional<QString>> choosing,
    std::function<void(editor::EditorState &, const std::optional<editor::Selection> &, const QString &)>
        apply)
{
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (chosen && view && !view->readOnly())
        apply(view->state(), selection, *chosen);
}

void openTextStyleMenu(const EditorChromeSeams &seams, QPointer<BlockEditorView> view, const QRectF &anchor)
{
    if (!view || !seams.showMenu)
        return;
    QList<ChoiceMenuItem> items;
    // The rows are read from the state at each opening, so the marks show the style at that
    // moment. Only a marked row gets an icon; the others carry an empty string.
    for (const TextStyleRow &row : textStyleRows(view->state()))
        items.push_back({.value = row.value,
                         .label = row.label,
                         .icon = row.marked ? materialIconText(0xE156) : QString()});
    // The selection is copied into the coroutine here, so later caret moves do not change what the
    // chosen style applies to.
    detach(applyChosen(view, view->state().selection(), seams.showMenu(anchor, std::move(items)),
                       [](editor::EditorState &state, const std::optional<editor::Selection> &selection,
                          const QString &chosen) { applyTextStyle(state, selection, chosen); }),
           QStringLiteral("EditorChrome.textStyle"));
}

void openColorMenu(const EditorChromeSeams &seams, QPointer<BlockEditorView> view, const QString &kind,
                   const QRectF &anchor, bool dark)
{
    const bool highlight = kind == u"highlight";
    // Any kind but the two known ones opens nothing, so below this line a false highlight surely
    // means text colour.
    if (!view || !seams.showMenu || (!highlight && kind != u"textColor"))
        return;
    const std::vector<InlineColorSwatch> swatches =
        highlight ? highlightSwatches(dark) : textColorSwatches(dark);
    // "remove" shares the value field with the colour texts and is told apart by comparison when
    // the choice comes back, so no colour text may equal it.
    QList<ChoiceMenuItem> items{
        {.value = QStringLiteral("remove"),
         .label = highlight ? QStringLiteral("Remove highlight") : QStringLiteral("Remove color"),
         .icon = materialIconText(0xE16A)},
        choiceMenuDivider()};
    // Text colours: the letter in the colour on the surface; highlights: the ink on the colour.
    for (const InlineColorSwatch &swatch : swatches) {
        // Alpha comes first in this form: argb 0x80FF0000 gives "#80ff0000". It is used for the
        // swatch only.
        const QString color = QColor::fromRgba(swatch.argb).name(QColor::HexArgb);
        // The value is the stored form of the colour, which readInlineColor turns back into a
        // colour once it is chosen, so the two functions must agree on the format.
        items.push_back({.value = editor::inlineColorText(swatch.argb),
                         .label = swatch.name,
                         .swatch = highlight ? ChoiceMenuSwatch{color, QStringLiteral("ink")}
                                             : ChoiceMenuSwatch{QStringLiteral("surface"), color}});
    }
    // highlight is captured by value because the callback runs after this function has returned.
    // It picks the attribute to write, and "remove" passes no colour for that attribute.
    detach(applyChosen(view, view->state().selection(), seams.showMenu(anchor, std::move(items)),
                       [highlight](editor::EditorState &state,
                                   const std::optional<editor::Selection> &selection, const QString &chosen) {
                           applyInlineColor(state, selection, highlight ? "bg_color" : "font_color",
                                            chosen == u"remove" ? std::nullopt
                                                                : editor::readInlineColor(chosen));
                       }),
           QStringLiteral("EditorChrome.color"));
}

// The link dialog over the window; its form goes with it.
QCoro::Task<std::optional<QString>> askLinkAddressOn(QPointer<Surfaces> surfaces,
                                                     std::optional<QString> current)
{
    if (!surfaces)
        co_return std::nullopt;
    // Held weakly, since the form can be destroyed along with its dialog or window during the
    // wait. A form that is gone counts as no answer.
    const QPointer<LinkEditForm> form = new LinkEditForm(std::move(current), surfaces);
    co_await runFormDialog(surfaces, QStringLiteral("LinkEditDialog"), form, true);
    std::optional<QString> answer = form ? form->result() : std::nullopt;
    co_return answer;
}

} // namespace

// Sets the menu and link seams only. makeTasks stays empty, so an owner that can make tasks has to
// set it before handing the seams to windowEditorChrome, which moves them into its own copy.
EditorChromeSeams windowEditorChromeSeams(QPointer<Surfaces> surfaces, QPointer<Theme> theme,
                                          double menuWidth)
{
    EditorChromeSeams seams;
    seams.showMenu = [surfaces, theme, menuWidth](QRectF anchor, QList<ChoiceMenuItem> items) {
        // Icon colours are resolved at each opening and not when the seams are built, so a menu
        // uses the theme's colours of that moment.
        resolveThemeIconColors(items, theme);
        return showChoiceMenuOn(surfaces, anchor, std::move(items), std::nullopt, std::nullopt, menuWidth);
    };
    seams.askLinkAddress = [surfaces](std::optional<QString> current) {
        return askLinkAddressOn(surfaces, std::move(current));
    };
    return seams;
}

ShowBlockMenu windowBlockMenu(QPointer<Surfaces> surfaces)
{
    return [surfaces](QRectF anchor, std::vector<BlockMenuItem> entries) {
        QList<ChoiceMenuItem> items;
        // Stays empty when no entry is the block's own kind, as for a block without turn-into
        // entries.
        std::optional<QString> selected;
        for (const BlockMenuItem &entry : entries) {
            // The values are given by position and so depend on the order of ChoiceMenuItem's
            // members.
            items.push_back({entry.key, entry.label, QString(), entry.destructive, std::nullopt, false});
            if (entry.selected)
                selected = entry.key;
        }
        return showChoiceMenuOn(surfaces, anchor, std::move(items), selected);
    };
}

// The block is used only to build the entries, before the wait begins, and no pointer to it is
// kept. run gets just the chosen key and is called without another look at the view, so it has to
// find the block and check the view itself.
void openBlockMenuOf(QPointer<BlockEditorView> view, const QString &key, const QRectF &anchor,
                     const ShowBlockMenu &show, bool canMakeTasks, std::function<void(QString choice)> run)
{
    const editor::Node *block = view ? view->nodeForKey(key) : nullptr;
    if (!block || !show || view->readOnly())
        return;
    // The lambda captures nothing on purpose: its parameters live in the coroutine's frame, while
    // captures would die with the temporary lambda at the end of this statement, before the choice
    // arrives.
    detach(
        [](QCoro::Task<std::optional<QString>> choosing, std::function<void(QString)> run) -> QCoro::Task<> {
            const std::optional<QString> chosen = co_await std::move(choosing);
            if (chosen)
                run(*chosen);
        }(show(anchor, blockMenuItems(*block, canMakeTasks)), std::move(run)),
        QStringLiteral("Editor.blockMenu"));
}

// An overridden picker provider is the sign that this window can pick files. The toolbar uses it
// to offer the image button, and the action checks it again.
bool windowPicksImages(ProviderContainer &container)
{
    return container.isOverridden(pickAttachmentFileProvider);
}

void pickAndInsertImage(ProviderContainer &container, QPointer<BlockEditorView> view, EditorOwner owner)
{
    detach(uploadPickedImage(&container, std::move(view), std::move(owner)),
           QStringLiteral("EditorChrome.image"));
}

ClipboardImagePaste windowImagePaste(ProviderContainer &container, Scheduler &scheduler,
                                     QPointer<BlockEditorView> view, EditorOwner owner)
{
    // The callback may run long after this function returns, so it captures pointers and a copy of
    // the owner, not the reference parameters.
    return {&scheduler, [container = &container, scheduler = &scheduler, view, owner](PastedImage image) {
                if (!view || view->readOnly())
                    return;
                // Milliseconds since the clock's epoch, used for the file name. The time comes
                // from the scheduler, so the name follows the clock the scheduler runs on.
                const qint64 now =
                    std::chrono::duration_cast<std::chrono::milliseconds>(scheduler->now().time_since_epoch())
                        .count();
                PreparedUpload file{image.bytes, pastedImageFileName(image, now), std::nullopt};
                detach(uploadAndInsertImage(container, QPointer<editor::EditorState>(&view->state()),
                                            owner.id, owner.kind, std::move(file)),
                       QStringLiteral("EditorChrome.pastedImage"));
            }};
}

// clipboard and showMenu must both be set, as they are used without a test here;
// windowEditorChrome checks them before it calls this.
std::function<void(const QRectF &anchor)> editorContextMenuOpener(ProviderContainer &container,
                                                                  QPointer<BlockEditorView> view,
                                                                  std::shared_ptr<SystemEditorClipboard> clipboard,
                                                                  EditorChromeSeams::ShowMenu showMenu,
                                                                  ClipboardImagePaste images)
{
    return [container = &container, view, clipboard, showMenu, images](const QRectF &anchor) {
        if (!view)
            return;
        const std::optional<editor::Selection> &selection = view->state().selection();
        QList<ChoiceMenuItem> items;
        // The entries depend on whether the view is read-only and whether some text is selected; a
        // bare caret counts as no selection. An empty list opens no menu.
        for (const auto &[value, label] :
             editorContextMenuItems(view->readOnly(), selection && !selection->isCollapsed()))
            items.push_back({.value = value, .label = label});
        if (items.isEmpty())
            return;
        // As with the block menu, all that the coroutine needs goes in as parameters. They are
        // copied and not moved, because the opener can be called again.
        detach(
            [](QPointer<BlockEditorView> view, std::shared_ptr<SystemEditorClipboard> clipboard,
               ProviderContainer *container, ClipboardImagePaste images,
               QCoro::Task<std::optional<QString>> choosing) -> QCoro::Task<> {
                const std::optional<QString> chosen = co_await std::move(choosing);
                // No selection is carried over from the opening: the choice runs on the view as it
                // is by then.
                if (chosen && view)
                    runEditorMenuChoice(*view, *clipboard, &container->notifier(toastControllerProvider), images,
                                        *chosen);
            }(view, clipboard, container, images, showMenu(anchor, std::move(items))),
            QStringLiteral("EditorChrome.contextMenu"));
    };
}

UnifiedEditorChrome windowEditorChrome(ProviderContainer &container, Scheduler &scheduler,
                                       BlockEditorView &view, EditorOwner owner,
                                       std::shared_ptr<SystemEditorClipboard> clipboard,
                                       EditorChromeSeams seams)
{
    const QPointer<BlockEditorView> weak(&view);
    // One copy of the seams serves all the callbacks and lives as long as the last of them.
    const auto shared = std::make_shared<EditorChromeSeams>(std::move(seams));
    const QString uploadKey = editorUploadKey(owner.kind, owner.id);
    UnifiedEditorChrome chrome;
    chrome.toolbarButtons = [weak, shared, container = &container] {
        QVariantList buttons;
        if (!weak)
            return buttons;
        // The list is built anew on each call from the current state, so the caller has to ask
        // again after a change to get fresh active marks.
        for (const ToolbarButton &button :
             toolbarButtons(weak->state(), bool(shared->makeTasks), windowPicksImages(*container))) {
            // A button whose action the window lacks is left out.
            const bool menu =
                button.name == u"textStyle" || button.name == u"textColor" || button.name == u"highlight";
            if ((menu && !shared->showMenu) || (button.name == u"link" && !shared->askLinkAddress))
                continue;
            buttons.push_back(QVariantMap{{QStringLiteral("name"), button.name},
                                          {QStringLiteral("label"), button.label},
                                          {QStringLiteral("active"), button.active},
                                          {QStringLiteral("face"), button.face}});
        }
        return buttons;
    };
    chrome.runToolbarAction = [weak, shared, container = &container, owner](const QString &name) {
        if (!weak)
            return;
        editor::EditorState &state = weak->state();
        if (name == u"makeTask") {
            // The to-dos are collected from the state at the moment of the click. With none found,
            // or no makeTasks seam, the action does nothing.
            if (std::vector<quint64> todos = taskCandidatesIn(state); !todos.empty() && shared->makeTasks)
                shared->makeTasks(state, std::move(todos));
        } else if (name == u"link") {
            if (shared->askLinkAddress)
                detach(editSelectionLink(&state, shared->askLinkAddress),
                       QStringLiteral("EditorChrome.link"));
        } else if (name == u"image") {
            if (windowPicksImages(*container))
                pickAndInsertImage(*container, weak, owner);
        } else {
            // The remaining names act on the state directly. The style and colour menus have
            // callbacks of their own below, since they need an anchor to open at.
            runToolbarButton(state, name);
        }
    };
    chrome.openTextStyleMenu = [weak, shared](const QRectF &anchor) {
        openTextStyleMenu(*shared, weak, anchor);
    };
    chrome.openColorMenu = [weak, shared](const QString &kind, const QRectF &anchor, bool dark) {
        openColorMenu(*shared, weak, kind, anchor, dark);
    };
    // Without a clipboard or a menu seam openContextMenu stays empty, so a caller must test it
    // before calling.
    if (clipboard && shared->showMenu)
        chrome.openContextMenu = editorContextMenuOpener(container, weak, clipboard, shared->showMenu,
                                                         windowImagePaste(container, scheduler, weak, owner));
    chrome.dropFiles = [weak, container = &container, owner](const QList<QUrl> &urls) {
        std::vector<PickedFile> files;
        // Addresses that are not local files are skipped: a drop of two files and one web address
        // passes on two files.
        for (const QUrl &url : urls)
            if (url.isLocalFile())
                files.push_back(PickedFile::fromPath(url.toLocalFile()));
        if (files.empty() || !weak || weak->readOnly())
            return;
        detach(insertDropped(container, weak, owner, std::move(files)), QStringLiteral("EditorChrome.drop"));
    };
    chrome.uploads = [container = &container, uploadKey] {
        return container->read(editorImageUploadsProvider(uploadKey));
    };
    // Takes the same key as uploads, so both speak of the same owner's images. The listener drops
    // the values it is given, and changed is expected to read them through uploads. The returned
    // handle holds the subscription, so the caller keeps it for as long as it wants the calls.
    chrome.watchUploads = [container = &container,
                           uploadKey](std::function<void()> changed) -> std::shared_ptr<void> {
        return holdSubscription(
            container->listen(editorImageUploadsProvider(uploadKey),
                              [changed = std::move(changed)](const auto &, const auto &) { changed(); }));
    };
    return chrome;
}

} // namespace quellory
