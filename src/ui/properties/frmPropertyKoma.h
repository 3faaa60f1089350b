#pragma once
// The frame-sequence dialog "コマ動画のプロパティ": the sequence's name, the
// movie frames per step and the ordered list of the pictures it shows, built
// from the library's bitmaps, texts and vectors, for one sequence; only the
// name and the frames per step for several.
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantor {

class frmPropertyKoma : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyKoma(QWidget *owner = nullptr);

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLineEdit *txtKomaName() const { return m_name; }
    QLineEdit *txtID() const { return m_id; }
    QLineEdit *txtFrames() const { return m_frames; }
    QListWidget *lstKomas() const { return m_komas; }
    QListWidget *lstSymbol() const { return m_symbolList; }
    QPushButton *cmdInsert() const { return m_insert; }
    QPushButton *cmdRemove() const { return m_remove; }
    QPushButton *cmdUp() const { return m_up; }
    QPushButton *cmdDown() const { return m_down; }

protected:
    void fillFromLibrary() override;
    bool store() override;

private:
    void insertSelected();
    void removeSelected();
    void moveUp();
    void moveDown();
    void swapRows(int a, int b);
    void addKomaEntry(const clsSymbolData &symbol, int row);
    void ApplyKomaProperty(clsSymbolData &symbol);

    QLineEdit *m_name;
    QLineEdit *m_id;
    QLineEdit *m_frames;
    QListWidget *m_komas;
    QListWidget *m_symbolList;
    QPushButton *m_insert, *m_remove, *m_up, *m_down;
};

} // namespace vantor
