/*
 * Holds the state of the "Save note" dialog and turns the user's choice into a single answer. The
 * list starts with the Inbox alone, and setDestinations later adds the flattened areas and
 * projects behind it. QML sees the entries without their ids and chooses by index, so the order of
 * `m_options` is what links a shown row to its place. Submit and cancel both end in finish, which
 * stores the result and then signals it.
 */
#include "features/notes/scratch_pad/save_note_form.h"

#include "core/items/lookups/item_lookups.h"
#include "platform/providers/provider_container.h"

#include <QHash>

namespace quellory {

namespace {

NoteDestinationOption inboxOption()
{
    return {QStringLiteral("Inbox"), QStringLiteral("inbox"), 0, std::nullopt, std::nullopt};
}

NoteDestinationOption projectOption(const QString &id, const QString &name, int depth)
{
    return {name, QStringLiteral("project"), depth, std::nullopt, id};
}

} // namespace

std::vector<NoteDestinationOption> noteDestinationOptions(ProviderContainer &providers)
{
    std::vector<NoteDestinationOption> options;
    const auto &areas = providers.read(destinationAreasProvider);
    if (!areas.hasValue())
        return options;
    // Parents come right before their children, since the flat list shows its nesting through
    // depth alone: area "Work" with project "Site" and sub-project "Copy" gives Work 0, Site 1,
    // Copy 2.
    for (const auto &area : areas.value()) {
        options.push_back({area->name, QStringLiteral("area"), 0, area->id, std::nullopt});
        for (const auto &project : area->projects) {
            options.push_back(projectOption(project->id, project->name, 1));
            for (const auto &sub : project->subprojects)
                options.push_back(projectOption(sub->id, sub->name, 2));
        }
    }
    return options;
}

SaveNoteForm::SaveNoteForm(QString initialTitle, QObject *parent)
    : QObject(parent), m_initialTitle(std::move(initialTitle)), m_options{inboxOption()}
{
}

QVariantList SaveNoteForm::destinations() const
{
    QVariantList list;
    for (const NoteDestinationOption &option : m_options)
        list.push_back(QVariantMap{{QStringLiteral("label"), option.label},
                                   {QStringLiteral("kind"), option.kind},
                                   {QStringLiteral("depth"), option.depth}});
    return list;
}

void SaveNoteForm::select(int index)
{
    // Keeps `m_selected` a valid index, which submit relies on. Choosing the current entry again
    // emits nothing.
    if (index < 0 || index >= int(m_options.size()) || index == m_selected)
        return;
    m_selected = index;
    emit changed();
}

void SaveNoteForm::setDestinations(std::vector<NoteDestinationOption> options)
{
    // Cuts the list back to the Inbox, so a second call replaces the earlier entries instead of
    // adding to them. The selection returns to 0 because an old index could now mean another
    // place.
    m_options.resize(1);
    m_options.insert(m_options.end(), options.begin(), options.end());
    m_selected = 0;
    m_loading = false;
    emit changed();
}

bool SaveNoteForm::canSave(const QString &title) const
{
    return !m_finished && !title.trimmed().isEmpty();
}

void SaveNoteForm::submit(const QString &title)
{
    if (!canSave(title))
        return;
    const NoteDestinationOption &chosen = m_options.at(std::size_t(m_selected));
    SaveAsNoteRequest request{title.trimmed(), chosen.areaId, chosen.projectId, std::nullopt};
    // The Inbox has neither id, so its request goes out without a label. A project's request
    // carries the project id alone, not that of its area.
    if (chosen.areaId || chosen.projectId)
        request.destinationLabel = chosen.label;
    finish(std::move(request));
}

void SaveNoteForm::cancel()
{
    finish(std::nullopt);
}

void SaveNoteForm::finish(std::optional<SaveAsNoteRequest> result)
{
    // The flag is set before the signal, so a second Save, or a cancel during the emission, cannot
    // change the answer.
    if (std::exchange(m_finished, true))
        return;
    // Stored before the signal, because whoever waits for `finished` reads the result next.
    m_result = std::move(result);
    emit finished();
}

QString SaveNoteForm::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("heading"), QStringLiteral("Save note")},
        {QStringLiteral("title"), QStringLiteral("Title")},
        {QStringLiteral("titleHint"), QStringLiteral("Enter a title…")},
        {QStringLiteral("saveTo"), QStringLiteral("Save to")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("save"), QStringLiteral("Save")},
    };
    // An unknown key gives an empty string.
    return labels.value(key);
}

} // namespace quellory
