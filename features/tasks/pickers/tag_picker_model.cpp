/*
 * Turns the loaded tags and the search text into rows, and the user's choices into queued saves of
 * the whole selection. New provider states and query edits both end in rebuild(), which filters
 * the tags, decides on the create row and then signals the change. A chosen row leads to toggle()
 * or startCreate(); either way the selection changes first and enqueueSave() follows. The queue
 * sits in a shared SaveChain drained by one coroutine at a time, so it can outlast the model.
 */
#include "features/tasks/pickers/tag_picker_model.h"

#include "features/organisation/public/tags_page_rules.h"
#include "features/organisation/public/tag_collections.h"
#include "features/tasks/public/picker_rows.h"
#include "features/tasks/pickers/trigger_popup_model.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QVariantMap>

#include <deque>

namespace quellory {

// The pending saves, apart from the picker: saves queued before it closed still run after it.
struct TagPickerModel::SaveChain {
    // One save: the full selection as it was when queued, and the step that takes the change back
    // if saving fails.
    struct Pending {
        QStringList tagIds;
        std::function<void(TagPickerModel &)> undo;
    };
    std::function<QCoro::Task<>(QStringList)> save;
    QPointer<TagPickerModel> picker;
    std::deque<Pending> pending;
    bool running = false;
};

TagPickerModel::TagPickerModel(ProviderContainer &container, QStringList selected, Ports ports, QObject *parent)
    : PickerListModel(parent), m_container(container), m_ports(std::move(ports)), m_selected(std::move(selected)),
      m_chain(std::make_shared<SaveChain>())
{
    // A copy, because m_ports goes away with the picker while queued saves still need the
    // callback.
    m_chain->save = m_ports.save;
    m_chain->picker = this;
    const auto take = [this](const TagsNotifier::State &state) {
        // A value wins over an error: a state holding both still shows its tags, and only an error
        // without a value counts as failed.
        m_loading = !state.hasValue() && !state.hasError();
        m_failed = !state.hasValue() && state.hasError();
        m_tags = state.hasValue() ? state.value() : TagList{};
        rebuild();
    };
    m_subscription = watchState(m_container, tagsProvider, take);
}

TagPickerModel::~TagPickerModel() = default;

void TagPickerModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_navigation.queryChanged();
    rebuild();
}

void TagPickerModel::rebuild()
{
    // The rows and the create flag must be set before keepWithin(), because rowCount() is computed
    // from them.
    m_rows = filterTagsByQuery(m_tags, m_query);
    m_createOffered = !m_loading && !m_failed && canOfferTagCreate(m_tags, m_query);
    QStringList labels;
    for (const auto &tag : m_rows)
        labels.push_back(tag->name);
    if (m_createOffered)
        labels.push_back(m_query);
    m_navigation.keepWithin(rowCount());
    m_navigation.built(labels, m_query);
    emit changed();
}

int TagPickerModel::rowCount() const
{
    if (m_loading || m_failed)
        return 0;
    // The create row comes last: with 3 matching tags it has index 3 and the count is 4.
    return int(m_rows.size()) + (m_createOffered ? 1 : 0);
}

QString TagPickerModel::status() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (m_failed)
        return QStringLiteral("error");
    return rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

QString TagPickerModel::emptyText() const
{
    return m_tags.empty() ? QStringLiteral("No tags yet. Type a name to make one.")
                          : QStringLiteral("No tag matches that.");
}

QVariantList TagPickerModel::swatches() const
{
    QVariantList swatches;
    for (const ColorSwatch &swatch : colorSwatches(m_newTagColor))
        swatches.push_back(QVariantMap{{QStringLiteral("color"), swatch.color.value_or(QString())},
                                       {QStringLiteral("label"), swatch.label},
                                       {QStringLiteral("selected"), swatch.selected}});
    return swatches;
}

QVariantList TagPickerModel::rows() const
{
    QVariantList rows;
    if (m_loading || m_failed)
        return rows;
    // The size is read before the row is appended, so it equals that row's own index.
    for (const auto &tag : m_rows)
        rows.push_back(QVariantMap{{QStringLiteral("kind"), QStringLiteral("tag")},
                                   {QStringLiteral("id"), tag->id},
                                   {QStringLiteral("label"), tag->name},
                                   {QStringLiteral("color"), tag->color ? entityColorOrDefault(*tag->color).name()
                                                                        : QString()},
                                   {QStringLiteral("selected"), m_selected.contains(tag->id)},
                                   {QStringLiteral("highlighted"), rows.size() == highlight()}});
    if (m_createOffered)
        rows.push_back(QVariantMap{{QStringLiteral("kind"), QStringLiteral("create")},
                                   {QStringLiteral("id"), QString()},
                                   {QStringLiteral("label"), normalizeTagName(m_query)},
                                   {QStringLiteral("color"), m_newTagColor.value_or(QString())},
                                   {QStringLiteral("selected"), false},
                                   {QStringLiteral("highlighted"), rows.size() == highlight()}});
    return rows;
}

