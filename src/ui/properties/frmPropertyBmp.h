#pragma once
// The bitmap dialog "画像のプロパティ": the image file with a scrollable
// preview, the transparent colour (picked from the image, typed or chosen
// in the colour picker) with its edge processing, JPEG compression and the
// export block, for one bitmap symbol or several.
#include "ui/properties/FileNameLabel.h"
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

#include <QImage>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

struct ColorBars;

class LinkageGroup;
class PictureBox;
class TriCheckBox;
class clsDib;
class clsPropertyBmp;

class frmPropertyBmp : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyBmp(QWidget *owner = nullptr);
    ~frmPropertyBmp() override;

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLabel *lblFileName() const { return m_fileName; }
    QPushButton *cmdBrowse() const { return m_browse; }
    PictureBox *picSymbol() const { return m_picSymbol; }
    QScrollBar *hscView() const { return m_hscView; }
    QScrollBar *vscView() const { return m_vscView; }
    TriCheckBox *chkToumei() const { return m_toumei; }
    QGroupBox *picFraToumeiColor() const { return m_colorGroup; }
    QGroupBox *picFraEdge() const { return m_edgeGroup; }
    QLabel *picBackColor() const { return m_swatch; }
    QScrollBar *hscR() const { return m_hscR; }
    QScrollBar *hscG() const { return m_hscG; }
    QScrollBar *hscB() const { return m_hscB; }
    QLineEdit *txtR() const { return m_txtR; }
    QLineEdit *txtG() const { return m_txtG; }
    QLineEdit *txtB() const { return m_txtB; }
    QComboBox *cboEdge() const { return m_edge; }
    QLabel *lblEdge() const { return m_lblEdge; }
    QLineEdit *txtShadingNum() const { return m_shadingNum; }
    TriCheckBox *chkJpeg() const { return m_jpeg; }
    QLineEdit *txtJpegQuality() const { return m_txtQuality; }
    QScrollBar *hscJpegQuality() const { return m_hscQuality; }
    LinkageGroup *linkage() const { return m_linkage; }
    QLineEdit *txtID() const { return m_id; }

protected:
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdgeClicked();
    void onToumeiClicked();
    bool loadPreview(const QString &path);
    void drawPreview();
    void browse();
    void onSwatchClicked();
    void pickAt(const QPoint &pos);
    void paintSwatch();
    ColorBars colorBars() const;
    void ApplyBmpProperty(clsSymbolData &symbol);

    FileNameLabel *m_fileName;
    QPushButton *m_browse;
    PictureBox *m_picSymbol;
    QScrollBar *m_hscView;
    QScrollBar *m_vscView;
    TriCheckBox *m_toumei;
    QGroupBox *m_colorGroup;
    QGroupBox *m_edgeGroup;
    QLabel *m_swatch;
    QScrollBar *m_hscR, *m_hscG, *m_hscB;
    QLineEdit *m_txtR, *m_txtG, *m_txtB;
    QComboBox *m_edge;
    QLabel *m_lblEdge;
    QLineEdit *m_shadingNum;
    TriCheckBox *m_jpeg;
    QLineEdit *m_txtQuality;
    QScrollBar *m_hscQuality;
    LinkageGroup *m_linkage;
    QLineEdit *m_id;

    // Carries the edge settings while the dialog is open.
    std::shared_ptr<clsPropertyBmp> m_work;
    std::unique_ptr<clsDib> m_dib;
    QSize m_dibSize;
    quint32 m_previewBack = 0;
    bool m_ready = false;
};

} // namespace vantor
