// The plot menu: built at each right click, so the save entry reflects
// whether there is a picture yet; it deletes itself once closed. Its entries
// act once it has closed: the save's dialog and the explorer's run look at
// the events, and those delete the menu.
#include "ui/plots/plot_menu.h"

#include <utility>

#include <QMenu>

#include "ui/plots/plot_image.h"
#include "ui/plots/plot_save.h"
#include "ui/window/interface_language.h"
#include "ui/window/posted_work.h"

void AttachPlotMenu(TPlotImage& image, const QString& defaultName, std::function<void()> copy,
                    std::function<void()> explore) {
    image.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &image, &QWidget::customContextMenuRequested, &image,
        [&image, copy = std::move(copy), explore = std::move(explore),
         defaultName](const QPoint& at) {
            auto* menu = new QMenu(&image);
            menu->setObjectName(QStringLiteral("mplot"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(Translated("&Копировать"), Posted(&image, copy));
            QAction* save = menu->addAction(
                Translated("&Сохранить как PNG…"), Posted(&image, [&image, defaultName] {
                    const QString path = AskPlotFileName(image.window(), defaultName);
                    if (!path.isEmpty()) {
                        SavePlotPng(image, path);
                    }
                }));
            save->setEnabled(image.HasPicture());
            if (explore) {
                QAction* item =
                    menu->addAction(Translated("&Исследовать…"), Posted(&image, explore));
                item->setObjectName(QStringLiteral("aexplore"));
            }
            menu->popup(image.mapToGlobal(at));
        });
}
