#pragma once

// Drives one import from one source: lets the source's reader choose and read into a plan, holds the
// plan for the preview, runs the engine when the user confirms, turns progress and failures into the
// state the import page shows, and refreshes local data after a finished import. One controller per
// source, living as long as the window; work that outlives a rebuild of the controller never changes
// its state.

#include "core/types/enums.h"
#include "features/import/core/import_engine.h"
#include "features/import/core/import_plan.h"
#include "features/import/core/import_source.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quellory {

// ImportPhase (core/types/enums.h): idle, waiting, parsing, preview, running, done.

struct ImportState {
    ImportPhase phase = ImportPhase::idle;
    std::optional<QString> sourceName;
    std::optional<QString> message; // waiting: the reader's message; parsing: the latest progress text
    bool cancellable = false;
    std::optional<ImportPlan> plan;
    int processed = 0;
    int total = 0;
    std::optional<QString> currentEntity; // running: the kind of the engine's phase
    bool paused = false;
    std::optional<ImportOutcome> outcome;
    std::optional<QString> error;

    bool operator==(const ImportState &) const = default;
};

class ImportController final : public Notifier<ImportState> {
public:
    explicit ImportController(ImportSource source) : m_source(source) {}

    ImportState build(Ref &ref) override;

    ImportSource source() const { return m_source; }

    // The idle view's choose button; a second press while choosing does nothing.
    void chooseSource();
    // Runs the waiting reader's or the chosen source's cancel action, if any.
    void cancel();
    // Back to the idle state without error.
    void reset();
    // The preview's import button.
    void run();

    // The awaitable forms of chooseSource and run.
    QCoro::Task<> chooseSourceNow();
    QCoro::Task<> runNow();

private:
    bool isCurrentRun(int generation) const;
    void fail(int generation, const ImportState &before, const QString &message);
    ImportState runningState(const ImportState &preview, const ImportProgress &progress) const;

    QCoro::Task<> choose(int generation, ImportState before);
    QCoro::Task<> runPlan(int generation, ImportState before);
    QCoro::Task<> readChosen(int generation, ImportState before, ChosenSource chosen,
                             std::shared_ptr<const ImportSourceReader> reader);

    ImportSource m_source;
    AliveFlag m_alive;
    int m_generation = 0;
    bool m_busy = false;
    std::function<void()> m_pendingCancel;
};

extern const NotifierProviderFamily<ImportController, ImportSource> importControllerProvider;

} // namespace quellory
