#pragma once
// The main window with the shortcut tables and the shortcut file's place
// fresh for each test, and the desktop's requests recorded.
#include "MainWindowFixture.h"

#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlShortCutMenu.h"

namespace vantor::testing {

class ShortCutWindowTest : public RecordingShellWindowTest {
protected:
    void SetUp() override
    {
        RecordingShellWindowTest::SetUp();
        ShortCutTables::instance() = ShortCutTables();
    }
    void TearDown() override
    {
        window.reset();
        ShortCutTables::instance() = ShortCutTables();
        InitShortCutIniPath();
        RecordingShellWindowTest::TearDown();
    }
};

} // namespace vantor::testing
