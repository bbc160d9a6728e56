// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/category_text.h"

#include <QLocale>
#include <QTranslator>

#include <algorithm>

#include "format/list_text.h"
#include "platform/env/main_bundle.h"

namespace tidemark {

// Looks up texts by keys built at run time, names programs and the application, and loads the
// translators those lookups depend on. A lookup that finds nothing gives back its key: programName
// turns that into a plain name, and leftAloneText builds its list from the result. The translated
// wording appears only once installTranslations has run.
QString categoryText(const CategoryRule& rule, const char* kind) {
  const std::string key = "category." + rule.id + "." + kind;
  return QCoreApplication::translate(kTextContext, key.c_str());
}

QString programName(const std::string& name) {
  const std::string key = "program." + name;
  const QString text = QCoreApplication::translate(kTextContext, key.c_str());
  // Getting the key back means no translator has an entry, so "program.foo" is shown as plain
  // "foo".
  return text == QString::fromStdString(key) ? QString::fromStdString(name) : text;
}

QString leftAloneText(const std::vector<std::string>& programs) {
  std::vector<std::string> names;
  for (const std::string& program : programs) {
    const std::string name = programName(program).toStdString();
    // Compares the names as shown, so two programs translated alike leave one name and take the
    // singular sentence below.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  const QString list = QString::fromStdString(formatList(names));
  if (names.size() == 1) return Tidemark::tr("Left alone while %1 runs").arg(list);
  return Tidemark::tr("Left alone while %1 run").arg(list);
}

QString appDisplayName() {
  const BundleInfo& bundle = mainBundle();
  if (auto name = bundle.value("CFBundleDisplayName")) return QString::fromStdString(*name);
  if (auto name = bundle.value("CFBundleName")) return QString::fromStdString(*name);
  return QStringLiteral("Tidemark");
}

bool installTranslations(QCoreApplication& app) {
  const QString folder = QString::fromStdString((resourceDirectory() / "translations").string());
  bool loaded = false;
  // English carries the texts behind the keys; the user's language, when
  // shipped, is installed last so it wins.
  for (const QLocale& locale : {QLocale(QLocale::English), QLocale()}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(locale, QStringLiteral("tidemark"), QStringLiteral("_"), folder)) {
      // Qt searches the translator installed last first, which is why the order of the loop
      // matters.
      QCoreApplication::installTranslator(translator);
      loaded = true;
    } else {
      delete translator;
    }
  }
  return loaded;
}

}  // namespace tidemark
