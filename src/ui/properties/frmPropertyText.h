#pragma once
// The text dialog "テキストのプロパティ": the text, its font and colour, static
// or dynamic field with the field's options, anti-aliasing, size, laying the
// text along a vector's path, and the export block; for one text symbol
// with a live sample, or for several at once (only what was settled or typed
// is written into each).
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;

namespace vantor {

class LinkageGroup;
class SwfPlayerView;
class TriCheckBox;
class clsPropertyText;

class frmPropertyText : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyText(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    // Every field of the dialog into the definition (OK for one symbol; the
    // sample's scratch definition).
    void ApplyTextProperty(clsPropertyText &text, const SymbolPtr &fitSymbol) const;
    // Only the fields settled or typed in multi-selection mode.
    void ApplyTextDialog(clsPropertyText &text) const;
    // Writes the sample movie and shows it in the dialog's player.
    void MakeTextPreview();

    QTabBar *TabStrip1() const { return m_tabs; }
    SwfPlayerView *ShockwaveFlash1() const { return m_player; }
    QGroupBox *picFraPrev() const { return m_prevGroup; }

protected:
    void fillFromLibrary() override;
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFontPage(QWidget *page);
    void buildColorPage(QWidget *page);
    void buildFlashTypePage(QWidget *page);
    bool fontIsDevice() const;
    int version() const;
    SymbolPtr chosenShape() const;

    void onFontChosen();
    void onDynamicChanged();
    void onShapeChosen();
    void onAutoSizeChanged();
    void syncSizeBoxes();
    void onInputChanged();
    void onFlashTypeChanged();
    void onColorBar();
    void onSwatchClicked();

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QComboBox *m_font;
    QLineEdit *m_size, *m_leading, *m_charSpace;
    TriCheckBox *m_bold, *m_italic;
    QComboBox *m_alignment;
    QScrollBar *m_hscR, *m_hscG, *m_hscB;
    QLineEdit *m_txtR, *m_txtG, *m_txtB;
    QLabel *m_swatch;
    TriCheckBox *m_flashType;
    QLabel *m_lblThickness, *m_lblSharpness;
    QScrollBar *m_hscThickness, *m_hscSharpness;
    QLineEdit *m_txtThickness, *m_txtSharpness;
    TriCheckBox *m_dynamic;
    QGroupBox *m_dynamicGroup;
    QLineEdit *m_variable;
    TriCheckBox *m_input, *m_select, *m_multiLine, *m_wordWrap, *m_border, *m_password, *m_html;
    QGroupBox *m_defTextGroup;
    QLineEdit *m_defText;
    TriCheckBox *m_autoSize;
    QLineEdit *m_width, *m_height;
    QGroupBox *m_fitGroup;
    QComboBox *m_shape;
    QLineEdit *m_scaleX, *m_scaleY;
    TriCheckBox *m_scaleLink, *m_notFitAngle, *m_fitEven, *m_fitOpposite;
    QComboBox *m_basePos;
    LinkageGroup *m_linkage;
    QLineEdit *m_id;
    QGroupBox *m_prevGroup;
    SwfPlayerView *m_player;
    QPushButton *m_cmdPreview;
    QGroupBox *m_initGroup;
    QPlainTextEdit *m_initText;

    QString m_sharedInitText, m_sharedVariable, m_sharedDefText;
};

} // namespace vantor
