// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/category_detail_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "format/number_text.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "ui/kit/file_manager.h"
#include "ui/kit/inset_list.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/kit/list_row.h"
#include "ui/kit/row_reveal_button.h"
#include "ui/kit/stacks.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"
#include "ui/kit/window_fit.h"
#include "ui/screens/results/category_items_model.h"

namespace tidemark {
namespace {

// Builds the window-modal dialog for one category: a header of texts, a list of checkable items
// and a bar with the bulk selection buttons. No tick is stored here. The list and the bar both
// write to AppModel, whose selectionChanged signal then refreshes the rows and the count. The
// category is held through one shared pointer that the dialog and its list model both read, so the
// rows and the total come from the same items.
constexpr int kHeaderPadding = 20;
constexpr int kHeaderSpacing = 8;
constexpr int kBarPadding = 16;
constexpr int kIconGap = 6;

// A label with an icon in front: the symbol in the text's colour and size.
QWidget* iconLabel(const QString& symbol, const QString& text, style::TextStyle textStyle, bool bold, QWidget* parent,
                   const QString& objectName) {
  auto* row = new QWidget(parent);
  auto* layout = horizontalStack(row, 0, kIconGap);
  auto* icon = new QLabel(row);
  setSymbol(icon, symbol, row->palette().color(QPalette::WindowText), symbolSize(textStyle));
  auto* label = new QLabel(text, row);
  label->setObjectName(objectName);
  style::setTextStyle(label, textStyle, bold);
  label->setWordWrap(true);
  // The text may wrap over several lines, and top alignment keeps the icon beside the first of
  // them.
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(label, 1);
  return row;
}

QPushButton* barButton(const QString& text, const QString& objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(objectName);
  return button;
}

}  // namespace

CategoryDetailView::CategoryDetailView(AppModel& model, const CategoryResult& result, QWidget* parent)
    : QDialog(parent),
      model_(model),
      result_(model.heldResult(result)),
      reveal_([this](const std::filesystem::path& item) { revealOrSay(item, this); }) {
  setObjectName(QStringLiteral("categoryDetailView"));
  setWindowTitle(categoryText(result_->rule, "title"));
  setWindowModality(Qt::WindowModal);
  // The size is fixed once, before the dialog is shown, so the user can't resize it afterwards.
  // The list takes whatever height the header and the bar leave.
  setFixedSize(fittedToScreen(kSize, parent));

  // The order of these calls matters: makeBottomBar reads the list_ set by makeList for its tab
  // order, and updateCount writes to the count_ label made by makeBottomBar.
  auto* layout = verticalStack(this, 0, 0);
  layout->addWidget(makeHeader());
  layout->addWidget(makeList(), 1);
  layout->addWidget(makeBottomBar());

  connect(&model_, &AppModel::selectionChanged, this, &CategoryDetailView::updateCount);
  // The signal only reports later changes, so the first count is written here.
  updateCount();
}

QWidget* CategoryDetailView::makeHeader() {
  auto* header = new QWidget(this);
  auto* layout = verticalStack(header, kHeaderPadding, kHeaderSpacing);
  layout->addWidget(iconLabel(QString::fromStdString(result_->rule.symbol), categoryText(result_->rule, "title"),
                              style::TextStyle::title2, true, header, QStringLiteral("detailTitle")));
  auto* what = new QLabel(categoryText(result_->rule, "what"), header);
  what->setObjectName(QStringLiteral("detailDescription"));
  what->setWordWrap(true);
  style::setSecondary(what);
  layout->addWidget(what);
  layout->addWidget(iconLabel(QStringLiteral("info.circle"), categoryText(result_->rule, "effect"),
                              style::TextStyle::callout, false, header, QStringLiteral("detailEffect")));
  return header;
}

// The list model gets its own share of result_, so the references returned by items_->item() stay
// valid for as long as that model lives.
QWidget* CategoryDetailView::makeList() {
  items_ = new CategoryItemsModel(model_, result_, this);
  auto* delegate = new ItemRowDelegate;
  delegate->setRevealToolTip(model_.layout().texts.showInFileManager);
  // The panel's rounded background shows through the list.
  list_ = makeItemRowList(items_, delegate, QStringLiteral("itemList"), this, RowHeights::alike);
  // The handler reads reveal_ at each click instead of copying it, so a revealer given to
  // setRevealer after construction is used too.
  connect(delegate, &ItemRowDelegate::revealRequested, this,
          [this](const QModelIndex& index) { reveal_(items_->item(index).url); });

  return framedListPanel(list_, kHeaderPadding, this);
}

QWidget* CategoryDetailView::makeBottomBar() {
  auto* bar = new QWidget(this);
  auto* layout = horizontalStack(bar, kBarPadding);
  auto* all = barButton(Tidemark::tr("Select All"), QStringLiteral("selectAllButton"), bar);
  auto* none = barButton(Tidemark::tr("Select None"), QStringLiteral("selectNoneButton"), bar);
  // The two buttons change only the model. The ticks and the count follow through
  // selectionChanged, just as they do after a click on a single row.
  connect(all, &QPushButton::clicked, this, [this] { model_.setCategorySelected(*result_, true); });
  connect(none, &QPushButton::clicked, this, [this] { model_.setCategorySelected(*result_, false); });
  count_ = new QLabel(bar);
  count_->setObjectName(QStringLiteral("selectedCountLabel"));
  style::setSecondary(count_);
  auto* done = new QPushButton(Tidemark::tr("Done"), bar);
  done->setObjectName(QStringLiteral("doneButton"));
  done->setDefault(true);
  // Closing has nothing left to save, because each tick reached the model when it was made.
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  done->setFocus();  // the list shows its focus only once the user goes there
  // After the header the items come first, whatever order the parts were built in.
  QWidget::setTabOrder(tabAfterRevealButton(list_), all);
  // Each call puts its second widget right after its first, so the pairs run from front to back.
  // In another order a later call could pull apart a pair that was already set.
  QWidget::setTabOrder(all, none);
  QWidget::setTabOrder(none, done);
  layout->addWidget(all);
  layout->addWidget(none);
  layout->addWidget(count_);
  layout->addStretch();
  layout->addWidget(done);
  return bar;
}

// The total is the size of the held category, so it stays the same while the dialog is open and
// only the first number moves: with 3 of 12 items ticked the label reads "3 of 12 selected". Both
// numbers go into one arg call, which fills the two places in a single pass.
void CategoryDetailView::updateCount() {
  count_->setText(Tidemark::tr("%1 of %2 selected")
                      .arg(QString::fromStdString(formatInteger(model_.selectedCount(*result_))),
                           QString::fromStdString(formatInteger(static_cast<std::int64_t>(result_->items.size())))));
}

}  // namespace tidemark
