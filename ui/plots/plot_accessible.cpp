// The plot's accessible interface. Without it a plot is an anonymous filler:
// no role that says picture and no way to copy or save it but the mouse.
#include "ui/plots/plot_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/plots/plot_image.h"
#include "ui/window/accessible_factory.h"

namespace {

class TPlotAccessible : public QAccessibleWidget {
public:
    explicit TPlotAccessible(TPlotImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    void doAction(const QString& name) override {
        auto* image = static_cast<TPlotImage*>(widget());
        if (name == pressAction()) {
            emit image->clicked();
        } else if (name == showMenuAction() &&
                   image->contextMenuPolicy() == Qt::CustomContextMenu) {
            emit image->customContextMenuRequested(image->rect().center());
        }
    }
};

}  // namespace

void InstallPlotAccessible() {
    InstallAccessibleFactory<TPlotImage, TPlotAccessible>();
}
