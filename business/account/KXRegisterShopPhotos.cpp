/*
 * Keeps two lists in step: the photo records that go with the registration, and the local files
 * the tiles show. Photos on record enter through setPhotos() and load(), which shows cached files
 * at once and queues the rest for download; new ones enter through addPhoto() and get their record
 * only when onUploaded() hears of success. The store's reports are matched to photos by local
 * path, so a path has to be in m_paths before its transfer is queued. Removing a tile drops the
 * path and the record behind it.
 */
#include "business/account/KXRegisterShopPhotos.h"

#include "business/account/CRegisterForm.h"
#include "business/account/KXRegisterRules.h"
#include "business/conversation/MessagePictures.h"
#include "business/widgets/ImgWidget.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXMessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace KXRegisterShopPhotosLocal {

// The ret value both slots take as success; any other counts as a failed transfer.
constexpr uint kTransferDone = 200;

} // namespace KXRegisterShopPhotosLocal

KXRegisterShopPhotos::KXRegisterShopPhotos(CRegisterForm &form, QWidget *window, FilePicker picker)
    : QObject(window)
    , m_form(form)
    , m_window(window)
    , m_filePicker(std::move(picker))
{
    connect(m_form.pushButtonAddImg, &QPushButton::clicked, this, &KXRegisterShopPhotos::addPhoto);
    for (ImgWidget *tile : {m_form.imgWidget01, m_form.imgWidget02, m_form.imgWidget03}) {
        connect(tile, &ImgWidget::sgImgWidgetClicked, this, &KXRegisterShopPhotos::openImage);
        connect(tile, &ImgWidget::sgImgWidgetClose, this, &KXRegisterShopPhotos::onRemoved);
    }
}

KXRegisterShopPhotos::~KXRegisterShopPhotos() = default;

void KXRegisterShopPhotos::watchStore(KXOssInterface *store)
{
    if (m_store == store)
        return; // a second configuration answer: one report per transfer
    m_store = store;
    // SLOT() makes text of the signature, so the compiler does not notice when a slot is renamed
    // or its parameters change; these strings have to follow by hand.
    store->RegisterEvent(this, SLOT(onDownloaded(KXFileInfo, uint)), RegisterDownloadFinished);
    store->RegisterEvent(this, SLOT(onUploaded(KXFileInfo, uint)), RegisterUploadFinished);
}

void KXRegisterShopPhotos::load()
{
    m_paths.clear();
    for (const OrganPhotoInfo &photo : qAsConst(m_photos)) {
        // Records of type 1 get no tile here but stay in m_photos, so photos() still returns them.
        if (photo.photoType == 1)
            continue;
        const QString local = KXRegisterRules::organPhotoCachePath(photo.path);
        if (local.isEmpty())
            continue;
        m_paths.append(local);
        if (QFileInfo::exists(local)) {
            showTiles();
            continue;
        }
        KXFileInfo file;
        file.setFile(local);
        file.m_url = photo.path;
        KXOssInterface::GetInstance()->AddTask(file, TaskDownload, TaskPriorNormal);
    }
}

void KXRegisterShopPhotos::showTiles()
{
    const int n = m_paths.size();
    if (n == 0)
        return;
    const QList<ImgWidget *> tiles{m_form.imgWidget01, m_form.imgWidget02, m_form.imgWidget03};
    // Paths fill the tiles in list order: with two paths the third tile is hidden, and paths past
    // the third have no tile.
    for (int i = 0; i < tiles.size(); ++i) {
        if (i < n) {
            tiles[i]->setImgName(m_paths[i]);
            tiles[i]->show();
        } else {
            tiles[i]->hide();
        }
    }
}

void KXRegisterShopPhotos::addPhoto()
{
    if (!m_store || !m_store->isInitialized()) {
        CKXMessageBox::warning(m_window, QStringLiteral("上传文件"), QStringLiteral("上传门店照片失败！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        if (m_storeRequest)
            m_storeRequest();
        return;
    }
    const QString file = m_filePicker ? m_filePicker(m_window, QStringLiteral("门店照片")) : QString();
    // The size is 0 for a missing file as well as for an empty one, so neither is uploaded.
    if (file.isEmpty() || QFileInfo(file).size() == 0)
        return;
    m_paths.append(file);
    KXFileInfo upload;
    upload.setFile(file);
    upload.m_url = KXRegisterRules::organPhotoKey(QString::number(m_organId), file);
    m_store->AddTask(upload, TaskUpload, TaskPriorNormal);
    m_form.pushButtonAddImg->setText(QStringLiteral("正在上传…"));
    m_form.pushButtonAddImg->setEnabled(false);
}

void KXRegisterShopPhotos::onUploaded(const KXFileInfo &file, uint ret)
{
    if (!m_paths.contains(file.m_localPath))
        return;
    m_form.pushButtonAddImg->setText(QStringLiteral("新增"));
    m_form.pushButtonAddImg->setEnabled(true);
    if (ret != KXRegisterShopPhotosLocal::kTransferDone) {
        // The photo is not in the store: forget it and let the user retry.
        m_paths.removeAll(file.m_localPath);
        m_form.pushButtonAddImg->setVisible(m_paths.size() < 3);
        CKXMessageBox::warning(m_window, QStringLiteral("上传文件"), QStringLiteral("上传门店照片失败！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    const QString cache = KXRegisterRules::organPhotoCachePath(file.m_url);
    // The cache file is named after the key, so once copied, a later load() of this record finds
    // it and needs no download.
    if (!cache.isEmpty() && !QFileInfo::exists(cache))
        QFile::copy(file.m_localPath, cache);
    m_form.pushButtonAddImg->setVisible(m_paths.size() < 3);
    OrganPhotoInfo photo;
    photo.organID = m_organId;
    photo.photoType = 2;
    photo.path = file.m_url;
    m_photos.append(photo);
    // The picked file's path gives way to the cached copy and moves to the end of the list, which
    // is why last() is the path to remember for this key.
    m_paths.removeAll(file.m_localPath);
    m_paths.append(cache.isEmpty() ? file.m_localPath : cache);
    m_uploadedPaths.insert(file.m_url, m_paths.last());
    showTiles();
}

void KXRegisterShopPhotos::onDownloaded(const KXFileInfo &file, uint ret)
{
    if (ret == KXRegisterShopPhotosLocal::kTransferDone && m_paths.contains(file.m_localPath))
        showTiles();
}

void KXRegisterShopPhotos::openImage(QString imgName)
{
    const int index = qMax(0, m_paths.lastIndexOf(imgName));
    MessagePictures::showImages(m_paths, index);
}

void KXRegisterShopPhotos::onRemoved()
{
    auto *tile = qobject_cast<ImgWidget *>(sender());
    if (!tile)
        return;
    const QString name = tile->getImgName();
    m_paths.removeAll(name);
    for (int i = 0; i < m_photos.size(); ++i) {
        const QString key = m_photos[i].path;
        // Uploads are looked up by the path stored for them, since without a cache path they show
        // the picked file; photos on record are not in the hash and fall back to their cache path.
        if (m_uploadedPaths.value(key, KXRegisterRules::organPhotoCachePath(key)).compare(name, Qt::CaseInsensitive) == 0) {
            m_uploadedPaths.remove(key);
            m_photos.removeAt(i);
            break;
        }
    }
    m_form.pushButtonAddImg->show();
    showTiles();
}
