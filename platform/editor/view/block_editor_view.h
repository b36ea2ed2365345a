#pragma once

// The editor's screen side: one row per block of the document (depth first, so nested blocks follow
// their parent), each text block shown by a TextEdit that a BlockTextBridge keeps equal to the
// block's delta. The caret and the selection live in the editor state as (path, offset) pairs, so
// a selection can run across blocks; the rows show their part of it.

#include "platform/editor/editor_state.h"
#include "platform/editor/view/toggle_lists.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <QtQml/qqml.h>

#include <QAbstractItemModel>

namespace quellory {

class KeyedListModel;
struct KeyedItem;
class BlockEditorView;
class HeadingCollapseController;

// One key press in a row's TextEdit, with what the row knows about its caret.
struct EditorKeyEvent {
    QString rowKey;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat = false;
    int cursor = 0;
    bool rowHasSelection = false;
    bool onFirstLine = false;
    bool onLastLine = false;

    bool control() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
};

// A keyboard command of the editor. Commands are tried in order; the first that handles a key
// wins, so an application puts its own (copy, paste, its shortcuts) in front of the standard ones.
struct EditorKeyCommand {
    QString id;
    QString keys; // for menus and the shortcuts sheet: "ctrl+z"
    std::function<bool(BlockEditorView &view, const EditorKeyEvent &event)> handle;
    // Whether the command takes the key ahead of the window's shortcuts (Ctrl+K over selected text);
    // none: the window's shortcuts come first.
    std::function<bool(const BlockEditorView &view, const EditorKeyEvent &event)> claims;
};

// A marked stretch of a block's text (a find match); the current one is marked more strongly.
struct TextHighlight {
    int start = 0;
    int length = 0;
    bool current = false;
    friend bool operator==(const TextHighlight &, const TextHighlight &) = default;
};

// Where a block dragged by its handle goes when dropped on the upper (`after` false) or lower half
// of `target`: the path of the move's target (Transaction::moveNode), none where the drop would
// leave it in place or is refused.
using BlockDropRule =
    std::function<std::optional<editor::NodePath>(const editor::Node &dragged, const editor::Node &target, bool after)>;

// Whether the editor can show a block as its type is drawn; a block it cannot show is drawn as the
// unreadable-block box instead, and the editor never changes it.
using BlockCheck = std::function<bool(const editor::Node &block)>;

// A click on an embed (a mention, a tag) with the attributes of its run: true when it was acted on.
using EmbedTap = std::function<bool(const Json &attributes)>;

// How an embed's chip is drawn in this view: its label, struck through (an item that is gone, which
// takes no click), what a reader is told of it ("person: Ann"), and the colour its box is tinted
// with (0xAARRGGBB; 0: a neutral grey).
struct EmbedLook {
    QString label;
    bool struck = false;
    QString description;
    quint32 color = 0;
    friend bool operator==(const EmbedLook &, const EmbedLook &) = default;
};
// The look of the embed of a run's attributes; none: the default chip (the embed's name).
using EmbedLooks = std::function<std::optional<EmbedLook>(const Json &attributes)>;

// What a screen reader calls a block by its kind: "Heading 1", "To-do, checked", "Bulleted list
// item", "Numbered list item 3.", "Quote", "Code", "Callout", "Toggle list, collapsed"; empty for a
// paragraph and for kinds without a name of their own.
QString blockReaderName(const editor::Node &block, const QString &marker, bool collapsed);

// Undo, redo, select all, typing over and deleting a selection that spans blocks, Enter, Backspace
// at a block's start, Shift with an arrow across blocks, and the arrows across blocks.
std::vector<EditorKeyCommand> standardEditorKeyCommands();

class BlockEditorView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the owner of the editor state")
    Q_PROPERTY(QObject *blocks READ blocksObject CONSTANT)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(bool crossBlockSelection READ crossBlockSelection NOTIFY selectionChanged)
    // Blocks can be dragged by their handles (the editor has a drop rule and is not read-only).
    Q_PROPERTY(bool movesBlocks READ movesBlocks NOTIFY readOnlyChanged)
    // Top-level headings can be collapsed; the revision changes whenever what is hidden does, so
    // the rows' bindings over the section calls below are evaluated again.
    Q_PROPERTY(bool collapsesHeadings READ collapsesHeadings NOTIFY headingCollapseChanged)
    Q_PROPERTY(int collapseRevision READ collapseRevision NOTIFY headingCollapseChanged)

public:
    // Roles of the block rows, after the row key.
    // LabelRole: the "title" a block without text shows (a task block's task), else empty.
    // MarkerRole: what a list item shows before its text ("•", "3."), else empty.
    // CheckedRole: a to-do is done. CollapsedRole: a toggle list is closed (as this view shows it).
    // InToggleRole: the block is a child of a toggle list (it is drawn beside the toggle's rail).
    // UnreadableRole: the block check refuses the block (the page never).
    // ReaderNameRole: what a screen reader calls the block by its kind ("Heading 2", "To-do,
    // checked"); empty for a paragraph, which the view names itself.
    enum Role {
        TypeRole = Qt::UserRole + 1,
        DepthRole,
        TextRole,
        IsTextRole,
        LabelRole,
        MarkerRole,
        CheckedRole,
        CollapsedRole,
        InToggleRole,
        UnreadableRole,
        ReaderNameRole
    };

