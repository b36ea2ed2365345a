#pragma once

// ConditionalListenableBuilder for QML: the listenable is any object and one of its signals named
// by text ("levelChanged"), the test a function. `holds` follows every notice of that signal and
// nothing else; ConditionalListenableBuilder.qml shows its child from it.

#include "ui/widgets/conditional_listenable_builder.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>

namespace quellory {

class ListenableCondition : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject *listenable READ listenable WRITE setListenable NOTIFY listenableChanged)
    Q_PROPERTY(QString signalName READ signalName WRITE setSignalName NOTIFY listenableChanged)
    Q_PROPERTY(QJSValue test READ test WRITE setTest NOTIFY testChanged)
    Q_PROPERTY(bool holds READ holds NOTIFY rebuilt)
    Q_PROPERTY(int builds READ builds NOTIFY rebuilt)

public:
    explicit ListenableCondition(QObject *parent = nullptr);

    QObject *listenable() const { return m_listenable; }
    void setListenable(QObject *listenable);
    QString signalName() const { return m_signalName; }
    void setSignalName(const QString &name);
    QJSValue test() const { return m_test; }
    void setTest(const QJSValue &test);

    bool holds() const { return m_builder.childShown(); }
    int builds() const { return m_builder.buildCount(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void listenableChanged();
    void testChanged();
    void rebuilt();

private:
    bool testHolds();
    void relisten();

    QPointer<QObject> m_listenable;
    QString m_signalName;
    QJSValue m_test;
    ConditionalListenableBuilder m_builder;
    bool m_complete = false;
};

} // namespace quellory
