#pragma once
// The program's one progress window: a status line and a bar that fills
// from the left. It is shown, at the horizontal centre, only while a long
// operation runs; idle it is hidden (and placed off screen).
#include "foundation/ProgressDisplay.h"
#include "foundation/GdiPainter.h"

#include <QWidget>

class QLabel;

namespace vantor {

class PictureBox;

class frmProgress : public QWidget, public ProgressDisplay {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *owner = nullptr);

    VbColor BarColor() const { return m_barColor; }
    void setBarColor(VbColor color) { m_barColor = color; }
    QString statusText() const;
    void StatusText(const QString &text) override;
    void Clear();
    void Disp(int value, int total) override;
    void HideEx() override;
    void ShowEx() override;
    // Showing while no work runs keeps the window hidden.
    void setVisible(bool visible) override;

    PictureBox *picBar() const { return m_bar; }
    QLabel *lblCaption() const { return m_caption; }

    // The program-wide instance, made on first use and dropped when closed.
    static frmProgress *instance();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_caption;
    PictureBox *m_bar;
    VbColor m_barColor = vbRGB(0, 0, 255);
    bool m_running = false;
};

} // namespace vantor