    explicit BlockEditorView(editor::EditorState &state, QObject *parent = nullptr);
    ~BlockEditorView() override;

    editor::EditorState &state() { return *m_state; }
    const editor::EditorState &state() const { return *m_state; }
    QAbstractItemModel *blocks() const;
    QObject *blocksObject() const;
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool crossBlockSelection() const;

    // The node a row stands for, or nullptr once it is gone.
    editor::Node *nodeForKey(const QString &key) const;
    static QString keyOf(const editor::Node &node) { return keyOfId(node.id()); }
    static QString keyOfId(quint64 nodeId) { return QString::number(nodeId); }

    // A caret or a selection inside one block, as its TextEdit reports it.
    Q_INVOKABLE void setBlockSelection(const QString &key, int start, int end);
    // Moves the selection's end into another block (shift-click).
    Q_INVOKABLE void extendSelectionTo(const QString &key, int position);
    // Shift and an arrow at a block's edge: the selection's end goes to the text block after
    // (step 1) or before (step -1) the one it is in, near the same offset. False at the ends.
    Q_INVOKABLE bool extendSelectionByBlock(int step);
    // The part of the selection inside the block: [start, end], or [] when none of it is there.
    Q_INVOKABLE QVariantList selectionIn(const QString &key) const;
    Q_INVOKABLE void selectAll();
    // Up or Down past a block's edge: the caret goes to that block, near the same offset.
    Q_INVOKABLE void moveCaretTo(const QString &key, int position);
    // A right-click at `position` of the row's text: a selection over that spot stays (the menu acts
    // on it), otherwise the caret goes there.
    Q_INVOKABLE void placeCaretForMenu(const QString &key, int position);

    // The caret position last asked for the row (focusRequested) when no text has taken it yet, now
    // taken by the caller; -1 otherwise. A text a block's frame makes after the request (a cell of a
    // table just inserted) takes the focus this way.
    Q_INVOKABLE int takeFocusRequest(const QString &key);

    // A row's TextEdit shows an input method's preedit text (true) or no longer does (false).
    Q_INVOKABLE void setComposing(bool composing);

    // Edits at the selection, one undo step each.
    Q_INVOKABLE void insertText(const QString &text);
    Q_INVOKABLE void deleteSelection();
    // Enter: the text after the caret goes to a new block below (a list item stays a list item).
    Q_INVOKABLE bool splitBlock(const QString &key, int position);
    // Backspace at the start: the block joins the text block before it.
    Q_INVOKABLE bool mergeBackward(const QString &key);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

    // The text blocks before and after a row in document order ("" at the ends).
    Q_INVOKABLE QString textKeyBefore(const QString &key) const;
    Q_INVOKABLE QString textKeyAfter(const QString &key) const;
    Q_INVOKABLE int rowOf(const QString &key) const;
    // The link the text of the row runs under at `position`: [start, length, address] of the
    // stretch around it with that same "href", or [] where there is none.
    Q_INVOKABLE QVariantList linkAt(const QString &key, int position) const;
    // The link of `length` characters from `start` in the row's text becomes plain text (its text
    // stays), one undo step; false in a read-only view or where the row is gone.
    Q_INVOKABLE bool removeLink(const QString &key, int start, int length);
    // A click on the embed at `position` of the row's text goes to the embed tap; false where there
    // is no embed or nobody takes it.
    Q_INVOKABLE bool tapEmbed(const QString &key, int position);
    void setEmbedTap(EmbedTap tap) { m_embedTap = std::move(tap); }
    // The chips' looks; refreshEmbeds() when they changed, so the rows draw their chips again.
    void setEmbedLooks(EmbedLooks looks);
    std::optional<EmbedLook> embedLook(const Json &attributes) const;
    void refreshEmbeds() { emit embedsChanged(); }
    // What a reader is told of the embed at `position` of the row's text ("" where there is none).
    Q_INVOKABLE QString embedDescription(const QString &key, int position) const;
    // The key of the row at that index ("" past the ends).
    Q_INVOKABLE QString keyAt(int row) const;

    // Runs the key through the commands; false when none took it (the TextEdit then does).
    Q_INVOKABLE bool handleKey(const QString &rowKey, int key, int modifiers, const QString &text, bool autoRepeat,
                               int cursor, bool rowHasSelection, bool onFirstLine, bool onLastLine);
    const std::vector<EditorKeyCommand> &commands() const { return m_commands; }
    // Asked before a shortcut of the window acts on a key typed in a row: whether a command claims it.
    Q_INVOKABLE bool claimsShortcut(const QString &rowKey, int key, int modifiers, bool rowHasSelection) const;
    void setCommands(std::vector<EditorKeyCommand> commands) { m_commands = std::move(commands); }

