/*
 * Keeps a row of photo tiles in step with uploads and deletions done elsewhere. A tile's place in
 * m_tiles is also its grid column and the index sent with sg_delshopphoto(). Clicks leave as
 * signals; the owner reports back through uploadFinished() or deleteFinished(), which change the
 * tiles and then resize the strip.
 */
#include "business/widgets/CShopPhotoFrame.h"

#include "business/widgets/CPushButtonLicense.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
constexpr int kMaxPhotos = 3;
// A last tile of this width counts as the empty upload tile in deleteFinished().
constexpr int kEmptyTileWidth = 90;
} // namespace

CShopPhotoFrame::CShopPhotoFrame(QWidget *parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral("CShopPhotoFrame{border:0px; background-color:transparent;}"));
    setPhotos({});
}

CPushButtonLicense *CShopPhotoFrame::addTile()
{
    auto *tile = new CPushButtonLicense(this);
    connect(tile->button(), &QPushButton::clicked, this, &CShopPhotoFrame::on_uploading);
    // The size before the append is the new tile's column.
    m_layout->addWidget(tile, 0, m_tiles.size(), Qt::AlignCenter);
    m_tiles.append(tile);
    tile->setEnabled(m_enabled);
    return tile;
}

void CShopPhotoFrame::removeTile(int index)
{
    // Every tile leaves the grid and the rest are added again, so that columns match list
    // positions and no gap stays.
    for (CPushButtonLicense *tile : qAsConst(m_tiles))
        m_layout->removeWidget(tile);
    delete m_tiles.takeAt(index);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_layout->addWidget(m_tiles[i], 0, i, Qt::AlignCenter);
}

void CShopPhotoFrame::resizeStrip()
{
    int width = 0;
    int height = 0;
    // Each tile adds its width and a 10 px gap, and the last gap is taken off again: tiles of 90
    // and 120 give 100 + 130 - 10 = 220.
    for (const CPushButtonLicense *tile : qAsConst(m_tiles)) {
        width += tile->width() + 10;
        height = qMax(height, tile->height());
    }
    width = qMax(0, width - 10);
    if (height <= 0)
        height = 30;
    // Compared before setFixedSize(), while height() still gives the old value.
    if (height != this->height())
        emit sg_frameHeight(height);
    setFixedSize(width, height);
}

void CShopPhotoFrame::setPhotos(const QStringList &files)
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // A widget takes only one layout, so the old one must go before the new one is created.
    delete m_layout;
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(10);
    for (int i = 0; i < qMin(files.size(), kMaxPhotos); ++i)
        addTile()->setImage(files[i]);
    if (files.size() < kMaxPhotos)
        addTile();
    resizeStrip();
}

void CShopPhotoFrame::setUploadState(bool enabled, QString text)
{
    if (m_tiles.isEmpty())
        return;
    m_tiles.last()->setText(text);
    m_tiles.last()->setEnabled(enabled);
}

void CShopPhotoFrame::uploadFinished(bool ok, QString file)
{
    if (m_tiles.isEmpty())
        return;
    m_tiles.last()->setEnabled(true);
    if (!ok) {
        m_tiles.last()->setText(QStringLiteral("上传"));
        return;
    }
    // The last tile, until now the upload tile, takes the photo; a new empty one follows while
    // there are fewer than three.
    m_tiles.last()->setImage(file);
    if (m_tiles.size() < kMaxPhotos)
        addTile();
    resizeStrip();
}

void CShopPhotoFrame::deleteFinished(bool ok, int index)
{
    if (!ok || index < 0 || index >= m_tiles.size())
        return;
    removeTile(index);
    // Deleting one of three photos leaves a photo last, so an upload tile is added; with two
    // photos and an upload tile, one is already there.
    if (m_tiles.isEmpty() || m_tiles.last()->width() != kEmptyTileWidth)
        addTile();
    resizeStrip();
}

void CShopPhotoFrame::on_uploading()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    auto *tile = button ? dynamic_cast<CPushButtonLicense *>(button->parentWidget()) : nullptr;
    // A null tile is not in the list, so indexOf() gives -1 and the click is ignored.
    const int index = m_tiles.indexOf(tile);
    if (index < 0)
        return;
    if (tile->hasPicture())
        emit sg_delshopphoto(index);
    else if (index == m_tiles.size() - 1)
        emit sg_uploadingshopphoto();
}
