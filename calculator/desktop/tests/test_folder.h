#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace ostrel::desktop {

// A folder of its own for one test, removed with everything in it when the test ends.
class TestFolder {
  public:
    TestFolder() { EXPECT_TRUE(dir_.isValid()) << "no temporary folder could be made"; }

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  private:
    QTemporaryDir dir_;
};

}  // namespace ostrel::desktop
