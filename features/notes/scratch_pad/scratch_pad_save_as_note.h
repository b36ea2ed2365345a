#pragma once

// Turning what was jotted on the scratch pad into a note of its own: the title the sheet proposes,
// the run that creates the note in the chosen place and then empties the pad, and the short line
// the pad shows afterwards ("Saved to …", or the failure with a retry).

#include "platform/async/scheduler.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QObject>

#include <QString>
#include <functional>

#include <memory>
#include <optional>

namespace quellory {

class NoteRepository;
class ScratchPadNotifier;

// What the save-as-note sheet answers: the title, the place (an area, a project or neither: the
// Inbox) and the name the sheet showed for it.
struct SaveAsNoteRequest {
    QString title;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> destinationLabel;

    bool operator==(const SaveAsNoteRequest &) const = default;
};

struct SaveAsNoteStatus {
    bool busy = false;
    std::optional<QString> message;
    std::optional<SaveAsNoteRequest> failedRequest;
    int savedCount = 0;

    // Not busy, no message and no failed request unless given; the count kept unless given.
    SaveAsNoteStatus copyWith(bool nowBusy = false, std::optional<QString> nowMessage = std::nullopt,
                              std::optional<SaveAsNoteRequest> nowFailed = std::nullopt,
                              std::optional<int> nowSaved = std::nullopt) const;
    bool operator==(const SaveAsNoteStatus &) const = default;
};

struct SaveAsNotePrefill {
    QString title;
    QString body;
    bool firstLineUsed = false;

    bool operator==(const SaveAsNotePrefill &) const = default;
};

// The first line is the title when the text has two lines or more and that line, trimmed, has at
// most 50 characters; the body is then the lines after it. Otherwise the title is "Scratch note, "
// and `today` in the short form, and the body the whole text.
SaveAsNotePrefill saveAsNotePrefill(const QString &text, QDate today);

class ScratchPadSaveAsNote : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds messageShown{3};

    // Makes the note (in a window: NoteMutations.createNote); fails with its error.
    using CreateNote = std::function<QCoro::Task<Note>(CreateNoteRequest request)>;

    ScratchPadSaveAsNote(CreateNote createNote, std::shared_ptr<ScratchPadNotifier> pad,
                         Scheduler &scheduler);

    const SaveAsNoteStatus &status() const { return m_status; }

    // Ignored while a run is busy; otherwise a new note identifier and a run.
    void start(const SaveAsNoteRequest &request, std::optional<Json> document);
    // The failed request again, under the identifier of its first attempt.
    void retry(std::optional<Json> document);
    // The line for 3 s, unless another replaced it, a request failed or a run began meanwhile.
    void showMessage(const QString &text);
    // After unsaved changes were put back into the pad.
    void announceRestored();

signals:
    void changed();

private:
    static QCoro::Task<> perform(QPointer<ScratchPadSaveAsNote> self, SaveAsNoteRequest request,
                                 std::optional<Json> document);
    void setStatus(SaveAsNoteStatus status);

    CreateNote m_createNote;
    std::shared_ptr<ScratchPadNotifier> m_pad;
    Scheduler &m_scheduler;
    SaveAsNoteStatus m_status;
    std::optional<QString> m_pendingId;
    Timer m_messageTimer;
};

// One per window container, over its note repository and pad.
extern const Provider<std::shared_ptr<ScratchPadSaveAsNote>> scratchPadSaveAsNoteProvider;

} // namespace quellory
