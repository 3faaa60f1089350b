#include "ascompiler/RegisterTable.h"

#include <gtest/gtest.h>

using vantor::asc::RegisterTable;

// Short and long tables (the long one also hashes) answer alike: exact
// texts only, 0 for a name without a register.
TEST(RegisterTable, FindsEveryNameAtAnySizeAndNothingElse)
{
    for (int count : {1, 5, 16, 17, 40, 254}) {
        RegisterTable table;
        for (int i = 1; i <= count; ++i)
            table.insert(QStringLiteral("v%1").arg(i), i);
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(table.find(QStringLiteral("v%1").arg(i)), i) << count;
            EXPECT_TRUE(table.contains(QStringLiteral("v%1").arg(i))) << count;
        }
        EXPECT_EQ(table.find(QStringLiteral("v0")), 0) << count;
        EXPECT_EQ(table.find(QStringLiteral("V1")), 0) << count; // case counts
        EXPECT_EQ(table.find(QStringLiteral("v1 ")), 0) << count;
        EXPECT_EQ(table.find(QString()), 0) << count;
        EXPECT_FALSE(table.contains(QStringLiteral("w1"))) << count;
    }
}
