#pragma once

// The item card of the note editor: a block of type "item_card" that names one thing (its "label"),
// describes it (the block's text), may show an example ("example") and an icon ("icon", a code point
// of the shared icon grid) tinted with a colour ("color", 32-bit ARGB). The writes here are each one
// transaction on the card's node; the other keys of the node stay as they are.

#include "features/editor/public/editor_block_binding.h"
#include "platform/editor/editor_state.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quellory {

class BlockEditorView;
class InlineFieldEditor;
struct EditorKeyCommand;
struct KnownIcon;

// Whether the editor shows a node as an item card: it must pass the editor's block check
// (blockIsShown: a text, every key of its kind); any other node is shown as the unreadable-block
// box and never changed by the editor.
struct ItemCardBlockBuilder {
    static inline const QString placeholder = QStringLiteral("Describe it…");

    static bool accepts(const editor::Node &node);
};

// What a card shows, read from its node.
struct ItemCardContent {
    QString label;                  // "Label" when absent
    std::optional<QString> example; // none when absent or empty
    const KnownIcon *icon = nullptr; // none when absent or not an icon of the grid
    std::optional<quint32> color;   // ARGB
};
ItemCardContent itemCardContent(const editor::Node &node);

// The data an item card starts with: an empty text and "label" "Label".
Json freshItemCardData();

// The label's commit: the trimmed text, or "Label" when nothing is left.
void commitItemCardLabel(editor::EditorState &state, const editor::Node &card, const QString &text);
// The example's commit: the trimmed text, or cleared when nothing is left.
void commitItemCardExample(editor::EditorState &state, const editor::Node &card, const QString &text);
// The sheet's taps: a code point or none, an ARGB colour or none. Written also when unchanged.
void setItemCardIcon(editor::EditorState &state, const editor::Node &card, std::optional<int> codePoint);
void setItemCardColor(editor::EditorState &state, const editor::Node &card, std::optional<quint32> argb);

// The colours a card offers, in order: name and ARGB (alpha 255).
struct CardColor {
    QString name;
    quint32 argb = 0;
};
const std::vector<CardColor> &cardColors();

// One card shown in an editor, for its view: follows its node through the editor's transactions.
// The base is named in full for the QML type registration, which reads it as written.
class ItemCardBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    Q_MOC_INCLUDE("features/editor/blocks/inline_field_editor.h")
    // False for a node the card cannot show: the view shows "This block couldn't be shown." instead.
    Q_PROPERTY(bool readable READ readable NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString example READ example NOTIFY changed)
    Q_PROPERTY(bool hasExample READ hasExample NOTIFY changed)
    // The icon glyph as text in `iconFont`; empty without an icon.
    Q_PROPERTY(QString iconText READ iconText NOTIFY changed)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    // The add-icon and no-icon glyphs in `iconFont`.
    Q_PROPERTY(QString addIconText READ addIconText CONSTANT)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(quellory::InlineFieldEditor *labelField READ labelField CONSTANT)
    Q_PROPERTY(quellory::InlineFieldEditor *exampleField READ exampleField CONSTANT)

public:
    explicit ItemCardBlock(QObject *parent = nullptr);

    bool readable() const { return m_readable; }
    bool editable() const;
    QString label() const { return m_content.label; }
    QString example() const { return m_content.example.value_or(QString()); }
    bool hasExample() const { return m_content.example.has_value(); }
    QString iconText() const;
    QString iconFont() const;
    QString addIconText() const;
    bool hasColor() const { return m_content.color.has_value(); }
    QColor color() const;
    QString placeholder() const { return ItemCardBlockBuilder::placeholder; }
    InlineFieldEditor *labelField() const { return m_labelField; }
    InlineFieldEditor *exampleField() const { return m_exampleField; }

    // A click on the label or the example area: starts its edit (only while editable).
    Q_INVOKABLE void startLabel();
    Q_INVOKABLE void startExample();

private:
    void refresh() override;
    // Writes through `write` on the node, when it is still there and the editor is editable.
    template <typename Write>
    void writeNode(Write write);

    bool m_readable = false;
    ItemCardContent m_content;
    InlineFieldEditor *m_labelField = nullptr;
    InlineFieldEditor *m_exampleField = nullptr;
};

} // namespace quellory
