// Every view of the explorer, made in one place.
#include "ui/explorer/explorer_views.h"

#include <memory>
#include <utility>

#include "present/explorer/chaos_sources.h"
#include "present/explorer/orbit_source.h"
#include "present/explorer/plot_row_source.h"
#include "ui/explorer/view2d_widget.h"
#include "ui/explorer/view3d_widget.h"
#include "ui/window/interface_language.h"

// Builds the explorer's tabs in display order, each widget a child of parent, which deletes it,
// paired with its translated caption. The window selects tabs by index, so an entry put before the
// plot rows would make a plot open the wrong view.
std::vector<TNamedView> MakeExplorerViews(QWidget* parent) {
    std::vector<TNamedView> views;
    const auto add = [&](std::unique_ptr<TViewSource> source, const QString& name) {
        auto* view = new TView2dWidget(std::move(source), parent);
        view->setObjectName(name);
        // The source has been moved into the widget by now, so its title is read back through the
        // view.
        views.push_back({view, Translated(view->Source().Title().c_str())});
    };
    for (const TPlotRow& row : kPlotRows)
        add(std::make_unique<TPlotRowSource>(row),
            QStringLiteral("v") + QString::fromLatin1(row.control));
    // Bypasses add because this widget takes no source, so its caption is given here.
    views.push_back({new TView3dWidget(parent), Translated("X1, X2, X3 в пространстве")});
    // The views of chaos, after the plots and the attractor in space.
    add(std::make_unique<TSectionSource>(), QStringLiteral("vsection"));
    add(std::make_unique<TLorenzMapSource>(), QStringLiteral("vlorenzmap"));
    add(std::make_unique<TLyapunovSource>(), QStringLiteral("vlyapunov"));
    add(std::make_unique<TOrbitSource>(), QStringLiteral("vorbits"));
    return views;
}
