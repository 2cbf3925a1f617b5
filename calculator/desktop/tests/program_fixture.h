#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ostrel_application.h"
#include "app/ostrel_program.h"
#include "common/text_file.h"
#include "test_folder.h"
#include "windows/functions_window.h"

namespace ostrel::desktop {

// A calculator started for real on the offscreen platform, in a program folder of its own with
// a "skins" folder, without a tray icon. Quitting is recorded instead of ending the tests.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { QDir(ProgramFolder()).mkpath(QStringLiteral("skins")); }

    void TearDown() override {
        App()->SetKeyHook(nullptr);
        program_.reset();
    }

    static OstrelApplication* App() { return static_cast<OstrelApplication*>(qApp); }

    QString ProgramFolder() const { return QString::fromStdString(folder_.Path().string()); }
    QString SkinsFolder() const { return QString::fromStdString(folder_.FilePath("skins")); }
    QString SettingsPath() const { return QString::fromStdString(folder_.FilePath("ostrel.ini")); }

    void WriteLines(const QString& path, const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteTextLinesCrLf(path.toStdString(), lines));
    }

    std::vector<std::string> ReadLines(const QString& path) {
        return ReadTextLines(path.toStdString(), kSmallTextFileBound)
            .value_or(std::vector<std::string>{});
    }

    // A bitmap in the skins folder: a filled rectangle inset by `inset` pixels on a background
    // of the corner colour.
    void WriteBitmap(const QString& name, QSize size, QColor fill, int inset = 0) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(QColor(255, 0, 255));
        for (int y = inset; y < size.height() - inset; ++y) {
            for (int x = inset; x < size.width() - inset; ++x) {
                image.setPixelColor(x, y, fill);
            }
        }
        ASSERT_TRUE(image.save(QDir(SkinsFolder()).filePath(name), "BMP"));
    }

    void StartProgram() {
        OstrelProgram::Options options;
        options.ProgramFolder = ProgramFolder();
        options.UserSettingsFolder = QString::fromStdString(folder_.FilePath("user"));
        options.UseTray = false;
        if (!useMessageBox_) {
            options.ConfirmQuit = [this] {
                ++confirmations_;
                return confirmAnswer_;
            };
        }
        options.EndProgram = [this] { ++ends_; };
        if (!useMessageBox_) {
            options.TellSettingsNotice = [this](const QString& text) { notices_.push_back(text); };
        }
        options.OpenUrl = [this](const QUrl& url, const std::function<void()>&) {
            opened_.push_back(url);
        };
        if (adjustOptions_) {
            adjustOptions_(options);
        }
        program_ = std::make_unique<OstrelProgram>(options);
        OstrelProgram* program = program_.get();
        App()->SetKeyHook([program](QWidget* receiver, QKeyEvent* event) {
            return program->RouteKeyPress(receiver, event);
        });
        program_->Start();
        // What start-up leaves for right after the calculator is shown.
        if (finishStart_) {
            QElapsedTimer waited;
            waited.start();
            while (!program_->StartFinished() && waited.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            ASSERT_TRUE(program_->StartFinished());
        }
    }

    // Chooses a skin of the list on the Skins page and clicks Change skin, as the user would.
    void ChooseSkin(const QString& name) {
        program_->Windows().ToggleFunctionsWindow();
        QuietList* list = program_->Windows().Functions()->SkinList();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.first());
        program_->Windows().Functions()->ChangeSkinButton()->click();
        program_->Windows().ToggleFunctionsWindow();
    }

    // Types into a window as the user would: to its focus widget, or the window itself.
    static void Type(QWidget* window, const QString& text) {
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QTest::keyClicks(target, text);
    }
    static void Key(QWidget* window, Qt::Key key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }

    TestFolder folder_{"ostrel-program"};
    std::unique_ptr<OstrelProgram> program_;
    bool useMessageBox_ = false;
    bool finishStart_ = true;
    bool confirmAnswer_ = true;
    int confirmations_ = 0;
    int ends_ = 0;
    std::vector<QUrl> opened_;
    std::vector<QString> notices_;
    // Changes the options of the next start, after the fixture's own.
    std::function<void(OstrelProgram::Options&)> adjustOptions_;
};

}  // namespace ostrel::desktop
