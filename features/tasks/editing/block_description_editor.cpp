/*
 * Keeps one task's description in a controller and a view that are replaced as a pair on every
 * load, and answers text, emptiness and selection from the controller's current state. The JSON
 * text is cached until the controller reports a change or another document is opened. The free
 * functions turn a document into a list of text lengths, then into totals or an estimated height,
 * so the area can be sized without laying out any text.
 */
#include "features/tasks/editing/block_description_editor.h"

#include "features/editor/public/document_loading.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/markdown_export.h"
#include "features/notes/public/editor_image_upload.h"
#include "platform/editor/view/block_editor_view.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quellory {

BlockDescriptionEditor::BlockDescriptionEditor(const std::optional<QString> &document,
                                               const std::optional<QString> &plainText, Scheduler &scheduler,
                                               UnifiedEditorComposer compose, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_compose(std::move(compose))
{
    open(document, plainText);
}

BlockDescriptionEditor::~BlockDescriptionEditor() = default;

// Builds the new controller and view completely before the old pair is given up. The stored
// read-only flag is applied again, because each load makes a fresh view.
void BlockDescriptionEditor::open(const std::optional<QString> &document, const std::optional<QString> &plainText)
{
    const QPointer<BlockEditorView> oldView = m_view;
    auto controller = std::make_unique<UnifiedEditorController>(document, plainText, m_scheduler);
    m_view = new BlockEditorView(controller->editorState(), this);
    m_view->setReadOnly(m_readOnly);
    // The composition goes with its view.
    m_composition = m_compose
                        ? m_compose(*m_view, m_view)
                        : new UnifiedEditorModel(*m_view, m_scheduler, UnifiedEditorModel::Variant::compact,
                                                 QStringLiteral("task"), {}, m_view);
    // The cached JSON is dropped before the signal goes out, so a receiver that calls
    // documentJson() gets the new text.
    controller->addListener([this] {
        m_json.reset();
        emit documentChanged();
        if (changed)
            changed();
    });
    connect(&controller->editorState(), &editor::EditorState::selectionChanged, this, [this] {
        if (!hasSelection() && selectionCleared)
            selectionCleared();
    });
    if (m_controller) {
        // The old view goes once the screen has let go of it (its delegate goes later in this
        // turn), and its document after it.
        QObject *oldController = m_controller.release();
        // After release() nothing else owns the old controller; as a child it is still deleted if
        // this object goes before the timer fires.
        oldController->setParent(this);
        QTimer::singleShot(0, this, [oldView, oldController] {
            delete oldView.data();
            delete oldController;
        });
    }
    m_controller = std::move(controller);
    // The cached text belongs to the replaced document.
    m_json.reset();
    emit viewReplaced();
    // The `changed` callback is not run here, so a load is announced by signals alone and an edit
    // by both.
    emit documentChanged();
}

QString BlockDescriptionEditor::documentJson() const
{
    if (!m_json)
        m_json = m_controller->documentJsonText();
    return *m_json;
}

const editor::Document &BlockDescriptionEditor::document() const
{
    return m_controller->editorState().document();
}

bool BlockDescriptionEditor::isEmpty() const
{
    return isDocumentEmpty(document());
}

QString BlockDescriptionEditor::plainText() const
{
    return documentPlainText(document());
}

void BlockDescriptionEditor::insertBlockAt(const Json &block, const std::vector<int> &path)
{
    insertImageBlockAt(m_controller->editorState(), block, path);
}

QString BlockDescriptionEditor::markdown() const
{
    return exportMarkdownCopy(document());
}

// A bare caret is a collapsed selection and counts as none.
bool BlockDescriptionEditor::hasSelection() const
{
    const auto &selection = m_controller->editorState().selection();
    return selection && !selection->isCollapsed();
}

void BlockDescriptionEditor::load(const std::optional<QString> &document, const std::optional<QString> &plainText)
{
    open(document, plainText);
}

void BlockDescriptionEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_view->setReadOnly(readOnly);
}

void BlockDescriptionEditor::clearSelection()
{
    m_controller->editorState().updateSelection(std::nullopt);
}

namespace {

// A block comes before its children and has an entry of its own: one with two childless children
// gives three entries, a table one.
void collectParagraphs(const editor::Node &node, std::vector<qsizetype> &out)
{
    out.push_back(node.textLength());
    if (node.type() == u"table")
        return;
    for (const auto &child : node.children())
        collectParagraphs(*child, out);
}

} // namespace

std::vector<qsizetype> descriptionParagraphLengths(const editor::Document &document)
{
    std::vector<qsizetype> lengths;
    for (const auto &block : document.root().children())
        collectParagraphs(*block, lengths);
    return lengths;
}

// Only totals are kept: {10, 30} and {20, 20} both give 2 paragraphs and 40 characters, and
// compare equal.
DescriptionTextShape descriptionTextShape(const std::vector<qsizetype> &paragraphs)
{
    DescriptionTextShape shape;
    shape.paragraphs = qsizetype(paragraphs.size());
    for (const qsizetype length : paragraphs)
        shape.characters += length;
    return shape;
}

// Estimates wrapped lines from an average character width. At width 350 and scale 1 a line holds
// 350 / 7 = 50 characters, so lengths {120, 0} take 3 + 1 lines: 4 * 24 + 4 for the gap + 16 =
// 116.
qreal descriptionEditorHeight(const std::vector<qsizetype> &paragraphs, qreal width, qreal textScale,
                              qreal windowHeight, bool empty)
{
    const qreal line = 24 * textScale;
    const qreal character = line / 24 * 7;
    // The lower bound also keeps the division below from dividing by zero when the width is still
    // 0.
    const qsizetype perLine = std::clamp<qsizetype>(qsizetype(std::floor(width / character)), 20, 200);
    qsizetype lines = 0;
    for (const qsizetype length : paragraphs)
        lines += length == 0 ? 1 : (length + perLine - 1) / perLine;
    if (paragraphs.empty())
        lines = 1;
    const qsizetype gaps = paragraphs.size() >= 2 ? qsizetype(paragraphs.size()) - 1 : 0;
    const qreal content = qreal(lines) * line + 4 * qreal(gaps) + 16;
    const qreal minimum = (empty ? 2 : 4) * line;
    // std::clamp needs its lower bound not above its upper one. At scale 3 with text the minimum
    // is 288, while a window of 400 would allow only 240.
    const qreal maximum = std::max(minimum, std::clamp(windowHeight / 2, 240.0, 560.0));
    return std::clamp(content, minimum, maximum);
}

} // namespace quellory
