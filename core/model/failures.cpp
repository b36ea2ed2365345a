/*
 * Builds the full text of each failure once, in its constructor, and hands it to the base class,
 * which keeps it for both toString() and what(). Values that callers may need separately are
 * stored beside that text, so changing the wording here does not affect the accessors.
 */
#include "core/model/failures.h"

namespace quellory {

// Tests whether a detail is held, not whether it has characters: "x" with "y" gives "x (y)", and a
// held empty detail still adds " ()".
QString QuelloryFailure::withDetail(const QString &text, const std::optional<QString> &detail)
{
    return detail ? text + QStringLiteral(" (") + *detail + QLatin1Char(')') : text;
}

// The base is initialized before the members, so message and detail are read for the text first
// and moved from afterwards.
TokenPersistException::TokenPersistException(QString message, std::optional<QString> detail)
    : QuelloryFailure(withDetail(QStringLiteral("TokenPersistException: ") + message, detail)),
      m_message(std::move(message)), m_detail(std::move(detail))
{
}

// The detail goes into the text only; unlike the step label and the error it has no member to read
// it from.
SignOutStepFailure::SignOutStepFailure(QString stepLabel, QString error, std::optional<QString> detail)
    : QuelloryFailure(withDetail(QStringLiteral("Sign-out step \"") + stepLabel + QStringLiteral("\" failed: ") + error,
                                 detail)),
      m_stepLabel(std::move(stepLabel)), m_error(std::move(error))
{
}

NoteExportFailure::NoteExportFailure(QString message)
    : QuelloryFailure(QStringLiteral("NoteExportFailure: ") + message)
{
}

UpdateInstallerException::UpdateInstallerException(QString message)
    : QuelloryFailure(QStringLiteral("UpdateInstallerException: ") + message)
{
}

UpdateInstallerLaunchException::UpdateInstallerLaunchException(QString message)
    : QuelloryFailure(QStringLiteral("UpdateInstallerLaunchException: ") + message)
{
}

TickTickParseException::TickTickParseException(QString message)
    : QuelloryFailure(QStringLiteral("TickTickParseException: ") + message)
{
}

namespace {

// Status and tag are added independently: a status of 429 without a tag ends in ", 429)", and a
// tag without a status directly follows the kind.
QString todoistText(TodoistFailure kind, std::optional<int> status, const std::optional<QString> &errorTag)
{
    QString text = QStringLiteral("TodoistException(") + enumName(kind);
    if (status)
        text += QStringLiteral(", ") + QString::number(*status);
    if (errorTag)
        text += QStringLiteral(", ") + *errorTag;
    return text + QLatin1Char(')');
}

} // namespace

TodoistException::TodoistException(TodoistFailure kind, std::optional<int> status, std::optional<QString> errorTag)
    : QuelloryFailure(todoistText(kind, status, errorTag)), m_kind(kind), m_status(status),
      m_errorTag(std::move(errorTag))
{
}

ImportOfflineException::ImportOfflineException(std::optional<QString> detail)
    : QuelloryFailure(withDetail(QStringLiteral("Cannot import while offline. Connect to the internet and run it again. "
                                                "An import is never queued for background sync, so nothing was left "
                                                "half-done and a re-run skips whatever already landed."),
                                 detail))
{
}

ImportSessionExpiredException::ImportSessionExpiredException()
    : QuelloryFailure(QStringLiteral("The import stopped because the session expired. Sign in again and run it once "
                                     "more, anything already imported is skipped."))
{
}

StarterChecklistException::StarterChecklistException()
    : QuelloryFailure(QStringLiteral("Couldn't set up the checklist. Try again."))
{
}

// The text is built from detail before the member takes it over.
ChatReportFailed::ChatReportFailed(QString detail)
    : QuelloryFailure(QStringLiteral("ChatReportFailed(") + detail + QLatin1Char(')')), m_detail(std::move(detail))
{
}

} // namespace quellory
