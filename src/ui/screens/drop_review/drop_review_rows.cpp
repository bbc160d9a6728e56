// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/drop_review/drop_review_rows.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "model/category_text.h"
#include "ui/kit/file_icon.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Turns a nested drop review into the flat rows a list view can show, and keeps the set of ticked
// paths. The constructor lays out the rows once; each row stores only its kind and indexes into
// the review, which is not changed afterwards, so the indexes stay valid. data answers the section
// roles from a row's neighbours and passes the other roles to a function for the row's kind. Ticks
// arrive through setData, go through setSelected, and come out as a repaint and selectionChanged.
constexpr int kGroupIconSize = 22;

QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

QVariant icon(const std::filesystem::path& item, int size) {
  // The pixel ratio belongs to the application object; without one the icon is made for a ratio of
  // 1.
  return fileIcon(item, size, qApp ? qApp->devicePixelRatio() : 1.0);
}

// A Linux app's own icon: a name in the icon theme or an image's path; the
// file's icon where neither gives one.
QVariant groupIcon(const DropGroup& group, int size) {
  if (group.icon) {
    const QString name = QString::fromStdString(*group.icon);
    // A leading slash marks an image's path; anything else is looked up as a theme name.
    const QIcon themed = name.startsWith(u'/') ? QIcon(name) : QIcon::fromTheme(name);
    if (!themed.isNull()) return themed.pixmap(size, size);
  }
  // Reads appURL unchecked, so the caller must have made sure that it is set, as headerRowData
  // does with isApp.
  return icon(*group.appURL, size);
}

// The conditions are independent, so one entry can carry several notes. They appear in the order
// of the tests.
ItemNotes notesOf(const DropEntry& entry) {
  ItemNotes notes;
  if (entry.needsFullDiskAccess) {
    notes.append(
        {QStringLiteral("lock"),
         Tidemark::tr("macOS protects this app data. Removing it needs Full Disk Access; its real size may also "
                      "be larger."),
         style::Colour::secondaryText});
  }
  if (entry.isNameMatchOnly) {
    notes.append({QStringLiteral("exclamationmark.triangle"),
                  Tidemark::tr("Found by name only. Check that it belongs to this app."), style::Colour::orange});
  }
  if (entry.uninstallsFlatpak) {
    notes.append({QStringLiteral("exclamationmark.triangle"),
                  Tidemark::tr("Uninstalled with Flatpak, not moved to the Trash. This can't be undone."),
                  style::Colour::orange});
  }
  if (entry.programStays) {
    notes.append({QStringLiteral("info.circle"),
                  Tidemark::tr("The program itself stays: %1").arg(shownName(entry.programStays->native())),
                  style::Colour::secondaryText});
  }
  if (entry.otherCopy) {
    notes.append({QStringLiteral("info.circle"),
                  Tidemark::tr("Also used by another copy: %1").arg(shownName(entry.otherCopy->native())),
                  style::Colour::secondaryText});
  }
  return notes;
}

}  // namespace

QString rejectionText(RejectedDrop::Reason reason, const PlatformTexts& texts) {
  // Without a default case the compiler can warn when a new reason has no text. The empty string
  // after the switch serves only values outside the enum.
  switch (reason) {
    case RejectedDrop::Reason::systemApp: return Tidemark::tr("Apps that come with macOS can't be removed.");
    case RejectedDrop::Reason::thisApp:
      return Tidemark::tr("To remove %1, drag it to the Trash in Finder.").arg(appDisplayName());
    case RejectedDrop::Reason::appOutsideApplications:
      return Tidemark::tr("Only apps in the Applications folder can be removed.");
    case RejectedDrop::Reason::protectedLocation: return Tidemark::tr(texts.protectedLocation);
    case RejectedDrop::Reason::debianPackage: return Tidemark::tr("Installed by the system's package manager.");
    case RejectedDrop::Reason::systemFlatpak: return Tidemark::tr("A Flatpak installed for all users.");
    case RejectedDrop::Reason::snap: return Tidemark::tr("Installed as a snap.");
    case RejectedDrop::Reason::systemLauncher: return Tidemark::tr("Installed for all users.");
  }
  return {};
}

QString rejectionText(const RejectedDrop& rejected, const PlatformTexts& texts) {
  const QString reason = rejectionText(rejected.reason, texts);
  if (!rejected.command) return reason;
  // Both values go into one arg call, which fills the places in a single pass. With chained calls
  // a "%2" inside the first text would be taken for a place to fill.
  return Tidemark::tr("%1 To remove it, run: %2").arg(reason, QString::fromStdString(*rejected.command));
}

// Two groups with 2 and 1 entries and one rejection give seven rows: header, entry, entry, header,
// entry, rejected header, rejected. A group without entries would still get its header.
DropReviewRows::DropReviewRows(DropReview review, Selection selection, QObject* parent, const PlatformTexts& texts)
    : QAbstractListModel(parent), review_(std::move(review)), selection_(std::move(selection)), texts_(texts) {
  for (int g = 0; g < static_cast<int>(review_.groups.size()); ++g) {
    rows_.push_back({Kind::groupHeader, g});
    for (int e = 0; e < static_cast<int>(review_.groups[static_cast<std::size_t>(g)].entries.size()); ++e) {
      rows_.push_back({Kind::entry, g, e});
    }
  }
  // With no rejections the list ends at the last group, without an empty section.
  if (review_.rejected.empty()) return;
  rows_.push_back({Kind::rejectedHeader});
  for (int r = 0; r < static_cast<int>(review_.rejected.size()); ++r) rows_.push_back({Kind::rejected, -1, r});
}

