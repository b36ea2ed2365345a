#include "features/notes/versions/version_history_models.h"

#include "core/api/api_error.h"
#include "core/time/date_labels.h"
#include "core/types/small_helpers.h"
#include "features/attachments/public/private_images.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/notes/public/embedded_task_card.h"
#include "features/notes/public/mention_sources.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/page/note_page_menu.h"
#include "features/notes/versions/version_detail_providers.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/public/version_history.h"
#include "platform/async/detach.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QColor kAssistantColor(0xC7, 0x94, 0x72);
const QColor kSage(0x7A, 0x85, 0x60);
const QColor kAmber(0xD9, 0x9C, 0x3B);

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

bool isConflict(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.statusCode == 409;
    } catch (...) {
        return false;
    }
}

QString failureTypeName(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return errorTypeName(error);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The current copy for the comparison; none when it cannot be read (logged).
QCoro::Task<std::optional<Note>> currentNoteForDiff(ProviderContainer *container, QString id)
{
    std::exception_ptr failure;
    try {
        std::optional<Note> note = co_await container->readFuture(noteDetailFullProvider(id));
        co_return note;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[VersionPreviewSheet] Full note fetch for diff failed: ") + failureText(failure));
    co_return std::nullopt;
}

QCoro::Task<std::optional<Task>> currentTaskForDiff(ProviderContainer *container, QString id)
{
    std::exception_ptr failure;
    try {
        std::optional<Task> task = co_await container->readFuture(taskDetailByIdProvider(id));
        co_return task;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[VersionPreviewSheet] Full task fetch for diff failed: ") +
            failureTypeName(failure));
    co_return std::nullopt;
}

QString priorityLabel(const std::optional<QString> &word)
{
    if (!word)
        return {};
    if (*word == u"low")
        return QStringLiteral("Low");
    if (*word == u"medium")
        return QStringLiteral("Medium");
    if (*word == u"high")
        return QStringLiteral("High");
    return {};
}

} // namespace

QString changeSourceBadgeText(const QString &changeSource)
{
    if (changeSource == u"ai")
        return QStringLiteral("AI");
    if (changeSource == u"user")
        return QStringLiteral("User");
    return QStringLiteral("System");
}

std::optional<QColor> changeSourceBadgeColor(const QString &changeSource)
{
    if (changeSource == u"ai")
        return kAssistantColor;
    if (changeSource == u"user")
        return kSage;
    return std::nullopt;
}

VersionRowTexts versionRowTexts(const EntityVersion &version)
{
    VersionRowTexts texts;
    texts.title = trimText(version.displayTitle.value_or(version.title));
    if (texts.title.isEmpty())
        texts.title = QStringLiteral("Untitled");
    texts.time = relativeTimeShort(version.createdAt);
    texts.badge = changeSourceBadgeText(version.changeSource);
    texts.badgeTone = version.changeSource == u"ai" || version.changeSource == u"user"
                          ? version.changeSource
                          : QStringLiteral("system");
    texts.accessibleName = QStringLiteral("Version ") + QString::number(version.version) +
                           QStringLiteral(": ") + texts.title + QStringLiteral(", ") + texts.time +
                           QStringLiteral(", edited by ") + version.changeSource +
                           QStringLiteral(". Tap to preview.");
    return texts;
}

ChangeMarkColors changeMarkColors(BlockChange change, const QColor &ink4, const QColor &ink5,
                                  const QColor &warning)
{
    switch (change) {
    case BlockChange::removed:
        return {withAlpha(ink5, 0.06), ink4};
    case BlockChange::modified:
        return {withAlpha(kAmber, 0.10), warning};
    case BlockChange::added:
        return {withAlpha(kSage, 0.08), kSage};
    case BlockChange::unchanged:
        break;
    }
    return {Qt::transparent, Qt::transparent};
}

// The panel.

VersionHistoryPanelModel::VersionHistoryPanelModel(ProviderContainer &container, VersionEntityType kind,
                                                   QString id, Seams seams, QObject *parent)
    : QObject(parent), m_container(container), m_kind(kind), m_id(std::move(id)), m_seams(std::move(seams))
{
    using Sub = ProviderSubscription<AsyncValue<std::vector<EntityVersion>>>;
    // A panel opened again while the last one's list still lives shows the versions saved since.
    if (m_container.exists(versionHistoryProvider(VersionHistoryKey{m_kind, m_id})))
        m_container.invalidate(versionHistoryProvider(VersionHistoryKey{m_kind, m_id}));
    m_watch =
        std::make_shared<Sub>(m_container.listen(versionHistoryProvider(VersionHistoryKey{m_kind, m_id}),
                                                 [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

VersionHistoryPanelModel::~VersionHistoryPanelModel() = default;

void VersionHistoryPanelModel::rebuild()
{
    const auto loaded = m_container.read(versionHistoryProvider(VersionHistoryKey{m_kind, m_id}));
    if (loaded.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (loaded.hasError()) {
        m_state = QStringLiteral("error");
    } else {
        m_versions = loaded.value();
        m_state = m_versions.empty() ? QStringLiteral("empty") : QStringLiteral("list");
    }
    emit changed();
}

QVariantList VersionHistoryPanelModel::rows() const
{
    QVariantList rows;
    if (m_state != u"list")
        return rows;
    const int count = int(m_versions.size());
    for (int index = 0; index < count; ++index) {
        const EntityVersion &version = m_versions[std::size_t(index)];
        const VersionRowTexts texts = versionRowTexts(version);
        const std::optional<QColor> badgeColor = changeSourceBadgeColor(version.changeSource);
        rows.append(
            QVariantMap{{QStringLiteral("id"), version.id},
                        {QStringLiteral("title"), texts.title},
                        {QStringLiteral("time"), texts.time},
                        {QStringLiteral("badge"), texts.badge},
                        {QStringLiteral("badgeTone"), texts.badgeTone},
                        {QStringLiteral("badgeColor"), badgeColor ? QVariant(*badgeColor) : QVariant()},
                        {QStringLiteral("accessibleName"), texts.accessibleName},
                        {QStringLiteral("first"), index == 0},
                        {QStringLiteral("last"), index == count - 1}});
    }
    return rows;
}

QString VersionHistoryPanelModel::label(const QString &key) const
{
    if (key == u"loading")
        return QStringLiteral("version history");
    if (key == u"errorTitle")
        return QStringLiteral("Failed to load version history");
    if (key == u"errorMessage")
        return QStringLiteral("Check your connection and try again.");
    if (key == u"errorAction")
        return QStringLiteral("Try again");
    if (key == u"emptyTitle")
        return QStringLiteral("No previous versions");
    if (key == u"emptyMessage")
        return QStringLiteral("History is saved automatically when edits are made.");
    if (key == u"close")
        return QStringLiteral("Close");
    return {};
}

void VersionHistoryPanelModel::retry()
{
    m_container.invalidate(versionHistoryProvider(VersionHistoryKey{m_kind, m_id}));
    rebuild();
}

void VersionHistoryPanelModel::openVersion(int index)
{
    if (index < 0 || index >= int(m_versions.size()) || !m_seams.openPreview || m_previewOpen)
        return;
    m_previewOpen = true;
    detach(preview(QPointer<VersionHistoryPanelModel>(this),
                   m_seams.openPreview(m_versions[std::size_t(index)])),
           QStringLiteral("VersionHistoryPanel"));
}

QCoro::Task<> VersionHistoryPanelModel::preview(QPointer<VersionHistoryPanelModel> self,
                                                QCoro::Task<bool> opened)
{
    const bool restored = co_await std::move(opened);
    if (!self)
        co_return;
    self->m_previewOpen = false;
    if (restored && self->m_seams.close)
        self->m_seams.close(true);
}

void VersionHistoryPanelModel::close()
{
    if (m_seams.close)
        m_seams.close(false);
}

// The preview.

VersionPreviewModel::VersionPreviewModel(ProviderContainer &container, Scheduler &scheduler,
                                         VersionEntityType kind, QString id, EntityVersion version,
                                         Seams seams, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_kind(kind), m_id(std::move(id)),
      m_version(std::move(version)), m_seams(std::move(seams)), m_looks(new EditorMentionLooks(container, this)),
      m_taskCards(containerTaskCards(container, this))
{
    detach(load(QPointer<VersionPreviewModel>(this)), QStringLiteral("VersionPreviewSheet"));
}

VersionPreviewModel::~VersionPreviewModel()
{
    // The rows may still show the blocks while the sheet is taken down; the view goes after them.
    if (m_composition) {
        m_composition->deleteLater();
        m_composition = nullptr;
    }
    if (m_view) {
        m_view->setParent(nullptr);
        m_view->deleteLater();
        m_view = nullptr;
    }
}

QCoro::Task<> VersionPreviewModel::load(QPointer<VersionPreviewModel> self)
{
    const int generation = ++self->m_generation;
    self->m_loading = true;
    self->m_error.reset();
    emit self->changed();
    ProviderContainer *container = &self->m_container;
    const VersionDetailKey key = versionDetailKey(self->m_kind, self->m_id, self->m_version);
    const bool note = self->m_kind == VersionEntityType::note;
    const auto current = [&] { return self && self->m_generation == generation; };
    try {
        if (note) {
            if (generation > 1)
                container->invalidate(noteVersionDetailProvider(key));
            auto detail = container->readFuture(noteVersionDetailProvider(key));
            QCoro::Task<std::optional<Note>> item = currentNoteForDiff(container, key.itemId);
            NoteVersionDetail version = co_await std::move(detail);
            std::optional<Note> now = co_await std::move(item);
            if (!current())
                co_return;
            self->m_noteDetail = version;
            self->showVersion(version.contentDelta, version.title);
            if (now && !self->m_error)
                self->compareWith(now->contentDelta, now->content, now->title, now->version);
        } else {
            if (generation > 1)
                container->invalidate(taskVersionDetailProvider(key));
            auto detail = container->readFuture(taskVersionDetailProvider(key));
            QCoro::Task<std::optional<Task>> item = currentTaskForDiff(container, key.itemId);
            TaskVersionDetail version = co_await std::move(detail);
            std::optional<Task> now = co_await std::move(item);
            if (!current())
                co_return;
            self->m_taskDetail = version;
            self->showVersion(version.descriptionDelta, version.title);
            if (now && !self->m_error)
                self->compareWith(now->extras->descriptionDelta, now->description, now->title, now->version);
        }
        self->m_loading = false;
        emit self->changed();
        co_return;
    } catch (...) {
    }
    if (!current())
        co_return;
    self->m_loading = false;
    self->m_error = QString::fromLatin1(kVersionLoadFailedText);
    emit self->changed();
}

void VersionPreviewModel::showVersion(const std::optional<QString> &stored, const QString &)
{
    if (m_view) {
        m_view->setParent(nullptr);
        m_view->deleteLater();
        m_view = nullptr;
    }
    m_controller.reset();
    m_comparison.reset();
    const PreparedVersionContent prepared = prepareVersionContent(stored);
    if (prepared.error) {
        m_error = prepared.error;
        return;
    }
    if (!prepared.decoded)
        return;
    m_controller = std::make_unique<UnifiedEditorController>(*prepared.decoded, m_scheduler);
    m_view = new BlockEditorView(m_controller->editorState(), this);
    m_view->setReadOnly(true);
    UnifiedEditorParts parts;
    parts.looks = m_looks;
    m_composition = new UnifiedEditorModel(
        *m_view, m_scheduler, m_kind == VersionEntityType::note ? UnifiedEditorModel::Variant::full
                                                                : UnifiedEditorModel::Variant::compact,
        m_kind == VersionEntityType::note ? QStringLiteral("note") : QStringLiteral("task"), std::move(parts), this);
}

void VersionPreviewModel::compareWith(const std::optional<QString> &stored,
                                      const std::optional<QString> &plain, const QString &title,
                                      qint64 version)
{
    const editor::Document now = loadEditorDocument(UnifiedEditorController::loadContent(stored, plain));
    m_currentVersion = version;
    const QString versionTitle = m_noteDetail   ? m_noteDetail->title
                                 : m_taskDetail ? m_taskDetail->title
                                                : QString();
    m_comparison = compareVersionDocuments(m_controller ? &m_controller->editorState().document() : nullptr,
                                           now, versionTitle, title);
}

QString VersionPreviewModel::headerTitle() const
{
    return QStringLiteral("Version ") + QString::number(m_version.version);
}

QString VersionPreviewModel::headerTime() const
{
    return relativeTimeShort(m_version.createdAt);
}

QObject *VersionPreviewModel::taskCards() const
{
    return m_taskCards;
}

QObject *VersionPreviewModel::imageLoader() const
{
    return m_container.read(privateImageLoaderProvider).get();
}

QString VersionPreviewModel::mode() const
{
    return m_kind == VersionEntityType::note ? QStringLiteral("full") : QStringLiteral("compact");
}

QString VersionPreviewModel::titleText() const
{
    if (m_kind == VersionEntityType::note)
        return m_noteDetail ? m_noteDetail->title : QString();
    const QString title = m_taskDetail ? m_taskDetail->title : QString();
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

QString VersionPreviewModel::titleMark() const
{
    return m_comparison && m_comparison->titleChanged ? QStringLiteral("modified")
                                                      : QStringLiteral("unchanged");
}

QVariantList VersionPreviewModel::fields() const
{
    QVariantList rows;
    if (!m_taskDetail)
        return rows;
    const auto row = [&rows](const QString &label, const QString &value, const QString &priority) {
        rows.append(QVariantMap{{QStringLiteral("label"), label},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("priority"), priority}});
    };
    if (const QString priority = priorityLabel(m_taskDetail->priority); !priority.isEmpty())
        row(QStringLiteral("Priority"), priority, *m_taskDetail->priority);
    if (m_taskDetail->dueDate)
        row(QStringLiteral("Due date"), formatMonthDayYear(m_taskDetail->dueDate->toLocal()), QString());
    // A deadline is a day: its fields as stored, never moved into the local zone.
    if (m_taskDetail->deadline)
        row(QStringLiteral("Deadline"), formatMonthDayYear(*m_taskDetail->deadline), QString());
    return rows;
}

bool VersionPreviewModel::descriptionLabelShown() const
{
    return m_kind == VersionEntityType::task && m_taskDetail && (m_view || removedCount() > 0);
}

bool VersionPreviewModel::noContentShown() const
{
    if (m_loading || m_error || m_view)
        return false;
    return m_kind == VersionEntityType::note ? m_noteDetail.has_value() : descriptionLabelShown();
}

QObject *VersionPreviewModel::editorObject() const
{
    return m_view;
}

bool VersionPreviewModel::pageWide() const
{
    return m_view && notePageWidthOf(m_view->state().document()) == NotePageWidth::wide;
}

QVariantMap VersionPreviewModel::marks() const
{
    QVariantMap marks;
    if (!m_comparison || !m_view)
        return marks;
    for (const auto &[id, change] : m_comparison->blockMarks) {
        if (change != BlockChange::unchanged)
            marks.insert(BlockEditorView::keyOfId(id), blockChangeName(change));
    }
    return marks;
}

QString VersionPreviewModel::restoreText() const
{
    return m_restoring ? QStringLiteral("Restoring…") : QStringLiteral("Restore this version");
}

QString VersionPreviewModel::restoreAccessibleName() const
{
    return m_restoring ? QStringLiteral("Restoring version") : QStringLiteral("Restore this version");
}

QString VersionPreviewModel::label(const QString &key) const
{
    if (key == u"back")
        return QStringLiteral("Back");
    if (key == u"loading")
        return QStringLiteral("this version");
    if (key == u"errorMessage")
        return QStringLiteral("Use Retry below.");
    if (key == u"retry")
        return QStringLiteral("Retry");
    if (key == u"noContent")
        return QStringLiteral("No content in this version");
    if (key == u"removed")
        return QStringLiteral("Content not in this version");
    if (key == u"description")
        return QStringLiteral("Description");
    return {};
}

QVariantMap VersionPreviewModel::markColors(const QString &kind, const QColor &ink4, const QColor &ink5,
                                            const QColor &warning) const
{
    BlockChange change = BlockChange::unchanged;
    if (kind == u"modified")
        change = BlockChange::modified;
    else if (kind == u"added")
        change = BlockChange::added;
    else if (kind == u"removed")
        change = BlockChange::removed;
    const ChangeMarkColors colors = changeMarkColors(change, ink4, ink5, warning);
    return {{QStringLiteral("tint"), colors.tint}, {QStringLiteral("accent"), colors.accent}};
}

void VersionPreviewModel::retry()
{
    if (m_restoring)
        return;
    detach(load(QPointer<VersionPreviewModel>(this)), QStringLiteral("VersionPreviewSheet"));
}

void VersionPreviewModel::restore()
{
    if (m_restoring || m_asking)
        return;
    detach(runRestore(QPointer<VersionPreviewModel>(this), true), QStringLiteral("VersionPreviewSheet"));
}

void VersionPreviewModel::back()
{
    if (m_seams.close)
        m_seams.close(false);
}

QCoro::Task<> VersionPreviewModel::runRestore(QPointer<VersionPreviewModel> self, bool ask)
{
    if (ask) {
        self->m_asking = true;
        const bool confirmed = self->m_seams.confirmRestore ? co_await self->m_seams.confirmRestore() : false;
        if (!self)
            co_return;
        self->m_asking = false;
        if (!confirmed)
            co_return;
    }
    if (self->m_restoring)
        co_return;
    self->m_restoring = true;
    emit self->changed();
    const QString id = self->m_id;
    const QString versionId = self->m_version.id;
    const std::optional<qint64> expected = self->m_currentVersion;
    std::exception_ptr failure;
    try {
        if (self->m_kind == VersionEntityType::note)
            co_await self->m_seams.restoreNote(id, versionId, expected);
        else
            co_await self->m_seams.restoreTask(id, self->m_version.version, expected);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (self->m_seams.showToast)
            self->m_seams.showToast(QStringLiteral("Version restored"));
        if (self->m_seams.close)
            self->m_seams.close(true);
        co_return;
    }
    self->m_restoring = false;
    emit self->changed();
    // The item changed meanwhile and has been read again: nothing to retry, back to the list.
    const bool conflict = isConflict(failure);
    std::function<void()> retry;
    if (!conflict)
        retry = [self] {
            if (self)
                detach(runRestore(self, false), QStringLiteral("VersionPreviewSheet"));
        };
    if (self->m_seams.showFailure)
        self->m_seams.showFailure(failure, std::move(retry));
    if (conflict && self->m_seams.close)
        self->m_seams.close(false);
}

} // namespace quellory
