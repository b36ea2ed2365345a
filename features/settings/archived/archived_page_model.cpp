#include "features/settings/archived/archived_page_model.h"

#include "platform/providers/providers.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"
#include "ui/toast/toast_controller.h"

#include <QVariantMap>

namespace quellory {

namespace {

// Runs one row action and, when the row was taken off the page meanwhile, lets its controller go
// once the flow that awaits the action has had its say (its toast).
QCoro::Task<> tracked(std::shared_ptr<ArchivedPageModel::RowFlow> flow, std::function<QCoro::Task<>()> work)
{
    // Counted before the work starts: an optimistic change takes the row off the page at once.
    ++flow->running;
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (--flow->running == 0 && flow->retired)
        flow->retired->deleteLater();
    if (failure)
        std::rethrow_exception(failure);
}

QVariantMap rowMap(ArchiveItemRowController *controller, const ArchivedRowEntry &entry)
{
    return {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)},
            {QStringLiteral("icon"), entry.icon},
            {QStringLiteral("initials"), entry.initials},
            {QStringLiteral("dotColor"), entry.dotColor}};
}

} // namespace

ArchivedPageModel::ArchivedPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    m_page.setParent(this);
    m_errorState.setParent(this);
}

ArchivedPageModel::~ArchivedPageModel() = default;

ViewContext ArchivedPageModel::viewContext() const
{
    return ViewContext(this, m_container);
}

void ArchivedPageModel::back()
{
    if (m_seams.go)
        m_seams.go(m_page.backLocation());
}

void ArchivedPageModel::runHeaderAction()
{
    if (m_runHeaderAction)
        m_runHeaderAction();
}

void ArchivedPageModel::setTexts(const QString &title, const QString &emptyText, const QString &emptyIcon)
{
    m_page.setTitle(title);
    m_page.setEmptyText(emptyText);
    m_page.setEmptyIcon(emptyIcon);
}

void ArchivedPageModel::setState(const QString &state)
{
    if (state == u"loading" && !m_skeleton)
        m_skeleton =
            std::make_unique<SkeletonLoader>(m_container.scheduler(), m_page.skeletonLabel(), false, this);
    std::unique_ptr<SkeletonLoader> gone;
    if (state != u"loading")
        gone = std::move(m_skeleton);
    if (gone)
        gone->retire();
    if (m_state == state && !gone)
        return;
    m_state = state;
    emit stateChanged();
}

void ArchivedPageModel::showLoading()
{
    clearRows();
    m_page.setLoading(true);
    setState(QStringLiteral("loading"));
}

void ArchivedPageModel::showError(std::exception_ptr error, std::function<void()> retry)
{
    clearRows();
    m_errorState.setRetry(std::move(retry));
    m_errorState.setError(std::move(error));
    setState(QStringLiteral("error"));
}

void ArchivedPageModel::showRows(std::vector<ArchivedRowEntry> rows)
{
    clearRows();
    const ViewContext context = viewContext();
    ArchiveItemActions shared;
    shared.confirm = m_seams.confirm;
    shared.showSuccessToast = [context](QString message, std::chrono::milliseconds duration) {
        if (ToastController *controller = context.toastController()) {
            Toast toast;
            toast.message = std::move(message);
            toast.tone = ToastTone::success;
            toast.duration = duration;
            ToastQueue::show(*controller, std::move(toast));
        }
    };
    shared.showErrorToastFor = [context](std::exception_ptr failure) { showErrorToastFor(context, failure); };
    for (const ArchivedRowEntry &entry : rows) {
        ArchiveItemActions actions = shared;
        // The pulse comes before the work: for a delete, once the user has confirmed.
        auto flow = std::make_shared<RowFlow>();
        actions.restore = [this, flow, restore = entry.restore] {
            hapticFeedback();
            return tracked(flow, restore);
        };
        actions.remove = [this, flow, remove = entry.remove] {
            hapticFeedback();
            return tracked(flow, remove);
        };
        auto *controller = new ArchiveItemRowController(entry.texts, std::move(actions), this);
        m_controllers.push_back(controller);
        m_flows.push_back(flow);
        m_rowMaps.append(rowMap(controller, entry));
    }
    // The rows exist before the page counts them, so that every row view finds its row.
    m_page.setLoading(false);
    m_page.setItemCount(int(rows.size()));
    setState(QStringLiteral("loaded"));
}

void ArchivedPageModel::setHeaderAction(const QString &label, std::function<void()> action)
{
    m_runHeaderAction = std::move(action);
    if (m_headerAction == label)
        return;
    m_headerAction = label;
    emit stateChanged();
}

void ArchivedPageModel::hapticFeedback() const
{
    const Haptics haptics = m_container.read(hapticsProvider);
    if (haptics.selection)
        haptics.selection();
}

void ArchivedPageModel::clearRows()
{
    // The row views go first. A row whose action still runs keeps its controller until the action is
    // done, so that its flow can still say how it went (its toast comes after the list dropped the
    // item); the others go once control is back in the event loop, after their views.
    m_page.setItemCount(0);
    for (std::size_t i = 0; i < m_controllers.size(); ++i) {
        if (m_flows[i]->running > 0)
            m_flows[i]->retired = m_controllers[i];
        else
            m_controllers[i]->deleteLater();
    }
    m_controllers.clear();
    m_flows.clear();
    m_rowMaps.clear();
}

} // namespace quellory
