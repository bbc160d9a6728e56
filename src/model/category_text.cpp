/*
 * Supplies the program's texts and its display name. installTranslations has to run before
 * categoryText can find a text, since the lookup goes through the translators it installs.
 */
#include "model/category_text.h"

#include <QLocale>
#include <QTranslator>

#include "platform/main_bundle.h"

namespace tidemark {

QString categoryText(const CategoryRule& rule, const char* kind) {
  // A rule with the id "logs" and the kind "title" gives "category.logs.title".
  const std::string key = "category." + rule.id + "." + kind;
  return QCoreApplication::translate(kTextContext, key.c_str());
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
      // Qt asks the translator installed last first and turns to the earlier one for a key it
      // lacks.
      QCoreApplication::installTranslator(translator);
      loaded = true;
    } else {
      delete translator;
    }
  }
  return loaded;
}

}  // namespace tidemark
