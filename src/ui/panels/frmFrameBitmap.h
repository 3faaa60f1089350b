#pragma once
// The placed-object panel: the position, control point, scale, angle and
// skew of the object a span places (tab "位置・変形"), its brightness,
// opacity and filters (tab "カラー"), the easing of the tween starting at it
// with the custom curves, its blend mode, the effect of a text or sprite, the
// free transformation of a vector and the clip or button actions of the
// layer that holds a sprite or button. Every change goes into the object at
// once and is recorded as the panel's undo protocol says: sliders and check
// boxes under the docking count's keyed tags (so a run of changes through one
// control is one step), boxes and dialogs with the empty tag.
#include "ui/panels/FramePanelForm.h"

#include <QImage>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;

namespace vantor {

class clsEffectElement;
class clsLayer;
class clsLayerObjElement;
class clsObjVector;

class frmFrameBitmap : public FramePanelForm {
    Q_OBJECT
public:
    frmFrameBitmap();
    ~frmFrameBitmap() override;

    void dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
              bool classTimeline) override;
    void InitFraBitmap(const std::shared_ptr<clsLayerObjElement> &element, const std::shared_ptr<clsSymbolData> &symbol);
    void Resize(qint32 heightTwips) override;
    bool NumTextBox_Validate(clsNumTextBox &box, bool &changed) override;
    void setScript(const QString &text) override;
    // Shows the easing group while the main window's tween box is ticked.
    void ChangeblTween() override;
    void ShowElementValues() override;

    // The seven easing lines' x for an easing value in a sample of that width.
    static std::array<int, 7> EdgingPreviewLines(qint32 edging, int width);
    // The filters that are on, each followed by CR LF, in the panel's order.
    static QString FilterText(const class clsFilterData *filter);
    // The blend modes as the list offers them: caption and SWF code.
    static const std::array<std::pair<const char16_t *, qint32>, 14> &BlendModes();
    // The button events as the list offers them: name and code.
    static const std::array<std::pair<const char *, qint32>, 7> &ButtonEvents();

    // ---- controls ----
    QTabBar *TabStrip1() const { return m_tabs; }
    QWidget *picFraInfo(int page) const { return m_page[size_t(page)]; }
    QLineEdit *txtX() const { return m_box[X]; }
    QLineEdit *txtY() const { return m_box[Y]; }
    QLineEdit *txtOffsetX() const { return m_box[OffsetX]; }
    QLineEdit *txtOffsetY() const { return m_box[OffsetY]; }
    QLineEdit *txtScaleX() const { return m_box[ScaleX]; }
    QLineEdit *txtScaleY() const { return m_box[ScaleY]; }
    QLineEdit *txtAngle() const { return m_box[Angle]; }
    QLineEdit *txtSkewX() const { return m_box[SkewX]; }
    QLineEdit *txtSkewY() const { return m_box[SkewY]; }
    QLineEdit *txtBright() const { return m_box[Bright]; }
    QLineEdit *txtToumei() const { return m_box[Toumei]; }
    QLineEdit *txtEdging() const { return m_box[Edging]; }
    QCheckBox *chkFixedRatio() const { return m_chkFixedRatio; }
    QScrollBar *hscBright() const { return m_hscBright; }
    QScrollBar *hscToumei() const { return m_hscToumei; }
    QScrollBar *hscEdging() const { return m_hscEdging; }
    QLabel *lblBmp(int index) const { return m_lblBmp[size_t(index)]; }
    QPushButton *cmdFilter() const { return m_cmdFilter; }
    QLabel *lblFilter() const { return m_lblFilter; }
    PictureBox *picFraEdging() const { return m_fraEdgingBox; }
    PictureBox *picEdging() const { return m_picEdging; }
    QCheckBox *chkCustomEdging() const { return m_chkCustomEdging; }
    QPushButton *cmdCustomEdging() const { return m_cmdCustomEdging; }
    PictureBox *picCustomEdging() const { return m_picCustomEdging; }
    PictureBox *picFraBlend() const { return m_fraBlendBox; }
    QComboBox *cboBlend() const { return m_cboBlend; }
    PictureBox *picFraEffect() const { return m_fraEffectBox; }
    QCheckBox *chkEffect() const { return m_chkEffect; }
    QPushButton *cmdEffectPrm() const { return m_cmdEffectPrm; }
    QLabel *lblEfName() const { return m_lblEfName; }
    QLabel *lblEfType() const { return m_lblEfType; }
    PictureBox *picFraFreeTrans() const { return m_fraFreeTransBox; }
    QCheckBox *chkFreeTrans() const { return m_chkFreeTrans; }
    QCheckBox *chkDivide() const { return m_chkDivide; }
    QPushButton *cmdFreeTrans() const { return m_cmdFreeTrans; }
    PictureBox *picFraClipScript() const { return m_fraClipBox; }
    QString clipScriptCaption() const;
    QLabel *lblOnEvent() const { return m_lblOnEvent; }
    QComboBox *cboOnEvent() const { return m_cboOnEvent; }
    QCheckBox *chkSimple() const { return m_chkSimple; }
    QPushButton *cmdEditClipScript() const { return m_cmdEditClipScript; }
    QLabel *lblClipScript() const { return m_lblClipScript; }
    const std::shared_ptr<clsLayerObjElement> &element() const { return m_element; }
    qint32 symbolType() const { return m_symbolType; }

