// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/refusal_text.h"

#include <QCoreApplication>

#include "model/category_text.h"
#include "platform/trash/refusal_cause.h"

namespace tidemark {

// Chooses the sentence for a refused move. A layout's own text wins outright, and only without one
// is the failed path examined for a cause.
QString notPermittedText(const CleanupFailure& failure, const HomeLayout& layout) {
  if (layout.texts.notPermitted != nullptr) return Tidemark::tr(layout.texts.notPermitted);
  switch (refusalCause(failure.path)) {
    case RefusalCause::locked:
      return Tidemark::tr("Linux didn't allow this: the item or its folder is locked (immutable or append-only).");
    case RefusalCause::otherOwner: return Tidemark::tr("Linux didn't allow this: it belongs to another user.");
    case RefusalCause::readOnlyFileSystem:
      return Tidemark::tr("Linux didn't allow this: the file system is read-only.");
    // An unknown cause leaves the switch and gets the general advice below, so the function has a
    // text for this case too.
    case RefusalCause::unknown: break;
  }
  return Tidemark::tr("Linux didn't allow this. Check who owns the item and its folder.");
}

}  // namespace tidemark
