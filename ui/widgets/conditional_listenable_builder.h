#pragma once

// Shows a child only while a condition holds, re-checked each time a listenable tells of a change:
// a listenable is a QObject and one of its signals. Every notice of that signal rebuilds (the
// builder is called with the child when the test holds at that moment, else with none); other
// signals of the same object, and changes nobody announces, rebuild nothing. The child is made
// once by its owner and handed through, so it keeps its state across rebuilds.

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace quellory {

class ConditionalListenableBuilder : public QObject {
    Q_OBJECT

public:
    using Test = std::function<bool()>;
    // Receives the child, or null when the test does not hold.
    using Builder = std::function<void(QObject *child)>;

    ConditionalListenableBuilder(Test test, QObject *child, Builder builder, QObject *parent = nullptr);

    // Listens to `signal` of `listenable` (instead of any earlier one) and builds at once.
    template <class Sender, class Signal> void listen(const Sender *listenable, Signal signal)
    {
        stopListening();
        if (listenable)
            m_connection = connect(listenable, signal, this, &ConditionalListenableBuilder::rebuild);
        rebuild();
    }
    // The same for a signal found at run time (QML); an invalid or foreign signal listens to nothing.
    void listen(QObject *listenable, const QMetaMethod &signal);
    void stopListening();

    void setTest(Test test) { m_test = std::move(test); }
    void setChild(QObject *child) { m_child = child; }

    bool childShown() const { return m_childShown; }
    // How often the builder ran; tells a rebuild from a skipped one.
    int buildCount() const { return m_buildCount; }

public slots:
    // Checks the test and calls the builder.
    void rebuild();

signals:
    void rebuilt(bool childShown);

private:
    Test m_test;
    QPointer<QObject> m_child;
    Builder m_builder;
    QMetaObject::Connection m_connection;
    bool m_childShown = false;
    int m_buildCount = 0;
};

} // namespace quellory
