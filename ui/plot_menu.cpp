// The plot menu: built at each right click, so the save entry reflects
// whether there is a picture yet; it deletes itself once closed.
#include "ui/plot_menu.h"

#include <utility>

#include <QMenu>

#include "ui/error_box.h"
#include "ui/plot_image.h"
#include "ui/plot_save.h"

// Call once for each image: a second call would add a second connection, and a right click would
// open two menus. copy must be callable, while an empty explore leaves its entry out.
void AttachPlotMenu(TPlotImage& image, const QString& defaultName, std::function<void()> copy,
                    std::function<void()> explore) {
    // Without this policy Qt does not emit the signal connected below, and TPlotAccessible's show
    // menu action does nothing.
    image.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &image, &QWidget::customContextMenuRequested, &image,
        [&image, copy = std::move(copy), explore = std::move(explore),
         defaultName](const QPoint& at) {
            auto* menu = new QMenu(&image);
            menu->setObjectName(QStringLiteral("mplot"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(QStringLiteral("&Копировать"), copy);
            QAction* save =
                menu->addAction(QStringLiteral("&Сохранить как PNG…"), [&image, defaultName] {
                    // Only saving is wrapped here; copy and explore run as given and must handle
                    // their own failures.
                    ShowFailures([&] {
                        const QString path = AskPlotFileName(image.window(), defaultName);
                        if (!path.isEmpty()) {
                            SavePlotPng(image, path);
                        }
                    });
                });
            save->setEnabled(image.HasPicture());
            if (explore) {
                QAction* item = menu->addAction(QStringLiteral("&Исследовать…"), explore);
                item->setObjectName(QStringLiteral("aexplore"));
            }
            // popup returns at once, so the menu lives on the heap. The point comes in the image's
            // coordinates and popup wants the screen's.
            menu->popup(image.mapToGlobal(at));
        });
}