void TagPickerModel::chooseColor(const QString &color)
{
    m_newTagColor = color.isEmpty() ? std::nullopt : std::optional<QString>(color);
    emit changed();
}

void TagPickerModel::chooseRow(int index)
{
    // rowCount() is 0 while loading or failed, so nothing can be chosen then, and an index past
    // m_rows can only mean the create row.
    if (index < 0 || index >= rowCount())
        return;
    if (std::size_t(index) < m_rows.size())
        toggle(m_rows[std::size_t(index)]->id);
    else
        startCreate();
}

void TagPickerModel::toggle(const QString &tagId)
{
    pickerHaptic(m_container);
    // The same flip makes the change and undoes it. With a and b ticked, flipping a leaves b;
    // flipping it again gives b, a, so the id returns at the end. The id is captured by value
    // because the undo runs later.
    const auto flip = [tagId](TagPickerModel &picker) {
        if (!picker.m_selected.removeOne(tagId))
            picker.m_selected.push_back(tagId);
    };
    flip(*this);
    rebuild();
    // Has to follow the flip, since the queue copies m_selected as it is now.
    enqueueSave(flip);
}

void TagPickerModel::startCreate()
{
    if (m_busy || (m_ports.shown && !m_ports.shown()))
        return;
    const QString name = normalizeTagName(m_query);
    if (name.isEmpty())
        return;
    // A name that already exists is toggled like its row instead of being created a second time.
    if (const std::optional<Tag> existing = findTagByName(m_tags, name)) {
        toggle(existing->id);
        return;
    }
    m_busy = true;
    emit changed();
    detach(runCreate(this, CreateTagRequest{.name = name, .color = m_newTagColor}), QStringLiteral("TagPicker.create"));
}

// Static and given a QPointer, so that after the wait it can find out whether the picker still
// exists before touching it.
QCoro::Task<> TagPickerModel::runCreate(QPointer<TagPickerModel> self, CreateTagRequest request)
{
    std::optional<Tag> created;
    std::exception_ptr failure;
    try {
        created = co_await self->m_ports.create(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the shown check, so a covered picker does not stay busy for good.
    self->m_busy = false;
    emit self->changed();
    if (self->m_ports.shown && !self->m_ports.shown())
        co_return;
    if (failure) {
        self->showFailure(failure);
        co_return;
    }
    if (!created)
        co_return;
    pickerHaptic(self->m_container);
    const QString id = created->id;
    if (!self->m_selected.contains(id))
        self->m_selected.push_back(id);
    self->m_newTagColor.reset();
    // Emptied before the signal: if the search field answers by writing back its empty text,
    // setQuery() sees no change and returns.
    self->m_query.clear();
    emit self->searchCleared();
    self->rebuild();
    // Undoing only unticks the id; the created tag itself remains.
    self->enqueueSave([id](TagPickerModel &picker) { picker.m_selected.removeOne(id); });
}

void TagPickerModel::enqueueSave(std::function<void(TagPickerModel &)> undo)
{
    m_chain->pending.push_back({m_selected, std::move(undo)});
    // The flag is set before the call because a QCoro task runs at once up to its first
    // suspension. Set afterwards, it could overwrite the false of a chain that had already
    // finished, and later saves would never start.
    if (!m_chain->running) {
        m_chain->running = true;
        detach(runChain(m_chain), QStringLiteral("TagPicker.save"));
    }
}

QCoro::Task<> TagPickerModel::runChain(std::shared_ptr<SaveChain> chain)
{
    while (!chain->pending.empty()) {
        // Taken off the queue before the wait, so enqueueSave() can append meanwhile and the loop
        // picks the new entry up. A failed save does not stop the ones behind it.
        SaveChain::Pending next = chain->pending.front();
        chain->pending.pop_front();
        std::exception_ptr failure;
        try {
            co_await chain->save(next.tagIds);
        } catch (...) {
            failure = std::current_exception();
        }
        TagPickerModel *picker = chain->picker.data();
        if (failure && picker && (!picker->m_ports.shown || picker->m_ports.shown())) {
            next.undo(*picker);
            picker->rebuild();
            picker->showFailure(failure);
        }
    }
    // Nothing suspends between the last empty check and this line, so no save can be queued in
    // between and left waiting.
    chain->running = false;
}

void TagPickerModel::showFailure(const std::exception_ptr &failure)
{
    showFailureToast(m_container.notifier(toastControllerProvider), failure);
}

} // namespace quellory
