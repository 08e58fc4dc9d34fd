#include "business/shell/KXFileDialogDates.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace KXFileDialogDatesLocal {

// The columns QFileSystemModel writes a file's size and modified date in.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class DatedFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            // A folder's size stays blank, as Qt leaves it.
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace KXFileDialogDatesLocal

KXFileDialogDates::KXFileDialogDates(QObject *parent)
    : QObject(parent)
{
}

void KXFileDialogDates::apply(QFileDialog *dialog)
{
    // A native dialog has no view of ours to change; setProxyModel leaves it.
    if (!dialog || dialog->proxyModel())
        return;
    dialog->setProxyModel(new KXFileDialogDatesLocal::DatedFiles(dialog));
}

bool KXFileDialogDates::eventFilter(QObject *watched, QEvent *event)
{
    // Polished before it is first shown, whether the dialog is run by one of
    // QFileDialog's static functions or made by hand.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QFileDialog *>(watched))
            apply(dialog);
    }
    return QObject::eventFilter(watched, event);
}
