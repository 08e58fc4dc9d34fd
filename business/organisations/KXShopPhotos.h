#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class KXFileInfo;
class QIconLabel;
class QLabel;
struct OrganPhotoInfo;

// The shop photos of one organisation on a data sheet: a map from each
// photo's object key to the local file of its small rendition, kept in key
// order, and the three labels that show the first three. Missing small
// pictures are queued for download on the object store; the owner hands
// every finished download to downloadFinished(). GUI thread only.
class KXShopPhotos
{
public:
    // The object store's small rendition of a photo, appended to its key.
    static const QString kSmallSuffix;

    KXShopPhotos(QLabel *caption, const QList<QIconLabel *> &labels);

    // Empties the map and the labels (picture and reference), so that no
    // photo of an earlier organisation stays on the sheet.
    void clear();
    // Rebuilds the map from the photos that are not the licence (type 1),
    // queues the missing small pictures and shows what is there.
    void load(const QList<OrganPhotoInfo> &photos);
    // Caption and labels follow the number of photos; each label with a
    // present, non-empty file gets its picture and key.
    void show();
    // True when the download was one of this sheet's photos (and the row was
    // shown again); failed downloads and others' are ignored.
    bool downloadFinished(const KXFileInfo &file, uint ret);
    // Opens the image viewer on the photos from the first up to key, at key;
    // false, and nothing shown, when key is not one of the photos.
    bool openViewer(const QString &key) const;

    const QMap<QString, QString> &files() const { return m_files; }

private:
    void showPhoto(const QString &key, const QString &file, QIconLabel *label);

    QLabel *m_caption;
    QList<QIconLabel *> m_labels;
    QMap<QString, QString> m_files;
};
