/*
 * Defines the teardown's own exception types and turns a caught exception into a plain record of
 * step, kind and optional code. classifyTeardownFailure() deals with a null pointer and leaves the
 * rest to classify(), which rethrows the exception to sort it by type.
 */
#include "core/session/teardown/teardown_failure.h"

#include "core/session/key_store.h"
#include "platform/async/serial_queue.h"
#include "platform/channels/channel_error.h"
#include "platform/sqlite/sqlite_error.h"


#include <filesystem>
#include <system_error>

namespace quellory {

FileSystemError::FileSystemError(const QString &message, std::optional<int> osError)
    : std::runtime_error(message.toStdString()), m_osError(osError)
{
}

StateError::StateError(const QString &message) : std::logic_error(message.toStdString()) {}

StepTimedOut::StepTimedOut(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

std::optional<QString> numberCode(std::optional<int> value)
{
    // No number stays no code, so a report can tell it from an error number of 0.
    if (!value)
        return std::nullopt;
    return QString::number(*value);
}

TeardownFailure classify(const QString &step, const std::exception_ptr &error)
{
    namespace kinds = teardown_error_kinds;
    try {
        std::rethrow_exception(error);
    } catch (const FileSystemError &e) {
        return {step, kinds::fileSystem, numberCode(e.osError())};
    } catch (const std::filesystem::filesystem_error &e) {
        const auto &category = e.code().category();
        // Only these two categories carry operating-system numbers; a code from another category
        // is dropped. A missing file on Linux, for example, reports "2".
        const bool osNumber = category == std::system_category() || category == std::generic_category();
        return {step, kinds::fileSystem, osNumber ? numberCode(e.code().value()) : std::nullopt};
    } catch (const MethodChannelError &e) {
        // An unanswered channel gets its own kind, and the code is dropped because the kind
        // already says it.
        if (e.code() == QLatin1String(channel_error_codes::notImplemented))
            return {step, kinds::missingHandler, std::nullopt};
        return {step, kinds::platform, e.code()};
    } catch (const ChannelError &e) {
        return {step, kinds::platform, e.code()};
    } catch (const KeyStoreError &) {
        // The system key store answers like a platform channel, without a code of its own.
        return {step, kinds::platform, std::nullopt};
    } catch (const StepTimedOut &) {
        return {step, kinds::timeout, std::nullopt};
    } catch (const SqliteError &e) {
        // The extended code keeps the primary one in its low byte: 517 is a busy error (5) with
        // detail 2.
        return {step, kinds::sqlite, QString::number(e.extendedCode())};
    } catch (const StateError &) {
        return {step, kinds::state, std::nullopt};
    } catch (const QueueClosed &) {
        return {step, kinds::state, std::nullopt};
    } catch (...) {
        // Also takes exceptions that do not derive from std::exception.
        return {step, kinds::other, std::nullopt};
    }
}

} // namespace

TeardownFailure classifyTeardownFailure(const QString &step, const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered before classify().
    if (!error)
        return {step, teardown_error_kinds::other, std::nullopt};
    return classify(step, error);
}


} // namespace quellory
