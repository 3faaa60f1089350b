#pragma once
// The HTML page options "HTMLの設定": how the page written beside an
// authored movie embeds the player. The options live in [HTML] of
// "app.ini"; the dialog reads them as it opens and writes them at OK. Every
// list stores only its own listed values, so the page writer gets nothing
// else from here.
#include "ui/options/OptionDialogBase.h"

#include <QStringList>
#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vantor {

class frmHTMLEditor : public OptionDialogBase {
    Q_OBJECT
public:
    static constexpr int MaxSize = 32000;

    explicit frmHTMLEditor(QWidget *owner = nullptr);

    // The movie's size; the pixel size starts as it.
    void setMovieWidth(qint32 value);
    void setMovieHeight(qint32 value);

    QComboBox *cboSize() const { return m_size; }
    QLineEdit *txtW() const { return m_w; }
    QLineEdit *txtH() const { return m_h; }
    QLabel *lblSize() const { return m_unit; }
    QComboBox *cboAlign() const { return m_align; }
    QComboBox *cboSAlign() const { return m_salign; }
    QComboBox *cboQuality() const { return m_quality; }
    QComboBox *cboWMode() const { return m_wmode; }
    QComboBox *cboScale() const { return m_scale; }
    QCheckBox *chkPlay() const { return m_play; }
    QCheckBox *chkLoop() const { return m_loop; }
    QCheckBox *chkMenu() const { return m_menu; }
    QCheckBox *chkAnchors() const { return m_anchors; }

    // The stored values of each list, by position.
    static const QStringList &SizeValues();
    static const QStringList &AlignValues();
    static const QStringList &SAlignValues();
    static const QStringList &QualityValues();
    static const QStringList &WModeValues();
    static const QStringList &ScaleValues();

protected:
    bool store() override;

private:
    void onSizeChanged(int position);
    QComboBox *newList(const char *name, const QStringList &captions);

    QComboBox *m_size, *m_align, *m_salign, *m_quality, *m_wmode, *m_scale;
    QLineEdit *m_w, *m_h;
    QLabel *m_unit;
    QCheckBox *m_play, *m_loop, *m_menu, *m_anchors;
    qint32 m_movieWidth = 0, m_movieHeight = 0;
    qint32 m_pixelWidth = -1, m_pixelHeight = -1;
    qint32 m_percentWidth = 100, m_percentHeight = 100;
};

} // namespace vantor
