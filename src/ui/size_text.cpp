/*
 * Hands a byte count to formatByteCount and returns a QString.
 */
#include "ui/size_text.h"

#include "format/byte_count.h"

namespace tidemark {

QString sizeText(std::int64_t bytes) { return QString::fromStdString(formatByteCount(bytes)); }

}  // namespace tidemark
