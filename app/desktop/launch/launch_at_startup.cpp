/*
 * Keeps one launch-at-startup switch in step with the OS registration, a local preference and the
 * server's preferences. create() starts from the server document or the local value, then a
 * detached read of the OS state corrects it; once that read has succeeded, server documents no
 * longer change the switch. A user change goes to the OS first and is saved only if that succeeds.
 * The coroutines hold the object weakly across awaits, so it may be destroyed while they wait. A
 * change generation lets a slow OS read notice that the user has switched in the meantime.
 */
#include "app/desktop/launch/launch_at_startup.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace quellory {

namespace {

QString localKey()
{
    return QString::fromLatin1(launchAtStartupLocalKey);
}

QString currentError()
{
    return exceptionMessage(std::current_exception());
}

QCoro::Task<> readOsStateOf(std::weak_ptr<LaunchAtStartup> weak)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    // Copied because the object is released before the await, and the plugin and preferences are
    // still needed afterwards.
    const LaunchAtStartupDeps deps = self->deps();
    const quint64 generation = self->changeGeneration();
    self.reset();
    try {
        const bool enabled = co_await deps.plugin->isEnabled();
        self = weak.lock();
        if (!self)
            co_return;
        // Marked even when the answer is dropped below, so a later server document cannot override
        // the user's change. If the read throws, it stays unmarked and server documents still
        // apply.
        self->markOsStateRead();
        // The answer may predate a switch change that has registered since; that change wins and
        // records its own value.
        if (self->changeGeneration() != generation)
            co_return;
        self->setValue(enabled);
        self.reset();
        co_await deps.preferences->set(localKey(), enabled);
    } catch (...) {
        logLine(QStringLiteral("[LaunchAtStartup] OS state read failed: ") + currentError());
    }
}

// Takes the preferences by value: the task is detached, and its frame must keep them alive until
// the write ends.
QCoro::Task<> writeLocal(std::shared_ptr<LocalPreferences> preferences, bool value)
{
    co_await preferences->set(localKey(), value);
}

void showFailure(const std::shared_ptr<LaunchAtStartup> &self, bool wanted, std::optional<QString> message)
{
    const auto &toast = self->deps().showSaveFailedToast;
    if (!toast)
        return;
    // The toast may outlive the switch, so its retry action must not keep the object alive. A
    // retry asks for the same value again.
    std::weak_ptr<LaunchAtStartup> weak = self;
    toast(
        [weak, wanted] {
            if (auto again = weak.lock())
                detach(again->setEnabled(wanted), QStringLiteral("LaunchAtStartup"));
        },
        std::move(message));
}

QCoro::Task<> setEnabledOf(std::weak_ptr<LaunchAtStartup> weak, bool wanted)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    const LaunchAtStartupDeps deps = self->deps();
    const bool previous = self->value();
    // Noted before the first await, so an OS read already under way finds a different generation
    // and drops its answer.
    self->noteChange();
    self->setValue(wanted);
    self.reset();

    try {
        co_await deps.plugin->setEnabled(wanted);
    } catch (...) {
        logLine(QStringLiteral("[LaunchAtStartup] OS registration failed: ") + currentError());
        if ((self = weak.lock())) {
            // The switch was changed before the OS answered. Going from off to on with a failure,
            // listeners see true and then false, and nothing is saved.
            self->setValue(previous);
            showFailure(self, wanted, QString::fromLatin1(launchAtStartupFailedText));
        }
        co_return;
    }

    bool saved = false;
    try {
        co_await deps.preferences->set(localKey(), wanted);
        QJsonObject change;
        change.insert(QString::fromLatin1(launchAtStartupServerKey), wanted);
        // Having no server saver counts as saved. If saving fails, the switch keeps the new value,
        // because the OS registration did succeed; only the toast is shown.
        saved = !deps.saveServerPreferences || co_await deps.saveServerPreferences(change);
    } catch (...) {
        logLine(QStringLiteral("[LaunchAtStartup] saving the switch failed: ") + currentError());
    }
    if (!saved && (self = weak.lock()))
        showFailure(self, wanted, std::nullopt);
}

