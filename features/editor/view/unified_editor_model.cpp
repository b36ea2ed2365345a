/*
 * Ties one BlockEditorView to its host: the constructor turns the given parts into key commands,
 * text conversion passes, mention looks and signal connections. An absent part leaves its feature
 * out, so host callbacks are tested before they are called. Changes of selection, document and
 * read-only state are passed on as toolbarChanged, and toolbar requests check toolbarShown again
 * before they reach the host. The free functions hold the geometry and key rules that need no
 * model.
 */
#include "features/editor/public/unified_editor_model.h"

#include "features/editor/blocks/block_check.h"
#include "features/editor/public/code_block.h"
#include "features/editor/mentions/composition_guard.h"
#include "features/editor/public/mention_looks.h"
#include "features/editor/public/editor_finder.h"
#include "platform/json/json.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>

namespace quellory {

UnifiedEditorModel::UnifiedEditorModel(BlockEditorView &view, Scheduler &scheduler, Variant variant,
                                       QString kind, UnifiedEditorParts parts, QObject *parent)
    : QObject(parent), m_view(&view), m_variant(variant), m_kind(std::move(kind)),
      m_find(parts.findBar ? new EditorFinder(&view, this) : nullptr), m_chrome(std::move(parts.chrome)),
      m_openLink(std::move(parts.openLink))
{
    if (m_chrome.watchUploads)
        m_uploadsWatch = m_chrome.watchUploads([this] { emit uploadsChanged(); });
    connect(&view.state(), &editor::EditorState::selectionChanged, this, &UnifiedEditorModel::toolbarChanged);
    // Events of other phases are dropped, so the toolbar signal comes when the change is in place.
    connect(&view.state(), &editor::EditorState::transactionApplied, this,
            [this](const editor::TransactionEvent &event) {
                if (event.phase == editor::TransactionEvent::Phase::After)
                    emit toolbarChanged();
            });
    connect(&view, &BlockEditorView::readOnlyChanged, this, &UnifiedEditorModel::toolbarChanged);
    // A block the editor cannot draw is shown as the box, and stays as it was read.
    view.setBlockCheck(blockIsShown);
    if (parts.looks) {
        m_looks = parts.looks;
        showMentionLooks(view, *parts.looks);
    }
    if (parts.openItem) {
        // A tap is answered with false unless the mention has both a string id and a string type,
        // so the host's callback gets complete pairs only.
        view.setEmbedTap([open = std::move(parts.openItem)](const Json &attributes) {
            const Json mention = attributes.value("mention", Json());
            if (!mention.is_object() || !mention.value("id", Json()).is_string() ||
                !mention.value("type", Json()).is_string())
                return false;
            return open(jsonString(mention.at("type")), jsonString(mention.at("id")));
        });
    }
    installPasses(scheduler, parts);
    // This order is the one setCommands receives: the guard for unreadable blocks stands first,
    // the mention menu comes ahead of the typing rules, and the host's own commands come last.
    std::vector<EditorKeyCommand> commands{keepUnreadableBlockCommand()};
    // Tested before the move below, which hands the sources over to the menu; either source alone
    // is enough to make one.
    if (parts.mentions.candidates || parts.mentions.search) {
        m_mentionMenu = new EditorMentionMenu(view, scheduler, std::move(parts.mentions), this);
        commands.push_back(m_mentionMenu->command());
    }
    if (m_find)
        commands.push_back(findCommand());
    for (EditorKeyCommand &rule : parts.typingRules)
        commands.push_back(std::move(rule));
    commands.push_back(toolbarFocusCommand());
    commands.push_back(contextMenuKeyCommand());
    commands.push_back(deleteMentionCommand());
    if (parts.leaveDocument)
        for (EditorKeyCommand &command : leaveDocumentCommands(std::move(parts.leaveDocument)))
            commands.push_back(std::move(command));
    for (EditorKeyCommand &command : parts.commands)
        commands.push_back(std::move(command));
    view.setCommands(std::move(commands));
}

UnifiedEditorModel::~UnifiedEditorModel() = default;

EditorTextMetrics UnifiedEditorModel::textMetrics(Variant variant)
{
    const bool full = variant == Variant::full;
    const qreal size = full ? 17 : 15;
    // The third value scales with the text size: 17 * -0.005 = -0.085 for the full variant and
    // -0.075 for the others.
    return {size, full ? 1.7 : 1.6, size * -0.005, full ? 17.0 : 12.0};
}

namespace {

// The block types the editor draws, each with its room in pixels; none: it follows the paragraph
// spacing (`listItem`: under a quarter of it, else half of it).
struct BlockRoom {
    const char16_t *type;
    std::optional<qreal> fixed;
    bool listItem = false;
};
// The paragraph entry must stay first, because editorBlockPadding falls back to index 0 for a type
// not listed. An empty room means "follow the spacing", while the heading's 0 is a real value.
constexpr BlockRoom kBlockRooms[] = {
    {u"paragraph", {}},       {u"quote", {}},           {u"todo_list", {}, true}, {u"task", {}, true},
    {u"bulleted_list", {}, true}, {u"numbered_list", {}, true}, {u"toggle_list", {}, true},
    {u"heading", 0},          {u"divider", 12},         {u"image", 8},            {u"table", 8},
    {u"table/cell", 4},       {u"code", 8},             {u"callout", 6},          {u"item_card", 6},
    {u"toc", 8},              {u"unreadable", 8},
};

qreal roomOf(const BlockRoom &room, const EditorTextMetrics &metrics)
{
    if (room.fixed)
        return *room.fixed;
    // With a paragraph spacing of 12 a list item gets 2.7 and other blocks get 6.
    return room.listItem ? 0.225 * metrics.paragraphSpacing : metrics.paragraphSpacing / 2;
}

} // namespace

qreal editorBlockPadding(const EditorTextMetrics &metrics, QStringView type)
{
    for (const BlockRoom &room : kBlockRooms)
        if (type == QStringView(room.type))
            return roomOf(room, metrics);
    return roomOf(kBlockRooms[0], metrics);
}

// Holds the listed types only: unlike editorBlockPadding, the map has no fallback, so a reader
// must handle a missing key itself.
QVariantMap UnifiedEditorModel::blockPadding() const
{
    const EditorTextMetrics metrics = textMetrics(m_variant);
    QVariantMap padding;
    for (const BlockRoom &room : kBlockRooms)
        padding.insert(QString::fromUtf16(room.type), roomOf(room, metrics));
    return padding;
}

QVariantMap UnifiedEditorModel::sidePadding(qreal width, qreal left, qreal top, qreal bottom, bool wide,
                                            bool readOnly) const
{
    // The left value serves as the right margin too, so the compact layout is symmetric, and a
    // read-only editor gets no gutter.
    const EditorSidePadding sides = editorSidePadding(m_variant, width, QMarginsF(left, top, left, bottom),
                                                      wide ? EditorWidth::wide : EditorWidth::comfortable, !readOnly);
    return {{QStringLiteral("left"), sides.left},     {QStringLiteral("top"), sides.top},
            {QStringLiteral("right"), sides.right},   {QStringLiteral("bottom"), sides.bottom},
            {QStringLiteral("header"), sides.header}, {QStringLiteral("gutter"), sides.gutter}};
}

QVariantMap UnifiedEditorModel::blockPlaceholders()
{
    return {{QStringLiteral("toggle_list"), QStringLiteral("Toggle")}};
}

QVariantMap UnifiedEditorModel::codeColors(bool dark) const
{
    return codeHighlightColors(dark);
}

bool UnifiedEditorModel::openLink(const QString &address)
{
    // False without a callback; otherwise the host's own answer is passed back.
    return m_openLink && m_openLink(address);
}

void UnifiedEditorModel::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    if (m_looks)
        m_looks->setDark(dark);
    emit darkChanged();
}

