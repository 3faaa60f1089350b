#include "ui/properties/FileNameLabel.h"

#include "foundation/AppFolder.h"

#include <QPushButton>

namespace vantor {

FileNameLabel::FileNameLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblFileName"));
    setFrameShape(QFrame::StyledPanel);
}

void FileNameLabel::setPath(const QString &storedPath)
{
    m_path = storedPath;
    const QString shown = toDisplayPath(storedPath);
    setText(shown);
    setToolTip(shown);
}

QPushButton *FileNameLabel::newBrowseButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QStringLiteral("cmdBrowse"));
    button->setAutoDefault(false);
    return button;
}

} // namespace vantor
