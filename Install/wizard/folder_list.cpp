/*
 * Lets the user pick a folder from two linked lists, one of drives and one of folders. Opening a
 * folder refills FolderList and sends currentFolderChanged, on which FolderChooser notes the
 * folder as the last one of its drive and moves the drive list without a signal. Choosing a drive
 * goes the other way: onVolumeChosen() opens the folder noted for it. The blocked signal on one
 * side and the filling_ flag on the other keep these updates from being taken for choices of the
 * user.
 */
#include "wizard/folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "common/list_arrival.h"
#include "common/spoken_notice.h"
#include "wizard/twips.h"

namespace ostrel {
namespace {

constexpr int kIndent = 12;
// Qt::UserRole itself holds the entry's full path, so the depth takes the next role.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kFolderIconSide = 16;

// Draws each entry indented by its depth in the folder tree, icon included.
class IndentedFolderDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        // An entry at depth 3 starts 36 pixels in. Only the copy is moved, so the fill below still
        // has the full row; it comes first because the text is drawn over it.
        indented.rect.setLeft(option.rect.left() + index.data(kDepthRole).toInt() * kIndent);
        // The selection covers the whole row, as in a folder tree.
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        QStyledItemDelegate::paint(painter, indented, index);
    }
    // Every row as high as a small folder icon or a line of text, whichever is higher, so that
    // rows do not grow when the style picks a larger icon for a listing.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                FolderRowHeight(option.fontMetrics)};
    }
};

// Kernel and container pseudo file systems that hold no user folders.
bool IsUserVolume(const QStorageInfo& volume) {
    static const QStringList pseudo = {
        "proc",       "sysfs",   "devpts",    "cgroup",      "cgroup2",  "securityfs",
        "debugfs",    "tracefs", "mqueue",    "pstore",      "bpf",      "autofs",
        "configfs",   "fusectl", "hugetlbfs", "binfmt_misc", "devtmpfs", "efivarfs",
        "rpc_pipefs", "nsfs",    "ramfs",     "squashfs"};
    // Types are compared as whole names, so one that is not in the list, such as tmpfs, passes.
    return volume.isValid() && volume.isReady() &&
           !pseudo.contains(QString::fromLatin1(volume.fileSystemType()));
}

// The mount point above the folder: /home/ann gives /home when /home is a mounted volume and
// /home/ann is not.
QString VolumeRootOf(const QString& folder) {
    return QStorageInfo(folder).rootPath();
}

}  // namespace

int FolderRowHeight(const QFontMetrics& metrics) {
    // A font 14 pixels high gives 18, the icon deciding; one 20 pixels high gives 22.
    return std::max(kFolderIconSide, metrics.height()) + 2;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("dirList"));
    setAccessibleName(tr("Folders"));
    setIconSize(QSize(kFolderIconSide, kFolderIconSide));
    setUniformItemSizes(true);
    setItemDelegate(new IndentedFolderDelegate(this));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit folderClicked(item->data(Qt::UserRole).toString());
    });
    // Both signals can come from one double click. The second call then finds the folder already
    // open and does nothing.
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(this, &QListWidget::itemActivated, this, [this] { openSelected(); });
    connect(this, &QListWidget::currentItemChanged, this, [this] {
        // Only a move in the focused list counts as a choice; a refill also moves the current
        // entry.
        if (!filling_ && hasFocus()) {
            chooseCurrent();
        }
    });
}

void FolderList::chooseCurrent() {
    if (QListWidgetItem* item = currentItem()) {
        emit folderClicked(item->data(Qt::UserRole).toString());
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Opens the folder and keeps it chosen; Enter is not also the page's Next.
            const QString chosen =
                currentItem() != nullptr ? currentItem()->data(Qt::UserRole).toString() : QString();
            // The path was copied first because opening may refill the list and delete its items.
            openSelected();
            if (!chosen.isEmpty()) {
                emit folderClicked(chosen);
            }
            event->accept();
            return;
        }
        case Qt::Key_Space:
            chooseCurrent();
            event->accept();
            return;
        default:
            QListWidget::keyPressEvent(event);
    }
}

