/*
 * Keeps a local copy of the tag list, refreshed whenever the tags provider reports a change, and
 * derives the candidate rows from it on demand. A choice sets the target, merge() starts a
 * detached coroutine, and its outcome comes back as a toast and the form's signals. While a merge
 * runs, choosing, cancelling and merging again do nothing.
 */
#include "features/organisation/tags/screen/merge_tag_form.h"

#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

MergeTagForm::MergeTagForm(ProviderContainer &container, Tag source, std::function<bool()> shown, QObject *parent)
    : QObject(parent), m_container(container), m_source(std::move(source)), m_shown(std::move(shown))
{
    const auto read = [this] {
        const auto state = m_container.read(tagsProvider);
        // Until the provider has a value the list is empty, and so are the candidates.
        m_all = state.hasValue() ? state.value() : TagList{};
    };
    read();
    m_watch = std::make_shared<ProviderSubscription<TagsNotifier::State>>(
        m_container.listen(tagsProvider, [this, read](const auto &, const auto &) {
            read();
            emit changed();
        }));
}

MergeTagForm::~MergeTagForm() = default;

void MergeTagForm::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
}

TagList MergeTagForm::candidateTags() const
{
    TagList candidates;
    for (const auto &tag : filterTagsByQuery(m_all, m_query)) {
        // The source is left out so that a tag can't be chosen as the target of its own merge.
        if (tag->id != m_source.id)
            candidates.push_back(tag);
    }
    return candidates;
}

QVariantList MergeTagForm::candidates() const
{
    QVariantList rows;
    for (const auto &tag : candidateTags())
        rows.push_back(QVariantMap{{QStringLiteral("id"), tag->id},
                                   {QStringLiteral("name"), tag->name},
                                   {QStringLiteral("color"), tag->color.value_or(QStringLiteral("#8A9199"))},
                                   {QStringLiteral("count"), QString::number(tag->usageCount)},
                                   {QStringLiteral("chosen"), m_target == tag->id}});
    return rows;
}

void MergeTagForm::choose(const QString &tagId)
{
    if (m_merging)
        return;
    m_target = tagId;
    emit changed();
}

void MergeTagForm::activate(const QString &tagId)
{
    if (m_target == tagId && canMerge())
        merge();
}

void MergeTagForm::cancel()
{
    if (m_merging)
        return;
    m_merged = false;
    emit finished();
}

void MergeTagForm::merge()
{
    if (!canMerge())
        return;
    // The name is looked up now because m_all may be replaced while the request runs. It stays
    // empty if the target has left the list.
    QString targetName;
    for (const auto &tag : m_all) {
        if (tag->id == *m_target)
            targetName = tag->name;
    }
    // Set before the coroutine starts, so a second call stops at canMerge().
    m_merging = true;
    emit changed();
    detach(runMerge(this, &m_container, *m_target, targetName, m_source.id), QStringLiteral("MergeTagDialog.merge"));
}

QCoro::Task<> MergeTagForm::runMerge(QPointer<MergeTagForm> self, ProviderContainer *container, QString targetId,
                                     QString targetName, QString sourceId)
{
    // The parameters are held by value and the function is static, so the coroutine can outlast
    // the form; up to the check of self it uses only the container.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    std::exception_ptr failure;
    std::optional<MergeTagsResponse> merged;
    try {
        merged = co_await container->notifier(tagMutationsProvider).mergeTags(targetId, {sourceId});
    } catch (...) {
        failure = std::current_exception();
    }
    // self is tested first because m_shown lives inside it. With the form gone or the dialog
    // closed, the result is dropped without a toast.
    if (!self || (self->m_shown && !self->m_shown()))
        co_return;
    if (failure) {
        self->m_merging = false;
        showFailureToast(*toasts, failure);
        emit self->changed();
        co_return;
    }
    Tag target = merged->tag;
    if (target.name.isEmpty())
        target.name = targetName;
    toasts->show(mergedToast(target));
    self->m_merging = false;
    // Set before finished() so that a listener reading merged() there sees true.
    self->m_merged = true;
    emit self->changed();
    emit self->finished();
}

} // namespace quellory
