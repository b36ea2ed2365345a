#pragma once

// A picture put into a note whose upload ended after its editor went (the page was left, or the app
// was closed and sent the kept upload again at the next start) still goes into the note where it
// was put: into the editor when the note is open in this window again, else into the stored text
// through the note mutations, so it is saved and synced as any edit is.

#include "features/attachments/public/attachment.h"
#include "features/attachments/public/pending_uploads.h"

#include <QCoro/QCoroTask>

namespace quellory {

class ProviderContainer;

// Only pictures of notes; others are left as they are.
QCoro::Task<> placeImageInNote(ProviderContainer *container, PendingUpload upload, Attachment attachment);

} // namespace quellory
