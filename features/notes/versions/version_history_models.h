#pragma once

// The version history of a note or a task as the window shows it: the panel that lists the saved
// versions, and the preview of one of them with its change marks and its restore.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "features/notes/versions/version_compare.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class EmbeddedTaskCards;

class BlockEditorView;
class Scheduler;
class UnifiedEditorController;
class UnifiedEditorModel;
class MentionLooks;

// What one row of the list shows and reads out.
struct VersionRowTexts {
    QString title;     // display title, else title, trimmed; "Untitled" when empty
    QString time;      // relativeTimeShort of the creation time
    QString badge;     // "AI", "User" or "System"
    QString badgeTone; // "ai", "user" or "system" (no colour of its own)
    QString accessibleName;
};
VersionRowTexts versionRowTexts(const EntityVersion &version);
// "AI" in the assistant colour, "User" in sage, anything else "System" without a colour.
QString changeSourceBadgeText(const QString &changeSource);
std::optional<QColor> changeSourceBadgeColor(const QString &changeSource);

// The tint behind a marked block and the accent at its edge (transparent for unchanged blocks).
struct ChangeMarkColors {
    QColor tint;
    QColor accent;
};
ChangeMarkColors changeMarkColors(BlockChange change, const QColor &ink4, const QColor &ink5,
                                  const QColor &warning);

class VersionHistoryPanelModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    struct Seams {
        // Opens the preview of the version; true when it restored the version.
        std::function<QCoro::Task<bool>(EntityVersion version)> openPreview;
        // Closes the panel with its result.
        std::function<void(bool restored)> close;
    };
    VersionHistoryPanelModel(ProviderContainer &container, VersionEntityType kind, QString id, Seams seams,
                             QObject *parent = nullptr);
    ~VersionHistoryPanelModel() override;

    QString state() const { return m_state; }
    QVariantList rows() const;
    QString title() const { return QStringLiteral("Version history"); }
    const std::vector<EntityVersion> &versions() const { return m_versions; }

    // "loading" ("version history"), "errorTitle", "errorMessage", "errorAction", "emptyTitle",
    // "emptyMessage", "close".
    Q_INVOKABLE QString label(const QString &key) const;
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openVersion(int index);
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void rebuild();
    static QCoro::Task<> preview(QPointer<VersionHistoryPanelModel> self, QCoro::Task<bool> opened);

    ProviderContainer &m_container;
    VersionEntityType m_kind;
    QString m_id;
    Seams m_seams;
    QString m_state = QStringLiteral("loading");
    std::vector<EntityVersion> m_versions;
    std::shared_ptr<void> m_watch;
    bool m_previewOpen = false;
};

class VersionPreviewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/editor/public/unified_editor_model.h")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool restoring READ restoring NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle CONSTANT)
    Q_PROPERTY(QString headerTime READ headerTime CONSTANT)
    // "full" for a note (the document is the page), "compact" for a task.
    Q_PROPERTY(QString mode READ mode CONSTANT)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString titleMark READ titleMark NOTIFY changed)
    // Task versions: [{label, value, priority}] for Priority, Due date and Deadline when present.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(bool descriptionLabelShown READ descriptionLabelShown NOTIFY changed)
    Q_PROPERTY(bool noContentShown READ noContentShown NOTIFY changed)
    Q_PROPERTY(QObject *editor READ editorObject NOTIFY changed)
    // The read-only editor over the version's document: the blocks drawn as in the note, chips
    // reading as they do there; null while there is no document.
    Q_PROPERTY(quellory::UnifiedEditorModel *composition READ composition NOTIFY changed)
    // The version's page asks for the wide column.
    Q_PROPERTY(bool pageWide READ pageWide NOTIFY changed)
    // Draws the version's pictures from the service.
    Q_PROPERTY(QObject *imageLoader READ imageLoader CONSTANT)
    // What the version's task blocks show and open their tasks through (an EmbeddedTaskCards).
    Q_PROPERTY(QObject *taskCards READ taskCards CONSTANT)
    // The mark of each block by row key: "modified" or "added"; unchanged blocks are absent.
    Q_PROPERTY(QVariantMap marks READ marks NOTIFY changed)
    Q_PROPERTY(int removedCount READ removedCount NOTIFY changed)
    Q_PROPERTY(QString restoreText READ restoreText NOTIFY changed)
    Q_PROPERTY(QString restoreAccessibleName READ restoreAccessibleName NOTIFY changed)

