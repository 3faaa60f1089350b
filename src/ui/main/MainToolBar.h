#pragma once
// The six toolbar buttons of the main window, cut from the skin's
// "commandicons.bmp": 20 x 20 cells, the normal picture in row 0, the hover
// picture in row 20, the disabled one (undo and redo) in row 40, magenta
// transparent. A missing strip leaves blank cells. Also the program-wide
// symbol icon strip ("symbolicons.bmp", 13 x 13 cells by type code).
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace vantor {

class PictureBox;
class clsCmdPictureBox;
class clsPicture;

class MainToolBar : public QObject {
    Q_OBJECT
public:
    enum Button { New, Save, TextView, Preview, Undo, Redo, ButtonCount };
    static constexpr int CellSize = 20;
    static constexpr int HoverRow = 20;
    static constexpr int DisabledRow = 40;
    static constexpr int SymbolIconSize = 13;

    // The strip column, tip text and command (menu item name) of a button.
    static int StripColumn(Button b);
    static QString TipText(Button b);
    static QString CommandName(Button b);

    // Makes the six picture boxes inside the strip widget.
    explicit MainToolBar(QWidget *strip, QObject *parent = nullptr);
    ~MainToolBar() override;

    // The skin folder's file (SkinPath with the program folder expanded).
    static QString SkinFile(const QString &fileName);

    // A 20 x 20 cell of the strip at (x, y), masked by magenta.
    static std::unique_ptr<clsPicture> GetToolBarPicture(clsPicture &strip, int x, int y);

    void LoadToolBarButtons();
    void ReleaseToolBarButtons();
    bool loaded() const { return m_loaded; }

    PictureBox *box(Button b) const { return m_boxes[b]; }
    clsCmdPictureBox *button(Button b) const { return m_buttons[b].get(); }

    // The symbol icon strip every grid and layer row draws from.
    static void LoadSymbolIcons();
    static void ReleaseSymbolIcons();

Q_SIGNALS:
    void clicked(const QString &command);

private:
    std::array<PictureBox *, ButtonCount> m_boxes{};
    std::array<std::unique_ptr<clsCmdPictureBox>, ButtonCount> m_buttons;
    std::unique_ptr<clsPicture> m_strip;
    std::vector<std::unique_ptr<clsPicture>> m_pictures;
    bool m_loaded = false;
};

} // namespace vantor