void DropReviewRows::setSelected(const std::filesystem::path& url, bool on) {
  // insert tells whether the path was new and erase how many it removed, so setting a tick to the
  // state it already has sends no signals.
  const bool changed = on ? selection_.insert(url).second : selection_.erase(url) > 0;
  if (!changed) return;
  // The item may be listed more than once: every row repaints its tick.
  emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
  emit selectionChanged();
}

const DropEntry& DropReviewRows::entry(const QModelIndex& index) const {
  // The index must be that of an entry row. Other kinds have -1 as their item or group, which
  // would reach outside the vectors.
  const Row& entryRow = row(index);
  return group(entryRow).entries[static_cast<std::size_t>(entryRow.item)];
}

int DropReviewRows::rowCount(const QModelIndex& parent) const {
  // A list has no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

bool DropReviewRows::isItem(int at) const {
  // Positions just outside the list count as no item, so callers may ask about the neighbours of
  // the first and last row without a check of their own.
  if (at < 0 || at >= static_cast<int>(rows_.size())) return false;
  const Kind kind = rows_[static_cast<std::size_t>(at)].kind;
  return kind == Kind::entry || kind == Kind::rejected;
}

QVariant DropReviewRows::data(const QModelIndex& index, int role) const {
  // Needed before row(), which indexes the vector unchecked.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& at = row(index);
  switch (role) {
    case kindRole: return static_cast<int>(at.kind);
    // In header, entry, entry, header, entry, row 1 is first and row 2 is last in its section,
    // while row 4 is both because no item follows it.
    case firstInSectionRole: return isItem(index.row()) && !isItem(index.row() - 1);
    case lastInSectionRole: return isItem(index.row()) && !isItem(index.row() + 1);
    default: break;
  }
  switch (at.kind) {
    case Kind::groupHeader:
    case Kind::rejectedHeader: return headerRowData(at, role);
    case Kind::entry: return entryData(entry(index), role);
    case Kind::rejected: return rejectionData(rejection(at), role);
  }
  return {};
}

QVariant DropReviewRows::headerRowData(const Row& header, int role) const {
  if (header.kind == Kind::rejectedHeader) {
    return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? Tidemark::tr("Can't be removed") : QVariant();
  }
  const DropGroup& shown = group(header);
  // Both values are needed: the title is read below and groupIcon reads the URL. A group lacking
  // either is shown as plain files and folders, without an icon.
  const bool isApp = shown.appURL && shown.title;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return isApp ? shownName(*shown.title) : Tidemark::tr("Files and folders");
    case Qt::DecorationRole: return isApp ? groupIcon(shown, kGroupIconSize) : QVariant();
    case ItemRowDelegate::sizeTextRole: return byteCountText(shown.totalSize());
    default: return {};
  }
}

QVariant DropReviewRows::entryData(const DropEntry& shown, int role) const {
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return shownName(shown.item.name);
    case Qt::ToolTipRole: return nameAndFolder(shown.item.url);
    // The tick is looked up by path, not by row, so an item listed in two groups shows the same
    // state in both.
    case Qt::CheckStateRole: return selection_.contains(shown.item.url) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: return icon(shown.item.url, ItemRowDelegate::kIconSize);
    case ItemRowDelegate::detailRole:
      return shown.item.detail ? QVariant(QString::fromStdString(*shown.item.detail)) : QVariant();
    case ItemRowDelegate::sizeTextRole: return byteCountText(shown.item.size);
    case ItemRowDelegate::notesRole: {
      const ItemNotes notes = notesOf(shown);
      // An empty list is reported as no value at all, so a view can test for notes by the
      // variant's validity.
      return notes.isEmpty() ? QVariant() : QVariant::fromValue(notes);
    }
    case ItemRowDelegate::revealRole: return true;
    case urlRole: return qtPath(shown.item.url);
    default: return {};
  }
}

QVariant DropReviewRows::rejectionData(const RejectedDrop& shown, int role) const {
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return shownName(shown.url.filename().native());
    case Qt::ToolTipRole: return nameAndFolder(shown.url);
    // A symbol's name here, where entries give an icon for the same role, so a reader of the role
    // must handle both.
    case Qt::DecorationRole: return QStringLiteral("lock.fill");
    case ItemRowDelegate::detailRole: return rejectionText(shown, texts_);
    case urlRole: return qtPath(shown.url);
    default: return {};
  }
}

bool DropReviewRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole ||
      !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
      kind(index) != Kind::entry) {
    return false;
  }
  // Only a full check ticks the entry; a partial one unticks it. The result is true even when the
  // state was already the same.
  setSelected(entry(index).item.url, value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags DropReviewRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  switch (kind(index)) {
    // Entries alone can be ticked. Rejections are enabled but have no checkbox, and headers are
    // not enabled, which is why the delegate picks their colours itself.
    case Kind::entry: return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
    case Kind::rejected: return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // The keys move from row to row past the headers.
    default: return Qt::ItemNeverHasChildren;
  }
}

}  // namespace tidemark
