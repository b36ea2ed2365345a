#pragma once

// What the assistant shows over the main window outside its panel: the floating button that opens
// and closes the panel (with the count of knowledge changes waiting for review), and the notice of
// a reply waiting for the user's answer while the panel is closed. AssistantFloatLayer.qml lays
// them out; the window tells whether the panel is open and carries out the open and toggle asks.

#include <QObject>
#include <QString>

#include <memory>

namespace quellory {

class ApprovalPromptModel;
class ProviderContainer;

// "Close AI assistant", "Open AI assistant, 3 pending reviews", "Open AI assistant".
QString assistantButtonLabel(bool panelOpen, qint64 pendingReviews);

class AssistantFloatModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool panelOpen READ panelOpen WRITE setPanelOpen NOTIFY changed)
    // The user's switch is on: the button shows (on wide windows, outside focus mode).
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(int pendingReviews READ pendingReviews NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    // Reviews wait and the panel is closed.
    Q_PROPERTY(bool pulses READ pulses NOTIFY changed)
    // A reply waits for an answer and the panel is closed.
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY changed)
    Q_PROPERTY(QObject *approval READ approval CONSTANT)

public:
    explicit AssistantFloatModel(ProviderContainer &providers, QObject *parent = nullptr);
    ~AssistantFloatModel() override;

    bool panelOpen() const { return m_panelOpen; }
    // Opening asks for the count of changes to review again.
    void setPanelOpen(bool open);
    bool available() const;
    int pendingReviews() const;
    QString buttonLabel() const { return assistantButtonLabel(m_panelOpen, pendingReviews()); }
    QString tooltip() const;
    bool pulses() const { return !m_panelOpen && pendingReviews() > 0; }
    bool noticeShown() const;
    QObject *approval() const;

    // The notice's "Open chat": the waiting conversation opens in the panel; with the assistant
    // switched off, the toast says so instead.
    Q_INVOKABLE void openChat();
    // The button: the panel opens or closes.
    Q_INVOKABLE void toggle();

signals:
    void changed();
    void openPanelRequested();
    void togglePanelRequested();

private:
    void refreshReviews();

    ProviderContainer &m_providers;
    bool m_panelOpen = false;
    bool m_streaming = false;
    std::unique_ptr<ApprovalPromptModel> m_approval;
    struct Subscriptions;
    std::unique_ptr<Subscriptions> m_subscriptions;
};

} // namespace quellory
