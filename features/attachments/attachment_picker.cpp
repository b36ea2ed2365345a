#include "features/attachments/public/attachment_picker.h"

#include "platform/providers/seams.h"

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> pickNothing()
{
    co_return std::nullopt;
}

} // namespace

const Provider<PickAttachmentFile> pickAttachmentFileProvider(QStringLiteral("pickAttachmentFileProvider"),
                                                              [](Ref &) { return PickAttachmentFile(pickNothing); });
const SeamRegistration pickAttachmentFileSeam(pickAttachmentFileProvider, "s11");

} // namespace quellory
