// The registries the windows meet through: the main window in force, the
// modal depth, window commands, property dialogs and the error box.
#include "ui/FakeMainWindow.h"
#include "ui/ensureApplication.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/SymbolPropertyDialog.h"
#include "ui/shell/WindowCommands.h"

#include "foundation/VantorError.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantor;

// ApplicationFirst is a base class, so it is constructed before the members and the sink is
// swapped only afterwards. Every test here starts with an empty recording sink of its own.
struct MainWindowServicesTest : ::testing::Test, ApplicationFirst {
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    // Members are initialised in the order they are declared, so sink must stay above this line:
    // moved below it, setMessageSink would be handed a pointer not yet constructed. The sink that
    // was in force is kept for the destructor to put back.
    std::shared_ptr<MessageSink> previous = setMessageSink(sink);
    ~MainWindowServicesTest() override { setMessageSink(previous); }
};

TEST_F(MainWindowServicesTest, TheFakeIsTheMainWindowWhileItLives)
{
    {
        FakeMainWindow fake;
        EXPECT_EQ(mainWindow(), &fake);
        {
            // Two scopes are nested so that a depth is tested and not a single flag; the state
            // must be off again once both have ended.
            ModalScope outer;
            ModalScope inner;
            EXPECT_TRUE(fake.blShowModal());
        }
        EXPECT_FALSE(fake.blShowModal());
        fake.AddUndoRedoData(1, QStringLiteral("move"));
        fake.ShowEditSWFBitmap(0);
        EXPECT_EQ(fake.calls, (QStringList{QStringLiteral("AddUndoRedoData(1,move)"), QStringLiteral("ShowEditSWFBitmap(0)")}));
        EXPECT_EQ(fake.CanvasWidth(), 320);
    }
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(MainWindowServicesTest, UnregisteredWindowsAreAbsent)
{
    // The registry outlives a single test, so commands left by an earlier one are dropped before
    // the first lookup is expected to fail.
    clearWindowCommands();
    EXPECT_FALSE(runWindowCommand(QStringLiteral("mnuOption")));
    int runs = 0;
    registerWindowCommand(QStringLiteral("mnuOption"), [&] { ++runs; });
    EXPECT_TRUE(hasWindowCommand(QStringLiteral("mnuOption")));
    EXPECT_TRUE(runWindowCommand(QStringLiteral("mnuOption")));
    EXPECT_EQ(runs, 1);
    // Registering an empty function under a name takes the command away, which hasWindowCommand
    // then confirms.
    registerWindowCommand(QStringLiteral("mnuOption"), {});
    EXPECT_FALSE(hasWindowCommand(QStringLiteral("mnuOption")));
    EXPECT_EQ(createSymbolPropertyDialog(99, nullptr), nullptr);
}

TEST_F(MainWindowServicesTest, GuardedShowsTheErrorBoxInsteadOfThrowing)
{
    EXPECT_TRUE(guarded(QStringLiteral("Sub ok()"), [] {}));
    EXPECT_FALSE(guarded(QStringLiteral("Sub cmdOK_Click()"),
                         [] { throw VantorError(ErrNo::Overflow, QStringLiteral("x"), QStringLiteral("オーバーフローしました。")); }));
    EXPECT_FALSE(guarded(QStringLiteral("Sub b()"), [] { throw std::runtime_error("boom"); }));
    // The handler that succeeds adds no entry, so only the two failures are recorded, in order.
    // ASSERT stops here on a wrong count, before the entries are indexed.
    ASSERT_EQ(sink->entries.size(), 2);
    // The text is the handler's name, the error number and the description, joined by CR LF.
    // Overflow prints as 6, and the "x" given to VantorError does not appear.
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("Sub cmdOK_Click()\r\nErr Number：6\r\nオーバーフローしました。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    EXPECT_TRUE(sink->entries[1].text.endsWith(QStringLiteral("boom")));
}

#include "ui/shell/InputBox.h"
#include "ui/shell/ModalDialog.h"

#include <QCloseEvent>

TEST_F(MainWindowServicesTest, ModalDialogsHoldTheModalDepthAndCountTheCloseBoxAsCancel)
{
    FakeMainWindow fake;
    ModalDialog dialog(fake.mainWidget());
    bool modalInside = false;
    // The hook takes the place of the dialog's own event loop, so the modal state can be read
    // while runModal is still in progress.
    RunModalHook previous = setRunModalHook([&](QDialog &d) {
        modalInside = fake.blShowModal();
        d.show();
        d.close(); // the close box
        return d.result();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    // The hook refers to locals of this test, so it must be taken out before they go out of scope.
    setRunModalHook(previous);
    EXPECT_TRUE(modalInside);
    EXPECT_FALSE(fake.blShowModal());
    EXPECT_TRUE(dialog.blCancel());
}

TEST_F(MainWindowServicesTest, InputBoxAnswersFromTheQueueTellingCancelFromEmpty)
{
    // A queued empty string means OK with nothing typed, while nullopt means cancel. The answers
    // are used up in the order they were queued.
    queueInputBoxAnswer(QString());
    queueInputBoxAnswer(std::nullopt);
    const auto empty = InputBox(nullptr, QStringLiteral("フォルダ名を入力して下さい。"), QStringLiteral("フォルダ名入力"),
                                QStringLiteral("folder"));
    const auto cancelled = InputBox(nullptr, QStringLiteral("p"), QStringLiteral("t"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(cancelled.has_value());
    // Each request is recorded as title, prompt and default, parted by bars; the second call gave
    // no default, so its entry ends in a bar.
    EXPECT_EQ(takeInputBoxRequests(),
              (QStringList{QStringLiteral("フォルダ名入力|フォルダ名を入力して下さい。|folder"), QStringLiteral("t|p|")}));
}
