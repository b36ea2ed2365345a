/*
 * Gives each store table its fixed name in a descriptor, prints descriptors and scopes as text,
 * and compiles the generated record functions once for the row types.
 */
#include "core/model/store_rows.h"

namespace quellory {

StoreTableDescriptor StoreTableDescriptor::entityRows()
{
    return {QStringLiteral("entity_rows"), std::nullopt};
}

StoreTableDescriptor StoreTableDescriptor::collectionMeta(std::optional<QString> alias)
{
    return {QStringLiteral("collection_meta"), std::move(alias)};
}

StoreTableDescriptor StoreTableDescriptor::outbox(std::optional<QString> alias)
{
    return {QStringLiteral("outbox"), std::move(alias)};
}

StoreTableDescriptor StoreTableDescriptor::conflicts(std::optional<QString> alias)
{
    return {QStringLiteral("conflicts"), std::move(alias)};
}

StoreTableDescriptor StoreTableDescriptor::syncState(std::optional<QString> alias)
{
    return {QStringLiteral("sync_state"), std::move(alias)};
}

StoreTableDescriptor StoreTableDescriptor::calendarWindows()
{
    return {QStringLiteral("calendar_windows"), std::nullopt};
}

QString StoreTableDescriptor::toString() const
{
    QString out = QStringLiteral("StoreTableDescriptor(") + m_tableName;
    // Without an alias the name stands alone: outbox() prints "StoreTableDescriptor(outbox)".
    if (m_alias) {
        out += QStringLiteral(" AS ") + *m_alias;
    }
    return out + QLatin1Char(')');
}

QString StoreScope::toString() const
{
    return fieldsText("StoreScope", *this);
}

// Supplies the definitions behind the header's extern declarations; both expand the same list, so
// a row type added there is covered here too.
QUELLORY_STORE_ROWS_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