    // The marked stretches by row key; the rows redraw theirs.
    void setHighlights(QHash<QString, std::vector<TextHighlight>> highlights);
    std::vector<TextHighlight> highlightsIn(const QString &key) const { return m_highlights.value(key); }
    void setBlockDropRule(BlockDropRule rule) { m_dropRule = std::move(rule); }
    // The rows are read again with the check.
    void setBlockCheck(BlockCheck check);
    // The block of the row is drawn as the unreadable-block box.
    bool unreadable(const QString &key) const;
    bool movesBlocks() const { return m_dropRule && !m_readOnly; }
    // Whether dropping the dragged row on the upper or lower half of the target row moves it.
    Q_INVOKABLE bool canDropBlock(const QString &draggedKey, const QString &targetKey, bool after) const;
    // Moves it there, one undo step, with the caret at the moved block's start; false when refused.
    Q_INVOKABLE bool dropBlock(const QString &draggedKey, const QString &targetKey, bool after);
    // Puts a block of `type` in the place of `block`, holding its text after the first
    // `prefixLength` characters (a typed "## " goes), with the caret at its start; one undo step.
    void replaceBlock(const editor::Node &block, qsizetype prefixLength, const QString &type, Json data);
    // Ticks a to-do or clears its tick, one undo step; false for another block or a read-only view.
    Q_INVOKABLE bool toggleChecked(const QString &key);
    // Opens or closes a toggle list: in the document where the view edits (outside the undo
    // history), for this view alone where it is read-only.
    Q_INVOKABLE void flipToggle(const QString &key);

    // Scrolls the row into view, first opening the collapsed sections that hide it.
    void reveal(const QString &key);
    // The same, gliding there over 300 ms where the row is laid out (a jump where it is not).
    void glideTo(const QString &key);

    // Heading collapse: the controller the rows read (none: nothing collapses). Not owned.
    void setHeadingCollapse(HeadingCollapseController *controller);
    HeadingCollapseController *headingCollapse() const;
    bool collapsesHeadings() const { return headingCollapse() != nullptr; }
    int collapseRevision() const { return m_collapseRevision; }
    // The row's block is in a collapsed section, itself or through its top-level block, or inside
    // a collapsed toggle list.
    Q_INVOKABLE bool blockHidden(const QString &key) const;
    // The row's block is inside a table (a cell or a cell's text), which the table draws itself.
    Q_INVOKABLE bool insideTable(const QString &key) const;
    // The row is a top-level heading that can be collapsed here (not in a read-only view).
    Q_INVOKABLE bool sectionToggleShown(const QString &key) const;
    Q_INVOKABLE bool sectionCollapsed(const QString &key) const;
    // "3 items hidden" after a collapsed heading that hides something, else "".
    Q_INVOKABLE QString hiddenSectionBadge(const QString &key) const;
    Q_INVOKABLE void toggleSection(const QString &key);
    // The look of a heading row for a body text of `bodySize` pixels and `lineHeight` times that per
    // line: "level", "fontSize", "letterSpacing", "topPadding", "bottomPadding", "muted" (level 4
    // on) and "controlsOffset" (how far down the 28-pixel handle and toggle sit so that they are
    // centred on the first line); {} for a row that is not a heading.
    Q_INVOKABLE QVariantMap headingLook(const QString &key, qreal bodySize, qreal lineHeight) const;

signals:
    void readOnlyChanged();
    void selectionChanged();
    // A row's TextEdit should take the focus with its caret there (after a split, a merge, undo).
    void focusRequested(const QString &key, int position);
    void highlightsChanged();
    void revealRequested(const QString &key);
    void glideRequested(const QString &key);
    void headingCollapseChanged();
    void embedsChanged();

private:
    void refreshRows();
    // After a transaction: only the rows of the blocks it changed when it kept the tree's shape
    // (text and data edits, so typing), all rows otherwise.
    void updateRows(const std::vector<editor::Operation> &operations);
    KeyedItem rowOfNode(const editor::Node &node) const;
    void requestFocusAtSelection();
    QString neighbourTextKey(const QString &key, int step) const;
    // What the rows hide changed: their section bindings read again.
    void collapseStateChanged();
    // The block itself at the top level, else the top-level block it is inside.
    const editor::Node *topLevelBlockOf(const QString &key) const;

    QPointer<editor::EditorState> m_state;
    KeyedListModel *m_rows = nullptr;
    // The rows' nodes by key, rebuilt with the rows after every transaction.
    QHash<QString, editor::Node *> m_nodes;
    bool m_readOnly = false;
    std::vector<EditorKeyCommand> m_commands = standardEditorKeyCommands();
    QHash<QString, std::vector<TextHighlight>> m_highlights;
    // The last focus request: its row key and caret position.
    std::optional<std::pair<QString, int>> m_focusRequest;
    BlockDropRule m_dropRule;
    BlockCheck m_blockCheck;
    EmbedTap m_embedTap;
    EmbedLooks m_embedLooks;
    QPointer<HeadingCollapseController> m_collapse;
    editor::ToggleOverrides m_toggles;
    int m_collapseRevision = 0;
};

} // namespace quellory
