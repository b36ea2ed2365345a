/*
 * Backs the archive pages with two independent objects. The page model stores what the page sets
 * and derives the subtitle and the content state from the loading flag and the item count. The row
 * controller runs restore and delete as detached coroutines and reports through callbacks the page
 * supplied. Either coroutine may outlast its row, so it works on copies and checks that the row
 * still exists before reporting.
 */
#include "ui/widgets/archive_list_page.h"

#include "platform/async/detach.h"

#include <QPointer>

namespace quellory {

namespace {

inline constexpr auto deleteConfirmLabel = "Delete";
inline constexpr auto deleteDefaultMessage = "This cannot be undone.";

} // namespace

QString archiveItemCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

ArchiveListPageModel::ArchiveListPageModel(QObject *parent) : QObject(parent) {}

template <typename T> void ArchiveListPageModel::assign(T &field, const T &value)
{
    // Setting an equal value emits nothing. One signal serves all properties, so a new count also
    // refreshes the subtitle and the content.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ArchiveListPageModel::setTitle(const QString &title)
{
    assign(m_title, title);
}

void ArchiveListPageModel::setEmptyText(const QString &text)
{
    assign(m_emptyText, text);
}

void ArchiveListPageModel::setEmptyIcon(const QString &icon)
{
    assign(m_emptyIcon, icon);
}

void ArchiveListPageModel::setItemCount(int count)
{
    assign(m_itemCount, count);
}

void ArchiveListPageModel::setLoading(bool loading)
{
    assign(m_loading, loading);
}

QString ArchiveListPageModel::subtitle() const
{
    return m_loading ? QString() : archiveItemCountText(m_itemCount);
}

ArchiveListPageModel::Content ArchiveListPageModel::content() const
{
    // Loading wins over the count: 3 items with loading set still show the skeleton.
    if (m_loading)
        return Content::Loading;
    return m_itemCount > 0 ? Content::Items : Content::Empty;
}

ArchiveItemRowController::ArchiveItemRowController(Texts texts, ArchiveItemActions actions, QObject *parent)
    : QObject(parent), m_texts(std::move(texts)), m_actions(std::move(actions))
{
}

void ArchiveItemRowController::restore()
{
    detach(restoreNow(), QStringLiteral("ArchiveItemRow"));
}

void ArchiveItemRowController::remove()
{
    detach(removeNow(), QStringLiteral("ArchiveItemRow"));
}

QCoro::Task<> ArchiveItemRowController::restoreNow()
{
    // Becomes null when the row is destroyed, which can happen while the coroutine is suspended.
    const QPointer<ArchiveItemRowController> self(this);
    // The copy in the coroutine frame keeps the callbacks and whatever they captured alive until
    // the await ends, even if the row and its m_actions are gone.
    const ArchiveItemActions actions = m_actions;
    const QString title = m_texts.title;
    std::exception_ptr failure;
    try {
        // An action left empty throws std::bad_function_call here, which is reported like any
        // other failure.
        co_await actions.restore();
    } catch (...) {
        failure = std::current_exception();
    }
    // The user may have left the page while it ran.
    if (!self)
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }
    if (actions.showSuccessToast)
        actions.showSuccessToast(QStringLiteral("Restored ") + title, kArchiveRestoredToastDuration);
}

QCoro::Task<> ArchiveItemRowController::removeNow()
{
    const QPointer<ArchiveItemRowController> self(this);
    const ArchiveItemActions actions = m_actions;
    const Texts texts = m_texts;
    std::exception_ptr failure;
    try {
        // An empty title skips the question and goes straight to the removal.
        if (!texts.deleteConfirmTitle.isEmpty()) {
            const QString message = texts.deleteConfirmMessage.isEmpty()
                                        ? QString::fromLatin1(deleteDefaultMessage)
                                        : texts.deleteConfirmMessage;
            // Stays false when the page gave no confirm callback, so a row that has a title to ask
            // with is then not deleted.
            bool confirmed = false;
            if (actions.confirm)
                confirmed = co_await actions.confirm(QString::fromLatin1(deleteConfirmLabel), message,
                                                     texts.deleteConfirmTitle);
            // Leaving the page while the question is open cancels the delete, even if the answer
            // is yes. Once the removal below has started, leaving only suppresses the error
            // report.
            if (!confirmed || !self)
                co_return;
        }
        co_await actions.remove();
    } catch (...) {
        failure = std::current_exception();
    }
    // Success is silent here, unlike restoring, which shows a toast.
    if (self && failure)
        fail(failure);
}

void ArchiveItemRowController::fail(std::exception_ptr failure)
{
    if (m_actions.showErrorToastFor)
        m_actions.showErrorToastFor(failure);
}

} // namespace quellory
