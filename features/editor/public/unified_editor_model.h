#pragma once

// One editor composition for every place a document is written: the note page and the side
// panel's note, the daily note, the scratch pad and a task's description. The host hands over the
// view and what its editor reads (the items "@" and "[[" offer, how chips read and open, the notes
// "[[Title]]" names, the tags "#name " makes); the composition puts the mention menu's keys first,
// then the host's typing rules, then its other commands, and runs the typing passes behind an
// input method's composition. The variant says how the editor is drawn: "full" (a page of its
// own: block handles, link cards, the slash menu) or "compact" (a field among others, as a task's
// description). Both kinds draw the formatting bar over selected text, the find bar, take dropped
// pictures and show while a picture of the document uploads, as far as the host gives the actions.

#include "features/editor/public/editor_page_layout.h"
#include "features/editor/public/mention_menu.h"
#include "features/editor/public/typing_passes.h"
#include "platform/editor/view/block_editor_view.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class EditorFinder;
class MentionLooks;
namespace editor {
class EditorCompositionGuard;
}

// What the editor does around its blocks, each given by the host; none of a part: that control is
// not offered.
struct UnifiedEditorChrome {
    // The formatting bar's buttons over the current selection, each a map of "name", "label" (its
    // tooltip), "active" and "face".
    std::function<QVariantList()> toolbarButtons;
    // A button of the bar other than the menus, by name.
    std::function<void(const QString &name)> runToolbarAction;
    // The bar's "Text style" menu below its button (window coordinates).
    std::function<void(const QRectF &anchor)> openTextStyleMenu;
    // The bar's "Text color" ("textColor") or "Highlight" ("highlight") menu for the appearance in use.
    std::function<void(const QString &kind, const QRectF &anchor, bool dark)> openColorMenu;
    // The right-click menu at `anchor`.
    std::function<void(const QRectF &anchor)> openContextMenu;
    // Files dropped onto the blocks: the pictures among them are added.
    std::function<void(const QList<QUrl> &urls)> dropFiles;
    // How many pictures of the document are being uploaded, and a watch of that count (held by
    // the composition while it lives).
    std::function<int()> uploads;
    std::function<std::shared_ptr<void>(std::function<void()> changed)> watchUploads;
};

struct UnifiedEditorParts {
    // What the "@" and "[[" menu offers; without candidates and search the editor has no menu.
    MentionMenuSources mentions;
    // How the chips read (the host keeps it while the view lives); none leaves their stored labels.
    MentionLooks *looks = nullptr;
    // Opens the item a chip names; false when the item has no page. None: chips take no tap.
    std::function<bool(const QString &kind, const QString &id)> openItem;
    // Opens a link's address (a click on the link card's "Open link"); false when it cannot be
    // opened. None: link cards offer no "Open link".
    std::function<bool(const QString &address)> openLink;
    // "[[Title]]" of a known note becomes its mention; none: the text stays.
    editor::NoteLookupSupplier noteLookup;
    // "#name " becomes a tag chip; none: the text stays.
    editor::ResolveHashtagSupplier hashtags;
    // After the menu's keys: the host's typing rules (the slash menu, the autoformat).
    std::vector<EditorKeyCommand> typingRules;
    // Up on the first line of the first block, or Backspace at the start of a first paragraph, leaves
    // the blocks for what is above them (a note's title): called with the caret gone; false when
    // there is nothing to go to now (the keys then stay the editor's). None: the keys stay.
    std::function<bool()> leaveDocument;
    // Last: the host's other commands (the clipboard's, the standard ones).
    std::vector<EditorKeyCommand> commands = standardEditorKeyCommands();
    UnifiedEditorChrome chrome;
    // The host shows the find bar (Ctrl+F, Ctrl+H); without it the editor leaves those keys alone.
    bool findBar = false;
};

// Where the formatting bar goes, in the editor box's coordinates: 8 above the room it takes (44) over
// the first selected line, or 8 below the last selected line when that would leave less than 4
// above; kept within 4 of the box's edges. A top within half a pixel of the one kept stays (no
// redraw while scrolling that little).
qreal toolbarTop(qreal firstLineTop, qreal lastLineBottom, qreal boxHeight, std::optional<qreal> kept);

// "leave the document upward" (Up) and "leave the document backward" (Backspace): with a caret in
// the first top-level block, on its first line for Up, at the start of a paragraph for Backspace,
// the caret goes and `leave` is asked to take the keys; ignored when it answers false or in a
// read-only editor.
std::vector<EditorKeyCommand> leaveDocumentCommands(std::function<bool()> leave);

// Which edges of a scrolled editor fade: the top while its first shown row is not the first, the
// bottom while its last shown row (-1: none shown) comes before the last row, `lastRow`.
struct EditorScrollFades {
    bool top = false;
    bool bottom = false;
    bool operator==(const EditorScrollFades &) const = default;
};
EditorScrollFades editorScrollFades(int firstShown, int lastShown, int lastRow);

