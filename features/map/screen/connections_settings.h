#pragma once

// "Connections settings": which kinds of items and which links the map shows, without touching a
// stored link. Every change applies at once to the map's view state.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class Surfaces;

inline constexpr auto kConnectionsSettingsComponent = "ConnectionsSettingsSheet";

// Some kind hidden or weak links shown: the map says "Filters active".
bool graphFiltersActive(ProviderContainer &container);
// The card's settings button is marked while filters are active or items without links show.
bool graphSettingsMarked(ProviderContainer &container);

class ConnectionsSettingsModel : public QObject {
    Q_OBJECT
    // {kind, label ("Tasks"), icon, color, checked}, task, note, person, organisation, project,
    // area, goal, habit.
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY changed)
    Q_PROPERTY(bool onlyConnected READ onlyConnected NOTIFY changed)
    Q_PROPERTY(bool showWeak READ showWeak NOTIFY changed)

public:
    ConnectionsSettingsModel(ProviderContainer &providers, std::function<void()> close,
                             QObject *parent = nullptr);
    ~ConnectionsSettingsModel() override;

    QVariantList kinds() const;
    bool onlyConnected() const;
    bool showWeak() const;

    Q_INVOKABLE void toggleKind(const QString &kind);
    Q_INVOKABLE void showAll();
    Q_INVOKABLE void hideAll();
    Q_INVOKABLE void toggleOnlyConnected();
    Q_INVOKABLE void toggleShowWeak();
    // Every kind, only connected items, no weak links.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    ProviderContainer &m_providers;
    std::function<void()> m_close;
    std::vector<std::shared_ptr<void>> m_watches;
};

QCoro::Task<> openConnectionsSettings(QPointer<Surfaces> surfaces, ProviderContainer *providers);

} // namespace quellory