    enum Field { X, Y, OffsetX, OffsetY, ScaleX, ScaleY, Angle, SkewX, SkewY, Bright, Toumei, Edging, FieldCount };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void buildEasing();
    void buildEffectAndFreeTrans();
    void buildClipScript();
    void fillFields();
    void showField(int field);
    void record(const QString &key);
    // The main window's quick canvas render.
    void patchCanvas();
    std::shared_ptr<clsLayer> editLayer() const;
    // True while the values the panel shows may be written back.
    bool editable() const;

    void TabStrip1_Click(int index);
    void lblBmp_Click(int index);
    void chkFixedRatio_Click();
    void sliderScroll(QScrollBar *bar);
    void sliderChanged(QScrollBar *bar);
    void cmdFilter_Click();
    void DispFilterText();
    void DispEdgingPreview(qint32 value);
    void DispCustomEdging();
    void drawCustomEdgingBackdrop();
    void showCustomEdging(bool custom);
    void chkCustomEdging_Click();
    void cmdCustomEdging_Click();
    void cboBlend_Click();
    void DispEffectText();
    void chkEffect_Click();
    void cmdEffectPrm_Click();
    void chkFreeTrans_Click();
    void cmdFreeTrans_Click();
    void chkDivide_Click();
    void fillClipScript();
    void showClipPreview();
    void chkSimple_Click();
    void cboOnEvent_Click();
    void cmdEditClipScript_Click();
    void layoutClipScript();

    QTabBar *m_tabs;
    std::array<QWidget *, 2> m_page{};
    std::array<QLineEdit *, FieldCount> m_box{};
    std::array<QLabel *, 22> m_lblBmp{};
    QCheckBox *m_chkFixedRatio;
    QScrollBar *m_hscBright, *m_hscToumei, *m_hscEdging;
    QPushButton *m_cmdFilter;
    QLabel *m_lblFilter;
    std::unique_ptr<clsFrame> m_fraEdging, m_fraBlend, m_fraEffect, m_fraFreeTrans, m_fraClip;
    PictureBox *m_fraEdgingBox, *m_fraBlendBox, *m_fraEffectBox, *m_fraFreeTransBox, *m_fraClipBox;
    PictureBox *m_picEdging, *m_picCustomEdging;
    QImage m_customBackdrop;
    QCheckBox *m_chkCustomEdging;
    QPushButton *m_cmdCustomEdging;
    QComboBox *m_cboBlend;
    QCheckBox *m_chkEffect;
    QPushButton *m_cmdEffectPrm;
    QLabel *m_lblEfName, *m_lblEfType;
    QCheckBox *m_chkFreeTrans, *m_chkDivide;
    QPushButton *m_cmdFreeTrans;
    QLabel *m_lblFreeTransNote;
    QLabel *m_lblOnEvent;
    QComboBox *m_cboOnEvent;
    QCheckBox *m_chkSimple;
    QPushButton *m_cmdEditClipScript;
    QLabel *m_lblClipScript;

    std::shared_ptr<clsLayerObjElement> m_element;
    clsEffectElement *m_effect = nullptr;
    qint32 m_symbolType = 0;
    std::shared_ptr<clsSymbolData> m_symbol;
    bool m_filling = false;
};

} // namespace vantor