qreal toolbarTop(qreal firstLineTop, qreal lastLineBottom, qreal boxHeight, std::optional<qreal> kept)
{
    constexpr qreal room = 44;
    constexpr qreal gap = 8;
    constexpr qreal edge = 4;
    // A first line at 100 puts the bar at 100 - 44 - 8 = 48. At 40 it would land at -12, above the
    // edge, so the bar goes 8 below the last line instead.
    qreal top = firstLineTop - room - gap;
    if (top < edge)
        top = lastLineBottom + gap;
    // In a box lower than 52 the upper bound would drop under the edge; the inner max keeps the
    // two in order, as std::clamp requires.
    top = std::clamp(top, edge, std::max(edge, boxHeight - room - edge));
    // A change of half a pixel or less keeps the old place, so rounding in the measured lines does
    // not make the bar tremble.
    return kept && std::abs(*kept - top) <= 0.5 ? *kept : top;
}

std::vector<EditorKeyCommand> leaveDocumentCommands(std::function<bool()> leave)
{
    const auto leaves = [leave](bool upward) {
        return [leave, upward](BlockEditorView &view, const EditorKeyEvent &event) {
            const int key = upward ? Qt::Key_Up : Qt::Key_Backspace;
            const std::optional<editor::Selection> &selection = view.state().selection();
            const editor::Node &root = view.state().document().root();
            // Applies just to a plain key press with the caret in the first top-level block of an
            // editable document. The keypad flag is masked out, since some platforms set it on
            // arrow keys.
            if (event.key != key || (event.modifiers & ~Qt::KeypadModifier) != Qt::NoModifier || view.readOnly() || !selection ||
                !selection->isCollapsed() || event.rowHasSelection || root.childCount() == 0 ||
                selection->end.path != editor::NodePath{0})
                return false;
            const editor::Node &first = *root.children().front();
            const bool atStart = selection->end.offset == 0;
            // Up leaves from anywhere on the first visual line, while Backspace leaves from offset
            // 0 of a paragraph only, so in other block types the key remains for other commands.
            const bool applies = upward ? atStart || event.onFirstLine
                                        : atStart && first.type() == QLatin1String("paragraph");
            // The host's callback runs last, once everything else has matched, because calling it
            // may already move the focus away; its refusal leaves the key unhandled.
            if (!applies || !leave())
                return false;
            // Cleared after the host has agreed, so that a refusal keeps the caret where it was.
            view.state().updateSelection(std::nullopt);
            return true;
        };
    };
    return {{QStringLiteral("leave the document upward"), QStringLiteral("arrow up"), leaves(true)},
            {QStringLiteral("leave the document backward"), QStringLiteral("backspace"), leaves(false)}};
}

