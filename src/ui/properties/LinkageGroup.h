#pragma once
// The export block most property dialogs share: the framed group "書き出し"
// with "このシンボルを書き出す", "最初のフレームへ" and the identifier, filled
// from one symbol or from several (grey boxes where they differ, the
// identifier box disabled) and stored back by the rules of the dialogs:
// a grey box writes nothing.
#include <QGroupBox>
#include <QList>
#include <memory>

class QLineEdit;

namespace vantor {

class clsSymbolData;
class TriCheckBox;

class LinkageGroup : public QGroupBox {
    Q_OBJECT
public:
    // tooltip: the identifier box's note on the fallback name (may be empty).
    LinkageGroup(const QString &tooltip, QWidget *parent);

    TriCheckBox *chkExport() const { return m_export; }
    TriCheckBox *chkExportTop() const { return m_exportTop; }
    QLineEdit *txtObjectName() const { return m_objectName; }

    void fill(const clsSymbolData &symbol);
    void fillMulti(const QList<std::shared_ptr<clsSymbolData>> &symbols);
    // The two flags (unless grey); the identifier only when withName.
    void store(clsSymbolData &symbol, bool withName) const;

private:
    TriCheckBox *m_export;
    TriCheckBox *m_exportTop;
    QLineEdit *m_objectName;
};

} // namespace vantor