// How the body text of an editor is set: its size in pixels, its line height as a multiple of the
// size, its letter spacing in pixels and the room between paragraphs.
struct EditorTextMetrics {
    qreal fontSize = 0;
    qreal lineHeight = 0;
    qreal letterSpacing = 0;
    qreal paragraphSpacing = 0;
    bool operator==(const EditorTextMetrics &) const = default;
};

// The room above a block of `type`, and as much again below it, for body text set as `metrics`:
// half the paragraph spacing around a paragraph or a quote, under a quarter of it around a list
// item, a to-do, a task or a toggle list, and fixed rooms around the blocks that are no running
// text (a divider 12, a picture, a table, a code block or a table of contents 8, a callout or an
// item card 6, a table's cell 4, a block that cannot be shown, "unreadable", 8). A heading's room
// comes with its level (BlockEditorView::headingLook), none here. Other types: a paragraph's.
qreal editorBlockPadding(const EditorTextMetrics &metrics, QStringView type);

class UnifiedEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quellory::BlockEditorView *view READ view CONSTANT)
    // Null when the editor offers no "@" menu.
    Q_PROPERTY(quellory::EditorMentionMenu *mentionMenu READ mentionMenu CONSTANT)
    // "full" or "compact".
    Q_PROPERTY(QString variant READ variant CONSTANT)
    // What the document belongs to: "note", "task" or "scratch".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool compact READ compact CONSTANT)
    // The find bar over the blocks (Ctrl+F; Ctrl+H with its replace row); null where the host shows none.
    Q_PROPERTY(quellory::EditorFinder *find READ find CONSTANT)
    // The formatting bar shows over selected text while the editor (or the bar itself) has the keys.
    Q_PROPERTY(bool toolbarShown READ toolbarShown NOTIFY toolbarChanged)
    Q_PROPERTY(bool editorFocused READ editorFocused WRITE setEditorFocused NOTIFY toolbarChanged)
    // Each a map of "name", "label" (its tooltip), "active" and "face"; empty while the bar is hidden.
    Q_PROPERTY(QVariantList toolbarButtons READ toolbarButtons NOTIFY toolbarChanged)
    // Dropped files are taken (an editable editor whose host adds pictures).
    Q_PROPERTY(bool takesDrops READ takesDrops NOTIFY toolbarChanged)
    // A picture of the document is being uploaded ("Uploading image…").
    Q_PROPERTY(bool imageUploading READ imageUploading NOTIFY uploadsChanged)
    // A compact editor's fades over its top and bottom edges: more blocks lie beyond that edge.
    Q_PROPERTY(bool topFadeShown READ topFadeShown NOTIFY fadesChanged)
    Q_PROPERTY(bool bottomFadeShown READ bottomFadeShown NOTIFY fadesChanged)
    // What a screen reader is told of the last edit it would not see ("Mention Ann removed").
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)
    // The body text of the variant (see textMetrics).
    Q_PROPERTY(qreal textSize READ textSize CONSTANT)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(qreal letterSpacing READ letterSpacing CONSTANT)
    // The room above (and as much below) each block, by type, for the variant (see editorBlockPadding).
    Q_PROPERTY(QVariantMap blockPadding READ blockPadding CONSTANT)
    // What an empty block of a type shows while the editor is editable, by type ("toggle_list":
    // "Toggle"); the callout's and the item card's are their frames'.
    Q_PROPERTY(QVariantMap blockPlaceholders READ blockPlaceholders CONSTANT)
    // The chips are drawn for the dark palette.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The link card offers "Open link".
    Q_PROPERTY(bool opensLinks READ opensLinks CONSTANT)

