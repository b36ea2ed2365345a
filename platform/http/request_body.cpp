/*
 * Fills the lists of a multipart form and sets up the shared state of a stream body. In-memory
 * files and files given by path go into one list in the order added; an unset `bytes` marks the
 * latter.
 */
#include "platform/http/request_body.h"

#include <QFileInfo>

namespace quellory {

void MultipartForm::addField(QString name, QString value)
{
    m_fields.push_back({std::move(name), std::move(value)});
}

void MultipartForm::addFile(QString fieldName, QString fileName, QByteArray bytes, QString contentType)
{
    m_files.push_back(
        {std::move(fieldName), std::move(fileName), std::move(contentType), std::move(bytes), {}});
}

void MultipartForm::addFileFromPath(QString fieldName, QString path, QString fileName, QString contentType)
{
    if (fileName.isEmpty())
        fileName = QFileInfo(path).fileName();
    m_files.push_back(
        {std::move(fieldName), std::move(fileName), std::move(contentType), std::nullopt, std::move(path)});
}

// Makes a new State, so two bodies built separately over one device compare unequal and do not
// share the consumed mark.
StreamBody::StreamBody(std::shared_ptr<QIODevice> device, QString contentType, std::optional<qint64> length)
    : m_state(std::make_shared<State>(State{std::move(device), false})),
      m_contentType(std::move(contentType)), m_length(length)
{
}

} // namespace quellory
