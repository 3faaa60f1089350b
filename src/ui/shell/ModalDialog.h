#pragma once
// What every modal window of the program does around its life: as it opens
// a floating always-on-top script editor leaves the top-most layer; as it
// closes the shared spin control lets go of the dialog's boxes and the editor
// is put back in front; the close box counts as Cancel. runModal() is the one
// way dialogs are shown modally: it holds the main window's modal depth
// (so a second instance's hand-off is dropped meanwhile), and tests replace
// it to answer nested dialogs without blocking.
#include <QDialog>
#include <functional>

class QBoxLayout;
class QPushButton;

namespace vantor {

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget *owner = nullptr);
    ~ModalDialog() override;

    // True when the dialog was cancelled (Cancel or the close box).
    bool blCancel() const { return m_cancel; }
    void setBlCancel(bool on) { m_cancel = on; }

    // Cancel: sets blCancel and closes.
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    // Escape and every other rejection count as Cancel too.
    void reject() override;
    // The close box; true (the default) lets the dialog close as Cancel.
    virtual bool queryClose() { return true; }
    // The OK and Cancel buttons of every dialog, named "cmdOK" and "cmdCancel"
    // and never taking Enter for themselves: Enter belongs to the boxes.
    QPushButton *newOkButton();
    QPushButton *newCancelButton();
    // A row with the two buttons at its right end.
    static QBoxLayout *okCancelRow(QPushButton *ok, QPushButton *cancel);

private:
    void finishOnce();

    bool m_cancel = false;
    bool m_suspended = false;
};

using RunModalHook = std::function<int(QDialog &)>;

// Shows the dialog modally, centred on its owner, with the main window's
// modal depth held; returns QDialog's result code.
int runModal(QDialog &dialog);
// Replaces how runModal shows dialogs (tests: answer and close them); an
// empty hook restores exec(). Returns the previous hook.
RunModalHook setRunModalHook(RunModalHook hook);

} // namespace vantor
