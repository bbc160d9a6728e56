// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/system_settings.h"

#include <QDesktopServices>
#include <QUrl>

namespace tidemark {

// Parses the link strictly, without Qt's tolerant repairs, before handing it to the desktop's URL
// handler.
void openSystemSettings(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (url.isValid()) QDesktopServices::openUrl(url);
}

}  // namespace tidemark
