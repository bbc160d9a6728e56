// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/unreadable_folders_dialog.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "format/number_text.h"
#include "ui/kit/file_manager.h"
#include "ui/kit/inset_list.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/kit/stacks.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"
#include "ui/kit/window_fit.h"

namespace tidemark {
namespace {

// Shows folders from the dialog's own copy, `folders_`, which feeds both the header's count and
// the rows of the list. The constructor stacks header, list and bottom bar, and only the list
// stretches. A reveal request comes back as a row index and is looked up in `folders_.paths`, so
// rows and paths must keep the same order and number.
constexpr QSize kSize{520, 420};
constexpr int kPadding = 20;
constexpr int kSpacing = 8;
constexpr int kBarPadding = 16;

QString countText(std::size_t count) { return QString::fromStdString(formatInteger(static_cast<std::int64_t>(count))); }

// Splits the path in two: /a/b becomes "b" with "/a" as its detail. The item carries display text
// only, so the real path has to come from `folders_`. The caller takes ownership; makeList()
// passes it on to the model.
QStandardItem* folderRow(const std::filesystem::path& folder) {
  auto* row = new QStandardItem(shownName(folder.filename().native()));
  row->setData(shownName(folder.parent_path().native()), ItemRowDelegate::detailRole);
  row->setData(nameAndFolder(folder), Qt::ToolTipRole);
  row->setData(true, ItemRowDelegate::revealRole);
  // Enabled alone leaves out the selectable and editable flags, so a row can be neither selected
  // nor renamed in place.
  row->setFlags(Qt::ItemIsEnabled);
  return row;
}

}  // namespace

UnreadableFoldersDialog::UnreadableFoldersDialog(UnreadableFolders folders, const HomeLayout& layout, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders)) {
  setObjectName(QStringLiteral("unreadableFoldersDialog"));
  // Must come before makeHeader(), which reads the window title back as its heading.
  setWindowTitle(Tidemark::tr("Folders That Could Not Be Read"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(fittedToScreen(kSize, parent));
  auto* stack = verticalStack(this, 0, 0);
  stack->addWidget(makeHeader());
  stack->addWidget(makeList(layout), 1);
  stack->addWidget(makeBottomBar());
}

QWidget* UnreadableFoldersDialog::makeHeader() {
  auto* header = new QWidget(this);
  auto* stack = verticalStack(header, kPadding, kSpacing);
  auto* title = new QLabel(windowTitle(), header);
  title->setObjectName(QStringLiteral("unreadableFoldersTitle"));
  style::setTextStyle(title, style::TextStyle::title3, true);
  auto* why = new QLabel(Tidemark::tr("The scan could not look inside these folders, so what they hold is not in the "
                                      "results. They were left as they are."),
                         header);
  why->setObjectName(QStringLiteral("unreadableFoldersExplanation"));
  why->setWordWrap(true);
  style::setSecondary(why);
  stack->addWidget(title);
  stack->addWidget(why);
  // Both numbers are unsigned, so this relies on `count` being at least the number of paths kept.
  // With 250 counted and 200 kept, the label says 50 more.
  const std::size_t unnamed = folders_.count - folders_.paths.size();
  if (unnamed > 0) {
    auto* more = new QLabel(Tidemark::tr("%1 more are not listed.").arg(countText(unnamed)), header);
    more->setObjectName(QStringLiteral("unreadableFoldersMore"));
    style::setSecondary(more);
    stack->addWidget(more);
  }
  return header;
}

QWidget* UnreadableFoldersDialog::makeList(const HomeLayout& layout) {
  auto* rows = new QStandardItemModel(this);
  for (const auto& folder : folders_.paths) rows->appendRow(folderRow(folder));
  auto* delegate = new ItemRowDelegate;
  delegate->setRevealToolTip(layout.texts.showInFileManager);
  list_ = makeItemRowList(rows, delegate, QStringLiteral("unreadableFoldersList"), this, RowHeights::alike);
  connect(delegate, &ItemRowDelegate::revealRequested, this, [this](const QModelIndex& index) {
    // Row n was appended from `paths[n]`, and the model is not sorted or changed afterwards. The
    // path itself is used, not the text shown in the row.
    revealOrSay(folders_.paths[static_cast<std::size_t>(index.row())], this);
  });
  return framedListPanel(list_, kPadding, this);
}

QWidget* UnreadableFoldersDialog::makeBottomBar() {
  auto* bar = new QWidget(this);
  auto* stack = horizontalStack(bar, kBarPadding);
  auto* done = new QPushButton(Tidemark::tr("Done"), bar);
  done->setObjectName(QStringLiteral("doneButton"));
  done->setDefault(true);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  stack->addStretch();
  stack->addWidget(done);
  // Puts the initial focus on Done rather than on the list, which was created earlier.
  done->setFocus();
  return bar;
}

}  // namespace tidemark
