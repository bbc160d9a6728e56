// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/layout_choice_section.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "model/stored_settings.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Offers the two home layouts as radio buttons, with a note that sets the stored choice against
// the layout in use. A click only writes to the settings; their change signal then leads to
// showChoice(), which sets the checked button and the note together. The layout in use is a copy
// taken at construction, so later changes affect only the chosen side.
QRadioButton* option(const char* objectName, const QString& text) {
  auto* button = new QRadioButton(text);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}

// Which layout this start uses, who chose it, and when a new choice applies.
QString noteText(const LayoutChoice& inUse, LayoutKind chosen) {
  const QString name = QString::fromLatin1(displayName(inUse.kind).data(), displayName(inUse.kind).size());
  QString text = Tidemark::tr("In use: the %1 layout.").arg(name);
  if (inUse.source == LayoutSource::option) {
    return text + u' ' +
           Tidemark::tr("--layout chose it when %1 started; without it, the choice above applies.")
               .arg(appDisplayName());
  }
  // With Linux in use, choosing macOS adds this sentence and choosing Linux again drops it.
  if (chosen != inUse.kind)
    text += u' ' + Tidemark::tr("Your choice applies when %1 starts again.").arg(appDisplayName());
  return text;
}

}  // namespace

LayoutChoiceSection::LayoutChoiceSection(StoredSettings& settings, const LayoutChoice& inUse, QWidget* parent)
    : GroupedSection(Tidemark::tr("Home Layout"), parent),
      settings_(settings),
      inUse_(inUse),
      options_(new QButtonGroup(this)),
      note_(new QLabel) {
  setObjectName(QStringLiteral("layoutSection"));
  QRadioButton* linux = option("linuxLayoutOption", Tidemark::tr("Linux (XDG folders, the desktop's Trash)"));
  QRadioButton* macos = option("macosLayoutOption", Tidemark::tr("macOS (~/Library, ~/.Trash)"));
  // The button ids are the LayoutKind values, so a clicked id casts straight back to a kind and
  // showChoice() finds the button by kind.
  options_->addButton(linux, static_cast<int>(LayoutKind::linuxHome));
  options_->addButton(macos, static_cast<int>(LayoutKind::macosHome));
  addRow(linux);
  addRow(macos);
  note_->setObjectName(QStringLiteral("layoutNote"));
  note_->setWordWrap(true);
  style::setSecondary(note_);
  addRow(note_);

  connect(options_, &QButtonGroup::idClicked, this,
          [this](int id) { settings_.setHomeLayout(static_cast<LayoutKind>(id)); });
  connect(&settings_, &StoredSettings::homeLayoutChanged, this, &LayoutChoiceSection::showChoice);
  showChoice();
}

// Without a stored choice, a start without --layout uses the system's layout.
void LayoutChoiceSection::showChoice() {
  const LayoutKind chosen = settings_.homeLayout().value_or(kSystemLayout);
  const QSignalBlocker block(options_);
  // Each kind that can arrive here needs a button added in the constructor, as button() returns
  // null for an unknown id.
  options_->button(static_cast<int>(chosen))->setChecked(true);
  note_->setText(noteText(inUse_, chosen));
}

}  // namespace tidemark
