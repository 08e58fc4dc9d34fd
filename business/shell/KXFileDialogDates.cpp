#include "business/shell/KXFileDialogDates.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace KXFileDialogDatesLocal {

// The column QFileSystemModel writes the modified date in.
constexpr int kDateColumn = 3;

class DatedFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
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
