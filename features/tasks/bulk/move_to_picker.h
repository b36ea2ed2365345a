#pragma once

// "Move to": where one or more items go, chosen from the Inbox, the areas and their projects on an
// anchored "pick" surface 320 wide. The window binds pickMoveDestinationProvider to it.

#include "core/items/organisation/organisation_data.h"
#include "ui/actions/task_list_dialogs.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class Surfaces;

inline constexpr auto kMoveToPickerComponent = "MoveToPicker";

// One destination row.
struct MoveToRow {
    QString label;
    // "inbox", "area" or "project".
    QString kind;
    // 0 for the Inbox and areas, 1 for projects, 2 for sub-projects.
    int depth = 0;
    MoveDestination destination;
};

// The Inbox, then each area (system areas left out) followed by its projects and their sub-projects.
std::vector<MoveToRow> moveToRows(const AreaWithProjectsList &areas);

class MoveToPickerModel : public QObject {
    Q_OBJECT
    // Each a map of label, kind and depth.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY changed)

public:
    explicit MoveToPickerModel(ProviderContainer &container, QObject *parent = nullptr);
    ~MoveToPickerModel() override;

    QVariantList rows() const;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    const std::vector<MoveToRow> &currentRows() const { return m_rows; }

    // Up and Down move the highlight (wrapping), Enter chooses it.
    Q_INVOKABLE void moveHighlight(int step);
    Q_INVOKABLE void choose(int index);

signals:
    void changed();
    void chosen(const QString &areaId, const QString &projectId);

private:
    void rebuild();

    ProviderContainer &m_container;
    std::vector<MoveToRow> m_rows;
    int m_current = 0;
    std::shared_ptr<void> m_watch;
};

// The chosen destination, none when dismissed.
QCoro::Task<std::optional<MoveDestination>> showMoveToPicker(QPointer<Surfaces> surfaces,
                                                             ProviderContainer *container, MenuAnchor anchor);

// The window's binding of pickMoveDestinationProvider.
Override moveToPickerOverride(QPointer<Surfaces> surfaces);

} // namespace quellory