public:
    using Variant = EditorMode;

    UnifiedEditorModel(BlockEditorView &view, Scheduler &scheduler, Variant variant, QString kind,
                       UnifiedEditorParts parts, QObject *parent = nullptr);
    ~UnifiedEditorModel() override;

    BlockEditorView *view() const { return m_view; }
    EditorMentionMenu *mentionMenu() const { return m_mentionMenu; }
    QString variant() const { return compact() ? QStringLiteral("compact") : QStringLiteral("full"); }
    QString kind() const { return m_kind; }
    bool compact() const { return m_variant == Variant::compact; }
    // 17 px at 1.7 lines with 17 between paragraphs in a full editor, 15 px at 1.6 with 12 in a
    // compact one; letters 0.5 % of the size closer.
    static EditorTextMetrics textMetrics(Variant variant);
    qreal textSize() const { return textMetrics(m_variant).fontSize; }
    qreal lineHeight() const { return textMetrics(m_variant).lineHeight; }
    qreal letterSpacing() const { return textMetrics(m_variant).letterSpacing; }
    QVariantMap blockPadding() const;
    static QVariantMap blockPlaceholders();
    // The editor's box in a host `width` wide with `left` padding at the left and `top` and `bottom`
    // above and below the blocks (see editorSidePadding): "left", "top", "right", "bottom",
    // "header" and "gutter". Read-only and the column are given, so that a binding follows them.
    Q_INVOKABLE QVariantMap sidePadding(qreal width, qreal left, qreal top, qreal bottom, bool wide,
                                        bool readOnly) const;
    // The colours of a code block's text by role, for the palette.
    Q_INVOKABLE QVariantMap codeColors(bool dark) const;
    bool dark() const { return m_dark; }
    bool opensLinks() const { return bool(m_openLink); }
    Q_INVOKABLE bool openLink(const QString &address);
    void setDark(bool dark);
    bool hasWikiLinkPass() const { return m_wikiLinkPass != nullptr; }
    bool hasHashtagPass() const { return m_hashtagPass != nullptr; }
    EditorFinder *find() const { return m_find; }

    bool toolbarShown() const;
    bool editorFocused() const { return m_editorFocused; }
    void setEditorFocused(bool focused);
    QVariantList toolbarButtons() const;
    bool takesDrops() const;
    bool imageUploading() const;
    // The bar's top in the editor's box for the selected lines (the box's coordinates); the kept
    // top while it moved half a pixel or less, forgotten whenever the bar hides.
    Q_INVOKABLE qreal toolbarTopFor(qreal firstLineTop, qreal lastLineBottom, qreal boxHeight);
    Q_INVOKABLE void runToolbarAction(const QString &name);
    Q_INVOKABLE void openTextStyleMenu(const QRectF &anchor);
    Q_INVOKABLE void openColorMenu(const QString &kind, const QRectF &anchor, bool dark);
    // The right-click menu of the blocks: Cut, Copy and Paste (Copy alone when read-only).
    Q_INVOKABLE void openContextMenu(const QRectF &anchor);
    Q_INVOKABLE void dropFiles(const QList<QUrl> &urls);
    QString announcement() const { return m_announcement; }
    bool topFadeShown() const { return m_fades.top; }
    bool bottomFadeShown() const { return m_fades.bottom; }
    // The rows the view shows now, first and last (-1 when none), of `count`; a full editor has no
    // fades.
    Q_INVOKABLE void setVisibleRows(int first, int last, int count);

signals:
    void toolbarChanged();
    // Alt+F10 over selected text: the formatting bar takes the keys (its first button).
    void toolbarFocusRequested();
    // The Menu key or Shift+F10 where the host gives a right-click menu: the view opens it at the
    // caret (openContextMenu).
    void contextMenuKeyPressed();
    void uploadsChanged();
    void fadesChanged();
    void announcementChanged();
    void darkChanged();

private:
    void installPasses(Scheduler &scheduler, const UnifiedEditorParts &parts);
    // Ctrl+F and Ctrl+H open the find bar.
    EditorKeyCommand findCommand();
    // A command that takes the keys `matches` accepts, ahead of the window's shortcuts, and raises
    // `raised` for the view.
    EditorKeyCommand raisingCommand(QString id, QString keys, std::function<bool(const EditorKeyEvent &event)> matches,
                                    void (UnifiedEditorModel::*raised)());
    // Alt+F10 moves the keys into the formatting bar while it shows.
    EditorKeyCommand toolbarFocusCommand();
    // The Menu key and Shift+F10 open the right-click menu at the caret.
    EditorKeyCommand contextMenuKeyCommand();
    // Backspace right after a mention chip takes the whole chip, one undo step, and announces it.
    EditorKeyCommand deleteMentionCommand();
    void announce(const QString &text);

    QPointer<BlockEditorView> m_view;
    Variant m_variant;
    QString m_kind;
    EditorMentionMenu *m_mentionMenu = nullptr;
    editor::EditorCompositionGuard *m_composition = nullptr;
    std::unique_ptr<QObject> m_wikiLinkPass;
    std::unique_ptr<QObject> m_hashtagPass;
    EditorFinder *m_find = nullptr;
    UnifiedEditorChrome m_chrome;
    std::shared_ptr<void> m_uploadsWatch;
    bool m_editorFocused = false;
    std::optional<qreal> m_toolbarTop;
    EditorScrollFades m_fades;
    QString m_announcement;
    QPointer<MentionLooks> m_looks;
    bool m_dark = false;
    std::function<bool(const QString &address)> m_openLink;
};

// Makes the composition of a view the host has just made (parented to `owner`).
using UnifiedEditorComposer = std::function<UnifiedEditorModel *(BlockEditorView &view, QObject *owner)>;
// The composer of the document of the item with the id given.
using UnifiedEditorComposerFor = std::function<UnifiedEditorComposer(const QString &ownerId)>;

} // namespace quellory
