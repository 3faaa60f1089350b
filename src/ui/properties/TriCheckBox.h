#pragma once
// The check box of the dialogs that edit several symbols at once: besides
// unchecked (0) and checked (1) it shows grey (2) where the selected symbols
// disagree. Only code sets grey; a click from grey checks it, and later
// clicks toggle between the two plain states.
#include <QCheckBox>

namespace vantor {

class TriCheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int Unchecked = 0, Checked = 1, Grey = 2;

    explicit TriCheckBox(const QString &text, QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);
    bool isGrey() const { return value() == Grey; }
    // Checked, neither unchecked nor grey: what a setting's flag is written as.
    bool isTicked() const { return value() == Checked; }
    // Checked or unchecked as the flag is (never grey).
    void setTicked(bool on) { setValue(on ? Checked : Unchecked); }

Q_SIGNALS:
    // After every change of the value, by the user or by code.
    void valueChanged(int value);

protected:
    void nextCheckState() override;
};

// The multi-selection rule: no symbol with the flag on gives unchecked,
// all of them checked, any other count grey.
void SetMultiCheck(TriCheckBox *box, int flagsOn, int symbols);

} // namespace vantor