QCoro::Task<> applyMarker(std::shared_ptr<LocalPreferences> preferences,
                          std::shared_ptr<LaunchAtStartupPlugin> plugin, QString executableDirectory)
{
    const QString path = installerMarkerPath(executableDirectory);
    if (!QFile::exists(path))
        co_return;
    QFile marker(path);
    // Deleted before enabling, so one marker is applied at most once. If it cannot be deleted,
    // nothing is enabled; otherwise each later run would switch autostart on again over the user's
    // choice.
    if (!marker.remove())
        throw std::runtime_error("cannot delete " + path.toStdString() + ": " +
                                 marker.errorString().toStdString());
    co_await plugin->enable();
    co_await preferences->set(localKey(), true);
    logLine(QStringLiteral("[BOOT] applied installer launch-at-startup"));
}

} // namespace

// Separates three cases: a missing key means off, a boolean is taken as it is, and any other type,
// null included, gives no answer, so the caller keeps its own value.
std::optional<bool> launchAtStartupFromServer(const QJsonObject &document)
{
    const QJsonValue value = document.value(QString::fromLatin1(launchAtStartupServerKey));
    if (value.isUndefined())
        return false;
    if (value.isBool())
        return value.toBool();
    return std::nullopt;
}

QCoro::Task<std::shared_ptr<LaunchAtStartup>>
LaunchAtStartup::create(LaunchAtStartupDeps deps, std::optional<QJsonObject> serverDocument)
{
    std::optional<bool> initial;
    if (serverDocument)
        initial = launchAtStartupFromServer(*serverDocument);
    const bool fromDocument = initial.has_value();
    if (!initial) {
        initial = false;
        try {
            const std::optional<QVariant> stored = co_await deps.preferences->get(localKey());
            // A stored value of another type is ignored and the switch starts off.
            if (stored && stored->typeId() == QMetaType::Bool)
                initial = stored->toBool();
        } catch (...) {
            logLine(QStringLiteral("[LaunchAtStartup] local preference read failed: ") + currentError());
        }
    }
    std::shared_ptr<LaunchAtStartup> created(new LaunchAtStartup(std::move(deps), *initial));
    if (fromDocument)
        created->mirrorLocal(*initial);
    // Detached, so create() does not wait for the OS; the value it returns with may still change
    // through setValue().
    detach(created->readOsState(), QStringLiteral("LaunchAtStartup"));
    co_return created;
}

void LaunchAtStartup::setValue(bool value)
{
    if (value == m_value)
        return;
    // Stored before the callback, so a listener that reads the switch sees the new value. Setting
    // an equal value notifies nobody.
    m_value = value;
    if (m_onChanged)
        m_onChanged(value);
}

void LaunchAtStartup::applyServerDocument(const QJsonObject &document)
{
    if (m_osStateRead)
        return;
    const std::optional<bool> server = launchAtStartupFromServer(document);
    if (!server)
        return;
    setValue(*server);
    mirrorLocal(*server);
}

void LaunchAtStartup::mirrorLocal(bool value)
{
    if (!m_osStateRead)
        detach(writeLocal(m_deps.preferences, value), QStringLiteral("LaunchAtStartup"));
}

QCoro::Task<> LaunchAtStartup::readOsState()
{
    // The object must be owned by a shared_ptr here; otherwise the weak pointer is empty and the
    // task ends at once.
    return readOsStateOf(weak_from_this());
}

QCoro::Task<> LaunchAtStartup::setEnabled(bool wanted)
{
    return setEnabledOf(weak_from_this(), wanted);
}

QString installerMarkerPath(const QString &executableDirectory)
{
    return executableDirectory + u'/' + QStringLiteral("install-autostart.flag");
}

QCoro::Task<> applyInstallerAutostartMarker(std::shared_ptr<LocalPreferences> preferences,
                                            std::shared_ptr<LaunchAtStartupPlugin> plugin,
                                            QString executableDirectory)
{
    // A failed marker is logged and not passed on, so the awaiting caller continues.
    try {
        co_await applyMarker(std::move(preferences), std::move(plugin), std::move(executableDirectory));
    } catch (...) {
        logLine(QStringLiteral("[BOOT] installer autostart marker failed: ") + currentError());
    }
}

} // namespace quellory
