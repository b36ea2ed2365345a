#pragma once

// A setting that follows the account: it shows its local mirror at once, takes the preferences
// document's value when that is there, and follows the document afterwards. A change shows at once,
// is mirrored and saved; a refused save takes it back (unless something changed it since) and offers
// Retry. Signed out, or kept in the offline outbox, counts as saved.

#include "features/preferences/public/change_rollback.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

template <class T> struct SyncedPreference {
    QString name;      // the provider's name; also the label of its background work
    QString mirrorKey; // the local mirror's key
    // The document's value; none when it holds one of the wrong kind (the setting keeps its own).
    std::function<std::optional<T>(const Json &document)> readServer;
    std::function<T(Ref &ref)> readMirror;
    std::function<QCoro::Task<>(Ref ref, T value)> writeMirror;
    // The document's keys a change saves.
    std::function<Json(const T &value)> patchFor;
};

template <class T> class SyncedPreferenceNotifier : public Notifier<T> {
public:
    explicit SyncedPreferenceNotifier(SyncedPreference<T> preference) : m_preference(std::move(preference)) {}

    T build(Ref &ref) override
    {
        m_building = true;
        m_fromDocument.reset();
        followServerDocument(ref, [this](Ref ref, const Json &document) { onDocument(std::move(ref), document); });
        m_building = false;
        if (m_fromDocument)
            return *m_fromDocument;
        return m_preference.readMirror(ref);
    }

    // Never raises. Saves the whole value's keys.
    QCoro::Task<> set(T value) { return set(value, m_preference.patchFor(value)); }

    // Saves only `patch` (the document keys this change touched), so that changes of different keys
    // of one setting made at once do not overwrite each other on the service.
    QCoro::Task<> set(T value, Json patch)
    {
        Ref own = this->ref();
        const auto alive = own.aliveToken();
        const SyncedPreference<T> preference = m_preference;
        const T previous = this->state();
        const std::uint64_t change = m_changes.begin({preference.mirrorKey});
        this->setState(value);
        co_await preference.writeMirror(own, value);
        const bool saved = co_await PreferencesSync::saveServerPreferences(own, patch);
        if (saved || !alive.isAlive())
            co_return;
        if (m_changes.takesBack(change, preference.mirrorKey, this->state(), value)) {
            this->setState(previous);
            co_await preference.writeMirror(own, previous);
            if (!alive.isAlive())
                co_return;
        }
        offerRetryOfRefusedChange(own, this->aliveToken(),
                                  [this, value, patch] {
                                      detach(set(value, patch), m_preference.name + QStringLiteral(".retry"));
                                  });
    }

private:
    void onDocument(Ref ref, const Json &document)
    {
        const auto value = m_preference.readServer(document);
        if (!value)
            return;
        detach(m_preference.writeMirror(ref, *value), m_preference.name + QStringLiteral(".mirror"));
        if (m_building)
            m_fromDocument = value;
        else if (!(*value == this->state()))
            this->setState(*value);
    }

    SyncedPreference<T> m_preference;
    bool m_building = false;
    std::optional<T> m_fromDocument;
    PreferenceChanges m_changes;
};

template <class T>
NotifierProvider<SyncedPreferenceNotifier<T>> syncedPreferenceProvider(SyncedPreference<T> preference)
{
    const QString name = preference.name;
    return NotifierProvider<SyncedPreferenceNotifier<T>>(
        name, [preference] { return std::make_unique<SyncedPreferenceNotifier<T>>(preference); }, KeepAlive::yes);
}

} // namespace quellory
