// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks every text the program looks up in its own translation contexts
// while the tests run against the English translations file: a text shown
// but missing there is one no translator is ever given (an unmarked literal,
// or a text chosen at run time that was never marked where it is written).
// The Qt test programs add it as a global environment; a test that showed
// such a text makes the run fail at its end, naming the text and the test.

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tidemark::test {

class ShownTextCheck final : public ::testing::Environment {
 public:
  explicit ShownTextCheck(const char* translationsFile) : recorder_(readMessages(translationsFile)) {}

  void SetUp() override { QCoreApplication::installTranslator(&recorder_); }

  void TearDown() override {
    QCoreApplication::removeTranslator(&recorder_);
    for (const auto& [text, test] : recorder_.missing()) {
      ADD_FAILURE() << "shown by " << test << " but not in the translations: [" << text.first << "] \"" << text.second
                    << "\"";
    }
  }

 private:
  using Message = std::pair<std::string, std::string>;  // context, source text

  // Answers nothing, so the real translators (or the English source) do;
  // only notes what it was asked.
  class Recorder final : public QTranslator {
   public:
    explicit Recorder(std::set<Message> known) : known_(std::move(known)) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override {
      if (context == nullptr || sourceText == nullptr || !isOurs(context) || isKey(sourceText)) return {};
      Message message{context, sourceText};
      if (known_.contains(message)) return {};
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      const QMutexLocker lock(&mutex_);
      missing_.try_emplace(std::move(message),
                           test ? std::string(test->test_suite_name()) + "." + test->name() : "the test program");
      return {};
    }

    std::map<Message, std::string> missing() const {
      const QMutexLocker lock(&mutex_);
      return missing_;
    }

   private:
    static bool isOurs(std::string_view context) { return context == "Tidemark" || context.starts_with("tidemark::"); }
    // The catalogues' and tips' keys fall back to themselves by design; their
    // English texts are checked where the catalogues are.
    static bool isKey(std::string_view text) {
      return text.starts_with("category.") || text.starts_with("tip.") || text.starts_with("program.");
    }

    std::set<Message> known_;
    mutable QMutex mutex_;
    mutable std::map<Message, std::string> missing_;
  };

  static std::set<Message> readMessages(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path;
    QXmlStreamReader xml(&file);
    std::set<Message> messages;
    std::string context;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == u"name") context = xml.readElementText().toStdString();
      if (xml.name() == u"source") messages.emplace(context, xml.readElementText().toStdString());
    }
    if (xml.hasError()) ADD_FAILURE() << path << ": " << xml.errorString().toStdString();
    return messages;
  }

  Recorder recorder_;
};

}  // namespace tidemark::test
