#pragma once
// The record of a new filter set, which every element record carries.
#include "RecordText.h"

#include <QString>

namespace vantor::test {

// The 115 cells of a new filter set, without a separator at either end.
inline QString newFilterSetCells()
{
    QString conv = QStringLiteral("5,5,1,0,");
    for (int i = 0; i < 25; ++i)
        conv += (i == 12 ? QStringLiteral("1,") : QStringLiteral("0,"));
    conv += QStringLiteral("0,0,0,0,False,False");
    return QStringLiteral("False,100,100,100,100,0,0,0,0,"
                          "False,0,0,0,100,2,2,45,5,1,False,False,True,2,"
                          "False,4,4,2,"
                          "False,255,255,0,100,10,10,1,False,False,True,2,"
                          "False,0,0,0,100,255,255,255,100,2,2,45,5,1,True,False,True,False,2,"
                          "False,")
        + conv + QStringLiteral(",False,1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0");
}

} // namespace vantor::test
