#pragma once
// The timeline text view "一覧表示": a timeline as text, one line per frame
// span that starts on a frame, with its length, type, display depth, mask,
// ID and what it shows or does; a chooser narrows it to one symbol ID. Set
// colLayer before colSymbol: the chooser's first entry fills the grid from
// the rows colLayer built. The view never changes the timeline.
#include "model/timeline/TimelineSymbol.h"
#include "ui/options/clsTextViewData.h"
#include "ui/shell/ModalDialog.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QScrollBar;

namespace vantor {

class PictureBox;
class clsFlexGrid;
class clsLayerObjElement;

class frmTextView : public ModalDialog {
    Q_OBJECT
public:
    explicit frmTextView(QWidget *owner = nullptr);
    ~frmTextView() override;

    void setColLayer(std::shared_ptr<LayerCollection> layers);
    void setColSymbol(const SymbolCollection &symbols);

    // The description of a placed object: "◇ " or "⇒ " (a tween arrives),
    // position, scale and angle right-aligned in their columns (a wider
    // value widens its column; nothing is cut), " ⇒" when a tween leaves.
    static QString PlacementText(const clsLayerObjElement &element, bool tweenArrives, bool tweenLeaves);

    // The rows of a frame, in display order (empty for a frame without).
    std::vector<clsTextViewData> rowsOf(qint32 frame) const;
    // Frames that hold rows; frames without rows take no room.
    qsizetype FrameCount() const { return qsizetype(m_rows.size()); }
    // The grid's lines as shown, cells joined by TAB.
    QStringList Lines() const { return m_lines; }

    QComboBox *cboID() const { return m_cboID; }
    QLabel *lblID() const { return m_lblID; }
    clsFlexGrid *grid() const { return m_grid; }
    PictureBox *picFgrdTextView() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildRows();
    void fillGrid();
    void layoutControls();
    qint32 minimumClientWidth() const;

    std::shared_ptr<LayerCollection> m_layers;
    std::map<qint32, std::vector<clsTextViewData>> m_rows;
    QStringList m_lines;
    PictureBox *m_box;
    QScrollBar *m_bar;
    clsFlexGrid *m_grid;
    QComboBox *m_cboID;
    QLabel *m_lblID;
};

} // namespace vantor
