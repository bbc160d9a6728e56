#include "model/refusal_text.h"

#include <QCoreApplication>

#include "model/category_text.h"
#include "platform/trash/refusal_cause.h"

namespace tidemark {

namespace {
QString text(const char* english) { return QCoreApplication::translate(kTextContext, english); }
}  // namespace

QString notPermittedText(const CleanupFailure& failure, const HomeLayout& layout) {
  if (layout.texts.notPermitted != nullptr) return text(layout.texts.notPermitted);
  switch (refusalCause(failure.path)) {
    case RefusalCause::locked:
      return text("Linux didn't allow this: the item or its folder is locked (immutable or append-only).");
    case RefusalCause::otherOwner: return text("Linux didn't allow this: it belongs to another user.");
    case RefusalCause::readOnlyFileSystem: return text("Linux didn't allow this: the file system is read-only.");
    case RefusalCause::unknown: break;
  }
  return text("Linux didn't allow this. Check who owns the item and its folder.");
}

}  // namespace tidemark
