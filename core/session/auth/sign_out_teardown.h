#pragma once

#include "core/session/auth/auth_seams.h"
#include "platform/async/clock.h"

#include <memory>

namespace quellory {

class Scheduler;
class SecureStorage;
class ShellSessionMirror;

// The step rule on its own, with the least local teardown: the shell's copy of the tokens and the
// stored session. The session teardown subsystem puts the full sequence in its place.
class StepRuleTeardown : public SignOutTeardown {
public:
    static constexpr Duration kStepLimit = std::chrono::seconds(5);

    struct Dependencies {
        Scheduler *scheduler = nullptr;
        std::shared_ptr<SecureStorage> storage;
        bool isMainWindowStorage = true;
        std::shared_ptr<ShellSessionMirror> shellMirror;
    };

    explicit StepRuleTeardown(Dependencies dependencies);

    QCoro::Task<> runStep(QString label, Step step) override;
    QCoro::Task<> runLocal(std::optional<QString> userId) override;
    // Logs "[SessionTeardown] <label> failed: <error>".
    void reportFailure(QString label, std::exception_ptr error) override;

private:
    Dependencies m_deps;
};

} // namespace quellory
