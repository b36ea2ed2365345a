#pragma once

// The window's "Launch at startup" switch over the shell's login item: it starts from the account's
// value (or this device's copy) and, once the system's login-item state is read, shows that.

#include "app/desktop/launch/launch_at_startup.h"
#include "platform/providers/providers.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class LaunchAtStartupPlugin;

// The shell's login item; none where there is no shell (the switch stays off and hidden).
extern const Provider<std::shared_ptr<LaunchAtStartupPlugin>> launchAtStartupPluginProvider;

class LaunchAtStartupSetting final : public Notifier<bool> {
public:
    bool build(Ref &ref) override;

    // False from each build until the system's login-item state has been read.
    bool osStateKnown() const { return m_setting && m_setting->osStateRead(); }
    QCoro::Task<> setEnabled(bool wanted);
    // Saves top-level keys of the account's preferences document.
    QCoro::Task<bool> saveToAccount(QJsonObject change);

private:
    static QCoro::Task<> start(ProviderAliveToken alive, LaunchAtStartupSetting *self, LaunchAtStartupDeps deps,
                               std::optional<QJsonObject> document);
    void onDocument(const QJsonObject &document);

    std::optional<QJsonObject> m_document;
    std::shared_ptr<LaunchAtStartup> m_setting;
};

extern const NotifierProvider<LaunchAtStartupSetting> launchAtStartupProvider;

// Binds the settings' switch providers to the window's login item.
std::vector<Override> launchAtStartupOverrides(std::shared_ptr<LaunchAtStartupPlugin> plugin);

} // namespace quellory
