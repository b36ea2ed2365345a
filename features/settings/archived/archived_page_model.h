#pragma once

// What every archived-items page and the trash share: the page's header and body (loading skeleton,
// rows, empty state), the error state that replaces the page, the rows' restore and delete flows with
// their haptics, confirmations and toasts, and the header's back control. Each page feeds it the rows
// of its source list.

#include "ui/errors/error_state_view_model.h"
#include "ui/errors/error_toast.h"
#include "ui/widgets/archive_list_page.h"
#include "ui/widgets/skeleton_loader.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;

// What a page needs of the window.
struct ArchivedPageSeams {
    // A destructive confirmation: (confirm label, message, title); true when confirmed.
    std::function<QCoro::Task<bool>(QString confirmLabel, QString message, QString title)> confirm;
    // Goes to a location (the router's go).
    std::function<void(const QString &)> go;
};

// One row as a page describes it. The leading mark is an icon tile (`icon`), an initials tile
// (`initials`) or a colour dot (`dotColor`); the first one set wins.
struct ArchivedRowEntry {
    ArchiveItemRowController::Texts texts;
    QString icon;
    QString initials;
    QString dotColor;
    std::function<QCoro::Task<>()> restore;
    std::function<QCoro::Task<>()> remove;
};

class ArchivedPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quellory::ArchiveListPageModel *page READ page CONSTANT)
    // "loading", "error" or "loaded".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(quellory::SkeletonLoader *skeleton READ skeleton NOTIFY stateChanged)
    // The header's text button ("Empty trash"); empty for none.
    Q_PROPERTY(QString headerAction READ headerAction NOTIFY stateChanged)

public:
    ArchivedPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent = nullptr);
    ~ArchivedPageModel() override;

    ArchiveListPageModel *page() { return &m_page; }
    QString state() const { return m_state; }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    SkeletonLoader *skeleton() const { return m_skeleton.get(); }
    QString headerAction() const { return m_headerAction; }
    // What a row's actions have running, and its controller once the row left the page.
    struct RowFlow {
        int running = 0;
        QPointer<QObject> retired;
    };

    // The rows' controllers, in order.
    const std::vector<ArchiveItemRowController *> &rowControllers() const { return m_controllers; }

    // One row's map of "controller" (an ArchiveItemRowController), "icon", "initials" and "dotColor",
    // read once by the row's view: a view on its way out must not pick up the row
    // that now stands at its index.
    Q_INVOKABLE QVariantMap rowAt(int index) const { return m_rowMaps.value(index).toMap(); }
    Q_INVOKABLE void back();
    Q_INVOKABLE void runHeaderAction();

signals:
    void stateChanged();

protected:
    ProviderContainer &container() const { return m_container; }
    const ArchivedPageSeams &seams() const { return m_seams; }
    // Whether the page is still shown (a flow that awaited checks it before it speaks).
    ViewContext viewContext() const;

    void setTexts(const QString &title, const QString &emptyText, const QString &emptyIcon);
    void showLoading();
    // The error state with its retry.
    void showError(std::exception_ptr error, std::function<void()> retry);
    void showRows(std::vector<ArchivedRowEntry> rows);
    void setHeaderAction(const QString &label, std::function<void()> action);
    // Asks for the platform's haptic pulse.
    void hapticFeedback() const;

private:
    void setState(const QString &state);
    void clearRows();

    ProviderContainer &m_container;
    ArchivedPageSeams m_seams;
    ArchiveListPageModel m_page;
    ErrorStateViewModel m_errorState;
    std::unique_ptr<SkeletonLoader> m_skeleton;
    std::vector<ArchiveItemRowController *> m_controllers;
    std::vector<std::shared_ptr<RowFlow>> m_flows;
    QVariantList m_rowMaps;
    QString m_state = QStringLiteral("loading");
    QString m_headerAction;
    std::function<void()> m_runHeaderAction;
};

} // namespace quellory
