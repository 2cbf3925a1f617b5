#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QMap>

class QFontMetrics;

namespace ostrel {

// The height of every row of the folder list.
int FolderRowHeight(const QFontMetrics& metrics);

// The folder list of the folder page: the folders from the volume's root down to the current
// folder, opened, then the current folder's subfolders. A click selects an entry, a double
// click, Enter or leaving the list opens the selected entry. From the keyboard, moving to an
// entry or Space chooses it as a click does; Enter opens it and stays in the list.
class FolderList : public QListWidget {
    Q_OBJECT
  public:
    explicit FolderList(QWidget* parent = nullptr);

    QString currentFolder() const { return currentFolder_; }
    // False (and nothing changed) when the folder cannot be listed.
    bool setCurrentFolder(const QString& folder);

  signals:
    void folderClicked(const QString& fullPath);
    void currentFolderChanged(const QString& folder);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void openSelected();
    void chooseCurrent();
    QString currentFolder_;
    // The list is being filled: its current entry moves without the user.
    bool filling_ = false;
};

// The drive list: the mounted volumes that hold files, by their root folder.
class VolumeList : public QComboBox {
    Q_OBJECT
  public:
    explicit VolumeList(QWidget* parent = nullptr);

    QString currentRoot() const;
    // Selects the volume holding a folder without signalling a change.
    void showVolumeOf(const QString& folder);

  protected:
    // Typed letters do not pick a drive: a text meant for the path box that lands here must not
    // switch the drive unseen.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Described by the drive it shows, so that screen readers say it after the box's name.
    void nameByDrive();
};

// Joins the folder list and the drive list: changing the drive opens that drive's current
// folder; a drive that cannot be read is refused silently.
class FolderChooser : public QWidget {
    Q_OBJECT
  public:
    explicit FolderChooser(QWidget* parent = nullptr);

    VolumeList* volumes() const { return volumes_; }
    FolderList* folders() const { return folders_; }

  private:
    void onVolumeChosen();
    VolumeList* volumes_;
    FolderList* folders_;
    QMap<QString, QString> lastFolderOfVolume_;
};

}  // namespace ostrel
