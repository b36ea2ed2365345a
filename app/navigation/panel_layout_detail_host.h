#pragma once

// The detail panel of a window's PanelLayoutState, as opening items sees it.

#include "app/navigation/item_opener.h"

#include <QPointer>

namespace quellory {

class PanelLayoutState;

class PanelLayoutDetailHost final : public DetailPanelHost {
public:
    explicit PanelLayoutDetailHost(PanelLayoutState *state);

    // A state that is gone never docks and ignores requests.
    bool canDockDetail() const override;
    void prepareForDetail() override;
    void showTask(const QString &taskId) override;
    void showNote(const QString &noteId) override;
    void showDailyNote() override;
    void resetToDailyNote() override;
    void closeAssistant() override;
    double windowWidth() const override;
    void setDailyNoteView(QObject *view) override;
    QObject *dailyNoteView() const override;

private:
    QPointer<PanelLayoutState> m_state;
    QPointer<QObject> m_dailyNoteView;
};

} // namespace quellory