EditorScrollFades editorScrollFades(int firstShown, int lastShown, int lastRow)
{
    // Rows 0 to 4 with last row 9 fade at the bottom only; a negative lastShown, for nothing on
    // screen, gives no bottom fade.
    return {firstShown > 0, lastShown >= 0 && lastShown < lastRow};
}

void UnifiedEditorModel::setVisibleRows(int first, int last, int count)
{
    // Other variants always compare the default value, so scrolling them raises no signal after
    // the first match.
    const EditorScrollFades fades =
        compact() ? editorScrollFades(first, last, count - 1) : EditorScrollFades();
    if (fades == m_fades)
        return;
    m_fades = fades;
    emit fadesChanged();
}

EditorKeyCommand UnifiedEditorModel::findCommand()
{
    // Used both to claim the key and to run the command, so the two cannot disagree. Alt is ruled
    // out, which leaves Ctrl+Alt, sent by AltGr on Windows, free for typing.
    const auto findKey = [](const BlockEditorView &, const EditorKeyEvent &event) {
        return (event.key == Qt::Key_F || event.key == Qt::Key_H) && event.control() && !event.shift() &&
               !(event.modifiers & Qt::AltModifier);
    };
    return {
        QStringLiteral("find"), QStringLiteral("ctrl+f"),
        [find = QPointer<EditorFinder>(m_find), findKey](BlockEditorView &view, const EditorKeyEvent &event) {
            if (!find || !findKey(view, event))
                return false;
            if (event.key == Qt::Key_H)
                find->openReplace();
            else
                find->openBar();
            return true;
        },
        findKey};
}

EditorKeyCommand UnifiedEditorModel::raisingCommand(QString id, QString keys,
                                                    std::function<bool(const EditorKeyEvent &event)> matches,
                                                    void (UnifiedEditorModel::*raised)())
{
    // Claiming and running share one test, so a key is claimed exactly when running it would raise
    // the signal.
    const auto claims = [matches](const BlockEditorView &, const EditorKeyEvent &event) { return matches(event); };
    return {std::move(id), std::move(keys),
            [this, matches, raised](BlockEditorView &, const EditorKeyEvent &event) {
                if (!matches(event))
                    return false;
                std::invoke(raised, this);
                return true;
            },
            claims};
}

