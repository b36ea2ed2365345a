#pragma once

// What the assistant may send to the AI service: five switches the account keeps in its privacy
// settings ("/users/me/privacy-settings"), each with a local copy so that it is known at once and
// offline. A change is shown at once, kept locally and sent; a refused or unsent change (offline
// included: it is never left waiting in the outbox) is taken back, locally too, and offers Retry.

#include "features/preferences/public/change_rollback.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

inline constexpr auto kPrivacySettingsPath = "/users/me/privacy-settings";

struct PrivacyToggle {
    QString field;    // the key in the service's settings, also named in log lines
    QString localKey; // the local copy's key (unscoped)
    bool defaultValue = true;
};

using PrivacySettings = std::map<QString, bool>;

// GET / PUT the settings; the answer must be a JSON object of booleans. The PUT never waits in the
// outbox: offline it fails like any other unsent write.
QCoro::Task<PrivacySettings> getPrivacySettings(std::shared_ptr<HttpClient> client);
QCoro::Task<PrivacySettings> putPrivacySettings(std::shared_ptr<HttpClient> client, PrivacySettings settings);

class PrivacyToggleNotifier final : public Notifier<bool> {
public:
    explicit PrivacyToggleNotifier(PrivacyToggle toggle) : m_toggle(std::move(toggle)) {}

    bool build(Ref &ref) override;
    // Shows `value`, keeps it locally and saves it; never raises.
    QCoro::Task<> set(bool value);
    // Takes the service's value when it differs; never raises.
    QCoro::Task<> refresh();

    const PrivacyToggle &toggle() const { return m_toggle; }

    // The service's value (the default when it has none); none when signed out or on failure.
    static QCoro::Task<std::optional<bool>> fetch(PrivacyToggle toggle, Ref ref);
    // True when saved or signed out; false on failure (logged).
    static QCoro::Task<bool> save(PrivacyToggle toggle, Ref ref, bool value);
    static QCoro::Task<> cacheLocally(PrivacyToggle toggle, Ref ref, bool value);

private:
    void refreshLater(Scheduler &scheduler, ProviderAliveToken alive);

    PrivacyToggle m_toggle;
    PreferenceChanges m_changes;
};

using PrivacyToggleProvider = NotifierProvider<PrivacyToggleNotifier>;

extern const PrivacyToggleProvider aiIncludeTasksProvider;
extern const PrivacyToggleProvider aiIncludeNotesProvider;
extern const PrivacyToggleProvider aiIncludeKnowledgeProvider;
extern const PrivacyToggleProvider aiIncludePeopleProvider;
extern const PrivacyToggleProvider aiIncludeCalendarProvider;

// Tasks, notes, knowledge, people, calendar: the privacy page's order.
const std::vector<const PrivacyToggleProvider *> &allPrivacyToggles();

} // namespace quellory
