/*
 * Finds, creates, focuses and closes secondary windows by awaiting calls on the window facility,
 * and dispatches the calls such a window receives. A window is recognised by parsing its launch
 * argument, so no list of open windows is kept here and each operation asks the facility again.
 * Exceptions from the facility are caught around each call, logged, and turned into an empty
 * result or skipped. The dispatcher at the end is the exception: it throws for an unknown method.
 */
#include "app/desktop/window/secondary_windows.h"

#include "platform/channels/channel_error.h"
#include "platform/log/log.h"
#include "platform/log/stack_trace.h"

#include <exception>

namespace quellory {

namespace {

// An argument that does not parse belongs to some other kind of window and answers false.
bool isScratchPad(const ListedWindow &window)
{
    const auto args = SecondaryWindowArgs::parse(window.windowArgument);
    return args && args->kind == QLatin1String(SecondaryWindowArgs::scratchPadKind);
}

// Every window the facility lists (none when it has no answer); a failure is logged after `prefix`
// and answers nothing.
QCoro::Task<std::optional<std::vector<ListedWindow>>> listWindows(std::shared_ptr<WindowFacility> facility,
                                                                  QString prefix)
{
    std::optional<std::vector<ListedWindow>> windows;
    std::exception_ptr failure;
    try {
        windows = co_await facility->windows();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(prefix + exceptionMessage(failure));
        co_return std::nullopt;
    }
    // A missing answer becomes an empty list, so nullopt from this function means only that the
    // call threw.
    co_return windows.value_or(std::vector<ListedWindow>{});
}

} // namespace

// A failed lookup looks the same as finding no window, so it leads to creating one. When a window
// is found, its identifier is returned whether or not the focus call succeeds.
QCoro::Task<std::optional<QString>> SecondaryWindows::openScratchPad() const
{
    const std::optional<QString> existing = co_await findScratchPad();
    if (!existing) {
        const std::optional<QString> created = co_await createScratchPad();
        co_return created;
    }
    std::exception_ptr failure;
    try {
        co_await m_facility->invoke(*existing, secondary_window_methods::focus, QCborValue());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[SEC] focus existing scratch pad failed: ") + exceptionMessage(failure));
    co_return existing;
}

QCoro::Task<std::optional<QString>> SecondaryWindows::createScratchPad() const
{
    // The kind is left at its default. isScratchPad() parses window arguments of this text form,
    // so a change to the format affects finding the window too.
    SecondaryWindowArgs args;
    args.alwaysOnTop = true;
    const QString argument = args.toText();
    std::optional<QString> id;
    std::exception_ptr failure;
    try {
        // The second argument launches the window hidden.
        id = co_await m_facility->createWindow(argument, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QStringLiteral("[SEC] createWindow failed: ") + exceptionMessage(failure) + u'\n' + currentStackTrace());
        co_return std::nullopt;
    }
    // The identifier is certainly set here, because a throwing createWindow() has already returned
    // above.
    logLine(QStringLiteral("[SEC] createWindow ok id=") + *id + QStringLiteral(" kind=") +
            QLatin1String(SecondaryWindowArgs::scratchPadKind));
    co_return id;
}

QCoro::Task<std::optional<QString>> SecondaryWindows::findScratchPad() const
{
    const std::optional<std::vector<ListedWindow>> windows =
        co_await listWindows(m_facility, QStringLiteral("[SEC] getAll in _findExisting failed: "));
    // The first match in the facility's order wins; a failed listing is treated as an empty one.
    for (const ListedWindow &window : windows.value_or(std::vector<ListedWindow>{}))
        if (isScratchPad(window))
            co_return window.windowId;
    co_return std::nullopt;
}

QCoro::Task<> SecondaryWindows::closeAll() const
{
    const std::optional<std::vector<ListedWindow>> windows =
        co_await listWindows(m_facility, QStringLiteral("[SEC] getAll failed: "));
    // value_or() returns its own vector, which the loop keeps alive across the waits in its body.
    for (const ListedWindow &window : windows.value_or(std::vector<ListedWindow>{})) {
        if (!SecondaryWindowArgs::parse(window.windowArgument))
            continue;
        // Failures are caught per window, so one that does not answer with success does not keep
        // the rest from being asked.
        std::exception_ptr closeFailure;
        try {
            co_await m_facility->invoke(window.windowId, secondary_window_methods::close, QCborValue());
        } catch (...) {
            closeFailure = std::current_exception();
        }
        if (closeFailure)
            logLine(QStringLiteral("[SEC] close ") + window.windowId + QStringLiteral(" failed: ") +
                    exceptionMessage(closeFailure));
    }
}

// The steps are held by reference across the wait for close, so the caller must keep them alive
// until the task finishes; method and arguments are owned by the coroutine. A known method whose
// step is empty does nothing and still answers null.
QCoro::Task<QCborValue> answerSecondaryWindowMethod(const SecondaryWindowMethodSteps &steps, QString method,
                                                    QCborValue arguments)
{
    if (method == secondary_window_methods::close) {
        if (steps.close)
            co_await steps.close();
    } else if (method == secondary_window_methods::focus) {
        if (steps.focus)
            steps.focus();
    } else if (method == secondary_window_methods::connectivity) {
        // isTrue() holds only for the CBOR boolean true, so the number 1 or the text "true"
        // reports offline.
        if (steps.connectivity)
            steps.connectivity(arguments.isTrue());
    } else {
        throw ChannelError(QString::fromLatin1(channel_error_codes::notImplemented),
                           QStringLiteral("Not implemented: ") + method);
    }
    // For close, this null answer is given only after the awaited step has completed.
    co_return QCborValue(nullptr);
}

} // namespace quellory
