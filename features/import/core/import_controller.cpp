#include "features/import/core/import_controller.h"

#include "core/api/api_error.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <chrono>

namespace quellory {

namespace {

const QString kSessionEnded = QStringLiteral(
    "Your session ended, so the import stopped. Sign in again and start it once more: anything already imported is "
    "skipped, not duplicated.");
const QString kOffline = QStringLiteral("Quellory can't reach the server right now, so the import stopped. Nothing was "
                                        "left half-done, reconnect and start it again.");
const QString kNeverStarted =
    QStringLiteral("The import never got started, so nothing was created. Try again in a moment.");

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return apiError.toString();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool isFileSystemError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ImportFileSystemError &) {
        return true;
    } catch (...) {
        return false;
    }
}

ImportState idleState(std::optional<QString> error = std::nullopt)
{
    ImportState state;
    state.error = std::move(error);
    return state;
}

ImportState parsingState(const std::optional<QString> &name, bool cancellable, std::optional<QString> message)
{
    ImportState state;
    state.phase = ImportPhase::parsing;
    state.sourceName = name;
    state.cancellable = cancellable;
    state.message = std::move(message);
    return state;
}

// The reader's own text for its error, else the source's unreadable message.
QString readerErrorText(const ImportSourceReader *reader, ImportSource source, const std::exception_ptr &error)
{
    std::optional<QString> own = reader ? reader->errorText(error) : std::nullopt;
    return own.value_or(importSourceTexts(source).unreadableMessage);
}

} // namespace

ImportState ImportController::build(Ref &)
{
    ++m_generation;
    m_busy = false;
    m_pendingCancel = nullptr;
    return idleState();
}

bool ImportController::isCurrentRun(int generation) const
{
    return mounted() && m_generation == generation;
}

void ImportController::fail(int generation, const ImportState &before, const QString &message)
{
    if (!isCurrentRun(generation))
        return;
    if (before.phase == ImportPhase::preview && before.plan) {
        ImportState preview;
        preview.phase = ImportPhase::preview;
        preview.sourceName = before.sourceName;
        preview.plan = before.plan;
        preview.total = before.total;
        preview.error = message;
        setState(std::move(preview));
        return;
    }
    setState(idleState(message));
}

void ImportController::chooseSource()
{
    detach(chooseSourceNow(), QStringLiteral("ImportController"));
}

QCoro::Task<> ImportController::chooseSourceNow()
{
    if (m_busy)
        return []() -> QCoro::Task<> { co_return; }();
    m_busy = true;
    return choose(m_generation, state());
}

void ImportController::cancel()
{
    if (m_pendingCancel) {
        const auto pending = m_pendingCancel;
        pending();
    }
}

void ImportController::reset()
{
    setState(idleState());
}

QCoro::Task<> ImportController::choose(int generation, ImportState before)
{
    const AliveToken alive = m_alive.token();
    const auto reader = ref().read(importSourceReaderProvider(m_source));
    ChooseContext context;
    context.filePicker = ref().read(importFilePickerProvider);
    ImportController *self = this;
    context.container = [self, alive]() -> ProviderContainer * {
        return alive && self->mounted() ? &self->ref().container() : nullptr;
    };
    context.onWaiting = [self, alive, generation](QString message, std::function<void()> cancelWait) {
        if (!alive || !self->isCurrentRun(generation))
            return;
        self->m_pendingCancel = std::move(cancelWait);
        ImportState waiting;
        waiting.phase = ImportPhase::waiting;
        waiting.message = std::move(message);
        self->setState(std::move(waiting));
    };

    std::optional<ChosenSource> chosen;
    std::exception_ptr failure;
    try {
        if (!reader)
            throw std::runtime_error("no reader is bound for this import source");
        chosen = co_await reader->choose(std::move(context));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        if (isFileSystemError(failure)) {
            logLine(QStringLiteral("[ImportController] could not read the picked file: ") + describe(failure));
            fail(generation, before, importSourceTexts(m_source).unopenableMessage);
        } else {
            logLine(QStringLiteral("[ImportController] choosing the source failed: ") + describe(failure));
            fail(generation, before, readerErrorText(reader.get(), m_source, failure));
        }
    } else if (!chosen) {
        if (isCurrentRun(generation) && state().phase == ImportPhase::waiting)
            setState(before);
    } else if (isCurrentRun(generation)) {
        co_await readChosen(generation, before, std::move(*chosen), reader);
        if (!alive)
            co_return;
    }
    if (isCurrentRun(generation)) {
        m_pendingCancel = nullptr;
        m_busy = false;
    }
}

