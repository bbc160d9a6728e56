// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/category_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/app_model.h"
#include "model/category_text.h"
#include "ui/kit/inset_list.h"
#include "ui/kit/list_row.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
// Shows one category with a checkbox and a size that mirror the model's selection. A click writes
// the new choice to the model, and updateSelection then sets the box and the size from what the
// model reports, which is also the path for changes made elsewhere. The row keeps a shared pointer
// to its result, so it can go on asking the model about it for as long as it lives.
CategoryRow::CategoryRow(AppModel& model, const CategoryResult& result, QWidget* parent)
    : QWidget(parent), model_(model), result_(model.heldResult(result)), checkBox_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("categoryRow.") + QString::fromStdString(result_->rule.id));
  const QString title = categoryText(result_->rule, "title");
  const ListRow row = makeListRow(this, QString::fromStdString(result_->rule.symbol), style::Colour::accent, title,
                                  categoryText(result_->rule, "what"));

  checkBox_->setObjectName(QStringLiteral("categoryCheckBox"));
  checkBox_->setAccessibleName(title);
  row.layout->insertWidget(0, checkBox_, 0, Qt::AlignVCenter);
  // A click on a mixed box chooses all of it, never the mixed state again.
  connect(checkBox_, &QCheckBox::clicked, this, [this] {
    // The share comes from the model because Qt has already changed the box's own state when
    // clicked arrives. With none or some selected this passes true and selects everything; with
    // all selected it passes false and clears the category.
    model_.setCategorySelected(*result_, model_.selectedShare(*result_) != ResultSelection::Share::all);
    // The direct call replaces the state Qt gave the box even if no selectionChanged arrives.
    updateSelection();
  });

  auto* trailing = new QVBoxLayout;
  trailing->setSpacing(kListLineSpacing);
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("categorySize"));
  style::setTextStyle(size_, style::TextStyle::headline);
  auto* details = new QPushButton(Tidemark::tr("Details"), this);
  details->setObjectName(QStringLiteral("detailsButton"));
  style::makeLink(details);
  connect(details, &QPushButton::clicked, this, &CategoryRow::showDetails);
  trailing->addWidget(size_, 0, Qt::AlignRight);
  trailing->addWidget(details, 0, Qt::AlignRight);
  row.layout->addLayout(trailing);

  connect(&model_, &AppModel::selectionChanged, this, &CategoryRow::updateSelection);
  updateSelection();
}

void CategoryRow::updateSelection() {
  const ResultSelection::Share share = model_.selectedShare(*result_);
  const bool some = share == ResultSelection::Share::some;
  {
    // The box is only being brought into line with the model, so its state signals are held back
    // until the block ends.
    const QSignalBlocker quiet(checkBox_);
    // The third state is allowed only while the category is mixed, so a click on a full or empty
    // box moves between the two plain states.
    checkBox_->setTristate(some);
    checkBox_->setCheckState(some ? Qt::PartiallyChecked
                                  : (share == ResultSelection::Share::all ? Qt::Checked : Qt::Unchecked));
  }
  const QString total = byteCountText(model_.totalBytes(*result_));
  // With 2 GB of 5 GB selected this reads "2 GB of 5 GB". With everything or nothing selected it
  // shows the total alone, so an unticked category still tells how much it holds.
  size_->setText(some ? Tidemark::tr("%1 of %2").arg(byteCountText(model_.selectedBytes(*result_)), total) : total);
}

}  // namespace tidemark
