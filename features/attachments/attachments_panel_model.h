#pragma once

// The "Attachments" section of one task or note: lists its attachments, adds one through the file
// picker (with the upload row while it goes), opens, downloads and deletes each.

#include "features/attachments/public/attachment.h"
#include "features/attachments/public/pending_uploads.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

class PrivateImageLoader;
class Surfaces;

class AttachmentsPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    Q_PROPERTY(QString uploadingName READ uploadingName NOTIFY changed)
    // The uploaded fraction, or -1 while it is not known.
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY changed)
    // "loading", "failed", "empty" or "ready".
    Q_PROPERTY(QString listState READ listState NOTIFY changed)
    // Set by a caller that shows a compact element for an item without attachments (the side panel).
    Q_PROPERTY(bool compactWhenEmpty READ compactWhenEmpty WRITE setCompactWhenEmpty NOTIFY changed)
    // "full" (the whole section), "compact" (only the caller's "Add attachment") or "none".
    Q_PROPERTY(QString presentation READ presentation NOTIFY changed)
    // The loading placeholder shows only after the first 150 ms of a load.
    Q_PROPERTY(bool showsSkeleton READ showsSkeleton NOTIFY changed)
    // {id, name, size, isImage, url, icon (glyph text), color}, in the service's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The item's kept uploads that are not going up: {id, name, size, icon, color, state ("Waiting
    // to upload" or the reason of the last failure), failed}, oldest first.
    Q_PROPERTY(QVariantList waitingRows READ waitingRows NOTIFY changed)
    Q_PROPERTY(QObject *imageLoader READ imageLoader CONSTANT)

public:
    static constexpr int kSkeletonDelayMs = 150;

    // The tile menu and the delete confirmation show on `surfaces`, the window's.
    AttachmentsPanelModel(ProviderContainer &providers, QString entityType, QString entityId, Surfaces *surfaces,
                          QObject *parent = nullptr);
    ~AttachmentsPanelModel() override;

    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    // Its own file while it is read and kept, then the item's upload that is running (its own or
    // one kept from an earlier run).
    bool uploading() const { return m_uploadingName.has_value() || m_runningHere.has_value(); }
    QString uploadingName() const
    {
        return m_runningHere ? m_runningHere->fileName : m_uploadingName.value_or(QString());
    }
    double uploadProgress() const
    {
        return (m_runningHere ? m_runningHere->fraction : m_uploadProgress).value_or(-1);
    }
    QString listState() const;
    bool compactWhenEmpty() const { return m_compactWhenEmpty; }
    void setCompactWhenEmpty(bool compact);
    QString presentation() const;
    bool showsSkeleton() const { return m_skeletonDue && listState() == u"loading"; }
    QVariantList rows() const { return m_rows; }
    QVariantList waitingRows() const { return m_waitingRows; }
    QObject *imageLoader() const;

    // The add button.
    Q_INVOKABLE void add();
    // A tap on a tile: an image opens in the viewer (previewRequested), any other file downloads and
    // opens with the desktop's program.
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE void openMenu(const QString &id, const QRectF &anchor);
    Q_INVOKABLE void thumbnailFailed(const QString &url, const QString &error);
    // A waiting upload's Retry: sends it now.
    Q_INVOKABLE void retryUpload(const QString &id);
    // A waiting upload's Remove: after the confirmation its row and copy are deleted.
    Q_INVOKABLE void removeUpload(const QString &id);

signals:
    void changed();
    void previewRequested(const QString &url, const QString &caption);

private:
    void rebuild();
    void followUploads();
    const Attachment *find(const QString &id) const;
    QCoro::Task<> runAdd();
    QCoro::Task<> runDownloadAndOpen(Attachment attachment);
    QCoro::Task<> runMenu(Attachment attachment, QRectF anchor);
    QCoro::Task<> runRemoveUpload(QString id, QString fileName);
    void showFailure(const std::exception_ptr &failure, std::function<void()> retry = {});

    ProviderContainer &m_providers;
    EntityReference m_item;
    QPointer<Surfaces> m_surfaces;
    bool m_editable = true;
    bool m_compactWhenEmpty = false;
    std::optional<QString> m_uploadingName;
    std::optional<double> m_uploadProgress;
    std::shared_ptr<PendingUploads> m_uploads;
    std::optional<RunningUpload> m_runningHere;
    bool m_skeletonDue = false;
    Timer m_skeletonDelay;
    std::optional<ProviderSubscription<AsyncValue<std::vector<Attachment>>>> m_listSub;
    AsyncValue<std::vector<Attachment>> m_list;
    QVariantList m_rows;
    QVariantList m_waitingRows;
    AliveFlag m_alive;
};

} // namespace quellory
