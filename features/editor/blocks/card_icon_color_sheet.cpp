/*
 * Holds the icon and color selection of one item card and offers the choices as lists of maps. The
 * selection is read from the card once, at construction; after that the sheet's own copy leads.
 * Each choice updates that copy, announces it, and then writes to the card if the card can still
 * be written. The value -1 stands for "none" in both lists and is turned into an empty optional on
 * the way back.
 */
#include "features/editor/public/card_icon_color_sheet.h"

#include "features/editor/public/item_card_block.h"
#include "platform/editor/view/block_editor_view.h"
#include "ui/theme/material_icons.h"

#include <QVariantMap>

namespace quellory {

namespace {

// Only a display fallback for a card without a color; it is never written to the block.
const QColor kBrandAccent{0xE2, 0x72, 0x5B};

} // namespace

CardIconColorSheet::CardIconColorSheet(BlockEditorView *view, QString blockKey, QObject *parent)
    : QObject(parent), m_view(view), m_key(std::move(blockKey))
{
    if (const editor::Node *card = m_view ? m_view->nodeForKey(m_key) : nullptr) {
        const ItemCardContent content = itemCardContent(*card);
        if (content.icon)
            m_icon = content.icon->codePoint;
        m_color = content.color;
    }
}

QVariantList CardIconColorSheet::iconCells() const
{
    // Entries are compared by address below, so the lookup must return a pointer into the same
    // list that knownIcons() gives. When it finds nothing, the "No icon" cell is the marked one.
    const KnownIcon *selected = iconForCodePoint(m_icon);
    QVariantList cells{QVariantMap{{QStringLiteral("codePoint"), -1},
                                   {QStringLiteral("text"), materialIconTextNamed(QStringLiteral("block"))},
                                   {QStringLiteral("label"), QStringLiteral("No icon")},
                                   {QStringLiteral("selected"), selected == nullptr}}};
    for (const KnownIcon &icon : knownIcons())
        cells.push_back(QVariantMap{{QStringLiteral("codePoint"), icon.codePoint},
                                    {QStringLiteral("text"), icon.icon().text()},
                                    {QStringLiteral("label"), QString::fromLatin1(icon.label)},
                                    {QStringLiteral("selected"), selected == &icon}});
    return cells;
}

QString CardIconColorSheet::iconFont() const
{
    return kMaterialIconsFamily;
}

QVariantList CardIconColorSheet::swatches() const
{
    // The values are 64 bits wide because an opaque color does not fit a signed 32-bit integer:
    // 0xFFE2725B is 4293030491. That leaves -1 free for "No color".
    QVariantList swatches{QVariantMap{{QStringLiteral("argb"), qint64(-1)},
                                      {QStringLiteral("name"), QStringLiteral("No color")},
                                      {QStringLiteral("color"), QColor(Qt::transparent)},
                                      {QStringLiteral("selected"), !m_color.has_value()}}};
    for (const CardColor &color : cardColors())
        swatches.push_back(QVariantMap{{QStringLiteral("argb"), qint64(color.argb)},
                                       {QStringLiteral("name"), color.name},
                                       {QStringLiteral("color"), QColor::fromRgba(color.argb)},
                                       {QStringLiteral("selected"), m_color == color.argb}});
    return swatches;
}

QColor CardIconColorSheet::accent() const
{
    return m_color ? QColor::fromRgba(*m_color) : kBrandAccent;
}

// Uses the same test as the block's builder, so a card that is shown as unreadable is not written
// to.
const editor::Node *CardIconColorSheet::writableCard() const
{
    const editor::Node *card = m_view && !m_view->readOnly() ? m_view->nodeForKey(m_key) : nullptr;
    return card && ItemCardBlockBuilder::accepts(*card) ? card : nullptr;
}

void CardIconColorSheet::chooseIcon(int codePoint)
{
    // The copy changes before the write and does not depend on it, so the marked cell follows the
    // click even when the card is read-only or gone.
    m_icon = codePoint < 0 ? std::nullopt : std::optional<int>(codePoint);
    emit selectionChanged();
    if (const editor::Node *card = writableCard())
        setItemCardIcon(m_view->state(), *card, m_icon);
}

void CardIconColorSheet::chooseColor(qint64 argb)
{
    // Each negative value means no color; the others are narrowed to 32 bits, which keeps
    // 4293030491 as 0xFFE2725B.
    m_color = argb < 0 ? std::nullopt : std::optional<quint32>(quint32(argb));
    emit selectionChanged();
    if (const editor::Node *card = writableCard())
        setItemCardColor(m_view->state(), *card, m_color);
}

} // namespace quellory
