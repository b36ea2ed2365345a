#pragma once

// Keeps one TextEdit's document equal to its block's delta: the block's runs are written into the
// document with their styles (embeds as one U+FFFC each, drawn as a chip), and what the user types
// into the TextEdit goes back to the editor state as one transaction per change. The view's marked
// stretches of the block (find matches) are drawn over the text without touching it.

#include "platform/editor/delta.h"
#include "platform/json/json.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

class QSyntaxHighlighter;
class QTextCharFormat;
class QTextDocument;

namespace quellory {

class BlockEditorView;

class BlockTextBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quellory::BlockEditorView *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString blockKey READ blockKey WRITE setBlockKey NOTIFY blockKeyChanged)
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // The backgrounds of the marked stretches, and of the current one.
    Q_PROPERTY(QColor highlightColor MEMBER m_highlightColor NOTIFY highlightColorsChanged)
    Q_PROPERTY(QColor currentHighlightColor MEMBER m_currentHighlightColor NOTIFY highlightColorsChanged)
    // A code block's text is coloured by its language with these colours, by role: "keyword",
    // "string", "number", "comment", "title", "punctuation" and "base".
    Q_PROPERTY(QVariantMap codeColors MEMBER m_codeColors NOTIFY codeColorsChanged)
    // The text item showing the block: a key the editor's commands claim ahead of the window's
    // shortcuts (Ctrl+B over the sidebar's) is claimed from it. (A TextEdit hands the shortcut
    // probe to its own text control, never to its Keys handlers.)
    Q_PROPERTY(QQuickItem *textItem READ edit WRITE setEdit NOTIFY editChanged)
    // The ink of a chip's label where the embed has no colour of its own (the text's colour).
    Q_PROPERTY(QColor chipInk MEMBER m_chipInk NOTIFY chipInkChanged)
    // The height of each line of the text in pixels; 0: the font's own.
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

public:
    explicit BlockTextBridge(QObject *parent = nullptr);
    ~BlockTextBridge() override;

    BlockEditorView *view() const { return m_view; }
    void setView(BlockEditorView *view);
    QString blockKey() const { return m_key; }
    void setBlockKey(const QString &key);
    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QQuickItem *edit() const { return m_edit; }
    void setEdit(QQuickItem *edit);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);

    // The default label: the embed object's "name", else its first text value.
    static QString defaultEmbedLabel(const Json &attributes);
    // The format of a run, an embed's chip with the default label.
    static QTextCharFormat formatFor(const Json &attributes);
    // The offset of the embed chip drawn under the point (in the text's own coordinates), -1 where
    // the point is over anything else.
    Q_INVOKABLE int embedAt(qreal x, qreal y) const;

signals:
    void viewChanged();
    void blockKeyChanged();
    void documentChanged();
    void highlightColorsChanged();
    void codeColorsChanged();
    void chipInkChanged();
    void editChanged();
    void lineHeightChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextDocument *textDocument() const;
    // The block's language when it is a code block, else empty.
    QString codeLanguage() const;
    void attach();
    // Writes the block's runs into the document when its text differs from the block's.
    void reload(bool force = false);
    // The shown text takes the delta's attributes, its characters untouched.
    void restyle(QTextDocument &document, const editor::Delta &delta);
    void onContentsChanged();
    void redrawHighlights();
    void redrawChips();
    // Every line of the document takes the line height.
    void applyLineHeight(QTextDocument &document);
    // formatFor with the view's look of an embed.
    QTextCharFormat styled(const Json &attributes) const;

    QPointer<BlockEditorView> m_view;
    QString m_key;
    QPointer<QQuickTextDocument> m_document;
    QPointer<QQuickItem> m_edit;
    QMetaObject::Connection m_contents;
    QMetaObject::Connection m_transactions;
    QMetaObject::Connection m_highlights;
    QMetaObject::Connection m_embeds;
    QPointer<QSyntaxHighlighter> m_highlighter;
    // Whether the text shows marks now.
    bool m_drawnMarks = false;
    QColor m_highlightColor = QColor(255, 214, 0, 110);
    QColor m_currentHighlightColor = QColor(255, 150, 0, 170);
    bool m_writing = false;
    QVariantMap m_codeColors;
    QColor m_chipInk = Qt::black;
    qreal m_lineHeight = 0;
    QString m_language;
    // The text and attributes the document shows.
    editor::Delta m_shown;
    // While text typed into the TextEdit is applied to the block: the block as the TextEdit shows it
    // once the typed text takes its attributes.
    std::optional<editor::Delta> m_typed;
};

} // namespace quellory
