// Every view of the explorer, made in one place.
#include "ui/explorer_views.h"

#include <memory>

#include "present/plot_row_source.h"
#include "ui/plot_view.h"
#include "ui/view3d_widget.h"

// Makes one TPlotView for each row of kPlotRows, in the table's order, then the 3D view last, each
// paired with its title. A plot view's object name is "v" followed by the row's control.
std::vector<TNamedView> MakeExplorerViews(QWidget* parent) {
    std::vector<TNamedView> views;
    for (const TPlotRow& row : kPlotRows) {
        auto* view = new TPlotView(std::make_unique<TPlotRowSource>(row), parent);
        view->setObjectName(QStringLiteral("v") + QString::fromLatin1(row.control));
        views.push_back({view, QString::fromStdString(view->Source().Title())});
    }
    views.push_back({new TView3dWidget(parent), QStringLiteral("X1, X2, X3 в пространстве")});
    return views;
}
