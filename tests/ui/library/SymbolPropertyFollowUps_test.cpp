// The property command's follow-ups as the library runs it: a bitmap whose
// file no longer reads after its dialog is told, and the row is rewritten.
#include "ui/library/LibraryFixture.h"

#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

#include <QDialog>

namespace vantor::testing {
namespace {

// Confirms at once.
class ConfirmingDialog : public SymbolPropertyDialog {
public:
    void setSymbolData(std::shared_ptr<clsSymbolData>) override {}
    bool blCancel() const override { return false; }
    QDialog *dialog() override { return &m_dialog; }

private:
    QDialog m_dialog;
};

TEST_F(LibraryTest, ABitmapThatNoLongerReadsAfterItsDialogIsTold)
{
    registerSymbolPropertyDialog(SymbolTypeCode::Bitmap,
                                 [](QWidget *) { return std::make_unique<ConfirmingDialog>(); });
    const RunModalHook previousHook = setRunModalHook([](QDialog &) { return int(QDialog::Accepted); });
    auto picture = newOfType(SymbolTypeCode::Bitmap, 1);
    picture->setFilePathName(QStringLiteral("\\gone\\pic.png"));
    put(symbols(), picture);
    main.m_setBitmapResult = false;
    bool refreshed = false;
    EXPECT_TRUE(RunSymbolPropertyCommand(main, nullptr, 1, 1, [&](bool) { refreshed = true; }));
    setRunModalHook(previousHook);
    EXPECT_TRUE(refreshed);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("読み込みエラー"));
    EXPECT_TRUE(main.m_modified);
}

} // namespace
} // namespace vantor::testing
