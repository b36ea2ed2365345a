#pragma once

// The code block of the note editor: monospace text in a quiet box under a header line with an
// optional label ("label", edited in place), the block's language ("language", shown as stored) and
// a copy button.

#include "features/editor/public/editor_block_binding.h"

#include <QString>
#include <QVariantMap>
#include <QTimer>

namespace quellory {

class InlineFieldEditor;
namespace editor {
class EditorState;
}

// The label's commit: the trimmed text, or cleared when nothing is left.
void commitCodeBlockLabel(editor::EditorState &state, const editor::Node &code, const QString &text);

// The colours of code blocks' text by role, in the light or dark theme.
QVariantMap codeHighlightColors(bool dark);

// The data a new code block starts with: an empty text and no language.
Json freshCodeBlockData();

// The base is named in full for the QML type registration, which reads it as written.
class CodeBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    Q_MOC_INCLUDE("features/editor/blocks/inline_field_editor.h")
    // False for a node that is no code block with a text.
    Q_PROPERTY(bool readable READ readable NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // The header shows in an editable note, or with a label or a language.
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY changed)
    // True for 2 s after a copy.
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(quellory::InlineFieldEditor *labelField READ labelField CONSTANT)
    // The copy button's glyphs in the icon font: copy, and the confirmation after a copy.
    Q_PROPERTY(QString copyIconText READ copyIconText CONSTANT)
    Q_PROPERTY(QString copiedIconText READ copiedIconText CONSTANT)

public:
    explicit CodeBlock(QObject *parent = nullptr);

    bool readable() const { return m_readable; }
    bool editable() const { return viewEditable() && m_readable; }
    QString language() const { return m_language; }
    QString label() const { return m_label; }
    bool showsHeader() const { return m_readable && (editable() || !m_label.isEmpty() || !m_language.isEmpty()); }
    bool copied() const { return m_copied; }
    InlineFieldEditor *labelField() const { return m_labelField; }
    QString copyIconText() const;
    QString copiedIconText() const;

    // A click on the label area: starts its edit (only while editable).
    Q_INVOKABLE void startLabel();
    // Puts the block's plain text on the clipboard, in a read-only note too.
    Q_INVOKABLE void copy();

signals:
    void copiedChanged();

private:
    void refresh() override;
    void setCopied(bool copied);

    bool m_readable = false;
    QString m_language;
    QString m_label;
    bool m_copied = false;
    QTimer m_copiedReset;
    InlineFieldEditor *m_labelField = nullptr;
};

} // namespace quellory
