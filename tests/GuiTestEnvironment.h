#pragma once
// One GUI application object for a whole test program: Qt's image format
// plug-ins, fonts and text layout are found through it.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace vantor::test {

class GuiTestEnvironment : public ::testing::Environment {
public:
    explicit GuiTestEnvironment(const char *programName) : m_name(programName) {}
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char *argv[] = {const_cast<char *>(m_name), nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    const char *m_name;
    QGuiApplication *m_app = nullptr;
};

} // namespace vantor::test
