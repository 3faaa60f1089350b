// Qt's image format plug-ins (JPEG) are found through the application object.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_media";
        static char *argv[] = {name, nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QGuiApplication *m_app = nullptr;
};
const auto *registered = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
