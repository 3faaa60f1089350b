#pragma once
// The state-transform editor of a button's down or over state: a colour
// transform (multiplier in percent and addend per red, green, blue, alpha)
// and an offset in pixels, over a live sample of the state's symbol. It
// works on its own copy; the opener takes it over after OK.
#include "ui/shell/ModalDialog.h"

#include "model/library/clsButtonMatrix.h"
#include "model/library/clsSymbolData.h"
#include "ui/player/SamplePlayer.h"

#include <QSize>
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

class PictureBox;

class frmButtonMatrix : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int MinMult = -200, MaxMult = 200;
    // The movie writer keeps colour addends in 15 bits and offsets in twips.
    static constexpr int MinAdd = -16383, MaxAdd = 16383;
    static constexpr int MinOffset = -10000, MaxOffset = 10000;

    explicit frmButtonMatrix(QWidget *owner = nullptr);

    // Takes over the values of the transform; then the symbol.
    void setMatrixData(const clsButtonMatrix &matrix);
    const std::shared_ptr<clsButtonMatrix> &matrixData() const { return m_matrix; }
    // The symbol the state shows; builds the first sample.
    void setSymbolData(SymbolPtr symbol);

    // The sample's size in pixels: the symbol's, at least the view's.
    QSize sampleSize() const { return m_sampleSize; }
    // How many samples were written.
    int sampleCount() const { return m_samples; }
    static QString SamplePath();

    QScrollBar *hscMult(int channel) const { return m_hscMult[channel]; }
    QLineEdit *txtMult(int channel) const { return m_txtMult[channel]; }
    QLineEdit *txtAdd(int channel) const { return m_txtAdd[channel]; }
    QLineEdit *txtOffsetX() const { return m_offsetX; }
    QLineEdit *txtOffsetY() const { return m_offsetY; }
    PictureBox *picPreView() const { return m_view; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

private:
    QLineEdit *newBox(const QString &name, int min, int max);
    void onBarChanged(int channel);
    void onAddTyped(int channel);
    void onOffsetTyped(bool x);
    void ShowMatrixPreview();

    std::array<QScrollBar *, 4> m_hscMult{};
    std::array<QLineEdit *, 4> m_txtMult{}, m_txtAdd{};
    QLineEdit *m_offsetX, *m_offsetY;
    PictureBox *m_view;
    QPushButton *m_ok, *m_cancelButton;

    std::shared_ptr<clsButtonMatrix> m_matrix = std::make_shared<clsButtonMatrix>();
    SymbolPtr m_symbol;
    SamplePlayer m_player;
    QSize m_sampleSize;
    bool m_ready = false;
    int m_samples = 0;
};

} // namespace vantor
