#pragma once

// The import page of one source: one view per phase of the source's controller (choose, wait, read,
// preview, upload, result); every control calls one of the controller's operations.

#include "features/import/core/import_source.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

struct ImportState;

class ImportScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    // "idle", "waiting", "parsing", "preview", "running" or "done".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // idle
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString rerunNote READ rerunNote CONSTANT)
    Q_PROPERTY(QString chooseLabel READ chooseLabel CONSTANT)
    Q_PROPERTY(QString chooseAgainLabel READ chooseAgainLabel CONSTANT)
    // False when no reader is bound for this source: the choose button is then disabled.
    Q_PROPERTY(bool canChoose READ canChoose CONSTANT)
    // waiting and parsing
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY changed)
    // preview
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString noticeHeadline READ noticeHeadline NOTIFY changed)
    // Count tiles: {"kind", "count", "label", "icon"}.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY changed)
    // Notice groups: {"title", "badge", "accessibleName", "open", "rows": [{"subject", "message"}],
    // "showAllLabel"} with the show-all label empty when every row is shown.
    Q_PROPERTY(QVariantList noticeGroups READ noticeGroups NOTIFY changed)
    Q_PROPERTY(QString importLabel READ importLabel NOTIFY changed)
    Q_PROPERTY(bool canImport READ canImport NOTIFY changed)
    // running
    Q_PROPERTY(QString runningTitle READ runningTitle NOTIFY changed)
    // 0 to 1, or -1 while the total is not known.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    // done
    Q_PROPERTY(QString resultHeadline READ resultHeadline NOTIFY changed)
    Q_PROPERTY(QVariantList resultCounts READ resultCounts NOTIFY changed)
    // Lines under the result grid, in order: {"text", "kind"} with kind "note", "info" or "warning".
    Q_PROPERTY(QVariantList resultLines READ resultLines NOTIFY changed)
    Q_PROPERTY(QString failureHeading READ failureHeading NOTIFY changed)
    // {"label", "message"}.
    Q_PROPERTY(QVariantList failureRows READ failureRows NOTIFY changed)
    Q_PROPERTY(QString failureMore READ failureMore NOTIFY changed)
    Q_PROPERTY(QString failureFooter READ failureFooter NOTIFY changed)

public:
    // `leave` goes back one page; false when there is none.
    ImportScreenModel(ProviderContainer &container, ImportSource source, std::function<bool()> leave,
                      QObject *parent = nullptr);
    ~ImportScreenModel() override;

    QString title() const;
    QString phase() const;
    QString error() const;
    QString description() const;
    QString rerunNote() const;
    QString chooseLabel() const;
    QString chooseAgainLabel() const;
    bool canChoose() const;
    QString statusText() const;
    bool cancellable() const;
    QString fromText() const;
    QString summary() const;
    QString noticeHeadline() const;
    QVariantList counts() const;
    QVariantList noticeGroups() const;
    QString importLabel() const;
    bool canImport() const;
    QString runningTitle() const;
    double progress() const;
    QString progressText() const;
    bool paused() const;
    QString resultHeadline() const;
    QVariantList resultCounts() const;
    QVariantList resultLines() const;
    QString failureHeading() const;
    QVariantList failureRows() const;
    QString failureMore() const;
    QString failureFooter() const;

    Q_INVOKABLE void choose();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void chooseAgain();
    Q_INVOKABLE void startImport();
    // The header's "Back", the back key: refused with a toast while the import runs.
    Q_INVOKABLE void back();
    // The result's "Done".
    Q_INVOKABLE void finish();
    Q_INVOKABLE void toggleNoticeGroup(int index);
    Q_INVOKABLE void showAllNotices(int index);

    static const QString stillRunningToast;

signals:
    void changed();

private:
    const ImportState &state() const;

    ProviderContainer &m_container;
    ImportSource m_source;
    std::function<bool()> m_leave;
    std::vector<std::shared_ptr<void>> m_watches;
    // Per group (0: won't come across, 1: adjusted): open, and whether every row is shown.
    bool m_open[2] = {true, false};
    bool m_showAll[2] = {false, false};
};

} // namespace quellory
