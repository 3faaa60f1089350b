#pragma once
// The Japanese of Qt's own texts that Qt's catalogue leaves out. Installed
// after the catalogue, so it is asked first; it answers only for its own
// texts and leaves every other one to the catalogue.
#include <QTranslator>

namespace vantor {

class QtTextSupplement : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace vantor
