/*
 * Backs the code block: its language and label, the copy button with its short "Copied" state, and
 * the colors for highlighting. A refresh copies language and label out of the node, and the
 * getters serve those copies. A label edit starts from the copy, runs in the inline field, and
 * comes back through a callback that finds the node again and applies one transaction. The copied
 * state belongs to this object alone and never touches the document.
 */
#include "features/editor/public/code_block.h"

#include "features/editor/public/stored_document.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "platform/editor/view/block_editor_view.h"
#include "ui/theme/material_icons.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>

namespace quellory {

namespace {

using editor::Node;

// Milliseconds the "Copied" state lasts after the latest copy.
constexpr int kCopiedMs = 2000;

// A missing key and a value of another kind both read as an empty string, so a null "label" is the
// same as none.
QString stringData(const Node &node, const char *key)
{
    const auto found = node.data().find(key);
    return found != node.data().end() && found->is_string() ? jsonString(*found) : QString();
}

bool isCodeBlock(const Node &node)
{
    return node.type() == BlockTypes::code && node.hasDelta();
}

} // namespace

void commitCodeBlockLabel(editor::EditorState &state, const Node &code, const QString &text)
{
    const QString label = text.trimmed();
    editor::Transaction transaction = state.transaction();
    // A blank label is stored as null, not as an empty text: "  " becomes null and "  main "
    // becomes "main".
    transaction.updateNodeData(code.path(), Json{{"label", label.isEmpty() ? Json() : Json(label.toStdString())}});
    state.apply(transaction);
}

QVariantMap codeHighlightColors(bool dark)
{
    // Each pair is light first, dark second: "string" gives #626A4D on light and #96A17C on dark.
    const auto color = [dark](const char *light, const char *darkColor) { return QColor(QLatin1String(dark ? darkColor : light)); };
    return {{QStringLiteral("keyword"), color("#3E5766", "#9DB8CA")},
            {QStringLiteral("string"), color("#626A4D", "#96A17C")},
            {QStringLiteral("number"), color("#87602E", "#C49A60")},
            {QStringLiteral("comment"), color("#666056", "#A39D94")},
            {QStringLiteral("title"), color("#1C1A19", "#F3ECDE")},
            {QStringLiteral("punctuation"), color("#55504B", "#B9B3A8")},
            {QStringLiteral("base"), color("#2B2724", "#DCD5C9")}};
}

Json freshCodeBlockData()
{
    return Json{{"delta", Json::array()}};
}

CodeBlock::CodeBlock(QObject *parent)
    : EditorBlockBinding(parent),
      m_labelField(new InlineFieldEditor(
          [this](const QString &text) {
              // The node and the right to edit are checked at commit, not just at the start,
              // because either can be lost while the field is open.
              const Node *code = node();
              if (code && editable())
                  commitCodeBlockLabel(editor()->state(), *code, text);
          },
          this))
{
    m_copiedReset.setSingleShot(true);
    m_copiedReset.setInterval(kCopiedMs);
    connect(&m_copiedReset, &QTimer::timeout, this, [this] { setCopied(false); });
}

void CodeBlock::refresh()
{
    const Node *code = node();
    m_readable = code && isCodeBlock(*code);
    m_language = m_readable ? stringData(*code, "language") : QString();
    m_label = m_readable ? stringData(*code, "label") : QString();
    emit changed();
}

QString CodeBlock::copyIconText() const
{
    return materialIconTextNamed(QStringLiteral("content_copy"));
}

QString CodeBlock::copiedIconText() const
{
    return materialIconTextNamed(QStringLiteral("check_circle"));
}

void CodeBlock::startLabel()
{
    if (editable())
        m_labelField->start(m_label);
}

void CodeBlock::copy()
{
    // There is no editable() check, so copying also works in a read-only view. The text comes
    // straight from the node and holds the latest edits.
    const Node *code = node();
    QGuiApplication::clipboard()->setText(code ? code->delta().plainText() : QString());
    setCopied(true);
    // Each copy keeps "Copied" for the full time again.
    m_copiedReset.start();
}

void CodeBlock::setCopied(bool copied)
{
    // A second copy within the two seconds sends no signal; only the timer starts over.
    if (copied == m_copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

} // namespace quellory
