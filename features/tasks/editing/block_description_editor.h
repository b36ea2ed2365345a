#pragma once

// A task's description in the block editor, as the edit session sees it; and the shape and height
// of the description area that shows it.

#include "features/editor/public/unified_editor_model.h"
#include "features/tasks/detail/task_edit_session.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quellory {

class Scheduler;
class UnifiedEditorController;
namespace editor {
class Document;
}

class BlockDescriptionEditor final : public QObject, public TaskDescriptionEditor {
    Q_OBJECT
public:
    // `compose` makes the editor's composition over each new view; without it the view keeps the
    // plain typing and standard keys.
    BlockDescriptionEditor(const std::optional<QString> &document, const std::optional<QString> &plainText,
                           Scheduler &scheduler, UnifiedEditorComposer compose = {},
                           QObject *parent = nullptr);
    ~BlockDescriptionEditor() override;

    QString documentJson() const override;
    bool isEmpty() const override;
    QString plainText() const override;
    QString markdown() const override;
    bool hasSelection() const override;
    void load(const std::optional<QString> &document, const std::optional<QString> &plainText) override;

    // The view the screen draws; a new one after every load.
    BlockEditorView *view() const { return m_view; }
    // The editor's composition over that view (a compact editor of the kind "task").
    UnifiedEditorModel *composition() const { return m_composition; }
    const editor::Document &document() const;
    void setReadOnly(bool readOnly);
    // Clears the selection (the caret leaves an editor that is about to disappear).
    void clearSelection();
    // Inserts a block at a kept position (insertImageBlockAt), as a change of the user's.
    void insertBlockAt(const Json &block, const std::vector<int> &path);

signals:
    void viewReplaced();
    // Any change of the document, loads included.
    void documentChanged();

private:
    void open(const std::optional<QString> &document, const std::optional<QString> &plainText);

    Scheduler &m_scheduler;
    UnifiedEditorComposer m_compose;
    std::unique_ptr<UnifiedEditorController> m_controller;
    BlockEditorView *m_view = nullptr;
    UnifiedEditorModel *m_composition = nullptr;
    bool m_readOnly = false;
    // The document's JSON text until the next change: the autosaver asks for it several times an edit.
    mutable std::optional<QString> m_json;
};

// (paragraphs, characters) of a description: every block depth first (a table's cells not
// visited) gives one paragraph of its text.
struct DescriptionTextShape {
    qsizetype paragraphs = 0;
    qsizetype characters = 0;
    friend bool operator==(const DescriptionTextShape &, const DescriptionTextShape &) = default;
};
// The paragraph lengths in visiting order.
std::vector<qsizetype> descriptionParagraphLengths(const editor::Document &document);
DescriptionTextShape descriptionTextShape(const std::vector<qsizetype> &paragraphs);

// The height of the description editor before it scrolls inside itself, for the available width,
// the text scale (1 normally), the window's height and whether the description is empty.
qreal descriptionEditorHeight(const std::vector<qsizetype> &paragraphs, qreal width, qreal textScale,
                              qreal windowHeight, bool empty);

} // namespace quellory
