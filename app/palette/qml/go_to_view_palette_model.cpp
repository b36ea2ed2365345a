/*
 * Exposes a GoToViewPalette to QML: rows are turned into maps, keys into palette calls, and each
 * change of state into the one changed signal. The palette holds the rows and the selection, while
 * this class adds the text scale, the icons and the two window callbacks. Choosing by key or by
 * row index takes the same path through chooseRow.
 */
#include "app/palette/qml/go_to_view_palette_model.h"

#include "app/palette/nav_destinations.h"
#include "ui/theme/material_icons.h"

#include <QVariantMap>

namespace quellory {

namespace {

// Design code points name the icons; the installed font numbers its glyphs differently.
QString glyph(char32_t codePoint)
{
    const auto icon = materialIcon(int(codePoint));
    // A code point without a matching icon gives an empty string, so the row still appears,
    // without a glyph.
    return icon ? icon->text() : QString();
}

} // namespace

QVariantList GoToViewPaletteModel::keyHints()
{
    const auto hint = [](const char *key, const char *action) {
        return QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                           {QStringLiteral("action"), QString::fromUtf8(action)}};
    };
    return {hint("↑↓", "navigate"), hint("↵", "select"), hint("Esc", "close")};
}

GoToViewPaletteModel::GoToViewPaletteModel(QString currentLocation, std::span<const NavDestinationId> viewOrder,
                                           QObject *parent)
    : QObject(parent), m_palette(std::move(currentLocation), viewOrder)
{
}

QVariantList GoToViewPaletteModel::rows() const
{
    // Read once for the whole loop. It is -1 when no row is current, which equals no index, so
    // every row then gets its plain icon.
    const int current = currentIndex();
    QVariantList list;
    const auto &rows = m_palette.rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto &row = rows[size_t(i)];
        const bool isCurrent = i == current;
        list.append(QVariantMap{
            {QStringLiteral("label"), row.label},
            {QStringLiteral("description"), row.description},
            {QStringLiteral("route"), row.route},
            {QStringLiteral("icon"),
             glyph(isCurrent ? destinationSelectedIcon(row.view) : destinationIcon(row.view))},
            {QStringLiteral("current"), isCurrent},
        });
    }
    return list;
}

void GoToViewPaletteModel::setTextScale(double scale)
{
    // Without this check, a binding that writes back the same scale would raise changed again and
    // make all the properties sharing that signal be read anew.
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit changed();
}

void GoToViewPaletteModel::setViewOrder(std::span<const NavDestinationId> viewOrder)
{
    // The palette is updated before the signal, because listeners read the rows and selection back
    // as soon as it arrives.
    m_palette.setViewOrder(viewOrder);
    emit changed();
}

bool GoToViewPaletteModel::pressKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
        m_palette.selectNext();
        emit changed();
        return true;
    case Qt::Key_Up:
        m_palette.selectPrevious();
        emit changed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key counts as handled even if the selected row yields no route and nothing happens.
        chooseRow(m_palette.selectedIndex());
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void GoToViewPaletteModel::chooseRow(int row)
{
    const auto route = m_palette.routeAt(row);
    // A row without a route leaves the palette open; closing comes after this check so that a
    // choice with no effect does not dismiss it.
    if (!route)
        return;
    close();
    if (go)
        go(*route);
}

void GoToViewPaletteModel::close()
{
    if (closePalette)
        closePalette();
}

double GoToViewPaletteModel::centredOffset(int row, double viewportHeight, double maxScrollOffset) const
{
    // Supplies the row height for the current text scale, so the offset agrees with the height QML
    // reads from rowHeight.
    return goToViewCentredOffset(row, rowHeight(), viewportHeight, maxScrollOffset);
}

} // namespace quellory
