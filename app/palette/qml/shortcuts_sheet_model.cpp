/*
 * Holds a copy of the shortcut sections for QML, reading it once at construction and again on each
 * refresh through the supplied reader.
 */
#include "app/palette/qml/shortcuts_sheet_model.h"

#include "ui/theme/material_icons.h"

namespace quellory {

ShortcutsSheetModel::ShortcutsSheetModel(std::function<QVariantList()> readSections, std::function<void()> close,
                                         QObject *parent)
    : QObject(parent), m_readSections(std::move(readSections)), m_close(std::move(close)),
      m_sections(m_readSections ? m_readSections() : QVariantList())
{
}

void ShortcutsSheetModel::refresh()
{
    if (!m_readSections)
        return;
    QVariantList next = m_readSections();
    // An equal list emits nothing; a new one is stored before the signal, since handlers read the
    // member back.
    if (next == m_sections)
        return;
    m_sections = std::move(next);
    emit sectionsChanged();
}

QString ShortcutsSheetModel::icon() const
{
    return materialIconTextNamed(QStringLiteral("keyboard"));
}

void ShortcutsSheetModel::close()
{
    if (m_close)
        m_close();
}

} // namespace quellory
