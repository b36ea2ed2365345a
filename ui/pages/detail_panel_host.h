#pragma once

#include <QString>

class QObject;

namespace quellory {

// What opening items, and the panels beside the page, need of the window's side panels: the
// detail panel (a task, a note or today's daily note) and the assistant panel.
class DetailPanelHost {
public:
    virtual ~DetailPanelHost() = default;
    // Page and detail panel fit side by side.
    virtual bool canDockDetail() const = 0;
    // Makes room for the detail panel (closing a docked assistant panel when that alone makes
    // room) and marks it visible.
    virtual void prepareForDetail() = 0;
    virtual void showTask(const QString &taskId) = 0;
    virtual void showNote(const QString &noteId) = 0;
    // Makes room for the detail panel, then shows today's daily note in it.
    virtual void showDailyNote() = 0;
    // Takes the detail panel back to the daily note (a shown item's back or delete).
    virtual void resetToDailyNote() = 0;
    virtual void closeAssistant() = 0;
    // The window's logical width; 0 before the view reported one.
    virtual double windowWidth() const = 0;
    // The daily note view the detail panel shows (its model), while there is one; null otherwise.
    virtual void setDailyNoteView(QObject *view) = 0;
    virtual QObject *dailyNoteView() const = 0;
};

} // namespace quellory