bool FolderList::setCurrentFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QDir dir(path);
    // Checked before clear(), so that a refusal leaves the old entries standing.
    if (!dir.exists() || !dir.isReadable()) {
        return false;
    }
    const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);

    filling_ = true;
    clear();
    // The chain from the root down to the folder.
    QStringList chain;
    // For /home/ann the steps are /home/ann, /home and /, each put in front, so the loop below
    // gives / depth 0 and /home/ann depth 2; the subfolders then get 3.
    for (QString step = path;; step = QFileInfo(step).path()) {
        chain.prepend(step);
        if (QDir(step).isRoot()) {
            break;
        }
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& step : chain) {
        // The root has no file name, so it is shown by its path.
        const QString name = QDir(step).isRoot() ? step : QFileInfo(step).fileName();
        auto* item = new QListWidgetItem(opened, name, this);
        item->setData(Qt::UserRole, step);
        item->setData(kDepthRole, depth);
        current = item;
        ++depth;
    }
    const QStringList children =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, child, this);
        item->setData(Qt::UserRole, dir.filePath(child));
        item->setData(kDepthRole, depth);
    }
    currentFolder_ = path;
    setCurrentItem(current);
    scrollToItem(current);
    // Lowered before the signal, so that receivers find the list complete and later moves count as
    // the user's again.
    filling_ = false;
    emit currentFolderChanged(path);
    return true;
}

void FolderList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    openSelected();
}

void FolderList::openSelected() {
    if (QListWidgetItem* item = currentItem()) {
        const QString path = item->data(Qt::UserRole).toString();
        // Without this check each loss of focus would list the same folder again and signal a
        // change.
        if (path != currentFolder_) {
            setCurrentFolder(path);
        }
    }
}

VolumeList::VolumeList(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("drvList"));
    setAccessibleName(tr("Drive"));
    const QIcon drive = style()->standardIcon(QStyle::SP_DriveHDIcon);
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (IsUserVolume(volume) && !roots.contains(volume.rootPath())) {
            roots.append(volume.rootPath());
        }
    }
    roots.sort();
    for (const QString& root : roots) {
        const QString name = QStorageInfo(root).displayName();
        // A volume labelled Backup at /data reads "/data  [Backup]"; the bare root is kept as item
        // data for currentRoot() and findData().
        addItem(drive, name.isEmpty() || name == root ? root : root + "  [" + name + "]", root);
    }
    nameByDrive();
    // Connected after the entries are added, hence the direct call above for the first drive.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { nameByDrive(); });
}

void VolumeList::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void VolumeList::nameByDrive() {
    // Orca 43 says neither the value of a Qt combo box nor a name that holds its text.
    setAccessibleDescription(currentText());
}

QString VolumeList::currentRoot() const {
    return currentData().toString();
}

void VolumeList::showVolumeOf(const QString& folder) {
    const int index = findData(VolumeRootOf(folder));
    {
        // Without the block, onVolumeChosen() would run and open a folder in answer to the folder
        // just opened. The block also silences the connection to nameByDrive(), which is therefore
        // called by hand below. A folder on a volume that is not listed leaves the selection as it
        // was.
        const QSignalBlocker quiet(this);
        if (index >= 0) {
            setCurrentIndex(index);
        }
    }
    nameByDrive();
}

FolderChooser::FolderChooser(QWidget* parent) : QWidget(parent) {
    volumes_ = new VolumeList(this);
    volumes_->setGeometry(0, 0, Px(3480), Px(315));
    folders_ = new FolderList(this);
    folders_->setGeometry(0, Px(315), Px(3480), Px(2790));
    setFixedSize(Px(3480), Px(315) + Px(2790));
    SayCurrentRowOnArrival(*folders_);

    // Both lists are white, as on the page they come from.
    for (QWidget* list : {static_cast<QWidget*>(volumes_), static_cast<QWidget*>(folders_)}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Button, Qt::white);
        list->setPalette(palette);
    }

    connect(folders_, &FolderList::currentFolderChanged, this, [this](const QString& folder) {
        lastFolderOfVolume_[VolumeRootOf(folder)] = folder;
        volumes_->showVolumeOf(folder);
    });
    connect(volumes_, &QComboBox::currentIndexChanged, this, [this] { onVolumeChosen(); });
}

void FolderChooser::onVolumeChosen() {
    // A drive is never changed without saying so; the folder list follows it.
    if (SpokenNotice* notice = SpokenNotice::Of(window())) {
        notice->Say(tr("Drive %1").arg(volumes_->currentText()));
    }
    const QString root = volumes_->currentRoot();
    // A drive not opened before has no entry and starts at its root. If the noted folder cannot be
    // opened, the root is tried next; if that fails too, the drive list returns to the volume of
    // the folder still shown.
    const QString folder = lastFolderOfVolume_.value(root, root);
    if (QStorageInfo(root).isReady() && folders_->setCurrentFolder(folder)) {
        return;
    }
    if (folder != root && folders_->setCurrentFolder(root)) {
        return;
    }
    // Not ready: back to the drive of the folder list, without a message.
    volumes_->showVolumeOf(folders_->currentFolder());
}

}  // namespace ostrel