public:
    struct Seams {
        // The "Restore version?" dialog: true only for Restore.
        std::function<QCoro::Task<bool>()> confirmRestore;
        std::function<QCoro::Task<Note>(QString noteId, QString versionId, std::optional<qint64> expected)>
            restoreNote;
        std::function<QCoro::Task<Task>(QString taskId, qint64 version, std::optional<qint64> expected)>
            restoreTask;
        // Closes the preview; true after a restore (the panel then closes with true as well).
        std::function<void(bool restored)> close;
        std::function<void(const QString &message)> showToast;
        // The failure as an error toast, with Retry when a callback is given.
        std::function<void(std::exception_ptr failure, std::function<void()> retry)> showFailure;
    };
    VersionPreviewModel(ProviderContainer &container, Scheduler &scheduler, VersionEntityType kind,
                        QString id, EntityVersion version, Seams seams, QObject *parent = nullptr);
    ~VersionPreviewModel() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    bool restoring() const { return m_restoring; }
    QString headerTitle() const;
    QString headerTime() const;
    QString mode() const;
    QString titleText() const;
    QString titleMark() const;
    QVariantList fields() const;
    bool descriptionLabelShown() const;
    bool noContentShown() const;
    QObject *editorObject() const;
    BlockEditorView *editorView() const { return m_view; }
    UnifiedEditorModel *composition() const { return m_composition; }
    bool pageWide() const;
    QObject *taskCards() const;
    QObject *imageLoader() const;
    QVariantMap marks() const;
    int removedCount() const { return m_comparison ? m_comparison->removedCount : 0; }
    QString restoreText() const;
    QString restoreAccessibleName() const;
    std::optional<qint64> currentVersion() const { return m_currentVersion; }
    const std::optional<VersionComparison> &comparison() const { return m_comparison; }

    // "back", "loading" ("this version"), "errorMessage" ("Use Retry below."), "retry",
    // "noContent", "removed" ("Content not in this version"), "description", "untitled".
    Q_INVOKABLE QString label(const QString &key) const;
    // The tint and accent of a mark ("modified", "added", "removed") over the theme's colours.
    Q_INVOKABLE QVariantMap markColors(const QString &kind, const QColor &ink4, const QColor &ink5,
                                       const QColor &warning) const;
    Q_INVOKABLE void retry();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    static QCoro::Task<> load(QPointer<VersionPreviewModel> self);
    static QCoro::Task<> runRestore(QPointer<VersionPreviewModel> self, bool ask);
    void showVersion(const std::optional<QString> &stored, const QString &title);
    void compareWith(const std::optional<QString> &stored, const std::optional<QString> &plain,
                     const QString &title, qint64 version);
    void startRestore();

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    VersionEntityType m_kind;
    QString m_id;
    EntityVersion m_version;
    Seams m_seams;
    bool m_loading = true;
    bool m_restoring = false;
    bool m_asking = false;
    std::optional<QString> m_error;
    std::optional<NoteVersionDetail> m_noteDetail;
    std::optional<TaskVersionDetail> m_taskDetail;
    std::unique_ptr<UnifiedEditorController> m_controller;
    BlockEditorView *m_view = nullptr;
    UnifiedEditorModel *m_composition = nullptr;
    MentionLooks *m_looks = nullptr;
    EmbeddedTaskCards *m_taskCards = nullptr;
    std::optional<VersionComparison> m_comparison;
    std::optional<qint64> m_currentVersion;
    int m_generation = 0;
};

} // namespace quellory
