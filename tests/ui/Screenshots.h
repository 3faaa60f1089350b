#pragma once
// Pictures of the windows a test drives, saved for a person to look at:
// build/screenshots/<topic>/<name>.png.
#include <QDir>
#include <QString>
#include <QWidget>

namespace vantor::testing {

inline void saveScreenshot(QWidget &window, const char *topic, const QString &name)
{
    const QString folder = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/") + QLatin1String(topic);
    QDir().mkpath(folder);
    window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace vantor::testing
