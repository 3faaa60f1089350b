#include "foundation/AppFolder.h"
#include "ui/shell/WidgetShell.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vantor"));
    app.setApplicationVersion(QStringLiteral("0.8.1.0"));
    vantor::setShell(std::make_shared<vantor::WidgetShell>());
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || app.arguments().contains(QStringLiteral("--check"))) {
        std::fprintf(stdout, "Vantor 0.8.1.0: program folder %s\n", qUtf8Printable(vantor::programFolder()));
        return 0;
    }
    QMessageBox::information(nullptr, QStringLiteral("Vantor"),
                             QStringLiteral("Vantor 0.8.1.0\nメインウィンドウはまだありません。"));
    return 0;
}