EditorKeyCommand UnifiedEditorModel::toolbarFocusCommand()
{
    return raisingCommand(
        QStringLiteral("focus the formatting bar"), QStringLiteral("alt+f10"),
        [this](const EditorKeyEvent &event) {
            // The bar's visibility is part of the match, so with no bar on show Alt+F10 is left to
            // others.
            return event.key == Qt::Key_F10 && (event.modifiers & ~Qt::KeypadModifier) == Qt::AltModifier &&
                   toolbarShown();
        },
        &UnifiedEditorModel::toolbarFocusRequested);
}

EditorKeyCommand UnifiedEditorModel::contextMenuKeyCommand()
{
    return raisingCommand(
        QStringLiteral("open the context menu"), QStringLiteral("shift+f10, menu"),
        [this](const EditorKeyEvent &event) {
            const Qt::KeyboardModifiers modifiers = event.modifiers & ~Qt::KeypadModifier;
            // Matches only when the host can open a menu. The command raises a signal instead of
            // opening it, since openContextMenu needs an anchor rectangle that the key event is
            // not asked for.
            return bool(m_chrome.openContextMenu) &&
                   ((event.key == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                    (event.key == Qt::Key_F10 && modifiers == Qt::ShiftModifier));
        },
        &UnifiedEditorModel::contextMenuKeyPressed);
}

EditorKeyCommand UnifiedEditorModel::deleteMentionCommand()
{
    return {QStringLiteral("delete mention atomically"), QStringLiteral("backspace, shift+backspace"),
            [this](BlockEditorView &view, const EditorKeyEvent &event) {
                const std::optional<editor::Selection> &selection = view.state().selection();
                // An offset of 0 has no character before it to look at, and a range selection is
                // left to the other Backspace handling.
                if (event.key != Qt::Key_Backspace || (event.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier ||
                    view.readOnly() || !selection || !selection->isCollapsed() || selection->end.offset <= 0)
                    return false;
                const editor::Position caret = selection->end;
                const editor::Node *block = view.state().document().nodeAt(caret.path);
                if (!block || !block->hasDelta())
                    return false;
                // A mention occupies one character that carries its attributes: with the caret at
                // 5 this reads character 4, and a hit deletes that one character and leaves the
                // caret at 4.
                const Json attributes = block->delta().attributesAt(caret.offset - 1);
                const Json mention = attributes.is_object() ? attributes.value("mention", Json()) : Json();
                if (!mention.is_object())
                    return false;
                // Taken before the transaction is applied, so that nothing reads the block after
                // the document has changed.
                const QString key = BlockEditorView::keyOf(*block);
                editor::Transaction transaction = view.state().transaction();
                transaction.deleteText(caret.path, caret.offset - 1, 1);
                transaction.selectionAfter = editor::Selection::collapsed(caret.path, caret.offset - 1);
                view.state().apply(transaction);
                // The transaction has set the selection in the state; this brings the view's caret
                // to the same offset.
                view.moveCaretTo(key, int(caret.offset - 1));
                const Json name = mention.value("name", Json());
                // A missing, empty or non-string name falls back to the plain wording.
                announce(name.is_string() && !jsonString(name).isEmpty()
                             ? QStringLiteral("Mention %1 removed").arg(jsonString(name))
                             : QStringLiteral("Mention removed"));
                return true;
            }};
}

void UnifiedEditorModel::announce(const QString &text)
{
    m_announcement = text;
    // Raised even when the text is the same as before, so removing two mentions of one name is
    // announced twice.
    emit announcementChanged();
}

bool UnifiedEditorModel::toolbarShown() const
{
    // The button callback counts as a condition, which lets toolbarButtons call it without a test
    // of its own.
    if (!m_view || m_view->readOnly() || !m_editorFocused || !m_chrome.toolbarButtons)
        return false;
    const auto &selection = m_view->state().selection();
    return selection && !selection->isCollapsed();
}

void UnifiedEditorModel::setEditorFocused(bool focused)
{
    if (focused == m_editorFocused)
        return;
    m_editorFocused = focused;
    emit toolbarChanged();
}

QVariantList UnifiedEditorModel::toolbarButtons() const
{
    return toolbarShown() ? m_chrome.toolbarButtons() : QVariantList();
}

qreal UnifiedEditorModel::toolbarTopFor(qreal firstLineTop, qreal lastLineBottom, qreal boxHeight)
{
    // Forgetting the place while the bar is hidden makes its next showing start from the new
    // selection, not from where it last stood.
    if (!toolbarShown()) {
        m_toolbarTop.reset();
        return 0;
    }
    m_toolbarTop = toolbarTop(firstLineTop, lastLineBottom, boxHeight, m_toolbarTop);
    return *m_toolbarTop;
}

void UnifiedEditorModel::runToolbarAction(const QString &name)
{
    // Checked again at the time of the call, because the selection or focus may have changed since
    // the buttons were drawn.
    if (toolbarShown() && m_chrome.runToolbarAction)
        m_chrome.runToolbarAction(name);
}

void UnifiedEditorModel::openTextStyleMenu(const QRectF &anchor)
{
    if (toolbarShown() && m_chrome.openTextStyleMenu)
        m_chrome.openTextStyleMenu(anchor);
}

void UnifiedEditorModel::openColorMenu(const QString &kind, const QRectF &anchor, bool dark)
{
    if (toolbarShown() && m_chrome.openColorMenu)
        m_chrome.openColorMenu(kind, anchor, dark);
}

void UnifiedEditorModel::openContextMenu(const QRectF &anchor)
{
    // Asks for a selection but not for toolbarShown, so the menu also opens at a bare caret and in
    // a read-only editor.
    if (m_view && m_view->state().selection() && m_chrome.openContextMenu)
        m_chrome.openContextMenu(anchor);
}

bool UnifiedEditorModel::takesDrops() const
{
    // The drop itself asks this again, so a drag begun before the editor turned read-only delivers
    // nothing.
    return m_view && !m_view->readOnly() && m_chrome.dropFiles;
}

void UnifiedEditorModel::dropFiles(const QList<QUrl> &urls)
{
    if (takesDrops())
        m_chrome.dropFiles(urls);
}

bool UnifiedEditorModel::imageUploading() const
{
    // Without a callback to count uploads the answer is false.
    return m_chrome.uploads && m_chrome.uploads() > 0;
}

void UnifiedEditorModel::installPasses(Scheduler &scheduler, const UnifiedEditorParts &parts)
{
    // The composition guard is made only when at least one pass will use it; both passes then
    // share it and the caret callback.
    if (!parts.noteLookup && !parts.hashtags)
        return;
    m_composition = new editor::EditorCompositionGuard(this);
    editor::EditorState &state = m_view->state();
    m_composition->attach(&state);
    // A pass that changed the block with the caret puts the caret back where the selection now is.
    const editor::PassApplied applied = [view = m_view](const editor::Node &block) {
        const std::optional<editor::Selection> &selection = view ? view->state().selection() : std::nullopt;
        // A range selection, or a caret in another block, is left alone.
        if (selection && selection->isCollapsed() && selection->end.path == block.path())
            view->moveCaretTo(BlockEditorView::keyOf(block), int(selection->end.offset));
    };
    // A read-only editor converts nothing.
    if (parts.noteLookup)
        m_wikiLinkPass = editor::installWikiLinkPass(
            state,
            [view = m_view, lookup = parts.noteLookup]() -> editor::NoteLookup {
                // Asked at the time of each call, so switching read-only takes effect without
                // installing the pass again; an empty lookup stands for "convert nothing".
                return view && !view->readOnly() ? lookup() : editor::NoteLookup();
            },
            m_composition, scheduler, applied);
    if (parts.hashtags)
        m_hashtagPass = editor::installHashtagPass(
            state,
            [view = m_view, resolve = parts.hashtags]() -> editor::ResolveHashtag {
                // The same test as for wiki links: an editor that is gone or read-only yields an
                // empty resolver.
                return view && !view->readOnly() ? resolve() : editor::ResolveHashtag();
            },
            m_composition, scheduler, applied);
}

} // namespace quellory
