#pragma once
#include "ui/UserActs.h"

#include <QTest>

namespace vantor {

using vantor::testing::typeText;

// Clicks a check box on its box, where a user clicks it (a box stretched by
// its layout does not take clicks beyond its caption).
inline void clickCheck(QWidget *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace vantor
