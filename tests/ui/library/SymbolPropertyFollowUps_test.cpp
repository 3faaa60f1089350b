// The property command's follow-ups as the library runs it: a bitmap whose
// file no longer reads after its dialog is told, and the row is rewritten.
#include "ui/library/LibraryFixture.h"

#include "model/library/clsPropertySprite.h"
#include "ui/properties/PropertyDialogs.h"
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
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("ファイルの読み込みに失敗しました。\r\n\r\n/gone/pic.png"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("読み込みエラー"));
    EXPECT_TRUE(main.m_modified);
}

TEST_F(LibraryTest, SeveralSpritesUpdateTheCanvasWhenAnyOfThemIsTheOpenTimeline)
{
    registerSymbolPropertyDialog(SymbolTypeCode::Sprite,
                                 [](QWidget *) { return std::make_unique<ConfirmingDialog>(); });
    const RunModalHook previousHook = setRunModalHook([](QDialog &) { return int(QDialog::Accepted); });
    for (qint32 id : {1, 2, 3}) {
        auto sprite = newOfType(SymbolTypeCode::Sprite, id);
        auto property = sprite->PropertyAs<clsPropertySprite>();
        property->setSpriteName(QStringLiteral("s%1").arg(id));
        property->setWidth(100 * id);
        property->setHeight(10 * id);
        put(symbols(), sprite);
    }
    struct Case {
        qint32 anchor, otherEnd, open;
        const char *canvas, *caption;
    } cases[] = {
        {1, 3, 2, "SetCanvasSize(200,20)", "setEditNameCaption(s2 (ID：2))"},
        {3, 1, 1, "SetCanvasSize(100,10)", "setEditNameCaption(s1 (ID：1))"},
        {1, 1, 1, "SetCanvasSize(100,10)", "setEditNameCaption(s1 (ID：1))"},
        {1, 2, 3, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        main.calls.clear();
        main.m_editIndex = c.open;
        EXPECT_TRUE(RunSymbolPropertyCommand(main, nullptr, c.anchor, c.otherEnd, [](bool) {}));
        const QStringList canvas = main.calls.filter(QStringLiteral("SetCanvasSize"));
        const QStringList caption = main.calls.filter(QStringLiteral("setEditNameCaption"));
        if (c.canvas) {
            EXPECT_EQ(canvas, QStringList{QString::fromUtf8(c.canvas)}) << c.anchor << c.open;
            EXPECT_EQ(caption, QStringList{QString::fromUtf8(c.caption)}) << c.anchor << c.open;
        } else {
            EXPECT_TRUE(canvas.isEmpty());
            EXPECT_TRUE(caption.isEmpty());
        }
    }
    setRunModalHook(previousHook);
    registerPropertyDialogs();
}

} // namespace
} // namespace vantor::testing
