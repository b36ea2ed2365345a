#pragma once

#include <QCoro/QCoroTask>
#include <QString>

struct Answerer {
    virtual ~Answerer() = default;
    virtual QCoro::Task<QString> answer(QString text);
};

QCoro::Task<QString> answerOnce();
