#pragma once

// A new empty note, filed in a project or an area and opened, one creation at a time.

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct NewNoteSeams {
    // The identifier when the loaded list holds it or is not loaded yet; else none.
    std::function<std::optional<QString>(const std::optional<QString> &projectId)> validProjectIdOrNull;
    std::function<std::optional<QString>(const std::optional<QString> &areaId)> validAreaIdOrNull;
    // Creates a note with the given title, filed in the project or else the area; none when nothing
    // was created. Throws on failure.
    std::function<QCoro::Task<std::optional<QString>>(QString title, std::optional<QString> areaId,
                                                      std::optional<QString> projectId)>
        createNote;
    // The failure toast with a Retry action that runs `retry`.
    std::function<void(std::exception_ptr error, std::function<void()> retry)> showFailureToast;
    // Adds the note to the open-note autosaver registry's identifier set.
    std::function<void(const QString &noteId)> registerOpenNote;
    std::function<void(const QString &noteId)> openNoteFromLink;
};

// Creates an empty note in the given project (or area, or unfiled) and opens it. One creation at a
// time: a call while another runs returns at once.
class NewNoteOpener : public std::enable_shared_from_this<NewNoteOpener> {
public:
    explicit NewNoteOpener(NewNoteSeams seams) : m_seams(std::move(seams)) {}

    QCoro::Task<> open(std::optional<QString> areaId, std::optional<QString> projectId);
    bool isCreating() const { return m_creating; }

private:
    NewNoteSeams m_seams;
    bool m_creating = false;
};

} // namespace quellory
