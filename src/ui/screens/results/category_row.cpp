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
CategoryRow::CategoryRow(AppModel& model, const CategoryResult& result, QWidget* parent)
    : QWidget(parent), model_(model), result_(model.heldResult(result)), checkBox_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("categoryRow.") + QString::fromStdString(result_->rule.id));
  const QString title = categoryText(result_->rule, "title");
  const ListRow row = makeListRow(this, QString::fromStdString(result_->rule.symbol), style::Colour::accent, title,
                                  categoryText(result_->rule, "what"));

  checkBox_->setObjectName(QStringLiteral("categoryCheckBox"));
  checkBox_->setAccessibleName(title);
  row.layout->insertWidget(0, checkBox_, 0, Qt::AlignVCenter);
  connect(checkBox_, &QCheckBox::clicked, this, [this](bool on) { model_.setCategorySelected(*result_, on); });

  auto* trailing = new QVBoxLayout;
  trailing->setSpacing(kListLineSpacing);
  auto* size = new QLabel(byteCountText(model_.totalBytes(*result_)), this);
  size->setObjectName(QStringLiteral("categorySize"));
  style::setTextStyle(size, style::TextStyle::headline);
  auto* details = new QPushButton(Tidemark::tr("Details"), this);
  details->setObjectName(QStringLiteral("detailsButton"));
  style::makeLink(details);
  connect(details, &QPushButton::clicked, this, &CategoryRow::showDetails);
  trailing->addWidget(size, 0, Qt::AlignRight);
  trailing->addWidget(details, 0, Qt::AlignRight);
  row.layout->addLayout(trailing);

  connect(&model_, &AppModel::selectionChanged, this, &CategoryRow::updateCheckBox);
  updateCheckBox();
}

void CategoryRow::updateCheckBox() {
  const QSignalBlocker quiet(checkBox_);
  checkBox_->setChecked(model_.isFullySelected(*result_));
}

}  // namespace tidemark
