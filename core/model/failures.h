#pragma once

// Failures that the library raises itself and that print a short text form of their own (logs,
// toasts built from them). what() returns the same text as toString().

#include "core/types/enums.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace quellory {

class QuelloryFailure : public std::exception {
public:
    const QString &toString() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

protected:
    explicit QuelloryFailure(QString text) : m_text(std::move(text)), m_utf8(m_text.toStdString()) {}

    // "Name: message", then " (detail)" when a detail is held.
    static QString withDetail(const QString &text, const std::optional<QString> &detail);

private:
    QString m_text;
    std::string m_utf8;
};

// Saving refreshed tokens failed.
class TokenPersistException : public QuelloryFailure {
public:
    explicit TokenPersistException(QString message, std::optional<QString> detail = std::nullopt);
    const QString &message() const { return m_message; }
    const std::optional<QString> &detail() const { return m_detail; }

private:
    QString m_message;
    std::optional<QString> m_detail;
};

// One step of the sign-out teardown failed.
class SignOutStepFailure : public QuelloryFailure {
public:
    SignOutStepFailure(QString stepLabel, QString error, std::optional<QString> detail = std::nullopt);
    const QString &stepLabel() const { return m_stepLabel; }
    const QString &error() const { return m_error; }

private:
    QString m_stepLabel;
    QString m_error;
};

class NoteExportFailure : public QuelloryFailure {
public:
    explicit NoteExportFailure(QString message);
};

class UpdateInstallerException : public QuelloryFailure {
public:
    explicit UpdateInstallerException(QString message);
};

class UpdateInstallerLaunchException : public QuelloryFailure {
public:
    explicit UpdateInstallerLaunchException(QString message);
};

class TickTickParseException : public QuelloryFailure {
public:
    explicit TickTickParseException(QString message);
};

// A call to the Todoist API failed: the kind, and the HTTP status and "error_tag" when known.
class TodoistException : public QuelloryFailure {
public:
    explicit TodoistException(TodoistFailure kind, std::optional<int> status = std::nullopt,
                              std::optional<QString> errorTag = std::nullopt);
    TodoistFailure kind() const { return m_kind; }
    std::optional<int> status() const { return m_status; }
    const std::optional<QString> &errorTag() const { return m_errorTag; }

private:
    TodoistFailure m_kind;
    std::optional<int> m_status;
    std::optional<QString> m_errorTag;
};

// An import was started without a connection; imports are never queued.
class ImportOfflineException : public QuelloryFailure {
public:
    explicit ImportOfflineException(std::optional<QString> detail = std::nullopt);
};

class ImportSessionExpiredException : public QuelloryFailure {
public:
    ImportSessionExpiredException();
};

class StarterChecklistException : public QuelloryFailure {
public:
    StarterChecklistException();
};

// Reporting an assistant reply failed; the detail is the answer's status, ": " and the message.
class ChatReportFailed : public QuelloryFailure {
public:
    explicit ChatReportFailed(QString detail);
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

} // namespace quellory
