/*
 * Converts loosely typed result rows into the store's record types. Each public function wraps its
 * row in a short-lived reader that builds the column key, looks the value up and converts it.
 * Required columns throw when they have no value, while optional ones become an empty optional, so
 * the choice of accessor states whether a column may be NULL.
 */
#include "core/store/store_row_readers.h"

namespace quellory {

namespace {

// Holds references, not copies, so the row and the prefix must outlive it. The functions below
// keep it as a local, within the lifetime of their own arguments, including a defaulted prefix.
class RowReader {
public:
    RowReader(const SqlRow &row, const QString &prefix) : m_row(row), m_prefix(prefix) {}

    QString text(const char *column) const { return required(column).toString(); }
    qint64 integer(const char *column) const { return required(column).toLongLong(); }
    // Flags are read as integers: 0 is false and any other number true. A NULL flag throws instead
    // of reading as false.
    bool boolean(const char *column) const { return integer(column) != 0; }
    std::optional<QString> optionalText(const char *column) const
    {
        // A column absent from the row and one that is NULL both give an empty optional, so a
        // misspelt optional column goes unnoticed here.
        const QVariant value = lookup(column);
        return isNull(value) ? std::nullopt : std::optional<QString>(value.toString());
    }
    std::optional<qint64> optionalInteger(const char *column) const
    {
        const QVariant value = lookup(column);
        return isNull(value) ? std::nullopt : std::optional<qint64>(value.toLongLong());
    }

private:
    // Looking up an absent key yields an invalid QVariant, the same as a NULL column, so one test
    // covers both.
    static bool isNull(const QVariant &value) { return !value.isValid() || value.isNull(); }
    QString key(const char *column) const
    {
        const QString name = QString::fromLatin1(column);
        // With prefix "e", column "id" is looked up as "e.id", so the query has to alias its
        // columns exactly that way.
        return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('.') + name;
    }
    QVariant lookup(const char *column) const { return m_row.value(key(column)); }
    QVariant required(const char *column) const
    {
        const QVariant value = lookup(column);
        // The message carries the prefixed key, which shows which side of a join lacked the value.
        if (isNull(value))
            throw StoreRowError("column " + key(column).toStdString() + " is NULL or missing");
        return value;
    }

    const SqlRow &m_row;
    const QString &m_prefix;
};

} // namespace

EntityRow readEntityRow(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    // The values are positional, so their order must follow the record's field order; swapping two
    // of the same type would still compile. Braces evaluate left to right, so the first missing
    // required column is the one reported.
    return EntityRow{r.text("type"),           r.text("id"),
                     r.text("data"),           r.optionalInteger("version"),
                     r.integer("pending"),     r.optionalText("base"),
                     r.optionalText("server"), r.optionalInteger("server_version"),
                     r.boolean("hidden"),      r.boolean("local"),
                     r.boolean("gone"),        r.integer("fill")};
}

CollectionMetaData readCollectionMeta(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    return CollectionMetaData{
        r.text("type"),        r.optionalInteger("fetched_at"), r.optionalText("cursor"),
        r.boolean("complete"), r.optionalText("horizon"),       r.integer("fill")};
}

OutboxData readOutbox(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    // Only the body may be NULL; an entry lacking any other column throws, and no partly filled
    // record is returned.
    return OutboxData{r.integer("seq"),          r.text("op_id"),
                      r.text("idempotency_key"), r.text("kind"),
                      r.text("endpoint"),        r.text("method"),
                      r.optionalText("body"),    r.integer("created_at"),
                      r.integer("retry_count"),  r.boolean("version_restamped")};
}

Conflict readConflict(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    // "base" is the one optional copy: a conflict can be read without it, but not without its
    // local and server texts.
    return Conflict{r.integer("id"),        r.text("entity_root"), r.text("entity_id"),
                    r.text("endpoint"),     r.text("method"),      r.text("local"),
                    r.optionalText("base"), r.text("server"),      r.integer("created_at")};
}

SyncStateData readSyncState(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    return SyncStateData{r.text("key"), r.text("value")};
}

CalendarWindow readCalendarWindow(const SqlRow &row, const QString &prefix)
{
    const RowReader r(row, prefix);
    return CalendarWindow{r.text("window_key"), r.text("events"), r.integer("seq")};
}

} // namespace quellory
