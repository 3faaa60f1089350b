#pragma once
// What the filter and effect editor tests share: a program folder of their
// own (settings, sample movies), the message recorder, the recording main
// window, and screenshots of the windows under build/screenshots/filters.
#include "ui/FakeMainWindow.h"
#include "ui/Screenshots.h"
#include "ui/ProgramFolderTest.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace vantor::filterstest {

inline void saveScreenshot(QWidget &window, const QString &name) { testing::saveScreenshot(window, "filters", name); }

class WindowTest : public testing::ProgramFolderTest {
protected:
    WindowTest() { main = std::make_unique<FakeMainWindow>(); }
    ~WindowTest() override { main.reset(); }

    std::unique_ptr<FakeMainWindow> main;
};

} // namespace vantor::filterstest
