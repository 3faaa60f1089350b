// Symbol records of an older project layout, read from a file as the
// project reader reads them, then written in today's layout.
#include "LibraryRecord.h"

#include "foundation/AppFolder.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

clsCSV loadTable(const char *name)
{
    clsCSV csv;
    EXPECT_TRUE(csv.LoadFromFile(toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/library/") + QString::fromUtf8(name))));
    // Puts the cursor on the first cell, where the reading of records starts.
    csv.SetPosition(0, 0);
    return csv;
}

} // namespace

TEST(OldLayouts, SymbolsOfVersion062AreReadAndWrittenAnew)
{
    const QString folder = QStringLiteral("C:\\proj\\");
    clsCSV old = loadTable("symbols_0.6.2.csv");
    SymbolCollection library;
    {
        // The version holds only inside this block. Load has to run within it to take the cells in
        // the old order, and Save further down runs after it has ended, so the records come out in
        // today's layout.
        ProjectFileVersionScope version(FileVersionCode(0, 6, 2));
        // Load has to leave the cursor at the start of the next record; an empty cell there ends
        // the list as the end of the table does.
        while (old.Y() < old.Rows() && !old.Value().isEmpty()) {
            auto s = std::make_shared<clsSymbolData>();
            s->Load(old, folder);
            // The index counts from 1, so it is set to one more than the count before the symbol
            // is added.
            s->setIndex(library.Count() + 1);
            library.Add(s);
        }
    }
    ASSERT_EQ(library.Count(), 12);
    for (qint32 i = 1; i <= library.Count(); ++i) {
        // The children are looked for from the item after the folder. The result replaces i before
        // the loop's own step, so it decides where the walk goes on. Symbol 5 ends up in folder 4,
        // symbol 6 in none.
        if (SymbolPtr folderSymbol = AsSymbolData(library.Item(i)); folderSymbol->eType() == SymbolTypeCode::SymbolFolder)
            i = LinkSymbolFolderChildren(library, i + 1, folderSymbol);
    }

    auto symbol = [&library](int i) { return AsSymbolData(library.Item(i)); };
    EXPECT_EQ(symbol(1)->FilePathName(), QStringLiteral("C:\\proj\\img\\a.png"));
    EXPECT_TRUE(symbol(1)->blExportTop());
    auto text = symbol(2)->PropertyAs<clsPropertyText>();
    EXPECT_EQ(text->InitialText(), QStringLiteral("あいう"));
    EXPECT_EQ(text->FontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(text->VariableName(), QStringLiteral("score"));
    EXPECT_EQ(text->Sharpness(), -25);
    EXPECT_EQ(text->eBasePos(), 1);
    EXPECT_TRUE(symbol(3)->ObjectName().isEmpty());
    EXPECT_EQ(symbol(3)->PropertyAs<clsPropertyButton>()->matrixDown()->TranslatePosX(), 3);
    EXPECT_EQ(symbol(5)->ParentFolder(), symbol(4));
    EXPECT_FALSE(symbol(6)->ParentFolder());
    EXPECT_EQ(symbol(5)->PropertyAs<clsPropertySprite>()->SpriteName(), QStringLiteral("S"));
    EXPECT_EQ(symbol(7)->ID(), -5);
    auto cls = symbol(7)->PropertyAs<clsPropertyClass>();
    EXPECT_EQ(cls->colLayer()->Item(1)->Object(1)->ObjectAs<clsObjFrameAction>()->inScript()->Script(),
              QStringLiteral("trace(1)"));

    // Saving with the same folder has to turn the full paths back into the form that the expected
    // table holds.
    clsCSV written;
    for (const auto &s : library)
        AsSymbolData(s)->Save(written, folder);
    clsCSV expected = loadTable("symbols_0.6.2_resaved.csv");
    // Compared first, and fatal, so that the loop does not run over tables of different length.
    ASSERT_EQ(written.Rows(), expected.Rows());
    for (int row = 0; row < expected.Rows(); ++row)
        EXPECT_EQ(rowText(written, row).toStdString(), rowText(expected, row).toStdString()) << "row " << row;
}
