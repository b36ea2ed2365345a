#pragma once

// The callout of the note editor: a tinted box that sets its block's text apart, led by an emoji
// ("icon") or typed as a tip, an information or a note ("calloutType"), each with its colour, icon
// and caption. The style picker switches between the emoji and the types, one write per tap.

#include "features/editor/public/editor_block_binding.h"
#include "platform/json/json.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace quellory {

namespace editor {
class EditorState;
}

struct CalloutStyle {
    QString name; // the "calloutType" value
    QString caption;
    quint32 argb = 0;
    int icon = 0; // a Material icon's code point
};
const std::vector<CalloutStyle> &calloutStyles();
// The emoji the picker offers, in order; the first is also a plain callout's default.
const QStringList &calloutEmojis();

// A callout is typed only when "calloutType" names one of the types exactly; none otherwise.
const CalloutStyle *calloutStyleOf(const editor::Node &node);
// The emoji of a plain callout: its "icon", or the default.
QString calloutEmojiOf(const editor::Node &node);

// The data a new callout starts with: an empty text, the default emoji and the type, if any.
Json freshCalloutData(const QString &type = QString());
void setCalloutType(editor::EditorState &state, const editor::Node &callout, const QString &type);
// Picking an emoji makes the callout plain again.
void setCalloutEmoji(editor::EditorState &state, const editor::Node &callout, const QString &emoji);

// One callout shown in an editor, for its view.
// The base is named in full for the QML type registration, which reads it as written.
class CalloutBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    // False for a node that is no callout with a text.
    Q_PROPERTY(bool readable READ readable NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(bool typed READ typed NOTIFY changed)
    // A typed callout's caption, colour and icon (in `iconFont`); a plain one's emoji.
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString iconText READ iconText NOTIFY changed)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

public:
    explicit CalloutBlock(QObject *parent = nullptr);

    bool readable() const { return m_readable; }
    bool editable() const { return viewEditable() && m_readable; }
    bool typed() const { return m_type.has_value(); }
    QString caption() const { return m_type ? m_type->caption : QString(); }
    QColor accent() const;
    QString iconText() const;
    QString iconFont() const;
    QString emoji() const { return m_emoji; }
    QString placeholder() const { return QStringLiteral("Type something…"); }

private:
    void refresh() override;

    bool m_readable = false;
    std::optional<CalloutStyle> m_type;
    QString m_emoji;
};

// The callout's style picker: the three type chips, then the eight emoji. A tap writes the callout
// and finishes the picker; closing it without a tap changes nothing.
class CalloutStylePicker : public QObject {
    Q_OBJECT
    // {"name", "caption", "color", "iconText", "selected"} in type order, the icons in `iconFont`.
    Q_PROPERTY(QVariantList typeChips READ typeChips CONSTANT)
    // {"emoji", "selected"}: the current emoji is marked only on a plain callout.
    Q_PROPERTY(QVariantList emojiCells READ emojiCells CONSTANT)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)

public:
    CalloutStylePicker(BlockEditorView *view, QString blockKey, QObject *parent = nullptr);

    QVariantList typeChips() const;
    QVariantList emojiCells() const;
    QString iconFont() const;

    Q_INVOKABLE void chooseType(const QString &name);
    Q_INVOKABLE void chooseEmoji(const QString &emoji);

signals:
    void finished();

private:
    const editor::Node *writableCallout() const;

    QPointer<BlockEditorView> m_view;
    QString m_key;
    QString m_type;  // the node's type name, when typed
    QString m_emoji; // the node's emoji
};

} // namespace quellory
