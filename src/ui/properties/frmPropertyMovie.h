#pragma once
// The movie dialog "動画のプロパティ": the start frame, sound off and video
// smoothing of one FLV movie symbol or several. The start frame is found on
// the pictures: a key-frame bar steps through the key frames with
// thumbnails of the neighbouring ones, a seek bar through the frames of the
// current key-frame section. Samples are movies the definition writes and
// our own players show.
#include "ui/properties/FileNameLabel.h"
#include "ui/properties/SymbolDialogBase.h"

#include "model/library/clsSymbolData.h"
#include "ui/player/SamplePlayer.h"

#include <QImage>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace vantor {

class PictureBox;
class TriCheckBox;
class clsLScrollBar;
class clsPropertyMovie;

class frmPropertyMovie : public SymbolDialogBase {
    Q_OBJECT
public:
    explicit frmPropertyMovie(QWidget *owner = nullptr);
    ~frmPropertyMovie() override;

    void setSymbolData(std::shared_ptr<clsSymbolData> symbol) override;
    void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols) override;

    QLabel *lblFileName() const { return m_fileName; }
    QLineEdit *txtID() const { return m_id; }
    QLabel *lblInfo() const { return m_info; }
    QLabel *lblScriptData() const { return m_scriptData; }
    TriCheckBox *chkSmoothing() const { return m_smoothing; }
    TriCheckBox *chkPlaySound() const { return m_playSound; }
    QLineEdit *txtStartFrame() const { return m_startFrame; }
    clsLScrollBar *keyFrameBar() const { return m_keyBar; }
    clsLScrollBar *seekBar() const { return m_seekBar; }
    PictureBox *picLScKeyFrame() const { return m_keyBox; }
    PictureBox *picLScSeek() const { return m_seekBox; }
    PictureBox *picPrevious() const { return m_previous; }
    PictureBox *picNext() const { return m_next; }
    PictureBox *picTemp() const { return m_temp; }
    PictureBox *picMovie() const { return m_picture; }
    QLabel *lblKeyFrame() const { return m_lblKeyFrame; }
    // The key frames (0-based, ascending, first 0) and the current section.
    const QList<qint32> &keyFrameTable() const { return m_keys; }
    int keyFrameIndex() const { return m_keyIndex; }
    // How often a section sample was written, for the tests.
    int sectionsShown() const { return m_sectionsShown; }

protected:
    bool store() override;

private:
    void showMovie(qint32 startFrame);
    void showSection(qint32 frame);
    void showSectionFrame(qint32 n);
    void drawThumbnail(qint32 frame, PictureBox *box);
    void clearBox(PictureBox *box);
    void fitInto(PictureBox *box);
    void onKeyScroll();
    void onKeyChange();
    void onKeyCancel();
    void onSeek();
    void onStartFrameAccepted();
    int indexOfFrame(qint32 frame) const;
    void ApplyMovieProperty(clsSymbolData &symbol);

    FileNameLabel *m_fileName;
    QLineEdit *m_id;
    QLabel *m_info;
    QLabel *m_scriptData;
    TriCheckBox *m_smoothing;
    TriCheckBox *m_playSound;
    QLineEdit *m_startFrame;
    PictureBox *m_keyBox, *m_seekBox;
    clsLScrollBar *m_keyBar, *m_seekBar;
    PictureBox *m_previous, *m_next, *m_temp, *m_picture;
    QLabel *m_lblKeyFrame;

    std::shared_ptr<clsPropertyMovie> m_movie;
    QList<qint32> m_keys;
    int m_keyIndex = 0;
    int m_sectionsShown = 0;
    // Every player picture passes through it, at the video's size.
    QImage m_back;
    SamplePlayer m_sectionPlayer;
    SamplePlayer m_thumbPlayer;
};

} // namespace vantor
