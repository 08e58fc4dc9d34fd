// The account-completion dialog's business licence and shop photos.
#include "business/account/CCompleteAccountWnd.h"

#include "business/account/KXRegisterRules.h"
#include "business/context/DataContext.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CShopPhotoFrame.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXMessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>

namespace {

constexpr uint kTransferDone = 200;

void upload(const QString &file, const QString &key)
{
    KXFileInfo info;
    info.setFile(file);
    // The key travels in m_url and comes back there in OnUploadImgFinished, which has nothing else
    // to tell one transfer from another.
    info.m_url = key;
    KXOssInterface::GetInstance()->AddTask(info, TaskUpload, TaskPriorNormal);
}

} // namespace

QString CCompleteAccountWnd::newPhotoKey(const QString &file) const
{
    return KXRegisterRules::organPhotoKey(QString::number(DataContext::getMyself().organID), file);
}

// Works as a toggle: a click while a picture is shown drops the licence key and the picture, and a
// click without one picks a file and starts its upload.
void CCompleteAccountWnd::on_uploading()
{
    if (ui.pushButtonGetLicense->hasPicture()) {
        m_licenceKey.clear();
        ui.pushButtonGetLicense->resetState();
        ui.frameLicense->setFixedHeight(ui.pushButtonGetLicense->height());
    } else {
        const QString file = m_filePicker ? m_filePicker(this, QStringLiteral("营业执照")) : QString();
        // An unset picker gives an empty path too, and QFileInfo reports size 0 for a missing
        // file, so each of these cases ends the click with the state unchanged.
        if (file.isEmpty() || QFileInfo(file).size() == 0)
            return;
        // Kept before the upload starts, since the reply is matched against it.
        m_licenceKey = newPhotoKey(file);
        m_licenceFile = file;
        upload(file, m_licenceKey);
        ui.pushButtonGetLicense->setText(QStringLiteral("正在上传…"));
        // Stays disabled until OnUploadImgFinished sees this key, whether the transfer worked or
        // not, so clicks cannot start a second licence upload meanwhile.
        ui.pushButtonGetLicense->setEnabled(false);
    }
    adjustContentHeight();
}

void CCompleteAccountWnd::on_uploadingshopphoto()
{
    const QString file = m_filePicker ? m_filePicker(this, QStringLiteral("门店照片")) : QString();
    if (file.isEmpty() || QFileInfo(file).size() == 0)
        return;
    const QString key = newPhotoKey(file);
    // Added before the transfer ends, so several photos can be under way at once; a failed one is
    // taken out again by its key.
    m_shopPhotoKeys.append(key);
    upload(file, key);
    ui.pushButtonShopPhoto->setUploadState(false, QStringLiteral("正在上传…"));
}

void CCompleteAccountWnd::OnUploadImgFinished(const KXFileInfo &file, uint code)
{
    const QString key = file.m_url;
    // The empty test keeps a reply with an empty m_url from matching when no licence is held.
    if (!m_licenceKey.isEmpty() && key == m_licenceKey) {
        ui.pushButtonGetLicense->setText(QStringLiteral("上传"));
        ui.pushButtonGetLicense->setEnabled(true);
        if (code == kTransferDone) {
            const QString copy = KXRegisterRules::organPhotoCachePath(key);
            // QFile::copy does not overwrite, so an older copy under the same name has to go
            // first.
            QFile::remove(copy);
            QFile::copy(file.m_localPath, copy);
            ui.pushButtonGetLicense->setImage(copy);
            ui.frameLicense->setFixedHeight(ui.pushButtonGetLicense->height());
            adjustContentHeight();
        } else {
            m_licenceKey.clear();
            m_licenceFile.clear();
            CKXMessageBox::warning(this, QStringLiteral("上传文件"), QStringLiteral("上传营业执照失败！"),
                                   CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        }
        return;
    }
    // Drops replies for keys not in the list, such as a photo deleted while it was still
    // uploading.
    if (!m_shopPhotoKeys.contains(key))
        return;
    if (code == kTransferDone) {
        ui.pushButtonShopPhoto->uploadFinished(true, file.m_localPath);
    } else {
        m_shopPhotoKeys.removeAll(key);
        ui.pushButtonShopPhoto->uploadFinished(false, QString());
        CKXMessageBox::warning(this, QStringLiteral("上传文件"), QStringLiteral("上传门店照片失败！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
    }
    adjustContentHeight();
}

void CCompleteAccountWnd::on_delshopphoto(int index)
{
    // Keys stand in the order of picking, and index is a position among them: with a, b, c,
    // deleting 1 leaves a, c, and c is now at 1.
    if (index < m_shopPhotoKeys.size())
        m_shopPhotoKeys.removeAt(index);
    ui.pushButtonShopPhoto->deleteFinished(true, index);
}

void CCompleteAccountWnd::on_frameHeight(int height)
{
    ui.frameShopPhoto->setFixedHeight(height);
    adjustContentHeight();
}
