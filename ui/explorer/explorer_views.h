// The explorer's views, in the order of its tabs: one per row of the plot
// table, then the views of later kinds. A new view is one more entry here.
#pragma once

#include <vector>

#include <QString>

class QWidget;
class TExplorerView;

struct TNamedView {
    TExplorerView* view;
    QString title;  // the tab's caption
};

// The views, each a child of parent; the first kPlotCount are the main
// window's plots in the table's order, so plot i opens view i.
std::vector<TNamedView> MakeExplorerViews(QWidget* parent);
