/*
 * Turns a failed SQLite call into an exception whose what() text joins the code, SQLite's general
 * wording for it, the specific message and, when there is one, the SQL.
 */
#include "platform/sqlite/sqlite_error.h"

#include <sqlite3.h>

namespace quellory {

namespace {

std::string describe(int extendedCode, const QString &message, const QString &sql)
{
    QString text = QStringLiteral("SQLite error %1 (%2): %3")
                       .arg(extendedCode)
                       .arg(QString::fromUtf8(sqlite3_errstr(extendedCode)), message);
    if (!sql.isEmpty())
        text += QStringLiteral(" [SQL: %1]").arg(sql);
    return text.toStdString();
}

} // namespace

SqliteError::SqliteError(int extendedCode, const QString &message, const QString &sql)
    : std::runtime_error(describe(extendedCode, message, sql)), m_extendedCode(extendedCode),
      m_message(message), m_sql(sql)
{
}

SqliteError SqliteError::fromConnection(sqlite3 *db, int resultCode, std::string_view sql)
{
    int extended = resultCode;
    // A call may hand back only the primary code; the connection remembers the detailed one.
    if (db && (resultCode & 0xff) == resultCode) {
        const int remembered = sqlite3_extended_errcode(db);
        // The low byte must agree, or the remembered code belongs to another kind of failure. For
        // example, 19 returned and 2067 remembered: 2067 & 0xff is 19, so 2067 is kept.
        if ((remembered & 0xff) == resultCode)
            extended = remembered;
    }
    // The message is that of the connection's latest call, so build the error before making
    // another one.
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(extended));
    return SqliteError(extended, message, QString::fromUtf8(sql.data(), qsizetype(sql.size())));
}

} // namespace quellory
