#pragma once

#include <QFrame>
#include <QList>

class CPushButtonLicense;
class QGridLayout;

// A strip of up to three shop-photo tiles; while fewer than three photos are
// shown, the last tile is an empty upload tile. It uploads and deletes
// nothing itself: it asks its owner by signal and is told the outcome.
class CShopPhotoFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CShopPhotoFrame(QWidget *parent = nullptr);

    void setPhotos(const QStringList &files);
    void setUploadState(bool enabled, QString text);
    void uploadFinished(bool ok, QString file);
    void deleteFinished(bool ok, int index);
    const QList<CPushButtonLicense *> &tiles() const { return m_tiles; }

signals:
    void sg_uploadingshopphoto();
    void sg_delshopphoto(int index);
    void sg_frameHeight(int nHeight);

protected slots:
    void on_uploading();

private:
    CPushButtonLicense *addTile();
    void removeTile(int index);
    void resizeStrip();

    QList<CPushButtonLicense *> m_tiles;
    QGridLayout *m_layout = nullptr;
    bool m_enabled = true;
};
