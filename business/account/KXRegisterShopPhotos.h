#pragma once

#include "business/api/records/OrganPhotoInfo.h"
#include "platform/core/KXFileInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class CRegisterForm;
class KXOssInterface;
class QWidget;

// The shop photos of a company on record in the registration window: those
// on record are fetched from the object store into the local cache and
// shown in the three tiles; the user adds photos (uploaded under the
// company's id) and removes them. Holds the photo records sent with the
// registration.
//
// GUI thread only. The store reports its transfers to the slots registered
// with watchStore(); until then (the configuration that names the store has
// not come, or was refused) a click on the add button uploads nothing: it
// says so and asks for the store again, so no photo waits for a report that
// cannot come.
class KXRegisterShopPhotos : public QObject
{
    Q_OBJECT
public:
    // Asks for a picture file; empty when cancelled.
    using FilePicker = std::function<QString(QWidget *parent, const QString &caption)>;

    // form: the window's widgets; window: the parent of the file picker and
    // the prompts. Both outlive this object.
    KXRegisterShopPhotos(CRegisterForm &form, QWidget *window, FilePicker picker);
    ~KXRegisterShopPhotos() override;

    void setFilePicker(FilePicker picker) { m_filePicker = std::move(picker); }
    void watchStore(KXOssInterface *store);
    // Asked when a photo is to be added while no store is watched.
    void setStoreRequest(std::function<void()> request) { m_storeRequest = std::move(request); }
    void setOrganId(int organId) { m_organId = organId; } // names the uploads
    // The records on record, as the lookup gave them; load() fetches and shows them.
    void setPhotos(const QList<OrganPhotoInfo> &photos) { m_photos = photos; }
    void load();

    const QList<OrganPhotoInfo> &photos() const { return m_photos; }
    const QStringList &paths() const { return m_paths; } // the local files shown or on their way

private slots:
    void addPhoto();
    void onDownloaded(const KXFileInfo &file, uint ret);
    void onUploaded(const KXFileInfo &file, uint ret);
    void openImage(QString imgName);
    void onRemoved();

private:
    void showTiles();

    CRegisterForm &m_form;
    QWidget *m_window;
    FilePicker m_filePicker;
    std::function<void()> m_storeRequest;
    KXOssInterface *m_store = nullptr;
    int m_organId = 0;
    QList<OrganPhotoInfo> m_photos;
    QStringList m_paths;
    QHash<QString, QString> m_uploadedPaths; // object key -> the path shown for it
};
