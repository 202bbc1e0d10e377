// A plot on the window: a fixed-size widget that owns the plot's drawing
// surface and shows its picture once a run has drawn it.
#pragma once

#include <memory>

#include <QImage>
#include <QWidget>

#include "present/raster/surface.h"

class TQtSurface;

class TPlotImage : public QWidget {
    Q_OBJECT

public:
    TPlotImage(QWidget* parent, int x, int y, int width, int height);
    ~TPlotImage() override;

    // The first request creates a bitmap of the widget's size; every later
    // one gives the same surface.
    TSurface& Surface();
    // Whether a run has asked for the surface yet.
    bool HasPicture() const { return surface_ != nullptr; }
    // The whole raster as an image; a null image before the first run.
    QImage Picture() const;
    // Takes the current raster for display; called after each run.
    void ShowPicture();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TQtSurface> surface_;
    QImage shown_;
    bool pressed_ = false;
};
