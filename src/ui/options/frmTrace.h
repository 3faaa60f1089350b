#pragma once
// The trace window, "トレース": shows the trace log that preview movies fill
// (plain text, never rich text) and empties it with its clear button. The
// log fills whether the window is open or not; while it is loaded, the log
// mirrors every new line into it.
#include "foundation/TraceLog.h"

#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace vantor {

class PictureBox;
class clsCmdPictureBox;

class frmTrace : public QWidget, public TraceView {
    Q_OBJECT
public:
    explicit frmTrace(QWidget *owner = nullptr);
    ~frmTrace() override;

    // The main window's trace command: shows the one trace window modeless,
    // owned by the main window, when it is not loaded; otherwise nothing.
    static frmTrace *ShowTraceWindow();
    // The loaded trace window, or null.
    static frmTrace *loaded();

    // TraceView: the log's whole text, or one more line at the end.
    void TraceLog(const QString &text) override;
    void appendTraceText(const QString &text) override;

    QPlainTextEdit *txtTrace() const { return m_text; }
    PictureBox *picCmdClear() const { return m_clearBox; }
    clsCmdPictureBox *cmdClear() const { return m_clear; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onClear();
    void unloadOnce();

    PictureBox *m_clearBox;
    clsCmdPictureBox *m_clear;
    QPlainTextEdit *m_text;
    bool m_unloaded = false;
};

} // namespace vantor
