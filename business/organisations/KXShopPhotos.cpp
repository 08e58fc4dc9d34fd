/*
 * Turns an organisation's photo list into a map from key to local file and paints it onto a fixed
 * row of labels. load() fills the map and queues downloads for pictures not yet on disk, then
 * show() paints the files that are there. A finished download comes back through
 * downloadFinished(), which turns its address into the map key and runs show() again. openViewer()
 * walks the same map, so its order matches the labels.
 */
#include "business/organisations/KXShopPhotos.h"

#include "business/api/records/OrganPhotoInfo.h"
#include "business/conversation/MessagePictures.h"
#include "business/organisations/QIconLabel.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/KXOssInterface.h"
#include "ui/KXUiUtils.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

const QString KXShopPhotos::kSmallSuffix = QStringLiteral("@1000w_60h.png");

KXShopPhotos::KXShopPhotos(QLabel *caption, const QList<QIconLabel *> &labels) : m_caption(caption), m_labels(labels)
{
}

void KXShopPhotos::clear()
{
    m_files.clear();
    for (QIconLabel *label : qAsConst(m_labels)) {
        label->clear();
        label->setImagePath(QString());
    }
}

void KXShopPhotos::load(const QList<OrganPhotoInfo> &photos)
{
    clear();
    KXOssInterface *store = KXOssInterface::GetInstance();
    for (const OrganPhotoInfo &photo : photos) {
        if (photo.photoType == 1)
            continue;
        const QString address = photo.path + kSmallSuffix;
        const QString local = store->getLocalPath(address);
        m_files.insert(photo.path, local);
        // A key that would leave the user's folder has no local file and is
        // never fetched.
        if (local.isEmpty() || QFileInfo::exists(local))
            continue;
        // m_url keeps the suffixed address, which downloadFinished() later cuts back to the map
        // key.
        KXFileInfo info;
        info.setFile(local);
        info.m_url = address;
        store->AddTask(info, TaskDownload, TaskPriorNormal);
    }
    show();
}

void KXShopPhotos::show()
{
    const int count = m_files.size();
    m_caption->setVisible(count >= 1);
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels.at(i)->setVisible(count > i);
    // With five photos and three labels the loop stops at index 3, and the last two keys stay in
    // the map only.
    int index = 0;
    for (auto it = m_files.cbegin(); it != m_files.cend() && index < m_labels.size(); ++it, ++index)
        showPhoto(it.key(), it.value(), m_labels.at(index));
}

void KXShopPhotos::showPhoto(const QString &key, const QString &file, QIconLabel *label)
{
    if (key.isEmpty() || file.isEmpty() || !label)
        return;
    const QFileInfo info(file);
    if (!info.exists() || info.size() == 0)
        return;
    const QImage image(file);
    if (image.isNull())
        return;
    // Resizing comes first because the rounded picture takes its target size from the label's
    // width() and height().
    label->setFixedSize(image.width(), image.height());
    label->setPixmap(QPixmap::fromImage(GetRoundedRectImage(image, label->width(), label->height(), 2, 2.0)));
    label->setImagePath(key);
}

bool KXShopPhotos::downloadFinished(const KXFileInfo &file, uint ret)
{
    if (ret != 200)
        return false;
    QString key = file.m_url;
    const int cut = key.indexOf(kSmallSuffix);
    if (cut >= 0)
        key.truncate(cut);
    if (!m_files.contains(key))
        return false;
    show();
    return true;
}

bool KXShopPhotos::openViewer(const QString &key) const
{
    if (key.isEmpty() || !m_files.contains(key))
        return false;
    QStringList keys;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        keys.append(it.key());
        if (it.key() == key)
            break;
    }
    MessagePictures::showImages(keys, keys.size() - 1);
    return true;
}