QCoro::Task<> ImportController::readChosen(int generation, ImportState before, ChosenSource chosen,
                                           std::shared_ptr<const ImportSourceReader> reader)
{
    const AliveToken alive = m_alive.token();
    m_pendingCancel = chosen.cancel;
    const bool cancellable = static_cast<bool>(chosen.cancel);
    const std::optional<QString> name = chosen.name;
    setState(parsingState(name, cancellable, std::nullopt));
    co_await ref().scheduler().yield();
    if (!alive || !isCurrentRun(generation))
        co_return;
    ImportController *self = this;
    auto onProgress = [self, alive, generation, name, cancellable](QString text) {
        if (alive && self->isCurrentRun(generation))
            self->setState(parsingState(name, cancellable, std::move(text)));
    };
    std::optional<ImportPlan> plan;
    std::exception_ptr failure;
    try {
        plan = co_await chosen.readPlan(std::move(onProgress));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !isCurrentRun(generation))
        co_return;
    if (failure) {
        logLine(QStringLiteral("[ImportController] could not map the export: ") + describe(failure));
        fail(generation, before, readerErrorText(reader.get(), m_source, failure));
    } else if (!plan) {
        setState(before);
    } else {
        ImportState preview;
        preview.phase = ImportPhase::preview;
        preview.sourceName = name;
        preview.total = planTotal(*plan);
        preview.plan = std::move(plan);
        setState(std::move(preview));
    }
}

void ImportController::run()
{
    detach(runNow(), QStringLiteral("ImportController"));
}

QCoro::Task<> ImportController::runNow()
{
    const ImportState &current = state();
    if (current.phase != ImportPhase::preview || !current.plan)
        return []() -> QCoro::Task<> { co_return; }();
    return runPlan(m_generation, current);
}

ImportState ImportController::runningState(const ImportState &preview, const ImportProgress &progress) const
{
    ImportState running;
    running.phase = ImportPhase::running;
    running.sourceName = preview.sourceName;
    running.plan = preview.plan;
    running.processed = progress.processed;
    running.total = progress.total;
    if (!progress.entityType.isEmpty())
        running.currentEntity = progress.entityType;
    running.paused = progress.paused;
    return running;
}

QCoro::Task<> ImportController::runPlan(int generation, ImportState before)
{
    const AliveToken alive = m_alive.token();
    const int total = planTotal(*before.plan);
    setState(runningState(before, ImportProgress{QString(), 0, total, false}));
    std::optional<QString> failure;
    try {
        const AuthState &auth = ref().read(authStateProvider);
        if (!auth.user || auth.user->id.isEmpty()) {
            logLine(QStringLiteral("[ImportController] no signed-in user; refusing to import"));
            failure = kSessionEnded;
        } else {
            const auto engine = ref().read(importEngineProvider);
            ImportController *self = this;
            auto onProgress = [self, alive, generation, before](const ImportProgress &progress) {
                if (alive && self->isCurrentRun(generation))
                    self->setState(self->runningState(before, progress));
            };
            std::optional<ImportOutcome> outcome;
            try {
                outcome = co_await engine->run(*before.plan, std::move(onProgress), importSourceWord(m_source),
                                               auth.user->id);
            } catch (const ImportOffline &offline) {
                logLine(QStringLiteral("[ImportController] import stopped, offline: ") +
                        QString::fromUtf8(offline.what()));
                failure = kOffline;
            } catch (const ImportSessionExpired &expired) {
                logLine(QStringLiteral("[ImportController] import stopped, session expired: ") +
                        QString::fromUtf8(expired.what()));
                failure = kSessionEnded;
            } catch (...) {
                logLine(QStringLiteral("[ImportController] import could not start: ") +
                        describe(std::current_exception()));
                failure = kNeverStarted;
            }
            if (!alive)
                co_return;
            if (outcome && isCurrentRun(generation)) {
                ImportState done;
                done.phase = ImportPhase::done;
                done.sourceName = before.sourceName;
                done.plan = before.plan;
                done.processed = total;
                done.total = total;
                done.outcome = std::move(outcome);
                setState(std::move(done));
                std::optional<QString> refreshFailure;
                try {
                    const GlobalRefresh refresh = ref().read(globalRefreshProvider);
                    if (refresh)
                        co_await refresh();
                } catch (...) {
                    refreshFailure = describe(std::current_exception());
                }
                if (refreshFailure)
                    logLine(QStringLiteral("[ImportController] post-import resync failed: ") + *refreshFailure);
            }
        }
    } catch (...) {
        logLine(QStringLiteral("[ImportController] the import ended unexpectedly: ") +
                describe(std::current_exception()));
        failure = kNeverStarted;
    }
    if (!alive)
        co_return;
    if (failure)
        fail(generation, before, *failure);
}

const NotifierProviderFamily<ImportController, ImportSource>
    importControllerProvider(QStringLiteral("importControllerProvider"),
                             [](const ImportSource &source) { return std::make_unique<ImportController>(source); },
                             KeepAlive::yes);

} // namespace quellory
