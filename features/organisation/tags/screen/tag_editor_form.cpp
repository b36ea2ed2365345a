/*
 * Holds the name and colour being edited, for a new tag or an existing one; m_tag decides which,
 * and with it the labels and the request sent. save() checks the name against the listed tags and
 * either shows the problem or starts a detached coroutine with copies of the input. That coroutine
 * reports back through m_error, m_created and the signals, provided the editor is still shown.
 */
#include "features/organisation/tags/screen/tag_editor_form.h"

#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/organisation/public/tag_names.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

TagEditorForm::TagEditorForm(ProviderContainer &container, std::optional<Tag> tag, std::function<bool()> shown,
                             QObject *parent)
    : QObject(parent), m_container(container), m_tag(std::move(tag)), m_shown(std::move(shown))
{
    if (m_tag) {
        m_name = m_tag->name;
        m_color = m_tag->color;
    }
}

QVariantMap TagEditorForm::labels()
{
    return {{QStringLiteral("name"), QStringLiteral("Name")},
            {QStringLiteral("colour"), QStringLiteral("Colour")},
            {QStringLiteral("cancel"), QStringLiteral("Cancel")}};
}

QString TagEditorForm::title() const
{
    return m_tag ? QStringLiteral("Edit tag") : QStringLiteral("New tag");
}

void TagEditorForm::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

QVariantList TagEditorForm::swatches() const
{
    // No colour travels to QML as an empty string, and chooseColor turns an empty string back into
    // no colour.
    QVariantList list;
    for (const ColorSwatch &swatch : colorSwatches(m_color))
        list.push_back(QVariantMap{{QStringLiteral("color"), swatch.color.value_or(QString())},
                                   {QStringLiteral("label"), swatch.label},
                                   {QStringLiteral("selected"), swatch.selected}});
    return list;
}

QString TagEditorForm::primaryLabel() const
{
    if (m_saving)
        return QStringLiteral("Saving…");
    return m_tag ? QStringLiteral("Save") : QStringLiteral("Create");
}

void TagEditorForm::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    emit changed();
}

double TagEditorForm::swatchGap() const
{
    // The qualifier is needed: inside the class the bare name finds this method, which takes no
    // arguments, and not the free function.
    return quellory::swatchGap(8, 28, m_windowWidth);
}

void TagEditorForm::chooseColor(const QString &color)
{
    m_color = color.isEmpty() ? std::nullopt : std::optional<QString>(color);
    emit changed();
}

void TagEditorForm::cancel()
{
    if (m_saving)
        return;
    // Cleared before finished() so that a listener finds no created tag after a cancel.
    m_created.reset();
    emit finished();
}

void TagEditorForm::save()
{
    if (m_saving || (m_shown && !m_shown()))
        return;
    const auto tags = m_container.read(tagsProvider);
    const TagList listed = tags.hasValue() ? tags.value() : TagList{};
    // When editing, the tag's own id goes along with the name; a new tag has none to give.
    const std::optional<QString> problem =
        tagNameProblem(listed, m_name, m_tag ? std::optional<QString>(m_tag->id) : std::nullopt);
    if (problem) {
        m_error = *problem;
        emit changed();
        return;
    }
    m_error.clear();
    // Set before the coroutine starts, so a second save() returns at once. The name and colour are
    // passed as copies, so typing during the request doesn't alter what is sent.
    m_saving = true;
    emit changed();
    detach(runSave(this, &m_container, m_tag, normalizeTagName(m_name), m_color), QStringLiteral("TagEditor.save"));
}

QCoro::Task<> TagEditorForm::runSave(QPointer<TagEditorForm> self, ProviderContainer *container,
                                     std::optional<Tag> editing, QString name, std::optional<QString> color)
{
    // Fetched from the container and not through the form, so toasts still work when the form is
    // destroyed during the request.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    std::exception_ptr failure;
    std::optional<Tag> created;
    try {
        if (editing) {
            UpdateTagRequest request;
            request.name = name;
            request.color = color;
            // An empty colour alone doesn't tell "remove it" from "there was none". The flag is
            // set only when a colour is taken away: from "#8A9199" to none sets it, from none to
            // none doesn't.
            if (!color && editing->color)
                request.clearColor = true;
            const Tag saved = co_await container->notifier(tagMutationsProvider).updateTag(editing->id, request);
            Q_UNUSED(saved);
        } else {
            CreateTagRequest request;
            request.name = name;
            request.color = color;
            created = co_await container->notifier(tagMutationsProvider).createTag(request);
            // An empty result without an exception means the creation was queued. This toast comes
            // before the check below, so it appears even if the editor has been closed meanwhile.
            if (!created)
                toasts->show(QStringLiteral("Tag queued, it appears when you are back online"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Past this point the form is touched, so it must still exist and be shown; otherwise a
    // failure goes unreported here.
    if (!self || (self->m_shown && !self->m_shown()))
        co_return;
    self->m_saving = false;
    // On failure the form stays open with the input kept and m_saving off, so the user can try
    // again.
    if (failure) {
        self->m_error = editing ? QStringLiteral("Could not save that. Try again.")
                                : QStringLiteral("Could not create that tag. Try again.");
        showFailureToast(*toasts, failure);
        emit self->changed();
        co_return;
    }
    // Stays empty after an edit or a queued creation, so finished() doesn't by itself mean that a
    // created tag is at hand.
    self->m_created = created;
    emit self->changed();
    emit self->finished();
}

} // namespace quellory
