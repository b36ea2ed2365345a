#pragma once

// The action permissions page ("/settings/action-permissions"): the loading, error and data states of
// the assistant's permission list, and in data one heading per group and one row per action with the
// level the service holds for it.

#include "ui/widgets/skeleton_loader.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class KeyedListModel;
class ProviderContainer;

struct ActionPermissionsPageSeams {
    std::function<void(const QString &route)> go;
};

class ActionPermissionsPageModel final : public QObject {
    Q_OBJECT
    // "loading" (nothing loaded yet), "error" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    // Rows: "intro" (kind "intro", title the introduction), then per group "group:<name>" (kind
    // "group", title) and "action:<type>" (kind "action", title the action's phrase, actionType,
    // level "ask", "alwaysAllow" or "alwaysDeny").
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    // The placeholder rows' shimmer, only while nothing is loaded yet.
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY changed)

public:
    ActionPermissionsPageModel(ProviderContainer &container, ActionPermissionsPageSeams seams,
                               QObject *parent = nullptr);
    ~ActionPermissionsPageModel() override;

    const QString &state() const { return m_state; }
    static QString title();
    static QString errorText();
    static QString introText();
    QObject *rows() const;
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }

    // Saves the level chosen for an action; the row shows it at once.
    Q_INVOKABLE void choose(const QString &actionType, const QString &level);
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    ActionPermissionsPageSeams m_seams;
    KeyedListModel *m_rows = nullptr;
    QString m_state = QStringLiteral("loading");
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
