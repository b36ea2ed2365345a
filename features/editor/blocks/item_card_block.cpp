/*
 * Reads an item card's data into plain content, writes single fields back, and backs the drawn
 * card with its two inline fields. Reading is lenient: a value of the wrong kind falls back to a
 * default or to nothing. Each write changes one key in one transaction, with null for a cleared
 * example, icon or color. The block keeps the content of the last refresh for display, but checks
 * the node itself again before it writes.
 */
#include "features/editor/public/item_card_block.h"
#include "features/editor/blocks/block_check.h"

#include "core/types/small_helpers.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/stored_document.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"
#include "ui/appearance/item_colors.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

using editor::Node;

constexpr int kAddIconCodePoint = 0xF537;

// Folds a missing key and a null into one answer, which lets the setters clear a field by writing
// null. The pointer leads into the node's data and must not be kept past a change to it.
const Json *dataValue(const Node &node, const char *key)
{
    const auto found = node.data().find(key);
    return found == node.data().end() || found->is_null() ? nullptr : &*found;
}

void updateCard(editor::EditorState &state, const Node &card, Json changes)
{
    editor::Transaction transaction = state.transaction();
    transaction.updateNodeData(card.path(), changes);
    state.apply(transaction);
}

} // namespace

// Includes the shape check, so a card whose data is malformed is refused here as well as one of
// another type.
bool ItemCardBlockBuilder::accepts(const Node &node)
{
    return node.type() == BlockTypes::itemCard && blockIsShown(node);
}

ItemCardContent itemCardContent(const Node &node)
{
    ItemCardContent content;
    const Json *label = dataValue(node, "label");
    // "Label" replaces only a missing or non-text value; a stored empty text stays empty here.
    content.label = label && label->is_string() ? jsonString(*label) : QStringLiteral("Label");
    if (const Json *example = dataValue(node, "example"); example && example->is_string() && !example->empty()) {
        const QString text = jsonString(*example);
        if (!text.isEmpty())
            content.example = text;
    }
    if (const Json *icon = dataValue(node, "icon"); icon && icon->is_number_integer())
        content.icon = iconForCodePoint(icon->get<qint64>());
    // The cast keeps the low 32 bits, so 4293030491 and its signed form -1936805 both give
    // 0xFFE2725B.
    if (const Json *color = dataValue(node, "color"); color && color->is_number_integer())
        content.color = quint32(color->get<qint64>());
    return content;
}

Json freshItemCardData()
{
    return Json{{"delta", Json::array()}, {"label", "Label"}};
}

void commitItemCardLabel(editor::EditorState &state, const Node &card, const QString &text)
{
    const QString label = trimText(text);
    // A card is never left without a label by an edit: a blank one is stored as "Label", while a
    // blank example below is stored as null.
    updateCard(state, card, Json{{"label", (label.isEmpty() ? QStringLiteral("Label") : label).toStdString()}});
}

void commitItemCardExample(editor::EditorState &state, const Node &card, const QString &text)
{
    const QString example = trimText(text);
    updateCard(state, card, Json{{"example", example.isEmpty() ? Json() : Json(example.toStdString())}});
}

void setItemCardIcon(editor::EditorState &state, const Node &card, std::optional<int> codePoint)
{
    updateCard(state, card, Json{{"icon", codePoint ? Json(*codePoint) : Json()}});
}

void setItemCardColor(editor::EditorState &state, const Node &card, std::optional<quint32> argb)
{
    // Widened to 64 bits so that an opaque color is stored as a positive number, as 4293030491 for
    // 0xFFE2725B.
    updateCard(state, card, Json{{"color", argb ? Json(qint64(*argb)) : Json()}});
}

const std::vector<CardColor> &cardColors()
{
    // Built once, on first use, from the named colors; the hex texts are parsed then and not on
    // each call.
    static const std::vector<CardColor> colors = [] {
        std::vector<CardColor> built;
        for (const NamedColor &named : kNamedColors)
            built.push_back({QString::fromLatin1(named.name), QColor(QLatin1String(named.hex)).rgba()});
        return built;
    }();
    return colors;
}

ItemCardBlock::ItemCardBlock(QObject *parent)
    : EditorBlockBinding(parent),
      m_labelField(new InlineFieldEditor(
          [this](const QString &text) {
              // The field has already gone idle when this runs, so the refresh caused by the write
              // meets a closed field. The node is passed in by writeNode() and not captured, since
              // it may have changed since the edit began.
              writeNode([&](editor::EditorState &state, const Node &card) { commitItemCardLabel(state, card, text); });
          },
          this)),
      m_exampleField(new InlineFieldEditor(
          [this](const QString &text) {
              writeNode([&](editor::EditorState &state, const Node &card) { commitItemCardExample(state, card, text); });
          },
          this))
{
}

void ItemCardBlock::refresh()
{
    const Node *card = node();
    m_readable = card && ItemCardBlockBuilder::accepts(*card);
    // An unreadable card gets empty content, so nothing from an earlier refresh stays visible.
    m_content = m_readable ? itemCardContent(*card) : ItemCardContent{};
    emit changed();
}

bool ItemCardBlock::editable() const
{
    // Stricter than the view's own state: a card that failed the last check cannot be edited in a
    // writable view.
    return viewEditable() && m_readable;
}

QString ItemCardBlock::iconText() const
{
    return m_content.icon ? m_content.icon->icon().text() : QString();
}

QString ItemCardBlock::iconFont() const
{
    return kMaterialIconsFamily;
}

QString ItemCardBlock::addIconText() const
{
    return materialIconText(kAddIconCodePoint);
}

QColor ItemCardBlock::color() const
{
    // An invalid QColor stands for no color and lets the caller tell it from black.
    return m_content.color ? QColor::fromRgba(*m_content.color) : QColor();
}

void ItemCardBlock::startLabel()
{
    if (editable())
        m_labelField->start(m_content.label);
}

void ItemCardBlock::startExample()
{
    // Starts from the text of the last refresh.
    if (editable())
        m_exampleField->start(example());
}

template <typename Write>
void ItemCardBlock::writeNode(Write write)
{
    // Tests the node as it is now, not m_readable, which dates from the last refresh. If the card
    // is gone, refused or read-only, the edit is dropped without a write.
    const Node *card = node();
    if (!card || !viewEditable() || !ItemCardBlockBuilder::accepts(*card))
        return;
    write(editor()->state(), *card);
}

} // namespace quellory
