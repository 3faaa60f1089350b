#pragma once
// The version dialog "バージョン情報": plays "version\version.swf" of the
// program folder with the program's version handed to the movie, and lists
// the player's version and those of the libraries the program is built on.
#include "ui/shell/ModalDialog.h"

#include <QPixmap>
#include <QStringList>
#include <vector>

class QLabel;

namespace vantor {

class SwfPlayerView;

class frmVersionInfo : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int FieldWidth = 9;

    explicit frmVersionInfo(QWidget *owner = nullptr);
    ~frmVersionInfo() override;

    static QString MoviePath();
    // "Flashプラグイン：" and the player's version number / 65536.
    static QString FlashVersionText(int versionNumber);
    // A version field: padded with blanks, or cut, to exactly FieldWidth.
    static QString VersionField(const QString &version);
    // A file version text as "1.1.0.1": blanks removed, "," made ".".
    static QString FileVersionField(const QString &fileVersion);
    // One library line: the label padded to the column, "：", the field.
    static QString LibraryLine(const QString &name, const QString &version);
    // The library lines joined by CR LF.
    static QString LibraryText();

    // Opens an http or https address in the desktop's browser; false for
    // anything else (nothing is opened).
    static bool OpenURL(QWidget *owner, const QString &address);

    // The web addresses the two links show and open, and the page the
    // banner opens: where the player that plays the movies outside the
    // program is had.
    static const QStringList &LinkAddresses();
    static QString PlayerDownloadAddress();
    // The banner as it is drawn (it ships with no picture file).
    static QPixmap BannerPicture();

    SwfPlayerView *playerView() const { return m_view; }
    QLabel *lblFlashVersion() const { return m_flash; }
    QLabel *lblDllVersion() const { return m_libraries; }
    QLabel *lblURL(int index) const { return index >= 0 && index < int(m_links.size()) ? m_links[size_t(index)] : nullptr; }
    QLabel *Label1() const { return m_label1; }
    QLabel *picGetFlash() const { return m_banner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SwfPlayerView *m_view;
    QLabel *m_flash;
    QLabel *m_libraries;
    std::vector<QLabel *> m_links;
    QLabel *m_label1 = nullptr;
    QLabel *m_banner = nullptr;
};

} // namespace vantor
