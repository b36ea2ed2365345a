#pragma once

// The "Save note" dialog of the scratch pad: the title (proposed from the pad's text, editable) and
// the place the note goes ("Save to": the Inbox, each area with its projects and their
// sub-projects). Save needs a title; the dialog answers once.

#include "features/notes/scratch_pad/scratch_pad_save_as_note.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;

// One entry of the "Save to" list: the Inbox (no area, no project), an area, or a project.
struct NoteDestinationOption {
    QString label;
    // "inbox", "area" or "project": the entry's icon.
    QString kind;
    // 0 for the Inbox and areas, 1 for projects, 2 for sub-projects.
    int depth = 0;
    std::optional<QString> areaId;
    std::optional<QString> projectId;

    bool operator==(const NoteDestinationOption &) const = default;
};

// The entries after the Inbox, from the areas loaded now.
std::vector<NoteDestinationOption> noteDestinationOptions(ProviderContainer &providers);

class SaveNoteForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString initialTitle READ initialTitle CONSTANT)
    // {label, kind, depth} per entry, the Inbox first.
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY changed)
    Q_PROPERTY(int selected READ selected WRITE select NOTIFY changed)
    // The entries after the Inbox are still being read.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit SaveNoteForm(QString initialTitle, QObject *parent = nullptr);

    QString initialTitle() const { return m_initialTitle; }
    QVariantList destinations() const;
    int selected() const { return m_selected; }
    void select(int index);
    bool loading() const { return m_loading; }
    // The entries after the Inbox; the loading line goes.
    void setDestinations(std::vector<NoteDestinationOption> options);
    // The answer once finished; none when cancelled.
    const std::optional<SaveAsNoteRequest> &result() const { return m_result; }

    // Save is offered while the title, trimmed, is not empty.
    Q_INVOKABLE bool canSave(const QString &title) const;
    // Save or Enter: answers once, with the trimmed title and the chosen place.
    Q_INVOKABLE void submit(const QString &title);
    Q_INVOKABLE void cancel();
    // Labels: "heading", "title", "titleHint", "saveTo", "cancel", "save".
    Q_INVOKABLE QString label(const QString &key) const;

signals:
    void changed();
    void finished();

private:
    void finish(std::optional<SaveAsNoteRequest> result);

    QString m_initialTitle;
    std::vector<NoteDestinationOption> m_options;
    int m_selected = 0;
    bool m_loading = true;
    bool m_finished = false;
    std::optional<SaveAsNoteRequest> m_result;
};

} // namespace quellory
