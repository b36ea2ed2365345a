#pragma once

// What a failed sign-out step reports, and the error kinds the report tells apart.

#include "platform/log/stack_trace.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quellory {

// A file operation that failed; carries the operating-system error number when there is one.
class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const QString &message, std::optional<int> osError = std::nullopt);
    const std::optional<int> &osError() const { return m_osError; }

private:
    std::optional<int> m_osError;
};

// An operation on an object in the wrong state (for example a closed image cache set).
class StateError : public std::logic_error {
public:
    explicit StateError(const QString &message);
};

// A sign-out step that did not finish within its limit.
class StepTimedOut : public std::runtime_error {
public:
    explicit StepTimedOut(const QString &message);
};

// The record a failed step sends to the error-reporting service.
struct TeardownFailure {
    QString step;
    QString errorClass;
    std::optional<QString> code;

    friend bool operator==(const TeardownFailure &, const TeardownFailure &) = default;
};

// Names of the error kinds, as they appear in TeardownFailure::errorClass.
namespace teardown_error_kinds {
inline constexpr auto fileSystem = "FileSystemError";
inline constexpr auto platform = "PlatformError";                // answered by the shell or the key store
inline constexpr auto missingHandler = "MissingPlatformHandler"; // nobody answers the channel
inline constexpr auto timeout = "TimeoutError";
inline constexpr auto sqlite = "SqliteError";
inline constexpr auto state = "StateError";
inline constexpr auto other = "other";
} // namespace teardown_error_kinds

// Sorts `error` into its kind and picks the code the kind carries.
TeardownFailure classifyTeardownFailure(const QString &step, const std::exception_ptr &error);


} // namespace quellory
