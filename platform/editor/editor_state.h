#pragma once

#include "platform/editor/transaction.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quellory::editor {

// Decides the attributes of text typed at a caret: (the block's text, the caret offset).
using TypedTextAttributeRule = std::function<Json(const Delta &text, qsizetype caret)>;

// The open document of one editor: the document, the selection, the history and the stream of
// applied transactions. Headless; the view and the application's commands drive it.
class EditorState : public QObject {
    Q_OBJECT

public:
    explicit EditorState(Document document, QObject *parent = nullptr);
    ~EditorState() override;

    Document &document() { return m_document; }
    const Document &document() const { return m_document; }

    const std::optional<Selection> &selection() const { return m_selection; }
    SelectionChangeReason selectionChangeReason() const { return m_selectionReason; }
    void updateSelection(const std::optional<Selection> &selection,
                         SelectionChangeReason reason = SelectionChangeReason::UiEvent);
    // The blocks a selection touches, in document order, from its first to its last block.
    std::vector<Node *> selectedNodes() const;
    std::vector<Node *> nodesIn(const Selection &selection) const;

    // A new transaction that starts from the current selection.
    Transaction transaction() const { return Transaction(m_selection); }
    // Applies the operations in order; throws std::invalid_argument (leaving the document as the
    // operations before the failing one left it, with nothing recorded) for a bad path.
    void apply(const Transaction &transaction);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();
    void clearHistory();

    // Editing at the selection, each one transaction (so one undo step).
    // Typed text replaces the selected range and takes the typed-text rule's attributes.
    void insertTextAtSelection(const QString &text);
    // Deletes the selected range, across blocks: the first block keeps its text up to the start
    // and takes the last block's text after the end; whole blocks between go.
    void deleteSelection();
    // Adds the operations of deleteSelection to a transaction (nothing for a caret) and returns
    // where the caret lands.
    Position addDeleteSelection(Transaction &transaction, const Selection &selection) const;
    // The attributes text typed at this caret takes.
    Json typedTextAttributes(const Position &caret) const;
    // The attributes the next text typed at `caret` takes instead (a style switched on or off at a
    // caret, Ctrl+B); forgotten once a transaction is applied, text is selected or the caret is in
    // another block.
    void setPendingTypedAttributes(const Position &caret, Json attributes);

    // A menu or dialog of the editor keeps it focused while open: begin/end pairs nest.
    void beginKeepFocus() { ++m_keepFocus; }
    void endKeepFocus();
    bool keepsFocus() const { return m_keepFocus > 0; }

    // An input method is composing text: its preedit shows in a block but is not in the document
    // until it is committed. Changes report compositionStarted and compositionEnded.
    bool isComposing() const { return m_composing; }
    void setComposing(bool composing);

    bool isDisposed() const { return m_disposed; }
    void dispose();

    // The rule every editor uses for typed text; replaceable (the application installs its own).
    static void setTypedTextAttributeRule(TypedTextAttributeRule rule);
    static Json defaultTypedTextAttributes(const Delta &text, qsizetype caret);

signals:
    void transactionApplied(const quellory::editor::TransactionEvent &event);
    void selectionChanged();
    void compositionStarted();
    void compositionEnded();
    void disposed();

private:
    struct HistoryEntry {
        std::vector<Operation> operations; // undo: the inverse ops; redo: the forward ops
        std::optional<Selection> selection; // the selection to restore
        std::optional<Selection> otherSelection; // the selection before, for the way back
    };

    std::vector<Operation> applyOperations(const std::vector<Operation> &operations,
                                           TransactionEvent::Origin origin,
                                           const TransactionOptions &options);
    void mapHistoryThrough(const std::vector<Operation> &applied);
    void step(std::vector<HistoryEntry> &from, std::vector<HistoryEntry> &to,
              TransactionEvent::Origin origin);

    Document m_document;
    std::optional<Selection> m_selection;
    std::optional<std::pair<Position, Json>> m_pendingTyped;
    SelectionChangeReason m_selectionReason = SelectionChangeReason::UiEvent;
    std::vector<HistoryEntry> m_undo;
    std::vector<HistoryEntry> m_redo;
    int m_keepFocus = 0;
    bool m_composing = false;
    bool m_disposed = false;
};

} // namespace quellory::editor
