#pragma once

// Runs the steps of a sign-out so that none can stop the others: each gets at most 5 s, and a
// failure or an overrun is logged, reported and passed over.

#include "core/session/teardown/private_image_caches.h"
#include "core/session/teardown/teardown_failure.h"
#include "core/session/teardown/teardown_seams.h"
#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class Scheduler;
class SecureStorage;

// Which window signs out. Only the main window owns the stored session and the entity store's
// rows and files; a secondary window shares them and must leave them to the main window.
enum class TeardownWindow { main, secondary };

// What the local teardown works on, read by the sign-out run before the state changes.
struct TeardownServices {
    TeardownWindow window = TeardownWindow::main;
    std::shared_ptr<PrivateImageCaches> imageCaches;
    // The caches of the windows the main window opened (a popped-out pad): their sessions are
    // closed, and their files deleted, before the user's files go.
    std::vector<std::shared_ptr<PrivateImageCaches>> otherWindowsImageCaches;
    // SecureStorage in the main window, the bridged storage in a secondary one.
    std::shared_ptr<SecureStorage> storage;
    // The service base URL now (the scope of the user's image files).
    std::function<QString()> baseUrl;
    // Where older releases kept their image cache folder.
    QString temporaryDirectory = QDir::tempPath();

    std::shared_ptr<SignOutShellCopy> shellCopy = std::make_shared<SignOutShellCopy>();
    std::shared_ptr<SignOutWidgets> widgets = std::make_shared<SignOutWidgets>();
    std::shared_ptr<SignOutNotifications> notifications = std::make_shared<SignOutNotifications>();
    std::shared_ptr<SignOutPopOuts> popOuts = std::make_shared<SignOutPopOuts>();
    std::shared_ptr<SignOutBadge> badge = std::make_shared<SignOutBadge>();
    std::shared_ptr<SignOutEntityStore> entityStore = std::make_shared<SignOutEntityStore>();
    std::shared_ptr<SignOutRecentSearches> recentSearches = std::make_shared<SignOutRecentSearches>();
    std::shared_ptr<SignOutOverdueAlerts> overdueAlerts = std::make_shared<SignOutOverdueAlerts>();
};

class SessionTeardown {
public:
    static constexpr auto logTag = "[SessionTeardown] ";
    static constexpr std::chrono::seconds stepLimit{5};

    using Step = std::function<QCoro::Task<>()>;
    // Sends a failure with its stack trace to the error-reporting service.
    using ErrorReporter = std::function<void(const TeardownFailure &failure, const QString &stackTrace)>;

    explicit SessionTeardown(Scheduler &scheduler, ErrorReporter reporter = {});
    ~SessionTeardown();
    SessionTeardown(const SessionTeardown &) = delete;
    SessionTeardown &operator=(const SessionTeardown &) = delete;

    // Runs `step` for at most 5 s. A failure or an overrun is reported and the call returns
    // normally; an overrunning step is not cancelled and keeps running in the background.
    QCoro::Task<> runStep(QString label, Step step);

    // Logs "[SessionTeardown] <label> failed: <error>" and reports the failure. Never throws.
    void reportFailure(const QString &label, const std::exception_ptr &error, const QString &stackTrace);

    // The window's local steps, one after the other ("recent searches" and "overdue alerts" side by
    // side, only with a user). Never throws.
    QCoro::Task<> runLocal(TeardownServices services, std::optional<QString> userId);

private:
    QCoro::Task<> runSideBySide(Step recentSearches, Step overdueAlerts);

    Scheduler &m_scheduler;
    ErrorReporter m_reporter;
    AliveFlag m_alive;
};

} // namespace quellory
