// The explorer's 3D view: the trajectory (x, y, z) drawn by present/view3d on
// a raster of the widget's size in device pixels, turned by the user.
//
// Mouse: a drag turns it (across: about the z axis; up and down: the
// elevation); a click pins the nearest sample; resting on an equilibrium
// tells its values. Keys: the arrows turn it by 5 degrees (with Shift, by 1),
// P switches between orthographic and perspective, T colours the trajectory
// by time, Home goes back to the first turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QImage>
#include <QPointF>
#include <QTimer>

#include "present/explorer/view3d.h"
#include "ui/explorer/explorer_view.h"

class QAction;
class TQtSurface;

class TView3dWidget : public TExplorerView {
    Q_OBJECT

public:
    explicit TView3dWidget(QWidget* parent = nullptr);
    ~TView3dWidget() override;

    void ShowRun(std::shared_ptr<const TViewRun> run) override;
    void DrawOn(TSurface& surface) const override;
    void DrawExported(TSurface& surface) const override;
    void ShowReplay(std::int64_t step) override;
    std::string Readout(std::int64_t step, std::string_view separator) const override;

    // The decimal separator of the equilibria's values.
    void SetSeparator(std::string separator) override { separator_ = std::move(separator); }
    // The perspective and time colour switches.
    QList<QAction*> ViewActions() const override { return {aperspective, atimecolours}; }
    // The view's copy of the samples.
    std::uint64_t Bytes() const override { return scene_.Bytes(); }
    const TView3dLook& Look() const { return look_; }
    // The turn, the elevation held to -90..90 degrees.
    void SetTurn(double azimuth, double elevation);
    void SetPerspective(bool on);
    void SetTimeColours(bool on);

    // Checkable, with their keys: the window may put them on its toolbar.
    QAction* aperspective;
    QAction* atimecolours;

protected:
    bool ViewEvent(QEvent* event) override;
    void DrawBase(TSurface& surface) override;
    void DrawReplay(TSurface& surface) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The nearest sample to a logical point, -1 when none is near.
    std::int64_t NearestTo(QPointF logical) const;
    void Invalidate();
    void Describe();
    void HoverNow();
    // The turn moved under a pointer at rest (keys, P): the sample under it
    // is looked up again once the turn rests. Not during a drag.
    void HoverAgain();

    std::shared_ptr<const TViewRun> run_;
    TView3dScene scene_;
    TView3dLook look_;
    std::string separator_ = ",";
    std::int64_t replay_ = -1;
    std::int64_t hovered_ = -1;
    // A press and whether it became a drag.
    bool pressed_ = false;
    bool dragged_ = false;
    QPointF pressAt_, lastAt_;
    // The pointer's rest: the nearest sample is looked for once it stops,
    // not at every move (a pass over 10^6 samples takes milliseconds).
    QTimer hoverTimer_;
    QPointF hoverAt_;
    bool pointerIn_ = false;  // hoverAt_ is where the pointer is
};
