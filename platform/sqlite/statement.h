#pragma once

#include "platform/sqlite/sqlite_error.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <sqlite3.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quellory {

// Bytes stored as a BLOB. A plain QByteArray binds as UTF-8 text.
struct Blob {
    QByteArray bytes;
    bool operator==(const Blob &) const = default;
};

namespace detail {

template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;

template <typename T> inline constexpr bool alwaysFalse = false;

class StatementCache;

} // namespace detail

// A prepared statement. Values reach SQL only through bound parameters; there is no way to paste
// them into the text. Parameter indexes start at 1 (as in "?1"), column indexes at 0.
//
// Reading a NULL column as a plain type gives SQLite's conversion (0, 0.0, a null QString, a null
// QByteArray); read std::optional<T> to tell NULL apart. Text that is present but empty reads as
// an empty, non-null QString.
class Statement {
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    sqlite3_stmt *handle() const { return m_stmt; }
    // The SQL as prepared, without bound values.
    std::string_view sql() const;

    // Binding. Supported: null (std::nullptr_t, std::nullopt), bool and other integers (as
    // INTEGER), floating point (REAL), QString / QStringView / QByteArray / std::string /
    // std::string_view / const char * (TEXT, UTF-8), Blob (BLOB), and std::optional of any of
    // them (NULL when empty).
    template <typename T> Statement &bind(int index, const T &value);
    // By name: ":id", "@id", "$id", or a bare "id" that matches any of them.
    template <typename T> Statement &bind(std::string_view name, const T &value)
    {
        return bind(parameterIndex(name), value);
    }
    // Binds every parameter in order; the count must match the statement's parameters.
    template <typename... Args> Statement &bindAll(const Args &...values);

    Statement &bindNull(int index);
    Statement &bindInt64(int index, std::int64_t value);
    Statement &bindDouble(int index, double value);
    Statement &bindText(int index, std::string_view utf8);
    Statement &bindText(int index, QStringView text);
    Statement &bindBlob(int index, const void *data, std::size_t size);

    int parameterCount() const;
    // Throws SqliteError (SQLITE_RANGE) when the statement has no such parameter.
    int parameterIndex(std::string_view name) const;

    // Runs one step. Returns true while a row is available, false when done.
    bool step();
    // Steps until done, ignoring any rows.
    void run();
    // Makes the statement ready to run again; bindings stay unless cleared.
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int index) const;
    // Throws SqliteError (SQLITE_RANGE) when the result has no such column.
    int columnIndex(std::string_view name) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int index) const;
    bool isNull(int index) const { return columnType(index) == SQLITE_NULL; }
    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }

    // Typed reads of the current row: the same types as binding, by index or by name.
    template <typename T> T column(int index) const;
    template <typename T> T column(std::string_view name) const { return column<T>(columnIndex(name)); }

    std::int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    QString columnText(int index) const;
    // The raw bytes of a TEXT or BLOB value.
    QByteArray columnBytes(int index) const;

private:
    friend class Connection;
    Statement(sqlite3_stmt *stmt, std::weak_ptr<detail::StatementCache> cache, std::string cacheKey);
    void release();
    [[noreturn]] void fail(int resultCode) const;
    void check(int resultCode) const;

    template <typename... Args, std::size_t... I>
    void bindEach(std::index_sequence<I...>, const Args &...values)
    {
        (bind(int(I) + 1, values), ...);
    }

    sqlite3_stmt *m_stmt = nullptr;
    // Set when the statement came from a connection's cache and goes back there when released.
    std::weak_ptr<detail::StatementCache> m_cache;
    std::string m_cacheKey;
};

template <typename T> Statement &Statement::bind(int index, const T &value)
{
    if constexpr (detail::isOptional<T>) {
        if (value)
            return bind(index, *value);
        return bindNull(index);
    } else if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
        return bindNull(index);
    } else if constexpr (std::is_same_v<T, bool>) {
        return bindInt64(index, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > T(std::numeric_limits<std::int64_t>::max()))
                throw SqliteError(SQLITE_RANGE, QStringLiteral("integer parameter out of range"),
                                  QString::fromUtf8(sql().data(), qsizetype(sql().size())));
        }
        return bindInt64(index, std::int64_t(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return bindDouble(index, double(value));
    } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QStringView>) {
        return bindText(index, QStringView(value));
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return bindText(index, std::string_view(value.constData(), std::size_t(value.size())));
    } else if constexpr (std::is_same_v<T, Blob>) {
        return bindBlob(index, value.bytes.constData(), std::size_t(value.bytes.size()));
    } else if constexpr (std::is_convertible_v<const T &, std::string_view>) {
        return bindText(index, std::string_view(value));
    } else {
        static_assert(detail::alwaysFalse<T>, "no SQLite binding for this type");
    }
}

template <typename... Args> Statement &Statement::bindAll(const Args &...values)
{
    if (parameterCount() != int(sizeof...(Args)))
        throw SqliteError(SQLITE_RANGE,
                          QStringLiteral("statement takes %1 parameters, %2 given")
                              .arg(parameterCount())
                              .arg(sizeof...(Args)),
                          QString::fromUtf8(sql().data(), qsizetype(sql().size())));
    bindEach(std::index_sequence_for<Args...>{}, values...);
    return *this;
}

template <typename T> T Statement::column(int index) const
{
    if constexpr (detail::isOptional<T>) {
        if (isNull(index))
            return std::nullopt;
        return column<typename T::value_type>(index);
    } else if constexpr (std::is_same_v<T, bool>) {
        return columnInt64(index) != 0;
    } else if constexpr (std::is_integral_v<T>) {
        const std::int64_t value = columnInt64(index);
        if constexpr (!std::is_same_v<T, std::int64_t>) {
            if (!std::in_range<T>(value))
                throw SqliteError(SQLITE_RANGE,
                                  QStringLiteral("column %1 holds %2, out of range for the type read")
                                      .arg(index)
                                      .arg(value),
                                  QString::fromUtf8(sql().data(), qsizetype(sql().size())));
        }
        return T(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return T(columnDouble(index));
    } else if constexpr (std::is_same_v<T, QString>) {
        return columnText(index);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return columnBytes(index);
    } else if constexpr (std::is_same_v<T, std::string>) {
        const QByteArray bytes = columnBytes(index);
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    } else if constexpr (std::is_same_v<T, Blob>) {
        return Blob{columnBytes(index)};
    } else {
        static_assert(detail::alwaysFalse<T>, "no SQLite column read for this type");
    }
}

} // namespace quellory
